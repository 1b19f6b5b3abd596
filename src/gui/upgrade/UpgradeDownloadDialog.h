#pragma once

#include "core/upgrade/UpgradeDescriptor.h"

#include <QCryptographicHash>
#include <QDialog>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>

class Application;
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
    UpgradeDownloadDialog(Application& app, QWidget* parent);
    ~UpgradeDownloadDialog() override;

    QLabel* pictureLabel;
    QProgressBar* progressBar;
    QLabel* sizeLabel;
    QPushButton* cancelButton;

    int64_t downloadTotal = 0;
    bool downloadCancelled = false;

    // No download while a request or another long operation runs.
    bool canDownload() const;
    void download();

    void onDownloadStarted(int64_t total);
    void onDownloadProgress(int64_t count);
    void onCancelClicked();
    // Breaks off a running download and removes what it wrote; the window stays as it is.
    void cancelDownload();

private:
    void receiveData();
    void onDownloadFinished();
    void install(ReplacementFile& file);
    bool restartProgram();
    void tell(const QString& text);

    Application& app;
    QPointer<QNetworkReply> reply;
    std::optional<VerifiableDownload> expected;
    std::unique_ptr<ReplacementFile> replacement;
    std::unique_ptr<BusyGuard> busy;
    QCryptographicHash sha256{QCryptographicHash::Sha256};
    int64_t received = 0;
    int progressShift = 0; // the bar's steps are 2^progressShift bytes
    QString writeError;
};
