#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/QtDialogs.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    // No application display name: the platform would add it to every window title.
    QApplication::setWindowIcon(programIcon());
    Application app(std::make_unique<QtDialogs>(), std::make_unique<SystemDesktopServices>());
    app.createWindows();
    QCoreApplication::setApplicationName(QStringLiteral("Ferrowind"));
    // Queued, so that the loop ends once the close has finished; exit rather than quit,
    // which would first try to close every other window.
    QObject::connect(
        app.mainWindow(), &MainWindow::closed, &qapp, [] { QCoreApplication::exit(0); },
        Qt::QueuedConnection);
    app.mainWindow()->show();
    return qapp.exec();
}
