/*
 * Drives the folder-selection page of the scan dialog through its real widgets, with dialogs
 * scripted by `boxes`. `boxes` hands out queued folder-browser answers and message-box replies in
 * order, and it records every message box shown. SetUp turns scripting on before any test clicks.
 * Tests then add folders by Add (browse), by dropped URLs or by the row menu. They check the list
 * both as displayed text (rowTexts) and as the stored path bytes (folderRows). Widgets are looked
 * up by object name under page(), so renaming one in the page breaks these helpers, and
 * questionA/questionB must match the page's confirmation texts character for character.
 */
#include "gui/results/ResultWindow.h"
#include "gui/scan/ExcludedFoldersDialog.h"
#include "gui/support/Drops.h"
#include "gui/support/UserInput.h"
#include "gui/support/WindowsFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QUrl>

namespace {

using Button = Dialogs::Button;

// Builds the question asked when the new folder `n` lies inside the listed folder `r`. The double
// space and the "\r\n ," are kept as the page writes them, because callers compare whole strings.
// For example, questionA("/data/sub/", "/data/") is the text for browsing /data/sub under a listed
// /data/.
std::string questionA(const std::string& n, const std::string& r) {
    return "Folder \"" + n + "\" exists  in \"" + r + "\"\r\n ,Are you sure to select Folder \"" +
           n + "\" instead of the entire \"" + r + "\" ?";
}

// Builds the question asked when the new folder `n` contains listed folders. Mind the argument
// order, which is the reverse of questionA: `j` is the contained rows joined by ", " in list
// order, and `n` is the new, containing folder.
std::string questionB(const std::string& j, const std::string& n) {
    return "Folder \"" + j + "\" exists  in \"" + n + "\"\r\n ,Are you sure to select Folder \"" +
           n + "\" instead of the  \"" + j + "\" ?";
}

class FolderPageTest : public WindowsFixture {
protected:
    // startScripted must follow the base SetUp and come before any click, or the page would open
    // real dialogs.
    void SetUp() override {
        WindowsFixture::SetUp();
        startScripted();
    }

    QPushButton* button(const char* name) { return child<QPushButton>(page(), name); }
    QTreeWidget* folderList() { return child<QTreeWidget>(page(), "folderList"); }
    QMenu* rowMenu() { return child<QMenu>(page(), "rowMenu"); }
    QAction* deleteFolderAction() { return child<QAction>(page(), "deleteFolderAction"); }
    QLabel* statusPanel() { return child<QLabel>(page(), "statusPanel"); }
    QComboBox* compareModeCombo() { return child<QComboBox>(page(), "compareModeCombo"); }
    QSlider* speedSlider() { return child<QSlider>(page(), "speedSlider"); }

    // Each click on Add takes the next queued answer. Pushing std::nullopt instead, as the test of
    // trailing slashes does, plays a cancelled browser that adds nothing.
    void browse(const QString& folder) {
        boxes->folders.push_back(folder);
        button("addButton")->click();
    }

    // Over the folder list; the page must be shown.
    bool drop(const QList<QUrl>& urls) { return dragAndDrop(folderList(), urls); }

    // Returns every message text shown so far, in order, and expects each box to have been a
    // Yes/No question. Callers compare the whole sequence, so one extra or missing question fails
    // the check.
    QStringList questions() const {
        QStringList texts;
        for (const auto& box : boxes->shown) {
            EXPECT_EQ(box.buttons, Dialogs::Buttons::YesNo);
            EXPECT_EQ(box.icon, Dialogs::Icon::Question);
            texts << box.text;
        }
        return texts;
    }

    // The press goes to the viewport because that is where the list's items are hit-tested, in the
    // coordinates that visualItemRect returns.
    void rightClick(const QPoint& pos) {
        mouse(folderList()->viewport(), QEvent::MouseButtonPress, pos, Qt::RightButton);
    }
    QPoint rowCentre(int row) {
        QTreeWidget* list = folderList();
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
    void select(int row) { folderList()->setCurrentItem(folderList()->topLevelItem(row)); }
};

// Checks the state before the page is ever opened: the dialog and the exclusion dialog both exist
// but are hidden.
TEST_F(FolderPageTest, DialogPageAndControls) {
    ScanFoldersDialog& dialog = find<ScanFoldersDialog>("scanFoldersDialog");
    EXPECT_EQ(dialog.windowTitle(), "Select Folders to Scan Duplicates");
    EXPECT_EQ(page().parentWidget(), child<QWidget>(dialog, "pagePanel"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(find<ExcludedFoldersDialog>("excludedFoldersDialog").windowTitle(),
              "Exclude Floders");
    EXPECT_FALSE(find<ExcludedFoldersDialog>("excludedFoldersDialog").isVisible());

    const std::pair<const char*, const char*> buttons[] = {{"addButton", "Add Folder"},
                                                           {"removeButton", "Delete"},
                                                           {"clearButton", "Clear"},
                                                           {"cancelButton", "Cancel"},
                                                           {"scanButton", "Scan"}};
    for (const auto& [name, caption] : buttons) {
        EXPECT_EQ(button(name)->text(), caption);
    }
    // Remove and Clear start enabled while Scan does not, so only Scan starts out tied to having
    // rows.
    EXPECT_TRUE(button("addButton")->isEnabled());
    EXPECT_TRUE(button("removeButton")->isEnabled());
    EXPECT_TRUE(button("clearButton")->isEnabled());
    EXPECT_FALSE(button("scanButton")->isEnabled());

    EXPECT_EQ(folderList()->columnCount(), 1);
    EXPECT_EQ(folderList()->headerItem()->text(0), "Folders");
    EXPECT_EQ(folderList()->toolTip(), "Drag and drop folders here from your file manager");
    QStringList modes;
    for (int i = 0; i < compareModeCombo()->count(); ++i) {
        modes << compareModeCombo()->itemText(i);
    }
    // This order is the one ScanDriverTest relies on when it sets a mode by index (number minus
    // one).
    EXPECT_EQ(modes, (QStringList{"Name", "Name+Size(Fast)", "Name+CRC(Exact)", "CRC(Same Content)",
                                  "CRC Sampling", "Size", "Mp3 Tag"}));
    EXPECT_FALSE(compareModeCombo()->isEditable());
    EXPECT_EQ(speedSlider()->minimum(), 0);
    EXPECT_EQ(speedSlider()->maximum(), 2);
    EXPECT_EQ(speedSlider()->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(child<QLabel>(page(), "compareModeLabel")->text(), "Compare Mode:");
    EXPECT_EQ(child<QLabel>(page(), "speedLabel")->text(), "Scan Speed:");
    EXPECT_EQ(child<QLabel>(page(), "slowLabel")->text(), "Slow");
    EXPECT_EQ(child<QLabel>(page(), "fastLabel")->text(), "Fast");
    EXPECT_EQ(statusPanel()->text(), "Please select folders to scan duplicates.");
    EXPECT_EQ(rowMenu()->actions(), QList<QAction*>{deleteFolderAction()});
    EXPECT_EQ(deleteFolderAction()->text(), "Delete Folder");
}

// Both options are changed before the page opens, so the combo and slider must take them up on
// activation: CrcSampling shows as index 4, and Slow as slider position 0.
TEST_F(FolderPageTest, EachActivationShowsTheCurrentModeAndSpeed) {
    app->settings().change(
        [&](StoredSettings& s) { s.options.compareMode = CompareMode::CrcSampling; });
    app->settings().change([&](StoredSettings& s) { s.options.scanSpeed = ScanSpeed::Slow; });
    openFolderPage();
    EXPECT_EQ(compareModeCombo()->currentIndex(), 4);
    EXPECT_EQ(speedSlider()->value(), 0);
    EXPECT_EQ(statusPanel()->text(), "Please specify a directory.");

    // A choice changes the option at once: End picks the last mode, as a click in the list would.
    pressKey(compareModeCombo(), Qt::Key_End);
    // ASSERT, because if End did not move the combo, the option check below would compare against
    // an unchanged mode.
    ASSERT_EQ(compareModeCombo()->currentIndex(), 6);
    EXPECT_EQ(app->settings().values().options.compareMode, CompareMode::Mp3Tag);
    speedSlider()->setValue(1);
    EXPECT_EQ(app->settings().values().options.scanSpeed, ScanSpeed::Middle);

    button("cancelButton")->click();
    EXPECT_FALSE(find<ScanFoldersDialog>("scanFoldersDialog").isVisible());
    activateMainWindow();
    app->settings().change(
        [&](StoredSettings& s) { s.options.compareMode = CompareMode::NameSize; });
    // Reopening by the main window's action after setting NameSize shows index 1, so the page
    // rereads the stored mode on every activation instead of keeping its last combo value.
    child<QAction>(*app->mainWindow(), "findDuplicatesAction")->trigger();
    ASSERT_TRUE(processUntil(
        [this] { return find<ScanFoldersDialog>("scanFoldersDialog").isActiveWindow(); }));
    EXPECT_EQ(compareModeCombo()->currentIndex(), 1);
}

// Remove and Clear are disabled first so that the check can see the first added row enable them
// again.
TEST_F(FolderPageTest, BrowsedFoldersAreListedWithATrailingSlash) {
    button("removeButton")->setEnabled(false);
    button("clearButton")->setEnabled(false);
    browse("/data");
    EXPECT_EQ(rowTexts(), QStringList{"/data/"});
    ASSERT_EQ(boxes->browserTitles.size(), 1u);
    EXPECT_EQ(boxes->browserTitles[0], "Please select folders to scan duplicates.");
    EXPECT_EQ(statusPanel()->text(), "Press Start to Scan");
    EXPECT_TRUE(button("removeButton")->isEnabled());
    EXPECT_TRUE(button("clearButton")->isEnabled());
    EXPECT_TRUE(button("scanButton")->isEnabled());

    // "/data/" matches the listed "/data/" after normalising. The duplicate is reported only in
    // the main window's status bar, never in a box.
    browse("/data/"); // the same text again
    EXPECT_EQ(rowTexts(), QStringList{"/data/"});
    EXPECT_EQ(app->mainWindow()->statusText(), "This folder is already selected!");
    EXPECT_TRUE(boxes->shown.empty());

    boxes->folders.push_back(std::nullopt); // cancelled
    button("addButton")->click();
    // "/Data" differs only in case and still becomes its own row: rows are compared
    // case-sensitively.
    browse("/Data"); // another folder on this file system
    EXPECT_EQ(rowTexts(), (QStringList{"/data/", "/Data/"}));
    browse("/data2");
    EXPECT_EQ(rowTexts(), (QStringList{"/data/", "/Data/", "/data2/"}));
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(page().folderRows(), (std::vector<std::string>{"/data/", "/Data/", "/data2/"}));
}

// The folder names contain bytes that are not valid UTF-8. The browser hands them back with U+FFFD
// in place of each such byte, and the page must find the real name on disk and store its true
// bytes.
TEST_F(FolderPageTest, ABrowsedNameThatIsNoValidTextIsListedByItsRealBytes) {
    std::filesystem::create_directories(dir("one\xff/in\xfe"));
    std::filesystem::create_directories(dir("twin\xfe"));
    std::filesystem::create_directories(dir("twin\xfd"));
    // This name really contains an encoded U+FFFD. It must still resolve, even though it reads the
    // same as a replaced byte.
    std::filesystem::create_directories(dir("real\xef\xbf\xbd")); // a true U+FFFD
    const QString replaced(QChar::ReplacementCharacter);
    const QString tree = QString::fromStdString(dir(""));
    // As the folder browser gives them back: U+FFFD in place of each odd byte.
    browse(tree + "one" + replaced + "/in" + replaced);
    browse(tree + "real" + replaced);
    EXPECT_EQ(page().folderRows(),
              (std::vector<std::string>{dir("one\xff/in\xfe/"), dir("real\xef\xbf\xbd/")}));
    EXPECT_TRUE(boxes->shown.empty());

    // Two names show the same: which one was chosen cannot be told.
    boxes->answers = {Button::Ok};
    // Two folders on disk ("twin" plus different odd bytes) both read as "twin" followed by
    // U+FFFD. The page cannot tell which was picked, so it refuses with an Ok box and the row
    // count stays at 2.
    browse(tree + "twin" + replaced);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "\"" + tree + "twin" + replaced +
                                        "\" cannot be found under that name, so it was not used.");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(page().folderRows().size(), 2u);
}

// A newline in the name is displayed as "<U+000A>" in the row and in questions, while folderRows
// keeps the raw byte.
TEST_F(FolderPageTest, ControlCharactersInFolderNamesShowVisibly) {
    std::filesystem::create_directories(dir("new\nline"));
    browse(QString::fromStdString(dir("new\nline")));
    EXPECT_EQ(rowTexts(), QStringList{QString::fromStdString(dir("new")) + "<U+000A>line/"});
    EXPECT_EQ(page().folderRows(), std::vector<std::string>{dir("new\nline/")});
    boxes->answers = {Button::No};
    browse(QString::fromStdString(dir("new\nline/sub")));
    ASSERT_EQ(boxes->shown.size(), 1u);
    const std::string shown = dir("new") + "<U+000A>" + "line/";
    EXPECT_EQ(boxes->shown[0].text, QString::fromStdString(questionA(shown + "sub/", shown)));
}

// The root gets no second slash appended.
TEST_F(FolderPageTest, TheRootIsListedWithOneSlash) {
    browse("/");
    EXPECT_EQ(rowTexts(), QStringList{"/"});
}

// No leaves both rows as they were. Yes removes "/data/" and appends "/data/sub/" at the end, so
// the result is /other/ followed by /data/sub/.
TEST_F(FolderPageTest, QuestionAReplacesTheContainingFolderOnYesOnly) {
    browse("/data");
    browse("/other");
    boxes->answers = {Button::No};
    browse("/data/sub");
    EXPECT_EQ(rowTexts(), (QStringList{"/data/", "/other/"}));
    boxes->answers = {Button::Yes};
    browse("/data/sub");
    EXPECT_EQ(rowTexts(), (QStringList{"/other/", "/data/sub/"}));
    const QString a = QString::fromStdString(questionA("/data/sub/", "/data/"));
    EXPECT_EQ(questions(), (QStringList{a, a}));
    for (const auto& box : boxes->shown) {
        EXPECT_EQ(box.title, "Ferrowind");
    }
}

// With /srv/a and /srv/b listed, browsing /srv asks one question naming both, joined by ", " in
// list order. The first answer, No, changes nothing. The second, Yes, removes both, keeps /x/ and
// appends /srv/.
TEST_F(FolderPageTest, QuestionBReplacesTheContainedFoldersOnYesOnly) {
    browse("/srv/a");
    browse("/x");
    browse("/srv/b");
    boxes->answers = {Button::No, Button::Yes};
    browse("/srv");
    EXPECT_EQ(rowTexts(), (QStringList{"/srv/a/", "/x/", "/srv/b/"}));
    browse("/srv");
    EXPECT_EQ(rowTexts(), (QStringList{"/x/", "/srv/"}));
    const QString b = QString::fromStdString(questionB("/srv/a/, /srv/b/", "/srv/"));
    EXPECT_EQ(questions(), (QStringList{b, b}));
}

// 120 contained rows are all named in a single question and all replaced on Yes, so the list in
// the text is not cut short.
TEST_F(FolderPageTest, MoreThanAHundredContainedFoldersAreAllReplaced) {
    std::string joined;
    for (int i = 0; i < 120; ++i) {
        const std::string folder = "/top/" + std::to_string(i) + "/";
        browse(QString::fromStdString(folder));
        joined += (i ? ", " : "") + folder;
    }
    boxes->answers = {Button::Yes};
    browse("/top");
    EXPECT_EQ(rowTexts(), QStringList{"/top/"});
    EXPECT_EQ(questions(), QStringList{QString::fromStdString(questionB(joined, "/top/"))});
}

// dropFolders stores paths as given, without a trailing slash, while browsing adds one; hence `n`
// carries "/" and `inner`/`outer` do not. With rows [inner, outer], browsing d/a asks A for
// `outer` and then B for `inner`.
TEST_F(FolderPageTest, QuestionAThenBWhenAContainedRowComesFirst) {
    std::filesystem::create_directories(dir("d/a/b"));
    openFolderPage();
    const std::string inner = dir("d/a/b");
    const std::string outer = dir("d");
    const std::string n = dir("d/a") + "/";
    dropFolders({inner, outer});
    // A's Yes removes the containing row; B's No keeps that and adds nothing.
    boxes->answers = {Button::Yes, Button::No};
    browse(QString::fromStdString(dir("d/a")));
    EXPECT_EQ(questions(), (QStringList{QString::fromStdString(questionA(n, outer)),
                                        QString::fromStdString(questionB(inner, n))}));
    EXPECT_EQ(page().folderRows(), std::vector<std::string>{inner});

    // With the containing row first, A ends the look: the contained row stays.
    button("clearButton")->click();
    boxes->shown.clear();
    dropFolders({outer, inner});
    boxes->answers = {Button::Yes};
    browse(QString::fromStdString(dir("d/a")));
    EXPECT_EQ(questions(), QStringList{QString::fromStdString(questionA(n, outer))});
    EXPECT_EQ(page().folderRows(), (std::vector<std::string>{inner, n}));
}

// "database" begins with the text "data" but is not inside it. Containment is decided by whole
// path components, so no question is asked.
TEST_F(FolderPageTest, APrefixThatIsNoParentFolderAsksNothing) {
    std::filesystem::create_directories(dir("data"));
    openFolderPage();
    dropFolders({dir("data")});
    browse(QString::fromStdString(dir("database")));
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(page().folderRows(), (std::vector<std::string>{dir("data"), dir("database") + "/"}));
    // The dropped folder itself, browsed: the same folder, so question A.
    boxes->answers = {Button::Yes};
    // The dropped row is "data" without a slash, and browsing the same folder gives "data/". The
    // page treats this as containment (question A), and Yes moves the folder to the end in its
    // slashed form.
    browse(QString::fromStdString(dir("data")));
    EXPECT_EQ(questions(),
              QStringList{QString::fromStdString(questionA(dir("data") + "/", dir("data")))});
    EXPECT_EQ(page().folderRows(),
              (std::vector<std::string>{dir("database") + "/", dir("data") + "/"}));
}

// Starts with x/ browsed and Remove disabled, so that afterwards the drop can be shown to leave
// the buttons, the page status and the main status bar untouched.
TEST_F(FolderPageTest, DropsListFoldersAndLinksToFoldersAsDeliveredOnce) {
    std::filesystem::create_directories(dir("x"));
    std::filesystem::create_directories(dir(".hidden"));
    std::filesystem::create_directories(dir("odd\xff"));
    write("file.txt", "x");
    std::filesystem::create_directory_symlink(dir("x"), dir("link"));
    openFolderPage();
    browse(QString::fromStdString(dir("x")));
    button("removeButton")->setEnabled(false);
    const QString pageStatus = statusPanel()->text();
    browse(QString::fromStdString(dir("x"))); // again: a text in the main window's status bar
    const QString before = QStringLiteral("This folder is already selected!");
    ASSERT_EQ(app->mainWindow()->statusText(), before);

    // A name that is no valid UTF-8, as a file manager sends it.
    const QUrl odd("file://" + QString::fromStdString(dir("odd")) + "%FF");
    // Of these URLs, the file, the missing path, the second x, the http URL and the one with a
    // host are all skipped. The unslashed x is listed beside the browsed "x/", because drops are
    // matched by their delivered text.
    ASSERT_TRUE(drop({QUrl::fromLocalFile(QString::fromStdString(dir("x"))),
                      QUrl::fromLocalFile(QString::fromStdString(dir("file.txt"))),
                      QUrl::fromLocalFile(QString::fromStdString(dir("link"))),
                      QUrl::fromLocalFile(QString::fromStdString(dir("missing"))),
                      QUrl::fromLocalFile(QString::fromStdString(dir(".hidden"))),
                      QUrl::fromLocalFile(QString::fromStdString(dir("x"))),
                      QUrl("http://example.org" + QString::fromStdString(dir("x"))),
                      QUrl("file://otherhost" + QString::fromStdString(dir("x"))), odd}));
    // A link to a folder counts as the browser takes one.
    EXPECT_EQ(page().folderRows(), (std::vector<std::string>{dir("x") + "/", dir("x"), dir("link"),
                                                             dir(".hidden"), dir("odd\xff")}));
    // The row shows U+FFFD, while folderRows above keeps the real byte.
    EXPECT_EQ(rowTexts().last(), QString::fromStdString(dir("odd")) + QChar(0xFFFD));
    // Dropping the same folder again adds nothing.
    dropFolders({dir("x")});
    EXPECT_EQ(page().folderRows().size(), 5u);
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(statusPanel()->text(), pageStatus);
    EXPECT_EQ(app->mainWindow()->statusText(), before);
    EXPECT_FALSE(button("removeButton")->isEnabled());
}

// A drag carrying only text, with no URLs, must be refused.
TEST_F(FolderPageTest, ADropOfNothingButUrlsIsRefusedAndOnlyThePageTakesDrops) {
    openFolderPage();
    QMimeData text;
    text.setText("/tmp");
    EXPECT_FALSE(dragAndDrop(folderList(), text));

    // A drop over the list rises to the page; of the other windows only the two tools take
    // drops.
    EXPECT_TRUE(page().acceptDrops());
    EXPECT_FALSE(folderList()->acceptDrops());
    QStringList takingDrops;
    for (const QWidget* window : app->windowsInCreationOrder()) {
        if (window->acceptDrops()) {
            takingDrops << window->objectName();
        }
    }
    // The page is the only drop target in the dialog. Among the top-level windows, only these two
    // accept drops.
    EXPECT_EQ(takingDrops, (QStringList{"crcCompareWindow", "copySearchWindow"}));
}

TEST_F(FolderPageTest, DeleteRemovesTheSelectedRowAndTheLastOneMakesThePageNotReady) {
    browse("/a");
    browse("/b");
    // Remove with no current row does nothing.
    button("removeButton")->click(); // no selection
    EXPECT_EQ(rowTexts(), (QStringList{"/a/", "/b/"}));
    select(1);
    button("removeButton")->click();
    EXPECT_EQ(rowTexts(), QStringList{"/a/"});
    // After the selected row is removed, no row is current, so this click is a no-op.
    button("removeButton")->click(); // the removed row took the selection with it
    EXPECT_EQ(rowTexts(), QStringList{"/a/"});
    EXPECT_TRUE(button("scanButton")->isEnabled());
    EXPECT_TRUE(app->mainWindow()->statusText().isEmpty());
    // Removing the last row through Remove, unlike Delete Folder or Clear, disables Scan, Remove
    // and Clear and puts a prompt in the main window's status bar.
    select(0);
    button("removeButton")->click();
    EXPECT_TRUE(rowTexts().isEmpty());
    EXPECT_FALSE(button("scanButton")->isEnabled());
    EXPECT_FALSE(button("removeButton")->isEnabled());
    EXPECT_FALSE(button("clearButton")->isEnabled());
    EXPECT_EQ(app->mainWindow()->statusText(), "Please select folders");
}

// Delete Folder and Clear empty the list but never touch the buttons, so Scan stays enabled with
// nothing listed.
TEST_F(FolderPageTest, DeleteFolderAndClearLeaveTheButtonsAsTheyWere) {
    browse("/a");
    select(0);
    deleteFolderAction()->trigger();
    EXPECT_TRUE(rowTexts().isEmpty());
    EXPECT_TRUE(button("scanButton")->isEnabled());
    EXPECT_TRUE(button("removeButton")->isEnabled());
    EXPECT_TRUE(button("clearButton")->isEnabled());
    // With no rows and no selection, the action must do nothing.
    deleteFolderAction()->trigger(); // nothing selected, nothing listed
    browse("/a");
    browse("/b");
    button("clearButton")->click();
    EXPECT_TRUE(rowTexts().isEmpty());
    EXPECT_TRUE(button("scanButton")->isEnabled());
    EXPECT_TRUE(button("removeButton")->isEnabled());
    EXPECT_TRUE(app->mainWindow()->statusText().isEmpty());

    // Scan with nothing listed says so and scans nothing.
    openFolderPage();
    boxes->answers = {Button::Ok};
    // Scan with an empty list shows an Ok box without an icon, keeps the dialog open and never
    // reaches the result window.
    button("scanButton")->click();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "Please select folders to scan.");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::None);
    EXPECT_TRUE(find<ScanFoldersDialog>("scanFoldersDialog").isVisible());
    EXPECT_TRUE(
        child<QLabel>(find<ResultWindow>("resultWindow"), "scanStatusLabel")->text().isEmpty());
}

TEST_F(FolderPageTest, RightButtonOnARowOpensDeleteFolderForThatRow) {
    openFolderPage();
    browse("/a");
    browse("/b");
    // A right press on row 1 makes it the current row and opens the menu, so the action triggered
    // afterwards deletes "/b/".
    rightClick(rowCentre(1));
    EXPECT_TRUE(rowMenu()->isVisible());
    rowMenu()->hide();
    deleteFolderAction()->trigger();
    EXPECT_EQ(rowTexts(), QStringList{"/a/"});

    // Below the rows with nothing selected: no menu.
    folderList()->clearSelection();
    // The point lies 3 pixels above the viewport's bottom, below both rows, where no row can be
    // hit and so no menu opens.
    rightClick({5, folderList()->viewport()->height() - 3});
    EXPECT_FALSE(rowMenu()->isVisible());
}

} // namespace
