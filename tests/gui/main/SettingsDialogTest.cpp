/*
 * Drives the settings dialog through widgets looked up by object name and checks what it loads and
 * what it stores. The app keeps the values in a settings store; tests write to it through change
 * and read it through values. The fixture's boxes object scripts the answers to message and input
 * boxes and records each one shown. The dialog loads the store when it is shown or reactivated.
 * Save runs its checks in order and then writes every control back, or writes nothing if a check
 * fails. A keyboard-chosen minimum unit stores the size fields at once, and only a mouse release
 * on a scope box enables or disables its fields.
 */
#include "core/platform/DosDateTime.h"
#include "gui/support/UserInput.h"
#include "gui/support/WindowsFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using Button = Dialogs::Button;

// Collects the item texts from top to bottom, so a comparison covers order and duplicates as well
// as membership.
QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

// The stored dates use the DOS packed format, which keeps seconds in two-second steps, so the last
// second of a day can only be written as 23:59:58.
int32_t dos(int year, int month, int day, int hour, int minute, int second) {
    return packDosDateTime({year, month, day, hour, minute, second});
}

// Builds the value that goes into the date pickers, which hold both a date and a time of day.
QDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return {QDate(year, month, day), QTime(hour, minute, second)};
}

// Every test starts from the store's state as set up by the fixture, so defaults such as
// skipHiddenFiles being true hold at the start of each test.
class SettingsDialogTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        startScripted();
    }

    SettingsDialog& window() { return settings(); }
    // Each accessor asks child for a widget of the given type under the given name, so the names
    // used in the tests must match the dialog's widgets.
    QCheckBox* check(const char* name) { return child<QCheckBox>(window(), name); }
    QDateTimeEdit* picker(const char* name) { return child<QDateTimeEdit>(window(), name); }
    QLineEdit* edit(const char* name) { return child<QLineEdit>(window(), name); }
    QComboBox* unitBox(const char* name) { return child<QComboBox>(window(), name); }
    QListWidget* list(const char* name) { return child<QListWidget>(window(), name); }
    QPushButton* button(const char* name) { return child<QPushButton>(window(), name); }
    QLabel* label(const char* name) { return child<QLabel>(window(), name); }
    QGroupBox* group(const char* name) { return child<QGroupBox>(window(), name); }

    // The dialog comes back to the front from the main window: it loads the settings again.
    void activateAgain() {
        // The main window is activated first so that bringing the dialog forward is a real
        // reactivation, and the wait ensures the reload has happened before the caller reads any
        // control.
        activateMainWindow();
        window().activateWindow();
        ASSERT_TRUE(processUntil([this] { return window().isActiveWindow(); }));
    }

    // Writes the five size controls directly. Checking the scope box this way does not enable the
    // size fields, and Save reads and checks the fields whether or not they are enabled.
    void setSize(bool scope, const QString& min, int minUnit, const QString& max, int maxUnit) {
        check("sizeScopeCheck")->setChecked(scope);
        edit("minSizeEdit")->setText(min);
        unitBox("minSizeUnitBox")->setCurrentIndex(minUnit);
        edit("maxSizeEdit")->setText(max);
        unitBox("maxSizeUnitBox")->setCurrentIndex(maxUnit);
    }

    // Adds a type through the input box; returns the message shown, if any.
    QString add(QPushButton* addButton, const std::optional<QString>& typed) {
        // The input is queued before the click because the click opens the input box and consumes
        // the queued answer before it returns; Ok answers any message box that follows.
        boxes->inputs.push_back(typed);
        boxes->answers = {Button::Ok};
        // Only boxes shown by this click are counted, so a click that shows no message returns an
        // empty string even if earlier clicks showed some.
        const size_t before = boxes->shown.size();
        addButton->click();
        // Clearing the answers keeps a leftover Ok from answering a box opened later in the test.
        boxes->answers.clear();
        return boxes->shown.size() > before ? boxes->shown.back().text : QString();
    }

    // The click lands six pixels in from the left edge at half the box's height.
    static void mouseToggle(QWidget* box) { clickAt(box, QPoint(6, box->height() / 2)); }
    // A space key toggles the box through the keyboard path, with no mouse release, which the
    // scope-box test relies on.
    static void keyToggle(QWidget* box) { pressKey(box, Qt::Key_Space, " "); }
};

TEST_F(SettingsDialogTest, ControlsBeforeTheFirstShowing) {
    // Before the first showing the controls keep their built-in defaults: skipHiddenFiles is
    // stored true, yet its box is still unchecked.
    ASSERT_TRUE(app->settings().values().options.skipHiddenFiles);
    EXPECT_EQ(window().windowTitle(), "Settings");
    EXPECT_FALSE(check("skipHiddenFilesCheck")->isChecked());
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {check("skipSystemFoldersCheck"), "Do not scan system folder"},
        {check("skipHiddenFilesCheck"), "Do not scan hidden files"},
        {check("dateScopeCheck"), "File Date Scope:"},
        {check("sizeScopeCheck"), "File Size Scope:"},
        {check("showChartCheck"), "Show charts when scan is finished"},
        {check("excludeTypesCheck"), "Do not scan the following file types:"},
        {check("includeTypesCheck"), "Only scan the following file types:"},
        {check("mp3TitleCheck"), "Title"},
        {check("mp3ArtistCheck"), "Artist"},
        {check("mp3AlbumCheck"), "Album"},
        {button("addExcludeTypeButton"), "Add"},
        {button("deleteExcludeTypeButton"), "Delete"},
        {button("addIncludeTypeButton"), "Add"},
        {button("deleteIncludeTypeButton"), "Delete"},
        {button("saveButton"), "Save"},
        {button("cancelButton"), "Cancel"}};
    // A push button that cannot be checked reports unchecked, so one loop checks both the captions
    // and the unchecked state of every control listed.
    for (const auto& [control, caption] : captions) {
        EXPECT_EQ(control->text(), caption);
        EXPECT_FALSE(control->isChecked()) << caption;
    }
    EXPECT_EQ(group("mp3TagGroup")->title(), "MP3 Tag");
    EXPECT_EQ(label("dateToLabel")->text(), "to");
    EXPECT_EQ(label("sizeToLabel")->text(), "to");
    EXPECT_EQ(edit("minSizeEdit")->text(), "0");
    EXPECT_EQ(edit("maxSizeEdit")->text(), "10");
    EXPECT_EQ(unitBox("minSizeUnitBox")->currentText(), "Byte");
    EXPECT_EQ(unitBox("maxSizeUnitBox")->currentText(), "GB");
    QStringList units;
    for (int i = 0; i < unitBox("minSizeUnitBox")->count(); ++i) {
        units << unitBox("minSizeUnitBox")->itemText(i);
    }
    // Setting a unit by index relies on this order: 0 Byte, 1 KB, 2 MB, 3 GB.
    EXPECT_EQ(units, (QStringList{"Byte", "KB", "MB", "GB"}));
    EXPECT_TRUE(unitBox("minSizeUnitBox")->isEditable());
    // All six fields start disabled because both scope boxes start unchecked.
    for (const QWidget* field : std::initializer_list<const QWidget*>{
             picker("fromDateEdit"), picker("toDateEdit"), edit("minSizeEdit"), edit("maxSizeEdit"),
             unitBox("minSizeUnitBox"), unitBox("maxSizeUnitBox")}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }
    EXPECT_EQ(list("excludeTypesList")->count(), 0);
    EXPECT_EQ(list("includeTypesList")->count(), 0);
    // Both boxes are hidden but are still loaded and saved, as the next tests show.
    EXPECT_TRUE(check("upgradeAtStartCheck")->isHidden());
    EXPECT_TRUE(check("moveWithFolderStructureCheck")->isHidden());
}

TEST_F(SettingsDialogTest, ShowingLoadsTheOptions) {
    app->settings().change([this](StoredSettings& s) {
        ScanOptions& o = s.options;
        o.skipSystemFolders = false;
        o.filterByDate = true;
        o.dateFrom = dos(2021, 3, 4, 5, 6, 8);
        o.dateTo = 0; // leaves its picker as it was
        o.filterBySize = true;
        // The loader splits these strings on dots and spaces: ".doc.txt" gives "*.doc" and
        // "*.txt", and "my doc" gives "*.my" and "*.doc".
        o.skipTypeList = ".doc.txt";
        o.onlyTypeList = "my doc";
        o.skipTypes = true;
        o.sameMp3Title = false;
        o.sameMp3Album = true;
        // The stored texts and unit indexes: 1 shows as KB and 2 shows as MB.
        s.sizeScopeFields = {"5", "3000", 1, 2};
        s.flags.showChart = false;
        s.flags.moveWithFolderStructure = true;
    });
    // The picker's value is recorded first so the test can show that a dateTo of 0 leaves it
    // untouched.
    const QDateTime before = picker("toDateEdit")->dateTime();
    child<QAction>(*app->mainWindow(), "settingsAction")->trigger();
    // Loading happens when the dialog is shown, so the test waits until the dialog is active
    // before it reads the controls.
    ASSERT_TRUE(processUntil([this] { return window().isActiveWindow(); }));

    EXPECT_FALSE(check("skipSystemFoldersCheck")->isChecked());
    EXPECT_TRUE(check("skipHiddenFilesCheck")->isChecked());
    EXPECT_TRUE(check("dateScopeCheck")->isChecked());
    EXPECT_EQ(picker("fromDateEdit")->dateTime(), at(2021, 3, 4, 5, 6, 8));
    EXPECT_EQ(picker("toDateEdit")->dateTime(), before);
    EXPECT_TRUE(picker("fromDateEdit")->isEnabled());
    // Loading with filterBySize true enables the size fields, even though no mouse release
    // happened.
    EXPECT_TRUE(edit("maxSizeEdit")->isEnabled());
    EXPECT_EQ(entries(list("excludeTypesList")), (QStringList{"*.doc", "*.txt"}));
    EXPECT_EQ(entries(list("includeTypesList")), (QStringList{"*.my", "*.doc"}));
    EXPECT_EQ(edit("minSizeEdit")->text(), "5");
    EXPECT_EQ(edit("maxSizeEdit")->text(), "3000");
    EXPECT_EQ(unitBox("minSizeUnitBox")->currentText(), "KB");
    EXPECT_EQ(unitBox("maxSizeUnitBox")->currentText(), "MB");
    EXPECT_TRUE(check("excludeTypesCheck")->isChecked());
    EXPECT_FALSE(check("includeTypesCheck")->isChecked());
    EXPECT_FALSE(check("showChartCheck")->isChecked());
    EXPECT_TRUE(check("upgradeAtStartCheck")->isChecked());
    // The hidden box is loaded from moveWithFolderStructure being true.
    EXPECT_TRUE(check("moveWithFolderStructureCheck")->isChecked());
    EXPECT_FALSE(check("mp3TitleCheck")->isChecked());
    EXPECT_FALSE(check("mp3ArtistCheck")->isChecked());
    EXPECT_TRUE(check("mp3AlbumCheck")->isChecked());
}

TEST_F(SettingsDialogTest, ComingBackFromTheMainWindowDiscardsWhatWasNotSaved) {
    openSettings();
    check("skipSystemFoldersCheck")->setChecked(false);
    // The uncheck was never saved, so the reload sets the box back to the stored value.
    activateAgain();
    EXPECT_TRUE(check("skipSystemFoldersCheck")->isChecked());
}

TEST_F(SettingsDialogTest, SaveChecksInOrderAndStoresNothingWhenOneFails) {
    struct Case {
        const char* what;
        bool dateScope;
        QDateTime first;
        bool sizeScope;
        QString min;
        int minUnit;
        QString max;
        int maxUnit;
        QString message;
    };
    const QDateTime second = at(2023, 6, 15, 9, 0, 0);
    const QDateTime later = at(2023, 6, 15, 10, 0, 0);
    // second is always the value of the "to" picker; later is one hour after it on the same day,
    // and nextDay is the start of the following day.
    const QDateTime nextDay = at(2023, 6, 16, 0, 0, 0);
    // Traced through the refused messages, Save checks in this order: minimum whole number,
    // maximum whole number, dates when the date scope is on, minimum not above maximum, minimum
    // not empty, maximum not empty. For example, in the fourth case 2 MB = 2097152 is above the
    // 1048576 used for an empty maximum, and this is reported before the empty field. The size
    // checks run even with the size scope off.
    const Case cases[] = {
        {"a size that is no whole number comes first", true, later, false, "1.5", 0, "", 0,
         "Minimum size must be a whole number"},
        {"maximum no whole number", false, second, false, "1", 0, "2.", 0,
         "Maximum size must be a whole number"},
        {"a later day", true, nextDay, true, "", 0, "", 0,
         "Old date can not be newer than new date"},
        {"empty maximum counts as 1048576", false, later, true, "2", 2, "", 0,
         "Minimum size can not be bigger than maximum size"},
        {"minimum above maximum", false, later, true, "3", 1, "3000", 0,
         "Minimum size can not be bigger than maximum size"},
        {"empty minimum", false, later, true, "", 0, "5", 1, "Minimum size can not be empty"},
        {"empty maximum", false, later, true, "0", 0, "", 0, "Maximum size can not be empty"},
    };
    openSettings();
    const ScanOptions before = app->settings().values().options;
    for (const Case& c : cases) {
        check("dateScopeCheck")->setChecked(c.dateScope);
        picker("fromDateEdit")->setDateTime(c.first);
        // The "to" picker is reset every round, so only the "from" picker and the size fields vary
        // between cases.
        picker("toDateEdit")->setDateTime(second);
        setSize(c.sizeScope, c.min, c.minUnit, c.max, c.maxUnit);
        // Each round flips this box, which gives an unsaved change that a refused Save must not
        // store.
        check("skipSystemFoldersCheck")->setChecked(!before.skipSystemFolders);
        boxes->shown.clear();
        boxes->answers = {Button::Ok};
        button("saveButton")->click();
        ASSERT_EQ(boxes->shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes->shown[0].text, c.message) << c.what;
        EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::None);
        EXPECT_TRUE(window().isVisible()) << c.what;
        EXPECT_EQ(app->settings().values().options.skipSystemFolders, before.skipSystemFolders)
            << c.what;
        EXPECT_EQ(app->settings().values().options.minSize, before.minSize) << c.what;
        EXPECT_EQ(app->settings().values().options.maxSize, before.maxSize) << c.what;
        EXPECT_EQ(app->settings().values().options.dateFrom, before.dateFrom) << c.what;
        // A refused Save leaves the maximum text as typed, so an empty field stays empty instead
        // of being filled in.
        EXPECT_EQ(edit("maxSizeEdit")->text(), c.max) << c.what;
    }
    // Cancel after a refused Save: still nothing stored.
    button("cancelButton")->click();
    // Cancel closes the dialog without storing anything, even after a refused Save.
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(app->settings().values().options.maxSize, before.maxSize);
    EXPECT_EQ(app->settings().values().options.skipSystemFolders, before.skipSystemFolders);
}

// The pickers show dates: the scope runs from the start of the "from" day to the end of the
// "to" day, whatever time of day the pickers hold.
TEST_F(SettingsDialogTest, TheDateScopeHoldsWholeDays) {
    // At the first start, before any Save: today.
    EXPECT_EQ(app->settings().values().options.dateFrom, dos(2025, 6, 15, 0, 0, 0));
    // The defaults span one whole day, from 00:00:00 to 23:59:58, the last time the two-second
    // steps can express.
    EXPECT_EQ(app->settings().values().options.dateTo, dos(2025, 6, 15, 23, 59, 58));

    // The times in the pickers are chosen so that only the day survives: 23:59:59 to 00:00:00 on
    // the same day is accepted, because the stored range becomes 00:00:00 to 23:59:58.
    const struct {
        const char* what;
        QDateTime from;
        QDateTime to;
        int32_t dateFrom;
        int32_t dateTo;
    } cases[] = {
        {"today to today", at(2025, 6, 15, 9, 30, 0), at(2025, 6, 15, 9, 30, 0),
         dos(2025, 6, 15, 0, 0, 0), dos(2025, 6, 15, 23, 59, 58)},
        {"a later time of the same day", at(2023, 6, 15, 23, 59, 59), at(2023, 6, 15, 0, 0, 0),
         dos(2023, 6, 15, 0, 0, 0), dos(2023, 6, 15, 23, 59, 58)},
        {"across a leap day", at(2024, 2, 28, 13, 14, 16), at(2024, 2, 29, 1, 2, 4),
         dos(2024, 2, 28, 0, 0, 0), dos(2024, 2, 29, 23, 59, 58)},
    };
    // Each round opens the dialog again and leaves it through the main window, since a successful
    // Save hides it.
    for (const auto& c : cases) {
        openSettings();
        check("dateScopeCheck")->setChecked(true);
        picker("fromDateEdit")->setDateTime(c.from);
        picker("toDateEdit")->setDateTime(c.to);
        // Save accepts every case: once the times are dropped, no "from" day here is later than
        // its "to" day.
        button("saveButton")->click();
        EXPECT_TRUE(boxes->shown.empty()) << c.what;
        EXPECT_FALSE(window().isVisible()) << c.what;
        EXPECT_TRUE(app->settings().values().options.filterByDate) << c.what;
        EXPECT_EQ(app->settings().values().options.dateFrom, c.dateFrom) << c.what;
        EXPECT_EQ(app->settings().values().options.dateTo, c.dateTo) << c.what;
        activateMainWindow();
    }
}

TEST_F(SettingsDialogTest, SaveStoresTheControls) {
    openSettings();
    check("skipSystemFoldersCheck")->setChecked(false);
    check("skipHiddenFilesCheck")->setChecked(false);
    check("dateScopeCheck")->setChecked(false); // the dates are taken all the same
    // With the date scope off, the order of the dates is not checked, yet both are still
    // normalised to whole days.
    picker("fromDateEdit")->setDateTime(at(2024, 2, 29, 23, 59, 59));
    picker("toDateEdit")->setDateTime(at(2023, 1, 1, 0, 0, 0));
    setSize(true, "1", 1, "3000", 2);
    check("excludeTypesCheck")->setChecked(true); // with an empty list
    check("includeTypesCheck")->setChecked(true); // with an empty list
    check("showChartCheck")->setChecked(false);
    check("mp3ArtistCheck")->setChecked(true);
    // Changed in the store after the dialog loaded; Save overwrites it with the hidden box's
    // unchecked state.
    app->settings().change([&](StoredSettings& s) {
        s.flags.moveWithFolderStructure = true;
    }); // changed since the dialog loaded
    // Save writes this option back to false, so a value set in the store behind the dialog's back
    // does not survive it.
    app->settings().change([&](StoredSettings& s) { s.options.skipEmptyFiles = true; });
    button("saveButton")->click();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_FALSE(window().isVisible());
    const ScanOptions& o = app->settings().values().options;
    EXPECT_FALSE(o.skipSystemFolders);
    EXPECT_FALSE(o.skipHiddenFiles);
    EXPECT_FALSE(o.filterByDate);
    // 23:59:59 on the leap day is stored as the start of that day, and 00:00:00 on New Year's Day
    // is stored as that day's 23:59:58.
    EXPECT_EQ(o.dateFrom, dos(2024, 2, 29, 0, 0, 0));
    EXPECT_EQ(o.dateTo, dos(2023, 1, 1, 23, 59, 58));
    EXPECT_TRUE(o.filterBySize);
    EXPECT_EQ(o.minSize, 1024);
    // 1 KB gives 1024 bytes, and 3000 MB gives 3000 × 1048576 = 3145728000 bytes.
    EXPECT_EQ(o.maxSize, 3145728000);
    EXPECT_TRUE(o.skipTypes);
    // With both type boxes checked and both lists empty, skipTypes is stored true and onlyTypes
    // false.
    EXPECT_FALSE(o.onlyTypes);
    EXPECT_FALSE(o.skipEmptyFiles);
    EXPECT_TRUE(o.sameMp3Artist);
    EXPECT_FALSE(app->settings().values().flags.showChart);
    EXPECT_FALSE(
        app->settings().values().flags.moveWithFolderStructure); // what the hidden box held
    const SizeScopeFields& fields = app->settings().values().sizeScopeFields;
    EXPECT_EQ(fields.minSizeText, "1");
    EXPECT_EQ(fields.maxSizeText, "3000");
    EXPECT_EQ(fields.minSizeUnit, 1);
    EXPECT_EQ(fields.maxSizeUnit, 2);
}

TEST_F(SettingsDialogTest, EmptySizesWithTheScopeOffTakeTheirDefaults) {
    openSettings();
    setSize(false, "", 0, "", 3);
    button("saveButton")->click();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(app->settings().values().options.minSize, 0);
    // Empty sizes with the scope off are stored as 0 and 1048576 even with GB chosen, and the
    // edits are filled in with "0" and "1024".
    EXPECT_EQ(app->settings().values().options.maxSize, 1048576);
    EXPECT_EQ(edit("minSizeEdit")->text(), "0");
    EXPECT_EQ(edit("maxSizeEdit")->text(), "1024");
    EXPECT_EQ(app->settings().values().sizeScopeFields.minSizeText, "0");
    EXPECT_EQ(app->settings().values().sizeScopeFields.maxSizeText, "1024");
    // The fields stay disabled because the size scope is still off.
    EXPECT_FALSE(edit("minSizeEdit")->isEnabled());
}

TEST_F(SettingsDialogTest, AddingTypes) {
    openSettings();
    QPushButton* addExcluded = button("addExcludeTypeButton");
    QPushButton* addIncluded = button("addIncludeTypeButton");
    EXPECT_EQ(add(addExcluded, "doc"), "");
    ASSERT_EQ(boxes->prompts.size(), 1u);
    EXPECT_TRUE(boxes->prompts[0].title.isEmpty());
    EXPECT_EQ(boxes->prompts[0].prompt, "Please input file type");
    EXPECT_TRUE(boxes->prompts[0].text.isEmpty());
    // A leading dot is accepted and becomes "*.doc", which is then refused as a duplicate.
    EXPECT_EQ(add(addExcluded, ".doc"), "*.doc already exists!");
    // The duplicate check is case-sensitive, so "*.DOC" is added next to "*.doc".
    EXPECT_EQ(add(addExcluded, "DOC"), "");
    // Typed text with a star or a slash is refused, and a lone dot gets its own message.
    EXPECT_EQ(add(addExcluded, "*.doc"), "'*.doc' is not the correct file type");
    EXPECT_EQ(add(addExcluded, "a/b"), "'a/b' is not the correct file type");
    EXPECT_EQ(add(addExcluded, "."), "File type must be as '*.xxx'");
    // Empty text and an input with no value both add nothing and show no message.
    EXPECT_EQ(add(addExcluded, ""), "");
    EXPECT_EQ(add(addExcluded, std::nullopt), "");
    // A type is refused if it is in either list, whichever list is being added to.
    EXPECT_EQ(add(addIncluded, "doc"), "*.doc already exists in \"Do Not Scan Types\"!");
    EXPECT_EQ(add(addIncluded, "mp3"), "");
    EXPECT_EQ(add(addExcluded, "mp3"), "*.mp3 already exists in \"Only Scan Types\"!");
    // Text with an inner dot or a space is added as a single entry here.
    EXPECT_EQ(add(addExcluded, "doc.txt"), "");
    EXPECT_EQ(add(addExcluded, "my doc"), "");
    EXPECT_EQ(entries(list("excludeTypesList")),
              (QStringList{"*.doc", "*.DOC", "*.doc.txt", "*.my doc"}));
    EXPECT_EQ(entries(list("includeTypesList")), QStringList{"*.mp3"});
    for (const auto& box : boxes->shown) {
        EXPECT_EQ(box.buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(box.icon, Dialogs::Icon::None);
    }

    // Delete takes every selected entry.
    list("excludeTypesList")->item(0)->setSelected(true);
    // Delete removes both selected rows in one click.
    list("excludeTypesList")->item(1)->setSelected(true);
    button("deleteExcludeTypeButton")->click();
    EXPECT_EQ(entries(list("excludeTypesList")), (QStringList{"*.doc.txt", "*.my doc"}));

    check("includeTypesCheck")->setChecked(true);
    button("saveButton")->click();
    // Save drops the leading star of each entry and joins them: ".doc.txt" followed by ".my doc".
    EXPECT_EQ(app->settings().values().options.skipTypeList, ".doc.txt.my doc");
    EXPECT_EQ(app->settings().values().options.onlyTypeList, ".mp3");
    EXPECT_TRUE(app->settings().values().options.onlyTypes);
    activateMainWindow();
    openSettings();
    // Reopening splits on dots and spaces, so the two saved entries come back as four, including a
    // second "*.doc".
    EXPECT_EQ(entries(list("excludeTypesList")), (QStringList{"*.doc", "*.txt", "*.my", "*.doc"}));
}

TEST_F(SettingsDialogTest, SizeFieldsTakeDigitsAndDotsOnlyFourAtMost) {
    openSettings();
    ASSERT_FALSE(check("sizeScopeCheck")->isChecked());
    // A mouse toggle is used because only a mouse release enables the size edits, and typing needs
    // them enabled.
    mouseToggle(check("sizeScopeCheck"));
    edit("minSizeEdit")->clear();
    typeInto(edit("minSizeEdit"), "12a.x3");
    // Letters are dropped as they are typed, and the dot is kept.
    EXPECT_EQ(edit("minSizeEdit")->text(), "12.3");
    edit("maxSizeEdit")->clear();
    typeInto(edit("maxSizeEdit"), "123456");
    // Typing stops at four characters, and Backspace still removes one.
    EXPECT_EQ(edit("maxSizeEdit")->text(), "1234");
    pressKey(edit("maxSizeEdit"), Qt::Key_Backspace);
    EXPECT_EQ(edit("maxSizeEdit")->text(), "123");
    // A longer stored text is shown whole.
    app->settings().change([&](StoredSettings& s) { s.sizeScopeFields.minSizeText = "123456"; });
    activateAgain();
    // The four-character limit applies only to typing: a longer stored text is loaded in full.
    EXPECT_EQ(edit("minSizeEdit")->text(), "123456");
}

TEST_F(SettingsDialogTest, ChoosingAMinimumUnitStoresTheSizeFieldsAtOnce) {
    openSettings();
    const ScanOptions before = app->settings().values().options;
    ASSERT_FALSE(check("sizeScopeCheck")->isChecked());
    mouseToggle(check("sizeScopeCheck")); // the unit boxes take input
    setSize(true, "5", 0, "7", 1);
    // "MB", two steps down from the keyboard.
    pressKey(unitBox("minSizeUnitBox"), Qt::Key_Down);
    // Keyboard steps change the unit as a user would, which stores the size fields at once;
    // setting the index from code does not count as a user's choice.
    pressKey(unitBox("minSizeUnitBox"), Qt::Key_Down);
    ASSERT_EQ(unitBox("minSizeUnitBox")->currentIndex(), 2);
    // The dialog is cancelled, but the size fields were already stored when the unit changed.
    button("cancelButton")->click();
    const SizeScopeFields& fields = app->settings().values().sizeScopeFields;
    EXPECT_EQ(fields.minSizeText, "5");
    EXPECT_EQ(fields.maxSizeText, "7");
    EXPECT_EQ(fields.minSizeUnit, 2);
    EXPECT_EQ(fields.maxSizeUnit, 1);
    // The options behind the fields are not touched until Save.
    EXPECT_EQ(app->settings().values().options.minSize, before.minSize);
    EXPECT_EQ(app->settings().values().options.maxSize, before.maxSize);
    EXPECT_EQ(app->settings().values().options.filterBySize, before.filterBySize);

    // A unit typed that names none counts as no unit: the maximum keeps its default.
    activateMainWindow();
    // The dialog is reopened so the second part starts from freshly loaded controls.
    openSettings();
    setSize(true, "1", 0, "2", 0);
    // "bytes" matches no item, so the stored unit is -1 and the maximum of 2 falls back to
    // 1048576.
    unitBox("maxSizeUnitBox")->setEditText("bytes");
    button("saveButton")->click();
    EXPECT_EQ(app->settings().values().options.maxSize, 1048576);
    EXPECT_EQ(app->settings().values().sizeScopeFields.maxSizeUnit, -1);
}

TEST_F(SettingsDialogTest, ScopeBoxesEnableTheirFieldsOnMouseReleaseOnly) {
    openSettings();
    ASSERT_FALSE(check("dateScopeCheck")->isChecked());
    mouseToggle(check("dateScopeCheck"));
    EXPECT_TRUE(check("dateScopeCheck")->isChecked());
    // A mouse release on the date scope box enables both pickers.
    EXPECT_TRUE(picker("fromDateEdit")->isEnabled());
    EXPECT_TRUE(picker("toDateEdit")->isEnabled());
    keyToggle(check("dateScopeCheck"));
    EXPECT_FALSE(check("dateScopeCheck")->isChecked());
    // The keyboard unchecks the box but does not disable the pickers.
    EXPECT_TRUE(picker("fromDateEdit")->isEnabled());

    mouseToggle(check("sizeScopeCheck"));
    EXPECT_TRUE(check("sizeScopeCheck")->isChecked());
    EXPECT_TRUE(edit("minSizeEdit")->isEnabled());
    EXPECT_TRUE(unitBox("maxSizeUnitBox")->isEnabled());
    keyToggle(check("sizeScopeCheck"));
    EXPECT_FALSE(check("sizeScopeCheck")->isChecked());
    EXPECT_TRUE(edit("maxSizeEdit")->isEnabled());
    mouseToggle(check("sizeScopeCheck"));
    mouseToggle(check("sizeScopeCheck"));
    // Two mouse toggles from unchecked end unchecked, and the second release disables the size
    // fields.
    EXPECT_FALSE(edit("maxSizeEdit")->isEnabled());
}

} // namespace
