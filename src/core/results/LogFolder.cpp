/*
 * Gives the action log's folder under the data home, and each day's .txt file within a folder.
 */
#include "core/results/LogFolder.h"

#include "core/platform/UserFolders.h"

std::string actionLogFolder() {
    return DataHome() + "/FerrowindLog";
}

std::string DayFilePath(const std::string& folder, const std::string& day) {
    return folder + "/" + day + ".txt";
}
