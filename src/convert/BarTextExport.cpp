/*
 * Turns stored day and minute bars into column text files: one commodity over a range of days, a
 * whole kind for one day, or a user's list for one day. The commodity's own kind picks the history
 * file and the price divisor; the bars then become T_TextBar rows, are formatted into one string
 * and go to disk in a single write at the end. The column widths follow g_iExportKind instead, so
 * it has to be set, and agree with the commodities, before an export or line writer runs. Only
 * bExportUserListBars sets it itself, once per item.
 */
#include "convert/BarTextExport.h"

#include "convert/TextExportFormat.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "history/HisKinds.h"
#include "shell/ExitCheck.h"

#include <cstring>

namespace N_TextExport {

// Read by the line writers and the one-commodity exports for their column formats, and by the
// latter for the file name too. bExportAll takes a kind of its own for name and heading and does
// not copy it here, so its caller must keep the two equal.
int g_iExportKind = 0;

namespace {

// The static sits inside the function, so it is built on first use, whatever the start-up order of
// other files. It is empty until vSetExportStatus assigns through the reference.
std::function<void(const char*)>& rStatusHook() {
    static std::function<void(const char*)> fn;
    return fn;
}

// The format must hold exactly one %s, for sText. Without a hook nothing is formatted.
void vShowStatus(const char* pszFormat, const std::string& sText) {
    if (!rStatusHook()) return;
    std::string s;
    vAppendF(s, pszFormat, sText.c_str());
    rStatusHook()(s.c_str());
}

// The three groups share no kind, so the order in which callers test them does not matter. A kind
// in none of them gets no bars.
bool bIsFloatKind(int iKind) { return iKind == 11 || iKind == 12 || iKind == 13; }
bool bIsStockKind(int iKind) { return iKind == 0 || iKind == 1 || iKind == 112; }
bool bIsFutureKind(int iKind) { return iKind == 3 || iKind == 4 || iKind == 10; }

// A code shorter than four characters compares unequal, and an empty one is allowed, because
// position 0 is valid in any string.
bool bThousandthCode(const std::string& sCode) {
    return sCode.compare(0, 4, "7005") == 0 || sCode.compare(0, 4, "7006") == 0;
}

// Divisor of the stored integer prices; the float kinds have none (1).
double dDivisor(const T_ExportCommodity& c, bool bMinute) {
    // Must come before the kind 10 rule, or such a code of kind 10 would be divided by 100 or 1. A
    // stored 12345 becomes 12.345 here and 123.45 with the common divisor of 100.
    if (bIsFutureKind(c.iKind) && bThousandthCode(c.sCode)) return 1000;
    if (c.iKind == 10) return bMinute ? 100 : 1;
    if (bIsFloatKind(c.iKind)) return 1;
    return 100;
}

// One bar as the text columns take it.
struct T_TextBar {
    // A minute key counts minutes across days: divided by 1440 it gives the day number, and the
    // remainder is the minute of that day.
    int iKey = 0;  // day, or minute key
    double adPrice[4] = {};  // close, open, high, low
    double dVolume = 0;
};

// The file must be open already, as its record count sizes the vector. A short read is cut to the
// records received; zero or a negative result gives an empty vector.
template <class File>
std::vector<typename File::RecordType> vReadAllOf(File& f) {
    std::vector<typename File::RecordType> v(f.m_iRecordCount);
    const int n = v.empty() ? 0 : f.iReadRecords(v.data(), f.m_iRecordCount);
    v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return v;
}

// Appends to out without clearing it and keeps the record order, which the day headings of
// bExportMinuteBarsOne rely on.
template <class Record>
void vAppendBars(const std::vector<Record>& v, double dDiv, std::vector<T_TextBar>& out) {
    for (const Record& r : v) {
        T_TextBar b;
        b.iKey = r.m_Key;
        for (int i = 0; i < 4; ++i) {
            // Indexing a const record yields a const reference, so without remove_cvref_t the test
            // would not match float. Float prices are copied as they are; the others are divided
            // as double, which keeps the decimals.
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(r.m_aValue[0])>, float>)
                b.adPrice[i] = r.m_aValue[i];
            else
                b.adPrice[i] = static_cast<int32_t>(r.m_aValue[i]) / dDiv;
        }
        // The fifth value is the volume and is not divided, whatever the price divisor.
        b.dVolume = static_cast<double>(r.m_aValue[4]);
        out.push_back(b);
    }
}

// Every day bar of the commodity's history, in file order (none without a file).
std::vector<T_TextBar> vDayBars(const T_ExportCommodity& c) {
    // Stays empty for an unknown kind or a failed open too, so callers cannot tell these from a
    // history without bars.
    std::vector<T_TextBar> out;
    const double dDiv = dDivisor(c, false);
    if (bIsStockKind(c.iKind)) {
        const std::string sStem = sCodeStem(c.sCode);
        KIV::DayHisFile f(true);
        f.m_bExistingOnly = true;
        if (!sStem.empty() && f.bOpen(sStem.c_str())) vAppendBars(vReadAllOf(f), dDiv, out);
    } else if (bIsFutureKind(c.iKind)) {
        // Futures are found by the key bytes in aKey, float kinds by symbol and market; sCode
        // opens only the stock histories.
        KIV::TFEHisFile f(true);
        f.m_bExistingOnly = true;
        if (f.bOpenFutureKey(KIV::tHisKeyParts(c.aKey.data()))) vAppendBars(vReadAllOf(f), dDiv, out);
    } else if (bIsFloatKind(c.iKind)) {
        KIV::DayFloatHisFile f(true);
        f.m_bExistingOnly = true;
        if (f.bOpen(c.sSymbol.c_str(), c.iMarket)) vAppendBars(vReadAllOf(f), dDiv, out);
    }
    return out;
}

// Same choice by kind as vDayBars, but stocks and futures share one file class and differ only in
// how it is opened. The divisor is asked for minutes, which matters for kind 10: 100 here, 1 for
// days.
std::vector<T_TextBar> vMinuteBars(const T_ExportCommodity& c) {
    std::vector<T_TextBar> out;
    const double dDiv = dDivisor(c, true);
    if (bIsStockKind(c.iKind)) {
        const std::string sStem = sCodeStem(c.sCode);
        KIV::MinHisFile f(true);
        f.m_bExistingOnly = true;
        if (!sStem.empty() && f.bOpen(sStem.c_str(), true)) vAppendBars(vReadAllOf(f), dDiv, out);
    } else if (bIsFutureKind(c.iKind)) {
        KIV::MinHisFile f(true);
        f.m_bExistingOnly = true;
        if (f.bOpenFutureKey(KIV::tHisKeyParts(c.aKey.data()), true)) vAppendBars(vReadAllOf(f), dDiv, out);
    } else if (bIsFloatKind(c.iKind)) {
        KIV::MinFloatHisFile f(true);
        f.m_bExistingOnly = true;
        if (f.bOpen(c.sSymbol.c_str(), c.iMarket, true)) vAppendBars(vReadAllOf(f), dDiv, out);
    }
    return out;
}

// The order close, open, high, low, volume must match the headings. No line end is added; the
// caller does that.
void vAppendPrices(std::string& s, const T_TextBar& b, bool b3Dec) {
    for (double d : b.adPrice) {
        if (b3Dec)
            vAppendPrice3Dec(s, d);
        else
            vAppendPrice2Dec(s, d);
    }
    vAppendVolume(s, b.dVolume);
}

// The key is widened before the multiplication, since a key above 35791394 times 60 would overflow
// an int. Float kinds are moved on by 28800 seconds, eight hours: a remainder of 60 minutes prints
// as 9:00 for them and as 1:00 for the others.
void vAppendMinuteTime(std::string& s, const T_TextBar& b, int iKind) {
    long long llSec = static_cast<long long>(b.iKey) * 60;
    if (bIsFloatKind(iKind)) llSec += 28800;
    vAppendF(s, "%2d:%02d  ", static_cast<int>((llSec / 3600) % 24), static_cast<int>((llSec % 3600) / 60));
}

const char* const kMinuteHeading = "時 間       收          開          高          低          量\n";

// A null answer marks an unknown kind, and the name functions turn it into an empty name. For kind
// 0 the letter only has to be non-null, because they put D or M there themselves.
const char* pszFileLetter(int iKind) {
    switch (iKind) {
    case 0: return "M";
    case 1: return "O";
    case 3: return "W";
    case 4: return "F";
    case 10: return "X";
    case 11: return "N";
    case 12: return "I";
    case 13: return "T";
    case 112: return "S";
    default: return nullptr;
    }
}

// The all-kind day file headings.
const char* pszAllDayHeading(int iKind) {
    switch (iKind) {
    case 0: case 1: case 112:
        return " 代碼   股            名      收          開          高          低          量\n";
    case 3: case 4:
        return " 代碼    股            名       收          開          高          低          量\n";
    case 10: case 11:
        return " 代  碼     股            名        收          開          高          低          量\n";
    case 12:
        return "  代  碼           股            名             收          開          高          低          量\n";
    case 13:
        return "  代  碼                     股            名                       收          開          高          "
               "低          量\n";
    default: return nullptr;
    }
}

// The text is built whole in memory, so a refused kind leaves no file behind.
bool bExportAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList, bool bMinute) {
    const std::string sName = sAllFileName(iDay, iKind, bMinute);
    const char* pszHeading = pszAllDayHeading(iKind);
    // The name is also empty for minute exports of kinds 12, 13 and 112, which are refused here
    // although they have a heading.
    if (sName.empty() || !pszHeading) {
        iBugOut(0, "◢█◣選到什麼鬼type？[%d]", iKind);
        return false;
    }
    const std::string sPath = sTxtFilePath(bMinute ? "MIN" : "DAY", sName);
    iBugOut(0, bMinute ? "[轉換成文字檔→分線資料][%s]" : "[轉換成文字檔→日線資料][%s]", sPath.c_str());
    vShowStatus("%s", sName);
    std::string s = sRocDate(iDay) + "\n";
    // Minute files get their heading inside each commodity's block instead.
    if (!bMinute) s += pszHeading;
    for (const T_ExportCommodity& c : vList) {
        if (bMinute)
            vWriteMinuteBarBlock(iDay, s, c);
        else
            vWriteDayBarLine(iDay, s, c);
    }
    return bWriteCrLfFile(sPath, s);
}

}  // namespace

// An empty function switches the reports off again.
void vSetExportStatus(std::function<void(const char*)> fnStatus) { rStatusHook() = std::move(fnStatus); }

void vShowExportStatus(const std::string& sText) {
    if (rStatusHook()) rStatusHook()(sText.c_str());
}

// An empty result means the kind cannot be exported this way. Stem 1234 gives 1234_DD.TXT for kind
// 0 days, 1234_MM.TXT for its minutes and 1234_DW.TXT for kind 3 days.
std::string sOneFileName(const std::string& sStem, int iKind, bool bMinute) {
    if (bMinute && (iKind == 12 || iKind == 13 || iKind == 112)) return {};
    const char* p = pszFileLetter(iKind);
    if (!p) return {};
    return sStem + (bMinute ? "_M" : "_D") + (iKind == 0 ? (bMinute ? "M" : "D") : p) + ".TXT";
}

// The date digits replace the stem and there is no underscore: kind 112 days end in DS.TXT.
std::string sAllFileName(int iDay, int iKind, bool bMinute) {
    if (bMinute && (iKind == 12 || iKind == 13 || iKind == 112)) return {};
    const char* p = pszFileLetter(iKind);
    if (!p) return {};
    return sRocDateDigits(iDay) + (bMinute ? "M" : "D") + (iKind == 0 ? (bMinute ? "M" : "D") : p) + ".TXT";
}

void vWriteDayBarLine(int iDay, std::string& sOut, T_ExportCommodity c) {
    vShowStatus("日線:%s", c.sName);
    const char* pszPrefix = nullptr;
    switch (g_iExportKind) {
    case 0: case 1: case 112: case 3: case 4: pszPrefix = "%-6s  %-16s  "; break;
    case 10: case 11: pszPrefix = "%-8s  %-16s  "; break;
    case 12: pszPrefix = "%-11s  %-20s  "; break;
    case 13: pszPrefix = "%-10s  %-40s  "; break;
    default:
        // Returns before anything is appended, so an unknown kind leaves not even an empty line.
        iBugOut(0, "什麼太普？轉日線全部[%d]", g_iExportKind);
        return;
    }
    vAppendF(sOut, pszPrefix, c.sCode.c_str(), c.sName.c_str());
    const bool b3Dec = dDivisor(c, false) == 1000;
    // Reads the commodity's whole history to find one day. Without a bar for that day the line
    // still holds code and name; with several, the first one counts.
    for (const T_TextBar& b : vDayBars(c)) {
        if (b.iKey != iDay) continue;
        vAppendPrices(sOut, b, b3Dec);
        break;
    }
    sOut += '\n';
}

void vWriteMinuteBarBlock(int iDay, std::string& sOut, const T_ExportCommodity& c) {
    vShowStatus("分線:%s", c.sName);
    const char* pszName = nullptr;
    switch (g_iExportKind) {
    case 0: case 1: case 112: case 3: case 4: pszName = "%-6s %-16s\n"; break;
    case 10: pszName = "%-8s %-10s\n"; break;
    case 11: pszName = "%-8s %-16s\n"; break;
    case 12: pszName = "%-11s %-20s\n"; break;
    case 13: pszName = "%-10s %-40s\n"; break;
    default:
        iBugOut(0, "什麼太普？轉分線全部[%d]", g_iExportKind);
        return;
    }
    vAppendF(sOut, pszName, c.sCode.c_str(), c.sName.c_str());
    bool bFirst = true;
    for (const T_TextBar& b : vMinuteBars(c)) {
        // Key 28800570 is day 20000 (28800000 / 1440) with 570 minutes left, that is 9:30.
        if (b.iKey / 1440 != iDay) continue;
        // Written with the first matching bar only, so a commodity without bars that day shows
        // just its name and the closing blank line.
        if (bFirst) sOut += kMinuteHeading;
        bFirst = false;
        vAppendMinuteTime(sOut, b, c.iKind);
        vAppendPrices(sOut, b, false);
        sOut += '\n';
    }
    sOut += '\n';
}

bool bExportDayBarsOne(int iFrom, const T_ExportCommodity& c, int iTo) {
    if (c.sCode.empty()) return false;
    const std::string sStem = sCodeStem(c.sCode);
    if (sStem.empty()) return false;
    const char* pszLine1 = nullptr;
    switch (g_iExportKind) {
    case 0: case 1: case 112: case 3: case 4: pszLine1 = "%-6s %-6s  \n"; break;
    case 10: pszLine1 = "%-8s %-10s  \n"; break;
    case 11: pszLine1 = "%-8s %-16s  \n"; break;
    case 12: pszLine1 = "%-11s %-20s  \n"; break;
    case 13: pszLine1 = "%-10s %-40s  \n"; break;
    default: break;
    }
    const std::string sName = sOneFileName(sStem, g_iExportKind, false);
    if (!pszLine1 || sName.empty()) {
        // The file of an unknown kind stays empty.
        iBugOut(0, "什麼太普？轉日線個股[%d]", g_iExportKind);
        return false;
    }
    const std::string sPath = sTxtFilePath("DAY", sName);
    iBugOut(0, "[轉換成文字檔→日線資料][%s]", sPath.c_str());
    vShowStatus("%s", sName);
    std::string s;
    vAppendF(s, pszLine1, c.sCode.c_str(), c.sName.c_str());
    s += g_iExportKind == 12 ? " 日  期      收          開          高          低          量\n"
                             : " 日  期       收          開          高          低          量\n";
    vShowStatus("日線:%s", c.sCode);
    const bool b3Dec = dDivisor(c, false) == 1000;
    // The two days may come in either order, and both ends are included.
    const int iLo = iFrom < iTo ? iFrom : iTo, iHi = iFrom < iTo ? iTo : iFrom;
    for (const T_TextBar& b : vDayBars(c)) {
        if (b.iKey < iLo || b.iKey > iHi) continue;
        s += sRocDate(b.iKey) + "  ";
        vAppendPrices(s, b, b3Dec);
        s += '\n';
    }
    // Without a bar in the range the file is still written, with its two heading lines alone.
    return bWriteCrLfFile(sPath, s);
}

bool bExportMinuteBarsOne(const T_ExportCommodity& c, int iFrom, int iTo) {
    if (c.sCode.empty()) return false;
    const std::string sStem = sCodeStem(c.sCode);
    if (sStem.empty()) return false;
    const char* pszLine1 = nullptr;
    switch (g_iExportKind) {
    case 0: case 1: case 112: pszLine1 = "%-6s %-6s  \n"; break;
    case 3: case 4: pszLine1 = "%-6s %-8s  \n"; break;
    case 10: pszLine1 = "%-8s %-10s  \n"; break;
    case 11: pszLine1 = "%-8s %-16s  \n"; break;
    default: break;
    }
    const std::string sName = sOneFileName(sStem, g_iExportKind, true);
    // Kind 112 has a line format above but no minute file name, so it is refused here together
    // with 12 and 13.
    if (!pszLine1 || sName.empty()) {
        iBugOut(0, "什麼太普？轉分線全部[%d]", g_iExportKind);
        return false;
    }
    const std::string sPath = sTxtFilePath("MIN", sName);
    iBugOut(0, "[轉換成文字檔→分線資料][%s]", sPath.c_str());
    vShowStatus("%s", sName);
    std::string s;
    vAppendF(s, pszLine1, c.sCode.c_str(), c.sName.c_str());
    vShowStatus("分線:%s", c.sCode);
    const bool b3Dec = dDivisor(c, true) == 1000;
    const int iLo = iFrom < iTo ? iFrom : iTo, iHi = iFrom < iTo ? iTo : iFrom;
    int iLastDay = 0;
    bool bAny = false;
    for (const T_TextBar& b : vMinuteBars(c)) {
        const int iDay = b.iKey / 1440;
        if (iDay < iLo || iDay > iHi) continue;
        // Starts a day section with date and heading, after a blank line unless it is the first.
        // Days 100, 100, 101 give two sections. This needs bars in ascending order: an earlier day
        // coming later would land under the previous heading.
        if (!bAny || iDay > iLastDay) {
            if (bAny) s += '\n';
            s += sRocDate(iDay) + "\n" + kMinuteHeading;
            iLastDay = iDay;
            bAny = true;
        }
        vAppendMinuteTime(s, b, c.iKind);
        vAppendPrices(s, b, b3Dec);
        s += '\n';
    }
    return bWriteCrLfFile(sPath, s);
}

bool bExportDayBarsAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList) {
    return bExportAll(iDay, iKind, vList, false);
}

bool bExportMinuteBarsAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList) {
    return bExportAll(iDay, iKind, vList, true);
}

// Codes starting with 10 or 40 come first, then the rest, each group in table order: 1001 and 4000
// go ahead of 1101. No table gives an empty list. Only code, name and kind are filled in, which is
// enough to open stock histories.
std::vector<T_ExportCommodity> vListNameTableKind(int iKind) {
    std::vector<T_ExportCommodity> vIndex, vOther;
    const C_StockNameTable* pTable = pGetStockNameTable();
    if (!pTable) return vIndex;
    for (int32_t i = 0; i < pTable->iStockCount(); ++i) {
        const T_StockNameRecord* r = pTable->pGetRecord(i);
        if (!r || r->byKind != iKind) continue;
        T_ExportCommodity c;
        // The length is bounded by the field size, so a code or name that fills its field without
        // a closing zero is not read past its end.
        c.sCode.assign(r->szCode, strnlen(r->szCode, sizeof r->szCode));
        c.sName.assign(r->szName, strnlen(r->szName, sizeof r->szName));
        c.iKind = iKind;
        const bool bIndex = c.sCode.size() >= 2 && (c.sCode[0] == '1' || c.sCode[0] == '4') && c.sCode[1] == '0';
        (bIndex ? vIndex : vOther).push_back(std::move(c));
    }
    vIndex.insert(vIndex.end(), vOther.begin(), vOther.end());
    return vIndex;
}

namespace {

// Presents the screen and takes at most one event off the caller's queue.
void vPollExportScreen() {
    if (bCheckExitRequest()) return;
    vFlushScreen();
    rInputHost().vSleep(10);
    T_InputQueue* pQueue = pInputQueue(rInputHost().iCurrentScreenIndex());
    T_InputEvent ev;
    // A character event is taken off the queue and dropped.
    if (!pQueue || !pQueue->bPop(ev) || ev.wCode == KEY_CHAR_EVENT) return;
    uint32_t dwCode = ev.wCode;
    // Only the global key filter sees the code; whatever it leaves is not passed on, so other keys
    // pressed during the export are lost.
    vFilterGlobalKey(dwCode);
}

}  // namespace

// Item 1 writes day lines under one common heading, item 2 minute blocks; any other item is
// refused before a file is made. List 3 gives a name ending in D3.TXT or M3.TXT.
bool bExportUserListBars(int iDay, const std::vector<T_ExportCommodity>& vList, int iItem, int iList) {
    if (iItem != 1 && iItem != 2) return false;
    std::string sName = sRocDateDigits(iDay);
    vAppendF(sName, iItem == 1 ? "D%d.TXT" : "M%d.TXT", iList);
    vShowStatus("%s", sName);
    std::string s;
    if (iItem == 1)
        s = sRocDate(iDay) +
            "\n 代碼    股            名        收          開          高          低          量\n";
    for (const T_ExportCommodity& c : vList) {
        if (!c.sName.empty()) vShowStatus("自選股:%s", c.sName);
        vPollExportScreen();
        // A user's list can mix kinds, so the formats are switched before each item is written.
        // The last item's kind stays set afterwards.
        g_iExportKind = c.iKind;
        if (iItem == 1)
            vWriteDayBarLine(iDay, s, c);
        else
            vWriteMinuteBarBlock(iDay, s, c);
    }
    // Goes to the current folder, not through sTxtFilePath as the other exports do.
    return bWriteCrLfFile(".\\" + sName, s);
}

}  // namespace N_TextExport
