/*
 * Builds log paths: a folder under DataHome() and one .txt file per day inside it.
 */
#include "results/LogFolder.h"

#include "platform/UserFolders.h"

std::string getLogPath() {
    return DataHome() + "/FerrowindLog";
}

std::string DayFilePath(const std::string& folder, const std::string& day) {
    return folder + "/" + day + ".txt";
}
