/*
 * Drives the settings form as a user would and checks what it shows and what it stores. The
 * fixture's boxes object scripts the answers to the form's message and input boxes and records
 * what was shown. Each test works on the app state that the form reads when it is shown and writes
 * on Save. Options reach the controls when the form is shown or reactivated, or when LoadSetting
 * is called. Save checks the controls in a fixed order and either stores everything or stores
 * nothing. Some controls act outside Save: a chosen minimum unit stores the size fields at once,
 * and only a mouse release on a scope box enables its fields.
 */
#include "gui/support/WindowsFixture.h"
#include "core/platform/DosDateTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

namespace {

using Button = Dialogs::Button;

// Collects the item texts from top to bottom, so a comparison covers order and duplicates, not
// just membership.
QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

// The stored dates use the DOS packed format, which keeps seconds in two-second steps, so the
// expected values below only use even seconds.
int32_t dos(int year, int month, int day, int hour, int minute, int second) {
    return PackDosDateTime({year, month, day, hour, minute, second});
}

// Builds the value that goes into the date pickers, which hold both a date and a time.
QDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return {QDate(year, month, day), QTime(hour, minute, second)};
}

// Every test starts from the app state the fixture sets up, so defaults such as
// DoNotSearchHiddenFiles being true hold at the start of each test.
class SettingDialogTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        startScripted();
    }

    TSettingForm& form() { return settings(); }

    // Writes the five size controls directly. Checking CheckBox4 this way does not enable the size
    // fields, and Save reads and checks the fields whether or not they are enabled.
    void setSize(bool scope, const QString& min, int minUnit, const QString& max, int maxUnit) {
        form().CheckBox4->setChecked(scope);
        form().Edit2->setText(min);
        form().ComboBox2->setCurrentIndex(minUnit);
        form().Edit3->setText(max);
        form().ComboBox3->setCurrentIndex(maxUnit);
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

    void click(QWidget* widget, QEvent::Type type) {
        // The press lands six pixels in from the left edge at half the widget's height.
        const QPoint pos(6, widget->height() / 2);
        // The buttons argument gives the buttons still held after the event: the left button on
        // press and none on release, matching a real click.
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the checks right after a toggle
        // already see its effect.
        QCoreApplication::sendEvent(widget, &event);
    }
    void mouseToggle(QWidget* box) {
        click(box, QEvent::MouseButtonPress);
        click(box, QEvent::MouseButtonRelease);
    }
    // A space press and release toggles a check box through the keyboard path, with no mouse
    // release, which the scope-box test relies on.
    void keyToggle(QWidget* box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QCoreApplication::sendEvent(box, &press);
        QCoreApplication::sendEvent(box, &release);
    }
};

// Before the form is first shown its controls keep their built-in defaults: DoNotSearchHiddenFiles
// is true, yet CheckBox2 is still unchecked.
TEST_F(SettingDialogTest, ControlsBeforeTheFirstShowing) {
    ASSERT_TRUE(app->state.options.DoNotSearchHiddenFiles);
    EXPECT_EQ(form().windowTitle(), "Settings");
    EXPECT_FALSE(form().CheckBox2->isChecked());
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {form().CheckBox1, "Do not scan system folder"},
        {form().CheckBox2, "Do not scan hidden files"},
        {form().CheckBox3, "File Date Scope:"},
        {form().CheckBox4, "File Size Scope:"},
        {form().CheckBox8, "Show charts when scan is finished"},
        {form().CheckBox6, "Do not scan the following file types:"},
        {form().CheckBox7, "Only scan the following file types:"},
        {form().CheckBox13, "Title"},
        {form().CheckBox14, "Artist"},
        {form().CheckBox15, "Album"},
        {form().cxButton1, "Add"},
        {form().cxButton2, "Delete"},
        {form().cxButton3, "Add"},
        {form().cxButton4, "Delete"},
        {form().Button1, "Save"},
        {form().LbSpeedButton1, "Cancel"}};
    // A push button that cannot be checked reports unchecked, so one loop checks both the captions
    // and the unchecked state of every control listed.
    for (const auto& [control, caption] : captions) {
        EXPECT_EQ(control->text(), caption);
        EXPECT_FALSE(control->isChecked()) << caption;
    }
    EXPECT_EQ(form().GroupBox1->title(), "MP3 Tag");
    EXPECT_EQ(form().Label4->text(), "to");
    EXPECT_EQ(form().Label7->text(), "to");
    EXPECT_EQ(form().Edit2->text(), "0");
    EXPECT_EQ(form().Edit3->text(), "10");
    EXPECT_EQ(form().ComboBox2->currentText(), "Byte");
    EXPECT_EQ(form().ComboBox3->currentText(), "GB");
    QStringList units;
    for (int i = 0; i < form().ComboBox2->count(); ++i) {
        units << form().ComboBox2->itemText(i);
    }
    // Setting a unit by index relies on this order: 0 Byte, 1 KB, 2 MB, 3 GB.
    EXPECT_EQ(units, (QStringList{"Byte", "KB", "MB", "GB"}));
    EXPECT_TRUE(form().ComboBox2->isEditable());
    // All six fields start disabled because both scope boxes start unchecked.
    for (const QWidget* field : std::initializer_list<const QWidget*>{
             form().DateTimePicker1, form().DateTimePicker2, form().Edit2, form().Edit3,
             form().ComboBox2, form().ComboBox3}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }
    EXPECT_EQ(form().ListView1->count(), 0);
    EXPECT_EQ(form().ListView2->count(), 0);
    EXPECT_TRUE(form().CheckBox10->isHidden());
    EXPECT_TRUE(form().CheckBox12->isHidden());
}

TEST_F(SettingDialogTest, ShowingLoadsTheOptions) {
    ScanOptions& o = app->state.options;
    o.DoNotSearchSys = false;
    o.FileDateScope = true;
    o.Date1 = dos(2021, 3, 4, 5, 6, 8);
    o.Date2 = 0; // leaves its picker as it was
    o.SizeScope = true;
    // The loader splits these strings on dots and spaces: ".doc.txt" gives "*.doc" and "*.txt",
    // and "my doc" gives "*.my" and "*.doc".
    o.excludeTypeStr = ".doc.txt";
    o.includeTypeStr = "my doc";
    o.ExcludeType = true;
    o.sameMp3Title = false;
    o.sameMp3Album = true;
    // The stored texts and unit indexes: 1 shows as KB and 2 shows as MB.
    app->state.settingFields = {"5", "3000", 1, 2};
    app->state.flags.showChart = false;
    app->state.flags.moveWithFolderStructure = true;
    // The picker's value is recorded first so the test can show that a Date2 of 0 leaves it
    // untouched.
    const QDateTime before = form().DateTimePicker2->dateTime();
    app->MainForm->Settings1->trigger();
    // Loading happens when the form is shown, so the test waits until the form is active before it
    // reads the controls.
    ASSERT_TRUE(processUntil([this] { return form().isActiveWindow(); }));

    EXPECT_FALSE(form().CheckBox1->isChecked());
    EXPECT_TRUE(form().CheckBox2->isChecked());
    EXPECT_TRUE(form().CheckBox3->isChecked());
    EXPECT_EQ(form().DateTimePicker1->dateTime(), at(2021, 3, 4, 5, 6, 8));
    EXPECT_EQ(form().DateTimePicker2->dateTime(), before);
    EXPECT_TRUE(form().DateTimePicker1->isEnabled());
    // Loading with SizeScope true enables the size fields, even though no mouse release happened.
    EXPECT_TRUE(form().Edit3->isEnabled());
    EXPECT_EQ(entries(form().ListView1), (QStringList{"*.doc", "*.txt"}));
    EXPECT_EQ(entries(form().ListView2), (QStringList{"*.my", "*.doc"}));
    EXPECT_EQ(form().Edit2->text(), "5");
    EXPECT_EQ(form().Edit3->text(), "3000");
    EXPECT_EQ(form().ComboBox2->currentText(), "KB");
    EXPECT_EQ(form().ComboBox3->currentText(), "MB");
    EXPECT_TRUE(form().CheckBox6->isChecked());
    EXPECT_FALSE(form().CheckBox7->isChecked());
    EXPECT_FALSE(form().CheckBox8->isChecked());
    EXPECT_TRUE(form().CheckBox10->isChecked());
    // CheckBox12 is hidden but still loaded, here from moveWithFolderStructure being true.
    EXPECT_TRUE(form().CheckBox12->isChecked());
    EXPECT_FALSE(form().CheckBox13->isChecked());
    EXPECT_FALSE(form().CheckBox14->isChecked());
    EXPECT_TRUE(form().CheckBox15->isChecked());
}

TEST_F(SettingDialogTest, ComingBackFromTheMainWindowDiscardsWhatWasNotSaved) {
    openSettings();
    form().CheckBox1->setChecked(false);
    // Going to the main window and back reloads the stored options, so the unsaved uncheck of
    // CheckBox1 is lost.
    activateMainWindow();
    form().activateWindow();
    ASSERT_TRUE(processUntil([this] { return form().isActiveWindow(); }));
    EXPECT_TRUE(form().CheckBox1->isChecked());
}

TEST_F(SettingDialogTest, SaveChecksInOrderAndStoresNothingWhenOneFails) {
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
    // second is always the value of DateTimePicker2; later is one hour after it on the same day.
    const QDateTime second = at(2023, 6, 15, 9, 0, 0);
    const QDateTime later = at(2023, 6, 15, 10, 0, 0);
    // Traced through the refused messages, Save checks in this order: minimum whole number,
    // maximum whole number, dates when the date scope is on, minimum not above maximum, minimum
    // not empty, maximum not empty. For example, the fourth case has 2 MB = 2097152 above the
    // 1048576 used for an empty maximum, which is reported before the empty field. The size checks
    // run even with the size scope off.
    const Case cases[] = {
        {"a size that is no whole number comes first", true, later, false, "1.5", 0, "", 0,
         "Minimum size must be a whole number"},
        {"maximum no whole number", false, second, false, "1", 0, "2.", 0,
         "Maximum size must be a whole number"},
        {"a later time of the same day", true, later, true, "", 0, "", 0,
         "Old date can not be newer than new date"},
        {"empty maximum counts as 1048576", false, later, true, "2", 2, "", 0,
         "Minimum size can not be bigger than maximum size"},
        {"minimum above maximum", false, later, true, "3", 1, "3000", 0,
         "Minimum size can not be bigger than maximum size"},
        {"empty minimum", false, later, true, "", 0, "5", 1, "Minimum size can not be empty"},
        {"empty maximum", false, later, true, "0", 0, "", 0, "Maximum size can not be empty"},
    };
    openSettings();
    const ScanOptions before = app->state.options;
    for (const Case& c : cases) {
        form().CheckBox3->setChecked(c.dateScope);
        form().DateTimePicker1->setDateTime(c.first);
        form().DateTimePicker2->setDateTime(second);
        setSize(c.sizeScope, c.min, c.minUnit, c.max, c.maxUnit);
        // Each round flips CheckBox1, which gives an unsaved change that a refused Save must not
        // store.
        form().CheckBox1->setChecked(!before.DoNotSearchSys);
        boxes->shown.clear();
        boxes->answers = {Button::Ok};
        form().Button1->click();
        ASSERT_EQ(boxes->shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes->shown[0].text, c.message) << c.what;
        EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::None);
        EXPECT_TRUE(form().isVisible()) << c.what;
        EXPECT_EQ(app->state.options.DoNotSearchSys, before.DoNotSearchSys) << c.what;
        EXPECT_EQ(app->state.options.minSize, before.minSize) << c.what;
        EXPECT_EQ(app->state.options.maxSize, before.maxSize) << c.what;
        EXPECT_EQ(app->state.options.Date1, before.Date1) << c.what;
        // A refused Save leaves the maximum text as typed, so an empty field stays empty instead
        // of being filled in.
        EXPECT_EQ(form().Edit3->text(), c.max) << c.what;
    }
    // Cancel after a refused Save: still nothing stored.
    form().LbSpeedButton1->click();
    // Cancel closes the form without storing anything, even after a refused Save.
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(app->state.options.maxSize, before.maxSize);
    EXPECT_EQ(app->state.options.DoNotSearchSys, before.DoNotSearchSys);
}

TEST_F(SettingDialogTest, SaveStoresTheControls) {
    openSettings();
    form().CheckBox1->setChecked(false);
    form().CheckBox2->setChecked(false);
    form().CheckBox3->setChecked(false); // the dates are taken all the same
    form().DateTimePicker1->setDateTime(at(2024, 2, 29, 23, 59, 59));
    form().DateTimePicker2->setDateTime(at(2023, 1, 1, 0, 0, 0));
    // 1 KB gives 1024 bytes, and 3000 MB gives 3000 × 1048576 = 3145728000 bytes.
    setSize(true, "1", 1, "3000", 2);
    form().CheckBox6->setChecked(true); // with an empty list
    form().CheckBox7->setChecked(true); // with an empty list
    form().CheckBox8->setChecked(false);
    form().CheckBox14->setChecked(true);
    app->state.flags.moveWithFolderStructure = true; // changed since the dialog loaded
    // Save writes this option back to false, so a value set behind the form's back does not
    // survive it.
    app->state.options.doNotSearchZeroFile = true;
    form().Button1->click();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_FALSE(form().isVisible());
    const ScanOptions& o = app->state.options;
    EXPECT_FALSE(o.DoNotSearchSys);
    EXPECT_FALSE(o.DoNotSearchHiddenFiles);
    EXPECT_FALSE(o.FileDateScope);
    // 23:59:59 comes back as 23:59:58 because of the two-second steps.
    EXPECT_EQ(o.Date1, dos(2024, 2, 29, 23, 59, 58));
    // Date2 is stored even though it is earlier than Date1, because the order of the dates is
    // checked only when the date scope is on.
    EXPECT_EQ(o.Date2, dos(2023, 1, 1, 0, 0, 0));
    EXPECT_TRUE(o.SizeScope);
    EXPECT_EQ(o.minSize, 1024);
    EXPECT_EQ(o.maxSize, 3145728000);
    EXPECT_TRUE(o.ExcludeType);
    // With both boxes checked and both lists empty, the exclude flag is stored true and the
    // include flag false.
    EXPECT_FALSE(o.includeType);
    EXPECT_FALSE(o.doNotSearchZeroFile);
    EXPECT_TRUE(o.sameMP3Artist);
    EXPECT_FALSE(app->state.flags.showChart);
    EXPECT_FALSE(app->state.flags.moveWithFolderStructure); // what the hidden box held
    const SettingFields& fields = app->state.settingFields;
    EXPECT_EQ(fields.minEditText, "1");
    EXPECT_EQ(fields.maxEditText, "3000");
    EXPECT_EQ(fields.minScopeType, 1);
    EXPECT_EQ(fields.maxScopeType, 2);
}

TEST_F(SettingDialogTest, EmptySizesWithTheScopeOffTakeTheirDefaults) {
    openSettings();
    setSize(false, "", 0, "", 3);
    form().Button1->click();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(app->state.options.minSize, 0);
    // Empty sizes with the scope off are stored as 0 and 1048576 even with GB chosen, and the
    // edits are filled in with "0" and "1024".
    EXPECT_EQ(app->state.options.maxSize, 1048576);
    EXPECT_EQ(form().Edit2->text(), "0");
    EXPECT_EQ(form().Edit3->text(), "1024");
    EXPECT_EQ(app->state.settingFields.minEditText, "0");
    EXPECT_EQ(app->state.settingFields.maxEditText, "1024");
    // The fields stay disabled because the size scope is still off.
    EXPECT_FALSE(form().Edit2->isEnabled());
}

TEST_F(SettingDialogTest, AddingTypes) {
    openSettings();
    QPushButton* addExcluded = form().cxButton1;
    QPushButton* addIncluded = form().cxButton3;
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
    EXPECT_EQ(entries(form().ListView1), (QStringList{"*.doc", "*.DOC", "*.doc.txt", "*.my doc"}));
    EXPECT_EQ(entries(form().ListView2), QStringList{"*.mp3"});
    for (const auto& box : boxes->shown) {
        EXPECT_EQ(box.buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(box.icon, Dialogs::Icon::None);
    }

    // Delete takes every selected entry.
    form().ListView1->item(0)->setSelected(true);
    // Delete removes both selected rows in one click.
    form().ListView1->item(1)->setSelected(true);
    form().cxButton2->click();
    EXPECT_EQ(entries(form().ListView1), (QStringList{"*.doc.txt", "*.my doc"}));

    form().CheckBox7->setChecked(true);
    form().Button1->click();
    // Save drops the leading star of each entry and joins them: ".doc.txt" followed by ".my doc".
    EXPECT_EQ(app->state.options.excludeTypeStr, ".doc.txt.my doc");
    EXPECT_EQ(app->state.options.includeTypeStr, ".mp3");
    EXPECT_TRUE(app->state.options.includeType);
    form().LoadSetting();
    // Reloading splits on dots and spaces, so the two saved entries come back as four, including a
    // second "*.doc".
    EXPECT_EQ(entries(form().ListView1), (QStringList{"*.doc", "*.txt", "*.my", "*.doc"}));
}

TEST_F(SettingDialogTest, SizeFieldsTakeDigitsAndDotsOnlyFourAtMost) {
    openSettings();
    form().CheckBox4->setChecked(true);
    // setChecked alone does not run the enabling handler, so it is called directly to enable the
    // edits before typing.
    form().checkBox4Set();
    form().Edit2->clear();
    typeInto(form().Edit2, "12a.x3");
    // Letters are dropped as they are typed, and the dot is kept.
    EXPECT_EQ(form().Edit2->text(), "12.3");
    form().Edit3->clear();
    typeInto(form().Edit3, "123456");
    // Typing stops at four characters.
    EXPECT_EQ(form().Edit3->text(), "1234");
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(form().Edit3, &backspace);
    EXPECT_EQ(form().Edit3->text(), "123");
    // A longer stored text is shown whole.
    app->state.settingFields.minEditText = "123456";
    // The four-character limit applies only to typing: a longer stored text is loaded in full.
    form().LoadSetting();
    EXPECT_EQ(form().Edit2->text(), "123456");
}

TEST_F(SettingDialogTest, ChoosingAMinimumUnitStoresTheSizeFieldsAtOnce) {
    openSettings();
    const ScanOptions before = app->state.options;
    setSize(true, "5", 0, "7", 1);
    // setCurrentIndex does not emit activated, so the signal a user's choice would send is emitted
    // by hand.
    form().ComboBox2->setCurrentIndex(2);
    emit form().ComboBox2->activated(2);
    // The form is cancelled, but the size fields were already stored when the unit was chosen.
    form().LbSpeedButton1->click();
    const SettingFields& fields = app->state.settingFields;
    EXPECT_EQ(fields.minEditText, "5");
    EXPECT_EQ(fields.maxEditText, "7");
    EXPECT_EQ(fields.minScopeType, 2);
    EXPECT_EQ(fields.maxScopeType, 1);
    // The options behind the fields are not touched until Save.
    EXPECT_EQ(app->state.options.minSize, before.minSize);
    EXPECT_EQ(app->state.options.maxSize, before.maxSize);
    EXPECT_EQ(app->state.options.SizeScope, before.SizeScope);

    // A unit typed that names none counts as no unit: the maximum keeps its default.
    activateMainWindow();
    // The form is reopened so the second part starts from freshly loaded controls.
    openSettings();
    setSize(true, "1", 0, "2", 0);
    // "bytes" matches no item, so the stored unit is -1 and the maximum of 2 falls back to
    // 1048576.
    form().ComboBox3->setEditText("bytes");
    form().Button1->click();
    EXPECT_EQ(app->state.options.maxSize, 1048576);
    EXPECT_EQ(app->state.settingFields.maxScopeType, -1);
}

TEST_F(SettingDialogTest, ScopeBoxesEnableTheirFieldsOnMouseReleaseOnly) {
    openSettings();
    ASSERT_FALSE(form().CheckBox3->isChecked());
    mouseToggle(form().CheckBox3);
    EXPECT_TRUE(form().CheckBox3->isChecked());
    // A mouse release on the date scope box enables both pickers.
    EXPECT_TRUE(form().DateTimePicker1->isEnabled());
    EXPECT_TRUE(form().DateTimePicker2->isEnabled());
    keyToggle(form().CheckBox3);
    EXPECT_FALSE(form().CheckBox3->isChecked());
    // The keyboard unchecks the box but does not disable the pickers.
    EXPECT_TRUE(form().DateTimePicker1->isEnabled());

    mouseToggle(form().CheckBox4);
    EXPECT_TRUE(form().CheckBox4->isChecked());
    EXPECT_TRUE(form().Edit2->isEnabled());
    EXPECT_TRUE(form().ComboBox3->isEnabled());
    keyToggle(form().CheckBox4);
    EXPECT_FALSE(form().CheckBox4->isChecked());
    EXPECT_TRUE(form().Edit3->isEnabled());
    mouseToggle(form().CheckBox4);
    mouseToggle(form().CheckBox4);
    // Two mouse toggles from unchecked end unchecked, and the second release disables the size
    // fields.
    EXPECT_FALSE(form().Edit3->isEnabled());
}

} // namespace
