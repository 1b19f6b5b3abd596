#pragma once

// Records of files as a listing makes them, for the tests of the file actions.

#include "core/platform/DosDateTime.h"
#include "core/platform/FileOps.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

// What a listing of the folder `listed` records of its file at `below`.
inline FileRecord recordOf(const std::string& listed, const std::string& below) {
    struct stat st {};
    EXPECT_EQ(lstat((listed + "/" + below).c_str(), &st), 0) << below;
    return {listed,
            below,
            {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)},
            st.st_size,
            dosDateTimeOfFileTime(st.st_mtim.tv_sec),
            changeTimeOf(st)};
}
