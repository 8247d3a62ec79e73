/*
 * Supplies the spread list's grid with rows and cells. C_SpreadData takes the keys of the kernel
 * "價差" once, attaches a handle to each and keeps keys, rows and display order matched by index.
 * The grid gets a row from pGetRow and passes it to the column items, which read the field they
 * are named after through the row's handle. Price and volume cells go on to the two format
 * functions, which find further fields through indexes remembered in the row.
 */
#include "screens/derivatives/SpreadQuoteData.h"

#include "kernel/ApKernel.h"
#include "kernel/CommodityPush.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace N_SpreadQuote {

namespace {

// In the order of the enum in T_PriceFieldIndex, whose values index this table; a field added to
// one needs its name at the same place in the other.
const char* const kFieldNames[T_PriceFieldIndex::kCount] = {"小數位數", "參考價",  "成交價", "委買價一",
                                                            "委賣價一", "漲停價", "跌停價"};

void vLookUp(const N_ApKernel::C_CurStatus& h, std::array<int32_t, T_PriceFieldIndex::kCount>& a,
             std::initializer_list<int> fields) {
    // Names are looked up only for indexes still at -1, so repeated drawing of a row costs no
    // search once they are found. A field that stays at -1 is tried again on the next call.
    for (int f : fields)
        if (a[static_cast<size_t>(f)] == -1) a[static_cast<size_t>(f)] = h.iGetIndexByName(kFieldNames[f]);
}

enum E_CellKind { CELL_TEXT, CELL_PRICE, CELL_TOTAL, CELL_VOLUME };

// One column: its field, how its cell is printed, its text colour (text and
// whole-number cells) and whether it answers a change test.
class C_SpreadItem : public C_GridView::I_Item {
public:
    // iColor matters only for text and total cells; the price and volume formatters choose their
    // own colour, so those columns pass 0.
    C_SpreadItem(const char* pszField, E_CellKind eKind, int32_t iColor, bool bChangeTest)
        : I_Item(pszField), m_eKind(eKind), m_iColor(iColor), m_bChangeTest(bChangeTest) {}
    // False without a change test or a row; otherwise the row's handle answers for this column's
    // field alone.
    bool bIsChanged(void* pRow, int32_t) override {
        auto* r = static_cast<T_SpreadQuoteRow*>(pRow);
        if (!m_bChangeTest || !r) return false;
        return r->oHandle.bGetFieldToDataSet(r->oHandle.iGetIndexByName(m_sName));
    }
    // The kinds and the back colour are reset first, because the text and total cells set nothing
    // but their text and text colour.
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        auto* r = static_cast<T_SpreadQuoteRow*>(pRow);
        if (!r || !pInfo) return;
        pInfo->iTextColorKind = 0;
        pInfo->iBackColorKind = 0;
        pInfo->iBackColor = 0;
        switch (m_eKind) {
        case CELL_TEXT:
            pInfo->strData = r->oHandle.sGetTextByName(m_sName, "");
            pInfo->iTextColor = m_iColor;
            break;
        case CELL_TOTAL:
            pInfo->strData = std::to_string(r->oHandle.iGetInt32ByName(m_sName));
            pInfo->iTextColor = m_iColor;
            break;
        case CELL_PRICE:
            vFormatSpreadPriceCell(r->tIndex, r->oHandle.iGetInt32ByName(m_sName), &r->oHandle, *pInfo);
            break;
        case CELL_VOLUME:
            vFormatSpreadVolumeCell(r->tIndex, r->oHandle.iGetInt32ByName(m_sName), &r->oHandle, *pInfo);
            break;
        }
    }

private:
    E_CellKind m_eKind;
    int32_t m_iColor;
    bool m_bChangeTest;
};

// The twelve columns under the names the grid binds them by.
class Item_Name : public C_SpreadItem {
public:
    Item_Name() : C_SpreadItem("名稱", CELL_TEXT, 15, false) {}
};
class Item_Buy : public C_SpreadItem {
public:
    Item_Buy() : C_SpreadItem("委買價一", CELL_PRICE, 0, true) {}
};
class Item_Sell : public C_SpreadItem {
public:
    Item_Sell() : C_SpreadItem("委賣價一", CELL_PRICE, 0, true) {}
};
class Item_Trade : public C_SpreadItem {
public:
    Item_Trade() : C_SpreadItem("成交價", CELL_PRICE, 0, true) {}
};
// Bound to 總成交量, a total volume printed as a plain whole number.
class Item_AllMoney : public C_SpreadItem {
public:
    Item_AllMoney() : C_SpreadItem("總成交量", CELL_TOTAL, 15, true) {}
};
class Item_Hight : public C_SpreadItem {
public:
    Item_Hight() : C_SpreadItem("最高價", CELL_PRICE, 0, true) {}
};
class Item_Low : public C_SpreadItem {
public:
    Item_Low() : C_SpreadItem("最低價", CELL_PRICE, 0, true) {}
};
class Item_ID : public C_SpreadItem {
public:
    Item_ID() : C_SpreadItem("代碼", CELL_TEXT, 7, false) {}
};
class Item_Open : public C_SpreadItem {
public:
    Item_Open() : C_SpreadItem("開盤價", CELL_PRICE, 0, true) {}
};
// The only price column without a change test.
class Item_Ref : public C_SpreadItem {
public:
    Item_Ref() : C_SpreadItem("參考價", CELL_PRICE, 0, false) {}
};
class Item_OI : public C_SpreadItem {
public:
    Item_OI() : C_SpreadItem("未平倉量", CELL_TOTAL, 15, true) {}
};
// Bound to 現成交量; its colour comes from the trade's place between bid and ask, not from a fixed
// value.
class Item_Money : public C_SpreadItem {
public:
    Item_Money() : C_SpreadItem("現成交量", CELL_VOLUME, 0, true) {}
};

// Null when there is no lookup manager or no such kernel; both callers treat that as a list
// without spreads.
N_ApKernel::C_Kernel* pSpreadKernel() {
    N_ApKernel::C_ApKernel* pManager = N_ApKernel::pGetLookupManager();
    return pManager ? pManager->pFindKernel("價差") : nullptr;
}

}  // namespace

void T_PriceFieldIndex::vResolveLimits(const N_ApKernel::C_CurStatus& h) {
    vLookUp(h, aiIndex, {kDecimals, kReference, kLimitUp, kLimitDown});
}

void T_PriceFieldIndex::vResolve(const N_ApKernel::C_CurStatus& h) {
    vLookUp(h, aiIndex, {kReference, kTrade, kBid, kAsk});
}

int32_t T_PriceFieldIndex::iRead(const N_ApKernel::C_CurStatus& h, int iField) const {
    const int32_t i = aiIndex[static_cast<size_t>(iField)];
    return i < 0 ? 0 : h.iGetInt32ByIndex(i);
}

void vFormatSpreadPriceCell(T_PriceFieldIndex& t, int32_t v, N_ApKernel::C_CurStatus* p, T_CellInfo& c) {
    if (!p) return;
    t.vResolveLimits(*p);
    // A decimal count outside 0..9 is a damaged record: no compact digits.
    int32_t d = t.iRead(*p, T_PriceFieldIndex::kDecimals);
    if (d < 0 || d > 9) d = 0;
    c.iTextColorKind = 0;
    c.iBackColorKind = 0;
    if (v == kNoValue) {
        c.strData.clear();
        c.iTextColor = 0;
        c.iBackColor = 0;
        return;
    }
    char szFormat[16];
    // Pads to at least d + 1 digits, so a digit always stands before the compact ones. With d = 2,
    // 5 gives "+005" and 0 gives "000"; for -5 the width is one more because printf counts the
    // minus sign, giving "-005".
    std::snprintf(szFormat, sizeof szFormat, v > 0 ? "+%%0%dd" : "%%0%dd", v < 0 ? d + 2 : d + 1);
    char sz[32];
    std::snprintf(sz, sizeof sz, szFormat, v);
    // The last d characters (never more than there are) become compact digits.
    const size_t n = std::strlen(sz);
    // Taking 0x20 from a digit's code moves '0' to '9' onto 0x10 to 0x19, the compact digits. With
    // 1234 and d = 2, "+1234" keeps "+12" and changes the last two.
    for (size_t i = n - std::min<size_t>(static_cast<size_t>(d), n); i < n; ++i) sz[i] = static_cast<char>(sz[i] - 0x20);
    c.strData = sz;
    c.iBackColor = 0;
    if (v == 0) {
        c.iTextColor = 15;
    } else if (v > 0) {
        const int32_t iUp = t.iRead(*p, T_PriceFieldIndex::kLimitUp);
        // A limit of 0 means none is known, so it never marks a price; the same holds for the
        // lower limit below.
        const bool bLimit = iUp != 0 && v == iUp;
        c.iTextColor = bLimit ? 14 : 12;
        c.iBackColor = bLimit ? 4 : 0;
    } else {
        const int32_t iDown = t.iRead(*p, T_PriceFieldIndex::kLimitDown);
        const bool bLimit = iDown != 0 && v == iDown;
        c.iTextColor = bLimit ? 14 : 11;
        c.iBackColor = bLimit ? 9 : 0;
    }
}

void vFormatSpreadVolumeCell(T_PriceFieldIndex& t, int32_t v, N_ApKernel::C_CurStatus* p, T_CellInfo& c) {
    if (!p) return;
    t.vResolve(*p);
    c.strData = v == 0 ? std::string() : std::to_string(v);
    const int32_t iTrade = t.iRead(*p, T_PriceFieldIndex::kTrade);
    const int32_t iBid = t.iRead(*p, T_PriceFieldIndex::kBid);
    const int32_t iAsk = t.iRead(*p, T_PriceFieldIndex::kAsk);
    c.iTextColorKind = 0;
    c.iBackColorKind = 0;
    c.iBackColor = 0;
    // A missing trade or bid is settled before a missing ask. With all three present the nearer
    // side decides: bid 10, trade 11, ask 15 compares 4 > 1 and gives 11, while bid 10, trade 12,
    // ask 14 is a tie and gives 12.
    if (iTrade == 0 || iBid == 0) c.iTextColor = 11;
    else if (iAsk == 0) c.iTextColor = 12;
    else c.iTextColor = iAsk - iTrade > iTrade - iBid ? 11 : 12;
}

// Asks the kernel anew on each call, so the result can differ from m_vKeys, which is filled once
// at construction.
std::vector<T_StockInfoKeys> vSpreadKeys() {
    std::vector<T_StockInfoKeys> v;
    if (N_ApKernel::C_Kernel* k = pSpreadKernel()) k->vGetAllKeys(v, "", "");
    return v;
}

C_SpreadData::C_SpreadData() {
    // Created before the kernel test, so a grid without the kernel still has its columns, only no
    // rows.
    m_vItems = {new Item_Name, new Item_Buy, new Item_Sell, new Item_Trade, new Item_AllMoney, new Item_Hight,
                new Item_Low,  new Item_ID,  new Item_Open, new Item_Ref,   new Item_OI,       new Item_Money};
    N_ApKernel::C_Kernel* pKernel = pSpreadKernel();
    if (!pKernel) return;
    pKernel->vGetAllKeys(m_vKeys, "", "");
    m_vRows.reserve(m_vKeys.size());
    for (size_t i = 0; i < m_vKeys.size(); ++i) {
        bRegisterCommodityPush(m_vKeys[i]);
        // The display order starts as 0, 1, 2 and so on, the kernel's own order; sorting moves
        // these numbers, never the rows or keys.
        m_vOrder.push_back(static_cast<int32_t>(i));
        T_SpreadQuoteRow r;
        r.oHandle.vAttach(pKernel, m_vKeys[i]);
        m_vRows.push_back(r);
    }
}

C_SpreadData::~C_SpreadData() = default;

// With m_bUseOrder set, the display index goes through m_vOrder: for the order {2, 0, 1}, index 0
// gives row 2. An index out of range, before or after that step, gives null.
void* C_SpreadData::pGetRow(int32_t iIndex) {
    const int32_t n = iGetRowCount();
    if (iIndex < 0 || iIndex >= n) return nullptr;
    if (!m_bUseOrder) return &m_vRows[static_cast<size_t>(iIndex)];
    if (iIndex >= static_cast<int32_t>(m_vOrder.size())) return nullptr;
    const int32_t r = m_vOrder[static_cast<size_t>(iIndex)];
    return r >= 0 && r < n ? &m_vRows[static_cast<size_t>(r)] : nullptr;
}

// Goes through m_vOrder whatever m_bUseOrder says. With three rows, index 7 gives the key of the
// last shown row, where pGetRow would return null.
bool C_SpreadData::bGetRowKey(int32_t iIndex, T_StockInfoKeys& tKey) const {
    if (m_vOrder.empty() || m_vKeys.empty()) return false;
    const int32_t j = std::min(std::max(iIndex, 0), static_cast<int32_t>(m_vOrder.size()) - 1);
    const int32_t k = std::min(std::max(m_vOrder[static_cast<size_t>(j)], 0), static_cast<int32_t>(m_vKeys.size()) - 1);
    tKey = m_vKeys[static_cast<size_t>(k)];
    return true;
}

}  // namespace N_SpreadQuote
