/*
 * Joins a row index, "Delete: " and the logText form of a path into one log detail; index 3 gives
 * "3Delete: " followed by the path.
 */
#include "core/tools/LargestFilesLog.h"

#include "core/results/ActionLogWriter.h"

std::string largestBatchDeleteLogDetail(int64_t index, std::string_view full) {
    return std::to_string(index) + "Delete: " + logText(full);
}
