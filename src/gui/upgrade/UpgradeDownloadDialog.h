#pragma once

#include "core/upgrade/UpgradeDescriptor.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>

class BusyState;
class Dialogs;
class Settings;
class UpgradeCheck;
class UpgradeClient;
class BusyGuard;
class ReplacementFile;
class QLabel;
class QNetworkReply;
class QProgressBar;
class QPushButton;

// The "Download" window: fetches the offered executable with progress and Cancel, and replaces
// the running program with it only when its size and SHA-256 are the ones the descriptor gave.
class UpgradeDownloadDialog : public QDialog {
    Q_OBJECT

public:
    // Downloads what `check` offers; once installed, the settings are written for the new
    // program.
    UpgradeDownloadDialog(UpgradeClient& client, const UpgradeCheck& check, Settings& settings,
                          BusyState& busy, Dialogs& dialogs, QWidget* parent);
    ~UpgradeDownloadDialog() override;

    // No download while a request or another long operation runs.
    bool canDownload() const;
    void download();

    // Breaks off a running download and removes what it wrote; the window stays as it is.
    void cancelDownload();

    // The size the server announced for the running or last download.
    int64_t downloadTotal() const { return announcedSize; }
    bool downloadCancelled() const { return cancelled; }

signals:
    // The new version is installed and started: this one is to end without asking.
    void installed();

private:
    QLabel* pictureLabel;
    QProgressBar* progressBar;
    QLabel* sizeLabel;
    QPushButton* cancelButton;
    void onDownloadStarted(int64_t total);
    void onDownloadProgress(int64_t count);
    void onCancelClicked();

    void receiveData();
    void onDownloadFinished();
    void install(ReplacementFile& file);
    bool restartProgram();
    void tell(const QString& text);

    UpgradeClient& client;
    const UpgradeCheck& check;
    Settings& settings;
    BusyState& busy;
    Dialogs& dialogs;
    QPointer<QNetworkReply> reply;
    std::optional<VerifiableDownload> expected;
    std::unique_ptr<ReplacementFile> replacement;
    std::unique_ptr<BusyGuard> operation;
    QCryptographicHash sha256{QCryptographicHash::Sha256};
    int64_t received = 0;
    int progressShift = 0; // the bar's steps are 2^progressShift bytes
    QString writeError;
    int64_t announcedSize = 0;
    bool cancelled = false;
};
