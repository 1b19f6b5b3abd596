#pragma once

#include "core/settings/IniFile.h"
#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"
#include "gui/results/ResultModel.h"
#include "gui/support/Gate.h"
#include "gui/support/TestDoubles.h"
#include "gui/upgrade/UpgradeCheck.h"
#include "gui/upgrade/UpgradeClient.h"
#include "support/EnumPrinting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// A widget, action or menu of a window by its object name; the windows keep theirs private.
template <typename Child> Child* child(const QObject& parent, const char* name) {
    auto* found = parent.findChild<Child*>(QString::fromLatin1(name));
    if (!found) {
        throw std::logic_error(std::string("no child ") + name + " of " +
                               parent.objectName().toStdString());
    }
    return found;
}

// A start-up as the program block does it, with the user's folders in a temporary folder,
// scripted dialogs, a recording desktop and a fixed clock.
class AppFixture : public ::testing::Test {
protected:
    static constexpr int32_t kNow = (45 << 25) | (6 << 21) | (15 << 16) | (9 << 11) | (30 << 5);
    static constexpr LocalDateTime kNowLocal{2025, 6, 15, 9, 30, 5};

    void SetUp() override {
        char folder[] = "/tmp/ferrowind-gui-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root = folder;
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        std::filesystem::create_directories(root / "config");
        std::filesystem::create_directories(root / "data");
    }

    void TearDown() override {
        for (const std::shared_ptr<Gate>& gate : gates) {
            gate->open();
        }
        app.reset();
        qApp->setStyleSheet(QString());
        QApplication::setPalette(QPalette());
        std::filesystem::remove_all(root);
    }

    void start() { launch(std::make_unique<ScriptedDialogs>()); }

    // Creates the program's windows with these dialogs, a recording desktop and a fixed clock.
    void launch(std::unique_ptr<ScriptedDialogs> scripted) {
        auto recording = std::make_unique<RecordingDesktop>();
        dialogs = scripted.get();
        desktop = recording.get();
        app = std::make_unique<Application>(
            std::move(scripted), std::move(recording),
            LocalClock{[] { return kNowLocal; }, [] { return kNow; }});
        // The check a second after the first show must not go out to the network.
        app->upgradeClient().setServerAddress(QStringLiteral("https://127.0.0.1:1"));
        app->createWindows();
    }

    std::filesystem::path settingsPath() const {
        return root / "config" / "Ferrowind" / "programSet.ini";
    }
    std::string stored(const std::string& key) const {
        return IniFile(settingsPath()).readString(key, key);
    }
    void store(const std::string& key, const std::string& value) { store(key, key, value); }
    // Once the program runs, through its own settings object: it reads the file only at start.
    void store(const std::string& section, const std::string& key, const std::string& value) {
        if (app && app->mainWindow()) {
            app->settings().file().writeString(section, key, value);
            app->settings().file().updateFile();
            return;
        }
        IniFile ini(settingsPath());
        ini.writeString(section, key, value);
        ini.updateFile();
    }

    // Appends a duplicate row, listed by its own folder; the caller sets any further fields.
    DuplicateRow& addRow(const std::string& name, const std::string& folder, int64_t groupNum = 0) {
        DuplicateRow& rec = app->results().rows().push_back(folder, name, folder.size());
        rec.groupId = groupNum;
        return rec;
    }

    // The rows added so far become a scan's result, with these counters.
    void takeRowsAsScanned(const ScanCounters& counters) {
        DuplicateList rows = std::move(app->results().rows());
        app->results().takeScan(std::move(rows), counters, QString());
    }

    // A window of the program by its object name; the main window owns them all.
    template <typename Window> Window& find(const char* name) const {
        auto* window = app->mainWindow()->findChild<Window*>(QString::fromLatin1(name));
        if (!window) {
            throw std::logic_error(std::string("no window ") + name);
        }
        return *window;
    }

    // Runs the event loop until `done` holds or the time (milliseconds) has passed.
    static bool processUntil(const std::function<bool()>& done, int64_t within = 2000) {
        QDeadlineTimer deadline(within);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return done();
    }

    // The longest time between two ticks of a 10 ms timer over a few dozen ticks.
    static qint64 longestGapBetweenTicks() {
        QElapsedTimer sinceLast;
        qint64 longest = 0;
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (ticks++ > 0) {
                longest = std::max(longest, sinceLast.elapsed());
            }
            sinceLast.start();
        });
        ticker.start();
        EXPECT_TRUE(processUntil([&] { return ticks >= 30; }, 60000));
        return longest;
    }
    // Runs the event loop until no long operation runs; a slow machine may take its time.
    [[nodiscard]] bool waitUntilIdle() {
        return processUntil([this] { return !app->busyState().busy(); }, 120000);
    }
    // Until every thread of long work has ended, those let go included.
    [[nodiscard]] bool waitForWorkThreads() {
        return processUntil([this] { return app->workThreads().allEnded(); }, 120000);
    }

    // A gate for a hook to hold an operation's thread at; opened at the latest when the test
    // ends, before the program goes.
    std::shared_ptr<Gate> newGate() { return gates.emplace_back(std::make_shared<Gate>()); }
    // Runs the event loop until the operation's thread waits at the gate.
    [[nodiscard]] static bool untilHeldAt(Gate& gate) {
        return processUntil([&gate] { return gate.reached(); }, 60000);
    }
    // Lets the thread held at the gate go on, and waits until every thread of long work has
    // ended and what they posted has been delivered.
    [[nodiscard]] bool release(Gate& gate) {
        gate.open();
        if (!waitForWorkThreads()) {
            return false;
        }
        QCoreApplication::processEvents();
        return true;
    }

    std::filesystem::path root;
    std::vector<std::shared_ptr<Gate>> gates;
    std::unique_ptr<Application> app;
    ScriptedDialogs* dialogs = nullptr;
    RecordingDesktop* desktop = nullptr;
};
