#pragma once
// Builds stock name table files (XNAME8.STK, and XNAME7.STK in the older
// layouts) for tests and for the test quote server, which pushes a generated
// table to the terminal. Sections are written in the order they are added.
#include "decode/NameTableRecords.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class C_NameTableWriter {
public:
    // iFormat 8 or 7: 7 writes the header as i16, 39-byte categories and the
    // short relation records.
    explicit C_NameTableWriter(int32_t iFormat = 8) : m_iFormat(iFormat) {}

    void vAddHeader(const int32_t (&aiHeader)[8]);
    // iRecordSize below 51 writes the older short records (name at 10).
    void vAddStocks(const std::vector<T_StockNameRecord>& aStocks, int32_t iRecordSize = 51);
    // One bit set per stock row, iRecordSize bytes each.
    void vAddCategoryBits(const std::vector<std::vector<int32_t>>& aMembership, int32_t iRecordSize);
    void vAddGroups(const std::vector<T_NameCategoryGroup>& aGroups);
    void vAddCategories(const std::vector<T_NameCategory>& aCategories);
    void vAddRedirects(const std::vector<T_StockRedirect>& aRedirects);
    void vAddWarrantPairs(const std::vector<std::pair<int32_t, int32_t>>& aPairs);
    void vAddExpiry(const std::vector<std::pair<int32_t, int32_t>>& aExpiry);
    void vAddDates(const std::vector<std::pair<int32_t, int32_t>>& aDates);
    void vAddDerivatives(const std::vector<T_DerivativeRecord>& aList);
    void vAddRollExceptions(const std::vector<T_RollException>& aList);
    // Any directory entry with its bytes, for damaged and unusual files.
    void vAddRaw(uint16_t wType, uint16_t wRecordSize, uint16_t wCount, const std::vector<uint8_t>& aBytes);

    std::vector<uint8_t> aImage() const;
    // Path in program form.
    bool bWrite(const std::string& sPath) const;

    // Record builders.
    static T_StockNameRecord tStock(uint8_t byKind, uint16_t wCode, const char* pszCode, const char* pszName,
                                    uint8_t byDecimals = 2);
    static T_NameCategory tCategory(int32_t iNumber, const char* pszName, const char* pszCode, const char* pszMarket);

private:
    struct T_Section {
        T_NameTableSection tEntry;
        std::vector<uint8_t> aBytes;
    };
    void vPut16(std::vector<uint8_t>& a, int32_t v) const;
    void vPut32(std::vector<uint8_t>& a, int32_t v) const;

    int32_t m_iFormat;
    std::vector<T_Section> m_aSections;
};

// Builds section files (ONAME2.STK, ONAME.STK) with a correct CRC.
class C_SectionFileWriter {
public:
    void vAddSection(uint16_t wKey, const std::vector<uint8_t>& aBytes);
    // A name-list payload: count, then 40-byte (ONAME2) or 19-byte records.
    struct T_Name {
        std::string sCode;
        std::string sName;
        uint8_t byKind;
        uint16_t wCode;
    };
    static std::vector<uint8_t> aNameList(const std::vector<T_Name>& aNames, bool bWide);
    std::vector<uint8_t> aImage() const;
    bool bWrite(const std::string& sPath) const;

private:
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> m_aSections;
};
