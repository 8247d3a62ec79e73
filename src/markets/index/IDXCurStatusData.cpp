/*
 * Names the fields of an index record and gives each a reader that turns the record's dynamic
 * value into a number or text. The constructor registers the names, and pNewDynamicItem chooses
 * the reader class by field number. Plain readers go through oValueOf, which reduces a missing
 * record, field or value to one empty result. The change-rate readers instead take the two newest
 * bars of their period from the entity's history data and set the live price against them in
 * dRate. Those bars come from another thread's stores, through accessors that copy them out.
 */
#include "markets/index/IDXCurStatusData.h"

#include "decode/TradeDate.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/DyFieldNames.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/stock/StockDerivedFields.h"

namespace N_ApKernel::N_Kernel {

namespace {

constexpr int32_t kFieldPriceExp = 40;
// The field the change rates read as the live price.
constexpr int32_t kFieldLast = 7;

// The constructor registers the names in this order, so moving or inserting one changes the order
// of registration.
const char* const kaszItems[] = {
    "名稱", "代碼", "輸入碼", "開盤價", "最高價", "最低價", "成交價", "總成交量", "小數位數", "總成交金額",
    "基金成交總額", "基金成交數量", "基金成交筆數", "股票成交總額", "股票成交數量", "股票成交筆數",
    "認購權證成交總額", "認購權證成交數量", "認購權證成交筆數", "認售權證成交總額", "認售權證成交數量",
    "認售權證成交筆數",
    "整體委託買進筆數", "整體委託賣出筆數", "整體委託買進數量", "整體委託賣出數量",
    "基金委託買進筆數", "基金委託賣出筆數", "基金委託買進數量", "基金委託賣出數量",
    "股票委託買進筆數", "股票委託賣出筆數", "股票委託買進數量", "股票委託賣出數量",
    "認購權證委託買進筆數", "認購權證委託賣出筆數", "認購權證委託買進數量", "認購權證委託賣出數量",
    "認售權證委託買進筆數", "認售權證委託賣出筆數", "認售權證委託買進數量", "認售權證委託賣出數量",
    "整體漲停委託買進筆數", "整體漲停委託賣出筆數", "整體漲停委託買進數量", "整體漲停委託賣出數量",
    "基金漲停委託買進筆數", "基金漲停委託賣出筆數", "基金漲停委託買進數量", "基金漲停委託賣出數量",
    "股票漲停委託買進筆數", "股票漲停委託賣出筆數", "股票漲停委託買進數量", "股票漲停委託賣出數量",
    "認購權證漲停委託買進筆數", "認購權證漲停委託賣出筆數", "認購權證漲停委託買進數量", "認購權證漲停委託賣出數量",
    "認售權證漲停委託買進筆數", "認售權證漲停委託賣出筆數", "認售權證漲停委託買進數量", "認售權證漲停委託賣出數量",
    "整體跌停委託買進筆數", "整體跌停委託賣出筆數", "整體跌停委託買進數量", "整體跌停委託賣出數量",
    "基金跌停委託買進筆數", "基金跌停委託賣出筆數", "基金跌停委託買進數量", "基金跌停委託賣出數量",
    "股票跌停委託買進筆數", "股票跌停委託賣出筆數", "股票跌停委託買進數量", "股票跌停委託賣出數量",
    "認購權證跌停委託買進筆數", "認購權證跌停委託賣出筆數", "認購權證跌停委託買進數量", "認購權證跌停委託賣出數量",
    "認售權證跌停委託買進筆數", "認售權證跌停委託賣出筆數", "認售權證跌停委託買進數量", "認售權證跌停委託賣出數量",
    "週幅", "月幅", "季幅", "年幅",
};
// Also catches a lost comma, which would silently join two names into one literal.
static_assert(sizeof kaszItems / sizeof kaszItems[0] == 86);

// The record's value of the item's field; empty without a record or value.
C_DyValuePtr oValueOf(N_ApKernel::T_Data* pData, int iFieldNo) {
    // The cast yields null both for a null pData and for data of another kind, so either ends as
    // an empty value.
    auto* p = dynamic_cast<T_IDXCurStatusData*>(pData);
    if (!p || !p->m_pRecord) return {};
    C_DyValuePtr v = p->m_pRecord->oGetValueIfKnown(iFieldNo);
    return v && v->pGetData() ? v : C_DyValuePtr();
}

}  // namespace

C_IDXCurStructInfo::C_IDXCurStructInfo() {
    // Called for its effect of registering the name; the index is not needed. Virtual calls from
    // this body already reach this class's overrides, which they would not from the base
    // constructor.
    for (const char* psz : kaszItems) iGetIndexByName(psz);
}

int C_IDXCurStructInfo::iGetDynamicFieldNumber(const std::string& sName) { return iDyFieldId(sName); }

std::unique_ptr<N_ApKernel::T_DynamicItem> C_IDXCurStructInfo::pNewDynamicItem(const std::string& sName,
                                                                                int iFieldNo) {
    switch (iFieldNo) {
    case kFieldPriceExp: return std::make_unique<T_PriceExp>(sName, iFieldNo);
    case 235: return std::make_unique<T_WeekUpdownRate>(sName, iFieldNo);
    case 236: return std::make_unique<T_MonthUpdownRate>(sName, iFieldNo);
    case 237: return std::make_unique<T_QuarterUpdownRate>(sName, iFieldNo);
    case 238: return std::make_unique<T_YearUpdownRate>(sName, iFieldNo);
    // Inside this class the name means the nested T_DynamicItem, whose getters read the record,
    // not the base item of the same name.
    default: return std::make_unique<T_DynamicItem>(sName, iFieldNo);
    }
}

int32_t C_IDXCurStructInfo::T_DynamicItem::iGetInt32(N_ApKernel::T_Data* pData) {
    C_DyValuePtr v = oValueOf(pData, m_iFieldNo);
    if (!v) return 0;
    const int32_t i = v->iGetInt32();
    // The no-value marker is turned into 0, so callers cannot tell a missing number from a real
    // zero.
    return i == kDyNoValue32 ? 0 : i;
}

int64_t C_IDXCurStructInfo::T_DynamicItem::llGetInt64(N_ApKernel::T_Data* pData) {
    C_DyValuePtr v = oValueOf(pData, m_iFieldNo);
    if (!v) return 0;
    const int64_t ll = v->llGetInt64();
    return ll == kDyNoValue64 ? 0 : ll;
}

double C_IDXCurStructInfo::T_DynamicItem::dGetDouble(N_ApKernel::T_Data* pData) {
    C_DyValuePtr v = oValueOf(pData, m_iFieldNo);
    return v ? v->dGetNumber() : 0.0;
}

// The default stands in for a missing record, value or text pointer; a text that is present but
// empty is returned as it is.
std::string C_IDXCurStructInfo::T_DynamicItem::sGetString(N_ApKernel::T_Data* pData, const std::string& sDefault) {
    C_DyValuePtr v = oValueOf(pData, m_iFieldNo);
    if (!v) return sDefault;
    const char* psz = v->pGetText();
    return psz ? std::string(psz) : sDefault;
}

// The kind picks the bar accessor in dGetDouble and is also cast unchanged to E_BarList there, so
// both enums must use the same numbers for these periods.
C_IDXCurStructInfo::T_WeekUpdownRate::T_WeekUpdownRate(std::string s, int i)
    : T_UpdownRate(std::move(s), i, C_HisDataManger::BAR_WEEK) {}
C_IDXCurStructInfo::T_MonthUpdownRate::T_MonthUpdownRate(std::string s, int i)
    : T_UpdownRate(std::move(s), i, C_HisDataManger::BAR_MONTH) {}
C_IDXCurStructInfo::T_QuarterUpdownRate::T_QuarterUpdownRate(std::string s, int i)
    : T_UpdownRate(std::move(s), i, C_HisDataManger::BAR_QUARTER) {}
C_IDXCurStructInfo::T_YearUpdownRate::T_YearUpdownRate(std::string s, int i)
    : T_UpdownRate(std::move(s), i, C_HisDataManger::BAR_YEAR) {}

// With closes 110 (newest) and 100, no price gives 10. A price of 121 gives 21 when the newest bar
// belongs to the current period, as the base is then the older close, and 10 when it does not, as
// the newest close is the base. The price must be in the same units as the closes. Testing both
// closes first keeps either from being a zero divisor.
double C_IDXCurStructInfo::dRate(int32_t iPrice, bool bHasPrice, double c0, double c1, bool bCurrent) {
    if (c0 == 0 || c1 == 0) return 0.0;
    if (!bHasPrice || iPrice == 0) return (c0 - c1) / c1 * 100.0;
    const double dBase = bCurrent ? c1 : c0;
    return (iPrice - dBase) / dBase * 100.0;
}

double C_IDXCurStructInfo::T_UpdownRate::dGetDouble(N_ApKernel::T_Data* pData) {
    auto* p = dynamic_cast<T_IDXCurStatusData*>(pData);
    if (!p || !p->m_pRecord || !p->m_pEntity) return 0.0;
    const std::string sID = p->m_pRecord->sGetName();
    C_HisDataManger& r = p->m_pEntity->rHisData();
    // b0 takes the newest bar and b1 the one before it. If the code has a single bar, both receive
    // it, the closes agree, and a read without a price gives 0.
    T_PriceBar b0, b1;
    // A kind other than week, month or quarter ends at the year bars.
    bool (C_HisDataManger::*pfn)(const std::string&, T_PriceBar&, int) =
        m_iBarKind == C_HisDataManger::BAR_WEEK      ? &C_HisDataManger::bGetWeekBar
        : m_iBarKind == C_HisDataManger::BAR_MONTH   ? &C_HisDataManger::bGetMonthBar
        : m_iBarKind == C_HisDataManger::BAR_QUARTER ? &C_HisDataManger::bGetQuarterBar
                                                     : &C_HisDataManger::bGetYearBar;
    (r.*pfn)(sID, b0, 0);
    (r.*pfn)(sID, b1, 1);
    C_DyValuePtr v = oValueOf(pData, kFieldLast);
    int32_t iPrice = v ? v->iGetInt32() : kDyNoValue32;
    // Without a price the period test below is skipped and bCurrent is false, which does no harm
    // because dRate then does not use it.
    const bool bHasPrice = v && iPrice != kDyNoValue32;
    // Periods as the stock fields count them (quarters of months 1-3, 4-7, 8-11, 12).
    const bool bCurrent = bHasPrice && C_StockDerivedFields::bSamePeriod(
                                           static_cast<E_BarList>(m_iBarKind),
                                           g_lTradeDate.load(std::memory_order_relaxed) / 86400, b0.iTime);
    return dRate(iPrice, bHasPrice, b0.fClose, b1.fClose, bCurrent);
}

// The column is created as a double with 0.0 as its default, matching the double that
// bUpdateColumn writes.
void C_IDXCurStructInfo::T_UpdownRate::vPrepareColumn(C_DataSetTable* pTable) {
    C_DataSetTableRef(pTable).bAddDoubleColumn(m_sName, 0.0);
}

bool C_IDXCurStructInfo::T_UpdownRate::bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) {
    // The rate is worked out anew at each update, and a record without usable bars writes 0 rather
    // than skipping the cell.
    return bWriteDoubleToDataSet(dGetDouble(pData), pTable);
}

}  // namespace N_ApKernel::N_Kernel
