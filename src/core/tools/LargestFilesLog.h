#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The detail line of a file the largest-files remover's checked-rows delete removed: the row's
// place in the list, then "Delete: " and the path, with no blank between them.
std::string largestBatchDeleteLogDetail(int64_t index, std::string_view full);
