/*
 * Implements the Dialogs interface with Qt's message box, input dialog and file dialogs,
 * translating the interface's icons and button sets to Qt's and each answer back. Both message
 * calls end in messageWithDetails. It builds the button row, makes the first button the default
 * and the set's escape answer the escape button, runs the box modally, and maps the pressed
 * standard button back to a Dialogs::Button. The input and file dialogs return nothing when the
 * user cancels.
 */
#include "platform/qt/QtDialogs.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace {

// Icon::None and any unlisted value fall through to no icon.
QMessageBox::Icon boxIcon(Dialogs::Icon icon) {
    switch (icon) {
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

using ButtonRow = std::vector<std::pair<QMessageBox::StandardButton, Dialogs::Button>>;

// Pairs each Qt standard button with the answer it gives, in the order the buttons are added; Ok
// and any unlisted value give a lone Ok.
ButtonRow buttonRow(Dialogs::Buttons buttons) {
    using B = Dialogs::Button;
    switch (buttons) {
    case Dialogs::Buttons::YesNo:
        return {{QMessageBox::Yes, B::Yes}, {QMessageBox::No, B::No}};
    case Dialogs::Buttons::YesCancel:
        return {{QMessageBox::Yes, B::Yes}, {QMessageBox::Cancel, B::Cancel}};
    case Dialogs::Buttons::YesCancelNoToAllYesToAll:
        return {{QMessageBox::Yes, B::Yes},
                {QMessageBox::Cancel, B::Cancel},
                {QMessageBox::NoToAll, B::NoToAll},
                {QMessageBox::YesToAll, B::YesToAll}};
    case Dialogs::Buttons::Ok:
        break;
    }
    return {{QMessageBox::Ok, B::Ok}};
}

// What closing the box without pressing a button means.
Dialogs::Button escapeAnswer(Dialogs::Buttons buttons) {
    switch (buttons) {
    case Dialogs::Buttons::YesNo:
        return Dialogs::Button::No;
    case Dialogs::Buttons::YesCancel:
    case Dialogs::Buttons::YesCancelNoToAllYesToAll:
        return Dialogs::Button::Cancel;
    case Dialogs::Buttons::Ok:
        break;
    }
    return Dialogs::Button::Ok;
}

} // namespace

Dialogs::Button QtDialogs::message(QWidget* parent, const QString& title, const QString& text,
                                   Buttons buttons, Icon icon) {
    return messageWithDetails(parent, title, text, QString(), buttons, icon);
}

Dialogs::Button QtDialogs::messageWithDetails(QWidget* parent, const QString& title,
                                              const QString& text, const QString& details,
                                              Buttons buttons, Icon icon) {
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::NoButton, parent);
    // File names and downloaded text must never be taken for markup.
    box.setTextFormat(Qt::PlainText);
    if (!details.isEmpty()) {
        // The details area is plain text of a fixed height that scrolls; it is opened at once
        // by its own button, the one button the box has after the text is set.
        box.setDetailedText(details);
        box.buttons().front()->click();
    }
    const ButtonRow row = buttonRow(buttons);
    for (const auto& [standard, answer] : row) {
        box.addButton(standard);
    }
    // The first pair becomes the default, so Enter answers Yes in every set except Ok.
    box.setDefaultButton(row.front().first);
    const Button onEscape = escapeAnswer(buttons);
    // Escape or closing the box then presses this button, for example No in a YesNo box.
    for (const auto& [standard, answer] : row) {
        if (answer == onEscape) {
            box.setEscapeButton(standard);
        }
    }
    box.exec();
    const auto pressed = box.standardButton(box.clickedButton());
    for (const auto& [standard, answer] : row) {
        if (standard == pressed) {
            return answer;
        }
    }
    // A press that matches no pair in the row also counts as the escape answer.
    return onEscape;
}

std::optional<QString> QtDialogs::inputBox(QWidget* parent, const QString& title,
                                           const QString& prompt, const QString& text) {
    bool ok = false;
    // ok is false on cancel, which tells an empty answer apart from a cancelled one.
    QString value = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, text, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

std::optional<QString> QtDialogs::browseFolder(QWidget* parent, const QString& title) {
    QString folder =
        QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
    // An empty name is the only sign that the dialog was cancelled.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& title,
                                           const QStringList& nameFilters) {
    // The filters are joined with ";;", the separator Qt's file dialog expects.
    QString file = QFileDialog::getOpenFileName(parent, title, QString(), nameFilters.join(";;"));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return file;
}
