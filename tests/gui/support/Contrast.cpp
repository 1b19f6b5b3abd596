/*
 * Measures how readable a window's texts are from the colours its palettes and models give.
 * widgetsOf gathers the shown widgets and the pop-ups their controls open, then polishes and grabs
 * the window once so colours are settled. Collector pairs each text colour with what it is drawn
 * on, and lowContrastTexts keeps the pairs whose ratio falls below a minimum. Backgrounds are
 * lists, so a gradient's text is checked against every stop. Other functions find controls whose
 * disabled colours barely differ, measure a control's strongest contrast from a grabbed image, and
 * format findings as text.
 */
#include "gui/support/Contrast.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

using Role = QPalette::ColorRole;

// Turns one 0–255 channel into linear light: small values scale straight down, the rest follow a
// 2.4 power curve; 255 gives 1.0, and 10 gives 10/255/12.92, about 0.003.
double channel(int value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// Weights the linear channels into one luminance from 0 (black) to 1 (white), green counting most
// and blue least.
double luminance(const QColor& c) {
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The colours a brush paints with: its colour, or each stop of its gradient. None for a brush
// that paints nothing.
std::vector<QColor> coloursOf(const QBrush& brush) {
    std::vector<QColor> colours;
    // A gradient's stops are taken whatever their alpha; a plain colour only when the brush paints
    // and is not fully transparent.
    if (const QGradient* gradient = brush.gradient()) {
        for (const auto& stop : gradient->stops()) {
            colours.push_back(stop.second);
        }
    } else if (brush.style() != Qt::NoBrush && brush.color().alpha() > 0) {
        colours.push_back(brush.color());
    }
    // An empty list makes backgroundBehind try the next ancestor, and leaves a text with nothing
    // to be compared against.
    return colours;
}

// Labels findings as class and object name, such as "QPushButton okButton"; an unnamed widget
// leaves a trailing space.
QString nameOf(const QWidget* w) {
    return QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
}

// Widgets that paint a panel of their own behind their children.
bool paintsPanel(const QWidget* w) {
    return w->isWindow() || w->autoFillBackground() || qobject_cast<const QToolBar*>(w) ||
           qobject_cast<const QStatusBar*>(w) || qobject_cast<const QMenuBar*>(w);
}

// What a widget that paints no background of its own is seen against.
std::vector<QColor> backgroundBehind(const QWidget* w) {
    // The first painting ancestor whose brush gives colours decides; a panel that paints nothing
    // visible is passed over.
    for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
        if (paintsPanel(a)) {
            std::vector<QColor> colours =
                coloursOf(a->palette().brush(QPalette::Active, a->backgroundRole()));
            if (!colours.empty()) {
                return colours;
            }
        }
    }
    // With no painting ancestor the text gets no background and so is never reported.
    return {};
}

// One text colour and what it is drawn on.
struct TextOn {
    QString what;
    QColor text;
    std::vector<QColor> background;
};

// Sorts each widget into one kind and appends the text and background pairs that kind paints to
// the caller's vector, which must outlive the collector.
class Collector {
public:
    explicit Collector(std::vector<TextOn>& out) : out(out) {}

    // The first matching branch wins, so a button is never also taken as a label; widgets of no
    // listed kind add nothing.
    void widget(const QWidget* w) {
        if (const auto* view = qobject_cast<const QAbstractItemView*>(w)) {
            itemView(view);
        } else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
                   qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)) {
            own(w, "text", Role::Text, Role::Base);
            own(w, "selected text", Role::HighlightedText, Role::Highlight);
        } else if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
            // An editable combo box is drawn like a line edit, any other like a button.
            combo->isEditable() ? own(w, "text", Role::Text, Role::Base)
                                : own(w, "text", Role::ButtonText, Role::Button);
        } else if (qobject_cast<const QMenu*>(w)) {
            // All four pairings are recorded, so a menu passes only if each of them reads well.
            for (const Role text : {Role::Text, Role::WindowText}) {
                for (const Role back : {Role::Base, Role::Window}) {
                    own(w, "item", text, back);
                }
            }
            own(w, "chosen item", Role::HighlightedText, Role::Highlight);
        } else if (qobject_cast<const QMenuBar*>(w)) {
            own(w, "item", Role::ButtonText, Role::Window);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            this->button(button);
        } else if (const auto* label = qobject_cast<const QLabel*>(w)) {
            if (!label->text().isEmpty()) {
                // A label that fills its own background is checked against it; otherwise against
                // the nearest ancestor that paints a panel.
                label->autoFillBackground()
                    ? own(w, "text", label->foregroundRole(), label->backgroundRole())
                    : onParent(w, "text", label->foregroundRole());
            }
        } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
            if (!group->title().isEmpty()) {
                onParent(w, "title", Role::WindowText);
            }
        } else if (const auto* bar = qobject_cast<const QProgressBar*>(w)) {
            // The bar's text counts only while it is shown.
            if (bar->isTextVisible()) {
                own(w, "text", Role::Text, Role::Base);
            }
        }
    }

private:
    void add(const QWidget* w, const QString& what, const QColor& text,
             std::vector<QColor> background) {
        out.push_back({nameOf(w) + ": " + what, text, std::move(background)});
    }
    // Colours come from the Active group; the background may yield several colours.
    void own(const QWidget* w, const char* what, Role text, Role background) {
        const QPalette& p = w->palette();
        add(w, what, p.color(QPalette::Active, text),
            coloursOf(p.brush(QPalette::Active, background)));
    }
    void onParent(const QWidget* w, const char* what, Role text) {
        add(w, what, w->palette().color(QPalette::Active, text), backgroundBehind(w));
    }

    void button(const QAbstractButton* b) {
        if (b->text().isEmpty()) {
            return;
        }
        const auto* tool = qobject_cast<const QToolButton*>(b);
        const auto* push = qobject_cast<const QPushButton*>(b);
        // Flat buttons show the panel behind them; check boxes and radio buttons too.
        if ((tool && !tool->autoRaise()) || (push && !push->isFlat())) {
            own(b, "caption", Role::ButtonText, Role::Button);
        } else {
            // Flat tool and push buttons keep ButtonText; check boxes and radio buttons draw with
            // WindowText.
            onParent(b, "caption", tool || push ? Role::ButtonText : Role::WindowText);
        }
    }

    void itemView(const QAbstractItemView* view) {
        if (qobject_cast<const QHeaderView*>(view)) {
            own(view, "section", Role::ButtonText, Role::Button);
            return;
        }
        own(view, "items", Role::Text, Role::Base);
        own(view, "selected items", Role::HighlightedText, Role::Highlight);
        // The alternate row colour counts only where the view uses it.
        if (view->alternatingRowColors()) {
            own(view, "alternate items", Role::Text, Role::AlternateBase);
        }
        const QAbstractItemModel* model = view->model();
        if (!model) {
            return;
        }
        // The colours a model gives its items, for the rows one screen shows.
        const QPalette& p = view->palette();
        // At most 50 rows, but every column of each.
        for (int row = 0; row < std::min(model->rowCount(), 50); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QVariant fg = index.data(Qt::ForegroundRole);
                const QVariant bg = index.data(Qt::BackgroundRole);
                // Cells with no text, or where the model sets neither colour, are skipped: the
                // view-wide pairs above already cover them.
                if (index.data().toString().isEmpty() || (!fg.isValid() && !bg.isValid())) {
                    continue;
                }
                // A foreground without a background is checked against Base; a background without
                // a foreground against the Text colour.
                const QColor text = fg.isValid() ? fg.value<QBrush>().color()
                                                 : p.color(QPalette::Active, Role::Text);
                // Shown as inactive, as a calendar shows the days of the months around.
                if (text == p.color(QPalette::Disabled, Role::Text)) {
                    continue;
                }
                add(view, QString("item %1,%2").arg(row).arg(column), text,
                    coloursOf(bg.isValid() ? bg.value<QBrush>()
                                           : p.brush(QPalette::Active, Role::Base)));
            }
        }
    }

    // Not owned: the collector only appends to it.
    std::vector<TextOn>& out;
};

// The window's shown widgets, and the pop-ups that its controls open.
std::vector<QWidget*> widgetsOf(QWidget* window, bool withPopups) {
    // The window itself is checked first, then its descendants.
    std::vector<QWidget*> widgets{window};
    std::vector<QWidget*> popups;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Menus are collected even while hidden, since they are seen only when opened.
        if (auto* menu = qobject_cast<QMenu*>(w)) {
            popups.push_back(menu);
        } else if (w->isVisibleTo(window)) {
            widgets.push_back(w);
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                popups.push_back(combo->view());
            }
            if (auto* picker = qobject_cast<QDateTimeEdit*>(w); picker && picker->calendarPopup()) {
                popups.push_back(picker->calendarWidget());
            }
        }
    }
    // Without pop-ups none of them is polished, grabbed or returned.
    if (!withPopups) {
        popups.clear();
    }
    for (QWidget* popup : popups) {
        popup->ensurePolished();
        widgets.push_back(popup);
        for (QWidget* w : popup->findChildren<QWidget*>()) {
            // The pop-up is not shown, so only children hidden on purpose are left out.
            if (!w->isHidden()) {
                widgets.push_back(w);
            }
        }
    }
    for (QWidget* w : widgets) {
        w->ensurePolished();
    }
    // Drawn once: some controls settle their colours only as they paint (a calendar's month
    // and year buttons take the highlight's text colour).
    window->grab();
    for (QWidget* popup : popups) {
        popup->grab();
    }
    return widgets;
}

} // namespace

// The order of the colours does not matter; black on white gives (1 + 0.05) / (0 + 0.05) = 21, and
// two equal colours give 1.
double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<ColourFinding> lowContrastTexts(QWidget* window, double minimum) {
    std::vector<TextOn> texts;
    Collector collect(texts);
    // Disabled widgets are skipped here; their colours are checked by sameLookWhenDisabled.
    for (const QWidget* w : widgetsOf(window, true)) {
        if (w->isEnabled()) {
            collect.widget(w);
        }
    }
    std::vector<ColourFinding> findings;
    for (const TextOn& t : texts) {
        // Each background colour is compared on its own, so one text on a gradient can give
        // several findings.
        for (const QColor& background : t.background) {
            const double ratio = contrastRatio(t.text, background);
            if (ratio < minimum) {
                findings.push_back({t.what, t.text, background, ratio});
            }
        }
    }
    return findings;
}

std::vector<ColourFinding> sameLookWhenDisabled(QWidget* window, int minimumDistance) {
    // Straight-line distance in RGB; black to (30, 40, 0) is 50.
    const auto distance = [](const QColor& a, const QColor& b) {
        return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
    };
    std::vector<ColourFinding> findings;
    for (const QWidget* w : widgetsOf(window, false)) {
        // An editable combo box counts as an edit, any other combo box as a button.
        const bool edits =
            qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
            (qobject_cast<const QComboBox*>(w) && static_cast<const QComboBox*>(w)->isEditable());
        const bool buttons = qobject_cast<const QAbstractButton*>(w) ||
                             (qobject_cast<const QComboBox*>(w) && !edits);
        if (!edits && !buttons) {
            continue;
        }
        const Role text = edits ? Role::Text : Role::ButtonText;
        const Role back = edits ? Role::Base : Role::Button;
        const QPalette& p = w->palette();
        const QColor enabledText = p.color(QPalette::Active, text);
        const QColor disabledText = p.color(QPalette::Disabled, text);
        const QColor enabledBack = p.color(QPalette::Active, back);
        const QColor disabledBack = p.color(QPalette::Disabled, back);
        // A flat button shows no background of its own.
        const auto* tool = qobject_cast<const QToolButton*>(w);
        const bool flat =
            (tool && tool->autoRaise()) ||
            (qobject_cast<const QPushButton*>(w) && static_cast<const QPushButton*>(w)->isFlat());
        // Reported only when the text barely changes and the background barely changes too, or the
        // button is flat and shows no background of its own.
        if (distance(enabledText, disabledText) < minimumDistance &&
            (flat || distance(enabledBack, disabledBack) < minimumDistance)) {
            // The finding records the disabled colours and their contrast.
            findings.push_back(
                {nameOf(w), disabledText, disabledBack, contrastRatio(disabledText, disabledBack)});
        }
    }
    return findings;
}

double strongestContrast(const QWidget* control) {
    QWidget* window = control->window();
    // The whole window is grabbed so the control is seen as drawn among its ancestors.
    const QImage image = window->grab().toImage();
    const QColor background = window->palette().color(QPalette::Window);
    const qreal scale = image.devicePixelRatio();
    // Positions and sizes are scaled by the image's device pixel ratio, since a high-density grab
    // has more pixels than logical units.
    const QRect drawn(control->mapTo(window, QPoint(0, 0)) * scale, control->size() * scale);
    // Only the part of the control inside the grabbed image is read.
    const QRect seen = drawn.intersected(image.rect());
    // Starts at 1, the lowest ratio, so an area that matches the window colour throughout gives 1.
    double best = 1;
    for (int y = seen.top(); y <= seen.bottom(); ++y) {
        for (int x = seen.left(); x <= seen.right(); ++x) {
            best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
        }
    }
    return best;
}

// One line per finding, such as "QLabel title: text: #777777 on #ffffff (4.48:1)", with the ratio
// to two decimals.
QString describe(const std::vector<ColourFinding>& findings) {
    QString text;
    for (const ColourFinding& f : findings) {
        text += QString("%1: %2 on %3 (%4:1)\n")
                    .arg(f.widget, f.text.name(), f.background.name())
                    .arg(f.ratio, 0, 'f', 2);
    }
    return text;
}

// Lays out a check box and a radio button without text on the window and shows it; the window owns
// both.
std::vector<const QAbstractButton*> showEmptyControls(QWidget& window) {
    auto* layout = new QVBoxLayout(&window);
    auto* check = new QCheckBox(&window);
    auto* radio = new QRadioButton(&window);
    layout->addWidget(check);
    layout->addWidget(radio);
    window.show();
    // Having no text, these buttons are skipped by Collector, leaving only their drawn indicators
    // to be measured.
    return {check, radio};
}
