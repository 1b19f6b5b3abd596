#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Application;
struct UpgradeDescriptor;

// The version check: asks the maker's server for its upgrade descriptor without waiting, and
// offers the version it names when that is not this one.
class UpgradeCheck : public QObject {
    Q_OBJECT

public:
    struct Outcome {
        enum class Kind { Newest, Offered, Failed };
        Kind kind = Kind::Failed;
        QString reason; // why a check failed, in plain words
    };

    explicit UpgradeCheck(Application& app);
    ~UpgradeCheck() override;

    // The last check that reached the server found no other version.
    bool isNewestVersion = false;

    // Starts a check; `ended` runs once with its outcome. False, and nothing started, while
    // another upgrade request runs.
    bool start(std::function<void(const Outcome&)> ended = {});

signals:
    // A check started (true) or ended (false).
    void runningChanged(bool running);

private:
    void offer(const UpgradeDescriptor& descriptor);
    void finish(const Outcome& outcome, const std::function<void(const Outcome&)>& ended);

    Application& app;
};
