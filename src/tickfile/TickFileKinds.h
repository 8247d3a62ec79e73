#pragma once
// What the day files of each file word hold, for tools that list a tick
// file they know only by its name: the key and tick sizes and the key's
// text as the program's messages print it.
#include <cstdint>
#include <string>

namespace NTick::NKernel {

struct T_TickFileKind {
    const char* pszWord;
    uint16_t wKeySize;
    uint16_t wTickSize;
    std::string (*fnKeyText)(const uint8_t* pbyKey);  // wKeySize bytes
};

// By file name (the file word, letter case aside); null for a name no
// family of ours writes.
const T_TickFileKind* pFindTickFileKind(const std::string& sFileName);

}  // namespace NTick::NKernel
