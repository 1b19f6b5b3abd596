/*
 * Tracks Show, WindowActivate and WindowDeactivate of one window through a filter that is the
 * window's child. The flag fresh is set on each show. The flag lostToProgram is set on
 * deactivation when the window that took over belongs to the program and is not this window's
 * modal box. An activation with either flag set clears both and calls back.
 */
#include "gui/platform/WindowActivationFilter.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

WindowActivationFilter::WindowActivationFilter(QWidget* window, std::function<void()> onActivate)
    : QObject(window), window(window), onActivate(std::move(onActivate)) {
    window->installEventFilter(this);
}

bool WindowActivationFilter::isOwnBox(const QWidget* other) const {
    return other->isModal() && other->parentWidget() && other->parentWidget()->window() == window;
}

bool WindowActivationFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window) {
        return false;
    }
    switch (event->type()) {
    case QEvent::Show:
        fresh = true;
        break;
    case QEvent::WindowActivate:
        if (fresh || lostToProgram) {
            fresh = false;
            lostToProgram = false;
            onActivate();
        }
        break;
    case QEvent::WindowDeactivate: {
        // The window that took over is already the active one.
        const QWidget* other = QApplication::activeWindow();
        // A null active window means another application took focus, which does not count.
        lostToProgram = other && other != window && !isOwnBox(other);
        break;
    }
    default:
        break;
    }
    return false;
}
