#include "gui/upgrade/UpgradeCheck.h"

#include "core/platform/Memory.h"
#include "core/upgrade/ProgramInfo.h"
#include "core/upgrade/UpgradeDescriptor.h"
#include "gui/main/Application.h"
#include "gui/upgrade/UpgradeClient.h"

#include <QNetworkReply>

namespace {

// The server's own answer when it gave one other than 200 OK, else the network's error.
QString failureReason(const QNetworkReply& reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && status != 200) {
        return "the server answered " + QString::number(status) + " " +
               reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    }
    return reply.errorString();
}

} // namespace

UpgradeCheck::UpgradeCheck(Application& app) : app(app) {}

UpgradeCheck::~UpgradeCheck() = default;

bool UpgradeCheck::start(std::function<void(const Outcome&)> ended) {
    UpgradeClient& client = *app.upgradeClient;
    if (client.running()) {
        return false;
    }
    QNetworkReply* reply = client.get(client.descriptorUrl());
    if (!reply) {
        finish({Outcome::Kind::Failed,
                QStringLiteral("the server's address is not a valid https address")},
               ended);
        return true;
    }
    emit runningChanged(true);
    connect(reply, &QNetworkReply::finished, this, [this, reply, ended] {
        reply->deleteLater();
        emit runningChanged(false);
        // A check that fails changes nothing.
        if (!UpgradeClient::succeeded(*reply)) {
            finish({Outcome::Kind::Failed, failureReason(*reply)}, ended);
            return;
        }
        const UpgradeDescriptor descriptor = parseUpgradeDescriptor(reply->readAll().toStdString());
        app.state.upgradeOffer = {descriptor.url, descriptor.sha256, descriptor.size};
        isNewestVersion = descriptor.version == kProgramVersion;
        if (!isNewestVersion) {
            app.offerUpgrade(QString::fromStdString(descriptor.message));
            app.state.flags.checkUpgradeAtStart = false;
        }
        trimMemory();
        finish({isNewestVersion ? Outcome::Kind::Newest : Outcome::Kind::Offered, {}}, ended);
    });
    return true;
}

void UpgradeCheck::finish(const Outcome& outcome,
                          const std::function<void(const Outcome&)>& ended) {
    if (ended) {
        ended(outcome);
    }
}
