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
    // The one-line input box; nothing when cancelled.
    virtual std::optional<QString> inputBox(QWidget* parent, const QString& title,
                                            const QString& prompt, const QString& text) = 0;
    // The folder browser; nothing when cancelled. The path is returned as chosen.
    virtual std::optional<QString> browseFolder(QWidget* parent, const QString& title) = 0;
    // The open-file dialog; nothing when cancelled.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title,
                                            const QStringList& nameFilters) = 0;
};
