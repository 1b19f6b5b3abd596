/*
 * Steps through the search frames every 120 ms while the widget is shown. Each show restarts from
 * frame 0, and hiding stops the timer, so a hidden widget gets no ticks.
 */
#include "gui/platform/SearchAnimation.h"

#include "gui/platform/Artwork.h"

#include <QPainter>

SearchAnimation::SearchAnimation(QWidget* parent) : QWidget(parent) {
    setFixedSize(16, 16);
    timer.setInterval(120);
    QObject::connect(&timer, &QTimer::timeout, this, [this] {
        frame = (frame + 1) % kSearchAnimationFrames;
        update();
    });
}

void SearchAnimation::paintEvent(QPaintEvent*) {
    QPainter(this).drawPixmap(0, 0, searchAnimationFrame(frame));
}

void SearchAnimation::showEvent(QShowEvent*) {
    frame = 0;
    timer.start();
}

void SearchAnimation::hideEvent(QHideEvent*) {
    timer.stop();
}
