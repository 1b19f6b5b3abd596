/*
 * Builds a fixed-size about dialog showing the program picture, a bold version line, the
 * underlined server address and an OK button. A left click on the address opens it through the
 * DesktopOpener passed in, which the dialog keeps by reference.
 */
#include "gui/main/AboutDialog.h"

#include "core/upgrade/ProgramInfo.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

AboutDialog::AboutDialog(DesktopOpener& desktop, QWidget* parent)
    : QDialog(parent, kDialogFrame), desktop(desktop) {
    setObjectName("aboutDialog");
    setWindowTitle(QStringLiteral("Ferrowind"));
    // The size is fixed, so the absolute geometries below keep their places.
    setFixedSize(327, 173);

    pictureLabel = new QLabel(this);
    pictureLabel->setObjectName("pictureLabel");
    pictureLabel->setGeometry(24, 24, 52, 55);
    pictureLabel->setPixmap(programPicture(52, 55));

    versionLabel = new QLabel(this);
    versionLabel->setObjectName("versionLabel");
    QFont bold = versionLabel->font();
    bold.setBold(true);
    // The version line is 1.35 times the label's default point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.35);
    versionLabel->setFont(bold);
    versionLabel->setGeometry(96, 30, 215, 26);

    homePageLabel = new QLabel(QString::fromLatin1(kServerAddress), this);
    homePageLabel->setObjectName("homePageLabel");
    // Plain text keeps the address from being read as rich text.
    homePageLabel->setTextFormat(Qt::PlainText);
    // The skin's link colour, legible on its window colour.
    homePageLabel->setForegroundRole(QPalette::Link);
    QFont underlined = homePageLabel->font();
    underlined.setUnderline(true);
    homePageLabel->setFont(underlined);
    homePageLabel->setCursor(Qt::PointingHandCursor);
    homePageLabel->setGeometry(96, 62, 215, 22);
    // A QLabel has no click signal; the dialog's eventFilter turns a left-button release on it
    // into onHomePageClicked.
    homePageLabel->installEventFilter(this);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(123, 124, 81, 28);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &AboutDialog::onOkClicked);

    // Runs after the labels exist, because it fills versionLabel.
    initialize();
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::initialize() {
    versionLabel->setText(QStringLiteral("Ferrowind ") + kProgramVersion);
}

void AboutDialog::onHomePageClicked() {
    // The dialog is passed as the parent for whatever the opener shows.
    desktop.openUrl(this, QUrl(QString::fromLatin1(kServerAddress)));
}

void AboutDialog::onOkClicked() {
    close();
}

bool AboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == homePageLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        onHomePageClicked();
        // Returning true consumes the release so the label does not handle it again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
