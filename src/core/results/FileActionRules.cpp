#include "core/results/FileActionRules.h"

std::string targetFolder(std::string_view chosen, std::string_view rowPath, bool withStructure) {
    std::string folder(chosen);
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    if (withStructure) {
        const size_t first = rowPath.find('/');
        folder += first == std::string_view::npos ? rowPath : rowPath.substr(first + 1);
    }
    return folder;
}

bool isUsableFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && isUsablePrefix(name);
}

bool isUsablePrefix(std::string_view prefix) {
    return prefix.find('/') == std::string_view::npos &&
           prefix.find('\0') == std::string_view::npos;
}

bool takesPartInBatch(const DuplicateRow& rec) {
    return rec.state == RowState::Checked && rec.listRow != -1;
}

RecordedFile fileRecordOf(const DuplicateRow& rec) {
    return {rec.fullPath(), {rec.size, static_cast<int32_t>(static_cast<uint32_t>(rec.modified))}};
}
