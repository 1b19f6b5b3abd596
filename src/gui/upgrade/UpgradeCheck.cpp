// The main window's upgrade check: once shortly after the first show, and from the Help menu.

#include "core/platform/Memory.h"
#include "core/upgrade/ProgramInfo.h"
#include "core/upgrade/UpgradeDescriptor.h"
#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"
#include "gui/upgrade/UpgradeClient.h"
#include "gui/upgrade/UpgradeOfferDialog.h"

#include <QLabel>
#include <QNetworkReply>
#include <QTimer>
#include <memory>

void MainWindow::onUpgradeCheckTimerTick() {
    upgradeCheckTimer->stop();
    checkForUpgrade();
}

void MainWindow::onCheckForUpdatesTriggered() {
    checkForUpgrade([this] {
        if (isNewestVersion) {
            app.dialogs().message(this, QStringLiteral("Ferrowind"),
                                  QStringLiteral("You are using the newest version"),
                                  Dialogs::Buttons::Ok, Dialogs::Icon::None);
        }
    });
}

void MainWindow::checkForUpgrade(std::function<void()> ended) {
    UpgradeClient& client = *app.upgradeClient;
    if (client.running()) {
        return;
    }
    QNetworkReply* reply = client.get(client.descriptorUrl(), UpgradeClient::Request::Descriptor);
    if (!reply) { // an address other than https is never asked: a failed check
        if (ended) {
            ended();
        }
        return;
    }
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
            if (reply->isOpen()) {
                take();
            }
            if (body->size() > kLargestDescriptor) {
                app.dialogs().message(this, QStringLiteral("Ferrowind"),
                                      QStringLiteral("The update information from the server is "
                                                     "larger than %1 KB and was not read.")
                                          .arg(kLargestDescriptor / 1024),
                                      Dialogs::Buttons::Ok, Dialogs::Icon::None);
                return;
            }
            // A check that fails changes nothing and says nothing.
            if (UpgradeClient::succeeded(*reply)) {
                offerUpgrade(
                    parseUpgradeDescriptor(std::string_view(body->constData(), body->size())));
            }
            if (ended) {
                ended();
            }
        },
        Qt::QueuedConnection);
}

void MainWindow::offerUpgrade(const UpgradeDescriptor& descriptor) {
    app.state.upgradeOffer = {descriptor.url, descriptor.sha256, descriptor.size};
    isNewestVersion = descriptor.version == kProgramVersion;
    if (!isNewestVersion) {
        UpgradeOfferDialog& info = *app.upgradeOfferDialog;
        info.show();
        info.raise();
        info.activateWindow();
        const std::string_view message = shownMessage(descriptor.message);
        info.messageLabel->setText(
            QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        app.state.flags.checkUpgradeAtStart = false;
    }
    trimMemory();
}
