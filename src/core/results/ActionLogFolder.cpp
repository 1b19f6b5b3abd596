#include "core/results/ActionLogFolder.h"

#include "core/platform/UserFolders.h"

std::string actionLogFolder() {
    return dataHome() + "/FerrowindLog";
}

std::string dayFilePath(const std::string& folder, const std::string& day) {
    return folder + "/" + day + ".txt";
}
