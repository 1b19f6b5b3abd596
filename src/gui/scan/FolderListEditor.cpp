/*
 * Keeps a one-column tree list of folder paths. A browsed folder is checked against the listed
 * rows by planBrowsedFolder. The user is asked before a row that contains the new folder, or rows
 * that it covers, are removed. Dropped folders skip those questions. Every removal goes through
 * removeRow, so the removalClearsSelection option applies to each one. When deleteFolderMenu is
 * set, a right-button press opens a one-item menu for the row under the mouse.
 */
#include "gui/scan/FolderListEditor.h"

#include "core/scan/ListedFolderRules.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/PathChoice.h"
#include "gui/platform/PathRows.h"
#include "gui/platform/StatusLine.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>
#include <algorithm>
#include <utility>

FolderListEditor::FolderListEditor(FolderListOptions options, Dialogs& dialogs, StatusLine& status,
                                   QWidget* parent)
    : QTreeWidget(parent), options(std::move(options)), dialogs(dialogs), status(status) {
    setColumnCount(1);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The one column fills the list; a long path is shortened in the middle.
    setTextElideMode(Qt::ElideMiddle);
    // Without this option rowMenu stays null, and viewportEvent then passes every press to the
    // list's own handling.
    if (this->options.deleteFolderMenu) {
        rowMenu = new QMenu(this);
        rowMenu->setObjectName("rowMenu");
        deleteFolderAction = rowMenu->addAction(QStringLiteral("Delete Folder"));
        deleteFolderAction->setObjectName("deleteFolderAction");
        connect(deleteFolderAction, &QAction::triggered, this,
                &FolderListEditor::removeSelectedRow);
    }
}

std::vector<std::string> FolderListEditor::folderRows() const {
    return pathRows(this);
}

bool FolderListEditor::addBrowsedFolder() {
    const std::optional<std::string> chosen = chooseFolder(dialogs, this, options.browserTitle);
    if (!chosen) {
        return false;
    }
    // The chosen folder gets a trailing slash; the plan and the new row both use that form.
    const std::string n = withTrailingSlash(*chosen);
    const std::vector<std::string> rows = folderRows();
    const BrowsedFolderPlan plan = planBrowsedFolder(rows, n);
    if (plan.alreadySelected) {
        status.show(QStringLiteral("This folder is already selected!"));
        return false;
    }
    // Refusing the question leaves the list unchanged. Agreeing removes the containing row before
    // the covered rows are checked.
    if (plan.containingRow) {
        if (!ask(options.insideFolderQuestion(fileNameTextUtf8(n),
                                              fileNameTextUtf8(rows[*plan.containingRow])))) {
            return false;
        }
        removeRow(topLevelItem(static_cast<int>(*plan.containingRow)));
    }
    if (!plan.coveredRows.empty()) {
        if (!ask(coversFoldersQuestion(fileNameTextUtf8(joinRows(rows, plan.coveredRows)),
                                       fileNameTextUtf8(n)))) {
            return false;
        }
        // Highest row first, so that the lower indexes stay valid.
        for (auto row = plan.coveredRows.rbegin(); row != plan.coveredRows.rend(); ++row) {
            removeRow(topLevelItem(static_cast<int>(*row)));
        }
    }
    // A new folder always goes to the end of the list.
    appendPathRow(this, n);
    return true;
}

// The list allows single selection only, so at most one row is selected and only that row is
// removed.
bool FolderListEditor::removeSelectedRow() {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return false;
    }
    removeRow(selected.front());
    return true;
}

void FolderListEditor::addDroppedFolders(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        // URLs without a local path are passed over.
        const std::optional<std::string> path = localPathOf(url);
        if (!path) {
            continue;
        }
        // The rows are read again for each URL, so a folder dropped twice in one drop is listed
        // once: the second copy is found among the rows the first copy added.
        const std::vector<std::string> rows = folderRows();
        // Paths that are not directories, and paths already listed, are skipped.
        if (isDirectory(*path) && std::find(rows.begin(), rows.end(), *path) == rows.end()) {
            appendPathRow(this, *path);
        }
    }
}

void FolderListEditor::removeRow(QTreeWidgetItem* row) {
    // Deleting the item also takes it out of the tree.
    delete row;
    if (options.removalClearsSelection) {
        clearSelection();
    }
}

// Only the Yes button gives true; No, or closing the box, counts as a refusal.
bool FolderListEditor::ask(const std::string& question) {
    return dialogs.message(this, QStringLiteral("Ferrowind"), QString::fromStdString(question),
                           Dialogs::Buttons::YesNo,
                           Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

// The right button's press only opens the menu: the list's own handling would clear the
// selection on a press below the rows.
bool FolderListEditor::viewportEvent(QEvent* event) {
    if (rowMenu && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The menu is placed at the global position; the viewport position finds the row.
            openRowMenu(mouse->position().toPoint(), mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QTreeWidget::viewportEvent(event);
}

void FolderListEditor::openRowMenu(const QPoint& pos, const QPoint& globalPos) {
    // The menu belongs to the row under the mouse.
    if (QTreeWidgetItem* item = itemAt(pos)) {
        setCurrentItem(item);
    }
    // A press below the rows leaves the current selection unchanged. If a row was already
    // selected, the menu opens and acts on that row; if none was, no menu appears.
    if (!selectedItems().isEmpty()) {
        rowMenu->popup(globalPos);
    }
}
