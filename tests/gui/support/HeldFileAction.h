#pragma once

#include "gui/scan/ProgressWindow.h"
#include "gui/support/AppFixture.h"
#include "gui/support/Gate.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// A file action's operation held at a gate, as a disk that hangs would hold it, seen from the
// event loop the action waits in: once the operation's thread is at the gate and the progress
// window shows, `look` runs; the loop's ticks are watched for a while, then `end` ends the
// wait (presses Stop, or opens the gate). Set up before the action starts.
class HeldFileAction {
public:
    HeldFileAction(Gate& gate, ProgressWindow& progress, std::function<void()> look,
                   std::function<void()> end)
        : gate(gate), progress(progress), look(std::move(look)), end(std::move(end)) {
        ticker.setInterval(10);
        QObject::connect(&ticker, &QTimer::timeout, [this] { tick(); });
        ticker.start();
    }

    // The longest time between two of the loop's ticks while the operation was held.
    qint64 longestGap = 0;
    // What the progress window showed once it came up.
    QString status;
    QString counts;
    int percent = -1;

private:
    void tick() {
        if (!seen) {
            if (deadline.hasExpired()) {
                ADD_FAILURE() << "the operation was never held with the progress window shown";
                finish();
            } else if (gate.reached() && progress.isVisible()) {
                seen = true;
                status = child<QLabel>(progress, "statusPanel")->text();
                counts = child<QLabel>(progress, "countsLabel")->text();
                percent = child<QProgressBar>(progress, "progressBar")->value();
                look();
                sinceLast.start();
            }
            return;
        }
        longestGap = std::max(longestGap, sinceLast.restart());
        if (++ticks == 30) {
            finish();
        }
    }
    void finish() {
        ticker.stop();
        end();
    }

    Gate& gate;
    ProgressWindow& progress;
    std::function<void()> look;
    std::function<void()> end;
    QTimer ticker;
    QDeadlineTimer deadline{60000};
    QElapsedTimer sinceLast;
    bool seen = false;
    int ticks = 0;
};
