#include "settings/WeekMonthRebuild.h"

#include "foundation/BugOut.h"
#include "history/HisKinds.h"
#include "history/KindIndex.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace N_Settings {

namespace {

struct T_RebuildFuture {
    const char* pszCode;
    const char* pszName;
    bool bLargeTraders;
};
const T_RebuildFuture kRebuildFutures[] = {
    {"7000A", "臺股期貨", true},    {"7001A", "電子期貨", true},     {"7002A", "金融期貨", true},
    {"7010A", "非金電期貨", true},  {"7009A", "櫃買指數期貨", true}, {"7003A", "小型臺指期貨", false},
};
const struct {
    const char* pszId;
    const char* pszName;
} kRebuildIndexes[] = {{"M_010300", "上市指數"}, {"M_020300", "上櫃指數"}};

// All records of an opened day file, or nothing when its header does not
// match its size (traced) or no room is left.
template <class Record, class DayFile>
bool bReadAllDays(DayFile& day, std::vector<Record>& v, const T_RebuildStock& t, const char* pszNoMemory) {
    v.clear();
    if (!bDayFileCountFits(day.sPath())) {
        iBugOut(0, "[%s][%s]日線檔筆數與檔案大小不符，不重整週月線", t.sCode.c_str(), t.sName.c_str());
        return false;
    }
    const uint32_t n = day.m_iRecordCount;
    if (n == 0) return false;
    try {
        v.resize(n);
    } catch (const std::bad_alloc&) {
        iBugOut(0, pszNoMemory, t.sCode.c_str(), t.sName.c_str());
        return false;
    }
    const int iRead = day.iReadLast(v.data(), n);
    if (iRead <= 0) return false;
    v.resize(static_cast<size_t>(iRead));
    return true;
}

template <class WMFile, class Record>
void vFoldInto(const T_RebuildStock& t, bool bWeek, bool bKeepOld, const std::vector<Record>& v) {
    WMFile f(false);
    if (!f.bOpen(t.sCode.c_str(), bWeek)) return;
    if (!bKeepOld) f.bKeepLast(0);
    f.bUpdateFromDays(v.data(), static_cast<int>(v.size()));
    f.vClose();
}

}  // namespace

bool bDayFileCountFits(const std::string& sPath) {
    FILE* p = N_Platform::pOpenFile(sPath, "rb");
    if (!p) return false;
    uint8_t a[12] = {};
    const bool bHeader = std::fread(a, 1, sizeof a, p) == sizeof a;
    std::fseek(p, 0, SEEK_END);
    const long lSize = std::ftell(p);
    std::fclose(p);
    if (!bHeader || lSize < 0) return false;
    uint32_t uHeader, uRecord, uCount;
    std::memcpy(&uHeader, a, 4);
    std::memcpy(&uRecord, a + 4, 4);
    std::memcpy(&uCount, a + 8, 4);
    const uint64_t uBody = 4 + uint64_t(uHeader);
    return uint64_t(lSize) >= uBody && uint64_t(lSize) - uBody == uint64_t(uRecord) * uCount;
}

void vRebuildStockWeekMonth(const T_RebuildStock& t, bool bKeepOld) {
    {
        KIV::DayHisFile day(true);
        day.m_bExistingOnly = true;
        std::vector<KIV::DayRecord46> v;
        if (day.bOpen(t.sCode.c_str()) &&
            bReadAllDays(day, v, t, "[%s][%s]，重整技術分析週月線歷史資料時，記憶體配置失敗")) {
            day.vClose();
            vFoldInto<KIV::WMHisFile>(t, true, bKeepOld, v);
            vFoldInto<KIV::WMHisFile>(t, false, bKeepOld, v);
        }
    }
    if (bKeepOld) return;  // the emerging stocks have no block-trade files
    KIV::BigVolDayHisFile day(true);
    day.m_bExistingOnly = true;
    std::vector<KIV::CommonFloatRecord<short, 4>> v;
    if (day.bOpen(t.sCode.c_str()) &&
        bReadAllDays(day, v, t, "[%s][%s]，重整含鉅額量週月線歷史資料時，記憶體配置失敗")) {
        day.vClose();
        vFoldInto<KIV::WMBigVolHisFile>(t, true, false, v);
        vFoldInto<KIV::WMBigVolHisFile>(t, false, false, v);
    }
}

void vRebuildWeekMonth(I_RebuildSources& r) {
    static const char* const kKindTraces[] = {"上市股票[%s][%s]日線轉週月線", "上櫃股票[%s][%s]日線轉週月線",
                                              "權證[%s][%s]日線轉週月線"};
    for (const T_RebuildStock& t : r.vStocks()) {
        if (t.iMarketKind < 0 || t.iMarketKind > 2) continue;
        r.vStartTimer();
        r.vShowName(t.sName);
        iBugOut(0, kKindTraces[t.iMarketKind], t.sCode.c_str(), t.sName.c_str());
        vRebuildStockWeekMonth(t, false);
        r.vStopTimer();
    }
    // No emerging kernel, no emerging group.
    if (const auto o = r.oEmergingStocks()) {
        int i = 0;
        for (const T_RebuildStock& t : *o) {
            r.vStartTimer();
            r.vShowName(t.sName);
            iBugOut(0, "興櫃[%d][%s][%s]日線轉週月線", i++, t.sCode.c_str(), t.sName.c_str());
            vRebuildStockWeekMonth(t, true);
            r.vStopTimer();
        }
    }
    ::vLoadKindIndexXml();
    for (const T_RebuildFuture& f : kRebuildFutures) {
        T_StockInfoKeys tKey;
        if (!r.bFutureKey(f.pszCode, tKey)) continue;
        r.vStartTimer();
        r.vShowName(f.pszName);
        for (const bool bWeek : {true, false}) {
            KIV::WMFutureHisJPFile wm(false);
            if (wm.bOpen(f.pszCode, tKey, bWeek)) wm.bRebuildFromDays(tKey);
            wm.vClose();
        }
        // Large-trader files of the all-months series only (kind byte 0xFF).
        if (f.bLargeTraders)
            for (const bool bWeek : {true, false}) {
                KIV::WMFutureTOPHisJPFile top(false);
                if (top.bOpenTLD(tKey, bWeek)) top.bRebuildFromDays(tKey);
                top.vClose();
            }
        r.vStopTimer();
    }
    for (const auto& x : kRebuildIndexes) {
        if (!r.bIndexExists(x.pszId)) continue;
        r.vStartTimer();
        r.vShowName(x.pszName);
        for (const bool bWeek : {true, false}) {
            KIV::WMIndexHisFile wm(false);
            if (wm.bOpen(x.pszId, bWeek)) wm.bRebuildFromDays();
            wm.vClose();
        }
        r.vStopTimer();
    }
    r.vShowName("");
}

}  // namespace N_Settings
