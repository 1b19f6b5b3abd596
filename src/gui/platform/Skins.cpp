/*
 * Builds the application's colour skins from one table. skinPalette maps an entry onto palette
 * roles for the active, inactive and disabled states. skinStyleSheet fills the bar template from
 * the same entry. applySkin installs both, together with a proxy style that outlines check boxes
 * and radio buttons. An index outside the table gives a default QPalette and an empty sheet.
 */
#include "gui/platform/Skins.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleOption>
#include <array>

namespace {

// Every text colour stands at least 4.5:1 against the colours it is drawn on.
struct Colours {
    const char* barTop; // toolbar, menu bar and header gradient
    const char* barBottom;
    const char* barText;
    const char* barDisabled; // a disabled command on the bars
    const char* window;      // window and dialog background
    const char* base;        // lists, edit fields, pop-ups
    const char* text;
    const char* button;
    const char* accent; // highlight
    const char* accentText;
    // Also the outline of bars and header sections, and the highlight of disabled controls.
    const char* border;
    // Also the placeholder text of edit fields.
    const char* disabledText;
    const char* disabledBase;
    // Used for visited and unvisited links alike.
    const char* link;
};

// Initialisers are positional, in the field order of Colours.
constexpr std::array<Colours, kSkinCount> kSkins = {{
    // Purple
    {"#7b5fb5", "#4e3188", "#ffffff", "#b9a9dc", "#eeeaf6", "#ffffff", "#241a38", "#f7f4fc",
     "#6a4cae", "#ffffff", "#8f7bb8", "#8d8698", "#e6e2ee", "#0645ad"},
    // Black
    {"#4a4b51", "#1f1f23", "#f0f0f0", "#8a8a90", "#2d2d31", "#1e1e21", "#e8e8ea", "#3a3b40",
     "#2f6bc4", "#ffffff", "#141416", "#77777d", "#28282b", "#8ab4f8"},
    // Blue
    {"#3a72bf", "#24579e", "#ffffff", "#a9c3e6", "#e9f1fb", "#ffffff", "#15243a", "#f6f9fe",
     "#2c68b8", "#ffffff", "#7f9fc8", "#838b97", "#e0e8f2", "#0645ad"},
    // White
    {"#ffffff", "#e6e9ee", "#1e2228", "#9aa0a8", "#f7f8fa", "#ffffff", "#1e2228", "#ffffff",
     "#cfe0f6", "#10243e", "#b9c0ca", "#8c9199", "#eef0f3", "#0645ad"},
    // Green
    {"#36813f", "#2a6b33", "#ffffff", "#a8d0ac", "#eaf5ea", "#ffffff", "#173219", "#f7fcf7",
     "#2f7d39", "#ffffff", "#86b08a", "#84907f", "#e0ece0", "#0645ad"},
    // Red
    {"#b84a43", "#8a2621", "#ffffff", "#e3aaa6", "#f8eded", "#ffffff", "#3a1514", "#fffafa",
     "#b23a33", "#ffffff", "#c49490", "#958684", "#efe3e3", "#0645ad"},
}};

// Active and inactive share one colour, so a window looks the same with or without focus; only
// disabled differs.
void setBoth(QPalette& p, QPalette::ColorRole role, const QColor& enabled, const QColor& disabled) {
    p.setColor(QPalette::Active, role, enabled);
    p.setColor(QPalette::Inactive, role, enabled);
    p.setColor(QPalette::Disabled, role, disabled);
}

// %1 barTop %2 barBottom %3 barText %4 barDisabled %5 window %6 button %7 accent
// %8 accentText %9 border
constexpr char kTemplate[] = R"(
QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);
    color: %3; padding: 1px; }
QMenuBar::item { background: transparent; padding: 4px 10px; border-radius: 3px; }
QMenuBar::item:selected { background: %7; color: %8; }
QMenuBar::item:disabled { color: %4; }
QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);
    border: none; border-bottom: 1px solid %9; spacing: 0px; padding: 0px; }
QToolBar QToolButton { color: %3; background: transparent; border: 1px solid transparent;
    border-radius: 5px; padding: 2px 6px; }
QToolBar QToolButton:hover { background: rgba(255, 255, 255, 60); border-color: rgba(255, 255, 255, 110); }
QToolBar QToolButton:pressed { background: rgba(0, 0, 0, 50); }
QToolBar QToolButton:disabled { color: %4; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);
    color: %3; border: none; border-right: 1px solid %9; border-bottom: 1px solid %9;
    padding: 3px 5px; }
QStatusBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %6);
    border-top: 1px solid %9; }
QStatusBar::item { border: none; }
QStatusBar QLabel { padding: 1px 4px; }
)";

// The platform style draws an empty check box or radio button as a box a shade off the
// window, which a dark skin makes invisible: every indicator gets an outline in text colour.
class OutlinedIndicators : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The platform's drawing comes first, so the outline lies on top of it.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton) {
            return;
        }
        QColor outline = option->palette.color(QPalette::Text);
        // A fainter outline marks a disabled indicator.
        outline.setAlpha(option->state & State_Enabled ? 170 : 90);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        // The half-pixel inset puts the one-pixel pen on pixel centres inside the rectangle, so
        // the line is not clipped at the edges.
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        if (element == PE_IndicatorRadioButton) {
            painter->drawEllipse(box);
        } else {
            painter->drawRoundedRect(box, 1.5, 1.5);
        }
        painter->restore();
    }
};

} // namespace

// QPalette(button, window) derives the roles not set below. Each role set here gets explicit
// active, inactive and disabled colours.
QPalette skinPalette(int index) {
    if (index < 0 || index >= kSkinCount) {
        return QPalette();
    }
    const Colours& c = kSkins[static_cast<size_t>(index)];
    const QColor text(c.text);
    const QColor disabledText(c.disabledText);
    QPalette p(QColor(c.button), QColor(c.window));
    // The window keeps its colour when disabled, so a disabled dialog does not change its
    // background.
    setBoth(p, QPalette::Window, QColor(c.window), QColor(c.window));
    setBoth(p, QPalette::WindowText, text, disabledText);
    setBoth(p, QPalette::Base, QColor(c.base), QColor(c.disabledBase));
    setBoth(p, QPalette::AlternateBase, QColor(c.window), QColor(c.disabledBase));
    setBoth(p, QPalette::Text, text, disabledText);
    setBoth(p, QPalette::Button, QColor(c.button), QColor(c.disabledBase));
    setBoth(p, QPalette::ButtonText, text, disabledText);
    // BrightText takes the base colour: white in the light skins, near black in Black.
    setBoth(p, QPalette::BrightText, QColor(c.base), QColor(c.base));
    // A disabled selection shows in the border colour, with base-coloured text on it.
    setBoth(p, QPalette::Highlight, QColor(c.accent), QColor(c.border));
    setBoth(p, QPalette::HighlightedText, QColor(c.accentText), QColor(c.base));
    setBoth(p, QPalette::ToolTipBase, QColor(c.base), QColor(c.base));
    setBoth(p, QPalette::ToolTipText, text, text);
    setBoth(p, QPalette::PlaceholderText, disabledText, disabledText);
    setBoth(p, QPalette::Link, QColor(c.link), QColor(c.link));
    setBoth(p, QPalette::LinkVisited, QColor(c.link), QColor(c.link));
    setBoth(p, QPalette::Shadow, QColor(c.border), QColor(c.border));
    return p;
}

QString skinStyleSheet(int index) {
    if (index < 0 || index >= kSkinCount) {
        return {};
    }
    const Colours& c = kSkins[static_cast<size_t>(index)];
    // arg with nine strings replaces %1 to %9 in a single pass, so no colour value is read again
    // as a placeholder.
    return QString::fromLatin1(kTemplate).arg(c.barTop, c.barBottom, c.barText, c.barDisabled,
                                              c.window, c.button, c.accent, c.accentText, c.border);
}

void applySkin(int index) {
    // The proxy style is installed once; later skin changes find it in place and only swap palette
    // and sheet. QApplication takes ownership of the style.
    if (!dynamic_cast<OutlinedIndicators*>(QApplication::style())) {
        QApplication::setStyle(new OutlinedIndicators);
    }
    // For -1, both calls take their out-of-range branch.
    QApplication::setPalette(skinPalette(index));
    qApp->setStyleSheet(skinStyleSheet(index));
}
