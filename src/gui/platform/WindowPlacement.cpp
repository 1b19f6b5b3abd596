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
            CenterOnScreen(static_cast<QWidget*>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void CenterOnScreen(QWidget* window) {
    if (const QScreen* desktop = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void CenterOnScreenAtFirstShow(QWidget* window) {
    window->installEventFilter(new FirstShowCentering(window));
}
