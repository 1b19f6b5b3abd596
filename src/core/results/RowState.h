#pragma once

#include <cstdint>

// What the user did with a result row. Every state but Unchecked counts as checked: a row
// keeps its check mark once a file action has touched it. The numbers are those of the
// state images (see stateImageIndex); 5 pictures no state.
enum class RowState : uint8_t {
    Unchecked = 0,
    Checked = 1,
    MovedToTrash = 2,
    Renamed = 3,
    MovedToFolder = 4,
    Deleted = 6,
};

// No file action has touched the row: only such a row can be checked, unchecked or acted on.
constexpr bool isUntouched(RowState state) {
    return state == RowState::Unchecked || state == RowState::Checked;
}

// The row's file is no longer anywhere the row could show.
constexpr bool isFileGone(RowState state) {
    return state == RowState::MovedToTrash || state == RowState::Deleted;
}
