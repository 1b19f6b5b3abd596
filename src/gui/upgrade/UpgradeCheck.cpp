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
    QNetworkReply* reply = client.get(client.descriptorUrl());
    if (!reply) { // an address other than https is never asked: a failed check
        if (ended) {
            ended();
        }
        return;
    }
    connect(reply, &QNetworkReply::finished, this, [this, reply, ended] {
        reply->deleteLater();
        // A check that fails changes nothing and says nothing.
        if (UpgradeClient::succeeded(*reply)) {
            offerUpgrade(parseUpgradeDescriptor(reply->readAll().toStdString()));
        }
        if (ended) {
            ended();
        }
    });
}

void MainWindow::offerUpgrade(const UpgradeDescriptor& descriptor) {
    app.state.upgradeOffer = {descriptor.url, descriptor.sha256, descriptor.size};
    isNewestVersion = descriptor.version == kProgramVersion;
    if (!isNewestVersion) {
        UpgradeOfferDialog& info = *app.upgradeOfferDialog;
        info.show();
        info.raise();
        info.activateWindow();
        info.messageLabel->setText(QString::fromStdString(descriptor.message));
        app.state.flags.checkUpgradeAtStart = false;
    }
    trimMemory();
}
