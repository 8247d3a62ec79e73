/*
 * Reads one index's ticks for callers outside the kernel and turns each named tick field into a
 * read at a fixed byte offset of a record. vSetUp binds a view to a key, a trade date and the tick
 * manager of its kind; vLock then acquires that manager's list, and a T_Item fetches its number
 * through pTickBytes. bHasChanged compares the manager's counter and the trade date with those
 * last seen, and binds the view anew when only the date has moved. A view that isn't locked counts
 * no ticks and yields zeros, so readers lock it first.
 */
#include "markets/index/IDXTickData.h"

#include "markets/index/IDXIds.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/stock/StockKernelATickData.h"

#include <cstring>
#include <memory>

namespace N_ApKernel::N_Kernel {

void T_IDXTickViewBase::vSetUp(N_ApKernel::C_Kernel* pKernel, C_IDXKernelEntity* pEntity, const T_StockInfoKeys& tKey) {
    // Must run before the fields below change: vUnlock releases the list by the present m_tKey and
    // m_pManager, and with new ones it would release a list the view never acquired.
    vUnlock();
    m_tCommodity = tKey;
    // The views know an index by the fixed id table alone.
    const std::string sID = tKey.wKind() == kIDXCommodityKind ? sIDXCodeToID(tKey.wCode()) : std::string();
    m_pKernel = pKernel;
    m_pEntity = pEntity;
    // The id is empty for a key whose kind isn't kIDXCommodityKind. Month and day come from the
    // entity, so the key names one day's list; without an entity both are 0.
    m_tKey = tMakeIDXKey(tKey, sID.c_str(), m_byKind, pEntity ? pEntity->byMonth() : 0, pEntity ? pEntity->byDay() : 0);
    m_iYmd = pEntity ? pEntity->iTradeYmd() : 0;
    // Comes after m_pEntity is set, because each override takes its manager from the entity.
    vBindManager();
}

template <typename Tick, typename Manager>
bool T_IDXTickView<Tick, Manager>::bHasChanged() {
    // The counter is tested for inequality, not for growth, so a byte that wraps from 255 to 0
    // still counts as a change. A moved counter returns at once; a new trade date is then noticed
    // by a later call that finds the counter still.
    if (m_pManager) {
        const uint8_t by = m_pManager->byCounter(m_pManager->iCounterSlot(m_tKey));
        const bool bChanged = by != m_byLastCounter;
        m_byLastCounter = by;
        if (bChanged) return true;
    }
    if (m_pEntity && m_pEntity->iTradeYmd() != m_iYmd) {
        // A new trade date: the view reads the new day's list from now on.
        vSetUp(m_pKernel, m_pEntity, m_tCommodity);
        // vSetUp has changed the key and so perhaps the slot. Taking the counter afresh keeps the
        // next call from reporting the same change of day again. The view is unlocked now and has
        // to be locked again before it shows ticks.
        m_byLastCounter = m_pManager ? m_pManager->byCounter(m_pManager->iCounterSlot(m_tKey)) : 0;
        return true;
    }
    return false;
}

// Without an entity the manager stays null; vLock then acquires nothing, and the view acts as an
// empty list.
void T_IDXTickData::vBindManager() { m_pManager = m_pEntity ? m_pEntity->rTicks().pTrade() : nullptr; }
void T_IDXBSTickData::vBindManager() { m_pManager = m_pEntity ? m_pEntity->rTicks().pBuySell() : nullptr; }
void T_IDXTSTickData::vBindManager() { m_pManager = m_pEntity ? m_pEntity->rTicks().pTradeStat() : nullptr; }
void T_IDXUDCountTickData::vBindManager() { m_pManager = m_pEntity ? m_pEntity->rTicks().pBreadth() : nullptr; }

// bHasChanged is defined in this file and not in the header, so each pair of tick and manager
// needs its instantiation here; a view over a new pair would fail to link without one.
template struct T_IDXTickView<T_IDX_Tick, C_IDXTradeTickManager>;
template struct T_IDXTickView<T_IDX_BSTick, C_IDXBSTickManager>;
template struct T_IDXTickView<T_IDX_TSTick, C_IDXTSTickManager>;
template struct T_IDXTickView<T_IDX_UD_COUNT_TICK, C_IDXUDTickManager>;

// '!', the kind letter, 1523, the trade date yyyymmdd, first, last, the id
// (at most the 15 characters a tick key holds) and its NUL.
void T_IDXTickViewBase::vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) {
    int32_t iFirst, iLast;
    // A view without a back-fill letter, such as the breadth view, and a range that can't be split
    // both leave the table untouched.
    if (!m_cBackFill || !bSplitBackFillRange(pszRange, iFirst, iLast)) return;
    const size_t uID = strnlen(m_tKey.szID, 15);
    uint8_t ab[18 + 16] = {'!', static_cast<uint8_t>(m_cBackFill)};
    const int32_t iMarket = kIDXMarketWord;
    // The entity's date goes before the view's own, which may still be the day before until
    // bHasChanged has bound the view again.
    const int32_t iYmd = m_pEntity ? m_pEntity->iTradeYmd() : m_iYmd;
    std::memcpy(ab + 2, &iMarket, 4);
    std::memcpy(ab + 6, &iYmd, 4);
    std::memcpy(ab + 10, &iFirst, 4);
    std::memcpy(ab + 14, &iLast, 4);
    std::memcpy(ab + 18, m_tKey.szID, uID);
    // 18 bytes precede the id and one NUL follows it, already there because ab starts zeroed. An
    // id of 4 characters gives 23 bytes; the longest, 15, gives 34, exactly the size of ab.
    vWriteBackFillRequest(tTable, ab, static_cast<int>(uID + 19));
}

void T_IDXTickViewBase::vDescribe(C_DataSet& tDataSet) {
    if (m_cBackFill) vDescribeTickSeries(tDataSet, m_tCommodity, m_sTickKind, m_sRange);
}

// A null or unknown text gives the index tick view. The caller gets a new object that is bound to
// nothing until vSetUp runs.
T_IDXTickViewBase* pNewIDXTickView(const char* pszKind) {
    const std::string s = pszKind ? pszKind : "";
    if (s == "委買賣") return new T_IDXBSTickData;
    if (s == "成交統計") return new T_IDXTSTickData;
    if (s == "漲跌平家數") return new T_IDXUDCountTickData;
    return new T_IDXTickData;
}

// ---- the tick layout ---------------------------------------------------

namespace {

// One bit per view kind, so that a row can serve several: V_TRADE | V_BUYSELL is 3.
enum : uint8_t { V_TRADE = 1, V_BUYSELL = 2, V_TRADESTAT = 4, V_BREADTH = 8, V_OWN = 16 };

// The names must stay equal to those the view constructors pass; a name not matched here is
// treated as an index tick view.
uint8_t byViewKind(const T_IDXTickViewBase& v) {
    const std::string& s = v.sGetTickKind();
    if (s == "IDXTSTick") return V_TRADESTAT;
    if (s == "IDXBSTick") return V_BUYSELL;
    if (s == "IDXUDTick") return V_BREADTH;
    return V_TRADE;
}

struct T_ItemRow {
    const char* pszName;
    uint8_t byViews;  // the view kinds read; V_OWN: every view, its own record
    // Counted in bytes from the start of the tick record, so a change to a record's layout has to
    // be carried into the table.
    int iOffset;
    bool b16;         // a signed 16-bit count
};

// Totals and overall orders lie at one place in index and order
// statistics ticks; other views read 0 there.
constexpr T_ItemRow kItems[48] = {
    {"成交時間", V_OWN, 0, false},
    {"成交價", V_TRADE | V_BUYSELL, 4, false},
    {"總成交量", V_TRADE | V_BUYSELL, 8, false},
    {"總成交金額", V_TRADE | V_BUYSELL, 12, false},
    {"總成交筆數", V_TRADE | V_BUYSELL, 16, false},
    {"整體委託買進筆數", V_TRADE | V_BUYSELL, 20, false},
    {"整體委託賣出筆數", V_TRADE | V_BUYSELL, 24, false},
    {"整體委託買進數量", V_TRADE | V_BUYSELL, 28, false},
    {"整體委託賣出數量", V_TRADE | V_BUYSELL, 32, false},
    {"基金成交金額", V_TRADESTAT, 4, false},
    {"基金成交量", V_TRADESTAT, 8, false},
    {"基金成交筆數", V_TRADESTAT, 12, false},
    {"股票成交金額", V_TRADESTAT, 16, false},
    {"股票成交量", V_TRADESTAT, 20, false},
    {"股票成交筆數", V_TRADESTAT, 24, false},
    {"認購權證成交金額", V_TRADESTAT, 28, false},
    {"認購權證成交量", V_TRADESTAT, 32, false},
    {"認購權證成交筆數", V_TRADESTAT, 36, false},
    {"認售權證成交金額", V_TRADESTAT, 40, false},
    {"認售權證成交量", V_TRADESTAT, 44, false},
    {"認售權證成交筆數", V_TRADESTAT, 48, false},
    {"基金委託買進筆數", V_BUYSELL, 36, false},
    {"基金委託賣出筆數", V_BUYSELL, 40, false},
    {"基金委託買進數量", V_BUYSELL, 44, false},
    {"基金委託賣出數量", V_BUYSELL, 48, false},
    {"股票委託買進筆數", V_BUYSELL, 52, false},
    {"股票委託賣出筆數", V_BUYSELL, 56, false},
    {"股票委託買進數量", V_BUYSELL, 60, false},
    {"股票委託賣出數量", V_BUYSELL, 64, false},
    {"認購權證委託買進筆數", V_BUYSELL, 68, false},
    {"認購權證委託賣出筆數", V_BUYSELL, 72, false},
    {"認購權證委託買進數量", V_BUYSELL, 76, false},
    {"認購權證委託賣出數量", V_BUYSELL, 80, false},
    {"認售權證委託買進筆數", V_BUYSELL, 84, false},
    {"認售權證委託賣出筆數", V_BUYSELL, 88, false},
    {"認售權證委託買進數量", V_BUYSELL, 92, false},
    {"認售權證委託賣出數量", V_BUYSELL, 96, false},
    {"股票漲停委託買進數量", V_BUYSELL, 140, false},
    {"股票跌停委託買進數量", V_BUYSELL, 220, false},
    {"股票漲停委託賣出數量", V_BUYSELL, 144, false},
    {"股票跌停委託賣出數量", V_BUYSELL, 224, false},
    {"股票漲停委託買進筆數", V_BUYSELL, 132, false},
    {"股票跌停委託買進筆數", V_BUYSELL, 212, false},
    {"股票漲停委託賣出筆數", V_BUYSELL, 136, false},
    {"股票跌停委託賣出筆數", V_BUYSELL, 216, false},
    {"上漲家數", V_BREADTH, 4, true},
    {"下跌家數", V_BREADTH, 6, true},
    {"平盤家數", V_BREADTH, 8, true},
};

struct T_Item : N_ApKernel::T_TickStructItem {
    explicit T_Item(const T_ItemRow& r) : T_TickStructItem(r.pszName, "Int32"), m_tRow(r) {}
    int32_t iGetInt32(N_ApKernel::T_TickData* pData, int iRow) override {
        auto* v = dynamic_cast<T_IDXTickViewBase*>(pData);
        // A row with mask 3 read from a trade statistics view gives 3 & (16 | 4) = 0 and so
        // returns 0, while the time row, mask 16, passes for every view.
        if (!v || !(m_tRow.byViews & (V_OWN | byViewKind(*v)))) return 0;
        int iSize = 0;
        const uint8_t* p = v->pTickBytes(iRow, iSize);
        const int iWidth = m_tRow.b16 ? 2 : 4;
        // The whole field has to lie inside the view's record: a 4-byte field at offset 48 needs
        // at least 52 bytes. A row number past the list isn't refused here, as pTickBytes answers
        // it with a zero record.
        if (!p || m_tRow.iOffset + iWidth > iSize) return 0;
        if (m_tRow.b16) {
            // Read as signed, so the sign survives the widening to 32 bits.
            int16_t n;
            std::memcpy(&n, p + m_tRow.iOffset, 2);
            return n;
        }
        int32_t i;
        std::memcpy(&i, p + m_tRow.iOffset, 4);
        return i;
    }
    int64_t llGetInt64(N_ApKernel::T_TickData* pData, int iRow) override { return iGetInt32(pData, iRow); }
    double dGetDouble(N_ApKernel::T_TickData* pData, int iRow) override { return iGetInt32(pData, iRow); }
    T_ItemRow m_tRow;
};

}  // namespace

C_IDXTickStructInfo::C_IDXTickStructInfo() {
    // Each item keeps its own copy of the row.
    for (const T_ItemRow& r : kItems) iAddItem(std::make_unique<T_Item>(r));
}

}  // namespace N_ApKernel::N_Kernel
