#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Every modal box of the program goes through this seam. The application installs the Qt
// implementation; tests install a scripted one that returns queued answers and records
// what it was shown. Texts are always shown as plain text, never as markup.
class Dialogs {
public:
    enum class Button { Ok, Yes, No, Cancel, NoToAll, YesToAll };
    enum class Buttons { Ok, YesNo, YesCancel, YesCancelNoToAllYesToAll };
    enum class Icon { None, Question, Information, Warning };

    virtual ~Dialogs() = default;

    // A message box; returns the button pressed (closing the box counts as No, or Cancel
    // where the box offers it, or Ok for a plain message).
    virtual Button message(QWidget* parent, const QString& title, const QString& text,
                           Buttons buttons, Icon icon) = 0;
    // A message box whose text is followed by a list (of paths, say) in a scrollable details
    // area, so that a long list never makes the box taller than the screen. Without one, the
    // list follows the text.
    virtual Button messageWithDetails(QWidget* parent, const QString& title, const QString& text,
                                      const QString& details, Buttons buttons, Icon icon) {
        return message(parent, title, text + "\n\n" + details, buttons, icon);
    }
    // The one-line input box; nothing when cancelled.
    virtual std::optional<QString> inputBox(QWidget* parent, const QString& title,
                                            const QString& prompt, const QString& text) = 0;
    // The folder browser; nothing when cancelled. The path is returned as chosen.
    virtual std::optional<QString> browseFolder(QWidget* parent, const QString& title) = 0;
    // The open-file dialog; nothing when cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title,
                                            const QStringList& nameFilters) = 0;
};
