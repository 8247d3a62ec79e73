#pragma once
// The symbol filter of a futures store: which (market, code, month) keys it
// takes. Entries may be wild in the code (0xFFFF) or the month (0xFF).
// Without a table every key passes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#pragma pack(push, 1)
// One entry as the filter files ("Fut_Fil1.dat", "Fut_Fil3.dat") hold it.
struct T_FutureFilterEntry {
    uint8_t byMonth;
    uint16_t wCode;
    uint8_t byMarket;
    char szSymbol[12];
    char szName[16];
};
static_assert(sizeof(T_FutureFilterEntry) == 32);
#pragma pack(pop)

class L_FutureFilter {
public:
    // Builds the table: mode 0 (or below) and 2 the first group, every mode
    // but 3 the second group; mode 3 an empty table that rejects all.
    bool Init(int32_t iMode);
    // Adds one entry (a table is created when there is none).
    bool RouteEnable(uint8_t byMarket, uint16_t wCode, uint8_t byMonth, const char* pszSymbol, const char* pszName);
    bool bAccept(uint32_t dwKey) const;
    // Every key passes again.
    void vRemoveTable() { m_pTable.reset(); }
    bool bHasTable() const { return m_pTable != nullptr; }
    int32_t iCount() const { return m_pTable ? static_cast<int32_t>(m_pTable->size()) : 0; }

private:
    static uint32_t dwKey(uint8_t byMarket, uint16_t wCode, uint8_t byMonth) {
        return static_cast<uint32_t>(byMonth) | static_cast<uint32_t>(wCode) << 8 | static_cast<uint32_t>(byMarket) << 24;
    }
    bool bHas(uint8_t byMarket, uint16_t wCode, uint8_t byMonth) const {
        return m_pTable->count(dwKey(byMarket, wCode, byMonth)) != 0;
    }
    // Sorted on the 4-byte key, as the table's index.
    std::unique_ptr<std::map<uint32_t, T_FutureFilterEntry>> m_pTable;
};
