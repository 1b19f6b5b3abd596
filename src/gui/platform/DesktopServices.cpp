#include "gui/platform/DesktopServices.h"

#include "core/platform/PathText.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>

QUrl localFileUrl(const std::string& path) {
    const QByteArray encoded = QByteArray::fromStdString(path).toPercentEncoding("/");
    return QUrl::fromEncoded("file://" + encoded, QUrl::StrictMode);
}

std::optional<std::string> localPathOf(const QUrl& url) {
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == "localhost")) {
        return std::nullopt;
    }
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

bool SystemDesktopServices::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool SystemDesktopServices::openPath(const std::string& path) {
    return QDesktopServices::openUrl(localFileUrl(path));
}

void SystemDesktopServices::revealFile(const std::string& path, std::function<void()> failed) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    const std::string folder(folderPart(path));
    if (!bus.isConnected()) {
        if (!openPath(folder)) {
            failed();
        }
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.FileManager1",
                                                       "/org/freedesktop/FileManager1",
                                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QString::fromLatin1(localFileUrl(path).toEncoded())} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &pendingCalls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &pendingCalls,
                     [this, folder, failed](QDBusPendingCallWatcher* done) {
                         if (done->isError() && !openPath(folder)) {
                             failed();
                         }
                         done->deleteLater();
                     });
}
