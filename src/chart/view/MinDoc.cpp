/*
 * Loads the bars of a minute chart from history and keeps their tail current. Rows come through a
 * history source, prices are scaled by the commodity's decimals, and the rows are cut into
 * unbroken runs and grouped into bars; a linked document lays its rows against the main document's
 * bars instead. The number of bars after loading is remembered as the base count, and live updates
 * cut the records back to it before adding new ones. Index-like commodities get these from index
 * ticks laid on a grid of trading periods, the others from the arranger. A poll tells whether a
 * refresh is due and asks for missing ticks; the refresh then rebuilds the tail.
 */
#include "chart/view/MinDoc.h"

#include "decode/TradeDate.h"
#include "decode/TypeUnoKernel.h"
#include "feed/TickReqManger.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/IniKeeper.h"
#include "history/HisKinds.h"
#include "history/KindIndex.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/TARNKernel.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "platform/Clock.h"
#include "shell/IniRef.h"
#include "shell/MappingTable.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace {
// Milliseconds that must pass between two back-fill requests of one document.
constexpr uint32_t kBackFillSpan = 60000;
// Milliseconds after a rebuild of the live bars during which an unforced poll answers false.
constexpr uint32_t kReplaceQuiet = 100;
constexpr uint16_t kMinDocHongKongMarket = 278;
constexpr int32_t kMinDocTzOffset = 18000;  // the pinned runtime time-zone offset

// Searching backwards from position 0 can match at the start alone, so the rest of the string is
// not scanned.
bool bStartsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Trims the vector to the rows really read, so a failed read leaves it empty. The answer is true
// even then: an open file without rows counts as a success.
template <class File, class Record>
bool bMinDocReadAll(File& f, std::vector<Record>& v) {
    v.resize(f.m_iRecordCount);
    const int n = v.empty() ? 0 : f.iRead(0, v.data(), static_cast<uint32_t>(v.size()));
    v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return true;
}

// Every row of a tick kind (null: the main stream) of an index-like
// commodity's index in "新大盤類股", under the stream's lock: the code when it
// begins with "M_", else the sector index map's name for it.
template <class F>
bool bEachIndexTick(const C_Commodity& o, const char* pszKind, F&& fn) {
    std::string sCode = o.sGetCode();
    if (!bStartsWith(sCode, "M_") && !bGetKindIndexName(sCode, sCode)) return false;
    N_ApKernel::C_CurStatus tStatus;
    o.oGetCurStatus(tStatus);
    const C_Commodity oIndex(sCode.c_str(), tStatus.oGetKey());
    if (!oIndex.bIsValid()) return false;
    N_ApKernel::C_Tick t;
    oIndex.oGetTick(t, pszKind, "新大盤類股");
    if (!t.bIsUsable()) return false;
    // The count is taken after locking so that it fits the rows the loop walks. The callbacks run
    // with the lock held and do no more than copy fields out.
    t.vLock();
    const int n = t.iGetCount();
    for (int i = 0; i < n; ++i) fn(t.oGetRow(i));
    t.vUnlock();
    return true;
}

// The default history source: files for past minutes, tick streams for index rows, the current
// status for session times. It keeps no state between calls, so one instance can serve several
// documents.
class C_MinuteFileSource : public I_MinHistorySource {
public:
    // The vector is cleared before the open, so a failure leaves it empty. vLoadHistory depends on
    // that, since it ignores the answer and simply works on no rows.
    bool bReadMinutes(const C_Commodity& o, E_Open e, const std::string& sId, bool bFive,
                      std::vector<T_MinRecord>& v) override {
        v.clear();
        KIV::MinHisFile f(true);
        f.m_bExistingOnly = true;
        bool bOpen = false;
        if (e == OPEN_FUTURE) {
            bOpen = f.bOpenFuture(o.rOwnKey(), bFive);
        } else if (e == OPEN_OPTION) {
            // An option series' file is its contract's folder and its strike with the call/put letter.
            const auto& k = o.rLocator().tKey;
            bOpen = f.bOpenOption(k.abyKey, static_cast<int32_t>(k.dwValue4()), static_cast<char>(k.abyKey[8]), bFive);
        } else {
            bOpen = f.bOpen(sId.c_str(), bFive);
        }
        return bOpen && bMinDocReadAll(f, v);
    }
    bool bReadFloatMinutes(const C_Commodity& o, bool bFive, std::vector<T_MinFloatRecord>& v) override {
        v.clear();
        KIV::MinFloatHisFile f(true);
        f.m_bExistingOnly = true;
        // The market kind of the symbol's ID-and-name record (1584 world
        // indexes, 1024 exchange rates) names the folder, as for its day file.
        return f.bOpen(o.sGetCode().c_str(), o.rNameID().iID, bFive) && bMinDocReadAll(f, v);
    }
    bool bReadBuySell(const C_Commodity& o, bool bFive, std::vector<T_BuySellRecord>& v) override {
        v.clear();
        KIV::BuySellHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(o.rOwnKey(), bFive) && bMinDocReadAll(f, v);
    }
    // Has no choice between one and five minutes, unlike the other file readers: vLoadHistory
    // matches these rows to finished bars by their time.
    bool bReadPower(const std::string& sId, std::vector<T_PowerRecord>& v) override {
        v.clear();
        KIV::MinUInt32HisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(sId.c_str()) && bMinDocReadAll(f, v);
    }
    int iNameDecimals(const C_Commodity& o) override { return o.rLocator().iGetDecimals(); }
    // The last field is a running total of the day, not the amount of one tick; vIndexBars takes
    // differences to get a bar's volume.
    bool bReadIndexTicks(const C_Commodity& o, std::vector<T_IndexTick>& v) override {
        v.clear();
        return bEachIndexTick(o, nullptr, [&v](const N_ApKernel::C_TickRow& r) {
            v.push_back({r.iGetInt32ByName("成交時間"), r.iGetInt32ByName("成交價"), r.iGetInt32ByName("總成交金額")});
        });
    }
    bool bReadIndexStatistics(const C_Commodity& o, std::vector<T_OrderStatTick>& vOrders,
                              std::vector<T_TradeStatTick>& vTrades) override {
        vOrders.clear();
        vTrades.clear();
        const bool bOrders = bEachIndexTick(o, "委買賣", [&vOrders](const N_ApKernel::C_TickRow& r) {
            auto n = [&r](const char* psz) { return r.iGetInt32ByName(psz); };
            // The position in this list is the slot in afOrderStat, so the order must stay. The
            // last four are the stock orders less those placed at the limit price, limit-up for
            // buying and limit-down for selling.
            vOrders.push_back({n("成交時間"),
                               {n("整體委託買進數量"), n("整體委託買進筆數"), n("整體委託賣出數量"),
                                n("整體委託賣出筆數"), n("股票委託買進數量") - n("股票漲停委託買進數量"),
                                n("股票委託買進筆數") - n("股票漲停委託買進筆數"),
                                n("股票委託賣出數量") - n("股票跌停委託賣出數量"),
                                n("股票委託賣出筆數") - n("股票跌停委託賣出筆數")}});
        });
        const bool bTrades = bEachIndexTick(o, "成交統計", [&vTrades](const N_ApKernel::C_TickRow& r) {
            auto n = [&r](const char* psz) { return r.iGetInt32ByName(psz); };
            // These four go to slots 8 to 11, behind the eight order values: funds and stocks
            // together first, then stocks alone.
            vTrades.push_back({n("成交時間"),
                               {n("基金成交量") + n("股票成交量"), n("基金成交筆數") + n("股票成交筆數"),
                                n("股票成交量"), n("股票成交筆數")}});
        });
        // One usable stream is enough for success; the other vector may then be empty.
        return bOrders || bTrades;
    }
    int iElectronicTrading() override {
        C_IniRef oTek(sTaskFile("TEK.INI").c_str());
        // An unusable settings file reads as 0, which vLoadHistory takes as "day session only"
        // where that rule applies.
        if (!oTek.bUsable()) return 0;
        const C_IniSection oSection(oTek, "通用/一般");
        return static_cast<int>(C_IniKey(oSection, "電子交易").lReadInt());
    }
    std::vector<T_SessionRow> vSessionRows(const C_Commodity& o) override {
        std::vector<T_SessionRow> v;
        N_ApKernel::C_CurStatus s;
        o.oGetCurStatus(s);
        C_DataSetTable t;
        s.vGetOpenCloseTime(t);
        const C_DataSetTableBody* p = t.pBody();
        if (!p) return v;
        // A missing column reads as 0. For the trading day that means the row's times are taken as
        // times of the day, as bDaySessionWindow does for a fixed table.
        auto cell = [&](const char* pszColumn, int iRow) {
            const int c = p->iFindColumn(pszColumn);
            return c < 0 ? 0 : C_DataSetCell(&t, c, iRow).lGetInt32();
        };
        for (int i = p->iFirstRow(); i >= 0; i = p->iNextRow(i))
            v.push_back({cell("交易日", i), cell("開盤時間", i), cell("收盤時間", i)});
        return v;
    }
};

// Two decimals give 100, so a stored 12345 becomes 123.45. Decimals outside 0 to 6 are pulled to
// the nearer end, so a negative count divides by 1.
float fMinDocDivisor(int iDecimals) { return static_cast<float>(std::pow(10.0, std::clamp(iDecimals, 0, 6))); }


// The price code of a sector in the sector kind table; empty without one.
std::string sSectorPriceCode(const std::string& sSector) {
    auto* p = g_pTARNKernel ? N_ApKernel::N_Kernel::pTypeUnoKernelOf(g_pTARNKernel->pKernelOf(N_ApKernel::KR_SECTOR_KIND))
                            : nullptr;
    return p ? p->sGetPriceCode(sSector) : std::string();
}

// An unknown field name gives 0, which callers can't tell from a stored 0.
int64_t llStatusOf(const C_Commodity& o, const char* pszName) {
    N_ApKernel::C_CurStatus s;
    o.oGetCurStatus(s);
    const int i = s.iGetIndexByName(pszName);
    return i < 0 ? 0 : s.iGetInt32ByIndex(i);
}
}  // namespace

// Documents keep a plain pointer to the source, so it has to outlive them. The static is built on
// the first call and lasts until the program ends.
I_MinHistorySource& rMinuteFileSource() {
    static C_MinuteFileSource s;
    return s;
}

// ---- construction -----------------------------------------------------------

C_MIN5_TEK_DOC::C_MIN5_TEK_DOC(const C_Commodity& o, int iKind, int iGroupSize, T_PeriodKey pfnLabelKey,
                               I_MinHistorySource* pSource, std::unique_ptr<I_MinTickInputs> pInputs)
    : C_TEK_DOC(o, pfnLabelKey ? pfnLabelKey : &iDayKey), m_pSource(pSource ? pSource : &rMinuteFileSource()) {
    // An invalid commodity leaves an empty document with its arranger not started; bReloadByKind
    // tests the same condition again before any live work.
    if (!m_oCommodity.bIsValid()) return;
    m_wMarket = m_oCommodity.rOwnKey().wMarket();
    // Kind 4 is built from one-minute rows; whatever else is passed becomes 3, built from
    // five-minute rows.
    m_iKind = iKind == 4 ? 4 : 3;
    // A group of 0 or less would never close a bar: it counts as 1.
    m_iGroupSize = std::max(iGroupSize, 1);
    // Has to come before the load: the choice of loader, the decimals, the file to open and the
    // arranger all depend on these flags.
    m_tFlags = C_ArrangeMinTick::tFlagsOf(m_oCommodity);
    if (m_tFlags.bIntl) vLoadForeignHistory(nullptr);
    else vLoadHistory(nullptr);
    m_sTitle = sTitleOf(m_iKind, m_iGroupSize);
    m_sUnit = "分";
    m_bLoaded = 1;
    // Has to follow the load. Live updates discard the bars from this index on, so a count taken
    // earlier would lose history at the first refresh.
    m_iBaseCount = m_iLoadedCount = iGetRecordCount();
    vStartArranger(std::move(pInputs));
}

// The main document is read during construction and not kept. Its commodity is copied because the
// trading periods are asked for later, while the history source is shared by pointer.
C_MIN5_TEK_DOC::C_MIN5_TEK_DOC(const C_Commodity& o, const C_MIN5_TEK_DOC& rMain, std::unique_ptr<I_MinTickInputs> pInputs)
    : C_TEK_DOC(o, &iDayKey), m_pSource(rMain.m_pSource), m_pReference(std::make_unique<C_Commodity>(rMain.m_oCommodity)) {
    m_iKind = rMain.m_iKind;
    m_iGroupSize = rMain.m_iGroupSize;
    if (!m_oCommodity.bIsValid()) return;
    m_wMarket = m_oCommodity.rOwnKey().wMarket();
    m_tFlags = C_ArrangeMinTick::tFlagsOf(m_oCommodity);
    if (m_tFlags.bIntl) vLoadForeignHistory(&rMain);
    else vLoadHistory(&rMain);
    m_sTitle = sTitleOf(m_iKind, m_iGroupSize);
    m_sUnit = "分";
    m_bLoaded = 1;
    m_iBaseCount = m_iLoadedCount = iGetRecordCount();
    vStartArranger(std::move(pInputs));
}

C_MIN5_TEK_DOC::~C_MIN5_TEK_DOC() = default;

// Answers one row for each of the main document's first iBaseCount bars, so equal indexes mean
// equal bars. Both inputs must ascend in time. With main times 300, 600, 900 and source times 300,
// 420, 540, 900, the rows 420 and 540 merge into the second bar; without them the second bar
// repeats the 300 row at time 600 with no volume.
std::vector<T_GRID_REC> C_MIN5_TEK_DOC::vAlignHistory(const std::vector<T_GRID_REC>& vSource,
                                                      const std::vector<T_GRID_REC>& vMain, int iBaseCount) {
    // The main document's live bars are left out here; bAlignTo deals with those.
    const size_t n = static_cast<size_t>(std::clamp(iBaseCount, 0, static_cast<int>(vMain.size())));
    std::vector<T_GRID_REC> vOut;
    vOut.reserve(n);
    if (n == 0) return vOut;
    // From the record of the main document's first time, or the last one
    // before it.
    const int32_t lFirst = vMain.front().lTime;
    auto it = std::lower_bound(vSource.begin(), vSource.end(), lFirst,
                               [](const T_GRID_REC& r, int32_t t) { return r.lTime < t; });
    if ((it == vSource.end() || it->lTime != lFirst) && it != vSource.begin()) --it;
    // Stays a default record until a source row has been used, so main bars older than the whole
    // source get that blank record.
    T_GRID_REC tPrev;
    for (size_t i = 0; i < n; ++i) {
        const int32_t t = vMain[i].lTime;
        if (it == vSource.end() || it->lTime > t) {
            // Nothing of the source at this time (or the source ran out):
            // the last bar again, without volume, at the main bar's time.
            T_GRID_REC r = tPrev;
            r.fVolume = r.fVolume2 = r.fOpenInterest = 0;
            r.lTime = t;
            vOut.push_back(r);
            continue;
        }
        // Takes in whatever the source has up to the main bar's time, which also turns
        // single-minute rows into the main document's wider groups.
        T_GRID_REC r = *it++;
        while (it != vSource.end() && it->lTime <= t) r.vMerge(*it++);
        vOut.push_back(r);
        tPrev = r;
    }
    return vOut;
}

void C_MIN5_TEK_DOC::vStartArranger(std::unique_ptr<I_MinTickInputs> pInputs) {
    char sz[16];
    // The group size counts base rows: size 3 gives 3 minutes for kind 4 and 15 minutes for kind
    // 3.
    std::snprintf(sz, sizeof sz, "%d分線", m_iKind == 4 ? m_iGroupSize : 5 * m_iGroupSize);
    // Inputs handed in replace the commodity's own tick stream, and the arranger takes ownership
    // of them.
    if (pInputs) {
        m_oArranger.vStart(m_tFlags, sz, std::move(pInputs));
        return;
    }
    // A weighted sector's ticks are those of its price code in the sector
    // kind table; without one the arranger stays idle.
    if (m_oCommodity.bIsWeightSector()) {
        const std::string sCode = sSectorPriceCode(m_oCommodity.sGetCode());
        if (sCode.empty() || sCode.size() > 99) return;
        N_ApKernel::C_CurStatus tStatus;
        m_oCommodity.oGetCurStatus(tStatus);
        const C_Commodity oIndex(sCode.c_str(), tStatus.oGetKey());
        if (!oIndex.bIsValid()) {
            iBugOut(0, "[Tek] 分線 %s 的類股指數 %s 不存在", m_oCommodity.sGetCode().c_str(), sCode.c_str());
            return;
        }
        m_oArranger.vStart(oIndex, sz);
        return;
    }
    m_oArranger.vStart(m_oCommodity, sz);
}

// A single base row has its name written out; larger groups use digits, so kind 3 with m = 3 gives
// "15分線". Other kinds have no title.
std::string C_MIN5_TEK_DOC::sTitleOf(int iKind, int m) {
    if (iKind == 4) return m == 1 ? "一分線" : std::to_string(m) + "分線";
    if (iKind == 3) return m == 1 ? "五分線" : std::to_string(5 * m) + "分線";
    return "";
}

bool C_MIN5_TEK_DOC::bIsOptionCommodity() const { return m_tFlags.bOption; }

// Chooses the live path in bReloadByKind: index ticks on a period grid when true, the arranger's
// bars when false.
bool C_MIN5_TEK_DOC::bIsIndexLike() const {
    return m_oCommodity.bIsWeightSector() || m_tFlags.bNewIndex || bStartsWith(m_oCommodity.sGetCode(), "M_");
}

// Tells just whether the day-session rule can apply to this commodity; the electronic trading
// setting decides in vLoadHistory whether it does.
bool C_MIN5_TEK_DOC::bDaySessionRuleApplies() const {
    const std::string s = m_oCommodity.sGetCode();
    return s == "9000" || (m_tFlags.bIndexFutures && !bStartsWith(s, "7")) || m_tFlags.bOption;
}

int C_MIN5_TEK_DOC::iDecimalsOf(bool bLinked) {
    const std::string s = m_oCommodity.sGetCode();
    // An option series and a Hong Kong stock: the decimals of their current status (an
    // option's price decimals), whatever the day-session setting. A linked
    // Hong Kong stock takes its name table's.
    if ((m_wMarket == kMinDocHongKongMarket && !bLinked) || m_tFlags.bOption)
        return static_cast<int>(llStatusOf(m_oCommodity, "小數位數"));
    const bool b7005 = bStartsWith(s, "7005") || bStartsWith(s, "7006");
    if (m_tFlags.bMsciFutures || m_tFlags.bIndexFutures) {
        // The contract's own decimals unless they are 4 (a linked contract:
        // whatever they are).
        const int d = static_cast<int>(llStatusOf(m_oCommodity, "小數位數"));
        // Three outcomes: a status of 4 on an unlinked contract stays 4, otherwise the codes 7005
        // and 7006 give 3 and the rest 2. A status of 1 thus ends as 2, and so does a linked
        // contract's 4 outside those two codes.
        return d == 4 && !bLinked ? d : b7005 ? 3 : 2;
    }
    if (b7005) return 3;
    return m_pSource->iNameDecimals(m_oCommodity);
}

// Finds the span from the earliest open to the latest close of the rows opening before noon.
// Without such a row it answers false and leaves both outputs untouched, so callers must check the
// answer before using them.
bool C_MIN5_TEK_DOC::bDaySessionWindow(const std::vector<T_SessionRow>& v, int32_t& lOpen, int32_t& lClose) {
    bool bAny = false;
    for (const T_SessionRow& r : v) {
        int32_t o = r.lOpen, c = r.lClose;
        // Rows of a trading day hold UTC seconds counts; a fixed table's rows
        // are times of the day already.
        if (r.lTradingDay != 0) {
            // 28800 seconds are eight hours, from UTC to local time. An open at 00:45 UTC is 2700,
            // which becomes 31500, that is 08:45.
            o = o % 86400 + 28800;
            c = c % 86400 + 28800;
        }
        // Rows opening at noon or later belong to the night session: 07:00 UTC becomes 54000, or
        // 15:00, and is passed over.
        if (o >= 43200) continue;
        // The window is widened over all accepted rows, so a break between two of them counts as
        // inside.
        if (!bAny || o < lOpen) lOpen = o;
        if (!bAny || c > lClose) lClose = c;
        bAny = true;
    }
    return bAny;
}

// ---- history ----------------------------------------------------------------

void C_MIN5_TEK_DOC::vAppendGrouped(const std::vector<T_GRID_REC>& vRun) {
    const int m = std::max(m_iGroupSize, 1);
    T_GRID_REC tGroup;
    int n = 0;
    for (const T_GRID_REC& r : vRun) {
        if (n == 0) tGroup = r;
        else tGroup.vMerge(r);
        if (++n == m) {
            m_vRecords.push_back(tGroup);
            n = 0;
        }
    }
    // The rows left at the end of a run form a shorter bar: groups of 3 over 7 rows give bars of
    // 3, 3 and 1. As the count restarts with each run, no bar reaches across a trading break.
    if (n > 0) m_vRecords.push_back(tGroup);
}

void C_MIN5_TEK_DOC::vAppendRuns(const std::vector<T_GRID_REC>& v, const std::vector<int32_t>& vKeys) {
    // The largest key gap, in minutes, that still continues a run. With five-minute rows the keys
    // 100, 105, 110, 200 make two runs, the first three rows and the last one.
    const int32_t lStep = m_iKind == 4 ? 1 : 5;
    int32_t lWindowOpen = 0, lWindowClose = 0;
    bool bWindow = false;
    if (m_bDaySessionOnly) bWindow = bDaySessionWindow(m_pSource->vSessionRows(m_oCommodity), lWindowOpen, lWindowClose);
    size_t i = 0;
    while (i < v.size()) {
        size_t j = i + 1;
        while (j < v.size() && vKeys[j] - vKeys[j - 1] <= lStep) ++j;
        const std::vector<T_GRID_REC> vRun(v.begin() + static_cast<std::ptrdiff_t>(i),
                                           v.begin() + static_cast<std::ptrdiff_t>(j));
        // The second modulo keeps the time of day between 0 and 86399 for negative times too.
        const int32_t lDay = ((v[i].lTime % 86400) + 86400) % 86400;
        // The first row decides for its whole run. When day session only is set and no window was
        // found, all runs are dropped.
        if (!m_bDaySessionOnly || (bWindow && lDay >= lWindowOpen && lDay <= lWindowClose)) vAppendGrouped(vRun);
        i = j;
    }
}

void C_MIN5_TEK_DOC::vLoadHistory(const C_MIN5_TEK_DOC* pMain) {
    const std::string sId = m_oCommodity.sGetCode();
    // Set first, because the price divisor below is made from it.
    m_iDecimals = iDecimalsOf(pMain != nullptr);
    // A linked document skips this rule, since its rows follow the main document's bars, which
    // have been filtered already.
    if (!pMain && bDaySessionRuleApplies() && m_pSource->iElectronicTrading() == 0) {
        m_bDaySessionOnly = 1;
        if (m_tFlags.bOption) m_oEventPush.vRegister(m_oCommodity.rOwnKey());
    }
    const bool bFive = m_iKind != 4;
    using S = I_MinHistorySource;
    // Decides both how the file is opened and whether buy/sell rows are merged later. It takes
    // precedence over the option case below.
    const bool bFuture = (m_tFlags.bMsciFutures || m_tFlags.bIndexFutures) && m_oCommodity.rOwnKey().abyKey[3] != 0;
    std::vector<S::T_MinRecord> vFile;
    if (m_wMarket == kMinDocHongKongMarket && sId.size() <= 4) {
        // A Hong Kong stock with a short id has no minute file.
    } else {
        const S::E_Open e = bFuture ? S::OPEN_FUTURE : m_tFlags.bOption ? S::OPEN_OPTION : S::OPEN_ID;
        m_pSource->bReadMinutes(m_oCommodity, e, sId, bFive, vFile);
    }
    const float D = fMinDocDivisor(m_iDecimals);
    // Index volumes are stored a hundredfold, so they are divided by 100; other commodities keep
    // the stored figure in fVolume.
    const bool bIndexVolume = m_oCommodity.bIsWeightSector() || m_tFlags.bNewIndex;
    std::vector<T_GRID_REC> v;
    std::vector<int32_t> vKeys;
    v.reserve(vFile.size());
    vKeys.reserve(vFile.size());
    for (const S::T_MinRecord& r : vFile) {
        T_GRID_REC b;
        int32_t a[7];
        std::memcpy(a, &r.m_aValue[0], sizeof a);
        // The stored order begins with the close, then open, high, low and volume, so these
        // indexes do not follow the usual open-first order.
        b.fClose = static_cast<float>(a[0]) / D;
        b.fOpen = static_cast<float>(a[1]) / D;
        b.fHigh = static_cast<float>(a[2]) / D;
        b.fLow = static_cast<float>(a[3]) / D;
        b.fVolume = bIndexVolume ? static_cast<float>(a[4]) / 100.0f : static_cast<float>(a[4]);
        b.fVolume2 = static_cast<float>(a[4]) / 100.0f;
        // File keys count minutes and bar times count seconds; vKeys keeps the minutes because
        // runs are cut by minute gaps.
        b.lTime = r.m_Key * 60;
        v.push_back(b);
        vKeys.push_back(r.m_Key);
    }
    // Leaves before the grouping and the merges below, so a linked document's history gets neither
    // buy/sell nor order statistics values.
    if (pMain) {
        m_vRecords = vAlignHistory(v, pMain->m_vRecords, pMain->m_iBaseCount);
        return;
    }
    vAppendRuns(v, vKeys);
    // Has to follow vAppendRuns, as it looks for finished bars. A buy/sell row is used when its
    // time equals a bar's time; rows that fall inside a wider group are passed over.
    if (bFuture) {
        std::vector<S::T_BuySellRecord> vBuySell;
        m_pSource->bReadBuySell(m_oCommodity, bFive, vBuySell);
        for (const S::T_BuySellRecord& r : vBuySell) {
            const int32_t t = r.m_Key * 60;
            auto it = std::find_if(m_vRecords.begin(), m_vRecords.end(), [t](const T_GRID_REC& b) { return b.lTime == t; });
            if (it == m_vRecords.end()) continue;
            it->afBook[0] = static_cast<float>(r.m_aValue[0]);
            it->afBook[1] = static_cast<float>(r.m_aValue[1]);
            // The third value is stored in thousandths.
            it->afBook[2] = static_cast<float>(r.m_aValue[2]) / 1000.0f;
        }
    }
    if (m_oCommodity.bIsWeightSector()) {
        std::vector<S::T_PowerRecord> vPower;
        m_pSource->bReadPower(sId, vPower);
        for (const S::T_PowerRecord& r : vPower) {
            // This key is compared as it stands: it is already in the seconds of the bar times,
            // unlike the minute keys above.
            const int32_t t = r.m_Key;
            auto it = std::find_if(m_vRecords.begin(), m_vRecords.end(), [t](const T_GRID_REC& b) { return b.lTime == t; });
            if (it == m_vRecords.end()) continue;
            uint32_t u[27] = {};  // numbered 1-26
            // Copying to u + 1 makes the indexes below start at 1, so u[11] is m_aValue[10]. The
            // array has room for at most 26 stored words.
            std::memcpy(u + 1, &r.m_aValue[0], sizeof r.m_aValue);
            float* f = it->afOrderStat;
            f[0] = float(u[11]), f[1] = float(u[12]), f[2] = float(u[13]), f[3] = float(u[14]);
            // Widened to 64 bits before subtracting, because the unsigned values would wrap: 5
            // less 7 has to give -2, not 4294967294. The subtracted indexes 19, 23, 22, 26 do not
            // run in order.
            f[4] = float(int64_t(u[15]) - u[19]), f[5] = float(int64_t(u[16]) - u[23]);
            f[6] = float(int64_t(u[17]) - u[22]), f[7] = float(int64_t(u[18]) - u[26]);
            f[8] = float(u[5]), f[9] = float(u[7]), f[10] = float(u[8]), f[11] = float(u[10]);
        }
    }
}

void C_MIN5_TEK_DOC::vLoadForeignHistory(const C_MIN5_TEK_DOC* pMain) {
    // Set even when there is no file, since live bars still need the decimals. The file's prices
    // are floats already and are not divided by them.
    m_iDecimals = static_cast<int>(llStatusOf(m_oCommodity, "小數位數"));
    std::vector<I_MinHistorySource::T_MinFloatRecord> vFile;
    // Without a file the records stay empty, for a linked document too; bAlignTo later fills such
    // a document up to the main one's length.
    if (!m_pSource->bReadFloatMinutes(m_oCommodity, m_iKind != 4, vFile)) return;
    const bool bVolume = m_tFlags.bVolumeMap;
    std::vector<T_GRID_REC> v;
    std::vector<int32_t> vKeys;
    for (const auto& r : vFile) {
        T_GRID_REC b;
        b.fClose = r.m_aValue[0];
        b.fOpen = r.m_aValue[1];
        b.fHigh = r.m_aValue[2];
        b.fLow = r.m_aValue[3];
        // The volume map flag chooses which stored figure is the volume; fVolume2 comes from the
        // last one in either case.
        b.fVolume = bVolume ? r.m_aValue[4] : r.m_aValue[6];
        b.fVolume2 = r.m_aValue[6] / 100.0f;
        // The keys are UTC minutes.
        b.lTime = r.m_Key * 60 - kMinDocTzOffset;
        v.push_back(b);
        // The unshifted minute will do, because runs are cut by the difference between
        // neighbouring keys.
        vKeys.push_back(r.m_Key);
    }
    // A linked document's bars keep the local times they are matched by,
    // as its live bars have them.
    if (pMain) m_vRecords = vAlignHistory(v, pMain->m_vRecords, pMain->m_iBaseCount);
    else vAppendRuns(v, vKeys);
}

// ---- texts, linked documents ------------------------------------------------

std::string C_MIN5_TEK_DOC::sGetBarDateText(int iBar) const {
    T_TimePos t;
    pPosToTime(&t, iBar);
    // A positive second part is shown as a count, such as "+3", in place of a date.
    if (t.second > 0) return "+" + std::to_string(t.second);
    int64_t l = t.first;
    bool bMidnight = false;
    // A bar stamped 00:00 on 5 March is shown as "0304 24:00".
    if (((l % 86400) + 86400) % 86400 == 0) {
        // Midnight ends the previous day.
        l -= 86400;
        bMidnight = true;
    }
    const N_Tek::T_CivilDate d = N_Tek::tCivilOf(l);
    char sz[24];
    if (bMidnight) std::snprintf(sz, sizeof sz, "%02d%02d 24:00", d.iMonth, d.iDay);
    else std::snprintf(sz, sizeof sz, "%02d%02d %02d:%02d", d.iMonth, d.iDay, d.iHour, d.iMinute);
    return sz;
}

// The caller owns the result. The linked constructor reads this document's records and base count
// at once, so the history here must be loaded first.
std::unique_ptr<C_TEK_DOC> C_MIN5_TEK_DOC::pNewLinkedDoc(const C_Commodity& o) {
    // Its history bar by bar against this document's; the chain's update
    // aligns its live bars.
    return std::make_unique<C_MIN5_TEK_DOC>(o, *this);
}

// Rebuilds vOwn from the base count on so that it has a row for each main bar; the rows before
// that are kept. Own records stay in place while main bars earlier than them are served, so one
// record can stand for several bars.
bool C_MIN5_TEK_DOC::bAlignTo(const std::vector<T_GRID_REC>& vMain, std::vector<T_GRID_REC>& vOwn, int iBaseCount) {
    const size_t b = static_cast<size_t>(std::clamp(iBaseCount, 0, static_cast<int>(vMain.size())));
    std::vector<T_GRID_REC> vOut;
    size_t i = b, j = std::min(b, vOwn.size());
    const T_PeriodKey k = m_pfnLabelKey ? m_pfnLabelKey : &iDayKey;
    while (i < vMain.size() && j < vOwn.size()) {
        const int32_t tm = vMain[i].lTime, to = vOwn[j].lTime;
        if (tm == to) {
            vOut.push_back(vOwn[j]);
            ++i, ++j;
        } else if (tm < to) {
            T_GRID_REC r;
            // With no earlier own record to repeat, the bar is a blank record at the main bar's
            // time.
            if (j == 0) {
                r.lTime = tm;
            } else if (k(tm) == k(to)) {
                // The same period by the document's own label key keeps the own record.
                r = vOwn[j];
            } else {
                r = vOwn[j - 1];
                r.lTime = tm;
            }
            vOut.push_back(r);
            ++i;
        } else {
            // An own record older than the main bar is passed over, not merged as vAlignHistory
            // would do.
            ++j;
        }
    }
    // The cut must wait until the loop is done, since the loop still reads the own records after
    // the base count.
    vOwn.resize(std::min(b, vOwn.size()));
    vOwn.insert(vOwn.end(), vOut.begin(), vOut.end());
    // Fills up to the main document's length with flat bars at the last close and no volume, so an
    // index valid there is valid here.
    while (vOwn.size() < vMain.size()) {
        T_GRID_REC r = vOwn.empty() ? T_GRID_REC{} : vOwn.back();
        r.fOpen = r.fHigh = r.fLow = r.fClose;
        r.fVolume = r.fVolume2 = 0;
        vOwn.push_back(r);
    }
    return true;
}

// ---- live -------------------------------------------------------------------

bool C_MIN5_TEK_DOC::bPollLive(bool bForce) {
    // A forced poll leaves the first-poll flag and the back-fill timer as they are.
    if (bForce) return true;
    // During the quiet time the arranger isn't asked at all, so its news waits for a later poll.
    if (m_bReplaced && !N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), m_dwReplaceLast, kReplaceQuiet)) return false;
    // The first poll to get here answers true without asking the arranger, so that a refresh runs
    // once even if no tick has come in.
    if (m_bFirstPoll) {
        m_bFirstPoll = 0;
        vRequestBackFill();
        return true;
    }
    const bool b = m_oArranger.bRefresh();
    vRequestBackFill();
    return b;
}

void C_MIN5_TEK_DOC::vRequestBackFill() {
    const uint32_t dw = N_Platform::dwGetTickCount();
    // The flag lets the first request through whatever the tick count is; a last time of 0 could
    // not be told from a real one.
    if (m_bBackFillAsked && !N_Platform::bTickElapsed(dw, m_dwBackFillLast, kBackFillSpan)) return;
    m_bBackFillAsked = true;
    // Noted before the request is chosen, so an attempt that finds no usable tick stream also
    // waits out the full span.
    m_dwBackFillLast = dw;
    // An installed function replaces the built-in requests below but still runs under the same
    // time limit.
    if (m_fnBackFill) {
        m_fnBackFill();
        return;
    }
    const T_CommodityLocator& l = m_oCommodity.rLocator();
    C_TickReqManger& q = rTickReqManger();
    N_ApKernel::C_Tick oTick;
    // The order of these branches matters, as the first match wins: a Hong Kong commodity never
    // reaches the tests below, and an option is taken before its key bytes are looked at.
    if (m_wMarket == kMinDocHongKongMarket) {
        q.vReqHKStockTickBackFill(m_oCommodity.rOwnKey().abyKey, false);
    } else if (m_tFlags.bIntl || m_tFlags.bOption) {
        m_oCommodity.oGetTick(oTick, nullptr);
        if (oTick.bIsUsable()) oTick.vForEachTickData(C_TickReqManger::kNormalMode);
    } else if (m_oCommodity.bIsWeightSector() || m_tFlags.bNewIndex) {
        vReqTickBackFillAll(m_oCommodity, false, false);
    } else if (l.bIsDynamicKey() || m_oCommodity.rOwnKey().abyKey[3] != 0) {
        T_TickReqKey k;
        // Copies as many leading bytes as the request key holds, so the commodity's own key must
        // be at least that long.
        std::copy(m_oCommodity.rOwnKey().abyKey, m_oCommodity.rOwnKey().abyKey + sizeof k.abyKey, k.abyKey);
        q.vReqTickBackFill(k, false, true);
        q.vReqTickBackFill(k, false, false);
        if (m_tFlags.bIndexFutures) {
            m_oCommodity.oGetTick(oTick, "期貨委買賣量");
            if (N_ApKernel::T_TickData* p = oTick.pGetData()) p->vSetRange(N_ApKernel::kszRangeTwoDays);
            if (oTick.bIsUsable()) oTick.vForEachTickData(C_TickReqManger::kNormalMode);
        }
    } else {
        q.vReqTickBackFillByKey(m_oCommodity.rOwnKey().abyKey, false);
    }
}

bool C_MIN5_TEK_DOC::bRefreshLastBars() { return bReloadByKind(); }

bool C_MIN5_TEK_DOC::bReloadByKind() {
    if (!m_oCommodity.bIsValid()) return false;
    // The statistics are merged on their own just when the index ticks gave no bars; a successful
    // minute load has put them into its bars already.
    if (bIsIndexLike()) return bLoadIndexMinutes() || bMergeIndexStatistics();
    return bAppendLiveBars();
}

namespace {
using T_IndexStats = std::map<int64_t, std::array<float, 12>>;

// Fields 21-32 by time: the order rows with a time open an entry, the trade
// rows fill an entry already there (bAllTrade: fields 29-32, else 29-30).
T_IndexStats tIndexStats(const std::vector<I_MinHistorySource::T_OrderStatTick>& vOrders,
                         const std::vector<I_MinHistorySource::T_TradeStatTick>& vTrades, int64_t llBase,
                         bool bAllTrade) {
    T_IndexStats m;
    for (const auto& r : vOrders) {
        // A time of 0 marks a row without a time, which would otherwise open an entry at the base
        // itself.
        if (r.lTime == 0) continue;
        // A later row with the same time overwrites the earlier one.
        std::array<float, 12>& a = m[llBase + r.lTime];
        for (int i = 0; i < 8; ++i) a[size_t(i)] = static_cast<float>(r.al[i]);
    }
    for (const auto& r : vTrades) {
        auto it = m.find(llBase + r.lTime);
        // Trade figures without an order row at the same time are dropped.
        if (it == m.end()) continue;
        // Slots 8 and 9, or 8 to 11 with bAllTrade. Slots not filled stay 0, because a new map
        // entry starts zeroed.
        for (int i = 0; i < (bAllTrade ? 4 : 2); ++i) it->second[size_t(8 + i)] = static_cast<float>(r.al[i]);
    }
    return m;
}
}  // namespace

bool C_MIN5_TEK_DOC::bMergeIndexStatistics() {
    if (!pCommodityService()) throw EXP_CommodityServiceAbsent();
    if (!m_oCommodity.bIsWeightSector()) return false;
    std::vector<I_MinHistorySource::T_OrderStatTick> vOrders;
    std::vector<I_MinHistorySource::T_TradeStatTick> vTrades;
    m_pSource->bReadIndexStatistics(m_oCommodity, vOrders, vTrades);
    // Whole days of the trade date. Ticks carry seconds of the day, so adding the day's midnight
    // makes their keys comparable with the history bars' full times.
    const int64_t llDay = g_lTradeDate.load(std::memory_order_relaxed) / 86400;
    const T_IndexStats m = tIndexStats(vOrders, vTrades, llDay * 86400, false);
    // Works on the history bars alone and in place; no bar is added or removed.
    const int n = std::clamp(m_iBaseCount, 0, iGetRecordCount());
    for (int i = 0; i < n; ++i) {
        auto it = m.find(m_vRecords[size_t(i)].lTime);
        if (it != m.end()) std::copy(it->second.begin(), it->second.end(), m_vRecords[size_t(i)].afOrderStat);
    }
    // True when there were statistics at all, even if no bar had a matching time.
    return !m.empty();
}

bool C_MIN5_TEK_DOC::bLoadIndexMinutes() {
    I_CommodityService* pService = pCommodityService();
    if (!pService) throw EXP_CommodityServiceAbsent();
    T_MinutePair aSessions[4] = {};
    pService->iGetTradingSessions(m_oCommodity, aSessions, 4);
    std::vector<I_MinHistorySource::T_OrderStatTick> vOrders;
    std::vector<I_MinHistorySource::T_TradeStatTick> vTrades;
    if (m_oCommodity.bIsWeightSector()) m_pSource->bReadIndexStatistics(m_oCommodity, vOrders, vTrades);
    std::vector<I_MinHistorySource::T_IndexTick> v;
    // Without ticks the records stay untouched, and bReloadByKind goes on to the statistics merge.
    if (!m_pSource->bReadIndexTicks(m_oCommodity, v)) return false;
    // Five index ticks make one bar for the five-minute kind. The last argument is the end of the
    // first trading minute: an open at minute 540 gives 32400 + 60 = 32460, or 09:01. Opens up to
    // minute 1092 pass the modulo unchanged.
    return replaceTicks(vIndexBars(v, vOrders, vTrades, m_iKind == 4 ? 1 : 5, (aSessions[0].iOpen * 60) % 65536 + 60));
}

// Groups ticks by number, not by time: with iGroup 5, 11 ticks give two bars, from ticks 1-5 and
// 6-10. Fewer than two ticks give none. Bar times are still seconds of the day here; replaceTicks
// adds the date.
std::vector<T_GRID_REC> C_MIN5_TEK_DOC::vIndexBars(const std::vector<I_MinHistorySource::T_IndexTick>& v,
                                                   const std::vector<I_MinHistorySource::T_OrderStatTick>& vOrders,
                                                   const std::vector<I_MinHistorySource::T_TradeStatTick>& vTrades,
                                                   int iGroup, int32_t lFirstMinuteEnd) {
    // The base is 0 because the lookup uses the ticks' own times of day.
    const T_IndexStats mStats = tIndexStats(vOrders, vTrades, 0, true);
    const size_t g = static_cast<size_t>(std::max(iGroup, 1));
    std::vector<T_GRID_REC> vBars;
    // Tick 0 gives only the starting total.
    for (size_t i = 1; i < v.size(); i += g) {
        const size_t j = std::min(v.size(), i + g);
        T_GRID_REC b;
        for (size_t k = i; k < j; ++k) {
            // A later tick's statistics overwrite an earlier one's.
            if (auto it = mStats.find(v[k].lTime); it != mStats.end())
                std::copy(it->second.begin(), it->second.end(), b.afOrderStat);
            const float p = static_cast<float>(v[k].lPrice) / 100.0f;
            // The first tick sets all four prices even when it is zero; the lines below repair
            // that once a real price comes.
            if (k == i) {
                b.fOpen = b.fHigh = b.fLow = b.fClose = p;
                continue;
            }
            // A zero price counts as the close before it.
            const float q = v[k].lPrice > 0 ? p : b.fClose;
            // Lets the first real price set the open and low, or the low would stay at 0. Prices
            // 0, 90, 89 give open 90, high 90, low 89 and close 89.
            if (b.fOpen == 0) b.fOpen = b.fLow = q;
            if (v[k].lPrice > 0) b.fClose = p;
            if (q < b.fLow) b.fLow = q;
            else if (q > b.fHigh) b.fHigh = q;
        }
        const int32_t T = v[j - 1].lTotal, T0 = v[i - 1].lTotal;
        // The volume is the growth of the running total since the tick before the bar: 1000 to
        // 4000 gives 3000, stored below as 3.0. It counts when both totals are present, and is
        // widened so that the subtraction can't overflow.
        int64_t llVolume = T >= 1 && T0 >= 1 ? int64_t(T) - T0 : 0;
        // When the total before the bar is missing and the ticks begin with the day's first
        // minute, the whole total belongs to this bar.
        if (T0 < 1 && v[0].lTime == lFirstMinuteEnd) llVolume = T;
        // The first bar also takes the whole total when no growth was found, so it isn't left
        // without volume.
        if (llVolume < 1 && vBars.empty()) llVolume = T;
        b.fVolume = b.fVolume2 = static_cast<float>(llVolume) / 1000.0f;
        b.fOpenInterest = 0;
        b.lTime = v[j - 1].lTime;
        vBars.push_back(b);
    }
    return vBars;
}

bool C_MIN5_TEK_DOC::bAppendLiveBars() {
    // Live bars up to this time are skipped, so minutes present both in the file and in the ticks
    // appear once. It moves on with each added bar, which keeps the times strictly rising.
    int32_t lLast = m_iBaseCount > 0 ? m_vRecords[static_cast<size_t>(m_iBaseCount - 1)].lTime : 0;
    std::vector<T_GRID_REC> v;
    // Returns before the records are cut, so the live bars shown so far stay when the arranger has
    // none to give.
    if (!m_oArranger.bGetBars(v)) return false;
    m_vRecords.resize(static_cast<size_t>(std::clamp(m_iBaseCount, 0, iGetRecordCount())));
    int32_t lOpen = 0, lClose = 0;
    const bool bWindow = m_bDaySessionOnly && bDaySessionWindow(m_pSource->vSessionRows(m_oCommodity), lOpen, lClose);
    for (const T_GRID_REC& b : v) {
        if (b.lTime <= lLast) continue;
        if (m_bDaySessionOnly) {
            const int32_t d = ((b.lTime % 86400) + 86400) % 86400;
            // Here each bar is tested by itself, while the history is filtered by whole runs.
            // Without a window no live bar is added.
            if (!bWindow || d < lOpen || d > lClose) continue;
        }
        m_vRecords.push_back(b);
        lLast = b.lTime;
    }
    if (m_iBaseCount > 0) m_iLoadedCount = m_iBaseCount;
    // Starts the quiet time that bPollLive checks.
    m_dwReplaceLast = N_Platform::dwGetTickCount();
    m_bReplaced = true;
    return true;
}

// The caller must provide room for four pairs. Index codes have one fixed period in minutes of the
// day, 540 to 810, which is 09:00 to 13:30.
int C_MIN5_TEK_DOC::iGetTradingPeriods(T_MinutePair* p) {
    if (m_tFlags.bNewIndex || bStartsWith(m_oCommodity.sGetCode(), "M_")) {
        p[0] = {540, 810};
        return 1;
    }
    I_CommodityService* s = pCommodityService();
    if (!s) throw EXP_CommodityServiceAbsent();
    // A linked document's live bars take the main commodity's periods.
    return s->iGetTradingSessions(m_pReference ? *m_pReference : m_oCommodity, p, 4);
}

// Lays the given bars on slots of the document's length within the trading periods and puts them
// behind the history. The bars must ascend and carry seconds of the day. The refusals and the
// check of the period count come before the records are cut, so a failure there leaves them whole.
bool C_MIN5_TEK_DOC::replaceTicks(const std::vector<T_GRID_REC>& vBars) {
    if (!pCommodityService()) throw EXP_CommodityServiceAbsent();
    const int64_t lDay = g_lTradeDate.load(std::memory_order_relaxed) / 86400;
    if (vBars.empty()) return false;
    // If the first bar is not later than the history's last one, the history already reaches into
    // these bars and nothing is replaced.
    if (m_iBaseCount > 0 && lDay * 86400 + vBars.front().lTime <= m_vRecords[size_t(m_iBaseCount - 1)].lTime)
        return false;
    T_MinutePair aPeriods[4];
    const int n = iGetTradingPeriods(aPeriods);
    if (n < 1 || n > 4) throw EXP_TotalTradePeriods();
    m_vRecords.resize(static_cast<size_t>(std::clamp(m_iBaseCount, 0, iGetRecordCount())));
    // Slot length in seconds: five-minute rows in groups of 3 give 900.
    const int64_t L = int64_t(m_iKind == 4 ? 60 : 300) * std::max(m_iGroupSize, 1);
    // Without history the lowest value lets all slots through the later comparison.
    const int64_t lHistoryEnd = m_iBaseCount > 0 ? m_vRecords[size_t(m_iBaseCount - 1)].lTime : INT64_MIN;
    size_t iUsed = 0;
    T_GRID_REC tPrevSlot;
    for (int i = 0; i < n; ++i) {
        const int64_t O = int64_t(aPeriods[i].iOpen) * 60, C = int64_t(aPeriods[i].iClose) * 60;
        // A zero open or close ends the list of periods, so a period that begins at midnight would
        // end it as well.
        if (O == 0 || C == 0) break;
        if (O > vBars.back().lTime) continue;
        // A period shorter than one slot gets no bar.
        if (C - O < L) continue;
        // Slots are known by their end time. With an open at 32400 and a length of 300, the first
        // slot ends at 32700 and takes the bars up to and including that time.
        for (int64_t e = O + L;;) {
            T_GRID_REC tSlot;
            bool bMerged = false;
            while (iUsed < vBars.size() && vBars[iUsed].lTime <= e) {
                const T_GRID_REC& b = vBars[iUsed++];
                // A bar without a close is used up but not merged, so its zero prices can't pull
                // down the slot's low.
                if (b.fClose == 0) continue;
                if (!bMerged) tSlot = b;
                else tSlot.vMerge(b);
                bMerged = true;
            }
            if (bMerged) {
                tSlot.fVolume2 = (tSlot.fVolume2 * 100 - 0.5f) / 100;
                if (tSlot.fVolume2Block <= 0) tSlot.fVolume2Block = 0;
            } else if (!m_vRecords.empty()) {
                // A slot without trades becomes a flat bar at the last record's close, without
                // volume; the remaining fields come from the last slot added.
                tSlot = tPrevSlot;
                tSlot.fClose = tSlot.fOpen = tSlot.fHigh = tSlot.fLow = m_vRecords.back().fClose;
                tSlot.fVolume = tSlot.fVolume2 = tSlot.fOpenInterest = 0;
            }
            const int64_t lSlotTime = lDay * 86400 + e;
            // Slots the history already holds and slots after the last given
            // bar are left out: no second bar of one time, no flat bars ahead
            // of the clock.
            if ((bMerged || !m_vRecords.empty()) && lSlotTime > lHistoryEnd) {
                tSlot.lTime = static_cast<int32_t>(lSlotTime);
                m_vRecords.push_back(tSlot);
                // Set just for slots that were added, so a slot skipped as already in the history
                // is not carried on.
                tPrevSlot = tSlot;
            }
            // Stops with the last given bar, so the rest of the period isn't filled with flat
            // slots.
            if (iUsed == vBars.size()) break;
            e += L;
            // Ends the period or shortens its last slot. From 32400 to 48600 with a length of
            // 3600, the ends run 36000, 39600, 43200, 46800; the next, 50400, is pulled back to
            // 48600, and the one after is a full slot past the close and stops the loop.
            if (e - C >= L) break;
            if (e > C) e = C;
        }
    }
    m_iLoadedCount = m_iBaseCount;
    m_dwReplaceLast = N_Platform::dwGetTickCount();
    m_bReplaced = true;
    return true;
}
