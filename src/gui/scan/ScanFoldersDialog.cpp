#include "gui/scan/ScanFoldersDialog.h"

#include "gui/main/Application.h"
#include "gui/platform/WindowActivationFilter.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/scan/FolderPage.h"

#include <QVBoxLayout>

ScanFoldersDialog::ScanFoldersDialog(Application& app, QWidget* parent)
    : QDialog(parent, kDialogFrame) {
    setObjectName("scanFoldersDialog");
    setWindowTitle(QStringLiteral("Select Folders to Scan Duplicates"));
    centerOnScreenAtFirstShow(this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    pagePanel = new QWidget(this);
    pagePanel->setObjectName("pagePanel");
    fill->addWidget(pagePanel);
    createFolderPage(app);
    setFixedSize(sizeHint().expandedTo(QSize(654, 316)));
    new WindowActivationFilter(this, [this] { folderPage->onActivated(); });
}

ScanFoldersDialog::~ScanFoldersDialog() = default;

void ScanFoldersDialog::createFolderPage(Application& app) {
    folderPage = new FolderPage(app, pagePanel);
    auto* fill = new QVBoxLayout(pagePanel);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(folderPage);
    folderPage->show();
}
