/*
 * Turns the margin-trading and foreign-investor records of the ring files into text files. Each
 * export loads a ring into one byte vector, walks it in fixed-size records whose first two bytes
 * are the day, and picks fields by byte offset. The text is built in a string and written in one
 * go at the end, so a file is opened only after its rings have been read. The fixed-column exports
 * depend on g_iExportKind, which the caller must set first; the ranking export ignores it and
 * works from the stock list it is given.
 */
#include "convert/MarginTextExport.h"

#include "convert/BarTextExport.h"
#include "convert/TextExportFormat.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "foundation/StockInfoKeys.h"
#include "history/RingFile.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace N_TextExport {

namespace {

// The size of a stock's margin record. The ranking export uses it to tell stocks from market
// totals, whose records are longer.
constexpr int kMarginRecordSize = 62;
constexpr int kTwfRecordSize = 16;

// The records of a ring file, oldest first, each iRecordSize bytes; empty
// when the file is missing or cannot be used (a file that exists but reads
// nothing is traced).
template <class Ring>
std::vector<uint8_t> vReadWholeRing(Ring& ring, const std::string& sCode, int& iRecordSize) {
    // A negative count is treated as an empty ring. The record size and file name are fetched
    // before vClose, and the size is handed back even when no records are, so callers can test
    // size and emptiness separately.
    const int m = std::max(ring.iCount(sCode.c_str()), 0);
    iRecordSize = ring.iRecordSize();
    const std::string sFile = ring.sName();
    ring.vClose();
    std::vector<uint8_t> v;
    if (m > 0) {
        v.resize(static_cast<size_t>(m) * static_cast<size_t>(iRecordSize));
        const int w = ring.iReadFile(sCode.c_str(), m, v.data(), static_cast<int>(v.size()));
        if (w > 0) {
            // When fewer records arrive than were counted, they are taken to lie at the end of the
            // buffer, so the unused front is cut off. With m = 10, w = 7 and 62-byte records, the
            // first 3 * 62 = 186 bytes go and the vector starts at the oldest record read.
            v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(m - w) * iRecordSize);
            return v;
        }
        v.clear();
    }
    if (!sFile.empty() && N_Platform::bPathExists(sFile)) iBugOut(0, "[轉換成文字檔] 檔案無法使用[%s]", sFile.c_str());
    return v;
}

// The day is a signed 16-bit value. Callers looking for a single day cast their own day to int16_t
// before comparing, so that both sides are cut to the same width.
int iRecordDay(const uint8_t* p) { return N_LittleEndian::i16(p, 0); }
uint32_t uAt(const uint8_t* p, int iOffset) { return N_LittleEndian::u32(p, iOffset); }
int32_t lAt(const uint8_t* p, int iOffset) { return N_LittleEndian::i32(p, iOffset); }

// The margin line of a stock's record; the limit is the record's own (the
// ring header keeps only the newest day's).
void vAppendMarginLine(std::string& s, const uint8_t* r) {
    // One limit serves both halves of the line: it is printed after the margin balance and again
    // after the short balance.
    const uint32_t uLimit = uAt(r, 6);
    vAppendF(s, "%10u  ", uAt(r, 2));
    for (int iOffset : {14, 18, 22}) vAppendF(s, "%6u  ", uAt(r, iOffset));
    vAppendF(s, "%10u  %10u  ", uAt(r, 26), uLimit);
    // The record stores the short sale (34) before the short purchase (38), while the heading
    // lists the purchase first, hence the swapped offsets. Sorting them would put the figures
    // under the wrong headings.
    for (int iOffset : {38, 34, 42}) vAppendF(s, "%6u  ", uAt(r, iOffset));
    vAppendF(s, "%10u  %10u  ", uAt(r, 46), uLimit);
    char ac[2];
    std::memcpy(ac, r + 56, 2);
    vPrintMarginStatus(s, ac);
}

// The 17 columns of a market total's record.
void vAppendMarketMarginLine(std::string& s, const uint8_t* r) {
    // Lots are unsigned and amounts signed in the record. Both are widened to 64 bits before any
    // subtraction, so a fall prints as a negative number: 100 lots after 130 gives -30, not
    // 4294967266.
    auto lots = [&](int o) { return static_cast<long long>(uAt(r, o)); };
    auto money = [&](int o) { return static_cast<long long>(lAt(r, o)); };
    // The order follows kMarketMarginHeading, amount before lots in each pair. The two increase
    // columns and the last one are not stored but computed as the balance minus the figure 4 bytes
    // after it. Offsets reach 100, so the caller must pass only the long market-total records.
    const long long a[] = {money(76),           lots(14),  money(80), lots(18),  money(84), lots(22),
                           money(88),           lots(26),  money(88) - money(92),  lots(26) - lots(30),
                           money(100),          lots(38),  money(96), lots(34),  lots(42),  lots(46),
                           lots(46) - lots(50)};
    for (long long v : a) vAppendF(s, "%10lld  ", v);
}

// Still investable, held, the holding ratio over the capital and the reason.
void vAppendForeignFigures(std::string& s, const uint8_t* r, int32_t lCapital) {
    const int32_t lHeld = lAt(r, 10);
    // A capital of 0 gives a ratio of 0.00% instead of a division by zero. Otherwise 250 held of a
    // capital of 1000 prints as 25.00%.
    const float fRatio = lCapital == 0 ? 0.0f : static_cast<float>(lHeld) / static_cast<float>(lCapital) * 100.0f;
    vAppendF(s, "%10u  %10u  ", static_cast<uint32_t>(lAt(r, 2)), static_cast<uint32_t>(lHeld));
    vAppendF(s, "  %7.2f%%  ", static_cast<double>(fRatio));
    vPrintReasonCode(s, N_LittleEndian::i16(r, 14));
}

// Strips the blanks and NULs that pad a name at its end, so that the comma-separated ranking rows
// carry no filler.
std::string sNameOf(const T_ExportCommodity& t) {
    std::string s = t.sName;
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

// The first n bytes of a Big5 text, never half a character.
std::string sCutBig5(const std::string& s, size_t n) {
    size_t i = 0;
    while (i < s.size()) {
        // A byte from 0x81 up starts a two-byte character. With n = 6, one ASCII letter followed
        // by three Chinese characters stops at 5 bytes, because the third character would end at
        // byte 7.
        const size_t w = static_cast<unsigned char>(s[i]) >= 0x81 ? 2 : 1;
        if (i + w > n) break;
        i += w;
    }
    // A lead byte standing alone at the end of the text moves i one past the size, so the length
    // is capped here.
    return s.substr(0, std::min(i, s.size()));
}

// A ranking code: at most six characters, ended by a blank fifth character.
std::string sRankCode(const std::string& sCode) {
    std::string s = sCode.substr(0, std::min<size_t>(sCode.size(), 6));
    // A blank in the fifth place drops the sixth character as well: "1101 X" becomes "1101", while
    // "00631L" keeps all six.
    if (s.size() >= 5 && s[4] == ' ') s.resize(4);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Gate of the two foreign-investor exports, which exist for the listed and OTC markets only. The
// text passed in is used as the trace's format, so it needs exactly one %d for the refused kind.
bool bForeignMarket(const char* pszWrongType) {
    if (g_iExportKind == 0 || g_iExportKind == 1) return true;
    iBugOut(0, pszWrongType, g_iExportKind);
    return false;
}

// The columns must stay in step with the widths in vAppendMarginLine. The lines end in a bare \n
// because these texts go through bWriteCrLfFile; the ranking files are written directly and carry
// their own CR LF.
constexpr const char* kMarginHeading =
    "代  碼  股            名    當日總量    資買    資賣    資償        資餘        限資    券買    券賣    券償        券餘        限券    狀態\n";
constexpr const char* kMarginStockHeading =
    " 日  期     當日總量    資買    資賣    資償        資餘        限資    券買    券賣    券償        券餘        限券    狀態\n";
constexpr const char* kMarketMarginHeading =
    " 日  期     資買金額    資買張數    資賣金額    資賣張數    現償金額    現償張數    資餘金額    資餘張數    資增金額    資增張數    券買金額    券買張數    券賣金額    券賣張數    現償張數    券餘張數    券增張數\n";

}  // namespace

void vPrintMarginStatus(std::string& sOut, const char* pc) {
    // Upper-casing lets 'o' and 'x' match the table like 'O' and 'X'. Both characters must match
    // one entry: '@' with 'X', for example, is in no row and leaves the column blank.
    const char a = static_cast<char>(std::toupper(static_cast<unsigned char>(pc[0])));
    const char b = static_cast<char>(std::toupper(static_cast<unsigned char>(pc[1])));
    struct T_Mark {
        char a, b;
        const char* psz;
    };
    static constexpr T_Mark kMarks[] = {{'O', 'X', "停資券"}, {'O', ' ', "  停資"}, {' ', 'X', "  停券"},
                                        {'@', '%', "限資券"}, {'@', ' ', "  限資"}, {' ', '%', "  限券"}};
    const char* psz = "";
    for (const T_Mark& m : kMarks)
        if (m.a == a && m.b == b) psz = m.psz;
    vAppendF(sOut, "%-6s  ", psz);
}

void vPrintReasonCode(std::string& sOut, int iCode) {
    if (iCode > 0)
        vAppendF(sOut, "%8d  ", iCode);
    else
        vAppendF(sOut, "%8s  ", "");
}

std::vector<T_ExportCommodity> vListAllStocks() {
    std::vector<T_ExportCommodity> v;
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable) return v;
    for (int32_t i = 0; i < pTable->iStockCount(); ++i) {
        const T_StockNameRecord* r = pTable->pGetRecord(i);
        // Only kinds 0 and 1 are kept. The kind is copied into the entry because bExportMarginDay
        // filters on it.
        if (!r || (r->byKind != 0 && r->byKind != 1)) continue;
        T_CommodityLocator t;
        t.vSetKindCode(r->byKind, r->wCode);
        if (!t.bIsValid()) continue;
        T_ExportCommodity c;
        // The table's texts are fixed arrays that may be filled to the last byte without a
        // terminator, so the length is bounded by the array size.
        c.sCode.assign(r->szCode, strnlen(r->szCode, sizeof r->szCode));
        c.sName.assign(r->szName, strnlen(r->szName, sizeof r->szName));
        c.iKind = r->byKind;
        v.push_back(std::move(c));
    }
    return v;
}

bool bExportMarginDay(int iDay, const std::vector<T_ExportCommodity>& vStocks) {
    const std::string sFile = sRocDateDigits(iDay) + "OI.TXT";
    const std::string sPath = sTxtFilePath("LOAN", sFile);
    iBugOut(0, "[轉換成文字檔→融資融券資料][%s]", sPath.c_str());
    vShowExportStatus(sFile);
    std::string s = sRocDate(iDay) + "\n" + kMarginHeading;
    C_FILE_OI ring;
    for (const T_ExportCommodity& c : vStocks) {
        // The list is narrowed to one market only for kinds 0 and 1; with another export kind the
        // stocks of both markets are written.
        if ((g_iExportKind == 0 || g_iExportKind == 1) && c.iKind != g_iExportKind) continue;
        vAppendF(s, "%-6s  %-16s  ", c.sCode.c_str(), c.sName.c_str());
        int iSize = 0;
        const std::vector<uint8_t> v = vReadWholeRing(ring, c.sCode, iSize);
        // Shown once per stock rather than once per record looked at.
        if (!v.empty()) vShowExportStatus("融資券:" + c.sName);
        // k is the end of the current record, so the walk runs from newest to oldest: 186 bytes of
        // 62-byte records are visited at 124, 62 and 0. The test for iSize > 0 matters because a
        // size of 0 would never move k.
        for (size_t k = v.size(); iSize > 0 && k >= static_cast<size_t>(iSize); k -= static_cast<size_t>(iSize)) {
            const uint8_t* r = v.data() + k - static_cast<size_t>(iSize);
            if (iRecordDay(r) == static_cast<int16_t>(iDay)) vAppendMarginLine(s, r);
        }
        // The line is closed whether or not the day was found, so a stock without a record still
        // has a row with its code and name.
        s += "\n";
    }
    return bWriteCrLfFile(sPath, s);
}

bool bExportMarginStock(const T_ExportCommodity& tStock, int iFirst, int iLast) {
    // The stem names both the ring and the output file, so an empty one is refused before anything
    // is read or written.
    const std::string sStem = sCodeStem(tStock.sCode);
    if (sStem.empty()) return false;
    const std::string sPath = sTxtFilePath("LOAN", sStem + "_OI.TXT");
    iBugOut(0, "[轉換成文字檔→融資融券資料][%s]", sPath.c_str());
    vShowExportStatus(tStock.sName);
    C_FILE_OI ring;
    int iSize = 0;
    const std::vector<uint8_t> v = vReadWholeRing(ring, sStem, iSize);
    std::string s;
    // A ring that cannot be read leaves the file empty.
    if (!v.empty()) {
        vAppendF(s, "%-5s %-16s\n", sStem.c_str(), tStock.sName.c_str());
        s += kMarginStockHeading;
        for (size_t k = 0; k + static_cast<size_t>(iSize) <= v.size(); k += static_cast<size_t>(iSize)) {
            const uint8_t* r = v.data() + k;
            const int d = iRecordDay(r);
            // Both ends of the range are included. Records outside it are skipped rather than
            // ending the loop, so the result does not depend on the days being in order.
            if (d < iFirst || d > iLast) continue;
            vAppendF(s, "%-8s  ", sRocDate(d).c_str());
            vAppendMarginLine(s, r);
            s += "\n";
        }
    }
    return bWriteCrLfFile(sPath, s);
}

bool bExportMarketMargin(int iFirst, int iLast, const std::string& sName) {
    // The kind selects which market total is read: 3, 4 and 1 have their own codes, and 0 or
    // another value falls back to "1000".
    const char* pszCode = g_iExportKind == 3 ? "9000" : g_iExportKind == 4 ? "7000" : g_iExportKind == 1 ? "4000" : "1000";
    const std::string sPath = sTxtFilePath("LOAN", std::string(pszCode) + "_OI.TXT");
    iBugOut(0, "[轉換成文字檔→融資融券資料][%s]", sPath.c_str());
    vShowExportStatus(sName);
    C_FILE_OI ring;
    int iSize = 0;
    // The record size is checked before use because vAppendMarketMarginLine reads up to byte 104,
    // well past the end of a 62-byte stock record.
    std::vector<uint8_t> v = vReadWholeRing(ring, pszCode, iSize);
    // Only the market totals keep 124-byte records.
    if (iSize != kOIBigRecordSize) v.clear();
    std::string s;
    // Unlike the single-stock file, the title and heading are written even when no record could be
    // used.
    vAppendF(s, "%-6s  %-16s\n", pszCode, sName.c_str());
    s += kMarketMarginHeading;
    for (size_t k = 0; k + static_cast<size_t>(iSize) <= v.size(); k += static_cast<size_t>(iSize)) {
        const uint8_t* r = v.data() + k;
        const int d = iRecordDay(r);
        if (d < iFirst || d > iLast) continue;
        vAppendF(s, "%-8s  ", sRocDate(d).c_str());
        vAppendMarketMarginLine(s, r);
        s += "\n";
    }
    return bWriteCrLfFile(sPath, s);
}

bool bExportForeignDay(int iDay) {
    if (!bForeignMarket("外資分析轉文字檔選到錯誤TYPE[%d]")) return false;
    const int iMarket = g_iExportKind;
    const std::string sFile = sRocDateDigits(iDay) + (iMarket == 0 ? "TT.TXT" : "TO.TXT");
    const std::string sPath = sTxtFilePath("foreign", sFile);
    iBugOut(0, "[轉換成文字檔→外資分析資料][%s]", sPath.c_str());
    vShowExportStatus(sFile);
    std::string s;
    vAppendF(s, "%-8s\n", sRocDate(iDay).c_str());
    s += "                              外資尚可        外資        外資  與前日異\n";
    s += " 代碼   股            名    股  本      投資張數    持有張數      持股率  動原因  \n";
    const C_StockNameTable* pTable = pGetStockNameTable();
    C_FILE_TWF ring;
    for (int32_t i = 0; pTable && i < pTable->iStockCount(); ++i) {
        const T_StockNameRecord* row = pTable->pGetRecord(i);
        if (!row || row->byKind != iMarket) continue;
        const std::string sCode(row->szCode, strnlen(row->szCode, sizeof row->szCode));
        const std::string sName(row->szName, strnlen(row->szName, sizeof row->szName));
        // Leaves out codes starting with "10" or "40", which covers the market totals "1000" and
        // "4000"; "1101" passes.
        if (sCode.size() >= 2 && (sCode[0] == '1' || sCode[0] == '4') && sCode[1] == '0') continue;
        // The row keeps one code text: it stands in for an empty name.
        vAppendF(s, sName.empty() ? "%-6s  %-6s  " : "%-6s  %-16s  ", sCode.c_str(), sName.empty() ? sCode.c_str() : sName.c_str());
        int iSize = 0;
        const std::vector<uint8_t> v = vReadWholeRing(ring, sCode, iSize);
        if (!v.empty() && iSize == kTwfRecordSize) {
            // The capital belongs to the ring, not to the day's record, so the ratio of an older
            // day uses this same figure. One ring object serves every stock in the loop, so this
            // must come after the read of the current stock.
            const int32_t lCapital = ring.lCapital();
            vAppendF(s, "%10u  ", static_cast<uint32_t>(lCapital));
            for (size_t k = v.size(); k >= kTwfRecordSize; k -= kTwfRecordSize) {
                const uint8_t* r = v.data() + k - kTwfRecordSize;
                if (iRecordDay(r) == static_cast<int16_t>(iDay)) vAppendForeignFigures(s, r, lCapital);
            }
        }
        s += "\n";
    }
    return bWriteCrLfFile(sPath, s);
}

bool bExportForeignStock(const T_ExportCommodity& tStock, int iFirst, int iLast) {
    if (!bForeignMarket("外資分析轉個股文字檔選到錯誤TYPE[%d]")) return false;
    const std::string sStem = sCodeStem(tStock.sCode);
    if (sStem.empty()) return false;
    const std::string sPath = sTxtFilePath("foreign", sStem + (g_iExportKind == 0 ? "_TT.TXT" : "_TO.TXT"));
    iBugOut(0, "[轉換成文字檔→外資分析資料][%s]", sPath.c_str());
    vShowExportStatus(tStock.sName);
    C_FILE_TWF ring;
    int iSize = 0;
    std::vector<uint8_t> v = vReadWholeRing(ring, sStem, iSize);
    if (iSize != kTwfRecordSize) v.clear();
    // With no usable records the capital is shown as 0 and the file holds just its headings.
    const int32_t lCapital = v.empty() ? 0 : ring.lCapital();
    std::string s;
    vAppendF(s, "%-6s  %-6s    股本: %-10ld\n", sStem.c_str(), tStock.sName.c_str(), static_cast<long>(lCapital));
    s += "            外資尚可        外資        外資  與前日異\n";
    s += " 日  期     投資張數    持有張數      持股率    動原因\n";
    for (size_t k = 0; k + kTwfRecordSize <= v.size(); k += kTwfRecordSize) {
        const uint8_t* r = v.data() + k;
        const int d = iRecordDay(r);
        if (d < iFirst || d > iLast) continue;
        vAppendF(s, "%-8s  ", sRocDate(d).c_str());
        vAppendForeignFigures(s, r, lCapital);
        s += "\n";
    }
    return bWriteCrLfFile(sPath, s);
}

bool C_MarginRankCompare::operator()(const T_MarginRankEntry& a, const T_MarginRankEntry& b) const {
    auto f = [this](const T_MarginRankEntry& e) {
        switch (iBy) {
            case 0: return e.lMarginBalance;
            case 1: return e.lMarginChange;
            case 2: return e.lShortBalance;
            default: return e.lShortChange;
        }
    };
    // Strictly greater gives descending order and returns false for equal values, as the standard
    // sorts require.
    return f(a) > f(b);
}

namespace {

void vAppendRankBlock(std::string& s, const char* pszTitle, const std::vector<T_MarginRankEntry>& v, bool bFromEnd,
                      bool bShort) {
    s += pszTitle;
    s += "排名,股名,代號,增減,餘額\r\n";
    const size_t n = std::min<size_t>(v.size(), 10);
    for (size_t i = 0; i < n; ++i) {
        // Reading from the end turns a descending list into an ascending one: changes of +50, +5,
        // -3 and -40 come out as -40, -3, +5, +50. With fewer than 20 entries, the increase and
        // decrease blocks therefore share stocks.
        const T_MarginRankEntry& e = bFromEnd ? v[v.size() - 1 - i] : v[i];
        // The change is printed with its sign even when it is not negative, so no change appears
        // as +0.
        vAppendF(s, "%d,%s,%s,%+ld,%ld\r\n", static_cast<int>(i + 1), e.sName.c_str(), e.sCode.c_str(),
                 static_cast<long>(bShort ? e.lShortChange : e.lMarginChange),
                 static_cast<long>(bShort ? e.lShortBalance : e.lMarginBalance));
    }
}

// The three blocks of one ranking file, written as is ("wb").
bool bWriteRankFile(const std::string& sPath, std::vector<T_MarginRankEntry> v, bool bShort) {
    std::string s;
    // One sort by change feeds two blocks, the increases from the front and the decreases from the
    // back; the list is then sorted again by balance for the third. The blocks must be appended
    // before the second sort. Equal values keep the list order, and so appear reversed in the
    // decrease block.
    std::stable_sort(v.begin(), v.end(), C_MarginRankCompare{bShort ? 3 : 1});
    vAppendRankBlock(s, bShort ? "融券增加前10名\r\n" : "融資增加前10名\r\n", v, false, bShort);
    vAppendRankBlock(s, bShort ? "\r\n融券減少前10名\r\n" : "\r\n融資減少前10名\r\n", v, true, bShort);
    std::stable_sort(v.begin(), v.end(), C_MarginRankCompare{bShort ? 2 : 0});
    vAppendRankBlock(s, bShort ? "\r\n融券餘額前10名\r\n" : "\r\n融資餘額前10名\r\n", v, false, bShort);
    FILE* f = N_Platform::pOpenFile(sPath, "wb");
    if (!f) {
        iBugOut(0, "[轉換成文字檔] 無法開檔[%s]", sPath.c_str());
        return false;
    }
    const bool bOk = std::fwrite(s.data(), 1, s.size(), f) == s.size();
    // fclose stands first in the condition so that the file is closed even after a short write.
    // Its result counts too, since buffered data may fail only on closing. After either failure
    // the incomplete file is removed.
    if (std::fclose(f) == 0 && bOk) return true;
    iBugOut(0, "[轉換成文字檔] 寫檔失敗[%s]", sPath.c_str());
    std::remove(N_Platform::sNativePath(sPath).c_str());
    return false;
}

}  // namespace

bool bExportMarginRanking(const std::string& sFolder, const std::vector<T_ExportCommodity>& vStocks) {
    C_FILE_OI ring;
    int iFirstDay = 0, iDay = 0;
    // The newest day of the listed total sets the day for all stocks, OTC ones included. A stock
    // without a record of that day is left out of the rankings.
    if (!ring.bGetLastKeys("1000", iFirstDay, iDay)) iDay = -1;
    ring.vClose();
    std::vector<T_MarginRankEntry> vEntries;
    for (const T_ExportCommodity& c : vStocks) {
        vShowExportStatus(c.sName);
        int iSize = 0;
        const std::vector<uint8_t> v = vReadWholeRing(ring, c.sCode, iSize);
        // The market totals' rings are not stocks.
        if (iSize != kMarginRecordSize) continue;
        for (size_t k = v.size(); k >= kMarginRecordSize; k -= kMarginRecordSize) {
            const uint8_t* r = v.data() + k - kMarginRecordSize;
            if (iRecordDay(r) != static_cast<int16_t>(iDay)) continue;
            T_MarginRankEntry e;
            e.sCode = sRankCode(c.sCode);
            e.sName = sCutBig5(sNameOf(c), 6);
            e.lMarginBalance = lAt(r, 26);
            // Subtracting as unsigned avoids signed overflow, and the cast restores the sign: 100
            // - 130 wraps to 4294967266, which becomes -30.
            e.lMarginChange = static_cast<int32_t>(uAt(r, 26) - uAt(r, 30));
            e.lShortBalance = lAt(r, 46);
            e.lShortChange = static_cast<int32_t>(uAt(r, 46) - uAt(r, 50));
            vEntries.push_back(std::move(e));
            // The search runs from the newest record back and stops at the first match, so a stock
            // enters the rankings at most once.
            break;
        }
    }
    // Both results are stored before they are combined; calling the functions inside the && would
    // skip the second file when the first fails.
    const bool bMoney = bWriteRankFile(sFolder + "\\OI_MONEY.TXT", vEntries, false);
    const bool bStock = bWriteRankFile(sFolder + "\\OI_STOCK.TXT", vEntries, true);
    return bMoney && bStock;
}

}  // namespace N_TextExport
