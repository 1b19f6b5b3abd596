#pragma once

// GoogleTest shows a scoped enum as raw bytes; the program's states and modes show their
// numbers instead, in failure messages and in what a test streams into one.

#include <cstdint>
#include <ostream>

enum class RowState : uint8_t;
enum class CompareMode : int32_t;
enum class ScanSpeed : int32_t;
enum class CopySearchMode : int32_t;

inline std::ostream& operator<<(std::ostream& os, RowState value) {
    return os << "RowState " << static_cast<int>(value);
}
inline std::ostream& operator<<(std::ostream& os, CompareMode value) {
    return os << "CompareMode " << static_cast<int>(value);
}
inline std::ostream& operator<<(std::ostream& os, ScanSpeed value) {
    return os << "ScanSpeed " << static_cast<int>(value);
}
inline std::ostream& operator<<(std::ostream& os, CopySearchMode value) {
    return os << "CopySearchMode " << static_cast<int>(value);
}
