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
#include <system_error>

namespace {

using Button = Dialogs::Button;

uint32_t crc32Of(const std::string& content) {
    return crc32(content.data(), content.size());
}

// The CRC-32 of n zero bytes.
uint32_t crc32OfZeros(int64_t n) {
    const std::string block(1 << 20, '\0');
    uint32_t reg = 0xFFFFFFFF;
    for (int64_t done = 0; done < n; done += int64_t(block.size())) {
        reg = crc32Fold(reg, block.data(), size_t(std::min<int64_t>(n - done, block.size())));
    }
    return ~reg;
}

class CrcCompareWindowTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        startTools();
        showAndActivate(&MainWindow::onCrcCompareTriggered, &tool());
    }

    CrcCompareWindow& tool() { return find<CrcCompareWindow>("crcCompareWindow"); }
    uint64_t jobs() const { return app->state.crc.jobId; }

    // Compares two files and returns the one message shown.
    QString compare(const std::string& path1, const std::string& path2) {
        tool().firstFileEdit->setPath(path1);
        tool().secondFileEdit->setPath(path2);
        files->shown.clear();
        files->answers = {Button::Ok};
        tool().compareButton->click();
        EXPECT_EQ(files->shown.size(), 1u);
        return files->shown.empty() ? QString() : files->shown.back().text;
    }
    void expectIdle() {
        CrcCompareWindow& t = tool();
        EXPECT_FALSE(app->busy());
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 t.firstFileEdit, t.secondFileEdit, t.firstFileBrowseButton,
                 t.secondFileBrowseButton, t.compareButton,
                 app->mainWindow()->findDuplicatesButton}) {
            EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        }
        EXPECT_FALSE(t.stopButton->isEnabled());
        EXPECT_FALSE(t.busyAnimation->isVisible());
        EXPECT_EQ(t.progressBar->value(), 0);
        EXPECT_TRUE(t.statusPanel->text().isEmpty());
    }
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
    EXPECT_EQ(t.windowTitle(), "File CRC Compare Tool");
    EXPECT_EQ(t.size(), QSize(550, 200));
    EXPECT_EQ(t.firstFileLabel->text(), "File1:");
    EXPECT_EQ(t.secondFileLabel->text(), "File2:");
    EXPECT_EQ(t.compareButton->text(), "Compare");
    EXPECT_EQ(t.stopButton->text(), "Stop");
    EXPECT_EQ(t.closeButton->text(), "Close");
    for (const QWidget* w : std::initializer_list<const QWidget*>{
             t.firstFileLabel, t.secondFileLabel, t.compareButton, t.stopButton, t.closeButton}) {
        EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
    }
    EXPECT_FALSE(t.firstFileBrowseButton->icon().isNull());
    expectIdle();
    t.closeButton->click();
    EXPECT_FALSE(t.isVisible());
}

TEST_F(CrcCompareWindowTest, ValidationMessagesInTheirOrder) {
    write("a", "abc");
    write("b", "abcd");
    const std::string a = dir("a");
    const std::vector<std::pair<std::pair<std::string, std::string>, QString>> cases = {
        {{"", ""}, "Please select file1"}, {{a, ""}, "Please select file2"},
        {{"  ", a}, "File1 not exits"}, // blanks are no empty text, and no file
        {{dir(""), a}, "File1 not exits"}, {{a, dir("missing")}, "File2 not exits"},
        {{a, dir("b")}, "Not the same!"},
    };
    for (const auto& [paths, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        const uint64_t before = jobs();
        EXPECT_EQ(compare(paths.first, paths.second), text);
        EXPECT_EQ(jobs(), before); // no checksum
        expectIdle();
    }
}

TEST_F(CrcCompareWindowTest, ResultTexts) {
    const std::string content = randomBytes(1536, 1);
    write("a", content);
    write("copy", content);
    write("other", randomBytes(1536, 2));
    write("twin", crcTwin(content, 7)); // one CRC-32, other bytes
    write("empty1", "");
    write("empty2", "");
    const uint32_t crc = crc32Of(content);

    EXPECT_EQ(compare(dir("a"), dir("a")), sameText(crc, "1.50 KB ", true));
    expectIdle();
    EXPECT_EQ(app->state.crc.savedCrc, crc);
    EXPECT_EQ(app->state.crc.savedCrcBytes, 1536);
    EXPECT_EQ(compare(dir("a"), dir("copy")), sameText(crc, "1.50 KB ", true));
    EXPECT_EQ(compare(dir("a"), dir("twin")), sameText(crc, "1.50 KB ", false));
    EXPECT_EQ(compare(dir("empty1"), dir("empty2")), sameText(0, "0 Byte ", true));
    EXPECT_EQ(compare(dir("a"), dir("other")),
              QString("File1      CRC: %1, Size: 1.50 KB \n\nFile2      CRC: %2, Size: 1.50 KB "
                      "\n\nComparison Result: Not the same")
                  .arg(crc)
                  .arg(crc32Of(randomBytes(1536, 2))));
    expectIdle();
}

TEST_F(CrcCompareWindowTest, AFileThatCannotBeReadIsNamedAndNeverSame) {
    write("empty", "");
    const QString reason = QString::fromStdString(std::generic_category().message(EIO));
    // Sizes agree (0), and a failed read leaves the checksum of nothing, 0: never "Same".
    uint64_t before = jobs();
    EXPECT_EQ(compare("/proc/self/mem", dir("empty")), "File1 could not be read: " + reason);
    EXPECT_EQ(jobs() - before, 1u); // file 2 is not read
    before = jobs();
    EXPECT_EQ(compare(dir("empty"), "/proc/self/mem"), "File2 could not be read: " + reason);
    EXPECT_EQ(jobs() - before, 2u);
    EXPECT_EQ(compare("/proc/self/mem", "/proc/self/mem"), "File1 could not be read: " + reason);
    expectIdle();
}

TEST_F(CrcCompareWindowTest, StopDuringFile1EndsWithoutFile2AndWithoutAResult) {
    sparse("big1", int64_t(256) << 20);
    sparse("big2", int64_t(256) << 20);
    tool().firstFileEdit->setPath(dir("big1"));
    tool().secondFileEdit->setPath(dir("big2"));
    whileRunning(&tool(), [this] {
        if (tool().statusPanel->text() != "Scanning File1") {
            return false;
        }
        tool().stopButton->click();
        return true;
    });
    const uint64_t before = jobs();
    tool().compareButton->click();
    EXPECT_TRUE(files->shown.empty());
    EXPECT_EQ(jobs() - before, 1u);
    EXPECT_FALSE(tool().keepComparing);
    expectIdle();
}

TEST_F(CrcCompareWindowTest, AnExitConfirmedDuringACompareEndsItWithoutAResult) {
    sparse("big1", int64_t(256) << 20);
    sparse("big2", int64_t(256) << 20);
    tool().firstFileEdit->setPath(dir("big1"));
    tool().secondFileEdit->setPath(dir("big2"));
    int closed = 0;
    QObject::connect(app->mainWindow(), &MainWindow::closed, [&closed] { ++closed; });
    files->answers = {Button::Yes};
    whileRunning(&tool(), [&] {
        if (tool().statusPanel->text() != "Scanning File1") {
            return false;
        }
        app->mainWindow()->close();
        EXPECT_EQ(closed, 0);
        return true;
    });
    tool().compareButton->click();
    EXPECT_EQ(boxTexts(), QStringList{"Are you sure to exit? "});
    EXPECT_TRUE(processUntil([&closed] { return closed == 1; }));
    EXPECT_EQ(app->checksumWorker, nullptr);
}

TEST_F(CrcCompareWindowTest, ActivationDuringACompareChangesNothing) {
    sparse("big1", int64_t(256) << 20);
    sparse("big2", int64_t(256) << 20);
    whileRunning(&tool(), [this] {
        if (tool().statusPanel->text() != "Scanning File1") {
            return false;
        }
        EXPECT_TRUE(app->busy());
        EXPECT_FALSE(app->mainWindow()->findDuplicatesButton->isEnabled());
        EXPECT_FALSE(tool().compareButton->isEnabled());
        for (const QWidget* w : std::initializer_list<const QWidget*>{
                 tool().firstFileEdit, tool().secondFileEdit, tool().firstFileBrowseButton,
                 tool().secondFileBrowseButton}) {
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        }
        tool().onActivated(); // what coming back from another window of the program runs
        EXPECT_EQ(tool().secondFileEdit->path(), dir("big2"));
        EXPECT_TRUE(tool().stopButton->isEnabled());
        EXPECT_TRUE(tool().busyAnimation->isVisible());
        // Changed meanwhile, the edit does not change the compare.
        tool().secondFileEdit->setPath(dir("missing"));
        return true;
    });
    EXPECT_EQ(compare(dir("big1"), dir("big2")),
              QString("File1      CRC: %1, Size: 256.00 MB \n\nFile2      CRC: %1, Size: 256.00 "
                      "MB \n\nComparison Result: Same")
                  .arg(crc32OfZeros(int64_t(256) << 20)));

    // Idle, an activation empties both edits.
    tool().firstFileEdit->setPath(dir("big1"));
    activateMainWindow();
    tool().activateWindow();
    ASSERT_TRUE(processUntil([this] { return tool().isActiveWindow(); }));
    EXPECT_TRUE(tool().firstFileEdit->text().isEmpty());
    EXPECT_TRUE(tool().secondFileEdit->text().isEmpty());
    expectIdle();
}

TEST_F(CrcCompareWindowTest, FileDialogsAndDrops) {
    write("a", "1");
    write("b", "2");
    write("c", "3");
    CrcCompareWindow& t = tool();
    files->files = {QString::fromStdString(dir("a")), std::nullopt,
                    QString::fromStdString(dir("b")), std::nullopt};
    t.onFirstFileBrowseClicked();
    t.onFirstFileBrowseClicked(); // cancelled: the edit keeps its path
    t.onSecondFileBrowseClicked();
    t.onSecondFileBrowseClicked();
    EXPECT_EQ(t.firstFileEdit->path(), dir("a"));
    EXPECT_EQ(t.secondFileEdit->path(), dir("b"));

    dropOnto(&t, t.secondFileEdit,
             {dir("c"), dir(""), dir("a")}); // a folder is ignored; the last stays
    EXPECT_EQ(t.secondFileEdit->path(), dir("a"));
    dropOnto(&t, t.firstFileEdit, {dir("c")});
    EXPECT_EQ(t.firstFileEdit->path(), dir("c"));
    dropOnto(&t, t.compareButton, {dir("b")});
    dropOnto(&t, t.secondFileLabel, {dir("b")});
    EXPECT_EQ(t.firstFileEdit->path(), dir("c"));
    EXPECT_EQ(t.secondFileEdit->path(), dir("a"));
    EXPECT_TRUE(files->shown.empty());
}

TEST_F(CrcCompareWindowTest, ACompareDoesNotStartInsideAnotherOperation) {
    write("a", "1");
    tool().firstFileEdit->setPath(dir("a"));
    tool().secondFileEdit->setPath(dir("a"));
    {
        BusyGuard other(*app);
        tool().compareButton->click();
    }
    EXPECT_TRUE(files->shown.empty());
    EXPECT_TRUE(app->mainWindow()->findDuplicatesButton->isEnabled());
    // Nor does the copy search start inside a compare.
    find<CopySearchWindow>("copySearchWindow").fileEdit->setPath(dir("a"));
    sparse("big1", int64_t(256) << 20);
    tool().firstFileEdit->setPath(dir("big1"));
    tool().secondFileEdit->setPath(dir("big1"));
    whileRunning(&tool(), [this] {
        if (!tool().statusPanel->text().startsWith("Scanning File")) {
            return false;
        }
        find<CopySearchWindow>("copySearchWindow").startButton->click();
        return true;
    });
    files->answers = {Button::Ok};
    tool().compareButton->click();
    ASSERT_EQ(files->shown.size(), 1u);
    EXPECT_TRUE(files->shown[0].text.endsWith("Comparison Result: Same"));
}

} // namespace
