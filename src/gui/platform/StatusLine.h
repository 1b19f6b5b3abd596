#pragma once

#include <QObject>
#include <QString>

// The short texts of the main window's status bar, which several windows set.
class StatusLine : public QObject {
    Q_OBJECT

public:
    void show(const QString& text) { emit shown(text); }

signals:
    void shown(const QString& text);
};
