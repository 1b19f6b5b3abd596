/*
 * Builds Qt buttons and labels that carry object names, and tests whether one widget lies within
 * another.
 */
#include "platform/qt/Controls.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>

QPushButton* NamedButton(const char* name, const char* caption, QWidget* parent, int minimumWidth) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    // With auto-default off, a button does not become a dialog's default when it takes focus.
    button->setAutoDefault(false);
    if (minimumWidth > 0) {
        // The width never goes below the width the caption itself asks for.
        button->setMinimumWidth(std::max(minimumWidth, button->sizeHint().width()));
    }
    return button;
}

QLabel* NamedLabel(const char* name, const char* caption, QWidget* parent, bool bold) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(name);
    return bold ? Bold(label) : label;
}

// False for a null widget; a widget counts as inside itself.
bool IsOrInside(const QWidget* under, const QWidget* control) {
    return under && (under == control || control->isAncestorOf(under));
}
