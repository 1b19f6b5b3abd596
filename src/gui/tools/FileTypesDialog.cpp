/*
 * A dialog for editing the six extension lists held in Settings, one tab page per list. The pages
 * are built in a fixed order, and pageLists and TypeLists::inTabOrder must keep that same order,
 * since loadPages and savePages pair them by index. Each add or delete writes all six pages back
 * at once through savePages. When Settings emits typeListsChanged, loadPages refills every page.
 */
#include "gui/tools/FileTypesDialog.h"

#include "core/tools/TypeLists.h"
#include "gui/main/Settings.h"
#include "gui/platform/Controls.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/WindowPlacement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMimeDatabase>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Ferrowind");

// The desktop theme's icon for files of that extension, found through their MIME type.
QIcon typeIconOf(const QString& type) {
    // Built once on first use and shared by every later call.
    static const QMimeDatabase mimeTypes;
    const QMimeType mime =
        mimeTypes.mimeTypeForFile(QStringLiteral("file") + type, QMimeDatabase::MatchExtension);
    const QIcon generic = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // Fallback order: the theme icon for the type, then the theme's generic icon for it, then the
    // style's plain file icon.
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), generic));
}

// Item texts in display order, which is the order savePages stores them in.
std::vector<std::string> captionsOf(const QListWidget* listView) {
    std::vector<std::string> captions;
    for (int i = 0; i < listView->count(); ++i) {
        captions.push_back(listView->item(i)->text().toStdString());
    }
    return captions;
}

} // namespace

FileTypesDialog::FileTypesDialog(Settings& settings, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, kDialogFrame), settings(settings), dialogs(dialogs) {
    setObjectName("fileTypesDialog");
    setWindowTitle(QStringLiteral("Edit file types"));
    centerOnScreenAtFirstShow(this);
    buildPages();
    buildButtons();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(typeTabs, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addTypeButton);
    buttons->addWidget(deleteTypeButton);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    column->addLayout(buttons);
    // The dialog is as large as its contents need but never smaller than 469 by 278, and cannot be
    // resized.
    setFixedSize(sizeHint().expandedTo(QSize(469, 278)));
    connect(&settings, &Settings::typeListsChanged, this, &FileTypesDialog::loadPages);
}

FileTypesDialog::~FileTypesDialog() = default;

void FileTypesDialog::buildPages() {
    typeTabs = new QTabWidget(this);
    typeTabs->setObjectName("typeTabs");
    struct Page {
        QWidget** sheet;
        const char* sheetName;
        QListWidget** list;
        const char* listName;
        const char* caption;
    };
    // This order sets the tab indexes, and pageLists and inTabOrder index the lists the same way.
    const Page pages[] = {
        {&documentsPage, "documentsPage", &documentsList, "documentsList", "Documents"},
        {&picturesPage, "picturesPage", &picturesList, "picturesList", "Pictures"},
        {&compressedPage, "compressedPage", &compressedList, "compressedList", "Compressed Files"},
        {&videosPage, "videosPage", &videosList, "videosList", "Videos"},
        {&musicPage, "musicPage", &musicList, "musicList", "Music"},
        {&userDefinedPage, "userDefinedPage", &userDefinedList, "userDefinedList", "User-defined"}};
    for (const Page& page : pages) {
        // The chained assignment stores each new widget in its member as well as in the local.
        QWidget* sheet = *page.sheet = new QWidget(typeTabs);
        sheet->setObjectName(page.sheetName);
        QListWidget* list = *page.list = new QListWidget(sheet);
        list->setObjectName(page.listName);
        // Icons with captions, flowing in columns.
        list->setViewMode(QListView::ListMode);
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setIconSize(QSize(16, 16));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // The position arrives in viewport coordinates and is mapped to the screen for the pop-up.
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
            onListContextMenuRequested(list, list->viewport()->mapToGlobal(pos));
        });
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(list);
        typeTabs->addTab(sheet, QString::fromLatin1(page.caption));
    }
    typeTabs->setCurrentIndex(0);
    // Every tab in sight: the window grows to hold them rather than scroll them.
    typeTabs->setUsesScrollButtons(false);
}

void FileTypesDialog::buildButtons() {
    addTypeButton = namedButton("addTypeButton", "Add New Type", this, 100);
    deleteTypeButton = namedButton("deleteTypeButton", "Delete Type", this, 100);
    closeButton = namedButton("closeButton", "Close", this, 100);
    connect(addTypeButton, &QPushButton::clicked, this, &FileTypesDialog::onAddTypeClicked);
    connect(deleteTypeButton, &QPushButton::clicked, this, &FileTypesDialog::onDeleteTypeClicked);
    connect(closeButton, &QPushButton::clicked, this, &FileTypesDialog::onCloseClicked);

    typeMenu = new QMenu(this);
    typeMenu->setObjectName("typeMenu");
    deleteTypeAction = typeMenu->addAction(QStringLiteral("Delete Type"));
    deleteTypeAction->setObjectName("deleteTypeAction");
    connect(deleteTypeAction, &QAction::triggered, this, &FileTypesDialog::onDeleteTypeClicked);
}

std::array<QListWidget*, 6> FileTypesDialog::pageLists() const {
    return {documentsList, picturesList, compressedList, videosList, musicList, userDefinedList};
}

QListWidget* FileTypesDialog::activeList() const {
    // With six tabs the index is 0 to 5; at() would throw on -1, the index of an empty tab widget.
    return pageLists().at(static_cast<size_t>(typeTabs->currentIndex()));
}

void FileTypesDialog::addType(QListWidget* listView, const QString& type) {
    listView->addItem(new QListWidgetItem(typeIconOf(type), type));
}

void FileTypesDialog::loadPages() {
    for (QListWidget* list : pageLists()) {
        list->clear();
    }
    const auto sources = settings.typeLists().inTabOrder();
    // The pages are filled in tab order, so each page gets the list at the same index of
    // inTabOrder.
    for (int i = 0; i < kTypeListCount; ++i) {
        for (const std::string& type : shownTypes(*sources[i])) {
            addType(pageLists()[i], QString::fromStdString(type));
        }
    }
}

void FileTypesDialog::savePages() {
    // A copy of the current lists is changed and stored, so any part of TypeLists these pages do
    // not cover keeps its value.
    TypeLists lists = settings.typeLists();
    const auto targets = lists.inTabOrder();
    for (int i = 0; i < kTypeListCount; ++i) {
        *targets[i] = joinTypes(captionsOf(pageLists()[i]));
    }
    // On a write failure a warning is shown; the pages keep the edit even though the file does
    // not.
    try {
        settings.storeTypeLists(lists);
    } catch (const IniWriteError& e) {
        dialogs.message(
            this, kTitle,
            QStringLiteral("The file types could not be saved in the settings file.\n") +
                QString::fromUtf8(e.what()),
            Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
}

void FileTypesDialog::onAddTypeClicked() {
    const std::optional<QString> typed =
        dialogs.inputBox(this, QString(), QStringLiteral("Please input file type"), QString());
    if (!typed) {
        return;
    }
    QListWidget* list = activeList();
    // checkNewType can give a message, a type to add, or both: the message is shown first, and the
    // list and the file change only when a type comes back.
    const NewTypeOutcome outcome = checkNewType(typed->toStdString(), captionsOf(list));
    if (!outcome.message.empty()) {
        dialogs.message(this, kTitle, QString::fromStdString(outcome.message), Dialogs::Buttons::Ok,
                        Dialogs::Icon::None);
    }
    if (outcome.type) {
        addType(list, QString::fromStdString(*outcome.type));
        savePages();
    }
}

void FileTypesDialog::onDeleteTypeClicked() {
    QListWidget* list = activeList();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // QListWidget allows one selection by default, so this removes the selected extension and
    // saves at once.
    delete selected.front();
    savePages();
}

void FileTypesDialog::onCloseClicked() {
    close();
}

void FileTypesDialog::onListContextMenuRequested(QListWidget* listView, const QPoint& globalPos) {
    // With nothing selected, the right click shows no menu, so the menu's Delete Type only appears
    // when there is something to delete.
    if (!listView->selectedItems().isEmpty()) {
        typeMenu->popup(globalPos);
    }
}
