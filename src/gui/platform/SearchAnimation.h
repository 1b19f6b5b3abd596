#pragma once

#include <QTimer>
#include <QWidget>

// The find-file animation, 16 x 16: a magnifier circling over a page while it is shown.
class SearchAnimation : public QWidget {
public:
    explicit SearchAnimation(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer timer;
    int frame = 0;
};
