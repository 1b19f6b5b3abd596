#pragma once

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;

// Controls carry the member's name as their object name, so tests and styles find them.

// A push button that Enter presses only where a dialog makes it the default, at least
// `minimumWidth` wide and never narrower than its caption needs.
QPushButton* namedButton(const char* name, const char* caption, QWidget* parent,
                         int minimumWidth = 0);

// A menu item whose triggering calls `handler` of `receiver`.
template <typename Receiver>
QAction* namedAction(QMenu* menu, const char* name, const char* caption, Receiver* receiver,
                     void (Receiver::*handler)(), const QIcon& icon = {}) {
    QAction* action = menu->addAction(icon, QString::fromLatin1(caption));
    action->setObjectName(name);
    QObject::connect(action, &QAction::triggered, receiver, handler);
    return action;
}

// A label, bold where the window's design has it.
QLabel* namedLabel(const char* name, const char* caption, QWidget* parent, bool bold = false);

// A bar for work in percent, empty, with no text of its own.
QProgressBar* namedProgressBar(const char* name, QWidget* parent);

// "statusBar" with one panel, "statusPanel", that fills it and shows plain text, elided.
QStatusBar* statusBarWithPanel(QWidget* parent, QLabel** panel, bool sizeGrip = false);

// Gives the control a bold caption; returns it.
template <typename Control> Control* withBoldFont(Control* control) {
    QFont font = control->font();
    font.setBold(true);
    control->setFont(font);
    return control;
}

// The widget under the pointer is the control or lies inside it.
bool isOrInside(const QWidget* under, const QWidget* control);
