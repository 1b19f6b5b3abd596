/*
 * Makes every upgrade GET through one network manager and keeps at most one reply running, which
 * running() reads through a guarded pointer that empties when the reply is deleted. get() accepts
 * only an https address with a host and sets the certificate configuration, manual redirects and a
 * deadline. It also tags a reply that its deadline aborted, so that outOfTime() can tell it from a
 * Cancel.
 */
#include "gui/upgrade/UpgradeClient.h"

#include "core/upgrade/ProgramInfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

// Marks a reply that its deadline ended; its own error says only "Operation canceled".
constexpr char kOutOfTime[] = "outOfTime";

} // namespace

UpgradeClient::UpgradeClient()
    : serverAddress(QString::fromLatin1(kServerAddress)),
      ssl(QSslConfiguration::defaultConfiguration()),
      executable(QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString()) {
    // Requests go straight to the server, whatever proxy the system or the environment names.
    manager.setProxy(QNetworkProxy::NoProxy);
}

QUrl UpgradeClient::descriptorUrl() const {
    // StrictMode leaves a malformed server address invalid, and get() then refuses it.
    return QUrl(serverAddress + QStringLiteral("/Update/Upgrade.inf"), QUrl::StrictMode);
}

bool UpgradeClient::running() const {
    return current && current->isRunning();
}

QNetworkReply* UpgradeClient::get(const QUrl& url, Request kind) {
    if (running() || !url.isValid() || url.scheme() != QStringLiteral("https") ||
        url.host().isEmpty()) {
        return nullptr;
    }
    QNetworkRequest request(url);
    request.setSslConfiguration(ssl);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    if (kind == Request::Program) {
        // Only the program transfer ends when no bytes arrive for stallTimeout; the descriptor has
        // just its deadline.
        request.setTransferTimeout(static_cast<int>(stallTimeout.count()));
    }
    request.setRawHeader("Accept", "text/html, */*");
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)"));
    current = manager.get(request);
    QNetworkReply* reply = current;
    const auto deadline = kind == Request::Descriptor ? descriptorDeadline : programDeadline;
    // The reply is the timer's context, so a reply deleted before its deadline is never touched.
    QTimer::singleShot(deadline, reply, [reply] {
        reply->setProperty(kOutOfTime, true);
        reply->abort();
    });
    return reply;
}

bool UpgradeClient::succeeded(const QNetworkReply& reply) {
    // Under the manual policy a redirect comes back as its own 3xx reply, and it fails here like
    // any status but 200.
    return reply.error() == QNetworkReply::NoError &&
           reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

bool UpgradeClient::outOfTime(const QNetworkReply& reply) {
    return reply.property(kOutOfTime).toBool();
}
