/*
 * The label keeps its full text but paints a middle-elided version fitted to its current width,
 * and shows the full text as a tooltip only when something was cut.
 */
#include "gui/platform/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
}

QSize ElidedLabel::minimumSizeHint() const {
    // A zero minimum width lets layouts shrink the label freely, while the height stays one
    // line's.
    return {0, QLabel::minimumSizeHint().height()};
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QLabel::event(event);
    }
    // Comparing the painted text with the full text tells whether anything was cut.
    if (shownText() == text()) {
        QToolTip::hideText();
    } else {
        // As typed: a name like "<b>x" is no markup.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           Qt::convertFromPlainText(text(), Qt::WhiteSpaceNoWrap), this);
    }
    // Returning true in both cases keeps QLabel from handling the tooltip event itself.
    return true;
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}
