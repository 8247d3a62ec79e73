#pragma once
// The targets linked into the replay program: each one's entry point under
// the name of its source (kernel_DyRecords for kernel_DyRecords.cpp).
#include <cstddef>
#include <cstdint>

struct T_FuzzTarget {
    const char* pszName;
    int (*pfnEntry)(const uint8_t* pData, size_t uSize);
};

extern const T_FuzzTarget g_aFuzzTargets[];
extern const size_t g_uFuzzTargets;
