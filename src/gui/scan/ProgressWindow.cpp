#include "gui/scan/ProgressWindow.h"

#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/ElidedLabel.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/SearchAnimation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

namespace {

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
        if (event->button() == Qt::LeftButton && window()->windowHandle()) {
            window()->windowHandle()->startSystemMove();
        }
    }
};

constexpr int kCaptionHeight = 22;

} // namespace

// Without a frame from the window manager: some managers give every titled window a close
// button whatever the window asks for.
ProgressWindow::ProgressWindow(BusyState& busy, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), busy(busy) {
    setObjectName("progressWindow");
    setWindowTitle(QStringLiteral("Scanning"));
    const QSize clientSize(604, 124);
    setFixedSize(clientSize + QSize(2, kCaptionHeight + 2)); // a one-pixel border round it all
    captionBar = new CaptionBar(windowTitle(), this);
    captionBar->setObjectName("captionBar");
    captionBar->setGeometry(1, 1, clientSize.width(), kCaptionHeight);
    auto* client = new QWidget(this);
    client->setGeometry(QRect(QPoint(1, 1 + kCaptionHeight), clientSize));

    animation = new SearchAnimation(client);
    animation->setObjectName("animation");
    animation->move(8, 10);

    statusBar = new QStatusBar(client);
    statusBar->setObjectName("statusBar");
    statusBar->setSizeGripEnabled(false);
    statusBar->setGeometry(30, 8, 566, 22);
    statusPanel = new ElidedLabel(statusBar);
    statusPanel->setObjectName("statusPanel");
    statusBar->addWidget(statusPanel, 1);

    modeLabel = new QLabel(QStringLiteral("Label3"), client);
    modeLabel->setObjectName("modeLabel");
    modeLabel->setGeometry(30, 47, 488, 20);
    modeLabel->setTextFormat(Qt::PlainText);
    countsLabel = new QLabel(QStringLiteral("Label2"), client);
    countsLabel->setObjectName("countsLabel");
    countsLabel->setGeometry(30, 78, 488, 20);
    countsLabel->setTextFormat(Qt::PlainText);

    stopButton = new QPushButton(stopGlyph(), QStringLiteral("Stop"), client);
    stopButton->setObjectName("stopButton");
    QFont bold = stopButton->font();
    bold.setBold(true);
    stopButton->setFont(bold);
    stopButton->setGeometry(517, 45, 79, 33);
    stopButton->setAutoDefault(false);
    connect(stopButton, &QPushButton::clicked, this, &ProgressWindow::onStopClicked);

    progressBar = namedProgressBar("progressBar", client);
    progressBar->setGeometry(4, 104, 596, 16);

    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            &ProgressWindow::onFocusWindowChanged);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::onStopClicked() {
    busy.requestStop();
    hide();
}

// Not a window that stays on top of all: that would hide the program's questions, and the
// desktop's other programs, under it.
void ProgressWindow::onFocusWindowChanged(QWindow* focused) {
    if (isVisible() && focused && focused != windowHandle() && !QApplication::activeModalWidget() &&
        !QApplication::activePopupWidget()) {
        raise();
    }
}

// Shown again, it could stay below the main window raised at the end of the last search.
void ProgressWindow::showSearch(const QString& modeText) {
    show();
    raise();
    modeLabel->setText(modeText);
    countsLabel->clear();
}

void ProgressWindow::hideSearch() {
    hide();
}

void ProgressWindow::setModeText(const QString& text) {
    modeLabel->setText(text);
}

void ProgressWindow::setStatus(const QString& text) {
    statusPanel->setText(text);
}

void ProgressWindow::setStatusText(const std::string& text) {
    // The text names the file being read.
    statusPanel->setText(fileNameText(text));
}

void ProgressWindow::setCountsText(const std::string& text) {
    countsLabel->setText(QString::fromUtf8(text));
}

void ProgressWindow::setProgress(int percent) {
    progressBar->setValue(percent);
}

void ProgressWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void ProgressWindow::reject() {}
