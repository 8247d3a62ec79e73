#pragma once
// The stock id table from iduno.stk: the code text of a commodity from its
// market kind and code word, for when the name tables cannot give it. Also
// the 7-byte key order and the locator test shared with other subsystems.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace KIV {

#pragma pack(push, 1)
struct T_SectionDesc {
    uint16_t m_wType = 0;
    uint16_t m_wElementSize = 0;
    uint16_t m_wCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(T_SectionDesc) == 6);

// Header of a sectioned file: {int32 file length, int16 version, uint8
// section count, descriptors}. The name tables of the decoders use the same
// header; this reader serves iduno.stk.
struct T_SectionHeader {
    int32_t m_lFileLength = 0;
    int16_t m_sVersion = 0;
    std::vector<T_SectionDesc> m_vSections;
    // Rewinds; fails unless the length equals the stream's and the version
    // the expected one. Leaves the stream behind the descriptors.
    bool bRead(FILE* pFile, int16_t sExpectedVersion);
};

}  // namespace KIV

#pragma pack(push, 1)
struct T_IDUnoEntry {
    char m_szCode[7] = {};
    int16_t m_asCode[10] = {};  // code word in each market kind 0..9
};
#pragma pack(pop)
static_assert(sizeof(T_IDUnoEntry) == 27);

class C_IDUno {
public:
    static constexpr int kBlockEntries = 2407;
    static constexpr uint32_t kReadBuffer = 5120;

    bool bRead(FILE* pFile);
    // Index of the first entry whose code word for kind k is w; -1 when
    // none, k >= 10 or the table is empty.
    int iFindEntry(int k, uint16_t w) const;
    // Code text of that entry (at most 7 characters), empty when none.
    std::string sGetCode(int k, uint16_t w) const;

    const T_IDUnoEntry& tEntry(int i) const;
    int iBlockCount() const { return static_cast<int>(m_vBlocks.size()); }
    int iBlockEntries(int iBlock) const;

    int32_t m_lCount = 0;

private:
    bool bSize(uint32_t uCount);
    bool bReadSection(FILE* pFile, uint32_t uElementSize, uint32_t uCount);

    std::vector<std::unique_ptr<T_IDUnoEntry[]>> m_vBlocks;
    uint32_t m_uStored = 0;
    T_IDUnoEntry m_tSpare;
};

// The process-wide table; null until loaded.
extern C_IDUno* opIDUno;
// Replaces the table with the one in iduno.stk of the working folder; on
// failure no table remains.
bool bLoadIDUno(const char* pszPath = "iduno.stk");
void vFreeIDUno();
// Code text through the process-wide table; empty without one.
std::string sGetIDUnoCode(int k, uint16_t w);

// Order of 7-byte commodity keys: bytes compared as unsigned values.
bool bLessKey7(const void* a, const void* b);

// True when a locator resolved to a row of an old-kind name table: row not
// negative and kind below 8, the kind being the key's kind word (bytes 2-3)
// or 4 for a dynamic key (byte 3 set, bytes 4-7 zero).
bool bIsLocatorResolved(int32_t lRow, const void* pKey11);
