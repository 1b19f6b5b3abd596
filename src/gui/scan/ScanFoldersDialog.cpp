/*
 * Builds the folder-selection dialog as a fixed-size frame holding one FolderPage. It forwards the
 * page's scanRequested signal as its own and calls the page's windowActivated each time the dialog
 * becomes active, so the page shows the stored options again.
 */
#include "gui/scan/ScanFoldersDialog.h"

#include "gui/platform/WindowActivationFilter.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/scan/FolderPage.h"

#include <QVBoxLayout>

ScanFoldersDialog::ScanFoldersDialog(Settings& settings, BusyState& busy, Dialogs& dialogs,
                                     StatusLine& status, QWidget* parent)
    : QDialog(parent, kDialogFrame) {
    setObjectName("scanFoldersDialog");
    setWindowTitle(QStringLiteral("Select Folders to Scan Duplicates"));
    centerOnScreenAtFirstShow(this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    pagePanel = new QWidget(this);
    pagePanel->setObjectName("pagePanel");
    fill->addWidget(pagePanel);
    folderPage = new FolderPage(settings, busy, dialogs, status, pagePanel);
    auto* pageFill = new QVBoxLayout(pagePanel);
    pageFill->setContentsMargins(0, 0, 0, 0);
    pageFill->addWidget(folderPage);
    folderPage->show();
    connect(folderPage, &FolderPage::scanRequested, this, &ScanFoldersDialog::scanRequested);
    // The size follows the layout's hint but never drops below 654 by 316, and fixing it keeps the
    // frame from being resized around the page.
    setFixedSize(sizeHint().expandedTo(QSize(654, 316)));
    new WindowActivationFilter(this, [this] { folderPage->windowActivated(); });
}

ScanFoldersDialog::~ScanFoldersDialog() = default;
