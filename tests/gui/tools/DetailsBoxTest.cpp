/*
 * Checks that a message box whose details hold 500 paths stays shorter than 500 and than the
 * screen, with the details in a visible text edit that holds every path. The box is inspected from
 * a zero-delay timer, which runs once the modal box's own event loop is up, and is answered Yes
 * there so messageWithDetails can return.
 */
#include "gui/platform/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(DetailsBox, AListOfFiveHundredPathsScrollsInsteadOfGrowingTheBox) {
    QString paths;
    for (int i = 0; i < 500; ++i) {
        // Each path carries <b> tags, so the later text comparison shows the details are kept as
        // plain text, not rendered as markup.
        paths += QStringLiteral("/data/folder %1/<b>file</b> %1.iso\n").arg(i);
    }
    QtDialogs dialogs;
    int height = 0;
    bool detailsShown = false;
    QString detailsText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        height = box->height();
        const QTextEdit* details = box->findChild<QTextEdit*>();
        ASSERT_NE(details, nullptr);
        detailsShown = details->isVisible();
        detailsText = details->toPlainText();
        box->button(QMessageBox::Yes)->click();
    });
    const auto answer =
        dialogs.messageWithDetails(nullptr, "Confirm", "Are you sure?", paths,
                                   Dialogs::Buttons::YesNo, Dialogs::Icon::Question);
    EXPECT_EQ(answer, Dialogs::Button::Yes);
    EXPECT_TRUE(detailsShown);
    EXPECT_EQ(detailsText.trimmed(), paths.trimmed()); // plain text, every path
    EXPECT_LT(height, 500);
    EXPECT_LT(height, QApplication::primaryScreen()->availableGeometry().height());
}

} // namespace
