/*
 * Factory helpers build named widgets, each with its object name, default look and the given
 * parent as owner.
 */
#include "gui/platform/Controls.h"

#include "gui/platform/ElidedLabel.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

QPushButton* namedButton(const char* name, const char* caption, QWidget* parent, int minimumWidth) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    // With auto-default off, a focused button does not become the dialog's default, so Enter does
    // not press it.
    button->setAutoDefault(false);
    if (minimumWidth > 0) {
        // The caption's width wins: asking for 60 when the size hint is 75 gives 75.
        button->setMinimumWidth(std::max(minimumWidth, button->sizeHint().width()));
    }
    return button;
}

QLabel* namedLabel(const char* name, const char* caption, QWidget* parent, bool bold) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(name);
    return bold ? withBoldFont(label) : label;
}

QProgressBar* namedProgressBar(const char* name, QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(name);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QStatusBar* statusBarWithPanel(QWidget* parent, QLabel** panel, bool sizeGrip) {
    auto* bar = new QStatusBar(parent);
    bar->setObjectName("statusBar");
    bar->setSizeGripEnabled(sizeGrip);
    *panel = new ElidedLabel(bar);
    (*panel)->setObjectName("statusPanel");
    // Stretch 1 gives the panel all spare width, so how much of its text shows follows the bar's
    // width.
    bar->addWidget(*panel, 1);
    return bar;
}

bool isOrInside(const QWidget* under, const QWidget* control) {
    // A null `under` gives false; otherwise the control itself or any of its descendants matches.
    return under && (under == control || control->isAncestorOf(under));
}
