/*
 * Tests WindowActivationFilter installed on a dialog owned by a main window. The callback counts
 * how often the dialog is activated. Showing the dialog, or returning to it from the main window
 * or from that window's box, counts as an activation; returning from a modal box the dialog itself
 * opened does not. Activation is asynchronous, so every step polls until the window reports that
 * it is active.
 */
#include "gui/platform/WindowActivationFilter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Processes events in slices of up to 10 ms for at most 2 seconds, then returns whether the window
// became active.
bool activeSoon(const QWidget& window) {
    QDeadlineTimer deadline(2000);
    while (!window.isActiveWindow() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return window.isActiveWindow();
}

class WindowActivationFilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        new WindowActivationFilter(&dialog, [this] { ++activations; });
        main.show();
        ASSERT_TRUE(activeSoon(main));
    }

    void activate(QWidget& window) {
        window.activateWindow();
        ASSERT_TRUE(activeSoon(window));
    }

    QMainWindow main;
    QDialog dialog{&main};
    int activations = 0;
};

TEST_F(WindowActivationFilterTest, ShowingAndComingBackFromAnotherWindowActivate) {
    dialog.show();
    ASSERT_TRUE(activeSoon(dialog));
    EXPECT_EQ(activations, 1);
    activate(main);
    EXPECT_EQ(activations, 1);
    activate(dialog);
    EXPECT_EQ(activations, 2);

    dialog.hide();
    activate(main);
    dialog.show();
    ASSERT_TRUE(activeSoon(dialog));
    EXPECT_EQ(activations, 3);
}

TEST_F(WindowActivationFilterTest, ComingBackFromItsOwnModalBoxIsNoActivation) {
    dialog.show();
    ASSERT_TRUE(activeSoon(dialog));
    QMessageBox box(QMessageBox::NoIcon, "t", "x", QMessageBox::Ok, &dialog);
    QTimer closer;
    // The timer accepts the box only once it is active, so the dialog has lost activation to the
    // box before the box closes.
    QObject::connect(&closer, &QTimer::timeout, [&box] {
        if (box.isActiveWindow()) {
            box.accept();
        }
    });
    // exec blocks in the box's own loop while the 5 ms timer keeps polling.
    closer.start(5);
    box.exec();
    activate(dialog);
    EXPECT_EQ(activations, 1);

    // A box of another window is the program's other window.
    QMessageBox other(QMessageBox::NoIcon, "t", "x", QMessageBox::Ok, &main);
    // The timer gets a second handler; the first box is closed and never active again, so the
    // first handler does nothing from here on.
    QObject::connect(&closer, &QTimer::timeout, [&other] {
        if (other.isActiveWindow()) {
            other.accept();
        }
    });
    other.exec();
    activate(dialog);
    EXPECT_EQ(activations, 2);
}

} // namespace
