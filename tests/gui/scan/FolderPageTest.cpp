#include "gui/results/ResultWindow.h"
#include "gui/scan/ExcludedFoldersDialog.h"
#include "gui/support/WindowsFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QUrl>

namespace {

using Button = Dialogs::Button;

std::string questionA(const std::string& n, const std::string& r) {
    return "Folder \"" + n + "\" exists  in \"" + r + "\"\r\n ,Are you sure to select Folder \"" +
           n + "\" instead of the entire \"" + r + "\" ?";
}

std::string questionB(const std::string& j, const std::string& n) {
    return "Folder \"" + j + "\" exists  in \"" + n + "\"\r\n ,Are you sure to select Folder \"" +
           n + "\" instead of the  \"" + j + "\" ?";
}

class FolderPageTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        startScripted();
    }

    void browse(const QString& folder) {
        boxes->folders.push_back(folder);
        page().onAddClicked();
    }

    // A drop as the window system delivers it: enter, then drop.
    bool drop(const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = page().folderList->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&page(), &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&page(), &dropped);
        return true;
    }
    void dropFolders(const std::vector<std::string>& paths) {
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls << QUrl::fromLocalFile(QString::fromStdString(path));
        }
        ASSERT_TRUE(drop(urls));
    }

    QStringList questions() const {
        QStringList texts;
        for (const auto& box : boxes->shown) {
            EXPECT_EQ(box.buttons, Dialogs::Buttons::YesNo);
            EXPECT_EQ(box.icon, Dialogs::Icon::Question);
            texts << box.text;
        }
        return texts;
    }

    void rightClick(const QPoint& pos) {
        QWidget* viewport = page().folderList->viewport();
        QMouseEvent press(QEvent::MouseButtonPress, pos, viewport->mapToGlobal(pos),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
    }
    QPoint rowCentre(int row) {
        QTreeWidget* list = page().folderList;
        return list->visualItemRect(list->topLevelItem(row)).center();
    }
    void select(int row) {
        page().folderList->setCurrentItem(page().folderList->topLevelItem(row));
    }
};

TEST_F(FolderPageTest, DialogPageAndControls) {
    ScanFoldersDialog& dialog = find<ScanFoldersDialog>("scanFoldersDialog");
    EXPECT_EQ(dialog.windowTitle(), "Select Folders to Scan Duplicates");
    EXPECT_EQ(page().parentWidget(), dialog.pagePanel);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(find<ExcludedFoldersDialog>("excludedFoldersDialog").windowTitle(),
              "Exclude Floders");
    EXPECT_FALSE(find<ExcludedFoldersDialog>("excludedFoldersDialog").isVisible());

    const std::pair<QPushButton*, const char*> buttons[] = {{page().addButton, "Add Folder"},
                                                            {page().removeButton, "Delete"},
                                                            {page().clearButton, "Clear"},
                                                            {page().cancelButton, "Cancel"},
                                                            {page().scanButton, "Scan"}};
    for (const auto& [button, caption] : buttons) {
        EXPECT_EQ(button->text(), caption);
    }
    EXPECT_TRUE(page().addButton->isEnabled());
    EXPECT_TRUE(page().removeButton->isEnabled());
    EXPECT_TRUE(page().clearButton->isEnabled());
    EXPECT_FALSE(page().scanButton->isEnabled());

    EXPECT_EQ(page().folderList->columnCount(), 1);
    EXPECT_EQ(page().folderList->headerItem()->text(0), "Folders");
    EXPECT_EQ(page().folderList->toolTip(), "Drag and drop folders here from your file manager");
    QStringList modes;
    for (int i = 0; i < page().compareModeCombo->count(); ++i) {
        modes << page().compareModeCombo->itemText(i);
    }
    EXPECT_EQ(modes, (QStringList{"Name", "Name+Size(Fast)", "Name+CRC(Exact)", "CRC(Same Content)",
                                  "CRC Sampling", "Size", "Mp3 Tag"}));
    EXPECT_FALSE(page().compareModeCombo->isEditable());
    EXPECT_EQ(page().speedSlider->minimum(), 0);
    EXPECT_EQ(page().speedSlider->maximum(), 2);
    EXPECT_EQ(page().speedSlider->tickPosition(), QSlider::TicksBothSides);
    EXPECT_EQ(page().compareModeLabel->text(), "Compare Mode:");
    EXPECT_EQ(page().speedLabel->text(), "Scan Speed:");
    EXPECT_EQ(page().slowLabel->text(), "Slow");
    EXPECT_EQ(page().fastLabel->text(), "Fast");
    EXPECT_EQ(page().statusPanel->text(), "Please select folders to scan duplicates.");
    EXPECT_EQ(page().rowMenu->actions(), QList<QAction*>{page().deleteFolderAction});
    EXPECT_EQ(page().deleteFolderAction->text(), "Delete Folder");
}

TEST_F(FolderPageTest, EachActivationShowsTheCurrentModeAndSpeed) {
    app->settings().change(
        [&](StoredSettings& s) { s.options.compareMode = CompareMode::CrcSampling; });
    app->settings().change([&](StoredSettings& s) { s.options.scanSpeed = ScanSpeed::Slow; });
    openFolderPage();
    EXPECT_EQ(page().compareModeCombo->currentIndex(), 4);
    EXPECT_EQ(page().speedSlider->value(), 0);
    EXPECT_EQ(page().statusPanel->text(), "Please specify a directory.");

    // A choice changes the option at once.
    page().compareModeCombo->setCurrentIndex(6);
    emit page().compareModeCombo->activated(6);
    EXPECT_EQ(app->settings().values().options.compareMode, CompareMode::Mp3Tag);
    page().speedSlider->setValue(1);
    EXPECT_EQ(app->settings().values().options.scanSpeed, ScanSpeed::Middle);

    page().cancelButton->click();
    EXPECT_FALSE(find<ScanFoldersDialog>("scanFoldersDialog").isVisible());
    activateMainWindow();
    app->settings().change(
        [&](StoredSettings& s) { s.options.compareMode = CompareMode::NameSize; });
    app->mainWindow()->findDuplicatesAction->trigger();
    ASSERT_TRUE(processUntil(
        [this] { return find<ScanFoldersDialog>("scanFoldersDialog").isActiveWindow(); }));
    EXPECT_EQ(page().compareModeCombo->currentIndex(), 1);
}

TEST_F(FolderPageTest, BrowsedFoldersAreListedWithATrailingSlash) {
    page().removeButton->setEnabled(false);
    page().clearButton->setEnabled(false);
    browse("/data");
    EXPECT_EQ(rowTexts(), QStringList{"/data/"});
    ASSERT_EQ(boxes->browserTitles.size(), 1u);
    EXPECT_EQ(boxes->browserTitles[0], "Please select folders to scan duplicates.");
    EXPECT_EQ(page().statusPanel->text(), "Press Start to Scan");
    EXPECT_TRUE(page().removeButton->isEnabled());
    EXPECT_TRUE(page().clearButton->isEnabled());
    EXPECT_TRUE(page().scanButton->isEnabled());

    browse("/data/"); // the same text again
    EXPECT_EQ(rowTexts(), QStringList{"/data/"});
    EXPECT_EQ(app->mainWindow()->statusText(), "This folder is already selected!");
    EXPECT_TRUE(boxes->shown.empty());

    boxes->folders.push_back(std::nullopt); // cancelled
    page().onAddClicked();
    browse("/Data"); // another folder on this file system
    EXPECT_EQ(rowTexts(), (QStringList{"/data/", "/Data/"}));
    browse("/data2");
    EXPECT_EQ(rowTexts(), (QStringList{"/data/", "/Data/", "/data2/"}));
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(page().folderRows(), (std::vector<std::string>{"/data/", "/Data/", "/data2/"}));
}

TEST_F(FolderPageTest, ABrowsedNameThatIsNoValidTextIsListedByItsRealBytes) {
    std::filesystem::create_directories(dir("one\xff/in\xfe"));
    std::filesystem::create_directories(dir("twin\xfe"));
    std::filesystem::create_directories(dir("twin\xfd"));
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
    browse(tree + "twin" + replaced);
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "\"" + tree + "twin" + replaced +
                                        "\" cannot be found under that name, so it was not used.");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(page().folderRows().size(), 2u);
}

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

TEST_F(FolderPageTest, TheRootIsListedWithOneSlash) {
    browse("/");
    EXPECT_EQ(rowTexts(), QStringList{"/"});
}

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

TEST_F(FolderPageTest, QuestionAThenBWhenAContainedRowComesFirst) {
    std::filesystem::create_directories(dir("d/a/b"));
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
    page().onClearClicked();
    boxes->shown.clear();
    dropFolders({outer, inner});
    boxes->answers = {Button::Yes};
    browse(QString::fromStdString(dir("d/a")));
    EXPECT_EQ(questions(), QStringList{QString::fromStdString(questionA(n, outer))});
    EXPECT_EQ(page().folderRows(), (std::vector<std::string>{inner, n}));
}

TEST_F(FolderPageTest, APrefixThatIsNoParentFolderAsksNothing) {
    std::filesystem::create_directories(dir("data"));
    dropFolders({dir("data")});
    browse(QString::fromStdString(dir("database")));
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(page().folderRows(), (std::vector<std::string>{dir("data"), dir("database") + "/"}));
    // The dropped folder itself, browsed: the same folder, so question A.
    boxes->answers = {Button::Yes};
    browse(QString::fromStdString(dir("data")));
    EXPECT_EQ(questions(),
              QStringList{QString::fromStdString(questionA(dir("data") + "/", dir("data")))});
    EXPECT_EQ(page().folderRows(),
              (std::vector<std::string>{dir("database") + "/", dir("data") + "/"}));
}

TEST_F(FolderPageTest, DropsListFoldersAndLinksToFoldersAsDeliveredOnce) {
    std::filesystem::create_directories(dir("x"));
    std::filesystem::create_directories(dir(".hidden"));
    std::filesystem::create_directories(dir("odd\xff"));
    write("file.txt", "x");
    std::filesystem::create_directory_symlink(dir("x"), dir("link"));
    browse(QString::fromStdString(dir("x")));
    page().removeButton->setEnabled(false);
    const QString pageStatus = page().statusPanel->text();
    app->mainWindow()->setStatusText("before");

    // A name that is no valid UTF-8, as a file manager sends it.
    const QUrl odd("file://" + QString::fromStdString(dir("odd")) + "%FF");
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
    EXPECT_EQ(rowTexts().last(), QString::fromStdString(dir("odd")) + QChar(0xFFFD));
    // Dropping the same folder again adds nothing.
    dropFolders({dir("x")});
    EXPECT_EQ(page().folderRows().size(), 5u);
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(page().statusPanel->text(), pageStatus);
    EXPECT_EQ(app->mainWindow()->statusText(), "before");
    EXPECT_FALSE(page().removeButton->isEnabled());
}

TEST_F(FolderPageTest, ADropOfNothingButUrlsIsRefusedAndOnlyThePageTakesDrops) {
    QMimeData text;
    text.setText("/tmp");
    QDragEnterEvent enter({1, 1}, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&page(), &enter);
    EXPECT_FALSE(enter.isAccepted());

    // A drop over the list rises to the page; of the other windows only the two tools take
    // drops.
    EXPECT_TRUE(page().acceptDrops());
    EXPECT_FALSE(page().folderList->acceptDrops());
    QStringList takingDrops;
    for (const QWidget* window : app->windowsInCreationOrder()) {
        if (window->acceptDrops()) {
            takingDrops << window->objectName();
        }
    }
    EXPECT_EQ(takingDrops, (QStringList{"crcCompareWindow", "copySearchWindow"}));
}

TEST_F(FolderPageTest, DeleteRemovesTheSelectedRowAndTheLastOneMakesThePageNotReady) {
    browse("/a");
    browse("/b");
    page().onRemoveClicked(); // no selection
    EXPECT_EQ(rowTexts(), (QStringList{"/a/", "/b/"}));
    select(1);
    page().removeButton->click();
    EXPECT_EQ(rowTexts(), QStringList{"/a/"});
    page().removeButton->click(); // the removed row took the selection with it
    EXPECT_EQ(rowTexts(), QStringList{"/a/"});
    EXPECT_TRUE(page().scanButton->isEnabled());
    EXPECT_TRUE(app->mainWindow()->statusText().isEmpty());
    select(0);
    page().removeButton->click();
    EXPECT_TRUE(rowTexts().isEmpty());
    EXPECT_FALSE(page().scanButton->isEnabled());
    EXPECT_FALSE(page().removeButton->isEnabled());
    EXPECT_FALSE(page().clearButton->isEnabled());
    EXPECT_EQ(app->mainWindow()->statusText(), "Please select folders");
}

TEST_F(FolderPageTest, DeleteFolderAndClearLeaveTheButtonsAsTheyWere) {
    browse("/a");
    select(0);
    page().deleteFolderAction->trigger();
    EXPECT_TRUE(rowTexts().isEmpty());
    EXPECT_TRUE(page().scanButton->isEnabled());
    EXPECT_TRUE(page().removeButton->isEnabled());
    EXPECT_TRUE(page().clearButton->isEnabled());
    page().onDeleteFolderTriggered(); // nothing selected, nothing listed
    browse("/a");
    browse("/b");
    page().clearButton->click();
    EXPECT_TRUE(rowTexts().isEmpty());
    EXPECT_TRUE(page().scanButton->isEnabled());
    EXPECT_TRUE(page().removeButton->isEnabled());
    EXPECT_TRUE(app->mainWindow()->statusText().isEmpty());

    // Scan with nothing listed says so and scans nothing.
    openFolderPage();
    boxes->answers = {Button::Ok};
    page().scanButton->click();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "Please select folders to scan.");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::None);
    EXPECT_TRUE(find<ScanFoldersDialog>("scanFoldersDialog").isVisible());
    EXPECT_TRUE(find<ResultWindow>("resultWindow").scanStatusLabel->text().isEmpty());
}

TEST_F(FolderPageTest, RightButtonOnARowOpensDeleteFolderForThatRow) {
    openFolderPage();
    browse("/a");
    browse("/b");
    rightClick(rowCentre(1));
    EXPECT_TRUE(page().rowMenu->isVisible());
    page().rowMenu->hide();
    page().deleteFolderAction->trigger();
    EXPECT_EQ(rowTexts(), QStringList{"/a/"});

    // Below the rows with nothing selected: no menu.
    page().folderList->clearSelection();
    rightClick({5, page().folderList->viewport()->height() - 3});
    EXPECT_FALSE(page().rowMenu->isVisible());
}

} // namespace
