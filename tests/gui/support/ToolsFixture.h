#pragma once

#include "gui/support/WindowsFixture.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <fcntl.h>
#include <unistd.h>

// A started program for the tools: scripted dialogs, a tree of files, and the mouse and keys
// as the user works them.
class ToolsFixture : public WindowsFixture {
protected:
    void startTools() {
        startScripted();
        files = boxes;
    }

    // A file of `size` zero bytes that takes no room: long enough to read that a test can
    // act while the worker is at it.
    void sparse(const std::string& relative, int64_t size) const {
        const std::filesystem::path file = root / "tree" / relative;
        std::filesystem::create_directories(file.parent_path());
        const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
    }

    static QUrl urlOf(const std::string& path) {
        return QUrl::fromLocalFile(QString::fromStdString(path));
    }

    // Drops the paths onto `window` with the pointer over the middle of `over`. The events go
    // to the widget under the pointer, and Qt passes them on to the nearest one above it that
    // takes the drop.
    static void dropOnto(QWidget* window, const QWidget* over,
                         const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls << urlOf(path);
        }
        data.setUrls(urls);
        const QPoint inWindow = over->mapTo(window, over->rect().center());
        QWidget* under = window->childAt(inWindow);
        QWidget* target = under ? under : window;
        const QPoint at = target->mapFrom(window, inWindow);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        ASSERT_TRUE(drop.isAccepted());
    }

    QStringList boxTexts() const {
        QStringList texts;
        for (const ScriptedDialogs::Box& box : files->shown) {
            texts << box.text;
        }
        return texts;
    }

    // The mouse over `widget` at `at` (the widget's own coordinates).
    static void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                ? Qt::NoButton
                : Qt::MouseButtons(button);
        QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    static void clickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(widget, QEvent::MouseButtonPress, at, button);
        mouse(widget, QEvent::MouseButtonRelease, at, button);
    }
    static void doubleClickAt(QWidget* widget, QPoint at) {
        clickAt(widget, at);
        mouse(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        mouse(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton);
    }
    // A right click, and the context menu it asks for.
    static void rightClickAt(QWidget* widget, QPoint at) {
        clickAt(widget, at, Qt::RightButton);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        QCoreApplication::sendEvent(widget, &menu);
    }
    static void pressKey(QWidget* widget, Qt::Key key, const QString& text = QString()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &press);
        QCoreApplication::sendEvent(widget, &release);
    }
    // Clicks the item of a shown pop-up menu; an item that cannot be chosen leaves the menu
    // up, and Escape then closes it.
    static void chooseFromMenu(QMenu* menu, QAction* item) {
        ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
        ASSERT_TRUE(menu->actions().contains(item)) << item->objectName().toStdString();
        const QPoint at = menu->actionGeometry(item).center();
        mouse(menu, QEvent::MouseMove, at, Qt::NoButton);
        clickAt(menu, at);
        if (menu->isVisible()) {
            pressKey(menu, Qt::Key_Escape);
        }
    }

    ScriptedBrowsing* files = nullptr;
};
