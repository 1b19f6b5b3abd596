#pragma once

#include "core/platform/DosDateTime.h"
#include "core/results/ActionLogFolder.h"
#include "gui/results/ResultActions.h"
#include "gui/results/ResultWindow.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/UserInput.h"
#include "gui/support/WindowsFixture.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

// A started program whose result list holds rows for real files of a small tree, with the
// action log on and the locale fixed.
class FileActionsFixture : public WindowsFixture {
protected:
    using Button = Dialogs::Button;

    void SetUp() override {
        WindowsFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        startScripted();
        std::filesystem::create_directories(actionLogFolder());
        app->settings().change([&](StoredSettings& s) { s.flags.logFileResolve = true; });
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        WindowsFixture::TearDown();
    }

    // Writes a file of the tree and lists it as a scan of the tree would.
    DuplicateRow& addFile(const std::string& relative, const std::string& content,
                          int64_t group = 0) {
        write(relative, content);
        return addListed(relative, group);
    }
    DuplicateRow& addListed(const std::string& relative, int64_t group = 0) {
        const std::string path = dir(relative);
        struct stat st {};
        EXPECT_EQ(lstat(path.c_str(), &st), 0);
        const size_t slash = path.rfind('/');
        DuplicateList& list = app->results().rows();
        DuplicateRow& rec =
            list.push_back(path.substr(0, slash + 1), path.substr(slash + 1), dir("").size());
        rec.groupId = group;
        list.setIdentity(rec, {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)});
        rec.size = st.st_size;
        rec.modified = dosDateTimeOfFileTime(st.st_mtim.tv_sec);
        rec.changed = changeTimeOf(st);
        return rec;
    }
    // Numbers the rows as the end of a scan does.
    void listed() { app->results().showNewScanResult(); }
    void check(DuplicateRow& rec) { rec.state = RowState::Checked; }
    void select(const DuplicateRow& rec) { resultView().selectRow(static_cast<int>(rec.listRow)); }

    ResultWindow& window() { return find<ResultWindow>("resultWindow"); }
    QTableView& resultView() { return *child<QTableView>(window(), "resultView"); }
    // An item of the result window's row menus.
    QAction* rowAction(const char* name) { return child<QAction>(window(), name); }
    // A right click on the row's name, as the user opens the row's menu.
    void rightClick(const DuplicateRow& rec) {
        const QModelIndex name = resultView().model()->index(static_cast<int>(rec.listRow), 1);
        mouse(resultView().viewport(), QEvent::MouseButtonPress,
              resultView().visualRect(name).center(), Qt::RightButton);
    }
    void pressStop() { child<QPushButton>(progress(), "stopButton")->click(); }
    ProgressWindow& progress() { return find<ProgressWindow>("progressWindow"); }
    // Holds the operation's thread at the gate after the first piece of a copy of more than
    // `size` bytes.
    void holdCopiesLargerThan(int64_t size, const std::shared_ptr<Gate>& gate) {
        app->resultActions().host.afterCopyPiece = [size, gate](int64_t, int64_t of) {
            if (of > size) {
                gate->pass();
            }
        };
    }
    // What the result view shows of the row: column 1 its name, 2 its folder.
    QString shownText(const DuplicateRow& rec, int column) {
        return resultView().model()->index(static_cast<int>(rec.listRow), column).data().toString();
    }
    std::string dayFile() const { return actionLogFolder() + "/25-06-15.txt"; }
    std::string log() const { return readWholeFile(dayFile()); }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }
    std::string trashed(const std::string& name) const {
        return (root / "data" / "Trash" / "files" / name).string();
    }

    std::vector<QString> texts() const {
        std::vector<QString> shown;
        for (const ScriptedDialogs::Box& box : boxes->shown) {
            shown.push_back(box.text);
        }
        return shown;
    }
};
