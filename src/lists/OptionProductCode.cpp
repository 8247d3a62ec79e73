/*
 * Turns a typed option product into a key text: product letters in bytes 0-3, a month letter in
 * byte 4 and a year digit in byte 5. bParseOptionProduct looks up the first four characters as an
 * index number in a fixed table or, failing that, as a stock through bStockOptionProduct. The
 * fifth character is a month letter, or A or B for the near month and the one after, which needs
 * iNearMonth. cMonthCode packs bytes 4 and 5 into one byte.
 */
#include "lists/OptionProductCode.h"

#include "foundation/BugOut.h"
#include "kernel/CurValueReader.h"
#include "kernel/StockNameDirectory.h"
#include "lists/TypedCodeLookup.h"
#include "platform/Clock.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <string>

namespace {

struct T_IndexProduct {
    const char* pszNumber;
    const char* pszLetters;
};
constexpr T_IndexProduct kIndexProducts[] = {{"7000", "TX"},  {"7001", "TE"},  {"7002", "TF"},
                                             {"7003", "MTX"}, {"7007", "GDF"}, {"7008", "MSF"}};

// Position of a letter in the month list, -1 when it is none.
int iMonthIndex(char c) {
    // strchr also finds the end of the string, so a NUL has to be kept out or it would pass as a
    // month.
    const char* p = c ? std::strchr(kOptionMonthLetters, c) : nullptr;
    return p ? static_cast<int>(p - kOptionMonthLetters) : -1;
}

// The product code right-aligned in the first four bytes.
bool bPutProduct(const std::string& sCode, char* pszKeyText) {
    // "TX" becomes two blanks and TX, "MTX" one blank and MTX. An empty or longer code fails and
    // leaves the key text untouched.
    if (sCode.empty() || sCode.size() > 4) return false;
    std::memset(pszKeyText, ' ', 4);
    std::memcpy(pszKeyText + 4 - sCode.size(), sCode.data(), sCode.size());
    return true;
}

void vTraceOnce(std::atomic<bool>& b, const char* pszText) {
    if (!b.exchange(true)) iBugOut(0, "%s", pszText);
}

}  // namespace

bool bStockOptionProduct(const char* pszText, char* pszKeyText, int iIndex) {
    const std::string sStock = std::string(pszText).substr(0, 4);
    N_ApKernel::I_StockNameDirectory& d = N_ApKernel::rStockNameDirectory();
    N_ApKernel::T_NameEntry e;
    if (d.bLoaded()) {
        N_ApKernel::T_NameEntry tStock;
        if (!d.bFindByCode(sStock, tStock)) return false;
        int32_t iFirst = -1;
        const int32_t n = d.iGetKindRange(7, &iFirst);
        int iSeen = 0;
        for (int32_t i = 0; i < n && iFirst >= 0; ++i) {
            // A row belongs to the stock when its link kind and link code equal the stock's own.
            // iIndex counts only such rows, from 0, so 1 picks the second.
            if (!d.bGetRecord(iFirst + i, e) || e.byLinkKind != tStock.byKind || e.wLinkCode != tStock.wCode) continue;
            if (iSeen++ == iIndex) return bPutProduct(e.sCode, pszKeyText);
        }
        // With a loaded directory the older table is not tried.
        return false;
    }
    // The older option name table: the first product of the stock, whatever
    // the index.
    static std::atomic<bool> s_bTraced{false};
    T_CommodityLocator tLoc;
    if (lFindCommodityByCode(sStock.c_str(), static_cast<int32_t>(sStock.size()), tLoc) >= 0) {
        const int32_t iKind = tLoc.tKey.bIsNewForm() ? 4 : tLoc.tKey.wKind();
        const int32_t n = iGetOldKindCount(7);
        for (int32_t i = 0; i < n; ++i)
            if (d.bGetOldByKindRow(7, i, e) && e.byLinkKind == iKind && e.wLinkCode == tLoc.tKey.wCode())
                return bPutProduct(e.sCode, pszKeyText);
    }
    vTraceOnce(s_bTraced, "[選擇權] 無股名表: 個股選擇權查無商品");
    return false;
}

int iNearMonth() {
    if (I_KernelRecordLink* p = pKernelRecordLink()) {
        T_StockInfoKeys tNear, tContract;
        tNear.abyKey[0] = 255;
        tNear.abyKey[3] = 148;
        if (p->bMapNearFarKey(RT_FUTURES, tNear, tContract)) {
            // Four bits can hold 0 to 15; 0 and 13 to 15 are no month, and the name directory is
            // asked instead.
            const int m = tContract.abyKey[0] & 0x0F;
            if (m >= 1 && m <= 12) return m;
        }
    }
    N_ApKernel::I_StockNameDirectory& d = N_ApKernel::rStockNameDirectory();
    if (!d.bLoaded()) return -1;
    N_ApKernel::T_NameEntry e;
    const int32_t i = d.iFindRecord(4, 0xFF8D);
    if (i < 0 || !d.bGetRecord(i, e) || e.sCode.empty()) return -1;
    const int m = iMonthIndex(e.sCode.back());
    return m < 0 ? -1 : m + 1;
}

char cContractYearDigit(char cLetter) {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    int i = iMonthIndex(static_cast<char>(std::toupper(static_cast<unsigned char>(cLetter))));
    // A character that is no month letter counts as index 11, which is not below the current
    // month's index, so it gets this year's digit.
    if (i < 0 || i > 10) i = 11;
    // A month already past belongs to next year: in May, index 3 (April) is below 4 and moves on,
    // while index 4 stays in this year. Only the last digit is kept, so 2030 gives '0'.
    const int iYear = t.iYear + (i < t.iMonth - 1 ? 1 : 0);
    return static_cast<char>('0' + iYear % 10);
}

uint8_t cMonthCode(const char* pszKeyText) {
    const int m = iMonthIndex(pszKeyText[4]);
    // Year digit '6' (0x36) leaves 6 for the high half and the third month letter gives 3 for the
    // low half, together 0x63. An unknown letter gives 0 there.
    return static_cast<uint8_t>(((pszKeyText[5] & 0x0F) << 4) | (m < 0 ? 0 : m + 1));
}

bool bParseOptionProduct(const char* pszText, char* pszKeyText, int iStockOptionIndex, char* pszLetters) {
    std::memset(pszKeyText, 0, kOptionKeyTextSize);
    std::string s = pszText ? pszText : "";
    // Only the text before the first blank counts; a leading blank leaves nothing and the parse
    // fails.
    s = s.substr(0, s.find(' '));
    const std::string sNumber = s.substr(0, 4);
    bool bFound = false;
    for (const T_IndexProduct& p : kIndexProducts)
        if (sNumber == p.pszNumber) bFound = bPutProduct(p.pszLetters, pszKeyText);
    if (!bFound) bFound = !s.empty() && bStockOptionProduct(s.c_str(), pszKeyText, iStockOptionIndex);
    if (!bFound) {
        std::memset(pszKeyText, 0, kOptionKeyTextSize);
        return false;
    }
    if (pszLetters) {
        // At most four letters go into 10 zeroed bytes, so the text stays terminated; the caller's
        // buffer must hold 10.
        std::memset(pszLetters, 0, 10);
        int n = 0;
        for (int i = 0; i < 4; ++i)
            if (pszKeyText[i] != ' ') pszLetters[n++] = pszKeyText[i];
    }
    if (s.size() == 4) {
        pszKeyText[4] = 'Y';
        pszKeyText[5] = ' ';
        return true;
    }
    char c = s[4];
    if (c == 'A' || c == 'a' || c == 'B' || c == 'b') {
        const int m = iNearMonth();
        if (m < 1) {
            // No near month known: no letter to give, so no product.
            iBugOut(0, "[選擇權] 近月不明,無法解析[%s]", s.c_str());
            std::memset(pszKeyText, 0, kOptionKeyTextSize);
            if (pszLetters) std::memset(pszLetters, 0, 10);
            return false;
        }
        // m counts from 1, so m - 1 is the near month's own index and m the next one; with m = 12,
        // B wraps to index 0.
        c = kOptionMonthLetters[(c == 'A' || c == 'a' ? m - 1 : m) % 12];
    }
    pszKeyText[4] = c;
    // Worked out from the final letter, so in December a B that wrapped to index 0 gets next
    // year's digit.
    pszKeyText[5] = cContractYearDigit(c);
    return true;
}
