#include "gui/support/WindowsFixture.h"
#include "gui/results/ChartShow.h"
#include "gui/results/ResultModel.h"
#include "gui/results/SearchResult.h"
#include "gui/scan/Searching.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <map>
#include <set>

namespace {

using Button = Dialogs::Button;

const QString kHint =
    QStringLiteral("Enter a full name or part of the file name to search specific duplicate files");

class ScanDriverTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        startScripted();
    }

    TSearchResultForm& result() { return *app->EmbeddedResultForm; }
    TMainForm& main() { return *app->MainForm; }

    void list(const std::vector<std::string>& folders) {
        for (const std::string& folder : folders) {
            boxes->folders.push_back(QString::fromStdString(folder));
            page().BtnAddClick();
        }
    }
    void dropFolders(const std::vector<QString>& paths) {
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls << QUrl::fromLocalFile(path);
        }
        page().HandleDropFiles(urls);
    }

    // Runs `step` at every round of event processing while the scan runs, until it returns
    // true.
    void duringScan(std::function<bool()> step) {
        auto* timer = new QTimer(&page());
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [timer, step] {
            if (step()) {
                timer->stop();
            }
        });
        timer->start();
    }

    void scan(int mode, int speed = 2) {
        page().ComboBox1->setCurrentIndex(mode - 1);
        page().TrackBar1->setValue(speed);
        page().OKBtn->click();
    }

    QString cell(int row, int column) {
        return result().ListView1->model()->index(row, column).data().toString();
    }
    QColor background(int row) {
        return result()
            .ListView1->model()
            ->index(row, 1)
            .data(Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    }
    const ScanCounters& counters() { return app->state.scan.counters; }

    std::vector<const QWidget*> scanCommands() {
        return {main().StartBtn,  main().SettingBtn, main().ChartBtn, main().LogBtn,
                main().SelectBtn, main().SolveBtn,   page().BtnAdd,   page().BtnRemove,
                page().BtnClear,  page().OKBtn};
    }
    bool menusEnabled() {
        return main().File1->menuAction()->isEnabled() && main().ool1->menuAction()->isEnabled() &&
               main().Help1->menuAction()->isEnabled();
    }
};

TEST_F(ScanDriverTest, AScanThroughTheWindows) {
    write("A/one.txt", "same content");
    write("A/sub/two.txt", "same content");
    write("B/three.txt", "same content");
    write("A/x.bin", "abc");
    write("B/y.bin", "abc");
    write("B/unique.dat", "unique!!");
    openFolderPage();
    list({dir("A"), dir("B")});

    // What the windows show while the walk runs.
    bool probed = false;
    duringScan([&] {
        probed = true;
        EXPECT_TRUE(app->busy());
        EXPECT_FALSE(app->AddFileForm->isVisible());
        EXPECT_TRUE(app->SearchingForm->isVisible());
        EXPECT_EQ(app->SearchingForm->Label3->text(), "Compare Mode : CRC    Scan Speed : Fast");
        for (const QWidget* command : scanCommands()) {
            EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
        }
        EXPECT_TRUE(main().ExitBtn->isEnabled());
        EXPECT_FALSE(main().File1->menuAction()->isEnabled());
        EXPECT_FALSE(main().ool1->menuAction()->isEnabled());
        EXPECT_FALSE(main().Help1->menuAction()->isEnabled());
        EXPECT_EQ(result().ListView1->model()->rowCount(), 0);
        EXPECT_FALSE(result().Edit2->isVisible());
        EXPECT_EQ(result().Edit2->text(), kHint);
        EXPECT_TRUE(result().Label1->text().isEmpty());
        EXPECT_TRUE(result().Label5->text().isEmpty());
        EXPECT_TRUE(main().statusText().isEmpty());
        EXPECT_TRUE(result().Timer1->isActive());
        return true;
    });
    scan(4);
    EXPECT_TRUE(probed);

    EXPECT_FALSE(app->busy());
    EXPECT_FALSE(app->SearchingForm->isVisible());
    EXPECT_FALSE(result().Timer1->isActive());
    EXPECT_EQ(app->state.options.cmpMode, 4);
    EXPECT_EQ(counters().ScannedCount, 6);
    EXPECT_EQ(counters().TotalScannedSize, 50);
    EXPECT_EQ(counters().DuplicateSize, 27);

    // Two groups, numbered from the top, in alternating colours.
    ASSERT_EQ(result().ListView1->model()->rowCount(), 5);
    std::map<QString, std::set<QString>> groups;
    for (int row = 0; row < 5; ++row) {
        groups[cell(row, 0)].insert(cell(row, 1));
        EXPECT_EQ(background(row),
                  cell(row, 0) == "1" ? QColor(166, 202, 240) : QColor(192, 220, 192));
        EXPECT_NE(cell(row, 5), "-");
        EXPECT_TRUE(cell(row, 2).endsWith('/'));
    }
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(4, 0), "2");
    const std::set<QString> text = {"one.txt", "two.txt", "three.txt"};
    const std::set<QString> binary = {"x.bin", "y.bin"};
    EXPECT_TRUE((groups["1"] == text && groups["2"] == binary) ||
                (groups["1"] == binary && groups["2"] == text));

    EXPECT_EQ(result().Label5->text(), "Compare Mode: CRC         Scanned Files: 6      "
                                       "Duplicate Files: 5      Groups: 2");
    EXPECT_EQ(result().Label1->text(), "Scan Finished");
    EXPECT_EQ(main().statusText(), "5 Objects");
    EXPECT_TRUE(result().Edit2->isVisible());
    EXPECT_EQ(result().Edit2->text(), kHint);
    result().Edit2->ensurePolished();
    EXPECT_EQ(result().Edit2->palette().color(QPalette::Text), QColor(0x80, 0x80, 0x80));
    for (const QWidget* command : scanCommands()) {
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    }
    EXPECT_TRUE(menusEnabled());
    EXPECT_EQ(app->ChartForm->Label1->text(), "6 files scanned\r\n5 files duplicate");
    EXPECT_TRUE(app->ChartForm->isVisible());
    // The folders stay listed for the next scan.
    EXPECT_EQ(page().folderRows(), (std::vector<std::string>{dir("A") + "/", dir("B") + "/"}));

    // The next scan disposes of this one's rows.
    std::filesystem::remove_all(root / "tree" / "B");
    activateMainWindow();
    openFolderPage();
    scan(4);
    ASSERT_EQ(result().ListView1->model()->rowCount(), 2);
    EXPECT_EQ(main().statusText(), "2 Objects");
    EXPECT_EQ(app->state.scan.DupList.size(), 2u);
}

TEST_F(ScanDriverTest, StopDuringTheFirstFolderPublishesWhatWasFound) {
    for (int sub = 0; sub < 5; ++sub) {
        for (int i = 0; i < 40; ++i) {
            write("A/s" + std::to_string(sub) + "/f" + std::to_string(i), "x");
        }
    }
    write("B/b1", "y");
    write("C/c1", "z");
    openFolderPage();
    list({dir("A"), dir("B"), dir("C")});
    // The walk pumps events as it enters each folder: the stop comes before the second
    // subfolder of A.
    duringScan([this] {
        if (counters().FileCounter == 0) {
            return false;
        }
        app->SearchingForm->StopBtn->click();
        return true;
    });
    scan(6);
    EXPECT_TRUE(app->state.scan.ScanStopped);
    EXPECT_EQ(counters().ScannedCount, 40);
    EXPECT_EQ(counters().GroupCount, 1);
    for (const GMyRec& rec : app->state.scan.DupList) {
        EXPECT_TRUE(rec.path().starts_with(dir("A/s"))) << rec.path();
    }
    EXPECT_EQ(result().Label5->text(), "Compare Mode: Size         Scanned Files: 40      "
                                       "Duplicate Files: 40      Groups: 1");
    EXPECT_EQ(result().Label1->text(), "Scan Finished");
    EXPECT_EQ(main().statusText(), "40 Objects");
    EXPECT_EQ(result().ListView1->model()->rowCount(), 40);
    EXPECT_EQ(app->ChartForm->Label1->text(), "40 files scanned\r\n40 files duplicate");
    EXPECT_FALSE(app->SearchingForm->isVisible());
    for (const QWidget* command : scanCommands()) {
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    }
    EXPECT_TRUE(menusEnabled());
}

TEST_F(ScanDriverTest, ListedFoldersAreWalkedOnceByWholeComponents) {
    write("x/a", "1");
    write("x/b", "2");
    write("data/f1", "3");
    write("database/f2", "4");
    write("n/m/f3", "5");
    write("n/f4", "6");
    openFolderPage();
    // The same folder twice, a prefix that is no parent, a nested folder listed first.
    dropFolders({QString::fromStdString(dir("x")), QString::fromStdString(dir("x")) + "/",
                 QString::fromStdString(dir("data")), QString::fromStdString(dir("n/m")),
                 QString::fromStdString(dir("n"))});
    list({dir("database")});
    ASSERT_EQ(page().folderRows().size(), 6u);
    scan(1);
    EXPECT_EQ(counters().ScannedCount, 6);
    EXPECT_EQ(counters().FileCounter, 6);
}

TEST_F(ScanDriverTest, HiddenFilesFollowTheSavedOptionOnly) {
    write("h/.hidden", "1");
    write("h/shown", "2");
    ASSERT_TRUE(app->state.options.DoNotSearchHiddenFiles);
    openFolderPage();
    list({dir("h")});
    scan(6);
    EXPECT_EQ(counters().ScannedCount, 1);

    // Unticked and cancelled: the scan and the settings file keep the saved option.
    activateMainWindow();
    openSettings();
    settings().CheckBox2->setChecked(false);
    settings().LbSpeedButton1->click();
    activateMainWindow();
    openFolderPage();
    scan(6);
    EXPECT_EQ(counters().ScannedCount, 1);
    EXPECT_TRUE(app->state.options.DoNotSearchHiddenFiles);

    // Left unticked in an open dialog, unsaved: still the saved option.
    activateMainWindow();
    openSettings();
    settings().CheckBox2->setChecked(false);
    activateMainWindow();
    openFolderPage();
    scan(6);
    EXPECT_EQ(counters().ScannedCount, 1);

    // Saved: now it counts.
    activateMainWindow();
    openSettings();
    settings().CheckBox2->setChecked(false);
    settings().Button1->click();
    activateMainWindow();
    openFolderPage();
    scan(6);
    EXPECT_EQ(counters().ScannedCount, 2);
    EXPECT_FALSE(app->state.options.DoNotSearchHiddenFiles);
}

TEST_F(ScanDriverTest, ASettingsDialogLeftOpenCannotBeSavedDuringAScan) {
    write("p/a.txt", "1");
    write("q/a.txt", "22");
    write("q/.h.txt", "1");
    openSettings();
    activateMainWindow();
    openFolderPage();
    list({dir("p"), dir("q")});
    bool saveEnabled = true;
    duringScan([this, &saveEnabled] {
        saveEnabled = settings().Button1->isEnabled();
        settings().CheckBox2->setChecked(false);
        settings().Button1Click(); // as a shortcut would, past the disabled button
        app->state.options.cmpMode = 1;
        return true;
    });
    scan(6);
    EXPECT_FALSE(saveEnabled);
    EXPECT_TRUE(settings().Button1->isEnabled());
    EXPECT_TRUE(settings().isVisible()) << "a refused Save leaves the dialog open";
    EXPECT_TRUE(app->state.options.DoNotSearchHiddenFiles);
    // The walk kept to the options it started with.
    EXPECT_EQ(counters().ScannedCount, 2);
    EXPECT_EQ(counters().DuplicateCount, 0);
    EXPECT_TRUE(result().Label5->text().startsWith("Compare Mode: Size  "));
}

TEST_F(ScanDriverTest, ADroppedLinkToAFolderIsScannedThroughTheLink) {
    write("real/a", "same");
    write("real/b", "same");
    std::filesystem::create_directory_symlink(dir("real"), dir("link"));
    openFolderPage();
    dropFolders({QString::fromStdString(dir("link"))});
    ASSERT_EQ(page().folderRows(), std::vector<std::string>{dir("link")});
    scan(4);
    EXPECT_EQ(counters().DuplicateCount, 2);
    EXPECT_EQ(cell(0, 2), QString::fromStdString(dir("link") + "/"));
}

TEST_F(ScanDriverTest, ModeAndSpeedComeFromThePageAndAScanWithoutDuplicates) {
    write("u/a", "1");
    write("u/b", "22");
    app->state.flags.showChart = false;
    openFolderPage();
    list({dir("u")});
    QString modeLine;
    duringScan([&] {
        modeLine = app->SearchingForm->Label3->text();
        return true;
    });
    scan(5, 2);
    EXPECT_EQ(modeLine, "Compare Mode : CRC Sampling    Scan Speed : Fast");
    EXPECT_EQ(app->state.options.cmpMode, 5);
    EXPECT_EQ(app->state.options.speedControl, 2);
    EXPECT_EQ(result().Label5->text(), "Compare Mode: CRC Sampling         Scanned Files: 2      "
                                       "Duplicate Files: 0      Groups: 0");
    EXPECT_EQ(result().ListView1->model()->rowCount(), 0);
    EXPECT_EQ(main().statusText(), "0 Objects");
    EXPECT_TRUE(main().SelectBtn->isEnabled());
    EXPECT_TRUE(main().SolveBtn->isEnabled());
    // Not shown, but fed: "Charts" shows this scan.
    EXPECT_FALSE(app->ChartForm->isVisible());
    EXPECT_EQ(app->ChartForm->Label1->text(), "2 files scanned\r\n0 files duplicate");

    activateMainWindow();
    openFolderPage();
    modeLine.clear();
    duringScan([&] {
        modeLine = app->SearchingForm->Label3->text();
        return true;
    });
    scan(2, 0);
    EXPECT_EQ(modeLine, "Compare Mode : Name+Size    Scan Speed : Slow");
    EXPECT_EQ(app->state.options.speedControl, 0);
}

TEST_F(ScanDriverTest, NoScanWhileAnotherLongOperationRuns) {
    write("u/a", "1");
    openFolderPage();
    list({dir("u")});
    {
        BusyGuard other(*app);
        page().OKBtn->click();
    }
    EXPECT_TRUE(app->AddFileForm->isVisible());
    EXPECT_TRUE(result().Label1->text().isEmpty());
    EXPECT_EQ(counters().FileCounter, 0);
}

TEST_F(ScanDriverTest, ExitConfirmedDuringAScanEndsTheProgramOnceTheScanUnwinds) {
    for (int i = 0; i < 5; ++i) {
        write("A/s" + std::to_string(i) + "/f", "x");
    }
    openFolderPage();
    list({dir("A")});
    boxes->answers = {Button::Yes};
    duringScan([this] {
        main().close();
        EXPECT_TRUE(main().isVisible());
        return true;
    });
    scan(6);
    EXPECT_TRUE(app->state.scan.ScanStopped);
    EXPECT_LT(counters().FileCounter, 5);
    EXPECT_EQ(result().Label1->text(), "Scan Finished");
    EXPECT_TRUE(processUntil([this] { return !main().isVisible(); }));
    EXPECT_EQ(app->CrcWorker, nullptr);
    EXPECT_EQ(stored("cmpMode"), "6");
}

} // namespace
