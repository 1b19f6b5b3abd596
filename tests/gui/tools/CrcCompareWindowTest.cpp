/*
 * Drives the CRC compare tool window through the shared tools fixture. Each test fills the two
 * path edits and clicks Compare, then reads back the single message box the scripted file dialogs
 * recorded, or holds the compare's thread with a Gate hooked into the window's afterChecksumHook.
 * The checksum slot's job id counts the checksums a compare asked for, so its change across a
 * compare shows whether file 2, or any file, was read. expectComparing and expectIdle pin the
 * enabled state of every control on both sides of a compare. The CRC helpers compute expected
 * values with core/scan's crc32 functions.
 */
#include "gui/tools/CrcCompareWindow.h"

#include "core/scan/Crc32.h"
#include "gui/platform/PathEdit.h"
#include "gui/support/ToolsFixture.h"
#include "gui/tools/CopySearchWindow.h"
#include "support/TestFiles.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <new>
#include <system_error>

namespace {

using Button = Dialogs::Button;

// Expected CRC of an in-memory content, the same bytes a test writes to disk, so a result can be
// checked against the string it was written from; an empty string passes size 0.
uint32_t crc32Of(const std::string& content) {
    return crc32(content.data(), content.size());
}

// The CRC-32 of n zero bytes.
uint32_t crc32OfZeros(int64_t n) {
    // Folds n zero bytes in 1 MiB steps so a large n needs no n-byte buffer. The register starts
    // at all ones and is inverted at the end, the usual CRC-32 conditioning around crc32Fold. For
    // n = 1<<20 exactly one full block is folded; for n = 0 the loop never runs and the result is
    // ~0xFFFFFFFF = 0, the same 0 an empty file shows.
    const std::string block(1 << 20, '\0');
    uint32_t reg = 0xFFFFFFFF;
    for (int64_t done = 0; done < n; done += int64_t(block.size())) {
        // The last step folds only what is left: for n = 1.5 MiB the second pass folds min(512
        // KiB, 1 MiB) = 512 KiB.
        reg = crc32Fold(reg, block.data(), size_t(std::min<int64_t>(n - done, block.size())));
    }
    return ~reg;
}

// Each test starts with the tools up and the compare window opened through its main-window action,
// shown and active.
class CrcCompareWindowTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        startTools();
        showAndActivate("crcCompareAction", &tool());
    }

    CrcCompareWindow& tool() { return find<CrcCompareWindow>("crcCompareWindow"); }
    template <typename Part> Part* part(const char* name) { return child<Part>(tool(), name); }
    PathEdit* firstFileEdit() { return part<PathEdit>("firstFileEdit"); }
    PathEdit* secondFileEdit() { return part<PathEdit>("secondFileEdit"); }
    QPushButton* compareButton() { return part<QPushButton>("compareButton"); }
    QPushButton* stopButton() { return part<QPushButton>("stopButton"); }
    QWidget* findDuplicatesButton() {
        return child<QWidget>(*app->mainWindow(), "findDuplicatesButton");
    }
    // Tests read this before and after a compare; the difference is how many checksums the compare
    // asked for, and 0 means it was settled before any file was read.
    uint64_t jobs() const { return app->checksumSlot().jobId; }

    // Compares two files and returns the one message shown.
    QString compare(const std::string& path1, const std::string& path2) {
        firstFileEdit()->setPath(path1);
        secondFileEdit()->setPath(path2);
        // Earlier boxes are cleared and exactly one Ok is queued, for the one box a finished
        // compare shows.
        files->shown.clear();
        files->answers = {Button::Ok};
        compareButton()->click();
        // waitUntilIdle lets the compare's thread finish before the box count is checked; if no
        // box came, an empty string is returned so the caller's check fails instead of reading
        // past the end.
        EXPECT_TRUE(waitUntilIdle());
        EXPECT_EQ(files->shown.size(), 1u);
        return files->shown.empty() ? QString() : files->shown.back().text;
    }
    // Starts a compare whose thread stops once file `fileNumber`'s checksum is in, and waits
    // until it is there.
    std::shared_ptr<Gate> startHeldAfter(int fileNumber, const std::string& path1,
                                         const std::string& path2) {
        const std::shared_ptr<Gate> gate = newGate();
        // The hook is called with the file number after each checksum. Only the chosen file passes
        // the gate, so an earlier file's checksum goes through unheld.
        tool().afterChecksumHook = [gate, fileNumber](int file) {
            if (file == fileNumber) {
                gate->pass();
            }
        };
        firstFileEdit()->setPath(path1);
        secondFileEdit()->setPath(path2);
        files->shown.clear();
        compareButton()->click();
        // Waiting for the gate and for the status text together makes sure the window has shown
        // that file's scanning status before the test looks at it. The limit passed is 60000.
        const QString status = QString("Scanning File%1").arg(fileNumber);
        EXPECT_TRUE(processUntil(
            [&] { return gate->reached() && part<QLabel>("statusPanel")->text() == status; },
            60000));
        return gate;
    }
    // The edits and their browse buttons.
    std::vector<const QWidget*> pathWidgets() {
        std::vector<const QWidget*> widgets;
        for (const char* name : {"firstFileEdit", "secondFileEdit", "firstFileBrowseButton",
                                 "secondFileBrowseButton"}) {
            widgets.push_back(part<QWidget>(name));
        }
        return widgets;
    }
    // While a compare runs the program is busy. Compare, the main window's find-duplicates button
    // and the four path widgets are disabled, while Stop and the busy animation are live.
    void expectComparing() {
        EXPECT_TRUE(app->busyState().busy());
        EXPECT_FALSE(findDuplicatesButton()->isEnabled());
        EXPECT_FALSE(compareButton()->isEnabled());
        EXPECT_TRUE(stopButton()->isEnabled());
        EXPECT_TRUE(part<QWidget>("busyAnimation")->isVisible());
        for (const QWidget* w : pathWidgets()) {
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        }
    }
    // Idle also means the progress bar is back at 0 and the status panel is empty, so a compare
    // that ends, is stopped or never starts must clear both.
    void expectIdle() {
        EXPECT_FALSE(app->busyState().busy());
        std::vector<const QWidget*> enabled = pathWidgets();
        enabled.push_back(compareButton());
        enabled.push_back(findDuplicatesButton());
        for (const QWidget* w : enabled) {
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        }
        EXPECT_FALSE(stopButton()->isEnabled());
        EXPECT_FALSE(part<QWidget>("busyAnimation")->isVisible());
        EXPECT_EQ(part<QProgressBar>("progressBar")->value(), 0);
        EXPECT_TRUE(part<QLabel>("statusPanel")->text().isEmpty());
    }
    // Stop ends the held compare at once; the thread, let go, shows nothing when it ends.
    void stopWhileHeld(Gate& gate) {
        // expectIdle runs before the gate is released, so the idle state cannot rely on the held
        // thread having ended.
        stopButton()->click();
        EXPECT_TRUE(files->shown.empty());
        expectIdle();
        ASSERT_TRUE(release(gate));
        EXPECT_TRUE(files->shown.empty());
    }
    // %1 appears twice, and QString::arg fills every occurrence of the lowest placeholder, so both
    // lines get the same crc, and %2 gives both the same size. Size texts carry the window's
    // trailing blank, as in "1.50 KB ".
    static QString sameText(uint32_t crc, const char* size, bool same) {
        return QString("File1      CRC: %1, Size: %2\n\nFile2      CRC: %1, Size: %2\n\n"
                       "Comparison Result: %3")
            .arg(crc)
            .arg(size)
            .arg(same ? "Same" : "Not the same");
    }
};

TEST_F(CrcCompareWindowTest, WindowControls) {
    CrcCompareWindow& t = tool();
    // Pins the title, the fixed 550 by 200 size, the captions and bold fonts, then checks that
    // Close hides the window.
    EXPECT_EQ(t.windowTitle(), "File CRC Compare Tool");
    EXPECT_EQ(t.size(), QSize(550, 200));
    EXPECT_EQ(part<QLabel>("firstFileLabel")->text(), "File1:");
    EXPECT_EQ(part<QLabel>("secondFileLabel")->text(), "File2:");
    EXPECT_EQ(compareButton()->text(), "Compare");
    EXPECT_EQ(stopButton()->text(), "Stop");
    EXPECT_EQ(part<QPushButton>("closeButton")->text(), "Close");
    for (const char* name :
         {"firstFileLabel", "secondFileLabel", "compareButton", "stopButton", "closeButton"}) {
        EXPECT_TRUE(part<QWidget>(name)->font().bold()) << name;
    }
    EXPECT_FALSE(part<QToolButton>("firstFileBrowseButton")->icon().isNull());
    expectIdle();
    part<QPushButton>("closeButton")->click();
    EXPECT_FALSE(t.isVisible());
}

TEST_F(CrcCompareWindowTest, ValidationMessagesInTheirOrder) {
    write("a", "abc");
    write("b", "abcd");
    const std::string a = dir("a");
    // Each case is a path pair and the one message expected. Checks run in this order: an empty
    // first path wins over everything, then an empty second path, then whether each file exists,
    // then the sizes. dir("") is the test folder itself, so a folder counts as no file. a and b
    // are 3 and 4 bytes, so the last case is settled on size alone without a checksum.
    const std::vector<std::pair<std::pair<std::string, std::string>, QString>> cases = {
        {{"", ""}, "Please select file1"}, {{a, ""}, "Please select file2"},
        {{"  ", a}, "File1 not exits"}, // blanks are no empty text, and no file
        {{dir(""), a}, "File1 not exits"}, {{a, dir("missing")}, "File2 not exits"},
        {{a, dir("b")}, "Not the same!"},
    };
    for (const auto& [paths, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        // An unchanged job id shows that no case reached a checksum.
        const uint64_t before = jobs();
        EXPECT_EQ(compare(paths.first, paths.second), text);
        EXPECT_EQ(jobs(), before); // no checksum
        expectIdle();
    }
}

// A file on a disk that does not answer holds up the compare, never the windows: whether the
// files exist and what size they have is asked on the compare's thread.
TEST_F(CrcCompareWindowTest, TheFilesAreLookedAtOffTheGuiThread) {
    write("a", "abc");
    firstFileEdit()->setPath(dir("a"));
    secondFileEdit()->setPath(dir("missing"));
    files->answers = {Button::Ok};
    compareButton()->click();
    // Right after the click the program is already busy and no box has come yet, so the existence
    // check did not run inside the click handler.
    EXPECT_TRUE(app->busyState().busy());
    EXPECT_TRUE(stopButton()->isEnabled());
    EXPECT_TRUE(files->shown.empty());
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(boxTexts(), QStringList{"File2 not exits"});
    expectIdle();
}

TEST_F(CrcCompareWindowTest, ResultTexts) {
    // randomBytes with a different seed gives a different 1536-byte content. 1536 bytes show as
    // 1536 / 1024 = 1.50 KB.
    const std::string content = randomBytes(1536, 1);
    write("a", content);
    write("copy", content);
    write("other", randomBytes(1536, 2));
    // twin shares content's CRC-32 and size, yet the result below is Not the same, so equal CRC
    // and size alone do not make the window say Same.
    write("twin", crcTwin(content, 7)); // one CRC-32, other bytes
    write("empty1", "");
    write("empty2", "");
    const uint32_t crc = crc32Of(content);

    // A file compared with itself is Same.
    EXPECT_EQ(compare(dir("a"), dir("a")), sameText(crc, "1.50 KB ", true));
    expectIdle();
    EXPECT_EQ(compare(dir("a"), dir("copy")), sameText(crc, "1.50 KB ", true));
    EXPECT_EQ(compare(dir("a"), dir("twin")), sameText(crc, "1.50 KB ", false));
    // Two empty files: CRC 0 and "0 Byte ", and still Same.
    EXPECT_EQ(compare(dir("empty1"), dir("empty2")), sameText(0, "0 Byte ", true));
    EXPECT_EQ(compare(dir("a"), dir("other")),
              QString("File1      CRC: %1, Size: 1.50 KB \n\nFile2      CRC: %2, Size: 1.50 KB "
                      "\n\nComparison Result: Not the same")
                  .arg(crc)
                  .arg(crc32Of(randomBytes(1536, 2))));
    // File 1's checksum and byte count are its own, kept while file 2 was read.
    write("small1", randomBytes(1000, 3));
    write("small2", randomBytes(1000, 4));
    // 1000 bytes are under 1024, so the size stays in bytes as "1000 Byte ".
    EXPECT_EQ(compare(dir("small1"), dir("small2")),
              QString("File1      CRC: %1, Size: 1000 Byte \n\nFile2      CRC: %2, Size: 1000 Byte "
                      "\n\nComparison Result: Not the same")
                  .arg(crc32Of(randomBytes(1000, 3)))
                  .arg(crc32Of(randomBytes(1000, 4))));
    expectIdle();
}

TEST_F(CrcCompareWindowTest, AFileThatCannotBeReadIsNamedAndNeverSame) {
    write("empty", "");
    // The expected reason is the system's text for EIO, the error the test expects from reading
    // /proc/self/mem from its start.
    const QString reason = QString::fromStdString(std::generic_category().message(EIO));
    // Sizes agree (0), and a failed read leaves the checksum of nothing, 0: never "Same".
    uint64_t before = jobs();
    EXPECT_EQ(compare("/proc/self/mem", dir("empty")), "File1 could not be read: " + reason);
    EXPECT_EQ(jobs() - before, 1u); // file 2 is not read
    before = jobs();
    EXPECT_EQ(compare(dir("empty"), "/proc/self/mem"), "File2 could not be read: " + reason);
    // A failure in file 2 comes after both checksums were asked for, hence 2.
    EXPECT_EQ(jobs() - before, 2u);
    // With both unreadable, file 1 is named, since it fails first.
    EXPECT_EQ(compare("/proc/self/mem", "/proc/self/mem"), "File1 could not be read: " + reason);
    expectIdle();
}

TEST_F(CrcCompareWindowTest, StopDuringFile1EndsWithoutFile2AndWithoutAResult) {
    write("a", "same");
    write("b", "same");
    const uint64_t before = jobs();
    // Held once file 1's checksum is in, before file 2's is asked for.
    const std::shared_ptr<Gate> gate = startHeldAfter(1, dir("a"), dir("b"));
    expectComparing();
    stopWhileHeld(*gate);
    // The thread went on after the Stop: it asked for no checksum of file 2.
    EXPECT_EQ(jobs() - before, 1u);
    expectIdle();
}

// The thread is held with the result in hand: the windows go on, Stop ends the compare at
// once, and the result that comes late is never shown.
TEST_F(CrcCompareWindowTest, AHeldCompareHoldsUpNeitherTheWindowsNorStop) {
    write("a", "same");
    write("b", "same");
    write("c", "1234");
    write("d", "5678");
    const std::shared_ptr<Gate> gate = startHeldAfter(2, dir("a"), dir("b"));
    // The GUI kept ticking while the thread was held: no gap between ticks reached 1000.
    EXPECT_LT(longestGapBetweenTicks(), 1000);
    expectComparing();

    stopWhileHeld(*gate);
    expectIdle();
    // The next compare shows its own result.
    tool().afterChecksumHook = nullptr;
    EXPECT_EQ(compare(dir("c"), dir("d")),
              QString("File1      CRC: %1, Size: 4 Byte \n\nFile2      CRC: %2, Size: 4 Byte \n\n"
                      "Comparison Result: Not the same")
                  .arg(crc32Of("1234"))
                  .arg(crc32Of("5678")));
}

TEST_F(CrcCompareWindowTest, AnExitConfirmedDuringACompareEndsItWithoutAResult) {
    write("a", "same");
    write("b", "same");
    int closed = 0;
    QObject::connect(app->mainWindow(), &MainWindow::closed, [&closed] { ++closed; });
    const uint64_t before = jobs();
    const std::shared_ptr<Gate> gate = startHeldAfter(1, dir("a"), dir("b"));
    // Yes answers the exit question. The close runs while the thread is held, so the exit must end
    // the compare without waiting for that thread.
    files->answers = {Button::Yes};
    app->mainWindow()->close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(app->busyState().busy());
    // The worker is already gone before the gate is released.
    EXPECT_EQ(app->checksumWorker(), nullptr);
    ASSERT_TRUE(release(*gate));
    // After the release, the only box ever shown is the exit question, so the held thread's result
    // was dropped.
    EXPECT_EQ(boxTexts(), QStringList{"Are you sure to exit? "});
    EXPECT_EQ(jobs() - before, 1u);
}

TEST_F(CrcCompareWindowTest, ActivationDuringACompareChangesNothing) {
    // Sparse files read as zeros, so both CRCs are crc32OfZeros(1<<20), and 1 MiB shows as 1.00
    // MB.
    sparse("big1", int64_t(1) << 20);
    sparse("big2", int64_t(1) << 20);
    const std::shared_ptr<Gate> gate = startHeldAfter(1, dir("big1"), dir("big2"));
    expectComparing();
    // Coming back from another window of the program.
    activateMainWindow();
    tool().activateWindow();
    ASSERT_TRUE(processUntil([this] { return tool().isActiveWindow(); }));
    EXPECT_EQ(secondFileEdit()->path(), dir("big2"));
    expectComparing();
    // Changed meanwhile, the edit does not change the compare.
    secondFileEdit()->setPath(dir("missing"));
    files->answers = {Button::Ok};
    gate->open();
    // The result still says Same for both files, though the second edit now names a missing file:
    // the paths were taken when Compare was clicked.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(boxTexts(),
              QStringList{QString("File1      CRC: %1, Size: 1.00 MB \n\nFile2      CRC: %1, Size: "
                                  "1.00 MB \n\nComparison Result: Same")
                              .arg(crc32OfZeros(int64_t(1) << 20))});

    // Idle, an activation empties both edits.
    firstFileEdit()->setPath(dir("big1"));
    activateMainWindow();
    tool().activateWindow();
    ASSERT_TRUE(processUntil([this] { return tool().isActiveWindow(); }));
    EXPECT_TRUE(firstFileEdit()->text().isEmpty());
    EXPECT_TRUE(secondFileEdit()->text().isEmpty());
    expectIdle();
}

// Out of memory on the compare's thread: the compare ends and says why.
TEST_F(CrcCompareWindowTest, ACompareThatCannotGoOnSaysWhy) {
    write("a", "same");
    // The hook throws std::bad_alloc on its first call, right after file 1's checksum. The window
    // turns that into the one message below and goes back to idle.
    tool().afterChecksumHook = [](int) { throw std::bad_alloc(); };
    EXPECT_EQ(compare(dir("a"), dir("a")),
              "The compare could not go on: there is not enough memory.");
    expectIdle();
}

TEST_F(CrcCompareWindowTest, FileDialogsAndDrops) {
    write("a", "1");
    write("b", "2");
    write("c", "3");
    // Answers for the four browse clicks in order: a path, a cancel, a path, a cancel.
    files->files = {QString::fromStdString(dir("a")), std::nullopt,
                    QString::fromStdString(dir("b")), std::nullopt};
    part<QToolButton>("firstFileBrowseButton")->click();
    part<QToolButton>("firstFileBrowseButton")->click(); // cancelled: the edit keeps its path
    part<QToolButton>("secondFileBrowseButton")->click();
    part<QToolButton>("secondFileBrowseButton")->click();
    EXPECT_EQ(firstFileEdit()->path(), dir("a"));
    EXPECT_EQ(secondFileEdit()->path(), dir("b"));

    // A folder is ignored; the last stays.
    ASSERT_TRUE(dropFiles(secondFileEdit(), {dir("c"), dir(""), dir("a")}));
    EXPECT_EQ(secondFileEdit()->path(), dir("a"));
    ASSERT_TRUE(dropFiles(firstFileEdit(), {dir("c")}));
    EXPECT_EQ(firstFileEdit()->path(), dir("c"));
    // Drops on the Compare button and on a label change neither edit and show no box.
    ASSERT_TRUE(dropFiles(compareButton(), {dir("b")}));
    ASSERT_TRUE(dropFiles(part<QLabel>("secondFileLabel"), {dir("b")}));
    EXPECT_EQ(firstFileEdit()->path(), dir("c"));
    EXPECT_EQ(secondFileEdit()->path(), dir("a"));
    EXPECT_TRUE(files->shown.empty());
}

TEST_F(CrcCompareWindowTest, ACompareDoesNotStartInsideAnotherOperation) {
    write("a", "1");
    firstFileEdit()->setPath(dir("a"));
    secondFileEdit()->setPath(dir("a"));
    {
        // While another operation holds the busy state, the click starts nothing. Once the guard
        // leaves scope the main window's button is enabled again, so the refused click left no
        // busy state behind.
        BusyGuard other(app->busyState());
        compareButton()->click();
    }
    EXPECT_TRUE(files->shown.empty());
    EXPECT_TRUE(findDuplicatesButton()->isEnabled());
    // Nor does the copy search start inside a compare.
    const CopySearchWindow& copySearch = find<CopySearchWindow>("copySearchWindow");
    child<PathEdit>(copySearch, "fileEdit")->setPath(dir("a"));
    const std::shared_ptr<Gate> gate = startHeldAfter(1, dir("a"), dir("a"));
    // Start in the copy search window is clicked while the compare is held and must do nothing:
    // after the release, the only box is the compare's result.
    child<QPushButton>(copySearch, "startButton")->click();
    files->answers = {Button::Ok};
    gate->open();
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(files->shown.size(), 1u);
    EXPECT_TRUE(files->shown[0].text.endsWith("Comparison Result: Same"));
}

} // namespace
