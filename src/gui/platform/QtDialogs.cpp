/*
 * Implements Dialogs on QMessageBox, QInputDialog and QFileDialog. A message box gets plain text
 * and a spacer as wide as its title. It then gets the button set from addButtons, the set's first
 * button as default, and an escape button chosen by escapeAnswer. After exec, the pressed button
 * is mapped back to a Dialogs::Button. The folder and file boxes return nothing when Qt gives an
 * empty string.
 */
#include "gui/platform/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Icon::None, and any value the switch does not list, give a box without an icon.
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

using ButtonRow = std::vector<std::pair<QAbstractButton*, Dialogs::Button>>;

// Pairs each added button with its answer, in order. The first pair becomes the default button, so
// for example Yes is the default of YesNo.
ButtonRow addButtons(QMessageBox& box, Dialogs::Buttons buttons) {
    using B = Dialogs::Button;
    ButtonRow row;
    const auto standard = [&](QMessageBox::StandardButton button, B answer) {
        row.emplace_back(box.addButton(button), answer);
    };
    switch (buttons) {
    case Dialogs::Buttons::YesNo:
        standard(QMessageBox::Yes, B::Yes);
        standard(QMessageBox::No, B::No);
        break;
    case Dialogs::Buttons::YesCancel:
        standard(QMessageBox::Yes, B::Yes);
        standard(QMessageBox::Cancel, B::Cancel);
        break;
    case Dialogs::Buttons::YesCancelNoToAllYesToAll: {
        // The platform's layout sorts buttons by role; with one role they keep this order.
        const bool icons = box.style()->styleHint(QStyle::SH_DialogButtonBox_ButtonsHaveIcons);
        for (const auto& [text, answer, icon] :
             {std::tuple{"&Yes", B::Yes, QStyle::SP_DialogYesButton},
              std::tuple{"Cancel", B::Cancel, QStyle::SP_DialogCancelButton},
              std::tuple{"N&o to All", B::NoToAll, QStyle::SP_DialogNoButton},
              std::tuple{"Yes to &All", B::YesToAll, QStyle::SP_DialogYesButton}}) {
            QPushButton* button = box.addButton(QString::fromLatin1(text), QMessageBox::ActionRole);
            // Icons are added only where the style puts icons on dialog buttons, as it does for
            // the standard buttons of the other sets.
            if (icons) {
                button->setIcon(box.style()->standardIcon(icon, nullptr, button));
            }
            row.emplace_back(button, answer);
        }
        break;
    }
    case Dialogs::Buttons::Ok:
        standard(QMessageBox::Ok, B::Ok);
        break;
    }
    return row;
}

// What closing the box without pressing a button means.
Dialogs::Button escapeAnswer(Dialogs::Buttons buttons) {
    // For the Ok set, closing the box means Ok, the only answer it has.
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

// A window manager shortens a title that does not fit beside the title bar's icon and
// buttons ("F..."); boxes are kept wide enough for their whole title.
int titleWidth(const QString& title) {
    constexpr int kTitleBarExtras = 140; // icon, minimise, maximise and close buttons, margins
    // Qt's MDI sub-window title font, in bold, stands in for the window manager's title font.
    QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    titleFont.setBold(true);
    return QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarExtras;
}

// A zero-height spacer in a new bottom row spanning every column sets the minimum width without
// adding height. A layout that is not a grid gets nothing.
void fitTitle(QMessageBox& box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(titleWidth(box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
}

} // namespace

Dialogs::Button QtDialogs::message(QWidget* parent, const QString& title, const QString& text,
                                   Buttons buttons, Icon icon) {
    return messageWithDetails(parent, title, text, QString(), buttons, icon);
}

Dialogs::Button QtDialogs::messageWithDetails(QWidget* parent, const QString& title,
                                              const QString& text, const QString& details,
                                              Buttons buttons, Icon icon) {
    // Starts with no buttons, because the details button must be the first one.
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::NoButton, parent);
    // File names and downloaded text must never be taken for markup.
    box.setTextFormat(Qt::PlainText);
    fitTitle(box);
    if (!details.isEmpty()) {
        // The details area is plain text of a fixed height that scrolls; it is opened at once
        // by its own button, the one button the box has after the text is set.
        box.setDetailedText(details);
        // addButtons runs only after this; moved before it, front() would be an answer button.
        box.buttons().front()->click();
    }
    const ButtonRow row = addButtons(box, buttons);
    // Each set's first button is a QPushButton, so the cast succeeds.
    box.setDefaultButton(qobject_cast<QPushButton*>(row.front().first));
    const Button onEscape = escapeAnswer(buttons);
    for (const auto& [button, answer] : row) {
        if (answer == onEscape) {
            box.setEscapeButton(button);
        }
    }
    box.exec();
    // If no button of the row was clicked, the set's escape answer stands.
    for (const auto& [button, answer] : row) {
        if (button == box.clickedButton()) {
            return answer;
        }
    }
    return onEscape;
}

std::optional<QString> QtDialogs::inputBox(QWidget* parent, const QString& title,
                                           const QString& prompt, const QString& text) {
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setTextValue(text);
    // The input dialog sizes itself to its contents, so widening its line edit keeps the whole
    // title visible.
    if (auto* edit = box.findChild<QLineEdit*>()) {
        edit->setMinimumWidth(titleWidth(title));
    }
    // Cancel or Esc gives nothing, which is distinct from an accepted empty text.
    if (box.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return box.textValue();
}

std::optional<QString> QtDialogs::browseFolder(QWidget* parent, const QString& title) {
    QString folder =
        QFileDialog::getExistingDirectory(parent, title, QString(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return folder;
}

std::optional<QString> QtDialogs::openFile(QWidget* parent, const QString& title,
                                           const QStringList& nameFilters) {
    // Filters are joined with ";;", QFileDialog's separator between filters.
    QString file = QFileDialog::getOpenFileName(parent, title, QString(), nameFilters.join(";;"));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return file;
}
