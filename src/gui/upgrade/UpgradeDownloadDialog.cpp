/*
 * Runs one download of the check's last offer through to an install and a restart. download()
 * turns the offer into an expected URL, size and SHA-256, opens a ReplacementFile for the
 * executable path and starts the GET. receiveData() hashes and writes each chunk, and
 * onDownloadFinished() installs the file only when the size and the digest match. A BusyGuard
 * holds the shared busy state from the request's start until it finishes, and the busy state's
 * stop request cancels the way the button does.
 */
#include "gui/upgrade/UpgradeDownloadDialog.h"

#include "core/platform/ReplacementFile.h"
#include "core/settings/SettingsFile.h"
#include "gui/main/Settings.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/upgrade/UpgradeCheck.h"
#include "gui/upgrade/UpgradeClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <limits>
#include <system_error>

namespace {

const QString kTitle = QStringLiteral("Ferrowind");
const QString kUnverified =
    QStringLiteral("The update cannot be verified, so it was not installed.");

// What failed and why, as "path: reason".
QString errorText(const ReplacementFile& file, int error) {
    // The number is read as an errno value through generic_category.
    const std::string text = file.failedPath() + ": " + std::generic_category().message(error);
    return QString::fromLocal8Bit(text.c_str());
}

// The progress bar counts in int: a size of 2 GiB or more is shown in coarser steps.
int progressShiftFor(int64_t total) {
    int shift = 0;
    // Shifts until the size fits in an int: a total of 3221225472 exceeds 2147483647 at shift 0
    // and fits at shift 1 as 1610612736, so each step of the bar is 2 bytes.
    while ((total >> shift) > std::numeric_limits<int>::max()) {
        ++shift;
    }
    return shift;
}

} // namespace

UpgradeDownloadDialog::UpgradeDownloadDialog(UpgradeClient& client, const UpgradeCheck& check,
                                             Settings& settings, BusyState& busy, Dialogs& dialogs,
                                             QWidget* parent)
    : QDialog(parent, kDialogFrame), client(client), check(check), settings(settings), busy(busy),
      dialogs(dialogs) {
    setObjectName("upgradeDownloadDialog");
    setWindowTitle(QStringLiteral("Download"));
    // A stop asked for through the shared busy state breaks the download off without hiding the
    // window.
    connect(&busy, &BusyState::stopRequested, this, &UpgradeDownloadDialog::cancelDownload);
    setFixedSize(525, 116);

    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName("pictureLabel");
    pictureLabel->setGeometry(12, 18, 81, 80);
    pictureLabel->setPixmap(programPicture(81, 80));

    progressBar = new QProgressBar(this);
    progressBar->setObjectName("progressBar");
    progressBar->setGeometry(108, 16, 405, 18);
    progressBar->setTextVisible(false);
    progressBar->setValue(0);

    sizeLabel = new QLabel(QStringLiteral("Total Size:"), this);
    sizeLabel->setObjectName("sizeLabel");
    sizeLabel->setTextFormat(Qt::PlainText);
    sizeLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sizeLabel->setGeometry(108, 42, 290, 36);

    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setGeometry(420, 78, 93, 27);
    connect(cancelButton, &QPushButton::clicked, this, &UpgradeDownloadDialog::onCancelClicked);
}

UpgradeDownloadDialog::~UpgradeDownloadDialog() = default;

bool UpgradeDownloadDialog::canDownload() const {
    return !busy.busy() && !client.running();
}

void UpgradeDownloadDialog::download() {
    if (!canDownload()) {
        return;
    }
    cancelled = false;
    const UpgradeOffer& offer = check.offered();
    // With no verifiable offer, expected stays empty and the URL is invalid, so both cases end in
    // the same refusal.
    expected = verifiable(offer.downloadUrl, offer.downloadSha256, offer.downloadSize);
    const QUrl url =
        expected ? QUrl(QString::fromStdString(expected->url), QUrl::StrictMode) : QUrl();
    if (!url.isValid()) {
        tell(kUnverified);
        return;
    }
    // Made before the request, so a folder that cannot be written refuses at once, before any byte
    // is fetched.
    replacement = std::make_unique<ReplacementFile>(client.executablePath());
    if (const int error = replacement->error()) {
        tell(QStringLiteral("The update cannot be installed: the program's folder cannot be "
                            "written.\n") +
             errorText(*replacement, error));
        replacement.reset();
        return;
    }
    reply = client.get(url, UpgradeClient::Request::Program);
    if (!reply) {
        // The file is dropped before telling, so nothing stays on disk when the client refuses the
        // address or is already running a request.
        replacement.reset();
        tell(kUnverified);
        return;
    }
    // Taken only once a reply exists; onDownloadFinished releases it.
    operation = std::make_unique<BusyGuard>(busy);
    // Hash, count and write error start fresh, because the same dialog serves each download.
    sha256.reset();
    received = 0;
    writeError.clear();
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        // Only a 200 answer sets up the bar and the size; a redirect or an error status never
        // does, and it fails succeeded() later.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200) {
            onDownloadStarted(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, &UpgradeDownloadDialog::receiveData);
    // Queued: an abort inside a handler must not end the download under that handler.
    connect(reply, &QNetworkReply::finished, this, &UpgradeDownloadDialog::onDownloadFinished,
            Qt::QueuedConnection);
}

void UpgradeDownloadDialog::receiveData() {
    // Nothing is read after a cancel, a write error, an abort or an oversize, so no later byte
    // reaches the file or the hash. expected is set whenever a reply exists.
    if (!reply || !reply->isOpen() || !replacement || !writeError.isEmpty() ||
        received > expected->size) {
        return;
    }
    const QByteArray chunk = reply->readAll();
    received += chunk.size();
    // Checked before writing: with 1000 bytes expected, 900 received and a 200-byte chunk, the
    // count reaches 1100, and that chunk is neither hashed nor written.
    if (received > expected->size) {
        // Longer than announced: it cannot be the program, so nothing more is fetched.
        reply->abort();
        return;
    }
    sha256.addData(chunk);
    if (const int error = replacement->write(std::string_view(chunk.constData(), chunk.size()))) {
        writeError = errorText(*replacement, error);
        reply->abort();
        return;
    }
    onDownloadProgress(received);
}

void UpgradeDownloadDialog::onDownloadFinished() {
    // Reads what is still buffered before the reply is judged.
    receiveData();
    // Taken before deleteLater, while the reply still holds its status.
    const bool transferred = reply && UpgradeClient::succeeded(*reply);
    if (reply) {
        reply->deleteLater();
    }
    operation.reset();
    // The temporary file goes when this returns, unless it was installed.
    const std::unique_ptr<ReplacementFile> file = std::move(replacement);
    // A cancel has already dropped the file, and then nothing is told.
    if (cancelled || !file) {
        return;
    }
    if (!writeError.isEmpty()) {
        tell(QStringLiteral("The update could not be saved.\n") + writeError);
        return;
    }
    // toHex gives lowercase hex, so the descriptor's digest matches only as lowercase text.
    const bool verified =
        received == expected->size && sha256.result().toHex().toStdString() == expected->sha256;
    // An oversize is refused even though its abort kept the transfer from succeeding; a transfer
    // that succeeded is installed only when verified.
    if (received > expected->size || (transferred && !verified)) {
        tell(kUnverified);
        return;
    }
    if (transferred) {
        install(*file);
    }
}

void UpgradeDownloadDialog::install(ReplacementFile& file) {
    if (const int error = file.install()) {
        tell(QStringLiteral("The update could not be installed.\n") + errorText(file, error));
        return;
    }
    // The new program starts with this session's settings.
    try {
        // Reached only after the file is installed, so a failed install leaves the settings file
        // untouched.
        settings.write();
    } catch (const std::exception&) {
        // As at the exit: the settings file is left as it was.
    }
    if (!restartProgram()) {
        tell(QStringLiteral("The update was installed, but the new version could not be "
                            "started. Please start Ferrowind again."));
        return;
    }
    tell(QStringLiteral("    Update Finished.      "));
    // Emitted only after the new process has started; a failed start leaves this one running.
    emit installed();
}

bool UpgradeDownloadDialog::restartProgram() {
    const QString program = QFile::decodeName(client.executablePath().c_str());
    // The new program gets this run's arguments, without the program name that arguments() holds
    // first.
    return QProcess::startDetached(program, QCoreApplication::arguments().mid(1));
}

void UpgradeDownloadDialog::onDownloadStarted(int64_t total) {
    progressShift = progressShiftFor(total);
    // A server that names no length gives 0, so the minimum and maximum are both 0 and Qt shows a
    // busy bar instead of a fraction.
    progressBar->setMaximum(static_cast<int>(total >> progressShift));
    sizeLabel->setText(localeSizeText(total));
    announcedSize = total;
    progressBar->setMinimum(0);
    progressBar->setValue(0);
}

void UpgradeDownloadDialog::onDownloadProgress(int64_t count) {
    // Uses the shift chosen at the start, so the value and the maximum stay on the same scale.
    progressBar->setValue(static_cast<int>(count >> progressShift));
    sizeLabel->setText(QStringLiteral("Total Size: ") + localeSizeText(announcedSize) +
                       QStringLiteral("\nDownload : ") + localeSizeText(count));
}

void UpgradeDownloadDialog::onCancelClicked() {
    cancelDownload();
    hide();
}

void UpgradeDownloadDialog::cancelDownload() {
    cancelled = true;
    // Dropping the ReplacementFile removes what was written; the abort then ends the reply, and
    // its finished handler sees cancelled and tells nothing.
    replacement.reset();
    if (reply) {
        reply->abort();
    }
}

void UpgradeDownloadDialog::tell(const QString& text) {
    dialogs.message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}
