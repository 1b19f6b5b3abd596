/*
 * Runs one upgrade check: it requests the descriptor through UpgradeClient, gathers the body up to
 * kLargestDescriptor bytes, parses it and records what it offers. runningChanged(true) goes out
 * once the request is under way, and runningChanged(false) when its reply finishes. Each outcome,
 * failed, newest or offered, reaches the caller through the `ended` callback by way of finish. A
 * different version also raises upgradeOffered and clears the check-at-start flag.
 */
#include "gui/upgrade/UpgradeCheck.h"

#include "core/platform/Memory.h"
#include "core/upgrade/ProgramInfo.h"
#include "core/upgrade/UpgradeDescriptor.h"
#include "gui/main/Settings.h"
#include "gui/upgrade/UpgradeClient.h"

#include <QNetworkReply>
#include <memory>

namespace {

// The server's own answer when it gave one other than 200 OK, else what ended the request.
QString failureReason(const QNetworkReply& reply) {
    // Status 0 means no HTTP answer came, so the timeout or the reply's error text is used; e.g.
    // 404 with the phrase " Not Found " gives "the server answered 404 Not Found".
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && status != 200) {
        return "the server answered " + QString::number(status) + " " +
               reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().trimmed();
    }
    if (UpgradeClient::outOfTime(reply)) {
        return QStringLiteral("the server did not answer within a minute");
    }
    return reply.errorString();
}

} // namespace

UpgradeCheck::UpgradeCheck(UpgradeClient& client, Settings& settings)
    : client(client), settings(settings) {}

UpgradeCheck::~UpgradeCheck() = default;

bool UpgradeCheck::start(std::function<void(const Outcome&)> ended) {
    // false means the client is already busy with a request, and `ended` is not called.
    if (client.running()) {
        return false;
    }
    QNetworkReply* reply = client.get(client.descriptorUrl(), UpgradeClient::Request::Descriptor);
    // A null reply still counts as a started check: true is returned and the failure goes to
    // `ended`.
    if (!reply) {
        finish({Outcome::Kind::Failed,
                QStringLiteral("the server's address is not a valid https address")},
               ended);
        return true;
    }
    emit runningChanged(true);
    // Read as it comes, one byte past the limit at most.
    auto body = std::make_shared<QByteArray>();
    const auto take = [reply, body] {
        *body += reply->read(kLargestDescriptor + 1 - body->size());
        if (body->size() > kLargestDescriptor) {
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::readyRead, this, take);
    // Queued: an abort inside `take` must not end the check under it.
    connect(
        reply, &QNetworkReply::finished, this,
        [this, reply, body, take, ended] {
            reply->deleteLater();
            emit runningChanged(false);
            // Data still unread when the reply ends is taken here.
            if (reply->isOpen()) {
                take();
            }
            // A check that fails changes nothing.
            if (body->size() > kLargestDescriptor) {
                finish({Outcome::Kind::Failed,
                        QStringLiteral("the update information from the server is larger than "
                                       "%1 KB and was not read")
                            .arg(kLargestDescriptor / 1024)},
                       ended);
                return;
            }
            if (!UpgradeClient::succeeded(*reply)) {
                finish({Outcome::Kind::Failed, failureReason(*reply)}, ended);
                return;
            }
            offer(parseUpgradeDescriptor(std::string_view(body->constData(), body->size())));
            finish({isNewestVersion ? Outcome::Kind::Newest : Outcome::Kind::Offered, {}}, ended);
        },
        Qt::QueuedConnection);
    return true;
}

void UpgradeCheck::offer(const UpgradeDescriptor& descriptor) {
    lastOffer = {descriptor.url, descriptor.sha256, descriptor.size};
    // Any version other than the program's own is offered, not only a higher one.
    isNewestVersion = descriptor.version == kProgramVersion;
    if (!isNewestVersion) {
        const std::string_view message = shownMessage(descriptor.message);
        // Once an upgrade is offered, checking at start is turned off in the stored settings.
        settings.change([](StoredSettings& s) { s.flags.checkUpgradeAtStart = false; });
        emit upgradeOffered(
            QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
    }
    trimMemory();
}

void UpgradeCheck::finish(const Outcome& outcome,
                          const std::function<void(const Outcome&)>& ended) {
    // An empty callback is allowed; the outcome is then dropped.
    if (ended) {
        ended(outcome);
    }
}
