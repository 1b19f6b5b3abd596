#pragma once

// The whole program for the benches that drive its windows: they open nothing on the desktop.

#include "core/platform/DosDateTime.h"
#include "core/platform/FolderReading.h"
#include "core/results/DuplicateList.h"
#include "gui/main/Application.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>

// A fresh folder from a mkdtemp pattern; the bench cannot go on without it.
inline std::string scratchFolder(std::string pattern) {
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// A fresh folder that holds the settings and the action log of this run, the windows
// offscreen unless told otherwise.
inline std::string scratchHome(const std::string& pattern) {
    const std::string root = scratchFolder(pattern);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return root;
}

// Lists the file as a scan of a folder whose path is `listedLength` long would.
inline DuplicateRow& listRow(DuplicateList& list, const std::string& folder,
                             const std::string& name, size_t listedLength) {
    struct stat st {};
    ::lstat((folder + name).c_str(), &st);
    DuplicateRow& row = list.push_back(folder, name, listedLength);
    list.setIdentity(row, identityOf(st));
    row.size = st.st_size;
    row.modified = dosDateTimeOfFileTime(st.st_mtim.tv_sec);
    row.changed = changeTimeOf(st);
    return row;
}

// The longest gap between two ticks of a timer on the GUI thread while the probe lives: the
// longest the event loop kept its events waiting.
class TickGaps {
public:
    explicit TickGaps(std::chrono::milliseconds period) {
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(period);
        QObject::connect(&ticker, &QTimer::timeout, [this] {
            if (sinceLast.isValid()) {
                longest = std::max(longest, sinceLast.nsecsElapsed());
            }
            sinceLast.start();
        });
        ticker.start();
    }

    const QTimer& ticks() const { return ticker; }
    double longestMs() const { return double(longest) / 1e6; }

private:
    QElapsedTimer sinceLast;
    qint64 longest = 0;
    QTimer ticker;
};

// Answers a box with OK when that is its one button and with `answer` otherwise, and hands
// out the folders it is given, one per folder browser.
class BenchDialogs : public Dialogs {
public:
    explicit BenchDialogs(Button answer) : answer(answer) {}

    std::deque<QString> folders;

    Button message(QWidget*, const QString&, const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::Ok ? Button::Ok : answer;
    }
    std::optional<QString> inputBox(QWidget*, const QString&, const QString&,
                                    const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> browseFolder(QWidget*, const QString&) override {
        if (folders.empty()) {
            return std::nullopt;
        }
        QString folder = folders.front();
        folders.pop_front();
        return folder;
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList&) override {
        return std::nullopt;
    }

private:
    Button answer;
};

class NoDesktop : public DesktopServices {
public:
    bool openUrl(const QUrl&) override { return true; }
    bool openPath(const std::string&) override { return true; }
    void revealFile(const std::string&, std::function<void()>) override {}
};
