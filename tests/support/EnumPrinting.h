#pragma once

// GoogleTest shows a scoped enum as raw bytes; a failing check on one of the program's states
// and modes shows its number instead.

#include <cstdint>
#include <ostream>

enum class RowState : int16_t;

inline void PrintTo(RowState value, std::ostream* os) {
    *os << "RowState " << static_cast<int>(value);
}
