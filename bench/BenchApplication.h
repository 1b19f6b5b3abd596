#pragma once

// The whole program for the benches that drive its windows: they open nothing on the desktop.

#include "gui/main/Application.h"
#include "gui/platform/DesktopServices.h"

#include <functional>
#include <string>

class NoDesktop : public DesktopServices {
public:
    bool openUrl(const QUrl&) override { return true; }
    bool openPath(const std::string&) override { return true; }
    void revealFile(const std::string&, std::function<void()>) override {}
};
