#pragma once

#include <QObject>

// One long operation at a time. While one runs, the windows disable the commands that could
// start another or change the result list, and refuse them; Stop (the progress window's, or
// the exit's) is asked of whichever runs, and that operation ends at once.
class BusyState : public QObject {
    Q_OBJECT

public:
    bool busy() const { return busy_; }
    void requestStop() { emit stopRequested(); }

signals:
    void busyChanged(bool busy);
    void stopRequested();

private:
    friend class BusyGuard;

    bool busy_ = false;
};

// Marks one long operation as running for its lifetime.
class BusyGuard {
public:
    explicit BusyGuard(BusyState& state); // requires !state.busy()
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    BusyState& state;
};
