#!/usr/bin/env python3
"""Writes the copy search benchmark's own files beside a tree:
   make-copysearch-extra.py OUT_DIR [--size N] [--copies N] [--others N] [--seed N]

OUT_DIR/target.bin and, below OUT_DIR/same-size/, files of exactly its size: --copies
copies of it and --others files of other content (one of them differs in its last byte
only). Prints the size, for the stat floor: find TREE OUT_DIR -type f -size <N>c."""
import argparse
import os
import random

parser = argparse.ArgumentParser()
parser.add_argument("out")
parser.add_argument("--size", type=int, default=1 << 20)
parser.add_argument("--copies", type=int, default=20)
parser.add_argument("--others", type=int, default=30)
parser.add_argument("--seed", type=int, default=1)
args = parser.parse_args()

rng = random.Random(args.seed)
content = rng.randbytes(args.size)
os.makedirs(os.path.join(args.out, "same-size"), exist_ok=True)


def write(relative, data):
    path = os.path.join(args.out, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


write("target.bin", content)
for i in range(args.copies):
    write(f"same-size/d{i % 5}/copy{i}.bin", content)
for i in range(args.others):
    data = content[:-1] + bytes([content[-1] ^ 1]) if i == 0 else rng.randbytes(args.size)
    write(f"same-size/d{i % 5}/other{i}.bin", data)
print(args.size)
