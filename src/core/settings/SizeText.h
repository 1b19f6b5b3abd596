#pragma once

#include <cstdint>
#include <string>

// The size text of every size the program shows: "1.13 KB ", "5 Byte ".
// The decimal separator is the user's locale's; the platform layer supplies it.
std::string sizeText(int64_t bytes, char decimalSeparator = '.');
