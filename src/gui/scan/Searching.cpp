/*
 * Implements the scanning window as a frameless dialog with its own caption bar and a one-pixel
 * border. The folder walk reports to it: the file being read, the counts, the percent and debug
 * lines. It also runs pending events when the walk asks, so the window repaints and Stop can be
 * clicked while the caller's loop runs. Stop calls the application's StopSearches and hides the
 * window, and close requests and Escape are ignored, so only Stop or the scan's own code hides it.
 */
#include "gui/scan/Searching.h"

#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "gui/main/MainForm.h"
#include "gui/platform/SearchAnimation.h"
#include "gui/platform/Controls.h"
#include "gui/platform/FileNameText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

// The scan's debug channel: silent unless enabled, e.g.
// QT_LOGGING_RULES="ferrowind.scan.debug=true".
Q_LOGGING_CATEGORY(scanTrace, "ferrowind.scan", QtInfoMsg)

namespace {

// A status panel that shortens long paths in the middle rather than cutting off their end.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The text is drawn here rather than by QLabel, so the elision is worked out again for the
    // current width on every paint. A path too wide for the panel keeps its start and its file
    // name, with an ellipsis between them.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()));
    }
};

// The window's own title bar: its caption and nothing to close it with. Dragging it moves
// the window.
class CaptionBar : public QLabel {
public:
    CaptionBar(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
        setTextFormat(Qt::PlainText);
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Highlight);
        setForegroundRole(QPalette::HighlightedText);
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // startSystemMove needs a native window, so the press is ignored until the window has one.
        if (event->button() == Qt::LeftButton && window()->windowHandle()) {
            window()->windowHandle()->startSystemMove();
        }
    }
};

// The caption's height, also used to place the client area just below the caption.
constexpr int kCaptionHeight = 22;

} // namespace

// Without a frame from the window manager: some managers give every titled window a close
// button whatever the window asks for.
TSearchingForm::TSearchingForm(Application& app)
    : QDialog(app.MainForm, Qt::Dialog | Qt::FramelessWindowHint), app(app) {
    setObjectName("SearchingForm");
    setWindowTitle(QStringLiteral("Scanning"));
    const QSize clientSize(604, 124);
    setFixedSize(clientSize + QSize(2, kCaptionHeight + 2)); // a one-pixel border round it all
    // The caption shows the window title set just above.
    Caption = new CaptionBar(windowTitle(), this);
    Caption->setObjectName("Caption");
    Caption->setGeometry(1, 1, clientSize.width(), kCaptionHeight);
    auto* client = new QWidget(this);
    client->setGeometry(QRect(QPoint(1, 1 + kCaptionHeight), clientSize));

    Animate1 = new SearchAnimation(client);
    Animate1->setObjectName("Animate1");
    Animate1->move(8, 10);

    StatusBar1 = new QStatusBar(client);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(30, 8, 566, 22);
    StatusPanel = new ElidingLabel(StatusBar1);
    StatusPanel->setObjectName("StatusPanel");
    // An ignored horizontal policy lets the panel be narrower than its full text. Without it the
    // label's size hint would follow the whole path, and the eliding paint would have nothing to
    // shorten.
    StatusPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusPanel->setTextFormat(Qt::PlainText);
    StatusBar1->addWidget(StatusPanel, 1);

    Label3 = new QLabel(QStringLiteral("Label3"), client);
    Label3->setObjectName("Label3");
    Label3->setGeometry(30, 47, 488, 20);
    Label3->setTextFormat(Qt::PlainText);
    Label2 = new QLabel(QStringLiteral("Label2"), client);
    Label2->setObjectName("Label2");
    Label2->setGeometry(30, 78, 488, 20);
    Label2->setTextFormat(Qt::PlainText);

    StopBtn = new QPushButton(StopGlyph(), QStringLiteral("Stop"), client);
    StopBtn->setObjectName("StopBtn");
    QFont bold = StopBtn->font();
    bold.setBold(true);
    StopBtn->setFont(bold);
    StopBtn->setGeometry(517, 45, 79, 33);
    // Not auto-default, so pressing Enter in the window does not trigger Stop through this button.
    StopBtn->setAutoDefault(false);
    connect(StopBtn, &QPushButton::clicked, this, &TSearchingForm::StopBtnClick);

    ProgressBar1 = NamedProgressBar("ProgressBar1", client);
    ProgressBar1->setGeometry(4, 104, 596, 16);
}

TSearchingForm::~TSearchingForm() = default;

// The window is hidden after the stop request. lockForScan shows and raises it again for the next
// scan.
void TSearchingForm::StopBtnClick() {
    app.StopSearches();
    hide();
}

void TSearchingForm::setStatusText(const std::string& text) {
    // The text names the file being read.
    StatusPanel->setText(FileNameText(text));
}

void TSearchingForm::setCountsText(const std::string& text) {
    Label2->setText(QString::fromUtf8(text));
}

void TSearchingForm::setProgress(int percent) {
    ProgressBar1->setValue(percent);
}

// Called by the walk between steps. Repaints and a Stop click are handled here while the caller's
// loop continues.
void TSearchingForm::processMessages() {
    QCoreApplication::processEvents();
}

void TSearchingForm::debugTrace(const std::string& text) {
    qCDebug(scanTrace).noquote() << QString::fromUtf8(text);
}

// Only the border is painted, because the caption bar and the client widget cover the rest. The
// adjusted rectangle keeps the right and bottom edges inside the window.
void TSearchingForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Every close request is refused, so the window stays up until Stop or the scan code hides it.
void TSearchingForm::closeEvent(QCloseEvent* event) {
    event->ignore();
}

// Left empty, so Escape, which QDialog routes to reject, does nothing.
void TSearchingForm::reject() {}
