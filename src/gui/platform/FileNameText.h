#pragma once

#include <QString>
#include <string>
#include <string_view>

// A file name or path as the windows show it: the bytes decoded as UTF-8 (a byte that is no
// valid UTF-8 shows as U+FFFD), with every character that would hide or rearrange part of the
// name shown as its code in a form every font can draw: control characters (a line break
// shows as "<U+000A>") and the bidirectional formatting characters.
QString fileNameText(std::string_view bytes);

// The same as UTF-8 bytes, for a text that is put together before it is shown.
std::string fileNameTextUtf8(std::string_view bytes);

// The same for a name that is already text.
QString fileNameText(const QString& text);
