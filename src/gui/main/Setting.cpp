/*
 * Builds and runs the options dialog, whose widgets mirror the scan options, program flags and raw
 * size fields held in app.state. Construction lays out the controls and wires the buttons, and
 * each call of FormActivate reloads every control through LoadSetting, so edits that were not
 * saved are dropped. Save first has CheckSave validate the date and size inputs. It then stores
 * the computed byte sizes and lets SaveSetting copy everything else back. The two type lists are
 * edited in place, with CheckTypeToAdd deciding what may be added, and are joined into the option
 * strings only on Save.
 */
#include "gui/main/Setting.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"
#include "core/settings/SettingRules.h"
#include "core/platform/DosDateTime.h"
#include "gui/platform/Controls.h"
#include "gui/platform/FormActivation.h"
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

const QString kTitle = QStringLiteral("Ferrowind");
const QStringList kUnits = {"Byte", "KB", "MB", "GB"};
// Typed length cap for the size edits: a fifth character makes the whole input Invalid, so that
// keystroke is refused.
constexpr int kMaxTypedSize = 4;

// A check box that reports every mouse release on it, after the release has ticked or
// unticked it; ticking from the keyboard reports nothing.
class MouseUpCheckBox : public QCheckBox {
public:
    // The callback runs after the base class has handled the release, so it sees the box's new
    // checked state.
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

    // Empty input skips the loop and counts as Acceptable; SaveSetting later turns an empty edit
    // into "0" or "1024".
    State validate(QString& input, int&) const override {
        if (input.size() > kMaxTypedSize) {
            return Invalid;
        }
        for (const QChar c : input) {
            if (!SizeKeyPasses(c.unicode())) {
                return Invalid;
            }
        }
        return Acceptable;
    }
};

// Unpacks the packed value into calendar fields and builds a QDateTime from them; LoadSetting
// skips a stored 0 rather than passing it here.
QDateTime dateTimeOfDos(int32_t dos) {
    const LocalDateTime t = UnpackDosDateTime(dos);
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

// Inverse of dateTimeOfDos: packs the picker's year, month, day and time of day, including the
// time that the date-only display does not show.
int32_t dosOf(const QDateTimeEdit* picker) {
    const QDateTime at = picker->dateTime();
    return PackDosDateTime({at.date().year(), at.date().month(), at.date().day(), at.time().hour(),
                            at.time().minute(), at.time().second()});
}

// The pickers show the date in the locale's short form, with the year in full so that
// typing it cannot land in another century; the time of day is held and stored with it.
QString dateShown() {
    // For example, a short format "M/d/yy" becomes "M/d/yyyy", while a format already holding
    // "yyyy" is kept as it is.
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QStringLiteral("yyyy"))) {
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    return format;
}

// The unit chosen in a unit box; -1 while its text names no unit.
int unitIndex(const QComboBox* box) {
    // Exact, case-sensitive match: in the editable box "KB" gives 1, but a typed "kb" or "K" gives
    // -1, and that -1 goes on to CheckSave and the stored fields.
    return box->findText(box->currentText(), Qt::MatchFixedString | Qt::MatchCaseSensitive);
}

// Rows in list order, top to bottom, as plain strings for the type-list checks and for
// JoinTypeList.
std::vector<std::string> entriesOf(const QListWidget* list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.push_back(list->item(i)->text().toStdString());
    }
    return entries;
}

// Clearing first makes each load replace the rows, so entries deleted but not saved come back.
void fill(QListWidget* list, const std::string& stored) {
    list->clear();
    for (const std::string& entry : SplitTypeList(stored)) {
        list->addItem(QString::fromStdString(entry));
    }
}

// Each check box made here carries its member's name as object name, as the other widgets do.
QCheckBox* checkBox(const char* name, const char* caption, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(name);
    return box;
}

} // namespace

// Parented to the main form with the dialog frame flags; app is kept for every read and write of
// app.state.
TSettingForm::TSettingForm(Application& app) : QDialog(app.MainForm, kDialogFrame), app(app) {
    setObjectName("SettingForm");
    setWindowTitle(QStringLiteral("Settings"));
    // Passing this installs the column as the dialog's layout, which buildDateAndSize and
    // buildTypeLists reach through layout(), so it must exist before they run.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);

    CheckBox1 = checkBox("CheckBox1", "Do not scan system folder", this);
    CheckBox2 = checkBox("CheckBox2", "Do not scan hidden files", this);
    column->addWidget(CheckBox1);
    column->addWidget(CheckBox2);
    // The order of these calls fixes the vertical order: the two scan options, the date and size
    // rows, the chart option, the type lists, the tag group, the buttons and the status bar.
    buildDateAndSize();
    CheckBox8 = checkBox("CheckBox8", "Show charts when scan is finished", this);
    column->addWidget(CheckBox8);
    buildTypeLists();

    GroupBox1 = new QGroupBox(QStringLiteral("MP3 Tag"), this);
    GroupBox1->setObjectName("GroupBox1");
    auto* tags = new QHBoxLayout(GroupBox1);
    CheckBox13 = checkBox("CheckBox13", "Title", GroupBox1);
    CheckBox14 = checkBox("CheckBox14", "Artist", GroupBox1);
    CheckBox15 = checkBox("CheckBox15", "Album", GroupBox1);
    for (QCheckBox* box : {CheckBox13, CheckBox14, CheckBox15}) {
        tags->addWidget(box);
    }
    column->addWidget(GroupBox1);

    Button1 = NamedButton("Button1", "Save", this);
    LbSpeedButton1 = NamedButton("LbSpeedButton1", "Cancel", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {Button1, LbSpeedButton1}) {
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TSettingForm::Button1Click);
    connect(LbSpeedButton1, &QPushButton::clicked, this, &TSettingForm::LbSpeedButton1Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    column->addWidget(StatusBar1);

    // Never shown or laid out, these two only carry their flags from LoadSetting to SaveSetting.
    CheckBox10 = checkBox("CheckBox10", "", this);
    CheckBox12 = checkBox("CheckBox12", "", this);
    CheckBox10->hide();
    CheckBox12->hide();

    // As designed, unless the fonts need more room; the type lists give way first.
    setFixedSize(minimumSizeHint().expandedTo(QSize(431, 423)));
    // Each call of this callback reloads all controls from app.state, replacing anything typed but
    // not saved.
    new FormActivation(this, [this] { FormActivate(); });
}

TSettingForm::~TSettingForm() = default;

// Lays out a two-row grid, date scope above size scope, sharing columns so that each picker spans
// the edit and unit box below it; column 5 takes any spare width.
void TSettingForm::buildDateAndSize() {
    auto* grid = new QGridLayout;
    grid->setColumnStretch(5, 1);
    CheckBox3 = new MouseUpCheckBox(QStringLiteral("File Date Scope:"), this,
                                    [this] { CheckBox3MouseUp(); });
    CheckBox3->setObjectName("CheckBox3");
    // Both pickers start at the application's current time, so a stored date of 0 leaves them
    // showing that time.
    const QDateTime now = dateTimeOfDos(app.nowDosDateTime());
    // Captures now by reference, which holds because the lambda is only called within this
    // function.
    const auto picker = [this, &now](const char* name) {
        auto* p = new QDateTimeEdit(now, this);
        p->setObjectName(name);
        p->setDisplayFormat(dateShown());
        p->setCalendarPopup(true);
        // Disabled until the date scope box is ticked; LoadSetting and CheckBox3MouseUp keep this
        // in step.
        p->setEnabled(false);
        // Weekends in the text colour of the skin, not in a red that some skins make illegible.
        for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday}) {
            p->calendarWidget()->setWeekdayTextFormat(day, QTextCharFormat());
        }
        return p;
    };
    DateTimePicker1 = picker("DateTimePicker1");
    DateTimePicker2 = picker("DateTimePicker2");
    Label4 = new QLabel(QStringLiteral("to"), this);
    Label4->setObjectName("Label4");
    grid->addWidget(CheckBox3, 0, 0);
    grid->addWidget(DateTimePicker1, 0, 1, 1, 2);
    grid->addWidget(Label4, 0, 3, Qt::AlignCenter);
    grid->addWidget(DateTimePicker2, 0, 4, 1, 2, Qt::AlignLeft);

    CheckBox4 = new MouseUpCheckBox(QStringLiteral("File Size Scope:"), this,
                                    [this] { CheckBox4MouseUp(); });
    CheckBox4->setObjectName("CheckBox4");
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
        box->setEditable(true);
        // Typed text never becomes a new item, so the items stay the four units and unitIndex may
        // return -1.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(kUnits);
        box->setCurrentIndex(index);
        box->setFixedWidth(70);
        return box;
    };
    // Defaults shown before the first load: 0 Byte to 10 GB, that is kUnits index 0 and 3.
    Edit2 = sizeEdit("Edit2", "0");
    ComboBox2 = unitBox("ComboBox2", 0);
    Label7 = new QLabel(QStringLiteral("to"), this);
    Label7->setObjectName("Label7");
    Edit3 = sizeEdit("Edit3", "10");
    ComboBox3 = unitBox("ComboBox3", 3);
    for (QWidget* field : std::initializer_list<QWidget*>{Edit2, ComboBox2, Edit3, ComboBox3}) {
        field->setEnabled(false);
    }
    // Choosing a unit in the lower box stores both edits' text and both unit indexes into
    // settingFields at once, before any Save.
    connect(ComboBox2, &QComboBox::activated, this, &TSettingForm::ComboBox2Select);
    grid->addWidget(CheckBox4, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(ComboBox2, 1, 2);
    grid->addWidget(Label7, 1, 3, Qt::AlignCenter);
    grid->addWidget(Edit3, 1, 4);
    grid->addWidget(ComboBox3, 1, 5, Qt::AlignLeft);
    // The cast relies on the constructor having installed a QVBoxLayout as the dialog's layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(grid);
}

void TSettingForm::buildTypeLists() {
    // Builds one check box over a group with Add and Delete buttons and a list; the out parameters
    // are references to member pointers, so the lambda assigns the members themselves.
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
        add = NamedButton(addName, "Add", group);
        remove = NamedButton(removeName, "Delete", group);
        list = new QListWidget(group);
        list->setObjectName(listName);
        // Extended selection lets one Delete click remove several rows.
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        inside->addWidget(add, 0, 0);
        inside->addWidget(remove, 0, 1);
        inside->addWidget(list, 1, 0, 1, 2);
        side->addWidget(group);
        return side;
    };
    auto* row = new QHBoxLayout;
    row->addLayout(typeList(
        CheckBox6, "CheckBox6", "Do not scan the following file types:", GroupBox2, "GroupBox2",
        cxButton1, "cxButton1", cxButton2, "cxButton2", ListView1, "ListView1"));
    row->addLayout(typeList(
        CheckBox7, "CheckBox7", "Only scan the following file types:", GroupBox3, "GroupBox3",
        cxButton3, "cxButton3", cxButton4, "cxButton4", ListView2, "ListView2"));
    // Stretch 1 gives the type lists the spare height of the column.
    static_cast<QVBoxLayout*>(layout())->addLayout(row, 1);
    connect(cxButton1, &QPushButton::clicked, this, &TSettingForm::cxButton1Click);
    connect(cxButton2, &QPushButton::clicked, this, &TSettingForm::cxButton2Click);
    connect(cxButton3, &QPushButton::clicked, this, &TSettingForm::cxButton3Click);
    connect(cxButton4, &QPushButton::clicked, this, &TSettingForm::cxButton4Click);
}

void TSettingForm::FormActivate() {
    LoadSetting();
}

void TSettingForm::LoadSetting() {
    const ScanOptions& o = app.state.options;
    const AppFlags& flags = app.state.flags;
    const SettingFields& fields = app.state.settingFields;
    CheckBox1->setChecked(o.DoNotSearchSys);
    CheckBox2->setChecked(o.DoNotSearchHiddenFiles);
    // A stored 0 means no date was saved: the picker keeps what it shows, the construction time or
    // the value left from before.
    if (o.Date1 != 0) {
        DateTimePicker1->setDateTime(dateTimeOfDos(o.Date1));
    }
    if (o.Date2 != 0) {
        DateTimePicker2->setDateTime(dateTimeOfDos(o.Date2));
    }
    CheckBox3->setChecked(o.FileDateScope);
    DateTimePicker1->setEnabled(o.FileDateScope);
    DateTimePicker2->setEnabled(o.FileDateScope);
    CheckBox4->setChecked(o.SizeScope);
    checkBox4Set();
    loadExcludeStrToListView();
    loadIncludeStrToListView();
    Edit2->setText(QString::fromStdString(fields.minEditText));
    Edit3->setText(QString::fromStdString(fields.maxEditText));
    // Stored indexes are applied as they are; a saved -1 makes the box show no unit.
    ComboBox2->setCurrentIndex(static_cast<int32_t>(fields.minScopeType));
    ComboBox3->setCurrentIndex(static_cast<int32_t>(fields.maxScopeType));
    CheckBox6->setChecked(o.ExcludeType);
    CheckBox7->setChecked(o.includeType);
    CheckBox8->setChecked(flags.showChart);
    CheckBox10->setChecked(flags.checkUpgradWhenStart);
    CheckBox12->setChecked(flags.moveWithFolderStructure);
    CheckBox13->setChecked(o.sameMp3Title);
    CheckBox14->setChecked(o.sameMP3Artist);
    CheckBox15->setChecked(o.sameMp3Album);
}

void TSettingForm::SaveSetting() {
    ScanOptions& o = app.state.options;
    AppFlags& flags = app.state.flags;
    o.DoNotSearchSys = CheckBox1->isChecked();
    o.DoNotSearchHiddenFiles = CheckBox2->isChecked();
    o.FileDateScope = CheckBox3->isChecked();
    o.SizeScope = CheckBox4->isChecked();
    // The option is forced off on every save, so this dialog never excludes zero-length files.
    o.doNotSearchZeroFile = false;
    saveListViewToExcluedStr();
    // Must run before the includeType line, which reads the freshly joined includeTypeStr.
    saveListViewToIncluedStr();
    o.ExcludeType = CheckBox6->isChecked();
    // Ticking the include box with an empty list stores false, so an empty include list is never
    // switched on.
    o.includeType = CheckBox7->isChecked() && !o.includeTypeStr.empty();
    flags.moveWithFolderStructure = CheckBox12->isChecked();
    // Empty edits get defaults before sizeScopeSet copies the text, so the stored texts are never
    // empty.
    if (Edit2->text().isEmpty()) {
        Edit2->setText(QStringLiteral("0"));
    }
    if (Edit3->text().isEmpty()) {
        Edit3->setText(QStringLiteral("1024"));
    }
    // Dates are stored even while the date scope is off, so they are still there when it is next
    // ticked.
    setDateScope();
    sizeScopeSet();
    checkBox4Set();
    flags.showChart = CheckBox8->isChecked();
    o.sameMp3Title = CheckBox13->isChecked();
    o.sameMP3Artist = CheckBox14->isChecked();
    o.sameMp3Album = CheckBox15->isChecked();
    flags.checkUpgradWhenStart = CheckBox10->isChecked();
}

// Stores both picker values, with their time of day, into the options whatever the date scope box
// says.
void TSettingForm::setDateScope() {
    app.state.options.Date1 = dosOf(DateTimePicker1);
    app.state.options.Date2 = dosOf(DateTimePicker2);
}

// Copies the raw edit text and unit indexes, not the computed byte counts, which Button1Click sets
// from CheckSave.
void TSettingForm::sizeScopeSet() {
    SettingFields& fields = app.state.settingFields;
    fields.minEditText = Edit2->text().toStdString();
    fields.maxEditText = Edit3->text().toStdString();
    fields.minScopeType = unitIndex(ComboBox2);
    fields.maxScopeType = unitIndex(ComboBox3);
}

// Enables or disables the four size fields together to match the size scope box.
void TSettingForm::checkBox4Set() {
    const bool on = CheckBox4->isChecked();
    for (QWidget* field : std::initializer_list<QWidget*>{Edit2, Edit3, ComboBox2, ComboBox3}) {
        field->setEnabled(on);
    }
}

void TSettingForm::loadExcludeStrToListView() {
    fill(ListView1, app.state.options.excludeTypeStr);
}

void TSettingForm::loadIncludeStrToListView() {
    fill(ListView2, app.state.options.includeTypeStr);
}

// Takes the rows as they stand, so additions and deletions since the last load enter the option
// string here.
void TSettingForm::saveListViewToExcluedStr() {
    app.state.options.excludeTypeStr = JoinTypeList(entriesOf(ListView1));
}

void TSettingForm::saveListViewToIncluedStr() {
    app.state.options.includeTypeStr = JoinTypeList(entriesOf(ListView2));
}

void TSettingForm::Button1Click() {
    // A long operation keeps to the options it started with.
    if (app.busy()) {
        // Returns without a message and leaves the dialog open.
        return;
    }
    // Gathers the raw inputs, with the dates packed as setDateScope packs them, so CheckSave
    // validates the same values that SaveSetting stores.
    SaveInput in;
    in.dateScope = CheckBox3->isChecked();
    in.date1 = dosOf(DateTimePicker1);
    in.date2 = dosOf(DateTimePicker2);
    in.sizeScope = CheckBox4->isChecked();
    in.minText = Edit2->text().toStdString();
    in.minUnit = unitIndex(ComboBox2);
    in.maxText = Edit3->text().toStdString();
    in.maxUnit = unitIndex(ComboBox3);
    // A non-empty message means the input was refused: it is shown, nothing is stored and the
    // dialog stays open.
    const SaveOutcome outcome = CheckSave(in);
    if (!outcome.message.empty()) {
        showMessage(outcome.message);
        return;
    }
    // The byte counts come only from CheckSave; SaveSetting never sets them.
    app.state.options.minSize = outcome.minSize;
    app.state.options.maxSize = outcome.maxSize;
    SaveSetting();
    // Hidden rather than closed or deleted, so the widgets live on with their values.
    hide();
}

void TSettingForm::LbSpeedButton1Click() {
    // Nothing is written back; the widgets' values are replaced at the next reload.
    hide();
}

// Asks for one type, lets CheckTypeToAdd judge it against both lists, and appends the entry it
// returns rather than the raw text.
void TSettingForm::addType(QListWidget* list, const QListWidget* other, bool toExcludeList) {
    const std::optional<QString> typed =
        app.dialogs().inputBox(this, QString(), QStringLiteral("Please input file type"), {});
    // Cancelling the input box yields no value and changes nothing.
    if (!typed) {
        return;
    }
    const AddTypeOutcome outcome =
        CheckTypeToAdd(typed->toStdString(), entriesOf(list), entriesOf(other),
                       toExcludeList ? TypeListKind::Exclude : TypeListKind::Include);
    // With neither a message nor an entry, the list is left as it was.
    if (!outcome.message.empty()) {
        showMessage(outcome.message);
    } else if (outcome.entry) {
        list->addItem(QString::fromStdString(*outcome.entry));
    }
}

void TSettingForm::cxButton1Click() {
    addType(ListView1, ListView2, true);
}

void TSettingForm::cxButton3Click() {
    addType(ListView2, ListView1, false);
}

void TSettingForm::cxButton2Click() {
    // Deleting a QListWidgetItem removes it from its list; the option string changes only on Save.
    qDeleteAll(ListView1->selectedItems());
}

void TSettingForm::cxButton4Click() {
    qDeleteAll(ListView2->selectedItems());
}

void TSettingForm::ComboBox2Select() {
    sizeScopeSet();
}

void TSettingForm::CheckBox3MouseUp() {
    // Runs after the click has toggled the box, so the pickers follow its new state.
    DateTimePicker1->setEnabled(CheckBox3->isChecked());
    DateTimePicker2->setEnabled(CheckBox3->isChecked());
}

void TSettingForm::CheckBox4MouseUp() {
    checkBox4Set();
}

// Shown with the dialog as parent, an OK button and no icon.
void TSettingForm::showMessage(const std::string& text) {
    app.dialogs().message(this, kTitle, QString::fromStdString(text), Dialogs::Buttons::Ok,
                          Dialogs::Icon::None);
}
