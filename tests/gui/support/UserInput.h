#pragma once

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

// The mouse and the keys as the user works them, sent straight to the widget.

// The mouse over `widget` at `at` (the widget's own coordinates).
inline void mouse(QWidget* widget, QEvent::Type type, QPoint at,
                  Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                      ? Qt::NoButton
                                      : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// The button goes down and comes up again at `at`.
inline void clickAt(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    mouse(widget, QEvent::MouseButtonPress, at, button);
    mouse(widget, QEvent::MouseButtonRelease, at, button);
}

// As the mouse gives it: press, release, double click, release.
inline void doubleClickAt(QWidget* widget, QPoint at) {
    clickAt(widget, at);
    mouse(widget, QEvent::MouseButtonDblClick, at);
    mouse(widget, QEvent::MouseButtonRelease, at);
}

// A right click, and the context menu it asks for.
inline void rightClickAt(QWidget* widget, QPoint at) {
    clickAt(widget, at, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &menu);
}

// A key pressed and let go; `key` 0 with a text is a key that only types.
inline void pressKey(QWidget* widget, int key, const QString& text = {},
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// Types the text key by key.
inline void typeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        pressKey(widget, 0, QString(c));
    }
}

// Clicks the item of a shown pop-up menu; an item that cannot be chosen leaves the menu up,
// and Escape then closes it.
inline void chooseFromMenu(QMenu* menu, QAction* item) {
    ASSERT_TRUE(menu->isVisible()) << menu->objectName().toStdString();
    ASSERT_TRUE(menu->actions().contains(item)) << item->objectName().toStdString();
    const QPoint at = menu->actionGeometry(item).center();
    mouse(menu, QEvent::MouseMove, at, Qt::NoButton);
    clickAt(menu, at);
    if (menu->isVisible()) {
        pressKey(menu, Qt::Key_Escape);
    }
}
