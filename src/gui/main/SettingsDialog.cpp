/*
 * Builds the options dialog and moves values between its controls and the shared Settings. Each
 * time the window is activated, loadControls fills every control from Settings. On Save,
 * onSaveClicked first has checkScopes judge the date and size scopes. Only if it returns no
 * message does it write the scope sizes and every control into Settings inside one change call,
 * and then it hides the dialog. The add and delete buttons change only the list widgets until
 * Save. Choosing a minimum size unit is the one action that writes to Settings before Save.
 */
#include "gui/main/SettingsDialog.h"

#include "core/platform/DosDateTime.h"
#include "core/settings/SettingsDialogRules.h"
#include "gui/main/Settings.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/WindowActivationFilter.h"
#include "gui/platform/WindowPlacement.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCharFormat>
#include <QVBoxLayout>
#include <QValidator>
#include <functional>

namespace {

// Title of every message box that showMessage opens.
const QString kTitle = QStringLiteral("Ferrowind");
// The order matters: a unit's index here is the unit number stored in sizeScopeFields and passed
// to checkScopes, so 0 is Byte and 3 is GB.
const QStringList kUnits = {"Byte", "KB", "MB", "GB"};
// Longest text the size edits accept; SizeTextValidator refuses a fifth character.
constexpr int kMaxTypedSize = 4;

// A check box that reports every mouse release on it, after the release has ticked or
// unticked it; ticking from the keyboard reports nothing.
class MouseUpCheckBox : public QCheckBox {
public:
    MouseUpCheckBox(const QString& text, QWidget* parent, std::function<void()> onMouseUp)
        : QCheckBox(text, parent), onMouseUp(std::move(onMouseUp)) {}

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QCheckBox::mouseReleaseEvent(event);
        onMouseUp();
    }

private:
    std::function<void()> onMouseUp;
};

// The size edits take digits and "." only, at most four of them as typed.
class SizeTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Returns only Invalid or Acceptable, never Intermediate, so the line edit refuses any
    // keystroke or paste that would make the whole text fail. An empty text passes, and
    // storeControls later replaces it with a default.
    State validate(QString& input, int&) const override {
        if (input.size() > kMaxTypedSize) {
            return Invalid;
        }
        for (const QChar c : input) {
            // Each character is judged alone by sizeKeyPasses, so the order of digits and points
            // is not checked here.
            if (!sizeKeyPasses(c.unicode())) {
                return Invalid;
            }
        }
        return Acceptable;
    }
};

// Unpacks the DOS value and builds the QDateTime field by field, seconds included.
QDateTime dateTimeOfDos(int32_t dos) {
    const LocalDateTime t = unpackDosDateTime(dos);
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

// The scope runs from the start of the "from" day to the end of the "to" day; the time of day
// a picker holds is not shown and plays no part.
int32_t dayStartOf(const QDateTimeEdit* picker) {
    const QDate day = picker->date();
    // Packs the picked day at 00:00:00, so a picker that holds 14:30 still yields the start of its
    // day.
    return packDosDateTime({day.year(), day.month(), day.day(), 0, 0, 0});
}

int32_t dayEndOf(const QDateTimeEdit* picker) {
    // dosEndOfDay is given the day's start value, so the result depends only on the date picked.
    return dosEndOfDay(dayStartOf(picker));
}

// The pickers show the date in the locale's short form, with the year in full so that
// typing it cannot land in another century.
QString dateShown() {
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Example: a short format of "dd/MM/yy" becomes "dd/MM/yyyy". A format that already has "yyyy"
    // is kept as it is, since replacing inside it would give eight y's.
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}

// The unit chosen in a unit box; -1 while its text names no unit.
int unitIndex(const QComboBox* box) {
    // The box is editable, so its text can be anything typed. The match is exact and
    // case-sensitive, so "KB" gives 1 while "kb" or "K" gives -1.
    return box->findText(box->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

// Item texts in list order, used for joining into the stored list and for checking a new type
// against both lists.
std::vector<std::string> entriesOf(const QListWidget* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.push_back(list->item(i)->text().toStdString());
    }
    return entries;
}

void fill(QListWidget* list, const std::string& stored) {
    // Clears first, so the reload on each activation replaces the entries instead of adding to
    // them.
    list->clear();
    for (const std::string& entry : splitTypeList(stored)) {
        list->addItem(QString::fromStdString(entry));
    }
}

// The parent owns the box through Qt's object tree.
QCheckBox* checkBox(const char* name, const char* caption, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// Lays the controls out top to bottom in one column. buildDateAndSize and buildTypeLists add their
// rows through layout(), so the column must be installed on the dialog before they run, and the
// order of the calls fixes the order of the rows.
SettingsDialog::SettingsDialog(Settings& settings, BusyState& busy, Dialogs& dialogs,
                               const LocalClock& clock, QWidget* parent)
    : QDialog(parent, kDialogFrame), settings(settings), busy(busy), dialogs(dialogs) {
    setObjectName("settingsDialog");
    setWindowTitle(QStringLiteral("Settings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);

    skipSystemFoldersCheck = checkBox("skipSystemFoldersCheck", "Do not scan system folder", this);
    skipHiddenFilesCheck = checkBox("skipHiddenFilesCheck", "Do not scan hidden files", this);
    column->addWidget(skipSystemFoldersCheck);
    column->addWidget(skipHiddenFilesCheck);
    // The clock is read only here; the pickers keep that day until loadControls puts stored dates
    // in them.
    buildDateAndSize(clock.dosNow());
    showChartCheck = checkBox("showChartCheck", "Show charts when scan is finished", this);
    column->addWidget(showChartCheck);
    buildTypeLists();

    mp3TagGroup = new QGroupBox(QStringLiteral("MP3 Tag"), this);
    mp3TagGroup->setObjectName("mp3TagGroup");
    auto* tags = new QHBoxLayout(mp3TagGroup);
    mp3TitleCheck = checkBox("mp3TitleCheck", "Title", mp3TagGroup);
    mp3ArtistCheck = checkBox("mp3ArtistCheck", "Artist", mp3TagGroup);
    mp3AlbumCheck = checkBox("mp3AlbumCheck", "Album", mp3TagGroup);
    for (QCheckBox* box : {mp3TitleCheck, mp3ArtistCheck, mp3AlbumCheck}) {
        tags->addWidget(box);
    }
    column->addWidget(mp3TagGroup);

    saveButton = namedButton("saveButton", "Save", this);
    cancelButton = namedButton("cancelButton", "Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {saveButton, cancelButton}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, &SettingsDialog::onSaveClicked);
    connect(cancelButton, &QPushButton::clicked, this, &SettingsDialog::onCancelClicked);

    statusBar = new QStatusBar(this);
    statusBar->setObjectName("statusBar");
    statusBar->setSizeGripEnabled(false);
    column->addWidget(statusBar);

    // Kept hidden and out of the layout, yet loaded and stored like the other controls, so the two
    // flags they mirror go back to Settings unchanged on Save.
    upgradeAtStartCheck = checkBox("upgradeAtStartCheck", "", this);
    moveWithFolderStructureCheck = checkBox("moveWithFolderStructureCheck", "", this);
    upgradeAtStartCheck->hide();
    moveWithFolderStructureCheck->hide();

    // As designed, unless the fonts need more room; the type lists give way first.
    setFixedSize(minimumSizeHint().expandedTo(QSize(431, 423)));
    // Every activation refills the controls from Settings, so whatever was changed and not saved
    // is replaced by the stored values each time the dialog becomes active.
    new WindowActivationFilter(this, [this] { onActivated(); });
    // A long operation keeps to the options it started with.
    connect(&busy, &BusyState::busyChanged, this,
            [this](bool busy) { saveButton->setEnabled(!busy); });
}

SettingsDialog::~SettingsDialog() = default;

// Builds two grid rows of six columns. The from picker spans the columns of the minimum edit and
// its unit, and the to picker spans those of the maximum edit and its unit. Column 5 takes any
// spare width.
void SettingsDialog::buildDateAndSize(int32_t today) {
    auto* grid = new QGridLayout;
    grid->setColumnStretch(5, 1);
    dateScopeCheck = new MouseUpCheckBox(QStringLiteral("File Date Scope:"), this,
                                         [this] { onDateScopeMouseReleased(); });
    dateScopeCheck->setObjectName("dateScopeCheck");
    const QDateTime now = dateTimeOfDos(today);
    // Both pickers start at the clock's day and disabled; loadControls enables them when the
    // stored date scope is on.
    const auto picker = [this, &now](const char* name) {
        auto* p = new QDateTimeEdit(now, this);
        p->setObjectName(name);
        p->setDisplayFormat(dateShown());
        p->setCalendarPopup(true);
        p->setEnabled(false);
        // Weekends in the text colour of the skin, not in a red that some skins make illegible.
        for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
            // An empty QTextCharFormat drops the calendar's own weekend format, so those days draw
            // like the others.
            p->calendarWidget()->setWeekdayTextFormat(day, QTextCharFormat());
        }
        return p;
    };
    fromDateEdit = picker("fromDateEdit");
    toDateEdit = picker("toDateEdit");
    dateToLabel = new QLabel(QStringLiteral("to"), this);
    dateToLabel->setObjectName("dateToLabel");
    grid->addWidget(dateScopeCheck, 0, 0);
    grid->addWidget(fromDateEdit, 0, 1, 1, 2);
    grid->addWidget(dateToLabel, 0, 3, Qt::AlignCenter);
    grid->addWidget(toDateEdit, 0, 4, 1, 2, Qt::AlignLeft);

    sizeScopeCheck = new MouseUpCheckBox(QStringLiteral("File Size Scope:"), this,
                                         [this] { onSizeScopeMouseReleased(); });
    sizeScopeCheck->setObjectName("sizeScopeCheck");
    const auto sizeEdit = [this](const char* name, const char* text) {
        auto* edit = new QLineEdit(QString::fromLatin1(text), this);
        edit->setObjectName(name);
        edit->setValidator(new SizeTextValidator(edit));
        edit->setFixedWidth(56);
        return edit;
    };
    const auto unitBox = [this](const char* name, int index) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        // Editable, so the text may name no unit. NoInsert keeps typed text from being added as an
        // item, which would change the indices that unitIndex returns.
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(kUnits);
        box->setCurrentIndex(index);
        box->setFixedWidth(70);
        return box;
    };
    // With texts "0" and "10" and unit indices 0 and 3, the range reads 0 Byte to 10 GB until
    // loadControls runs.
    minSizeEdit = sizeEdit("minSizeEdit", "0");
    minSizeUnitBox = unitBox("minSizeUnitBox", 0);
    sizeToLabel = new QLabel(QStringLiteral("to"), this);
    sizeToLabel->setObjectName("sizeToLabel");
    maxSizeEdit = sizeEdit("maxSizeEdit", "10");
    maxSizeUnitBox = unitBox("maxSizeUnitBox", 3);
    // All four start disabled, matching the unticked size check; enableSizeFields keeps them in
    // step afterwards.
    for (QWidget* field : std::initializer_list<QWidget*>{minSizeEdit, minSizeUnitBox, maxSizeEdit,
                                                          maxSizeUnitBox}) {
        field->setEnabled(false);
    }
    // Only the minimum unit box is connected. Choosing from its list writes all four size fields
    // into Settings at once, without the scope check that Save applies.
    connect(minSizeUnitBox, &QComboBox::activated, this, &SettingsDialog::onMinSizeUnitActivated);
    grid->addWidget(sizeScopeCheck, 1, 0);
    grid->addWidget(minSizeEdit, 1, 1);
    grid->addWidget(minSizeUnitBox, 1, 2);
    grid->addWidget(sizeToLabel, 1, 3, Qt::AlignCenter);
    grid->addWidget(maxSizeEdit, 1, 4);
    grid->addWidget(maxSizeUnitBox, 1, 5, Qt::AlignLeft);
    // Relies on the constructor's column being the dialog's layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void SettingsDialog::buildTypeLists() {
    // Builds one side: the check box, then a group holding Add and Delete above the list. It fills
    // the member pointers passed by reference, so afterwards each field points at its widget.
    const auto typeList = [this](QCheckBox*& check, const char* checkName, const char* caption,
                                 QGroupBox*& group, const char* groupName, QPushButton*& add,
                                 const char* addName, QPushButton*& remove, const char* removeName,
                                 QListWidget*& list, const char* listName) {
        auto* side = new QVBoxLayout;
        check = checkBox(checkName, caption, this);
        side->addWidget(check);
        group = new QGroupBox(this);
        group->setObjectName(groupName);
        auto* inside = new QGridLayout(group);
        add = namedButton(addName, "Add", group);
        remove = namedButton(removeName, "Delete", group);
        list = new QListWidget(group);
        list->setObjectName(listName);
        // Extended selection lets Delete remove several types at once.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        inside->addWidget(add, 0, 0);
        inside->addWidget(remove, 0, 1);
        inside->addWidget(list, 1, 0, 1, 2);
        side->addWidget(group);
        return side;
    };
    auto* row = new QHBoxLayout;
    row->addLayout(typeList(excludeTypesCheck, "excludeTypesCheck",
                            "Do not scan the following file types:", excludeTypesGroup,
                            "excludeTypesGroup", addExcludeTypeButton, "addExcludeTypeButton",
                            deleteExcludeTypeButton, "deleteExcludeTypeButton", excludeTypesList,
                            "excludeTypesList"));
    row->addLayout(typeList(includeTypesCheck, "includeTypesCheck",
                            "Only scan the following file types:", includeTypesGroup,
                            "includeTypesGroup", addIncludeTypeButton, "addIncludeTypeButton",
                            deleteIncludeTypeButton, "deleteIncludeTypeButton", includeTypesList,
                            "includeTypesList"));
    // Stretch 1 gives this row the dialog's spare height, so the lists grow or shrink before the
    // other rows do.
    static_cast<QVBoxLayout*>(layout())->addLayout(row, 1);
    connect(addExcludeTypeButton, &QPushButton::clicked, this,
            &SettingsDialog::onAddExcludeTypeClicked);
    connect(deleteExcludeTypeButton, &QPushButton::clicked, this,
            &SettingsDialog::onDeleteExcludeTypeClicked);
    connect(addIncludeTypeButton, &QPushButton::clicked, this,
            &SettingsDialog::onAddIncludeTypeClicked);
    connect(deleteIncludeTypeButton, &QPushButton::clicked, this,
            &SettingsDialog::onDeleteIncludeTypeClicked);
}

void SettingsDialog::onActivated() {
    loadControls();
}

void SettingsDialog::loadControls() {
    const ScanOptions& o = settings.values().options;
    const AppFlags& flags = settings.values().flags;
    const SizeScopeFields& fields = settings.values().sizeScopeFields;
    skipSystemFoldersCheck->setChecked(o.skipSystemFolders);
    skipHiddenFilesCheck->setChecked(o.skipHiddenFiles);
    // A stored date of 0 leaves the picker as it is, still at the construction day or at whatever
    // it showed last.
    if (o.dateFrom != 0) {
        fromDateEdit->setDateTime(dateTimeOfDos(o.dateFrom));
    }
    if (o.dateTo != 0) {
        toDateEdit->setDateTime(dateTimeOfDos(o.dateTo));
    }
    dateScopeCheck->setChecked(o.filterByDate);
    fromDateEdit->setEnabled(o.filterByDate);
    toDateEdit->setEnabled(o.filterByDate);
    sizeScopeCheck->setChecked(o.filterBySize);
    // Runs after the size check is set, since it reads that check's state.
    enableSizeFields();
    loadExcludeTypes();
    loadIncludeTypes();
    minSizeEdit->setText(QString::fromStdString(fields.minSizeText));
    maxSizeEdit->setText(QString::fromStdString(fields.maxSizeText));
    // The stored unit is used as the combo index directly; a stored -1 leaves the box with no
    // current item.
    minSizeUnitBox->setCurrentIndex(static_cast<int32_t>(fields.minSizeUnit));
    maxSizeUnitBox->setCurrentIndex(static_cast<int32_t>(fields.maxSizeUnit));
    excludeTypesCheck->setChecked(o.skipTypes);
    includeTypesCheck->setChecked(o.onlyTypes);
    showChartCheck->setChecked(flags.showChart);
    upgradeAtStartCheck->setChecked(flags.checkUpgradeAtStart);
    moveWithFolderStructureCheck->setChecked(flags.moveWithFolderStructure);
    mp3TitleCheck->setChecked(o.sameMp3Title);
    mp3ArtistCheck->setChecked(o.sameMp3Artist);
    mp3AlbumCheck->setChecked(o.sameMp3Album);
}

void SettingsDialog::storeControls(StoredSettings& s) {
    ScanOptions& o = s.options;
    AppFlags& flags = s.flags;
    o.skipSystemFolders = skipSystemFoldersCheck->isChecked();
    o.skipHiddenFiles = skipHiddenFilesCheck->isChecked();
    o.filterByDate = dateScopeCheck->isChecked();
    o.filterBySize = sizeScopeCheck->isChecked();
    // skipEmptyFiles is always cleared here; no control in this dialog shows it.
    o.skipEmptyFiles = false;
    storeExcludeTypes(s);
    storeIncludeTypes(s);
    o.skipTypes = excludeTypesCheck->isChecked();
    // onlyTypeList was just set by storeIncludeTypes, so a ticked include check with an empty list
    // is stored as off.
    o.onlyTypes = includeTypesCheck->isChecked() && !o.onlyTypeList.empty();
    flags.moveWithFolderStructure = moveWithFolderStructureCheck->isChecked();
    // Empty size edits get "0" and "1024" written back into the controls before storeSizeFields
    // reads them, so the stored texts are never empty.
    if (minSizeEdit->text().isEmpty()) {
        minSizeEdit->setText(QStringLiteral("0"));
    }
    if (maxSizeEdit->text().isEmpty()) {
        maxSizeEdit->setText(QStringLiteral("1024"));
    }
    storeDates(s);
    storeSizeFields(s);
    // Keeps the size fields' enabled state in step with the size check that was just stored.
    enableSizeFields();
    flags.showChart = showChartCheck->isChecked();
    o.sameMp3Title = mp3TitleCheck->isChecked();
    o.sameMp3Artist = mp3ArtistCheck->isChecked();
    o.sameMp3Album = mp3AlbumCheck->isChecked();
    flags.checkUpgradeAtStart = upgradeAtStartCheck->isChecked();
}

void SettingsDialog::storeDates(StoredSettings& s) {
    // The from date becomes 00:00:00 of its day and the to date the end of its day, whether or not
    // the date scope is ticked.
    s.options.dateFrom = dayStartOf(fromDateEdit);
    s.options.dateTo = dayEndOf(toDateEdit);
}

void SettingsDialog::storeSizeFields(StoredSettings& s) {
    SizeScopeFields& fields = s.sizeScopeFields;
    fields.minSizeText = minSizeEdit->text().toStdString();
    fields.maxSizeText = maxSizeEdit->text().toStdString();
    // -1 is stored when a unit box's text names no unit.
    fields.minSizeUnit = unitIndex(minSizeUnitBox);
    fields.maxSizeUnit = unitIndex(maxSizeUnitBox);
}

void SettingsDialog::enableSizeFields() {
    const bool on = sizeScopeCheck->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{minSizeEdit, maxSizeEdit, minSizeUnitBox,
                                                          maxSizeUnitBox}) {
        field->setEnabled(on);
    }
}

void SettingsDialog::loadExcludeTypes() {
    fill(excludeTypesList, settings.values().options.skipTypeList);
}

void SettingsDialog::loadIncludeTypes() {
    fill(includeTypesList, settings.values().options.onlyTypeList);
}

void SettingsDialog::storeExcludeTypes(StoredSettings& s) {
    s.options.skipTypeList = joinTypeList(entriesOf(excludeTypesList));
}

void SettingsDialog::storeIncludeTypes(StoredSettings& s) {
    s.options.onlyTypeList = joinTypeList(entriesOf(includeTypesList));
}

void SettingsDialog::onSaveClicked() {
    // Repeats the rule of the disabled Save button for any click that still arrives while a long
    // operation runs.
    if (busy.busy()) {
        return;
    }
    // The input is read from the controls as they stand, so an empty size text reaches checkScopes
    // before storeControls fills in its default.
    ScopeInput in;
    in.dateScope = dateScopeCheck->isChecked();
    in.fromDate = dayStartOf(fromDateEdit);
    in.toDate = dayEndOf(toDateEdit);
    in.sizeScope = sizeScopeCheck->isChecked();
    in.minText = minSizeEdit->text().toStdString();
    in.minUnit = unitIndex(minSizeUnitBox);
    in.maxText = maxSizeEdit->text().toStdString();
    in.maxUnit = unitIndex(maxSizeUnitBox);
    const ScopeOutcome outcome = checkScopes(in);
    // A message means the scopes were refused: it is shown, the dialog stays open and Settings is
    // left untouched.
    if (!outcome.message.empty()) {
        showMessage(outcome.message);
        return;
    }
    // minSize and maxSize come from the outcome of the check, and storeControls then writes
    // everything else into the same StoredSettings.
    settings.change([this, &outcome](StoredSettings& s) {
        s.options.minSize = outcome.minSize;
        s.options.maxSize = outcome.maxSize;
        storeControls(s);
    });
    // Hidden, not closed or deleted; the next activation reloads the controls from Settings.
    hide();
}

void SettingsDialog::onCancelClicked() {
    hide();
}

// The typed text is checked against both lists and the kind of list. What gets added is
// outcome.entry, not the typed text itself.
void SettingsDialog::addType(QListWidget* list, const QListWidget* other, bool toExcludeList) {
    const std::optional<QString> typed =
        dialogs.inputBox(this, QString(), QStringLiteral("Please input file type"), {});
    // No value means the input box was dismissed; nothing changes.
    if (!typed) {
        return;
    }
    const AddTypeOutcome outcome =
        checkTypeToAdd(typed->toStdString(), entriesOf(list), entriesOf(other),
                       toExcludeList ? TypeListKind::Exclude : TypeListKind::Include);
    // A message takes precedence over an entry; with neither, the list stays as it is.
    if (!outcome.message.empty()) {
        showMessage(outcome.message);
    } else if (outcome.entry) {
        list->addItem(QString::fromStdString(*outcome.entry));
    }
}

void SettingsDialog::onAddExcludeTypeClicked() {
    addType(excludeTypesList, includeTypesList, true);
}

void SettingsDialog::onAddIncludeTypeClicked() {
    addType(includeTypesList, excludeTypesList, false);
}

void SettingsDialog::onDeleteExcludeTypeClicked() {
    // Deleting the items removes them from the list widget; Settings learns of the change only on
    // Save.
    qDeleteAll(excludeTypesList->selectedItems());
}

void SettingsDialog::onDeleteIncludeTypeClicked() {
    qDeleteAll(includeTypesList->selectedItems());
}

void SettingsDialog::onMinSizeUnitActivated() {
    // Stores all four size fields, texts included, straight into Settings.
    settings.change([this](StoredSettings& s) { storeSizeFields(s); });
}

void SettingsDialog::onDateScopeMouseReleased() {
    // Reads the check after the release has changed it, so the pickers follow the new state.
    fromDateEdit->setEnabled(dateScopeCheck->isChecked());
    toDateEdit->setEnabled(dateScopeCheck->isChecked());
}

void SettingsDialog::onSizeScopeMouseReleased() {
    enableSizeFields();
}

void SettingsDialog::showMessage(const std::string& text) {
    // Every message uses the program title, a single Ok button and no icon.
    dialogs.message(this, kTitle, QString::fromStdString(text), Dialogs::Buttons::Ok,
                    Dialogs::Icon::None);
}
