/*
 * Gives each of eight status labels a path over a thousand characters long. It then checks that
 * the window keeps its size and minimum width, that the label stays inside its parent, and that
 * the shown text is a shortened form keeping the end. Each label must be an ElidedLabel. The last
 * three cases sit in the main window, so the main window is the one measured.
 */
#include "gui/platform/ElidedLabel.h"
#include "gui/results/ResultWindow.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/WindowsFixture.h"
#include "gui/tools/CopySearchWindow.h"
#include "gui/tools/CrcCompareWindow.h"
#include "gui/tools/LargestFilesWindow.h"

#include <QLabel>

namespace {

class StatusTextTest : public WindowsFixture {};

// A very long path in a status text is shortened to the room the window gives it: no window
// grows by itself, and its buttons stay on the screen.
TEST_F(StatusTextTest, ALongPathInAStatusTextWidensNoWindow) {
    startScripted();
    openFolderPage();
    MainWindow& main = *app->mainWindow();
    const ResultWindow& result = find<ResultWindow>("resultWindow");
    const struct {
        const char* name;
        QWidget* window;
        QLabel* label;
    } cases[] = {
        {"copy search", &find<CopySearchWindow>("copySearchWindow"),
         child<QLabel>(find<CopySearchWindow>("copySearchWindow"), "statusPanel")},
        {"CRC compare", &find<CrcCompareWindow>("crcCompareWindow"),
         child<QLabel>(find<CrcCompareWindow>("crcCompareWindow"), "statusPanel")},
        {"largest files", &find<LargestFilesWindow>("largestFilesWindow"),
         child<QLabel>(find<LargestFilesWindow>("largestFilesWindow"), "statusPanel")},
        {"folder page", &find<ScanFoldersDialog>("scanFoldersDialog"),
         child<QLabel>(page(), "statusPanel")},
        {"progress", &find<ProgressWindow>("progressWindow"),
         child<QLabel>(find<ProgressWindow>("progressWindow"), "statusPanel")},
        {"main status bar", &main, child<QLabel>(main, "statusLabel")},
        {"scan status", &main, child<QLabel>(result, "scanStatusLabel")},
        {"scan summary", &main, child<QLabel>(result, "scanSummaryLabel")},
    };
    // "/data/" (6 characters), plus 40 copies of a 26-character folder (1040), plus "file.bin" (8)
    // makes 1054 characters, far wider than any window.
    const QString path = "/data/" + QString("a rather long folder name/").repeated(40) + "file.bin";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.window->show();
        // Events are processed before the sizes are read and again after setText, so layout has
        // settled both times.
        QCoreApplication::processEvents();
        const QSize size = c.window->size();
        const int minimumWidth = c.window->minimumSizeHint().width();
        c.label->setText("Getting " + path + "  CRC");
        QCoreApplication::processEvents();
        EXPECT_EQ(c.window->size(), size);
        EXPECT_EQ(c.window->minimumSizeHint().width(), minimumWidth);
        EXPECT_LE(c.label->geometry().right(), c.label->parentWidget()->width());
        const auto* elided = dynamic_cast<const ElidedLabel*>(c.label);
        ASSERT_NE(elided, nullptr);
        // The shown text keeps the end, "file.bin  CRC", and is shorter than the path alone, so
        // part of the path was cut.
        EXPECT_TRUE(elided->shownText().endsWith("file.bin  CRC"));
        EXPECT_LT(elided->shownText().size(), path.size());
    }
}

} // namespace
