#include "core/platform/DosDateTime.h"
#include "gui/support/WindowsFixture.h"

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

QStringList entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

int32_t dos(int year, int month, int day, int hour, int minute, int second) {
    return packDosDateTime({year, month, day, hour, minute, second});
}

QDateTime at(int year, int month, int day, int hour, int minute, int second) {
    return {QDate(year, month, day), QTime(hour, minute, second)};
}

class SettingsDialogTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        startScripted();
    }

    SettingsDialog& form() { return settings(); }

    void setSize(bool scope, const QString& min, int minUnit, const QString& max, int maxUnit) {
        form().sizeScopeCheck->setChecked(scope);
        form().minSizeEdit->setText(min);
        form().minSizeUnitBox->setCurrentIndex(minUnit);
        form().maxSizeEdit->setText(max);
        form().maxSizeUnitBox->setCurrentIndex(maxUnit);
    }

    // Adds a type through the input box; returns the message shown, if any.
    QString add(QPushButton* addButton, const std::optional<QString>& typed) {
        boxes->inputs.push_back(typed);
        boxes->answers = {Button::Ok};
        const size_t before = boxes->shown.size();
        addButton->click();
        boxes->answers.clear();
        return boxes->shown.size() > before ? boxes->shown.back().text : QString();
    }

    void click(QWidget* widget, QEvent::Type type) {
        const QPoint pos(6, widget->height() / 2);
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
    void mouseToggle(QWidget* box) {
        click(box, QEvent::MouseButtonPress);
        click(box, QEvent::MouseButtonRelease);
    }
    void keyToggle(QWidget* box) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QCoreApplication::sendEvent(box, &press);
        QCoreApplication::sendEvent(box, &release);
    }
};

TEST_F(SettingsDialogTest, ControlsBeforeTheFirstShowing) {
    ASSERT_TRUE(app->state.options.skipHiddenFiles);
    EXPECT_EQ(form().windowTitle(), "Settings");
    EXPECT_FALSE(form().skipHiddenFilesCheck->isChecked());
    const std::pair<QAbstractButton*, const char*> captions[] = {
        {form().skipSystemFoldersCheck, "Do not scan system folder"},
        {form().skipHiddenFilesCheck, "Do not scan hidden files"},
        {form().dateScopeCheck, "File Date Scope:"},
        {form().sizeScopeCheck, "File Size Scope:"},
        {form().showChartCheck, "Show charts when scan is finished"},
        {form().excludeTypesCheck, "Do not scan the following file types:"},
        {form().includeTypesCheck, "Only scan the following file types:"},
        {form().mp3TitleCheck, "Title"},
        {form().mp3ArtistCheck, "Artist"},
        {form().mp3AlbumCheck, "Album"},
        {form().addExcludeTypeButton, "Add"},
        {form().deleteExcludeTypeButton, "Delete"},
        {form().addIncludeTypeButton, "Add"},
        {form().deleteIncludeTypeButton, "Delete"},
        {form().saveButton, "Save"},
        {form().cancelButton, "Cancel"}};
    for (const auto& [control, caption] : captions) {
        EXPECT_EQ(control->text(), caption);
        EXPECT_FALSE(control->isChecked()) << caption;
    }
    EXPECT_EQ(form().mp3TagGroup->title(), "MP3 Tag");
    EXPECT_EQ(form().dateToLabel->text(), "to");
    EXPECT_EQ(form().sizeToLabel->text(), "to");
    EXPECT_EQ(form().minSizeEdit->text(), "0");
    EXPECT_EQ(form().maxSizeEdit->text(), "10");
    EXPECT_EQ(form().minSizeUnitBox->currentText(), "Byte");
    EXPECT_EQ(form().maxSizeUnitBox->currentText(), "GB");
    QStringList units;
    for (int i = 0; i < form().minSizeUnitBox->count(); ++i) {
        units << form().minSizeUnitBox->itemText(i);
    }
    EXPECT_EQ(units, (QStringList{"Byte", "KB", "MB", "GB"}));
    EXPECT_TRUE(form().minSizeUnitBox->isEditable());
    for (const QWidget* field : std::initializer_list<const QWidget*>{
             form().fromDateEdit, form().toDateEdit, form().minSizeEdit, form().maxSizeEdit,
             form().minSizeUnitBox, form().maxSizeUnitBox}) {
        EXPECT_FALSE(field->isEnabled()) << field->objectName().toStdString();
    }
    EXPECT_EQ(form().excludeTypesList->count(), 0);
    EXPECT_EQ(form().includeTypesList->count(), 0);
    EXPECT_TRUE(form().upgradeAtStartCheck->isHidden());
    EXPECT_TRUE(form().moveWithFolderStructureCheck->isHidden());
}

TEST_F(SettingsDialogTest, ShowingLoadsTheOptions) {
    ScanOptions& o = app->state.options;
    o.skipSystemFolders = false;
    o.filterByDate = true;
    o.dateFrom = dos(2021, 3, 4, 5, 6, 8);
    o.dateTo = 0; // leaves its picker as it was
    o.filterBySize = true;
    o.skipTypeList = ".doc.txt";
    o.onlyTypeList = "my doc";
    o.skipTypes = true;
    o.sameMp3Title = false;
    o.sameMp3Album = true;
    app->state.sizeScopeFields = {"5", "3000", 1, 2};
    app->state.flags.showChart = false;
    app->state.flags.moveWithFolderStructure = true;
    const QDateTime before = form().toDateEdit->dateTime();
    app->mainWindow->settingsAction->trigger();
    ASSERT_TRUE(processUntil([this] { return form().isActiveWindow(); }));

    EXPECT_FALSE(form().skipSystemFoldersCheck->isChecked());
    EXPECT_TRUE(form().skipHiddenFilesCheck->isChecked());
    EXPECT_TRUE(form().dateScopeCheck->isChecked());
    EXPECT_EQ(form().fromDateEdit->dateTime(), at(2021, 3, 4, 5, 6, 8));
    EXPECT_EQ(form().toDateEdit->dateTime(), before);
    EXPECT_TRUE(form().fromDateEdit->isEnabled());
    EXPECT_TRUE(form().maxSizeEdit->isEnabled());
    EXPECT_EQ(entries(form().excludeTypesList), (QStringList{"*.doc", "*.txt"}));
    EXPECT_EQ(entries(form().includeTypesList), (QStringList{"*.my", "*.doc"}));
    EXPECT_EQ(form().minSizeEdit->text(), "5");
    EXPECT_EQ(form().maxSizeEdit->text(), "3000");
    EXPECT_EQ(form().minSizeUnitBox->currentText(), "KB");
    EXPECT_EQ(form().maxSizeUnitBox->currentText(), "MB");
    EXPECT_TRUE(form().excludeTypesCheck->isChecked());
    EXPECT_FALSE(form().includeTypesCheck->isChecked());
    EXPECT_FALSE(form().showChartCheck->isChecked());
    EXPECT_TRUE(form().upgradeAtStartCheck->isChecked());
    EXPECT_TRUE(form().moveWithFolderStructureCheck->isChecked());
    EXPECT_FALSE(form().mp3TitleCheck->isChecked());
    EXPECT_FALSE(form().mp3ArtistCheck->isChecked());
    EXPECT_TRUE(form().mp3AlbumCheck->isChecked());
}

TEST_F(SettingsDialogTest, ComingBackFromTheMainWindowDiscardsWhatWasNotSaved) {
    openSettings();
    form().skipSystemFoldersCheck->setChecked(false);
    activateMainWindow();
    form().activateWindow();
    ASSERT_TRUE(processUntil([this] { return form().isActiveWindow(); }));
    EXPECT_TRUE(form().skipSystemFoldersCheck->isChecked());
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
        form().dateScopeCheck->setChecked(c.dateScope);
        form().fromDateEdit->setDateTime(c.first);
        form().toDateEdit->setDateTime(second);
        setSize(c.sizeScope, c.min, c.minUnit, c.max, c.maxUnit);
        form().skipSystemFoldersCheck->setChecked(!before.skipSystemFolders);
        boxes->shown.clear();
        boxes->answers = {Button::Ok};
        form().saveButton->click();
        ASSERT_EQ(boxes->shown.size(), 1u) << c.what;
        EXPECT_EQ(boxes->shown[0].text, c.message) << c.what;
        EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::None);
        EXPECT_TRUE(form().isVisible()) << c.what;
        EXPECT_EQ(app->state.options.skipSystemFolders, before.skipSystemFolders) << c.what;
        EXPECT_EQ(app->state.options.minSize, before.minSize) << c.what;
        EXPECT_EQ(app->state.options.maxSize, before.maxSize) << c.what;
        EXPECT_EQ(app->state.options.dateFrom, before.dateFrom) << c.what;
        EXPECT_EQ(form().maxSizeEdit->text(), c.max) << c.what;
    }
    // Cancel after a refused Save: still nothing stored.
    form().cancelButton->click();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(app->state.options.maxSize, before.maxSize);
    EXPECT_EQ(app->state.options.skipSystemFolders, before.skipSystemFolders);
}

TEST_F(SettingsDialogTest, SaveStoresTheControls) {
    openSettings();
    form().skipSystemFoldersCheck->setChecked(false);
    form().skipHiddenFilesCheck->setChecked(false);
    form().dateScopeCheck->setChecked(false); // the dates are taken all the same
    form().fromDateEdit->setDateTime(at(2024, 2, 29, 23, 59, 59));
    form().toDateEdit->setDateTime(at(2023, 1, 1, 0, 0, 0));
    setSize(true, "1", 1, "3000", 2);
    form().excludeTypesCheck->setChecked(true); // with an empty list
    form().includeTypesCheck->setChecked(true); // with an empty list
    form().showChartCheck->setChecked(false);
    form().mp3ArtistCheck->setChecked(true);
    app->state.flags.moveWithFolderStructure = true; // changed since the dialog loaded
    app->state.options.skipEmptyFiles = true;
    form().saveButton->click();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_FALSE(form().isVisible());
    const ScanOptions& o = app->state.options;
    EXPECT_FALSE(o.skipSystemFolders);
    EXPECT_FALSE(o.skipHiddenFiles);
    EXPECT_FALSE(o.filterByDate);
    EXPECT_EQ(o.dateFrom, dos(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(o.dateTo, dos(2023, 1, 1, 0, 0, 0));
    EXPECT_TRUE(o.filterBySize);
    EXPECT_EQ(o.minSize, 1024);
    EXPECT_EQ(o.maxSize, 3145728000);
    EXPECT_TRUE(o.skipTypes);
    EXPECT_FALSE(o.onlyTypes);
    EXPECT_FALSE(o.skipEmptyFiles);
    EXPECT_TRUE(o.sameMp3Artist);
    EXPECT_FALSE(app->state.flags.showChart);
    EXPECT_FALSE(app->state.flags.moveWithFolderStructure); // what the hidden box held
    const SizeScopeFields& fields = app->state.sizeScopeFields;
    EXPECT_EQ(fields.minSizeText, "1");
    EXPECT_EQ(fields.maxSizeText, "3000");
    EXPECT_EQ(fields.minSizeUnit, 1);
    EXPECT_EQ(fields.maxSizeUnit, 2);
}

TEST_F(SettingsDialogTest, EmptySizesWithTheScopeOffTakeTheirDefaults) {
    openSettings();
    setSize(false, "", 0, "", 3);
    form().saveButton->click();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(app->state.options.minSize, 0);
    EXPECT_EQ(app->state.options.maxSize, 1048576);
    EXPECT_EQ(form().minSizeEdit->text(), "0");
    EXPECT_EQ(form().maxSizeEdit->text(), "1024");
    EXPECT_EQ(app->state.sizeScopeFields.minSizeText, "0");
    EXPECT_EQ(app->state.sizeScopeFields.maxSizeText, "1024");
    EXPECT_FALSE(form().minSizeEdit->isEnabled());
}

TEST_F(SettingsDialogTest, AddingTypes) {
    openSettings();
    QPushButton* addExcluded = form().addExcludeTypeButton;
    QPushButton* addIncluded = form().addIncludeTypeButton;
    EXPECT_EQ(add(addExcluded, "doc"), "");
    ASSERT_EQ(boxes->prompts.size(), 1u);
    EXPECT_TRUE(boxes->prompts[0].title.isEmpty());
    EXPECT_EQ(boxes->prompts[0].prompt, "Please input file type");
    EXPECT_TRUE(boxes->prompts[0].text.isEmpty());
    EXPECT_EQ(add(addExcluded, ".doc"), "*.doc already exists!");
    EXPECT_EQ(add(addExcluded, "DOC"), "");
    EXPECT_EQ(add(addExcluded, "*.doc"), "'*.doc' is not the correct file type");
    EXPECT_EQ(add(addExcluded, "a/b"), "'a/b' is not the correct file type");
    EXPECT_EQ(add(addExcluded, "."), "File type must be as '*.xxx'");
    EXPECT_EQ(add(addExcluded, ""), "");
    EXPECT_EQ(add(addExcluded, std::nullopt), "");
    EXPECT_EQ(add(addIncluded, "doc"), "*.doc already exists in \"Do Not Scan Types\"!");
    EXPECT_EQ(add(addIncluded, "mp3"), "");
    EXPECT_EQ(add(addExcluded, "mp3"), "*.mp3 already exists in \"Only Scan Types\"!");
    EXPECT_EQ(add(addExcluded, "doc.txt"), "");
    EXPECT_EQ(add(addExcluded, "my doc"), "");
    EXPECT_EQ(entries(form().excludeTypesList),
              (QStringList{"*.doc", "*.DOC", "*.doc.txt", "*.my doc"}));
    EXPECT_EQ(entries(form().includeTypesList), QStringList{"*.mp3"});
    for (const auto& box : boxes->shown) {
        EXPECT_EQ(box.buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(box.icon, Dialogs::Icon::None);
    }

    // Delete takes every selected entry.
    form().excludeTypesList->item(0)->setSelected(true);
    form().excludeTypesList->item(1)->setSelected(true);
    form().deleteExcludeTypeButton->click();
    EXPECT_EQ(entries(form().excludeTypesList), (QStringList{"*.doc.txt", "*.my doc"}));

    form().includeTypesCheck->setChecked(true);
    form().saveButton->click();
    EXPECT_EQ(app->state.options.skipTypeList, ".doc.txt.my doc");
    EXPECT_EQ(app->state.options.onlyTypeList, ".mp3");
    EXPECT_TRUE(app->state.options.onlyTypes);
    form().loadControls();
    EXPECT_EQ(entries(form().excludeTypesList), (QStringList{"*.doc", "*.txt", "*.my", "*.doc"}));
}

TEST_F(SettingsDialogTest, SizeFieldsTakeDigitsAndDotsOnlyFourAtMost) {
    openSettings();
    form().sizeScopeCheck->setChecked(true);
    form().enableSizeFields();
    form().minSizeEdit->clear();
    typeInto(form().minSizeEdit, "12a.x3");
    EXPECT_EQ(form().minSizeEdit->text(), "12.3");
    form().maxSizeEdit->clear();
    typeInto(form().maxSizeEdit, "123456");
    EXPECT_EQ(form().maxSizeEdit->text(), "1234");
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(form().maxSizeEdit, &backspace);
    EXPECT_EQ(form().maxSizeEdit->text(), "123");
    // A longer stored text is shown whole.
    app->state.sizeScopeFields.minSizeText = "123456";
    form().loadControls();
    EXPECT_EQ(form().minSizeEdit->text(), "123456");
}

TEST_F(SettingsDialogTest, ChoosingAMinimumUnitStoresTheSizeFieldsAtOnce) {
    openSettings();
    const ScanOptions before = app->state.options;
    setSize(true, "5", 0, "7", 1);
    form().minSizeUnitBox->setCurrentIndex(2);
    emit form().minSizeUnitBox->activated(2);
    form().cancelButton->click();
    const SizeScopeFields& fields = app->state.sizeScopeFields;
    EXPECT_EQ(fields.minSizeText, "5");
    EXPECT_EQ(fields.maxSizeText, "7");
    EXPECT_EQ(fields.minSizeUnit, 2);
    EXPECT_EQ(fields.maxSizeUnit, 1);
    EXPECT_EQ(app->state.options.minSize, before.minSize);
    EXPECT_EQ(app->state.options.maxSize, before.maxSize);
    EXPECT_EQ(app->state.options.filterBySize, before.filterBySize);

    // A unit typed that names none counts as no unit: the maximum keeps its default.
    activateMainWindow();
    openSettings();
    setSize(true, "1", 0, "2", 0);
    form().maxSizeUnitBox->setEditText("bytes");
    form().saveButton->click();
    EXPECT_EQ(app->state.options.maxSize, 1048576);
    EXPECT_EQ(app->state.sizeScopeFields.maxSizeUnit, -1);
}

TEST_F(SettingsDialogTest, ScopeBoxesEnableTheirFieldsOnMouseReleaseOnly) {
    openSettings();
    ASSERT_FALSE(form().dateScopeCheck->isChecked());
    mouseToggle(form().dateScopeCheck);
    EXPECT_TRUE(form().dateScopeCheck->isChecked());
    EXPECT_TRUE(form().fromDateEdit->isEnabled());
    EXPECT_TRUE(form().toDateEdit->isEnabled());
    keyToggle(form().dateScopeCheck);
    EXPECT_FALSE(form().dateScopeCheck->isChecked());
    EXPECT_TRUE(form().fromDateEdit->isEnabled());

    mouseToggle(form().sizeScopeCheck);
    EXPECT_TRUE(form().sizeScopeCheck->isChecked());
    EXPECT_TRUE(form().minSizeEdit->isEnabled());
    EXPECT_TRUE(form().maxSizeUnitBox->isEnabled());
    keyToggle(form().sizeScopeCheck);
    EXPECT_FALSE(form().sizeScopeCheck->isChecked());
    EXPECT_TRUE(form().maxSizeEdit->isEnabled());
    mouseToggle(form().sizeScopeCheck);
    mouseToggle(form().sizeScopeCheck);
    EXPECT_FALSE(form().maxSizeEdit->isEnabled());
}

} // namespace
