/*
 * Runs the same checks once per skin: the fixture triggers that skin's menu command before each
 * test, and the tests then judge the main window, the folder and settings dialogs, every window
 * made at start, the menu bar, the toolbar and bare check boxes. The contrast helpers return lists
 * of findings, and an empty list passes. The parameter is the stored skin index, with -1 for no
 * skin.
 */
#include "gui/platform/Skins.h"

#include "gui/results/ResultWindow.h"
#include "gui/support/Contrast.h"
#include "gui/support/UserInput.h"
#include "gui/support/WindowsFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// The int parameter runs from -1 to 5. Adding 1 turns it into a position in the command and name
// tables, so -1 picks "noSkinAction" and 2 picks "blueSkinAction".
class SkinsTest : public WindowsFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        startScripted();
        static const char* const commands[] = {
            "noSkinAction",    "purpleSkinAction", "blackSkinAction", "blueSkinAction",
            "whiteSkinAction", "greenSkinAction",  "redSkinAction"};
        child<QAction>(main(), commands[GetParam() + 1])->trigger();
        // Checks that the command stored the parameter as the skin index, so a mismatched table
        // fails here rather than in every test.
        ASSERT_EQ(app->settings().values().flags.skinIndex, GetParam());
    }

    MainWindow& main() { return *app->mainWindow(); }

    void fillResultList() {
        // Three groups of two rows, a.txt and b.txt in "/data/<group>/", give six rows.
        // showNewScanResult then puts them on screen, so the list has text to judge.
        for (int group = 1; group <= 3; ++group) {
            for (const char* name : {"a.txt", "b.txt"}) {
                addRow(name, "/data/" + std::to_string(group) + "/", group);
            }
        }
        app->results().showNewScanResult();
    }

    // Skin None is the platform's own palette, whatever that makes of it.
    static void expectLegible(QWidget* window) {
        if (GetParam() < 0) {
            return;
        }
        const std::vector<ColourFinding> findings = lowContrastTexts(window);
        EXPECT_TRUE(findings.empty()) << describe(findings).toStdString();
    }
    static void expectDisabledLook(QWidget* window) {
        const std::vector<ColourFinding> findings = sameLookWhenDisabled(window);
        EXPECT_TRUE(findings.empty()) << describe(findings).toStdString();
    }
};

TEST_P(SkinsTest, MainWindowIsLegibleAndShowsWhatIsDisabled) {
    fillResultList();
    expectLegible(app->mainWindow());
    expectDisabledLook(app->mainWindow());
}

TEST_P(SkinsTest, FolderPageIsLegibleAndShowsWhatIsDisabled) {
    openFolderPage();
    // Queues the test folder as the one the scripted dialogs hand back, so the add button puts a
    // row in the dialog before it is judged.
    boxes->folders.push_back(QString::fromStdString(dir("")));
    child<QPushButton>(page(), "addButton")->click();
    expectLegible(&find<ScanFoldersDialog>("scanFoldersDialog"));
    expectDisabledLook(&find<ScanFoldersDialog>("scanFoldersDialog"));
}

TEST_P(SkinsTest, SettingsDialogIsLegibleAndShowsWhatIsDisabled) {
    openSettings();
    expectDisabledLook(&settings()); // both scopes off: pickers and size fields disabled
    // Both scopes on: every field is enabled and must be legible.
    const std::pair<const char*, const char*> scopes[] = {{"dateScopeCheck", "fromDateEdit"},
                                                          {"sizeScopeCheck", "minSizeEdit"}};
    for (const auto& [scope, field] : scopes) {
        auto* box = child<QCheckBox>(settings(), scope);
        // Each box must start unchecked, or the click would switch its scope off instead of on.
        ASSERT_FALSE(box->isChecked());
        // Clicks 6 pixels from the left edge at mid height, so the change arrives as user input
        // rather than through setChecked.
        clickAt(box, QPoint(6, box->height() / 2));
        ASSERT_TRUE(child<QWidget>(settings(), field)->isEnabled()) << field;
    }
    expectLegible(&settings());
}

TEST_P(SkinsTest, EveryWindowIsLegible) {
    for (QWidget* window : app->windowsInCreationOrder()) {
        SCOPED_TRACE(window->objectName().toStdString());
        expectLegible(window);
    }
}

// The menu bar draws its items itself: a disabled one must look different.
TEST_P(SkinsTest, DisabledMenusLookDisabled) {
    QMenuBar* bar = main().menuBar();
    QAction* file = child<QMenu>(main(), "fileMenu")->menuAction();
    // Grabs only the File item's rectangle, before and after disabling it. Identical images mean
    // the skin draws both states alike.
    const QRect item = bar->actionGeometry(file);
    const QImage enabled = bar->grab(item).toImage();
    file->setEnabled(false);
    const QImage disabled = bar->grab(item).toImage();
    EXPECT_NE(enabled, disabled);
}

// At the default size every toolbar button shows; none hides behind an overflow arrow.
TEST_P(SkinsTest, EveryToolbarButtonShowsAtTheDefaultSize) {
    // Lets pending layout run, so the toolbar has decided which buttons fit before their
    // visibility is read.
    QCoreApplication::processEvents();
    // "qt_toolbar_ext_button" is the object name Qt gives a toolbar's overflow arrow. The arrow
    // stays hidden while every button fits.
    const auto* extension =
        child<QToolBar>(main(), "mainToolBar")
            ->findChild<QToolButton*>("qt_toolbar_ext_button", Qt::FindDirectChildrenOnly);
    ASSERT_NE(extension, nullptr);
    EXPECT_FALSE(extension->isVisible());
    for (const char* name :
         {"findDuplicatesButton", "settingsButton", "chartsButton", "logButton", "exitButton"}) {
        EXPECT_TRUE(child<QToolButton>(main(), name)->isVisible()) << name;
    }
}

// An empty check box or radio button must show where it is: some pixel of it stands at
// least 3:1 against the window, as a control's outline should.
TEST_P(SkinsTest, EmptyCheckBoxesAndRadioButtonsShow) {
    QWidget window;
    for (const QAbstractButton* button : showEmptyControls(window)) {
        EXPECT_GE(strongestContrast(button), 3.0) << button->metaObject()->className();
    }
}

std::string skinName(const ::testing::TestParamInfo<int>& info) {
    static const char* const names[] = {"None", "Purple", "Black", "Blue", "White", "Green", "Red"};
    return names[info.param + 1];
}

// Seven values, one per skin including None. skinName applies the same +1 offset to name each run.
INSTANTIATE_TEST_SUITE_P(EverySkin, SkinsTest, ::testing::Values(-1, 0, 1, 2, 3, 4, 5), skinName);

} // namespace
