/*
 * Builds a Qt style sheet for each colour skin by filling one template with the colours of a
 * palette picked by skin number. Each Palette holds nine colour strings. kPalettes holds one
 * palette per skin, in skin-number order. kTemplate is the style sheet text, with %1..%9 standing
 * for the nine colours. SkinStyleSheet checks the number, picks the row and substitutes all nine
 * placeholders at once. There is no state beyond these constant tables, so calls can come in any
 * order.
 */
#include "app/Skins.h"

#include <QStringList>
#include <array>

namespace {

// The fields are listed in the order of the template's %1..%9, but what really ties a field to a
// placeholder is the order of the arguments in SkinStyleSheet. A new field needs both a
// placeholder and an argument in the same position.
struct Palette {
    const char* barTop; // toolbar, menu bar and header gradient
    const char* barBottom;
    const char* barText;
    const char* window;  // window and dialog background
    const char* surface; // menus, buttons
    const char* text;
    const char* accent; // highlights, progress
    const char* accentText;
    const char* border;
};

// The row index is the skin number. Because the array's size is kSkinCount, a row more than
// kSkinCount fails to compile.
constexpr std::array<Palette, kSkinCount> kPalettes = {{
    {"#9a7fd0", "#5e3f9c", "#ffffff", "#eeeaf6", "#faf8fd", "#241a38", "#7658b8", "#ffffff",
     "#8f7bb8"},
    {"#55565c", "#242428", "#f0f0f0", "#303034", "#3c3d42", "#e8e8ea", "#4f86d8", "#ffffff",
     "#1a1a1d"},
    {"#6a9ee0", "#2d62ae", "#ffffff", "#e9f1fb", "#f8fbff", "#15243a", "#3a76c8", "#ffffff",
     "#7f9fc8"},
    {"#ffffff", "#e6e9ee", "#1e2228", "#f7f8fa", "#ffffff", "#1e2228", "#cfe0f6", "#10243e",
     "#b9c0ca"},
    {"#74bf74", "#337f3d", "#ffffff", "#eaf5ea", "#f9fdf9", "#173219", "#3f9a4a", "#ffffff",
     "#86b08a"},
    {"#d66a62", "#982924", "#ffffff", "#f8eded", "#fffafa", "#3a1514", "#c0413a", "#ffffff",
     "#c49490"},
}};

// %1 barTop %2 barBottom %3 barText %4 window %5 surface %6 text %7 accent %8 accentText
// %9 border
constexpr char kTemplate[] = R"(
QMainWindow, QDialog { background: %4; }
QWidget { color: %6; }
QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);
    color: %3; padding: 1px; }
QMenuBar::item { background: transparent; padding: 4px 10px; border-radius: 3px; }
QMenuBar::item:selected { background: %7; color: %8; }
QMenu { background: %5; color: %6; border: 1px solid %9; padding: 3px; }
QMenu::item { padding: 5px 24px 5px 26px; border-radius: 3px; }
QMenu::item:selected { background: %7; color: %8; }
QMenu::item:disabled { color: #8a8a8a; }
QMenu::separator { height: 1px; background: %9; margin: 4px 8px; }
QMenu::icon { padding-left: 6px; }
QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);
    border: none; border-bottom: 1px solid %9; spacing: 0px; padding: 0px 2px; }
QToolBar QToolButton { color: %3; background: transparent; border: 1px solid transparent;
    border-radius: 5px; padding: 2px 6px; }
QToolBar QToolButton:hover { background: rgba(255, 255, 255, 60); border-color: rgba(255, 255, 255, 110); }
QToolBar QToolButton:pressed { background: rgba(0, 0, 0, 50); }
QToolBar QToolButton:disabled { color: rgba(128, 128, 128, 200); }
QPushButton, QDialog QToolButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %5, stop:1 %4);
    color: %6; border: 1px solid %9; border-radius: 4px; padding: 3px 12px; }
QPushButton:hover, QDialog QToolButton:hover { border-color: %7; }
QPushButton:pressed, QDialog QToolButton:pressed { background: %7; color: %8; }
QPushButton:disabled { color: #8a8a8a; border-color: #b4b4b4; }
QStatusBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %4, stop:1 %5);
    color: %6; border-top: 1px solid %9; }
QStatusBar::item { border: none; }
QStatusBar QLabel { color: %6; padding: 1px 4px; }
QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2);
    color: %3; border: none; border-right: 1px solid %9; border-bottom: 1px solid %9;
    padding: 3px 5px; }
QTableView { background: #ffffff; color: #101010; border: 1px solid %9;
    gridline-color: #d8dbe0; selection-background-color: %7; selection-color: %8; }
QLineEdit { background: #ffffff; color: #101010; border: 1px solid %9; border-radius: 3px;
    padding: 2px 4px; }
QProgressBar { background: #ffffff; color: #101010; border: 1px solid %9; border-radius: 3px;
    text-align: center; }
QProgressBar::chunk { background: %7; border-radius: 2px; }
QToolTip { background: %5; color: %6; border: 1px solid %9; }
)";

} // namespace

QString SkinStyleSheet(int index) {
    // An index outside 0..kSkinCount-1 gives an empty QString rather than an error. For example,
    // -1 and 6 both give the platform's own look.
    if (index < 0 || index >= kSkinCount) {
        return {};
    }
    // The cast to size_t cannot wrap, because the index was checked to be non-negative above.
    const Palette& c = kPalettes[static_cast<size_t>(index)];
    // A single multi-argument arg call replaces every %1..%9 in one pass, so colour text is never
    // searched again for placeholders. For index 1, every %7 in the template, such as the
    // QMenu::item:selected background, becomes the seventh string of row 1. fromLatin1 suffices
    // because the template is plain ASCII.
    return QString::fromLatin1(kTemplate).arg(c.barTop, c.barBottom, c.barText, c.window, c.surface,
                                              c.text, c.accent, c.accentText, c.border);
}
