/*
 * Tests for the file-type editor window. The fixture opens it the way a user does, through the
 * main form's menu handler and then the largest-files form's button, and then drives its page
 * control, list widgets and buttons directly. Adding a type takes a scripted answer from the
 * input-box stub, and each change is checked both in the lists and in the LargestFileType section
 * of the settings file. Further tests check that edited lists come back at the next start, and
 * that a settings file that cannot be written gives one message while the list still changes.
 */
#include "gui/support/WindowsFixture.h"
#include "support/TestFiles.h"
#include "gui/tools/F100Largest.h"
#include "gui/tools/F100Set.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

using Button = Dialogs::Button;

class TypeEditorTest : public WindowsFixture {
protected:
    // Dereferences app->F100SetForm, so it is only usable after startScripted() has created the
    // app.
    TF100SetForm& editor() { return *app->F100SetForm; }

    // Opens the largest-files form first and then the editor from its button; the assertion stops
    // the test at once if the editor did not appear.
    void openEditor() {
        app->MainForm->Largest1Click();
        app->F100LargestFileForm->SpeedButton1Click();
        ASSERT_TRUE(editor().isVisible());
    }

    // Collects item texts in list order, so comparing with a QStringList also checks the order.
    QStringList captions(const QListWidget* list) const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }

    // The page is selected first because the add handler works on the list of the current page.
    // The scripted input is queued before the click, and an empty optional queues an input that
    // yields no text.
    void add(int page, const std::optional<QString>& typed) {
        editor().RzPageControl1->setCurrentIndex(page);
        boxes->inputs.push_back(typed);
        editor().Button1Click();
    }

    // Reads the settings file again on every call, so it shows what the editor wrote rather than
    // any cached state. A key that was never written reads back as empty, which the tests use to
    // tell that nothing was saved yet.
    std::string typeKey(const std::string& key) const {
        return IniFile(settingsPath()).ReadString("LargestFileType", key);
    }
};

// Checks the tab order, the built-in extensions of several pages, and that every item has an icon.
// It also checks that merely opening the editor writes nothing.
TEST_F(TypeEditorTest, SixPagesWithTheBuiltInLists) {
    startScripted();
    openEditor();
    EXPECT_EQ(editor().windowTitle(), "Edit file types");
    QStringList tabs;
    for (int i = 0; i < editor().RzPageControl1->count(); ++i) {
        tabs << editor().RzPageControl1->tabText(i);
    }
    EXPECT_EQ(tabs, (QStringList{"Documents", "Pictures", "Compressed Files", "Videos", "Music",
                                 "User-defined"}));
    EXPECT_EQ(editor().RzPageControl1->currentIndex(), 0);
    EXPECT_EQ(captions(editor().ListView1),
              (QStringList{".doc", ".txt", ".xls", ".pdf", ".ppt", ".rtf"}));
    EXPECT_EQ(captions(editor().ListView3),
              (QStringList{".zip", ".rar", ".cab", ".ace", ".z", ".arj", ".lzh", ".tar", ".uue"}));
    EXPECT_EQ(editor().ListView5->count(), 10);
    EXPECT_EQ(editor().ListView6->count(), 0);
    // Every item on every page needs a non-null icon, the built-in ones included.
    for (QListWidget* list : editor().listViews()) {
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_FALSE(list->item(i)->icon().isNull());
        }
    }
    EXPECT_EQ(editor().Button1->text(), "Add New Type");
    EXPECT_EQ(editor().Button2->text(), "Delete Type");
    EXPECT_EQ(editor().Button4->text(), "Close");
    EXPECT_EQ(editor().DeleteType1->text(), "Delete Type");
    // Showing the editor changed nothing in the settings file.
    EXPECT_EQ(typeKey("Default"), "");
}

TEST_F(TypeEditorTest, AddNewTypeChecksWhatWasTypedAndSavesAtOnce) {
    startScripted();
    openEditor();
    // "mkv" typed without a dot is stored as ".mkv" at the end of the Videos list. The unchanged
    // document string is written too, which shows that every list is saved, not only the edited
    // one.
    add(3, QString("mkv"));
    ASSERT_EQ(boxes->prompts.size(), 1u);
    EXPECT_EQ(boxes->prompts[0].title, "");
    EXPECT_EQ(boxes->prompts[0].prompt, "Please input file type");
    EXPECT_EQ(boxes->prompts[0].text, "");
    EXPECT_EQ(captions(editor().ListView4).back(), ".mkv");
    EXPECT_FALSE(editor().ListView4->item(editor().ListView4->count() - 1)->icon().isNull());
    EXPECT_EQ(typeKey("Default"), "NO");
    EXPECT_EQ(typeKey("VideoFileStr"), ".mpg|.mpeg|.avi|.rm|.rmvb|.mov|.wmv|.asf|.3gp|.mkv|");
    EXPECT_EQ(typeKey("DocumentFileStr"), ".doc|.txt|.xls|.pdf|.ppt|.rtf|");
    // The in-memory lists match the file, so the running app uses the new type without a restart.
    EXPECT_EQ(app->state.typeLists.VideoFileStr, typeKey("VideoFileStr"));

    add(3, QString(".MKV")); // letter case counts
    EXPECT_EQ(captions(editor().ListView4).back(), ".MKV");
    add(5, QString("mkv")); // the same type may stand on several pages
    EXPECT_EQ(captions(editor().ListView6), (QStringList{".mkv"}));
    EXPECT_TRUE(dialogs->shown.empty());

    // The count is kept so the rejected inputs below can be shown to leave the list as it was.
    const int videos = editor().ListView4->count();
    // Two Ok answers, one each for the duplicate box and the wildcard box.
    dialogs->answers = {Button::Ok, Button::Ok};
    add(3, QString("mkv"));
    add(3, QString("*.mkv"));
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].text, "File type .mkv already exists.");
    EXPECT_EQ(dialogs->shown[1].text, "'*.mkv' is not the correct file type");
    EXPECT_EQ(dialogs->shown[1].icon, Dialogs::Icon::None);

    // A trailing dot, blanks only and no text are all rejected without any box, so the number of
    // shown boxes stays at two.
    add(3, QString("abc."));
    add(3, QString("   "));
    add(3, std::nullopt);
    EXPECT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(editor().ListView4->count(), videos);

    // With several dots, everything from the first dot on is kept: "archive.tar.gz" gives
    // ".tar.gz".
    add(1, QString("archive.tar.gz"));
    EXPECT_EQ(captions(editor().ListView2).back(), ".tar.gz");
}

TEST_F(TypeEditorTest, DeleteTypeRemovesTheSelectedExtensionAndWritesAllLists) {
    startScripted();
    openEditor();
    // With no row selected the handler writes nothing, as the still-empty Default key shows.
    editor().Button2Click(); // nothing selected
    EXPECT_EQ(typeKey("Default"), "");

    // Row 1 of Documents is ".txt". The Music string is written as well even though it did not
    // change.
    editor().ListView1->setCurrentRow(1);
    editor().Button2Click();
    EXPECT_EQ(captions(editor().ListView1), (QStringList{".doc", ".xls", ".pdf", ".ppt", ".rtf"}));
    EXPECT_EQ(typeKey("Default"), "NO");
    EXPECT_EQ(typeKey("DocumentFileStr"), ".doc|.xls|.pdf|.ppt|.rtf|");
    EXPECT_EQ(typeKey("MusicFileStr"), ".mp3|.wma|.ram|.wav|.mid|.midi|.rmi|.m3u|.wpl|.cda|");

    // The popup action removes row 0 of Pictures and writes the lists just as the button does.
    editor().RzPageControl1->setCurrentIndex(1);
    editor().ListView2->setCurrentRow(0);
    editor().DeleteType1->trigger();
    EXPECT_EQ(typeKey("PictureFileStr"), ".jpg|.gif|.bmp|.png|.ico|");
}

TEST_F(TypeEditorTest, PopUpMenuOnlyOverASelectedExtension) {
    startScripted();
    openEditor();
    // A mouse-down with no selected row must not open the menu. The menu is closed at the end so
    // no visible popup outlives the test.
    editor().ListViewMouseDown(editor().ListView1, QPoint(10, 10));
    EXPECT_FALSE(editor().PopupMenu1->isVisible());
    editor().ListView1->setCurrentRow(0);
    editor().ListViewMouseDown(editor().ListView1, QPoint(10, 10));
    EXPECT_TRUE(editor().PopupMenu1->isVisible());
    editor().PopupMenu1->close();
}

TEST_F(TypeEditorTest, EditedListsComeBackAtTheNextStart) {
    startScripted();
    openEditor();
    // The blank in "my ext" is kept as typed. Resetting the app makes the second start read the
    // lists from the settings file alone.
    add(5, QString("my ext"));
    add(5, QString("iso"));
    app.reset();

    startScripted();
    openEditor();
    // A blank ends an extension when the list is read back.
    EXPECT_EQ(captions(editor().ListView6), (QStringList{".my", "ext", ".iso"}));
    // The stored string still holds the blank; only the list view splits it into two items.
    EXPECT_EQ(app->state.typeLists.UserDefinedStr, ".my ext|.iso|");
}

TEST_F(TypeEditorTest, ASettingsFileThatCannotBeWrittenGivesOneMessage) {
    startScripted();
    openEditor();
    // A directory at the settings path makes every write to it fail.
    std::filesystem::remove(settingsPath());
    std::filesystem::create_directories(settingsPath());
    dialogs->answers = {Button::Ok};
    add(0, QString("odt"));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(
        "The file types could not be saved in the settings file.\n"));
    // The new extension stays in the list even though saving failed.
    EXPECT_EQ(captions(editor().ListView1).back(), ".odt");
}

} // namespace
