#pragma once
// Decompressor of the implode format some server files arrive in: a two-byte
// header (literal mode, dictionary size) and a bit stream of literals and
// length/distance pairs over a sliding dictionary.
#include <cstddef>
#include <functional>
#include <string>

// Result codes.
enum : int {
    EXPLODE_OK = 0,
    EXPLODE_BAD_DICTIONARY = 1,
    EXPLODE_BAD_LITERAL_MODE = 2,
    EXPLODE_BAD_DATA = 3,
    EXPLODE_ABORTED = 4,
};

constexpr size_t kExplodeWorkSize = 12596;

// read: fill up to n bytes, answer how many (0 at the end).
// write: take one output block.
using T_ExplodeRead = std::function<unsigned(unsigned char* pBuffer, unsigned uSize)>;
using T_ExplodeWrite = std::function<void(const unsigned char* pData, unsigned uSize)>;

int iExplode(const T_ExplodeRead& read, const T_ExplodeWrite& write, void* pWork);

// Decompresses "TEMP.CPR" of the current folder into sOutput.
bool bExplodeFile(const std::string& sOutput);

class W_PAK {
public:
    virtual ~W_PAK() = default;
    // Replaces a compressed file by its decompressed contents, same name.
    static bool bExplodeInPlace(const std::string& sPath);
};
