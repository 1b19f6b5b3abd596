#pragma once

#include <QString>
#include <optional>
#include <string>

// The file system's bytes of a path that a dialog gave back as text. A dialog shows a name
// that is no valid UTF-8 with U+FFFD in place of its odd bytes, and the text no longer names
// the file; so each component holding U+FFFD that does not exist as encoded is matched
// against the entries of its folder by the text they show. Nothing when such a component
// matches no entry, or more than one.
std::optional<std::string> pathBytesOf(const QString& shown);
