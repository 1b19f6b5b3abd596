/*
 * Wraps the two path dialogs of Dialogs so that callers get the chosen path as file system bytes.
 * bytesOf passes the dialog's text through pathBytesOf. When no single entry matches, it tells the
 * user with an OK box and returns nothing, the same as a cancelled dialog.
 */
#include "gui/platform/PathChoice.h"

#include "gui/platform/Dialogs.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/PathBytes.h"

namespace {

std::optional<std::string> bytesOf(Dialogs& dialogs, QWidget* parent,
                                   const std::optional<QString>& chosen) {
    // A cancelled dialog gives nothing, with no message.
    if (!chosen) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = pathBytesOf(*chosen);
    if (!bytes) {
        dialogs.message(parent, QStringLiteral("Ferrowind"),
                        QStringLiteral("\"") + fileNameText(*chosen) +
                            QStringLiteral("\" cannot be found under that name, so it was not "
                                           "used."),
                        Dialogs::Buttons::Ok, Dialogs::Icon::None);
    }
    return bytes;
}

} // namespace

std::optional<std::string> chooseFolder(Dialogs& dialogs, QWidget* parent, const QString& title) {
    return bytesOf(dialogs, parent, dialogs.browseFolder(parent, title));
}

std::optional<std::string> chooseFile(Dialogs& dialogs, QWidget* parent, const QString& title) {
    return bytesOf(dialogs, parent, dialogs.openFile(parent, title, {}));
}
