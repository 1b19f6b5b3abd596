#pragma once

#include <QLabel>

// A one-line label that never asks for the width of its text, so that a long text (a path,
// say) cannot widen its window: what does not fit is left out in the middle, and the whole
// text shows as the label's tooltip.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The text as the label shows it in its present width.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
