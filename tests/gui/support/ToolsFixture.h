#pragma once

#include "gui/support/UserInput.h"
#include "gui/support/WindowsFixture.h"

#include <fcntl.h>
#include <unistd.h>

// A started program for the tools: scripted dialogs, a tree of files, and the mouse and keys
// as the user works them.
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

    QStringList boxTexts() const {
        QStringList texts;
        for (const ScriptedDialogs::Box& box : files->shown) {
            texts << box.text;
        }
        return texts;
    }

    ScriptedBrowsing* files = nullptr;
};
