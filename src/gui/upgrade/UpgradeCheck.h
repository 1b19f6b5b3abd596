#pragma once

#include "core/upgrade/UpgradeDescriptor.h"

#include <QObject>
#include <QString>
#include <functional>

class Settings;
class UpgradeClient;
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

    // A version offered clears the check at start in `settings`.
    UpgradeCheck(UpgradeClient& client, Settings& settings);
    ~UpgradeCheck() override;

    // The last check that reached the server found no other version.
    bool isNewestVersion = false;
    // What the last check that reached the server offers to download.
    const UpgradeOffer& offered() const { return lastOffer; }

    // Starts a check; `ended` runs once with its outcome. False, and nothing started, while
    // another upgrade request runs.
    bool start(std::function<void(const Outcome&)> ended = {});

signals:
    // A check started (true) or ended (false).
    void runningChanged(bool running);
    // Another version is out: the server's message about it.
    void upgradeOffered(const QString& message);

private:
    void offer(const UpgradeDescriptor& descriptor);
    void finish(const Outcome& outcome, const std::function<void(const Outcome&)>& ended);

    UpgradeClient& client;
    Settings& settings;
    UpgradeOffer lastOffer;
};
