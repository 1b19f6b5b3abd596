/*
 * Shows the last scan as three pies in one dialog: file counts, file sizes and the file types of
 * the duplicates. setChart fills the two labels, then the count and size pies as two-slice
 * duplicate-against-the-rest pies, and then calls Classification for the type pie, which reads the
 * scan's duplicate list from the application state. The labels stay empty until setChart first
 * runs. The hidden check box carries app.state.flags.showChart: it is loaded when the dialog is
 * shown or activated and stored back by Close.
 */
#include "gui/results/ChartShow.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/results/PieChartView.h"
#include "gui/scan/Searching.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <algorithm>
#include <iterator>

namespace {

// Fixed colours of the two-way pies: the first slice gets the duplicate colour and the second gets
// the other colour.
const QColor kDuplicateColour(192, 220, 192);
const QColor kOtherColour(166, 202, 240);

// The type pie's colours, one after another.
const QColor kPalette[] = {{0x4e, 0x79, 0xa7}, {0xf2, 0x8e, 0x2b}, {0x59, 0xa1, 0x4f},
                           {0xe1, 0x57, 0x59}, {0x76, 0xb7, 0xb2}, {0xed, 0xc9, 0x48},
                           {0xb0, 0x7a, 0xa1}, {0xff, 0x9d, 0xa7}, {0x9c, 0x75, 0x5f},
                           {0xba, 0xb0, 0xac}, {0x2f, 0x4b, 0x7c}, {0x8f, 0x2d, 0x56},
                           {0xc5, 0xe1, 0x7a}};

// Every chart view is made here, so each one is a PieChartView and keeps a 240 by 300 floor in the
// grid.
PieChartView* pieView(QWidget* parent, const char* name, const char* title, QPieSeries* series) {
    PieChartView* view = NewPieChartView(parent, name, title, series);
    view->setMinimumSize(240, 300);
    return view;
}

// The static_cast holds only for views built by pieView, as Chart1, Chart2 and Chart3 are.
void relayout(QChartView* view) {
    static_cast<PieChartView*>(view)->relayout();
}

// Fills a series with its slices; the legend shows each slice's share.
void fill(QPieSeries* series, const std::vector<PieSlice>& slices, PercentPlace place) {
    // Clearing first makes a repeated setChart or Classification replace the slices instead of
    // adding to them.
    series->clear();
    for (const PieSlice& s : slices) {
        // A type slice's label is the end of a file name.
        series->append(FileNameText(s.label), static_cast<qreal>(s.value));
    }
    // Runs once every slice is appended; place puts the share before the label on the two-way pies
    // and after it on the type pie.
    ShowSharesInLegend(series, place);
}

// Duplicate against the rest: fixed colours, the largest slice pulled out.
void fillTwoWay(QPieSeries* series, const std::vector<PieSlice>& slices) {
    fill(series, slices, PercentPlace::BeforeLabel);
    const QList<QPieSlice*> pie = series->slices();
    // Precondition: slices holds at least two entries, because at() on a shorter list fails.
    pie.at(0)->setColor(kDuplicateColour);
    pie.at(1)->setColor(kOtherColour);
    // max_element keeps the first of equal values. With values 30 and 70 the second slice is
    // exploded, and with 50 and 50 the first one is.
    const auto largest = std::max_element(
        pie.begin(), pie.end(), [](QPieSlice* a, QPieSlice* b) { return a->value() < b->value(); });
    (*largest)->setExploded(true);
    for (QPieSlice* slice : pie) {
        slice->setBorderColor(QColor(96, 110, 128));
    }
}

} // namespace

// The three series are children of the dialog, so they live as long as the views that draw them.
TChartForm::TChartForm(Application& app) : QDialog(app.MainForm, kDialogFrame), app(app) {
    setObjectName("ChartForm");
    setWindowTitle(QStringLiteral("Charts"));

    Series1 = new QPieSeries(this);
    Series1->setObjectName("Series1");
    PieSeries1 = new QPieSeries(this);
    PieSeries1->setObjectName("PieSeries1");
    Series2 = new QPieSeries(this);
    Series2->setObjectName("Series2");
    Chart1 = pieView(this, "Chart1", "Number of files", Series1);
    Chart2 = pieView(this, "Chart2", "Size of files", PieSeries1);
    Chart3 = pieView(this, "Chart3", "Type of duplicate files", Series2);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(this);
    Label2->setObjectName("Label2");
    for (QLabel* label : {Label1, Label2}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    CheckBox1 = new QCheckBox(QStringLiteral("Show charts when scan is finished"), this);
    CheckBox1->setObjectName("CheckBox1");
    // The box is never shown, but FormActivate and LbSpeedButton1Click still read and write the
    // show-chart flag through it.
    CheckBox1->hide();
    LbSpeedButton1 = new QPushButton(QStringLiteral("Close"), this);
    LbSpeedButton1->setObjectName("LbSpeedButton1");
    LbSpeedButton1->setMinimumWidth(90);
    connect(LbSpeedButton1, &QPushButton::clicked, this, &TChartForm::LbSpeedButton1Click);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->addWidget(Chart1, 0, 0);
    grid->addWidget(Chart2, 0, 1);
    // Chart3 spans rows 0 and 1 because it has no label under it, unlike Chart1 and Chart2.
    grid->addWidget(Chart3, 0, 2, 2, 1);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Label2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(LbSpeedButton1);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setRowStretch(0, 1);
    resize(940, 560);

    // No scan has fed the charts yet: the main window's "Charts" tells by the empty Label1.
    Label1->clear();
    Label2->clear();
}

TChartForm::~TChartForm() = default;

// The labels are set first, then each pie is refilled and laid out again. Classification does the
// relayout of Chart3 itself, so only Chart1 and Chart2 are relaid here.
void TChartForm::setChart(int64_t n, int64_t d, int64_t t, int64_t s) {
    Label1->setText(QString::fromStdString(CountsLabelText(n, d)));
    Label2->setText(QString::fromStdString(SizesLabelText(t, s, DecimalSeparatorOf())));
    fillTwoWay(Series1, CountSlices(n, d));
    fillTwoWay(PieSeries1, SizeSlices(t, s));
    Classification();
    relayout(Chart1);
    relayout(Chart2);
}

void TChartForm::Classification() {
    // Reads the scan state in app, so it shows whatever the last scan left there, whether it is
    // called from setChart or on its own.
    std::vector<PieSlice> slices =
        ClassifyExtensions(app.state.scan.DupList, app.state.scan.counters.DuplicateCount);
    // The type pie is ordered by value, largest first; equal values keep their order.
    std::stable_sort(slices.begin(), slices.end(),
                     [](const PieSlice& a, const PieSlice& b) { return a.value > b.value; });
    fill(Series2, slices, PercentPlace::AfterLabel);
    const QList<QPieSlice*> pie = Series2->slices();
    for (qsizetype i = 0; i < pie.size(); ++i) {
        // The colours cycle through the 13 palette entries. With 15 types, slice 13 takes
        // kPalette[0] and slice 14 takes kPalette[1].
        pie[i]->setColor(kPalette[static_cast<size_t>(i) % std::size(kPalette)]);
        pie[i]->setBorderColor(Qt::white);
    }
    relayout(Chart3);
}

void TChartForm::FormActivate() {
    CheckBox1->setChecked(app.state.flags.showChart);
}

// The box state is stored before hiding so that FormActivate reloads the same value next time.
void TChartForm::LbSpeedButton1Click() {
    app.state.flags.showChart = CheckBox1->isChecked();
    hide();
    // A search still running keeps its progress window.
    if (!app.busy()) {
        app.SearchingForm->hide();
    }
}

// Loaded on showing too: a window manager may show the window without activating it, and
// "Close" would then store the box's stale state.
void TChartForm::showEvent(QShowEvent* event) {
    // The flag is loaded before the base class shows the window, so the box already holds it when
    // Close can be pressed.
    FormActivate();
    QDialog::showEvent(event);
}

void TChartForm::changeEvent(QEvent* event) {
    // Only a change to active reloads the box; losing activation leaves it alone.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
    QDialog::changeEvent(event);
}
