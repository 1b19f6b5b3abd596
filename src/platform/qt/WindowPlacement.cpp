#include "platform/qt/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

// Centres the window's frame on its screen's available area; a window with no screen stays where
// it is.
void CenterOnScreen(QWidget* window) {
    if (const QScreen* desktop = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        window->move(frame.topLeft());
    }
}
