#pragma once

#include <QColor>
#include <QString>
#include <vector>

class QAbstractButton;
class QWidget;

// Legibility checks that take any window: they read the colours that the current style, skin
// and palette give each control, as the control draws its text with them.

// The WCAG 2 contrast ratio of two colours, from 1 (equal) to 21 (black on white).
double contrastRatio(const QColor& a, const QColor& b);

struct ColourFinding {
    QString widget; // the widget's class and object name, and what of it was checked
    QColor text;
    QColor background;
    double ratio = 0;
};

// Every text of the window's shown, enabled controls, and of the pop-ups they open (drop-down
// lists, calendars, menus), whose colour stands less than `minimum` against the colour it is
// drawn on. Items of item views are checked with the colours their model gives them, except
// items shown in the palette's disabled text colour, which mark themselves as inactive.
std::vector<ColourFinding> lowContrastTexts(QWidget* window, double minimum = 4.5);

// Every control of the window whose text looks the same disabled as enabled: its disabled
// text colour is within `minimumDistance` (RGB distance) of its enabled one, and its
// background did not change either.
std::vector<ColourFinding> sameLookWhenDisabled(QWidget* window, int minimumDistance = 40);

// How well a control without text shows where it is: the strongest contrast that any pixel
// of it, as its window draws it, stands against the window's background. Only what lies
// inside the window is seen.
double strongestContrast(const QWidget* control);

// Lays out an empty check box and an empty radio button in `window`, shows it, and returns
// the two.
std::vector<const QAbstractButton*> showEmptyControls(QWidget& window);

// One line per finding, for a test's failure message.
QString describe(const std::vector<ColourFinding>& findings);
