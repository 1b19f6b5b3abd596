#include "gui/platform/Trash.h"

#include "core/platform/UserFolders.h"

#include <QFile>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace {

// Qt trashes into "files" and "info" of the current folder when it finds no trash folder at
// all, so the home trash must exist before Qt is asked. Empty when it does.
std::string homeTrashProblem() {
    const std::string dataHome =
        QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .toStdString();
    if (dataHome.empty() || dataHome.front() != '/') {
        return "no folder for the trash is known";
    }
    createFolderWithParents(dataHome, 0700);
    const std::string trash = dataHome + "/Trash";
    if (::mkdir(trash.c_str(), 0700) != 0 && errno != EEXIST) {
        const int reason = errno;
        return "the trash folder " + trash +
               " cannot be made: " + std::generic_category().message(reason);
    }
    struct stat st {};
    if (::lstat(trash.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return "the trash " + trash + " is not a folder";
    }
    return {};
}

FileOpResult failed(std::string reason) {
    return {FileOpResult::Outcome::Failed, std::move(reason)};
}

} // namespace

FileOpResult moveToTrash(const std::string& path, const ExpectedFile& expected) {
    if (FileOpResult same = recheckFile(path, expected); !same.done()) {
        return same;
    }
    // Qt takes the name as text; a name that does not come back as the same bytes would send
    // another file to the trash, or none.
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    if (QFile::encodeName(name).toStdString() != path) {
        return failed("its name is not valid UTF-8, which the trash cannot record");
    }
    if (std::string problem = homeTrashProblem(); !problem.empty()) {
        return failed(std::move(problem));
    }
    QFile file(name);
    if (!file.moveToTrash()) {
        return failed(file.errorString().toStdString());
    }
    if (entryExists(path)) {
        return failed("it is still in its folder");
    }
    return {};
}
