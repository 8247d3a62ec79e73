/*
 * Turns tick-condition messages from the hub's channels into one ring of alert rows per kind, and
 * saves and restores those rings and the window's settings as data sets. A drain pass takes
 * messages from a channel, applies the column filters, sorts by tick time and appends to the ring.
 * The store nests data sets: each kind has a table with a row that holds the kind's alerts as a
 * stream. Loading appends through the same ring code, so the rings need their size before a load.
 * No lock is taken here, so callers must keep a ring to one thread at a time.
 */
#include "alarm/PriceVolumeAlerts.h"

#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridView.h"
#include "history/HisFileSys.h"
#include "kernel/DIRode.h"
#include "lists/GridColumnSet.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "screens/quote/QuoteStockSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <sys/stat.h>

namespace N_ALARMPV_QUO {

namespace {

// The condition is the hub's number for the kind, not its tab position: the first tab has
// condition 5. The name also forms the kind's table name in the store, so renaming a kind leaves
// its saved alerts unread.
struct T_KindSpec {
    const char* pszName;
    int32_t iCondition;
};
const T_KindSpec kPVKinds[kPVKindCount] = {{"創今高", 5},   {"破今低", 9},   {"連續大單", 8},
                                           {"連續外盤", 6}, {"連續內盤", 7}, {"漲停股", 1},
                                           {"跌停股", 2},   {"漲停打開", 3}, {"跌停打開", 4}};

// The INT32 columns of "PVDATA" after the three texts, in the table's order.
struct T_PVIntColumn {
    const char* pszName;
    // Each entry sets exactly one of pInt and pFlag. The code that reads and writes the table
    // takes pFlag whenever pInt is null, so an entry with neither would go through a null member
    // pointer.
    int32_t T_AlertRecord::*pInt;
    uint8_t T_AlertRecord::*pFlag;
};
const T_PVIntColumn kPVInts[] = {
    {"Tick成交", &T_AlertRecord::iTrade, nullptr},          {"參考價", &T_AlertRecord::iReference, nullptr},
    {"小數位數", &T_AlertRecord::iDecimals, nullptr},       {"是否漲停", nullptr, &T_AlertRecord::byAtLimitUp},
    {"是否跌停", nullptr, &T_AlertRecord::byAtLimitDown},   {"是否外盤", nullptr, &T_AlertRecord::byAtAsk},
    {"Tick現量", &T_AlertRecord::iTradeVolume, nullptr},    {"總成交量", &T_AlertRecord::iTotalVolume, nullptr},
    {"Tick條件註冊模式", &T_AlertRecord::iCondition, nullptr}, {"成立累積數", &T_AlertRecord::iCount, nullptr},
    {"內盤", &T_AlertRecord::iInner, nullptr},              {"外盤", &T_AlertRecord::iOuter, nullptr},
    {"昨收", &T_AlertRecord::iYesterdayVolume, nullptr},
};
// Five columns added by name plus the 13 in kPVInts. Adding a column means raising this number,
// and stores written before that then give no rows.
constexpr int kPVDataColumns = 18;

// uSize must be at least 1, since uSize - 1 wraps at 0. A longer text is cut by bytes: 20 bytes
// into an array of 16 leaves 15 and the terminator.
void vCopyPVText(char* pOut, size_t uSize, const std::string& s) {
    const size_t n = std::min(s.size(), uSize - 1);
    std::memcpy(pOut, s.data(), n);
    pOut[n] = 0;
}

bool bPVHasColumn(const C_DataSetTable* p, const char* pszName) {
    return p && p->pBody() && p->pBody()->iFindColumn(pszName) >= 0;
}

// Gives an empty list for a null table or one without a body, so callers can pass the result of
// pFindTable straight in.
std::vector<int> vPVLiveRows(const C_DataSetTable* p) {
    std::vector<int> v;
    const C_DataSetTableBody* b = p ? p->pBody() : nullptr;
    if (!b) return v;
    for (int i = b->iFirstRow(); i >= 0; i = b->iNextRow(i))
        if (b->bIsRowValid(i)) v.push_back(i);
    return v;
}

std::string sPVDateText(int iYear, int iMonth, int iDay) {
    char sz[40];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", iYear, iMonth, iDay);
    return sz;
}

double dPVScale(int32_t iDecimals) {
    // The clamp keeps the divisor between 1 and 10^9, so a damaged decimals value cannot give a
    // scale below 1.
    return std::pow(10.0, static_cast<double>(std::clamp(iDecimals, 0, 9)));
}

class C_HubTickSource : public I_PVTickSource {
public:
    bool bRecent(int32_t iMarket, int32_t iCondition, T_PVSorter& mOut) override {
        return C_DIRode::rInstance().bGetTickConditionRespond(iMarket, iCondition, mOut);
    }
    // The name table's record of the commodity, through the quote screens' stock source.
    bool bSkipCommodity(const T_StockInfoKeys& tKey) override {
        std::string sCode;
        // A key for which no code is found is not skipped, so its alerts still reach the ring.
        return rQuoteStockSource().bStockCode(tKey, sCode) && rQuoteStockSource().bIsCategoryStock(sCode);
    }
};

}  // namespace

std::vector<T_PVAlarmKind> vBuildPVKinds() {
    std::vector<T_PVAlarmKind> v;
    for (const T_KindSpec& s : kPVKinds) {
        T_PVAlarmKind k;
        k.sName = s.pszName;
        k.iMarket = 2;
        k.iCondition = s.iCondition;
        vInitPVRing(k.tRing, 1);
        v.push_back(std::move(k));
    }
    return v;
}

T_AlertRecord tAlertRecordOf(const T_BKTickMessage& m) {
    // The message is packed: every field is read through a copy.
    T_AlertRecord r;
    T_BKTickNotice n;
    std::memcpy(&n, &m.tNotice, sizeof n);
    r.tKey = n.tKey;
    r.iTime = n.iTime;
    r.iBid = n.iBid;
    r.iAsk = n.iAsk;
    r.iTrade = n.iPrice;
    r.iTradeVolume = n.iVolume;
    r.iTotalVolume = n.iTotalVolume;
    r.iHigh = n.iHigh;
    r.iLow = n.iLow;
    r.iLimitUp = n.iLimitUp;
    r.iLimitDown = n.iLimitDown;
    r.byAtLimitUp = n.byAtLimitUp ? 1 : 0;
    r.byAtLimitDown = n.byAtLimitDown ? 1 : 0;
    r.byAtAsk = n.byTradeSideMark ? 1 : 0;
    r.iMarket = m.iBoard;
    r.iCondition = m.iCondition;
    r.iCount = m.iRun;
    r.iReference = m.iReference;
    r.iDecimals = m.iDecimals;
    std::memcpy(r.szCode, m.szInputCode, sizeof r.szCode);
    // A text that fills the whole array has no terminator, so the last byte is given up for one.
    r.szCode[sizeof r.szCode - 1] = 0;
    std::memcpy(r.szName, m.szName, sizeof r.szName);
    r.szName[sizeof r.szName - 1] = 0;
    r.iInner = m.iInsideVolume;
    r.iOuter = m.iOutsideVolume;
    r.iOpen = m.iOpen;
    r.iYesterdayVolume = m.iYesterdayVolume;
    return r;
}

// ---------------------------------------------------------------- rings

bool bPVSlotEmpty(const T_AlertRecord& r) { return r.tKey.wCode() == 0 && r.tKey.abyKey[3] == 0; }

void vInitPVRing(T_AlertList& r, int32_t iSlots) {
    r.sDriverTitle = kPVKeyColumn;
    r.vRecords.assign(static_cast<size_t>(std::max(iSlots, 0)), T_AlertRecord());
    vClearPVRing(r);
}

// Takes the capacity from the storage, so vRecords must have its size first. Putting iNewest on
// the last slot makes the next append land in slot 0, which is why bPVRingEmpty can judge the ring
// by slot 0 alone. Without slots iNewest becomes -1.
void vClearPVRing(T_AlertList& r) {
    r.iCount = static_cast<int32_t>(r.vRecords.size());
    r.iNewest = r.iCount - 1;
    std::fill(r.vRecords.begin(), r.vRecords.end(), T_AlertRecord());
    r.mMarks.clear();
    for (int32_t i = 0; i < r.iCount; ++i) r.mMarks[i] = 1;
    r.bChanged = true;
}

void vAppendPVRing(T_AlertList& r, const T_AlertRecord& rec) {
    const int32_t n = r.iCount;
    if (n <= 0 || static_cast<int32_t>(r.vRecords.size()) < n) return;
    // The slot that stops being the newest is marked as well as the one written below.
    if (r.iNewest >= 0 && r.iNewest < n) r.mMarks[r.iNewest] = 1;
    // With n = 3, iNewest 2 gives (2 + 3 + 1) % 3 = 0, which in a full ring is the oldest row. An
    // iNewest of -1 also gives 0, because n is added before the last modulo.
    r.iNewest = ((r.iNewest % n) + n + 1) % n;
    r.vRecords[static_cast<size_t>(r.iNewest)] = rec;
    r.mMarks[r.iNewest] = 1;
}

std::vector<T_AlertRecord> vPVRingOldestFirst(const T_AlertList& r) {
    std::vector<T_AlertRecord> v;
    const int32_t n = std::min<int32_t>(r.iCount, static_cast<int32_t>(r.vRecords.size()));
    for (int32_t i = 1; i <= n; ++i) {
        // For n = 3 and iNewest = 0 the slots are visited as 1, 2, 0, ending on the newest.
        // Unfilled slots are left out, so the result can be shorter than n.
        const T_AlertRecord& x = r.vRecords[static_cast<size_t>(((r.iNewest + i) % n + n) % n)];
        if (!bPVSlotEmpty(x)) v.push_back(x);
    }
    return v;
}

void vResizePVRing(T_AlertList& r, int32_t n) {
    n = std::max(n, 0);
    if (n == r.iCount && static_cast<int32_t>(r.vRecords.size()) == n) return;
    // The rows are copied out before the storage is replaced, then appended oldest first, so in a
    // smaller ring the oldest are overwritten. Rows a, b, c going from 3 slots to 2 end as c, b,
    // with slot 0 the newest.
    const std::vector<T_AlertRecord> vOld = vPVRingOldestFirst(r);
    r.vRecords.assign(static_cast<size_t>(n), T_AlertRecord());
    vClearPVRing(r);
    if (r.iCurrent >= n) r.iCurrent = 0;
    for (const T_AlertRecord& x : vOld) vAppendPVRing(r, x);
}

bool bPVRingEmpty(const T_AlertList& r) {
    return r.iCount < 1 || r.vRecords.empty() || bPVSlotEmpty(r.vRecords[0]);
}

// ---------------------------------------------------------------- filters

std::vector<T_PVFilter> vBuildPVFilters(const std::vector<N_GUI::N_Controls::T_GridColumn>& vColumns) {
    std::vector<T_PVFilter> v;
    for (const auto& c : vColumns) {
        // A column with a select state but no bounds still gives an entry; bPassPVFilters then
        // finds nothing to test for it.
        if (c.strMax.empty() && c.strMin.empty() && c.SelectState == 0) continue;
        T_PVFilter f{c.DataBinding, c.strMax, c.strMin, c.SelectState};
        vOrderMaxMinText(f.sMax, f.sMin);
        v.push_back(std::move(f));
    }
    return v;
}

// Prices are integers scaled by 10^iDecimals: a trade of 12345 with 2 decimals gives 123.45. The
// change rate needs no scale because it cancels out: 110 against a reference of 100 gives 10. The
// volume rate is a percentage of yesterday's volume, so 150 against 100 gives 150, not 50. An
// unknown column gives 0, and its bounds are then tested against 0.
double dPVColumnValue(const T_AlertRecord& r, const std::string& s) {
    const double dScale = dPVScale(r.iDecimals);
    if (s == "成交") return r.iTrade / dScale;
    if (s == "漲幅")
        return r.iReference != 0 ? (double(r.iTrade) - r.iReference) * 100.0 / r.iReference : 0.0;
    if (s == "量增率") return r.iYesterdayVolume != 0 ? r.iTotalVolume * 100.0 / r.iYesterdayVolume : 0.0;
    if (s == "漲跌") return (double(r.iTrade) - r.iReference) / dScale;
    if (s == "現量") return r.iTradeVolume;
    if (s == "總量") return r.iTotalVolume;
    return 0.0;
}

bool bPassPVFilters(const std::vector<T_PVFilter>& vFilters, const T_AlertRecord& r) {
    if (r.iMarket != 0 && r.iMarket != 1 && r.iMarket != 6 && r.iMarket != 7) return true;
    for (const T_PVFilter& f : vFilters) {
        // A rate without its base is undefined: that filter lets the record pass.
        if ((f.sBinding == "漲幅" && r.iReference == 0) || (f.sBinding == "量增率" && r.iYesterdayVolume == 0))
            continue;
        const double v = dPVColumnValue(r, f.sBinding);
        // One failed bound rejects the record. The empty text is tested first because atof reads
        // it as 0, which would turn a missing bound into a bound of 0.
        if (!f.sMax.empty() && v > std::atof(f.sMax.c_str())) return false;
        if (!f.sMin.empty() && std::atof(f.sMin.c_str()) > v) return false;
    }
    return true;
}

// ---------------------------------------------------------------- the drain pass

I_PVTickSource& rHubTickSource() {
    static C_HubTickSource s_t;
    return s_t;
}

int32_t iPutPVSorter(const T_PVSorter& mSorter, T_AlertList& rRing, I_PVTickSource& rSource) {
    int32_t n = 0;
    // The multimap runs in ascending key order, so the latest tick is written last and becomes
    // iNewest.
    for (const auto& [t, m] : mSorter) {
        const T_AlertRecord rec = tAlertRecordOf(m);
        if (rSource.bSkipCommodity(rec.tKey)) continue;
        if (rRing.iCount == 0) continue;
        vAppendPVRing(rRing, rec);
        ++n;
    }
    return n;
}

int32_t iDrainPVKind(N_System::N_Channel::C_Channel& rBox, T_PVAlarmKind& k, const T_PVDrainOptions& o,
                     I_PVTickSource& rSource, T_PVSorter& rSorter) {
    rSorter.clear();
    // The count is fixed at the start, so messages that arrive during the pass wait for the next
    // one and a busy channel cannot keep the loop running.
    const int iQueued = rBox.iQueueSize();
    bool bReload = false, bRefresh = false;
    for (int iTaken = 0; iTaken < iQueued && rBox.bHasMessage(); ++iTaken) {
        const unsigned char* p = rBox.pFrontData();
        const int iSize = rBox.iFrontSize();
        T_BKTickMessage m{};
        // A short message is popped before the loop goes on, or it would stay at the front and
        // block those behind it. A longer one is accepted and its extra bytes are ignored.
        if (!p || iSize < static_cast<int>(sizeof m)) {
            iBugOut(0, "[C_AlarmPVQuoManager]bCheckBKChannel訊息長度有誤[%d]", iSize);
            rBox.vPopFront();
            continue;
        }
        std::memcpy(&m, p, sizeof m);
        const int32_t iCondition = m.iCondition, iKind = m.iKind;
        if (iCondition != k.iCondition) {
            iBugOut(0, "[C_AlarmPVQuoManager]DIRode似乎丟錯頻道me[%d]bk[%d]", k.iCondition, iCondition);
        } else if (iKind == 0) {
            if (!o.bFilter || !o.pFilters || bPassPVFilters(*o.pFilters, tAlertRecordOf(m))) {
                const int32_t iTime = m.tNotice.iTime;
                // multimap keeps equal keys in insertion (arrival) order.
                rSorter.emplace(static_cast<uint32_t>(iTime), m);
            }
        } else if (iKind == 1) {
            // The flags are acted on after the loop, so several such messages in one pass cause a
            // single reload.
            bReload = bRefresh = true;
        } else if (iKind == 3) {
            bRefresh = true;
        } else {
            iBugOut(0, "[C_AlarmPVQuoManager]bCheckBKChannel[%d,%d]邏輯錯誤[%d]", k.iCondition, iCondition, 461);
        }
        rBox.vPopFront();
    }
    if (bRefresh && bPVRingEmpty(k.tRing)) vClearPVRing(k.tRing);
    if (bReload) {
        // The hub's recent records replace the hits gathered in this pass; adding them instead
        // could enter the same hit twice.
        rSorter.clear();
        rSource.bRecent(k.iMarket, k.iCondition, rSorter);
    }
    const int32_t n = iPutPVSorter(rSorter, k.tRing, rSource);
    rSorter.clear();
    return n;
}

// ---------------------------------------------------------------- the store

void vWritePVDataTable(C_DataSet& rSet, const std::vector<T_AlertRecord>& vRows) {
    rSet.vClear();
    C_DataSetTable* p = rSet.pTable(kPVDataTable);
    {
        C_DataSetTableRef ref(p);
        ref.bAddStringColumn("商品Key", "");
        ref.bAddUInt32Column("Tick時間");
        ref.bAddStringColumn("商品中文名", "");
        ref.bAddInt32Column("該商品所屬盤別");
        ref.bAddStringColumn("商品ID", "");
        for (const T_PVIntColumn& c : kPVInts) ref.bAddInt32Column(c.pszName);
    }
    for (const T_AlertRecord& x : vRows) {
        C_DataSetRow r(p);
        r.iAppendRow();
        r.tGetCell("商品Key").vSetString(T_StockInfoKeys::sKeyText(x.tKey));
        r.tGetCell("Tick時間").vSetInt32(x.iTime);
        r.tGetCell("商品中文名").vSetString(x.szName);
        r.tGetCell("該商品所屬盤別").vSetInt32(x.iMarket);
        r.tGetCell("商品ID").vSetString(x.szCode);
        for (const T_PVIntColumn& c : kPVInts) r.tGetCell(c.pszName).vSetInt32(c.pInt ? x.*c.pInt : x.*c.pFlag);
    }
}

int32_t iReadPVDataTable(C_DataSet& rSet, T_AlertList& rRing) {
    C_DataSetTable* p = rSet.pFindTable(kPVDataTable);
    if (!p || !p->pBody()) return 0;
    // The count must match exactly, so a table of another layout is refused whole instead of being
    // read in part.
    if (p->pBody()->iColumnCount() != kPVDataColumns || !bPVHasColumn(p, "商品Key") ||
        !bPVHasColumn(p, "Tick時間")) {
        iBugOut(0, "[C_AlarmPVQuoManager]PVDATA欄位數有誤[%d]", p->pBody()->iColumnCount());
        return 0;
    }
    int32_t n = 0;
    for (int i : vPVLiveRows(p)) {
        C_DataSetRow x(p);
        x.vSeek(i);
        // Only fields with a column come back: bid, ask, high, low, open and both limit prices
        // keep the values of a new T_AlertRecord.
        T_AlertRecord r;
        vSetStockKeyFromText(r.tKey, x.tGetCell("商品Key").sGetString().c_str());
        vCopyPVText(r.szName, sizeof r.szName, x.tGetCell("商品中文名").sGetString());
        vCopyPVText(r.szCode, sizeof r.szCode, x.tGetCell("商品ID").sGetString());
        r.iTime = x.tGetCell("Tick時間").lGetInt32();
        r.iMarket = x.tGetCell("該商品所屬盤別").lGetInt32();
        for (const T_PVIntColumn& c : kPVInts) {
            const int32_t v = bPVHasColumn(p, c.pszName) ? x.tGetCell(c.pszName).lGetInt32() : 0;
            if (c.pInt) r.*c.pInt = v;
            else r.*c.pFlag = v != 0 ? 1 : 0;
        }
        if (rRing.iCount == 0) continue;
        vAppendPVRing(rRing, r);
        // Counts rows appended, not rows still held: 5 rows into 3 slots count as 5 while the last
        // 3 remain.
        ++n;
    }
    return n;
}

std::string sPVFileDateText(const std::string& sPath) {
    struct stat st {};
    if (::stat(sPath.c_str(), &st) != 0) return std::string();
    std::tm tm{};
    const std::time_t t = st.st_mtime;
    // Local time, to match sPVTodayText; a UTC date would differ from it for part of the day in
    // most time zones.
    localtime_r(&t, &tm);
    return sPVDateText(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

bool bDeleteStaleAlarmStore(const std::string& sPath, const std::string& sToday) {
    const std::string sLast = sPVFileDateText(sPath);
    if (sLast.empty() || sLast == sToday) return false;
    // YYYYMMDD texts compare as numbers: 20240314 is below 20240315, so that file goes. A file
    // dated after today is kept.
    if (std::atol(sLast.c_str()) >= std::atol(sToday.c_str())) return false;
    iBugOut(0, "[刪除S_F6檔案][%s], lastDay[%s]", sPath.c_str(), sLast.c_str());
    bDeleteFileRetry(sPath, 2);
    // Whether the file is still there decides the result, not what the delete call reports.
    struct stat st {};
    if (::stat(sPath.c_str(), &st) == 0) {
        iBugOut(0, "[刪除S_F6檔案]失敗");
        return false;
    }
    return true;
}

int32_t iLoadAlarmStore(const std::string& sPath, const std::string& sToday, std::vector<T_PVAlarmKind>& vKinds) {
    bDeleteStaleAlarmStore(sPath, sToday);
    C_DataSet set;
    struct stat st {};
    if (::stat(sPath.c_str(), &st) != 0) return 0;
    if (!bLoadDataSetFile(sPath.c_str(), set, "ZIP")) {
        iBugOut(0, "[C_AlarmPVQuoManager]vLoadAlarmStore(%s)檔案有誤，視為空白", sPath.c_str());
        return 0;
    }
    int32_t iTaken = 0;
    for (T_PVAlarmKind& k : vKinds) {
        const T_AlertList& ring = k.tRing;
        const int32_t iRow = ring.iCurrent;
        // A kind that already holds an alert at its current row is passed over, so a load does not
        // append stored rows behind live ones there.
        if (iRow >= 0 && iRow < ring.iCount && iRow < static_cast<int32_t>(ring.vRecords.size()) &&
            !bPVSlotEmpty(ring.vRecords[static_cast<size_t>(iRow)]))
            continue;
        C_DataSetTable* p = set.pFindTable(k.sName + kPVStoreSuffix);
        const std::vector<int> vRows = vPVLiveRows(p);
        if (vRows.empty() || !bPVHasColumn(p, "Data") || !bPVHasColumn(p, "VectorSize")) continue;
        C_DataSetRow r(p);
        r.vSeek(vRows.front());
        int iLength = 0;
        const uint8_t* pData = r.tGetCell("Data").pGetBinary(iLength);
        // bSaveAlarmStore writes a VectorSize of 0 for a kind without alerts; such a kind is
        // passed over before its stream is read.
        if (!pData || iLength <= 0 || r.tGetCell("VectorSize").lGetInt32() < 1) continue;
        std::istringstream in(std::string(reinterpret_cast<const char*>(pData), static_cast<size_t>(iLength)));
        C_DataSet rows;
        rows.vRead(in);
        // A damaged stream costs only this kind; the loop goes on with the others.
        if (!in) {
            iBugOut(0, "[C_AlarmPVQuoManager]vLoadAlarmStore[%s]資料有誤", k.sName.c_str());
            continue;
        }
        iTaken += iReadPVDataTable(rows, k.tRing);
    }
    iBugOut(0, "[C_AlarmPVQuoManager]vLoadAlarmStore[%d]筆", iTaken);
    return iTaken;
}

bool bSaveAlarmStore(const std::string& sPath, const std::vector<T_PVAlarmKind>& vKinds, int32_t iShown) {
    C_DataSet set;
    struct stat st {};
    // A damaged store counts as empty and is replaced as a whole.
    if (::stat(sPath.c_str(), &st) == 0 && !bLoadDataSetFile(sPath.c_str(), set, "ZIP")) set.vClear();
    for (const T_PVAlarmKind& k : vKinds) {
        std::vector<T_AlertRecord> v;
        // With 20 slots and iShown 12, slots 0 to 11 are looked at in storage order. A negative
        // iShown makes n negative and the loop does not run.
        const int32_t n = std::min({k.tRing.iCount, iShown, static_cast<int32_t>(k.tRing.vRecords.size())});
        for (int32_t i = 0; i < n; ++i)
            if (!bPVSlotEmpty(k.tRing.vRecords[static_cast<size_t>(i)]))
                v.push_back(k.tRing.vRecords[static_cast<size_t>(i)]);
        C_DataSet rows;
        vWritePVDataTable(rows, v);
        std::ostringstream out;
        rows.vWrite(out);
        const std::string s = out.str();
        const std::string sTable = k.sName + kPVStoreSuffix;
        C_DataSetTable* p = set.pFindTable(sTable);
        // A table that lacks either column is dropped and built anew, since the writes below need
        // both cells.
        if (!p || !bPVHasColumn(p, "Data") || !bPVHasColumn(p, "VectorSize")) {
            set.bRemoveTable(sTable);
            p = set.pTable(sTable);
            C_DataSetTableRef ref(p);
            ref.bAddBinaryColumn("Data");
            ref.bAddInt32Column("VectorSize");
        }
        // The first live row is reused, so repeated saves do not add rows; iLoadAlarmStore reads
        // only that first row.
        std::vector<int> vRows = vPVLiveRows(p);
        C_DataSetRow r(p);
        if (vRows.empty()) r.iAppendRow();
        else r.vSeek(vRows.front());
        // The stream may contain zero bytes, so it is stored with its length and not as C text.
        r.tGetCell("Data").vSetBinary(s.data(), static_cast<int>(s.size()));
        r.tGetCell("VectorSize").vSetInt32(static_cast<int32_t>(v.size()));
    }
    if (bSaveDataSetFile(sPath.c_str(), set, "ZIP")) return true;
    iBugOut(0, "[C_AlarmPVQuoManager]vSaveAlarmStore(%s)寫入失敗", sPath.c_str());
    return false;
}

std::string sPVStorePath() { return N_Platform::sNativePath(kPVStoreFile); }

std::string sPVTodayText() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    return sPVDateText(t.iYear, t.iMonth, t.iDay);
}

// ---------------------------------------------------------------- settings

bool bReadPVSettings(C_DataSet& rSet, T_PVBoardSettings& t) {
    C_DataSetTable* p = rSet.pFindTable(kPVSettingTable);
    if (!p) p = rSet.pFindTable(kPVOldSettingTable);
    const std::vector<int> vRows = vPVLiveRows(p);
    // Without a row only these three fields get defaults; width, style and grid bytes stay as the
    // caller had them.
    if (vRows.empty()) {
        t.iFontSize = 20;
        t.iTab = 0;
        t.iLower = 5;
        return false;
    }
    C_DataSetRow r(p);
    r.vSeek(vRows.front());
    auto get = [&](const char* pszName, int32_t iDefault) {
        return bPVHasColumn(p, pszName) ? r.tGetCell(pszName).lGetInt32() : iDefault;
    };
    t.iFontSize = get("FontSize", 20);
    t.iTab = get("TagFlag", 0);
    t.iLower = get("LowerFlag", 5);
    // A stored 0 and a missing column look the same here, and both keep the caller's value.
    if (const int32_t v = get("TitleWidth", 0)) t.iTitleWidth = v;
    if (const int32_t v = get("StyleHorizontal", 0)) t.iStyle = v;
    // Values of an older or damaged file: the first tab, a mode in range.
    if (t.iTab < 0 || t.iTab >= kPVKindCount) t.iTab = 0;
    // The mode is clamped to the nearest end while the tab falls back to the first: a mode of 7
    // becomes 5, a tab of 9 becomes 0.
    t.iLower = std::clamp(t.iLower, 0, 5);
    if (t.iFontSize <= 0) t.iFontSize = 20;
    // Cleared first, so a table without grid bytes gives an empty text and not the caller's
    // earlier one.
    t.sGridBytes.clear();
    if (bPVHasColumn(p, "SelectColumn")) {
        int iLength = 0;
        const uint8_t* pData = r.tGetCell("SelectColumn").pGetBinary(iLength);
        if (pData && iLength > 0) t.sGridBytes.assign(reinterpret_cast<const char*>(pData), static_cast<size_t>(iLength));
    }
    return true;
}

void vWritePVSettings(C_DataSet& rSet, const T_PVBoardSettings& t) {
    C_DataSetTable* p = rSet.pTable(kPVSettingTable);
    {
        C_DataSetTableRef ref(p);
        // Columns are added one by one where missing, so a table with fewer columns is completed
        // instead of being replaced.
        for (const char* c : {"FontSize", "TagFlag", "LowerFlag", "TitleWidth", "StyleHorizontal"})
            if (!bPVHasColumn(p, c)) ref.bAddInt32Column(c);
        if (!bPVHasColumn(p, "SelectColumn")) ref.bAddBinaryColumn("SelectColumn");
    }
    // Writes into the first live row, the one bReadPVSettings reads, so saving again does not add
    // a row.
    const std::vector<int> vRows = vPVLiveRows(p);
    C_DataSetRow r(p);
    if (vRows.empty()) r.iAppendRow();
    else r.vSeek(vRows.front());
    r.tGetCell("FontSize").vSetInt32(t.iFontSize);
    r.tGetCell("TagFlag").vSetInt32(t.iTab);
    r.tGetCell("LowerFlag").vSetInt32(t.iLower);
    r.tGetCell("TitleWidth").vSetInt32(t.iTitleWidth);
    r.tGetCell("StyleHorizontal").vSetInt32(t.iStyle);
    r.tGetCell("SelectColumn").vSetBinary(t.sGridBytes.data(), static_cast<int>(t.sGridBytes.size()));
}

}  // namespace N_ALARMPV_QUO
