#pragma once

#include <QString>
#include <string_view>

// A file name or path as the windows show it: the bytes decoded as UTF-8 (a byte that is no
// valid UTF-8 shows as U+FFFD), with every character that would hide or rearrange part of the
// name made visible. C0 controls and DEL show as their Unicode control pictures (a line break
// as U+240A), C1 controls and the bidirectional formatting characters as "<U+XXXX>".
QString FileNameText(std::string_view bytes);

// The same for a name that is already text.
QString FileNameText(const QString& text);
