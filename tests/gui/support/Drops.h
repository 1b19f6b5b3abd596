#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QList>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <stdexcept>
#include <string>
#include <vector>

// Local paths as a file manager drags them.
inline QList<QUrl> fileUrls(const std::vector<std::string>& paths) {
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls << QUrl::fromLocalFile(QString::fromStdString(path));
    }
    return urls;
}

// Drags `data` over the middle of `over` and drops it there as the window system delivers it:
// to the widget under the pointer, from which Qt passes it up to the first widget that takes
// drops. True when the drag and the drop were both accepted; nothing is dropped when the drag
// was not. Only a shown window has widgets under the pointer.
inline bool dragAndDrop(const QWidget* over, QMimeData& data) {
    QWidget* window = over->window();
    const QPoint inWindow = over->mapTo(window, over->rect().center());
    QWidget* under = window->childAt(inWindow);
    if (!under) {
        throw std::logic_error("no widget under the pointer: " + over->objectName().toStdString());
    }
    const QPoint at = under->mapFrom(window, inWindow);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(under, &drop);
    return drop.isAccepted();
}

inline bool dragAndDrop(const QWidget* over, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    return dragAndDrop(over, data);
}

// Local paths dropped as a file manager drops them.
inline bool dropFiles(const QWidget* over, const std::vector<std::string>& paths) {
    return dragAndDrop(over, fileUrls(paths));
}
