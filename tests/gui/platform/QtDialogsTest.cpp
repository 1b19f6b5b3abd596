/*
 * Drives the real QMessageBox and input dialog behind QtDialogs. Before each blocking call, a
 * zero-delay timer is queued; it fires inside the dialog's own event loop, finds the active modal
 * widget, reads what it shows, and then clicks a button or rejects it. The tests cover plain-text
 * messages, the mapping between Dialogs button sets and QMessageBox buttons, the order and default
 * of the four-button batch question, what closing each kind of box returns, and box widths that
 * leave room for the whole title.
 */
#include "gui/platform/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs `inspect` on the message box once it is up, then presses `press` (or Escape).
void whenBoxShown(const std::function<void(QMessageBox&)>& inspect,
                  std::optional<QMessageBox::StandardButton> press) {
    // A zero timeout still waits for the event loop, which first runs inside the exec of the
    // dialog call that follows, so the box is already up when this fires.
    QTimer::singleShot(0, [inspect, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Fails the test when the active modal widget is not a message box, for example when the
        // call opened none.
        ASSERT_NE(box, nullptr);
        inspect(*box);
        if (press) {
            box->button(*press)->click();
        } else {
            // reject() acts like Escape or closing the window, so the box reports its escape
            // answer.
            box->reject();
        }
    });
}

// The text contains markup so the test can show that the box displays it literally instead of
// rendering it.
TEST(QtDialogs, MessageTextIsPlainAndButtonsMapBack) {
    QtDialogs dialogs;
    QString shownText;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::StandardButtons buttons;
    whenBoxShown(
        [&](QMessageBox& box) {
            shownText = box.text();
            format = box.textFormat();
            buttons = box.standardButtons();
        },
        QMessageBox::No);
    // Blocks in the box's event loop until the queued timer presses No.
    const auto answer = dialogs.message(nullptr, "Ferrowind", "<b>x</b>.txt",
                                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question);
    EXPECT_EQ(answer, Dialogs::Button::No);
    EXPECT_EQ(shownText, "<b>x</b>.txt");
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
}

// The buttons from left to right as the box lays them out.
QList<QAbstractButton*> buttonsShown(QMessageBox& box) {
    // The list returned by buttons() need not follow the on-screen order, which depends on the
    // platform's button layout, so the buttons are sorted by their global x position.
    QList<QAbstractButton*> buttons = box.buttons();
    std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
    });
    return buttons;
}

TEST(QtDialogs, BatchQuestionShowsItsFourButtonsInOrder) {
    QtDialogs dialogs;
    // Each pass presses one button by its on-screen position and expects the answer that button
    // stands for: from left to right, Yes, Cancel, No to All, Yes to All.
    const std::pair<int, Dialogs::Button> presses[] = {{0, Dialogs::Button::Yes},
                                                       {1, Dialogs::Button::Cancel},
                                                       {2, Dialogs::Button::NoToAll},
                                                       {3, Dialogs::Button::YesToAll}};
    for (const auto& [index, answer] : presses) {
        QStringList captions;
        QString defaultCaption;
        // index is copied into the lambda, while captions and defaultCaption are captured by
        // reference; they stay alive because message blocks until the box closes.
        QTimer::singleShot(0, [&captions, &defaultCaption, index = index] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            const QList<QAbstractButton*> buttons = buttonsShown(*box);
            for (const QAbstractButton* button : buttons) {
                captions << button->text();
            }
            defaultCaption = box->defaultButton()->text();
            buttons[index]->click();
        });
        EXPECT_EQ(dialogs.message(nullptr, "Confirm", "x",
                                  Dialogs::Buttons::YesCancelNoToAllYesToAll,
                                  Dialogs::Icon::Question),
                  answer);
        // The ampersands mark mnemonic letters, so the captions are compared with them in place.
        EXPECT_EQ(captions, (QStringList{"&Yes", "Cancel", "N&o to All", "Yes to &All"}));
        EXPECT_EQ(defaultCaption, "&Yes");
    }
}

TEST(QtDialogs, ClosingTheBox) {
    QtDialogs dialogs;
    // Closing gives Ok for an Ok-only box, No for Yes/No, and Cancel for every set that contains
    // Cancel.
    const std::pair<Dialogs::Buttons, Dialogs::Button> closed[] = {
        {Dialogs::Buttons::Ok, Dialogs::Button::Ok},
        {Dialogs::Buttons::YesNo, Dialogs::Button::No},
        {Dialogs::Buttons::YesCancel, Dialogs::Button::Cancel},
        {Dialogs::Buttons::YesCancelNoToAllYesToAll, Dialogs::Button::Cancel}};
    for (const auto& [buttons, answer] : closed) {
        whenBoxShown([](QMessageBox&) {}, std::nullopt);
        EXPECT_EQ(dialogs.message(nullptr, "t", "x", buttons, Dialogs::Icon::None), answer);
    }
}

TEST(QtDialogs, BoxesAreWideEnoughForTheirWholeTitle) {
    QtDialogs dialogs;
    // The title bar's font is taken as the bold application font for QMdiSubWindowTitleBar.
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    for (const QString& title :
         {QString("Ferrowind"), QString("Rename filea rather long name of a file.jpg")}) {
        // Room for the title bar's icon and three buttons beside the title.
        const int needed = QFontMetrics(bold).horizontalAdvance(title) + 120;
        int boxWidth = 0;
        whenBoxShown([&](QMessageBox& box) { boxWidth = box.width(); }, QMessageBox::Ok);
        dialogs.message(nullptr, title, "No", Dialogs::Buttons::Ok, Dialogs::Icon::None);
        EXPECT_GE(boxWidth, needed) << title.toStdString();

        int inputWidth = 0;
        // The input box is not a QMessageBox, so it is read as a plain QWidget and closed through
        // QDialog::reject instead of through whenBoxShown.
        QTimer::singleShot(0, [&inputWidth] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            inputWidth = box->width();
            qobject_cast<QDialog*>(box)->reject();
        });
        dialogs.inputBox(nullptr, title, "Please input new name", "a.jpg");
        EXPECT_GE(inputWidth, needed) << title.toStdString();
    }
}

} // namespace
