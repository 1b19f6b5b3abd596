/*
 * Builds a fixed-size "Update" dialog that shows the server's message through setMessage() and
 * asks whether to download. Yes only emits downloadRequested, so the download and any closing are
 * left to whoever listens; No closes the dialog. The Yes button follows the shared busy state and
 * the check's running signal through updateYesButton().
 */
#include "gui/upgrade/UpgradeOfferDialog.h"

#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/upgrade/UpgradeCheck.h"
#include "gui/upgrade/UpgradeClient.h"

#include <QLabel>
#include <QPushButton>

UpgradeOfferDialog::UpgradeOfferDialog(UpgradeClient& client, UpgradeCheck& check, BusyState& busy,
                                       QWidget* parent)
    : QDialog(parent, kDialogFrame), client(client), busy(busy) {
    setObjectName("upgradeOfferDialog");
    setWindowTitle(QStringLiteral("Update"));
    centerOnScreenAtFirstShow(this);
    setFixedSize(398, 161);

    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName("pictureLabel");
    pictureLabel->setGeometry(8, 12, 33, 33);
    pictureLabel->setPixmap(programPicture(33, 33));

    QFont serif(QStringLiteral("serif"));
    serif.setStyleHint(QFont::Serif);
    serif.setPixelSize(12);
    // Each label gets the same 12-pixel serif font and top-left alignment.
    const auto label = [this, &serif](const char* name, QRect geometry) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText); // the message comes from the server
        l->setFont(serif);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(geometry);
        return l;
    };
    headlineLabel = label("headlineLabel", QRect(48, 16, 344, 18));
    messageLabel = label("messageLabel", QRect(48, 40, 344, 36));
    questionLabel = label("questionLabel", QRect(48, 84, 344, 18));
    questionLabel->setText(
        QStringLiteral("Do you want to update your version with the latest one?"));

    yesButton = new QPushButton(QStringLiteral("Yes"), this);
    yesButton->setObjectName("yesButton");
    yesButton->setGeometry(112, 120, 81, 27);
    yesButton->setDefault(true);
    noButton = new QPushButton(QStringLiteral("No"), this);
    noButton->setObjectName("noButton");
    noButton->setGeometry(206, 120, 81, 27);
    connect(yesButton, &QPushButton::clicked, this, &UpgradeOfferDialog::onYesClicked);
    connect(noButton, &QPushButton::clicked, this, &UpgradeOfferDialog::onNoClicked);

    initialize();
    // Both signals re-evaluate the button, because either a long operation or an upgrade request
    // blocks a download.
    connect(&busy, &BusyState::busyChanged, this, &UpgradeOfferDialog::updateYesButton);
    connect(&check, &UpgradeCheck::runningChanged, this, &UpgradeOfferDialog::updateYesButton);
}

UpgradeOfferDialog::~UpgradeOfferDialog() = default;

void UpgradeOfferDialog::initialize() {
    headlineLabel->setText(QStringLiteral("A newer version of Ferrowind  was released."));
}

void UpgradeOfferDialog::setMessage(const QString& message) {
    messageLabel->setText(message);
}

void UpgradeOfferDialog::updateYesButton() {
    // The same test as the download dialog's canDownload(), read directly from the busy state and
    // the client.
    yesButton->setEnabled(!busy.busy() && !client.running());
}

// While another long operation runs the offer stays open.
void UpgradeOfferDialog::onYesClicked() {
    emit downloadRequested();
}

void UpgradeOfferDialog::onNoClicked() {
    close();
}
