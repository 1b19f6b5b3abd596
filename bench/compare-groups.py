#!/usr/bin/env python3
"""Compares the duplicate groups of scan_bench with a byte-exact peer's on the same tree.

    compare-groups.py OURS PEER

Both files are fdupes-style: one path a line, a blank line after each group. Ferrowind's
defaults differ from the peers' in three ways, which are taken out before comparing:
hidden files (a name beginning with ".") are not scanned, empty files are duplicates of
each other, and each hard link of a file is a file of its own, where the peers take one.
So paths are compared as the files they name (device and inode), the peer's hidden files are
dropped, and groups of empty files or of fewer than two files are ignored on both sides.
"""
import os
import sys


def read_groups(name):
    groups, current = [], []
    with open(name, "rb") as f:
        for line in f:
            line = line.rstrip(b"\n")
            if line:
                current.append(line)
            elif current:
                groups.append(current)
                current = []
    if current:
        groups.append(current)
    return groups


def normalise(groups, drop_hidden):
    out = set()
    for group in groups:
        files = set()
        for path in group:
            if drop_hidden and os.path.basename(path).startswith(b"."):
                continue
            st = os.lstat(path)
            if st.st_size == 0:
                continue
            files.add((st.st_dev, st.st_ino))
        if len(files) >= 2:
            out.add(frozenset(files))
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    ours = normalise(read_groups(sys.argv[1]), drop_hidden=False)
    peer = normalise(read_groups(sys.argv[2]), drop_hidden=True)
    missing, extra = peer - ours, ours - peer
    print("groups: ours=%d peer=%d missing=%d extra=%d" % (len(ours), len(peer), len(missing), len(extra)))
    sys.exit(0 if not missing and not extra else 1)


if __name__ == "__main__":
    main()
