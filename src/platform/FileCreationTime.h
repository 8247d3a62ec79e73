#pragma once
// The creation time of a file, for the folders that keep only their newest
// few files: the birth time where the file system records one (statx), else
// the last-write time. A file rewritten in place keeps its birth time; with
// only the write time to go by it counts as new after every rewrite.
#include <cstdint>
#include <string_view>

namespace N_Platform {

struct T_CreationTime {
    int64_t llSeconds = 0;     // since 1970-01-01 UTC
    int32_t lNanoseconds = 0;
    bool bBirthTime = false;   // false: the last-write time stands in
};

// Program path (Windows form or native). False when the file cannot be examined.
bool bGetFileCreationTime(std::string_view sPath, T_CreationTime& tOut);

}  // namespace N_Platform
