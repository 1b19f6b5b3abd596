#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Calls back each time a window becomes the active window coming from another window of the
// program, as a form's activation handler runs. Coming back from a modal box that the window
// opened itself, or from another application, is no activation; the first activation after
// each showing always is.
class WindowActivationFilter : public QObject {
public:
    WindowActivationFilter(QWidget* window, std::function<void()> onActivate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isOwnBox(const QWidget* other) const;

    QWidget* window;
    std::function<void()> onActivate;
    bool fresh = true;
    bool lostToProgram = false;
};
