#include "markets/stock/StockKernelATickData.h"

#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "markets/stock/OCSKernelEntity.h"
#include "markets/stock/StockKernelEntity.h"
#include "markets/stock/StockKernelACurStatusData.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace N_ApKernel::N_Kernel {

bool bSplitBackFillRange(const char* pszRange, int32_t& iFirst, int32_t& iLast) {
    if (!pszRange) return false;
    std::vector<std::string> v;
    std::string s(pszRange), sPart;
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == ',') {
            if (!sPart.empty()) v.push_back(sPart);
            sPart.clear();
        } else {
            sPart += s[i];
        }
    }
    if (v.size() != 2) return false;
    iFirst = std::atoi(v[0].c_str());
    iLast = std::atoi(v[1].c_str());
    return true;
}

void vWriteBackFillRequest(C_DataSetTable& t, const uint8_t* pBytes, int iLength) {
    if (t.pBody()) t.pBody()->vClear();
    C_DataSetTableRef r(&t);
    r.bAddBinaryColumn("補Tick封包結構");
    r.bAddInt32Column("結構長度");
    C_DataSetRow tRow = t.tBegin();
    tRow.vAppendRow();
    tRow.tGetCell("補Tick封包結構").vSetBinary(pBytes, iLength);
    tRow.tGetCell("結構長度").vSetInt32(iLength);
}

void vDescribeTickSeries(C_DataSet& tDataSet, const T_StockInfoKeys& tKey, const std::string& sName,
                         const std::string& sRange) {
    C_DataSetTable* t = tDataSet.pTable("C_Tick");
    if (!t) return;
    C_DataSetTableRef r(t);
    for (const char* psz : {"strKey", "TickName", "Command"}) r.bAddStringColumn(psz, "");
    C_DataSetRow tRow = t->tBegin();
    tRow.vAppendRow();
    tRow.tGetCell("strKey").vSetString(T_StockInfoKeys::sKeyText(tKey));
    tRow.tGetCell("TickName").vSetString(sName);
    tRow.tGetCell("Command").vSetString(sRange);
}

template <typename Key, typename Tick, typename Manager, typename Entity>
bool T_StockKernelATickBase<Key, Tick, Manager, Entity>::bAttach(N_ApKernel::C_Kernel* pKernel, Entity* pEntity,
                                                                 const T_StockInfoKeys& tKey, Manager* pManager,
                                                                 uint8_t bySSB) {
    std::memset(&m_tKey, 0, sizeof m_tKey);
    const uint8_t* pRow = pEntity ? pEntity->pFindRow(tKey) : nullptr;
    if (!pRow) {
        iBugOut(0, "%s", pEntity ? pEntity->pszNoRowTrace() : "[StkAKernel] 上市的key找不到cur");
        return false;
    }
    // The 43-byte keys keep the commodity key's first nine bytes.
    std::memcpy(m_tKey.abyKey, tKey.abyKey, sizeof m_tKey.abyKey);
    std::memcpy(m_tKey.szID, pRow + N_XnameRow::kCode, 10);
    std::memcpy(m_tKey.szName, pRow + N_XnameRow::kSecondCode, 10);
    m_tKey.byMonth = pEntity->byMonth();
    m_tKey.byDay = pEntity->byDay();
    if constexpr (requires { m_tKey.byTickKind; }) m_tKey.byTickKind = bySSB;
    m_pKernel = pKernel;
    m_pEntity = pEntity;
    m_pManager = pManager;
    return true;
}

template <typename Key, typename Tick, typename Manager, typename Entity>
bool T_StockKernelATickBase<Key, Tick, Manager, Entity>::bFollowTradeDate() {
    if (!m_pEntity || m_pTicks) return false;
    const uint8_t byMonth = m_pEntity->byMonth(), byDay = m_pEntity->byDay();
    if (byMonth == m_tKey.byMonth && byDay == m_tKey.byDay) return false;
    m_tKey.byMonth = byMonth;
    m_tKey.byDay = byDay;
    return true;
}

template <typename Key, typename Tick, typename Manager, typename Entity>
void T_StockKernelATickBase<Key, Tick, Manager, Entity>::vDescribe(C_DataSet& tDataSet) {
    if (!m_pKernel) return;
    T_StockInfoKeys k;
    std::memcpy(k.abyKey, m_tKey.abyKey, sizeof m_tKey.abyKey);
    vDescribeTickSeries(tDataSet, k, m_sTickKind, m_sRange);
}

template <typename Key, typename Manager, typename Entity>
void T_StockTradeTickData<Key, Manager, Entity>::vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) {
    int32_t iFirst, iLast;
    if (!bSplitBackFillRange(pszRange, iFirst, iLast)) return;
    uint8_t ab[8] = {byBackFillMarket(), 0x54};
    std::memcpy(ab + 2, this->m_tKey.abyKey, 2);
    const int16_t i1 = static_cast<int16_t>(iFirst), i2 = static_cast<int16_t>(iLast);
    std::memcpy(ab + 4, &i1, 2);
    std::memcpy(ab + 6, &i2, 2);
    vWriteBackFillRequest(tTable, ab, sizeof ab);
}

template <typename Key, typename Manager>
void T_StockBalanceTickData<Key, Manager>::vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) {
    int32_t iFirst, iLast;
    if (!bSplitBackFillRange(pszRange, iFirst, iLast)) return;
    uint8_t ab[11] = {0x9F};
    std::memcpy(ab + 1, this->m_tKey.abyKey, 2);
    std::memcpy(ab + 3, &iFirst, 4);
    std::memcpy(ab + 7, &iLast, 4);
    vWriteBackFillRequest(tTable, ab, sizeof ab);
}

template struct T_StockKernelATickBase<T_StkAKeyWithIDName, NTick::NKernel::T_ComboTick, C_StkATickManager>;
template struct T_StockKernelATickBase<T_StkAKeyWithIDName, T_ComboSSBTick, C_StkASSBTickManager>;
template struct T_StockKernelATickBase<T_StkBKeyWithIDName, NTick::NKernel::T_ComboTick, C_StkBTickManager>;
template struct T_StockKernelATickBase<T_StkBKeyWithIDName, T_ComboSSBTick, C_StkBSSBTickManager>;
template struct T_StockKernelATickBase<T_StkCKeyWithIDName, NTick::NKernel::T_ComboTick, C_StkCTickManager>;
template struct T_StockTradeTickData<T_StkAKeyWithIDName, C_StkATickManager>;
template struct T_StockTradeTickData<T_StkCKeyWithIDName, C_StkCTickManager>;
template struct T_StockKernelATickBase<NTick::NKernel::T_OldStockInfoKeysWithNameID, NTick::NKernel::T_ComboTick,
                                       NTick::NKernel::C_GenericKernelTickManager, C_OCSKernelEntity>;
template struct T_StockTradeTickData<NTick::NKernel::T_OldStockInfoKeysWithNameID,
                                     NTick::NKernel::C_GenericKernelTickManager, C_OCSKernelEntity>;
template struct T_StockTradeTickData<T_StkBKeyWithIDName, C_StkBTickManager>;
template struct T_StockBalanceTickData<T_StkAKeyWithIDName, C_StkASSBTickManager>;
template struct T_StockBalanceTickData<T_StkBKeyWithIDName, C_StkBSSBTickManager>;

namespace {

using N_ApKernel::T_TickData;

// A trade-tick field at its 32-bit position; SSB fields over 12-byte ticks.
struct T_TradeItem : N_ApKernel::T_TickStructItem {
    T_TradeItem(const char* pszName, int iField) : T_TickStructItem(pszName, "Int32"), m_iField(iField) {}
    int32_t iGetInt32(T_TickData* p, int i) override {
        const NTick::NKernel::T_ComboTick* pk = nullptr;
        if (auto* a = dynamic_cast<T_StockKernelATickData*>(p)) pk = &a->rTickAt(i);
        if (auto* b = dynamic_cast<T_StockKernelBTickData*>(p)) pk = &b->rTickAt(i);
        if (auto* c = dynamic_cast<T_StockKernelCTickData*>(p)) pk = &c->rTickAt(i);
        if (auto* o = dynamic_cast<T_OCSKernel_TickData*>(p)) pk = &o->rTickAt(i);
        if (!pk) return 0;
        const NTick::NKernel::T_ComboTick& k = *pk;
        const int32_t a[5] = {k.lTime, k.lBid, k.lAsk, k.lDeal, k.lVolume};
        return a[m_iField];
    }
    int m_iField;
};

struct T_SSBItem : N_ApKernel::T_TickStructItem {
    T_SSBItem(const char* pszName, int iField) : T_TickStructItem(pszName, "Int32"), m_iField(iField) {}
    int32_t iGetInt32(T_TickData* p, int i) override {
        const T_ComboSSBTick* pk = nullptr;
        if (auto* a = dynamic_cast<T_StockKernelASSBTickData*>(p)) pk = &a->rTickAt(i);
        if (auto* b = dynamic_cast<T_StockKernelBSSBTickData*>(p)) pk = &b->rTickAt(i);
        if (!pk) return 0;
        const T_ComboSSBTick& k = *pk;
        return m_iField == 0 ? k.lTime : k.lBalance;
    }
    int m_iField;
};

// The layout's items by position.
struct T_Item0 : T_TradeItem { T_Item0() : T_TradeItem("時間", 0) {} };
struct T_Item1 : T_TradeItem { T_Item1() : T_TradeItem("委買價", 1) {} };
struct T_Item2 : T_TradeItem { T_Item2() : T_TradeItem("委賣價", 2) {} };
struct T_Item3 : T_TradeItem { T_Item3() : T_TradeItem("成交價", 3) {} };
struct T_Item4 : T_TradeItem { T_Item4() : T_TradeItem("成交量", 4) {} };
struct T_Item5 : T_SSBItem { T_Item5() : T_SSBItem("借券可賣餘額時間", 0) {} };
struct T_Item6 : T_SSBItem { T_Item6() : T_SSBItem("借券可賣餘額", 1) {} };

}  // namespace

C_StockKernelATickStructInfo::C_StockKernelATickStructInfo() {
    iAddItem(std::make_unique<T_Item0>());
    iAddItem(std::make_unique<T_Item1>());
    iAddItem(std::make_unique<T_Item2>());
    iAddItem(std::make_unique<T_Item3>());
    iAddItem(std::make_unique<T_Item4>());
    iAddItem(std::make_unique<T_Item5>());
    iAddItem(std::make_unique<T_Item6>());
}

C_StockKernelCTickStructInfo::C_StockKernelCTickStructInfo() {
    iAddItem(std::make_unique<T_Item0>());
    iAddItem(std::make_unique<T_Item1>());
    iAddItem(std::make_unique<T_Item2>());
    iAddItem(std::make_unique<T_Item3>());
    iAddItem(std::make_unique<T_Item4>());
}

}  // namespace N_ApKernel::N_Kernel
