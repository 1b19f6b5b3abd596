#pragma once

#include "core/results/ActionLogWriter.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

struct FileOpResult;

// What a window tells the user about a file action and its entry in the action log. A single
// action is done before its entry is written, so a log that fails then is only told; a batch
// opens its entry first, so that a log that cannot be written stops it while nothing is done.

using TellUser = std::function<void(const QString&)>;

// The locale's long time text that stamps single entries and move batches.
std::string logTimeText(const LocalDateTime& now);

// Appends a done action's entry.
void logDoneAction(const ActionLogEntry& entry, const LocalDateTime& day, const TellUser& tell);

// A batch's entry, opened before its first file is touched; nothing, after telling why, when the
// log cannot be written.
std::optional<ActionLogBatch> openBatchLog(const LocalDateTime& day, std::string header,
                                           const TellUser& tell);

// Saves what a batch did.
void saveBatchLog(ActionLogBatch& log, const TellUser& tell);

// Why an action left a file alone: it is gone or changed since it was listed.
QString leftAloneText(const std::string& path, const FileOpResult& result);
