#pragma once

#include "gui/support/WindowsFixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <fcntl.h>
#include <unistd.h>

// A started program for the two tools: scripted dialogs and a tree of files.
class ToolsFixture : public WindowsFixture {
protected:
    void startTools() {
        startScripted();
        files = boxes;
    }

    // A file of `size` zero bytes that takes no room: long enough to read that a test can
    // act while the worker is at it.
    void sparse(const std::string& relative, int64_t size) const {
        const std::filesystem::path file = root / "tree" / relative;
        std::filesystem::create_directories(file.parent_path());
        const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
    }

    static QUrl urlOf(const std::string& path) {
        return QUrl::fromLocalFile(QString::fromStdString(path));
    }

    // Drops the paths onto `window` with the pointer over the middle of `over`.
    static void dropOnto(QWidget* window, const QWidget* over,
                         const std::vector<std::string>& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls << urlOf(path);
        }
        data.setUrls(urls);
        const QPoint at = over->mapTo(window, over->rect().center());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
    }

    QStringList boxTexts() const {
        QStringList texts;
        for (const ScriptedDialogs::Box& box : files->shown) {
            texts << box.text;
        }
        return texts;
    }

    ScriptedBrowsing* files = nullptr;
};
