#include "results/LogFolder.h"

#include "platform/UserFolders.h"

std::string getLogPath() {
    return DataHome() + "/FerrowindLog";
}
