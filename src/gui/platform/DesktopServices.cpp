/*
 * Converts file-system paths to percent-encoded file URLs and back, and opens URLs, paths and
 * file-manager selections through Qt and the session D-Bus. DesktopOpener wraps a DesktopServices
 * and turns each failure into an information box naming what could not be opened. Revealing is
 * asynchronous, so that box may appear only once the D-Bus reply arrives.
 */
#include "gui/platform/DesktopServices.h"

#include "core/platform/PathText.h"
#include "gui/platform/FileNameText.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QPointer>
#include <QWidget>

QUrl localFileUrl(const std::string& path) {
    // Every byte except '/' and unreserved ASCII is encoded, so '#', '?' or invalid UTF-8 stays
    // part of the path: "a b#" becomes "a%20b%23".
    const QByteArray encoded = QByteArray::fromStdString(path).toPercentEncoding("/");
    return QUrl::fromEncoded("file://" + encoded, QUrl::StrictMode);
}

std::optional<std::string> localPathOf(const QUrl& url) {
    // Only an empty host or "localhost" counts as a file on this machine.
    if (!url.isLocalFile() || !(url.host().isEmpty() || url.host() == "localhost")) {
        return std::nullopt;
    }
    // Taking the fully encoded path and decoding it as bytes returns the original bytes, not a
    // UTF-8 reading of them.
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
    // Parented to pendingCalls, so a watcher still waiting is deleted with this object, and its
    // callback, which uses `this`, cannot run afterwards.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), &pendingCalls);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &pendingCalls,
                     [this, folder, failed](QDBusPendingCallWatcher* done) {
                         // Only a D-Bus error leads to opening the folder; `failed` runs when that
                         // fails too.
                         if (done->isError() && !openPath(folder)) {
                             failed();
                         }
                         done->deleteLater();
                     });
}

void DesktopOpener::openUrl(QWidget* parent, const QUrl& url) {
    if (!desktop.openUrl(url)) {
        sayNotOpened(parent, url.toString());
    }
}

void DesktopOpener::openPath(QWidget* parent, const std::string& path) {
    if (!desktop.openPath(path)) {
        sayNotOpened(parent, fileNameText(path));
    }
}

// The file manager falls back to the file's folder: the box names the folder.
void DesktopOpener::revealFile(QWidget* parent, const std::string& path) {
    // The QPointer becomes null instead of dangling if the window closes before the file manager
    // answers.
    desktop.revealFile(path, [this, window = QPointer<QWidget>(parent), path] {
        sayNotOpened(window, fileNameText(folderPart(path)));
    });
}

void DesktopOpener::sayNotOpened(QWidget* parent, const QString& what) {
    dialogs.message(parent, QStringLiteral("Ferrowind"), "Could not open " + what + ".",
                    Dialogs::Buttons::Ok, Dialogs::Icon::Information);
}
