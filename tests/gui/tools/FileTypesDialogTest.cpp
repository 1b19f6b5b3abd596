/*
 * Tests the file-types editor reached from the largest-files window: its six tab pages, adding a
 * typed extension, and deleting a selected one by button or by the right-click menu. Each change
 * saves the lists at once to the LargestFileType section of the settings file. There every
 * extension is followed by '|', and a Default key is empty until the first save and NO after it.
 * The scripted boxes feed input-box answers and record their prompts, while the scripted dialogs
 * record messages, so a test queues answers before the click that needs them.
 */
#include "gui/tools/FileTypesDialog.h"

#include "gui/support/ToolsFixture.h"
#include "gui/tools/LargestFilesWindow.h"
#include "support/TestFiles.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

using Button = Dialogs::Button;

// The pages' lists, in the order of their tabs.
const char* const kLists[] = {"documentsList", "picturesList", "compressedList",
                              "videosList",    "musicList",    "userDefinedList"};

class FileTypesDialogTest : public ToolsFixture {
protected:
    FileTypesDialog& editor() { return find<FileTypesDialog>("fileTypesDialog"); }
    template <typename Part> Part* part(const char* name) { return child<Part>(editor(), name); }
    QListWidget* list(const char* name) { return part<QListWidget>(name); }
    QTabWidget* tabs() { return part<QTabWidget>("typeTabs"); }

    // From the main window's menu to the remover's button.
    void openEditor() {
        child<QAction>(*app->mainWindow(), "largestFilesAction")->trigger();
        child<QToolButton>(find<LargestFilesWindow>("largestFilesWindow"), "editTypesButton")
            ->click();
        ASSERT_TRUE(editor().isVisible());
    }
    // A click on the list's `row`, or a right click, which selects it too.
    void clickRow(const char* name, int row) {
        // Clicks the centre of the item's rect in viewport coordinates, then asserts the row got
        // selected so that later commands act on it.
        clickAt(list(name)->viewport(), list(name)->visualItemRect(list(name)->item(row)).center());
        ASSERT_TRUE(list(name)->item(row)->isSelected());
    }
    void rightClickRow(const char* name, int row) {
        rightClickAt(list(name)->viewport(),
                     list(name)->visualItemRect(list(name)->item(row)).center());
    }

    QStringList captions(const QListWidget* list) const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }

    // The typed text, or nullopt for a cancelled input box, is queued before the click so the
    // button's prompt takes it.
    void add(int page, const std::optional<QString>& typed) {
        tabs()->setCurrentIndex(page);
        boxes->inputs.push_back(typed);
        part<QPushButton>("addTypeButton")->click();
    }

    // Read from the settings file on disk, so it shows what was saved rather than what the editor
    // holds.
    std::string typeKey(const std::string& key) const {
        return IniFile(settingsPath()).readString("LargestFileType", key);
    }
};

TEST_F(FileTypesDialogTest, SixPagesWithTheBuiltInLists) {
    startScripted();
    openEditor();
    EXPECT_EQ(editor().windowTitle(), "Edit file types");
    QStringList tabTexts;
    for (int i = 0; i < tabs()->count(); ++i) {
        tabTexts << tabs()->tabText(i);
    }
    EXPECT_EQ(tabTexts, (QStringList{"Documents", "Pictures", "Compressed Files", "Videos", "Music",
                                     "User-defined"}));
    EXPECT_EQ(tabs()->currentIndex(), 0);
    EXPECT_EQ(captions(list("documentsList")),
              (QStringList{".doc", ".txt", ".xls", ".pdf", ".ppt", ".rtf"}));
    EXPECT_EQ(captions(list("compressedList")),
              (QStringList{".zip", ".rar", ".cab", ".ace", ".z", ".arj", ".lzh", ".tar", ".uue"}));
    EXPECT_EQ(list("musicList")->count(), 10);
    EXPECT_EQ(list("userDefinedList")->count(), 0);
    // Every built-in extension on every page has an icon.
    for (const char* name : kLists) {
        for (int i = 0; i < list(name)->count(); ++i) {
            EXPECT_FALSE(list(name)->item(i)->icon().isNull()) << name;
        }
    }
    EXPECT_EQ(part<QPushButton>("addTypeButton")->text(), "Add New Type");
    EXPECT_EQ(part<QPushButton>("deleteTypeButton")->text(), "Delete Type");
    EXPECT_EQ(part<QPushButton>("closeButton")->text(), "Close");
    EXPECT_EQ(part<QAction>("deleteTypeAction")->text(), "Delete Type");
    // Showing the editor changed nothing in the settings file.
    EXPECT_EQ(typeKey("Default"), "");
    part<QPushButton>("closeButton")->click();
    EXPECT_FALSE(editor().isVisible());
}

TEST_F(FileTypesDialogTest, AddNewTypeChecksWhatWasTypedAndSavesAtOnce) {
    startScripted();
    openEditor();
    add(3, QString("mkv"));
    ASSERT_EQ(boxes->prompts.size(), 1u);
    EXPECT_EQ(boxes->prompts[0].title, "");
    EXPECT_EQ(boxes->prompts[0].prompt, "Please input file type");
    EXPECT_EQ(boxes->prompts[0].text, "");
    // "mkv" gains a leading dot and goes to the end of the videos page.
    EXPECT_EQ(captions(list("videosList")).back(), ".mkv");
    EXPECT_FALSE(list("videosList")->item(list("videosList")->count() - 1)->icon().isNull());
    // The add saved at once: Default became NO, and every list was written, documents too, though
    // only videos changed.
    EXPECT_EQ(typeKey("Default"), "NO");
    EXPECT_EQ(typeKey("VideoFileStr"), ".mpg|.mpeg|.avi|.rm|.rmvb|.mov|.wmv|.asf|.3gp|.mkv|");
    EXPECT_EQ(typeKey("DocumentFileStr"), ".doc|.txt|.xls|.pdf|.ppt|.rtf|");
    // The app's settings hold the same string as the file.
    EXPECT_EQ(app->settings().typeLists().videoTypes, typeKey("VideoFileStr"));

    add(3, QString(".MKV")); // letter case counts
    EXPECT_EQ(captions(list("videosList")).back(), ".MKV");
    add(5, QString("mkv")); // the same type may stand on several pages
    EXPECT_EQ(captions(list("userDefinedList")), (QStringList{".mkv"}));
    EXPECT_TRUE(dialogs->shown.empty());

    const int videos = list("videosList")->count();
    dialogs->answers = {Button::Ok, Button::Ok};
    // mkv is already on the videos page, and *.mkv is refused as not a type. Each gives one
    // message, hence the two Ok answers.
    add(3, QString("mkv"));
    add(3, QString("*.mkv"));
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].text, "File type .mkv already exists.");
    EXPECT_EQ(dialogs->shown[1].text, "'*.mkv' is not the correct file type");
    EXPECT_EQ(dialogs->shown[1].icon, Dialogs::Icon::None);

    // These three are dropped without a message: a trailing dot, blanks only, and a cancelled
    // input.
    add(3, QString("abc."));
    add(3, QString("   "));
    add(3, std::nullopt);
    EXPECT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(list("videosList")->count(), videos);

    // A name with dots keeps everything from its first dot: archive.tar.gz becomes .tar.gz.
    add(1, QString("archive.tar.gz"));
    EXPECT_EQ(captions(list("picturesList")).back(), ".tar.gz");
}

TEST_F(FileTypesDialogTest, DeleteTypeRemovesTheSelectedExtensionAndWritesAllLists) {
    startScripted();
    openEditor();
    // With no row selected the button saves nothing, so Default stays empty.
    part<QPushButton>("deleteTypeButton")->click(); // nothing selected
    EXPECT_EQ(typeKey("Default"), "");

    clickRow("documentsList", 1);
    part<QPushButton>("deleteTypeButton")->click();
    EXPECT_EQ(captions(list("documentsList")),
              (QStringList{".doc", ".xls", ".pdf", ".ppt", ".rtf"}));
    EXPECT_EQ(typeKey("Default"), "NO");
    EXPECT_EQ(typeKey("DocumentFileStr"), ".doc|.xls|.pdf|.ppt|.rtf|");
    // Music did not change yet was written out, as each change saves every list.
    EXPECT_EQ(typeKey("MusicFileStr"), ".mp3|.wma|.ram|.wav|.mid|.midi|.rmi|.m3u|.wpl|.cda|");

    tabs()->setCurrentIndex(1);
    // The right click selects row 0 and opens the menu; choosing Delete Type then closes the menu.
    rightClickRow("picturesList", 0);
    chooseFromMenu(part<QMenu>("typeMenu"), part<QAction>("deleteTypeAction"));
    EXPECT_FALSE(part<QMenu>("typeMenu")->isVisible());
    EXPECT_EQ(typeKey("PictureFileStr"), ".jpg|.gif|.bmp|.png|.ico|");
}

TEST_F(FileTypesDialogTest, PopUpMenuOnlyOverASelectedExtension) {
    startScripted();
    openEditor();
    // Below the extensions nothing is selected.
    QListWidget* documents = list("documentsList");
    // A point 4 pixels in from the viewport's bottom-right corner lies below the document rows;
    // the assertion guards that premise.
    const QPoint empty(documents->viewport()->width() - 4, documents->viewport()->height() - 4);
    ASSERT_EQ(documents->itemAt(empty), nullptr);
    rightClickAt(documents->viewport(), empty);
    EXPECT_FALSE(part<QMenu>("typeMenu")->isVisible());
    rightClickRow("documentsList", 0);
    EXPECT_TRUE(part<QMenu>("typeMenu")->isVisible());
    part<QMenu>("typeMenu")->close();
}

TEST_F(FileTypesDialogTest, EditedListsComeBackAtTheNextStart) {
    startScripted();
    openEditor();
    add(5, QString("my ext"));
    add(5, QString("iso"));
    // Ending the app and starting again makes the editor read the lists back from the settings
    // file.
    app.reset();

    startScripted();
    openEditor();
    // A blank ends an extension when the list is read back.
    EXPECT_EQ(captions(list("userDefinedList")), (QStringList{".my", "ext", ".iso"}));
    // The saved string still holds the blank; only reading it back splits it.
    EXPECT_EQ(app->settings().typeLists().userDefinedTypes, ".my ext|.iso|");
}

TEST_F(FileTypesDialogTest, ASettingsFileThatCannotBeWrittenGivesOneMessage) {
    startScripted();
    openEditor();
    std::filesystem::remove(settingsPath());
    // A folder where the settings file belongs makes the save fail. One message comes, and the new
    // type stays in the list anyway.
    std::filesystem::create_directories(settingsPath());
    dialogs->answers = {Button::Ok};
    add(0, QString("odt"));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(
        "The file types could not be saved in the settings file.\n"));
    EXPECT_EQ(captions(list("documentsList")).back(), ".odt");
}

} // namespace
