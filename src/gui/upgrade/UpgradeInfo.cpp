/*
 * Builds a fixed-size "Update" dialog with absolute geometry. On Yes it hands over to the
 * application's TUpgradeDownloadForm; No only closes it. FormCreate() sets the headline once the
 * labels exist, and Label3, which is public, is left empty here.
 */
#include "gui/upgrade/UpgradeInfo.h"

#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "gui/main/MainForm.h"
#include "gui/upgrade/UpgradeDownload.h"
#include "gui/platform/WindowPlacement.h"

#include <QLabel>
#include <QPushButton>

TUpgradeInfoForm::TUpgradeInfoForm(Application& app)
    : QDialog(app.MainForm, kDialogFrame), app(app) {
    setObjectName("UpgradeInfoForm");
    setWindowTitle(QStringLiteral("Update"));
    CenterOnScreenAtFirstShow(this);
    setFixedSize(398, 161);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(8, 12, 33, 33);
    Image1->setPixmap(ProgramPicture(33, 33));

    QFont serif(QStringLiteral("serif"));
    serif.setStyleHint(QFont::Serif);
    serif.setPixelSize(12);
    // Each label gets the same 12-pixel serif font, top-left alignment and plain text, so any
    // markup in a text shows as written.
    const auto label = [this, &serif](const char* name, QRect geometry) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText); // the message comes from the server
        l->setFont(serif);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setGeometry(geometry);
        return l;
    };
    Label1 = label("Label1", QRect(48, 16, 344, 18));
    Label3 = label("Label3", QRect(48, 40, 344, 36));
    Label2 = label("Label2", QRect(48, 84, 344, 18));
    Label2->setText(QStringLiteral("Do you want to update your version with the latest one?"));

    XPButton1 = new QPushButton(QStringLiteral("Yes"), this);
    XPButton1->setObjectName("XPButton1");
    XPButton1->setGeometry(112, 120, 81, 27);
    XPButton1->setDefault(true);
    LaterBtn = new QPushButton(QStringLiteral("No"), this);
    LaterBtn->setObjectName("LaterBtn");
    LaterBtn->setGeometry(206, 120, 81, 27);
    connect(XPButton1, &QPushButton::clicked, this, &TUpgradeInfoForm::XPButton1Click);
    connect(LaterBtn, &QPushButton::clicked, this, &TUpgradeInfoForm::LaterBtnClick);

    // Called last, because it writes into Label1.
    FormCreate();
}

TUpgradeInfoForm::~TUpgradeInfoForm() = default;

void TUpgradeInfoForm::FormCreate() {
    Label1->setText(QStringLiteral("A newer version of Ferrowind  was released."));
}

void TUpgradeInfoForm::XPButton1Click() {
    TUpgradeDownloadForm& download = *app.UpgradeDownloadForm;
    // While another long operation runs the offer stays open.
    if (!download.canDownload()) {
        return;
    }
    // The offer closes before the download form is shown, raised and activated, and Download()
    // then starts the transfer.
    close();
    download.show();
    download.raise();
    download.activateWindow();
    download.Download();
}

void TUpgradeInfoForm::LaterBtnClick() {
    close();
}
