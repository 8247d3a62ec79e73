/*
 * Writes JP.TXT, the ten largest net buyers' and sellers' stocks for three investor groups. The
 * newest day is found first, then each listed stock's file is searched for that day, and the rows
 * found are sorted once per group. Buyers are read from the front of the sorted rows and sellers
 * from the back, so one sort serves both lists.
 */
#include "convert/JpTopTen.h"

#include "chart/datasource/JpRecordFormat.h"
#include "convert/BarTextExport.h"
#include "convert/MarginTextExport.h"
#include "download/ChipKinds.h"
#include "download/FileArrFormat.h"
#include "download/FileArrReader.h"
#include "foundation/BugOut.h"
#include "kernel/CommoditySet.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_TextExport {

namespace {

// Up to 6 bytes of a Big5 text, never half a character, into a 7-byte field.
void vJpFitField(char* pszField, const std::string& s) {
    // A byte from 0x81 up starts a two-byte character. "A" plus three such characters is 7 bytes;
    // the count goes 1, 3, 5 and stops, so 5 are copied.
    size_t i = 0;
    while (i < s.size()) {
        const size_t w = static_cast<unsigned char>(s[i]) >= 0x81 ? 2 : 1;
        if (i + w > 6) break;
        i += w;
    }
    // A lead byte that ends the text counts as two and would run past it. Clearing all 7 bytes
    // leaves the terminator.
    i = std::min(i, s.size());
    std::memset(pszField, 0, 7);
    std::memcpy(pszField, s.data(), i);
}

void vJpAppendF(std::string& s, const char* pszFormat, int iRank, const char* pszName, const char* pszCode, long l) {
    char sz[96];
    const int n = std::snprintf(sz, sizeof sz, pszFormat, iRank, pszName, pszCode, l);
    // snprintf returns the length it wanted, which can exceed the buffer, so the append is capped
    // at the 95 characters really there.
    if (n > 0) s.append(sz, static_cast<size_t>(std::min(n, static_cast<int>(sizeof sz) - 1)));
}

// Fewer than ten rows give as many lines as there are rows.
// A value of the packed row, copied out.
int32_t lJpValue(const T_JPTopTenRow& r, int32_t T_JPTopTenRow::*pValue) {
    int32_t l = 0;
    std::memcpy(&l, &(r.*pValue), sizeof l);
    return l;
}

void vJpAppendList(std::string& s, const char* pszTitle, const std::vector<T_JPTopTenRow>& v,
                   int32_t T_JPTopTenRow::*pValue, bool bSellers) {
    s += pszTitle;
    s += "排名,股名,代號,張數\r\n";
    const size_t n = std::min<size_t>(10, v.size());
    for (size_t i = 0; i < n; ++i) {
        // With 25 rows the sellers are rows 24 down to 15. Their values are negated, so a net sale
        // of -350 prints as 350.
        const T_JPTopTenRow& r = bSellers ? v[v.size() - 1 - i] : v[i];
        const int32_t l = lJpValue(r, pValue);
        const long lShown = bSellers ? -static_cast<long>(l) : static_cast<long>(l);
        vJpAppendF(s, "%d,%s,%s,%ld\r\n", static_cast<int>(i + 1), r.szName, r.szCode, lShown);
    }
}

}  // namespace

// Prefers the conversion date file and falls back to the JP file of 2002. Gives 0 when neither
// exists or the last key is not positive.
int iJPTopTenDay() {
    const std::string sPath = N_Platform::bPathExists(kJpConvDateFile)
                                  ? std::string(kJpConvDateFile)
                                  : C_CommodityFilePath("JP", ".JP").szGetPath("2002", 255);
    if (!N_Platform::bPathExists(sPath)) return 0;
    // Only the header is read: its last key is the newest day.
    const C_FileArrReaderBase<short> r(sPath, static_cast<int>(sizeof(T_JP_DATA)), kFileArrHeaderSize);
    return std::max<int>(0, r.sLastKey());
}

std::vector<T_JPTopTenRow> vJPTopTenRows(int iDay, const std::vector<T_ExportCommodity>& vStocks) {
    std::vector<T_JPTopTenRow> v;
    const C_CommodityFilePath oPath("JP", ".JP");
    for (const T_ExportCommodity& c : vStocks) {
        // Six bytes at most, and a blank in fifth place ends the code: "2330 1" becomes "2330".
        // Trailing blanks go next, as the code also names the file.
        std::string sCode = c.sCode.substr(0, std::min<size_t>(c.sCode.size(), 6));
        if (sCode.size() >= 5 && sCode[4] == ' ') sCode.resize(4);
        while (!sCode.empty() && sCode.back() == ' ') sCode.pop_back();
        if (sCode.empty()) continue;
        C_FileArrReaderBase<short> f(oPath.szGetPath(sCode, 255), static_cast<int>(sizeof(T_JP_DATA)),
                                     kFileArrHeaderSize);
        T_JP_DATA t{};
        // Reads from the start of the file until the day matches. A stock without a record for
        // that day gets no row, so the result can be shorter than vStocks.
        bool bFound = false;
        while (!bFound && f.bReadNext(&t)) bFound = t.sDate == iDay;
        if (!bFound) continue;
        T_JPTopTenRow r{};
        vJpFitField(r.szCode, sCode);
        std::string sName = c.sName;
        while (!sName.empty() && (sName.back() == ' ' || sName.back() == '\0')) sName.pop_back();
        vJpFitField(r.szName, sName);
        r.lForeign = t.lForeign;
        r.lTrust = t.lTrust;
        r.lDealer = t.lDealer;
        vShowExportStatus("法人:" + sName);
        v.push_back(r);
    }
    return v;
}

// Takes the rows by value because it reorders them. The sorts are stable and follow one another,
// so equal values in a later list keep the order left by the sort before.
std::string sJPTopTenText(std::vector<T_JPTopTenRow> v) {
    std::string s;
    struct T_List {
        int32_t T_JPTopTenRow::*pValue;
        const char* pszBuy;
        const char* pszSell;
    };
    // The leading line break puts a blank line between lists, which is why the first title has
    // none.
    static constexpr T_List kLists[] = {
        {&T_JPTopTenRow::lForeign, "外資買超前10名\r\n", "\r\n外資賣超前10名\r\n"},
        {&T_JPTopTenRow::lTrust, "\r\n投信買超前10名\r\n", "\r\n投信賣超前10名\r\n"},
        {&T_JPTopTenRow::lDealer, "\r\n自營商買超前10名\r\n", "\r\n自營商賣超前10名\r\n"},
    };
    for (const T_List& l : kLists) {
        std::stable_sort(v.begin(), v.end(),
                         [&](const T_JPTopTenRow& a, const T_JPTopTenRow& b) {
                             return lJpValue(a, l.pValue) > lJpValue(b, l.pValue);
                         });
        vJpAppendList(s, l.pszBuy, v, l.pValue, false);
        vJpAppendList(s, l.pszSell, v, l.pValue, true);
    }
    return s;
}

bool bExportJPTopTen(const std::string& sFolder, const std::vector<T_ExportCommodity>& vStocks) {
    const int iDay = iJPTopTenDay();
    const std::string sText = sJPTopTenText(vJPTopTenRows(iDay, vStocks));
    const std::string sPath = sFolder + "\\JP.TXT";
    std::FILE* f = N_Platform::pOpenFile(sPath, "wb");
    if (!f) {
        iBugOut(0, "[轉換成文字檔] 無法開檔[%s]", sPath.c_str());
        return false;
    }
    const bool bWritten = std::fwrite(sText.data(), 1, sText.size(), f) == sText.size();
    // fclose comes first so the file is closed even after a short write, and its result counts
    // because buffered data may fail to reach the disk only then.
    if (std::fclose(f) == 0 && bWritten) return true;
    iBugOut(0, "[轉換成文字檔] 寫檔失敗[%s]", sPath.c_str());
    return false;
}

bool bExportJPTopTen(const std::string& sFolder) { return bExportJPTopTen(sFolder, vListAllStocks()); }

}  // namespace N_TextExport
