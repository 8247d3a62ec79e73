#pragma once
// Sector (industry category) codes and names of a market, and the code
// display forms: market index codes shown with a leading "." and the letter
// codes "B-", "E-", "H-", "J-" standing for "10", "40", "70", "90".
//
// With the stock name table loaded the sectors are its categories; without
// it a table built into the program is used, and a sector's rows are found
// by code prefix among the rows of the master stock table.
#include <cstdint>
#include <string>
#include <vector>

// What the sector functions read of the name tables and of the master stock
// table. The name-table side installs one; the built-in one has neither.
class I_SectorSource {
public:
    virtual ~I_SectorSource() = default;
    virtual bool bHasNameTable() = 0;
    // Category positions of a type (0 listed, 1 OTC, ...), in table order.
    virtual int32_t iCollectCategories(int32_t iType, std::vector<int32_t>& vCategories) = 0;
    // Code and name of a category position; false when out of range.
    virtual bool bGetCategory(int32_t iCategory, std::string& sCode, std::string& sName) = 0;
    virtual int32_t iCollectByCategoryBit(int32_t iCategory, std::vector<int32_t>& vRows) = 0;
    // The master stock table: its rows and the code text of one.
    virtual int32_t iMasterRowCount() = 0;
    virtual std::string sMasterRowCode(int32_t iRow) = 0;
};
void vSetSectorSource(I_SectorSource* pSource);  // null: the built-in one
I_SectorSource& rSectorSource();

int32_t iGetKindCount(int32_t iType);

struct T_KindCode {
    char m_acText[8] = {};  // code at 0-1, NUL, name at 3-6, NUL

    void vClear();
    const char* szGetCode(int32_t iType, int32_t n);
    const char* szGetName(int32_t iType, int32_t n);
    // First master row of the sector and its row count; -1 and 0 when none.
    int32_t iGetFirstRow(int32_t iType, int32_t n, int32_t* pCount);
};

// A sector code of the built-in table (case ignored, first match): the old
// kind whose rows it selects (0, 1 or 6) and its name.
bool bFindFixedSector(const char* pszCode, int32_t& iOldKind, std::string& sName);

// Letter form <-> stored digits of the first two characters.
bool bConvertLetterCode(char* pszCode, int32_t iToDigits);
// Adds (toShown) or drops the leading "." of an index code, within size
// bytes (at most 20) of the buffer.
bool bToDisplayCode(char* pszCode, int32_t iSize, int32_t iToShown);
// The shown form of a stored code: the "." form, else the letter form undone.
bool bMakeDisplayCode(char* pszCode, int32_t iSize);
