/*
 * Centres a window on its screen's available area, either at once or at the first show. The
 * first-show case uses a one-shot event filter that removes and deletes itself.
 */
#include "gui/platform/WindowPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {

// Watches its window until the first show, then goes.
class FirstShowCentering : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            centerOnScreen(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            // deleteLater rather than delete, because this object is still inside its own
            // eventFilter call.
            deleteLater();
        }
        return false;
    }
};

} // namespace

void centerOnScreen(QWidget* window) {
    // A window with no screen stays where it is.
    if (const QScreen* desktop = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void centerOnScreenAtFirstShow(QWidget* window) {
    window->installEventFilter(new FirstShowCentering(window));
}
