#include "lists/KindCode.h"

#include "foundation/BugOut.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

namespace {

struct T_FixedSector {
    const char* pszCode;
    const char* pszName;
};

// Listed (23 rows), OTC (28) and old kind 6 (11), in this order.
const T_FixedSector kSectors[] = {
    {"00", "基金"}, {"11", "水泥"}, {"12", "食品"}, {"13", "塑膠"}, {"14", "紡纖"}, {"15", "電機"},
    {"16", "電器"}, {"17", "化工"}, {"18", "玻璃"}, {"19", "造紙"}, {"20", "鋼鐵"}, {"21", "橡膠"},
    {"22", "汽車"}, {"23", "電子"}, {"24", "電子"}, {"25", "營建"}, {"26", "運輸"}, {"27", "觀光"},
    {"28", "金融"}, {"29", "百貨"}, {"30", "電子"}, {"98", "綜合"}, {"99", "其他"},
    {"41", "生技"}, {"42", "食品"}, {"43", "塑膠"}, {"44", "紡纖"}, {"45", "電機"}, {"46", "電器"},
    {"47", "化工"}, {"48", "玻璃"}, {"49", "通訊"}, {"50", "鋼鐵"}, {"51", "橡膠"}, {"52", "軟體"},
    {"53", "電子"}, {"54", "電子"}, {"55", "營建"}, {"56", "航運"}, {"57", "觀光"}, {"58", "金融"},
    {"59", "百貨"}, {"60", "證券"}, {"61", "電子"}, {"62", "電子"}, {"63", "電子"}, {"85", "公債"},
    {"86", "公債"}, {"87", "管理"}, {"88", "憑證"}, {"89", "其他"},
    {"64", "水泥"}, {"65", "塑紡"}, {"66", "電電"}, {"67", "運輸"}, {"68", "金融"}, {"69", "金融"},
    {"80", "電子"}, {"81", "電子"}, {"82", "電子"}, {"83", "其他"}, {"84", "其他"},
};
static_assert(sizeof(kSectors) / sizeof(kSectors[0]) == 62);

// First row and row count of a type in the fixed table; false for another type.
bool bFixedRange(int32_t iType, int32_t& iFirst, int32_t& iCount) {
    switch (iType) {
    case 0: iFirst = 0; iCount = 23; return true;
    case 1: iFirst = 23; iCount = 28; return true;
    case 6: iFirst = 51; iCount = 11; return true;
    default: return false;
    }
}

const T_FixedSector* pFixed(int32_t iType, int32_t n) {
    int32_t iFirst = 0, iCount = 0;
    if (!bFixedRange(iType, iFirst, iCount) || n < 0 || n >= iCount) return nullptr;
    return &kSectors[iFirst + n];
}

class C_NoSectorSource : public I_SectorSource {
public:
    bool bHasNameTable() override { return false; }
    int32_t iCollectCategories(int32_t, std::vector<int32_t>& v) override {
        v.clear();
        return 0;
    }
    bool bGetCategory(int32_t, std::string&, std::string&) override { return false; }
    int32_t iCollectByCategoryBit(int32_t, std::vector<int32_t>& v) override {
        v.clear();
        return 0;
    }
    int32_t iMasterRowCount() override {
        if (!m_bTraced.exchange(true)) iBugOut(0, "[T_KindCode] 無主檔股票表, 類股找不到股票");
        return 0;
    }
    std::string sMasterRowCode(int32_t) override { return std::string(); }

private:
    std::atomic<bool> m_bTraced{false};
};

C_NoSectorSource g_noSource;
std::atomic<I_SectorSource*> g_pSource{nullptr};

// The n-th category position of the type in the name table, -1 when out of range.
int32_t iNthCategory(int32_t iType, int32_t n) {
    std::vector<int32_t> v;
    rSectorSource().iCollectCategories(iType, v);
    return n >= 0 && static_cast<size_t>(n) < v.size() ? v[static_cast<size_t>(n)] : -1;
}

void vCopyField(char* pDst, const std::string& s, size_t uMax) {
    std::memcpy(pDst, s.data(), std::min(s.size(), uMax));
}

bool bPrefixNoCase(const std::string& s, const char* pszPrefix) {
    if (s.size() < 2) return false;
    for (int i = 0; i < 2; ++i)
        if (std::toupper(static_cast<unsigned char>(s[static_cast<size_t>(i)])) !=
            std::toupper(static_cast<unsigned char>(pszPrefix[i])))
            return false;
    return true;
}

struct T_CodePair {
    const char* pszDigits;
    const char* pszLetters;
    const char* pszShown;
};
const T_CodePair kPairs[] = {{"10", "B-", ".10"}, {"40", "E-", ".40"}, {"70", "H-", ".70"}, {"90", "J-", ".90"}};

}  // namespace

void vSetSectorSource(I_SectorSource* pSource) { g_pSource.store(pSource, std::memory_order_release); }
I_SectorSource& rSectorSource() {
    I_SectorSource* p = g_pSource.load(std::memory_order_acquire);
    return p ? *p : g_noSource;
}

int32_t iGetKindCount(int32_t iType) {
    I_SectorSource& src = rSectorSource();
    if (src.bHasNameTable()) {
        std::vector<int32_t> v;
        return src.iCollectCategories(iType, v);
    }
    int32_t iFirst = 0, iCount = 0;
    return bFixedRange(iType, iFirst, iCount) ? iCount : 0;
}

void T_KindCode::vClear() { std::memset(m_acText, 0, sizeof m_acText); }

const char* T_KindCode::szGetCode(int32_t iType, int32_t n) {
    vClear();
    if (rSectorSource().bHasNameTable()) {
        std::string sCode, sName;
        const int32_t iCat = iNthCategory(iType, n);
        if (iCat >= 0 && rSectorSource().bGetCategory(iCat, sCode, sName)) vCopyField(m_acText, sCode, 2);
        return m_acText;
    }
    if (const T_FixedSector* p = pFixed(iType, n)) std::memcpy(m_acText, p->pszCode, 2);
    return m_acText;
}

const char* T_KindCode::szGetName(int32_t iType, int32_t n) {
    vClear();
    if (rSectorSource().bHasNameTable()) {
        std::string sCode, sName;
        const int32_t iCat = iNthCategory(iType, n);
        if (iCat >= 0 && rSectorSource().bGetCategory(iCat, sCode, sName)) vCopyField(m_acText + 3, sName, 4);
        return m_acText + 3;
    }
    if (const T_FixedSector* p = pFixed(iType, n)) std::memcpy(m_acText + 3, p->pszName, 4);
    return m_acText + 3;
}

int32_t T_KindCode::iGetFirstRow(int32_t iType, int32_t n, int32_t* pCount) {
    int32_t iDummy = 0;
    int32_t& iCount = pCount ? *pCount : iDummy;
    iCount = 0;
    I_SectorSource& src = rSectorSource();
    if (src.bHasNameTable()) {
        const int32_t iCat = iNthCategory(iType, n);
        if (iCat < 0) return -1;
        std::vector<int32_t> vRows;
        src.iCollectByCategoryBit(iCat, vRows);
        iCount = static_cast<int32_t>(vRows.size());
        return vRows.empty() ? -1 : vRows.front();
    }
    const T_FixedSector* p = pFixed(iType, n);
    if (!p) return -1;
    // The master table is in code order within a kind: the sector's rows
    // follow each other from the first whose code has its two characters.
    const int32_t iRows = src.iMasterRowCount();
    int32_t iFirst = -1;
    for (int32_t i = 0; i < iRows; ++i) {
        const bool bIn = bPrefixNoCase(src.sMasterRowCode(i), p->pszCode);
        if (iFirst < 0 && bIn) iFirst = i;
        if (iFirst >= 0) {
            if (!bIn) break;
            ++iCount;
        }
    }
    return iFirst;
}

bool bFindFixedSector(const char* pszCode, int32_t& iOldKind, std::string& sName) {
    if (!pszCode) return false;
    const std::string sCode(pszCode, strnlen(pszCode, 2));
    for (int32_t i = 0; i < 62; ++i)
        if (bPrefixNoCase(sCode, kSectors[i].pszCode) && sCode.size() == 2) {
            iOldKind = i < 23 ? 0 : i < 51 ? 1 : 6;
            sName = kSectors[i].pszName;
            return true;
        }
    return false;
}

bool bConvertLetterCode(char* pszCode, int32_t iToDigits) {
    if (!pszCode) return false;
    for (const T_CodePair& p : kPairs) {
        const char* pszFrom = iToDigits ? p.pszLetters : p.pszDigits;
        const char* pszTo = iToDigits ? p.pszDigits : p.pszLetters;
        if (std::strncmp(pszCode, pszFrom, 2) == 0) {
            std::memcpy(pszCode, pszTo, 2);
            return true;
        }
    }
    return false;
}

bool bToDisplayCode(char* pszCode, int32_t iSize, int32_t iToShown) {
    if (!pszCode || iSize <= 0) return false;
    bool bMatch = false;
    for (const T_CodePair& p : kPairs)
        if (iToShown ? std::strncmp(pszCode, p.pszDigits, 2) == 0 : std::strncmp(pszCode, p.pszShown, 3) == 0)
            bMatch = true;
    if (!bMatch) return false;
    const size_t e = static_cast<size_t>(std::min(iSize, 20));
    if (iToShown) {
        std::memmove(pszCode + 1, pszCode, e - 1);
        pszCode[0] = '.';
    } else {
        // The byte freed at the end becomes the terminator.
        std::memmove(pszCode, pszCode + 1, e - 1);
        pszCode[e - 1] = '\0';
    }
    return true;
}

bool bMakeDisplayCode(char* pszCode, int32_t iSize) {
    if (bToDisplayCode(pszCode, iSize, 1)) return true;
    return bConvertLetterCode(pszCode, 1);
}
