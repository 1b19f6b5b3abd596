/*
 * Edits the six file-type lists, one tab each, that the largest-files form's type box chooses
 * from. `loadSetting` reads the lists and the logging switch from the settings file into
 * `app.state` and fills the tabs. Each add or delete rewrites all six lists from the tab captions
 * and saves them. Tabs, `listViews()` and `typeLists.inTabOrder()` share one order, and the code
 * indexes them in step.
 */
#include "gui/tools/F100Set.h"

#include "gui/main/Application.h"
#include "gui/platform/Controls.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/tools/F100Largest.h"
#include "core/tools/TypeLists.h"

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
QIcon TypeIconOf(const QString& type) {
    // Built once and reused for every icon lookup.
    static const QMimeDatabase mimeTypes;
    const QMimeType mime =
        mimeTypes.mimeTypeForFile(QStringLiteral("file") + type, QMimeDatabase::MatchExtension);
    const QIcon generic = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    // The theme's icon for the MIME type is tried first, then its generic icon, then the style's
    // plain file icon.
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), generic));
}

std::vector<std::string> captionsOf(const QListWidget* listView) {
    std::vector<std::string> captions;
    for (int i = 0; i < listView->count(); ++i) {
        // Captions are taken in row order, as UTF-8.
        captions.push_back(listView->item(i)->text().toStdString());
    }
    return captions;
}

} // namespace

TF100SetForm::TF100SetForm(Application& app)
    : QDialog(app.F100LargestFileForm, kDialogFrame), app(app) {
    setObjectName("F100SetForm");
    setWindowTitle(QStringLiteral("Edit file types"));
    CenterOnScreenAtFirstShow(this);

    RzPageControl1 = new QTabWidget(this);
    RzPageControl1->setObjectName("RzPageControl1");
    const char* captions[] = {"Documents", "Pictures", "Compressed Files",
                              "Videos",    "Music",    "User-defined"};
    QWidget** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6};
    QListWidget** lists[] = {&ListView1, &ListView2, &ListView3,
                             &ListView4, &ListView5, &ListView6};
    // The tab order here must stay the same as `listViews()` and `inTabOrder()`, since both are
    // indexed by tab.
    for (int i = 0; i < 6; ++i) {
        QWidget* sheet = *sheets[i] = new QWidget(RzPageControl1);
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        QListWidget* list = *lists[i] = new QListWidget(sheet);
        list->setObjectName(QStringLiteral("ListView%1").arg(i + 1));
        // Icons with captions, flowing in columns.
        list->setViewMode(QListView::ListMode);
        list->setFlow(QListView::TopToBottom);
        list->setWrapping(true);
        list->setResizeMode(QListView::Adjust);
        list->setIconSize(QSize(16, 16));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // Each list shows the menu only when it has a selected item.
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& pos) {
            ListViewMouseDown(list, list->viewport()->mapToGlobal(pos));
        });
        auto* fill = new QVBoxLayout(sheet);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(list);
        RzPageControl1->addTab(sheet, QString::fromLatin1(captions[i]));
    }
    RzPageControl1->setCurrentIndex(0);
    // Every tab in sight: the window grows to hold them rather than scroll them.
    RzPageControl1->setUsesScrollButtons(false);

    Button1 = NamedButton("Button1", "Add New Type", this, 100);
    Button2 = NamedButton("Button2", "Delete Type", this, 100);
    Button4 = NamedButton("Button4", "Close", this, 100);
    connect(Button1, &QPushButton::clicked, this, &TF100SetForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TF100SetForm::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TF100SetForm::Button4Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    DeleteType1 = PopupMenu1->addAction(QStringLiteral("Delete Type"));
    DeleteType1->setObjectName("DeleteType1");
    connect(DeleteType1, &QAction::triggered, this, &TF100SetForm::Button2Click);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(RzPageControl1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addStretch(1);
    buttons->addWidget(Button4);
    column->addLayout(buttons);
    // The window is fixed at 469 by 278 pixels, or larger when the tabs need more.
    setFixedSize(sizeHint().expandedTo(QSize(469, 278)));
}

TF100SetForm::~TF100SetForm() = default;

std::array<QListWidget*, 6> TF100SetForm::listViews() const {
    return {ListView1, ListView2, ListView3, ListView4, ListView5, ListView6};
}

QListWidget* TF100SetForm::activeList() const {
    // The current tab's index picks its list; `at` throws for an index outside the six.
    return listViews().at(static_cast<size_t>(RzPageControl1->currentIndex()));
}

void TF100SetForm::addType(QListWidget* listView, const QString& type) {
    listView->addItem(new QListWidgetItem(TypeIconOf(type), type));
}

void TF100SetForm::loadSetting() {
    for (QListWidget* list : listViews()) {
        // Cleared first, so a reload does not add the types twice.
        list->clear();
    }
    TypeLists& lists = app.state.typeLists;
    LoadTypeLists(*app.iniFile, lists);
    const auto sources = lists.inTabOrder();
    // `listViews()` has six entries, so `kTypeListCount` must not go above six.
    for (int i = 0; i < kTypeListCount; ++i) {
        for (const std::string& type : ShownTypes(*sources[i])) {
            addType(listViews()[i], QString::fromStdString(type));
        }
    }
    // A value that is no boolean text leaves the switch as it is.
    if (const std::optional<bool> on = ReadLog100Resolution(*app.iniFile)) {
        app.state.flags.logFileResolve = *on;
    }
}

void TF100SetForm::SaveTypeLists() {
    TypeLists& lists = app.state.typeLists;
    const auto targets = lists.inTabOrder();
    for (int i = 0; i < kTypeListCount; ++i) {
        *targets[i] = JoinTypes(captionsOf(listViews()[i]));
    }
    try {
        ::SaveTypeLists(*app.iniFile, lists);
    } catch (const IniWriteError& e) {
        app.dialogs().message(
            this, kTitle,
            QStringLiteral("The file types could not be saved in the settings file.\n") +
                QString::fromUtf8(e.what()),
            Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
}

void TF100SetForm::Button1Click() {
    const std::optional<QString> typed = app.dialogs().inputBox(
        this, QString(), QStringLiteral("Please input file type"), QString());
    if (!typed) {
        return;
    }
    QListWidget* list = activeList();
    const NewTypeOutcome outcome = CheckNewType(typed->toStdString(), captionsOf(list));
    // The message, if any, is shown before the new type is added.
    if (!outcome.message.empty()) {
        app.dialogs().message(this, kTitle, QString::fromStdString(outcome.message),
                              Dialogs::Buttons::Ok, Dialogs::Icon::None);
    }
    if (outcome.type) {
        addType(list, QString::fromStdString(*outcome.type));
        // Saved at once, together with the other lists.
        SaveTypeLists();
    }
}

void TF100SetForm::Button2Click() {
    QListWidget* list = activeList();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // Only the first selected item is removed, and its removal is saved right away.
    delete selected.front();
    SaveTypeLists();
}

void TF100SetForm::Button4Click() {
    close();
}

void TF100SetForm::ListViewMouseDown(QListWidget* listView, const QPoint& globalPos) {
    if (!listView->selectedItems().isEmpty()) {
        // The menu's Delete Type runs `Button2Click` on the current tab's list.
        PopupMenu1->popup(globalPos);
    }
}
