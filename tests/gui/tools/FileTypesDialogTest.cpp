#include "gui/tools/FileTypesDialog.h"

#include "gui/support/WindowsFixture.h"
#include "gui/tools/LargestFilesWindow.h"
#include "support/TestFiles.h"

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace {

using Button = Dialogs::Button;

class FileTypesDialogTest : public WindowsFixture {
protected:
    FileTypesDialog& editor() { return find<FileTypesDialog>("fileTypesDialog"); }

    void openEditor() {
        app->mainWindow()->onLargestFilesTriggered();
        find<LargestFilesWindow>("largestFilesWindow").onEditTypesClicked();
        ASSERT_TRUE(editor().isVisible());
    }

    QStringList captions(const QListWidget* list) const {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }

    void add(int page, const std::optional<QString>& typed) {
        editor().typeTabs->setCurrentIndex(page);
        boxes->inputs.push_back(typed);
        editor().onAddTypeClicked();
    }

    std::string typeKey(const std::string& key) const {
        return IniFile(settingsPath()).readString("LargestFileType", key);
    }
};

TEST_F(FileTypesDialogTest, SixPagesWithTheBuiltInLists) {
    startScripted();
    openEditor();
    EXPECT_EQ(editor().windowTitle(), "Edit file types");
    QStringList tabs;
    for (int i = 0; i < editor().typeTabs->count(); ++i) {
        tabs << editor().typeTabs->tabText(i);
    }
    EXPECT_EQ(tabs, (QStringList{"Documents", "Pictures", "Compressed Files", "Videos", "Music",
                                 "User-defined"}));
    EXPECT_EQ(editor().typeTabs->currentIndex(), 0);
    EXPECT_EQ(captions(editor().documentsList),
              (QStringList{".doc", ".txt", ".xls", ".pdf", ".ppt", ".rtf"}));
    EXPECT_EQ(captions(editor().compressedList),
              (QStringList{".zip", ".rar", ".cab", ".ace", ".z", ".arj", ".lzh", ".tar", ".uue"}));
    EXPECT_EQ(editor().musicList->count(), 10);
    EXPECT_EQ(editor().userDefinedList->count(), 0);
    for (QListWidget* list : editor().pageLists()) {
        for (int i = 0; i < list->count(); ++i) {
            EXPECT_FALSE(list->item(i)->icon().isNull());
        }
    }
    EXPECT_EQ(editor().addTypeButton->text(), "Add New Type");
    EXPECT_EQ(editor().deleteTypeButton->text(), "Delete Type");
    EXPECT_EQ(editor().closeButton->text(), "Close");
    EXPECT_EQ(editor().deleteTypeAction->text(), "Delete Type");
    // Showing the editor changed nothing in the settings file.
    EXPECT_EQ(typeKey("Default"), "");
}

TEST_F(FileTypesDialogTest, AddNewTypeChecksWhatWasTypedAndSavesAtOnce) {
    startScripted();
    openEditor();
    add(3, QString("mkv"));
    ASSERT_EQ(boxes->prompts.size(), 1u);
    EXPECT_EQ(boxes->prompts[0].title, "");
    EXPECT_EQ(boxes->prompts[0].prompt, "Please input file type");
    EXPECT_EQ(boxes->prompts[0].text, "");
    EXPECT_EQ(captions(editor().videosList).back(), ".mkv");
    EXPECT_FALSE(editor().videosList->item(editor().videosList->count() - 1)->icon().isNull());
    EXPECT_EQ(typeKey("Default"), "NO");
    EXPECT_EQ(typeKey("VideoFileStr"), ".mpg|.mpeg|.avi|.rm|.rmvb|.mov|.wmv|.asf|.3gp|.mkv|");
    EXPECT_EQ(typeKey("DocumentFileStr"), ".doc|.txt|.xls|.pdf|.ppt|.rtf|");
    EXPECT_EQ(app->settings().typeLists().videoTypes, typeKey("VideoFileStr"));

    add(3, QString(".MKV")); // letter case counts
    EXPECT_EQ(captions(editor().videosList).back(), ".MKV");
    add(5, QString("mkv")); // the same type may stand on several pages
    EXPECT_EQ(captions(editor().userDefinedList), (QStringList{".mkv"}));
    EXPECT_TRUE(dialogs->shown.empty());

    const int videos = editor().videosList->count();
    dialogs->answers = {Button::Ok, Button::Ok};
    add(3, QString("mkv"));
    add(3, QString("*.mkv"));
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[0].text, "File type .mkv already exists.");
    EXPECT_EQ(dialogs->shown[1].text, "'*.mkv' is not the correct file type");
    EXPECT_EQ(dialogs->shown[1].icon, Dialogs::Icon::None);

    add(3, QString("abc."));
    add(3, QString("   "));
    add(3, std::nullopt);
    EXPECT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(editor().videosList->count(), videos);

    add(1, QString("archive.tar.gz"));
    EXPECT_EQ(captions(editor().picturesList).back(), ".tar.gz");
}

TEST_F(FileTypesDialogTest, DeleteTypeRemovesTheSelectedExtensionAndWritesAllLists) {
    startScripted();
    openEditor();
    editor().onDeleteTypeClicked(); // nothing selected
    EXPECT_EQ(typeKey("Default"), "");

    editor().documentsList->setCurrentRow(1);
    editor().onDeleteTypeClicked();
    EXPECT_EQ(captions(editor().documentsList),
              (QStringList{".doc", ".xls", ".pdf", ".ppt", ".rtf"}));
    EXPECT_EQ(typeKey("Default"), "NO");
    EXPECT_EQ(typeKey("DocumentFileStr"), ".doc|.xls|.pdf|.ppt|.rtf|");
    EXPECT_EQ(typeKey("MusicFileStr"), ".mp3|.wma|.ram|.wav|.mid|.midi|.rmi|.m3u|.wpl|.cda|");

    editor().typeTabs->setCurrentIndex(1);
    editor().picturesList->setCurrentRow(0);
    editor().deleteTypeAction->trigger();
    EXPECT_EQ(typeKey("PictureFileStr"), ".jpg|.gif|.bmp|.png|.ico|");
}

TEST_F(FileTypesDialogTest, PopUpMenuOnlyOverASelectedExtension) {
    startScripted();
    openEditor();
    editor().onListContextMenuRequested(editor().documentsList, QPoint(10, 10));
    EXPECT_FALSE(editor().typeMenu->isVisible());
    editor().documentsList->setCurrentRow(0);
    editor().onListContextMenuRequested(editor().documentsList, QPoint(10, 10));
    EXPECT_TRUE(editor().typeMenu->isVisible());
    editor().typeMenu->close();
}

TEST_F(FileTypesDialogTest, EditedListsComeBackAtTheNextStart) {
    startScripted();
    openEditor();
    add(5, QString("my ext"));
    add(5, QString("iso"));
    app.reset();

    startScripted();
    openEditor();
    // A blank ends an extension when the list is read back.
    EXPECT_EQ(captions(editor().userDefinedList), (QStringList{".my", "ext", ".iso"}));
    EXPECT_EQ(app->settings().typeLists().userDefinedTypes, ".my ext|.iso|");
}

TEST_F(FileTypesDialogTest, ASettingsFileThatCannotBeWrittenGivesOneMessage) {
    startScripted();
    openEditor();
    std::filesystem::remove(settingsPath());
    std::filesystem::create_directories(settingsPath());
    dialogs->answers = {Button::Ok};
    add(0, QString("odt"));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(dialogs->shown[0].text.startsWith(
        "The file types could not be saved in the settings file.\n"));
    EXPECT_EQ(captions(editor().documentsList).back(), ".odt");
}

} // namespace
