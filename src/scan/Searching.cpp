/*
 * A fixed-size progress dialog for a running scan. The constructor places an animation, a status
 * bar holding one middle-eliding panel, two labels, a Stop button and a progress bar at fixed
 * positions. Callers report progress through setStatusText, setCountsText and setProgress, and
 * call processMessages so that pending Qt events, such as a click on Stop, are handled while they
 * keep running. Stop asks the application to stop its searches and then hides the dialog. Closing
 * from the title bar and pressing Escape both do nothing. Debug text goes to a logging category
 * that is silent by default.
 */
#include "scan/Searching.h"

#include "app/Application.h"
#include "app/Artwork.h"
#include "app/MainForm.h"
#include "app/SearchAnimation.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

// The scan's debug channel: silent unless enabled, e.g.
// QT_LOGGING_RULES="ferrowind.scan.debug=true".
Q_LOGGING_CATEGORY(scanTrace, "ferrowind.scan", QtInfoMsg)

namespace {

// A status panel that shortens long paths in the middle rather than cutting off their end.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Paints the text itself, in place of QLabel's own painting, so that a long path keeps both
    // its start and its file name within the panel's width.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

} // namespace

TSearchingForm::TSearchingForm(Application& app)
    : QDialog(app.MainForm, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), app(app) {
    setObjectName("SearchingForm");
    setWindowTitle(QStringLiteral("Scanning"));
    setFixedSize(604, 124);

    Animate1 = new SearchAnimation(this);
    Animate1->setObjectName("Animate1");
    Animate1->move(8, 10);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(30, 8, 566, 22);
    StatusPanel = new ElidingLabel(StatusBar1);
    StatusPanel->setObjectName("StatusPanel");
    // An Ignored horizontal policy lets the panel be narrower than its text, so the text is elided
    // instead of widening the status bar.
    StatusPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Plain text, so that file names containing markup-like characters are shown literally; the
    // same holds for both labels.
    StatusPanel->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(StatusPanel, 1);

    Label3 = new QLabel(QStringLiteral("Label3"), this);
    Label3->setObjectName("Label3");
    Label3->setGeometry(30, 47, 488, 20);
    Label3->setTextFormat(Qt::PlainText);
    Label2 = new QLabel(QStringLiteral("Label2"), this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(30, 78, 488, 20);
    Label2->setTextFormat(Qt::PlainText);

    StopBtn = new QPushButton(StopGlyph(), QStringLiteral("Stop"), this);
    StopBtn->setObjectName("StopBtn");
    QFont bold = StopBtn->font();
    bold.setBold(true);
    StopBtn->setFont(bold);
    StopBtn->setGeometry(517, 45, 79, 33);
    // Keeps Stop from becoming the dialog's default button, so pressing Enter does not stop the
    // scan.
    StopBtn->setAutoDefault(false);
    connect(StopBtn, &QPushButton::clicked, this, &TSearchingForm::StopBtnClick);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(4, 104, 596, 16);
}

TSearchingForm::~TSearchingForm() = default;

void TSearchingForm::StopBtnClick() {
    // The stop request is made before the dialog is hidden.
    app.StopSearches();
    hide();
}

void TSearchingForm::setStatusText(const std::string& text) {
    StatusPanel->setText(QString::fromUtf8(text));
}

void TSearchingForm::setCountsText(const std::string& text) {
    Label2->setText(QString::fromUtf8(text));
}

void TSearchingForm::setProgress(int percent) {
    ProgressBar1->setValue(percent);
}

void TSearchingForm::processMessages() {
    // Handles the events already queued and then returns to the caller; nothing here waits for
    // more.
    QCoreApplication::processEvents();
}

void TSearchingForm::debugTrace(const std::string& text) {
    qCDebug(scanTrace).noquote() << QString::fromUtf8(text);
}

void TSearchingForm::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the dialog open when a close is requested.
    event->ignore();
}

// QDialog calls reject on Escape; the empty body keeps the dialog open.
void TSearchingForm::reject() {}
