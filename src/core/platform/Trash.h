#pragma once

#include "core/platform/DosDateTime.h"
#include "core/platform/FileOps.h"

// The desktop's trash, shared with the file managers. A file on the device of the data home
// goes to the home trash, $XDG_DATA_HOME/Trash (the data home of UserFolders); a file on
// another device goes to the trash of its mount's top folder: $topdir/.Trash/$uid when .Trash
// is a real folder with the sticky bit, else $topdir/.Trash-$uid; the top folder is the last
// one on the way up on the same device, and not found when a folder on the way cannot be opened.
// The trash folders must be real folders, and are made 0700 when missing; in a top folder, the
// user's trash must be the user's and open to no one else, its files and info the user's too.
// The information file info/NAME.trashinfo is made first, then the file is renamed to
// files/NAME relative to its checked folder; a taken or too long NAME gets another. Never a
// copy across devices and never a delete: a file with no trash to be had stays where it is,
// and the result says why. `now` is the local time recorded as the deletion date.
//
// Finds the record's file as findListedFile does, then trashes it; stopped before the rename,
// it leaves no information file behind.
FileOpResult trashListedFile(const FileRecord& record, const LocalDateTime& now,
                             const FileOpControl& control = {});
