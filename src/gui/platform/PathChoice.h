#pragma once

#include <QString>
#include <optional>
#include <string>

class Dialogs;
class QWidget;

// The folder browser and the open-file dialog, giving the chosen path as the file system's
// bytes. The dialogs show a name that is no valid text with U+FFFD in it; such a path is found
// again by the names shown. When it cannot be, a plain message says so and nothing counts as
// chosen.
std::optional<std::string> chooseFolder(Dialogs& dialogs, QWidget* parent, const QString& title);
std::optional<std::string> chooseFile(Dialogs& dialogs, QWidget* parent, const QString& title);
