#include "core/results/FileActionRules.h"

MoveTarget moveTarget(std::string_view chosen, std::string_view rowPath, bool withStructure) {
    MoveTarget target;
    target.folder = chosen;
    if (withStructure) {
        const size_t first = rowPath.find('/');
        target.below = first == std::string_view::npos ? rowPath : rowPath.substr(first + 1);
    }
    return target;
}

bool isUsablePrefix(std::string_view prefix) {
    return prefix.find('/') == std::string_view::npos &&
           prefix.find('\0') == std::string_view::npos;
}

bool takesPartInBatch(const DuplicateRow& rec) {
    return rec.state == RowState::Checked && rec.listRow != -1;
}

FileRecord fileRecordOf(const DuplicateList& list, const DuplicateRow& rec) {
    return {std::string(rec.listedFolder()), rec.below(), list.identity(rec), rec.size,
            rec.modified, rec.changed};
}
