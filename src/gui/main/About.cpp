/*
 * Builds a fixed-size about dialog with the program picture, a bold line with the version, an
 * underlined web address and an OK button. A left click on the address triggers the main form's
 * Ho1 action.
 */
#include "gui/main/About.h"

#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "gui/main/MainForm.h"
#include "core/upgrade/ProgramInfo.h"
#include "gui/platform/WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

TAboutForm::TAboutForm(Application& app) : QDialog(app.MainForm, kDialogFrame), app(app) {
    setObjectName("AboutForm");
    setWindowTitle(QStringLiteral("Ferrowind"));
    // The size is fixed, so the absolute geometries below stay in place.
    setFixedSize(327, 173);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(24, 24, 52, 55);
    Image1->setPixmap(ProgramPicture(52, 55));

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    QFont bold = Label1->font();
    bold.setBold(true);
    // The version line is 1.35 times the label's default point size.
    bold.setPointSizeF(bold.pointSizeF() * 1.35);
    Label1->setFont(bold);
    Label1->setGeometry(96, 30, 215, 26);

    Label3 = new QLabel(QString::fromLatin1(ServerAddress), this);
    Label3->setObjectName("Label3");
    // Plain text keeps the address from being read as rich text.
    Label3->setTextFormat(Qt::PlainText);
    // The skin's link colour, legible on its window colour.
    Label3->setForegroundRole(QPalette::Link);
    QFont underlined = Label3->font();
    underlined.setUnderline(true);
    Label3->setFont(underlined);
    Label3->setCursor(Qt::PointingHandCursor);
    Label3->setGeometry(96, 62, 215, 22);
    // A QLabel has no click signal, so this dialog's eventFilter watches the label for clicks.
    Label3->installEventFilter(this);

    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setGeometry(123, 124, 81, 28);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, &TAboutForm::OkBtnClick);

    // Runs after the labels exist, because it fills Label1.
    FormCreate();
}

TAboutForm::~TAboutForm() = default;

void TAboutForm::FormCreate() {
    Label1->setText(QStringLiteral("Ferrowind ") + VersionStr);
}

void TAboutForm::Label3Click() {
    app.MainForm->Ho1->trigger();
}

void TAboutForm::OkBtnClick() {
    close();
}

bool TAboutForm::eventFilter(QObject* watched, QEvent* event) {
    // Only a left-button release on the address label counts as a click.
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label3Click();
        // Returning true consumes the event so the label does not handle it again.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
