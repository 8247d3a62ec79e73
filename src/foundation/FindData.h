#pragma once
// The entry a folder search stands on: one record for both searches
// (W_Find in Find.h, C_FindFile in FolderUtil.h), so every translation
// unit sees the same type. Each search sets the attribute bits it names.
#include <cstdint>
#include <string>

struct T_FindData {
    uint32_t dwAttributes = 0;
    int64_t llCreateTime = 0;  // seconds since 1970
    int64_t llAccessTime = 0;
    int64_t llWriteTime = 0;
    int64_t llSize = 0;
    std::string sName;
};
