/*
 * Wraps the action log's writes so that a std::system_error becomes a message given to the
 * caller's TellUser instead of escaping. Exceptions of any other type still propagate. The texts
 * match the runner's NotLogged and NotStarted notices.
 */
#include "gui/results/FileActionNotices.h"

#include "core/platform/FileOps.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"

#include <system_error>

namespace {

QString notLoggedText(const std::system_error& e) {
    return QStringLiteral("The action was done, but the action log could not be written:\n") +
           QString::fromUtf8(e.what());
}

} // namespace

std::string logTimeText(const LocalDateTime& now) {
    return longTimeText(now).toStdString();
}

// The action is already done here, so a failed append is only told and nothing is undone.
void logDoneAction(const ActionLogEntry& entry, const LocalDateTime& day, const TellUser& tell) {
    try {
        appendActionLogEntry(entry, day);
    } catch (const std::system_error& e) {
        tell(notLoggedText(e));
    }
}

// When this returns nullopt, the user has already been told, and the caller must not touch any
// file.
std::optional<ActionLogBatch> openBatchLog(const LocalDateTime& day, std::string header,
                                           const TellUser& tell) {
    try {
        return ActionLogBatch(day, std::move(header));
    } catch (const std::system_error& e) {
        tell(QStringLiteral("The action log cannot be written, so nothing was done:\n") +
             QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

// A failed save is told with the same text as a failed single entry.
void saveBatchLog(ActionLogBatch& log, const TellUser& tell) {
    try {
        log.save();
    } catch (const std::system_error& e) {
        tell(notLoggedText(e));
    }
}

// For example, path P with reason R gives "Nothing was done to P: R.".
QString leftAloneText(const std::string& path, const FileOpResult& result) {
    return QStringLiteral("Nothing was done to ") + fileNameText(path) + ": " +
           QString::fromStdString(result.reason) + ".";
}
