#include "gui/scan/ScanFoldersDialog.h"

#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/WindowActivationFilter.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/scan/FolderPage.h"

#include <QVBoxLayout>

ScanFoldersDialog::ScanFoldersDialog(Application& app)
    : QDialog(app.mainWindow, kDialogFrame), app(app) {
    setObjectName("scanFoldersDialog");
    setWindowTitle(QStringLiteral("Select Folders to Scan Duplicates"));
    centerOnScreenAtFirstShow(this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    pagePanel = new QWidget(this);
    pagePanel->setObjectName("pagePanel");
    fill->addWidget(pagePanel);
    createFolderPage();
    setFixedSize(sizeHint().expandedTo(QSize(654, 316)));
    new WindowActivationFilter(this, [&app] { app.folderPage->onActivated(); });
}

ScanFoldersDialog::~ScanFoldersDialog() = default;

void ScanFoldersDialog::createFolderPage() {
    app.folderPage = new FolderPage(app, pagePanel);
    auto* fill = new QVBoxLayout(pagePanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(app.folderPage);
    app.folderPage->show();
}
