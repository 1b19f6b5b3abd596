/*
 * Builds the log detail for one checked row removed by the largest-files batch delete.
 */
#include "core/tools/LargestActions.h"

#include "core/results/ActionLogFile.h"

std::string largestBatchDeleteLogDetail(int64_t index, std::string_view full) {
    return std::to_string(index) + "Delete: " + logText(full);
}
