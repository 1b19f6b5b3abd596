#pragma once

#include <string>
#include <sys/types.h>

// The per-user folders of the XDG base directory layout, without a trailing "/".
// An unset, empty or relative variable falls back to its default under the home folder.

// $XDG_CONFIG_HOME, else $HOME/.config.
std::string configHome();

// $XDG_DATA_HOME, else $HOME/.local/share.
std::string dataHome();

// Creates a folder and whichever of its parents are missing, each with `mode` less the umask:
// 0700 for the per-user folders, as the XDG base directory rules ask. Returns 0, or the errno of
// the first level that could not be made.
int createFolderWithParents(const std::string& folder, mode_t mode);
