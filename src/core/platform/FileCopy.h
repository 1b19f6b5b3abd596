#pragma once

#include "core/platform/FileOps.h"

#include <sys/stat.h>

// Copies an open regular file into an open new file, as a move across file systems does: the
// data with its holes, then the owner (where the process may give it), the extended attributes
// the target and the process accept (the source's POSIX ACLs among them, never one that the
// target folder passes on), the mode and the times, and flushes the copy. `seen` is what fstat said
// of the source when it was checked: a source that grew, shrank or was written to meanwhile is
// Changed, and the copy is then worthless. The data goes in pieces: `control` hears of each one,
// and a stop between two ends the copy as Stopped, the copy unfinished.
FileOpResult copyForMove(int from, const struct stat& seen, int to,
                         const FileOpControl& control = {});
