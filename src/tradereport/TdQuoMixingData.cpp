#include "tradereport/TdQuoMixingData.h"

#include "kernel/Commodity.h"

#include <algorithm>
#include <cstdio>

namespace N_TdQuoMixing {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::GRID_NO_COLOR;

namespace {

const char* const kTdQuoFieldNames[T_TdQuoRow::kFieldCount] = {
    "小數位數", "參考價", "成交價", "委買價一", "委賣價一", "漲停價", "跌停價", "現成交量", "總成交量", "委買量", "委賣量",
    "最高價", "最低價"};

constexpr int32_t kTdQuoMarketPrice = 999999;

T_TdQuoRow& rTdQuoRow(void* p) { return *static_cast<T_TdQuoRow*>(p); }

void vTdQuoCell(T_CellInfo* p, std::string s, int32_t iColor) {
    p->strData = std::move(s);
    p->iTextColor = iColor;
    p->iTextColorKind = 0;
    p->iBackColor = 0;
    p->iBackColorKind = GRID_NO_COLOR;
}

std::string sTdQuoInt(int32_t i) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%d", i);
    return sz;
}

// A column that reads one field of the row's record.
class C_TdQuoItem : public C_GridView::I_Item {
public:
    explicit C_TdQuoItem(const char* pszName, bool bTested = true) : I_Item(pszName), m_bTested(bTested) {}
    bool bIsChanged(void* pRow, int32_t) override {
        if (!m_bTested || !pRow) return false;
        T_TdQuoRow& r = rTdQuoRow(pRow);
        const int32_t i = r.iItemIndex(m_iData, m_sName);
        return i >= 0 && r.oCur.bGetFieldToDataSet(i);
    }

protected:
    // The row's int value of the column's field; 0 when missing.
    int32_t iFieldValue(T_TdQuoRow& r) {
        const int32_t i = r.iItemIndex(m_iData, m_sName);
        return i >= 0 ? r.oCur.iGetInt32ByIndex(i) : 0;
    }
    bool m_bTested;
};

// A column whose cell is the price cell of its field.
class C_TdQuoPriceItem : public C_TdQuoItem {
public:
    using C_TdQuoItem::C_TdQuoItem;
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        T_TdQuoRow& r = rTdQuoRow(pRow);
        r.vGetPriceCell(iFieldValue(r), p);
    }
};

// A column of the field's int written "%d".
class C_TdQuoCountItem : public C_TdQuoItem {
public:
    using C_TdQuoItem::C_TdQuoItem;
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        vTdQuoCell(p, sTdQuoInt(iFieldValue(rTdQuoRow(pRow))), 15);
    }
};

// A column of the field's text, not tested for changes.
class C_TdQuoTextItem : public C_TdQuoItem {
public:
    explicit C_TdQuoTextItem(const char* pszName) : C_TdQuoItem(pszName, false) {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override { vTdQuoCell(p, rTdQuoRow(pRow).sText(m_sName), 15); }
};

// The best bid or ask: "市價" at the market-price mark.
class C_TdQuoBestItem : public C_TdQuoItem {
public:
    C_TdQuoBestItem(const char* pszName, int32_t iMarketColor) : C_TdQuoItem(pszName), m_iMarketColor(iMarketColor) {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        T_TdQuoRow& r = rTdQuoRow(pRow);
        const int32_t v = iFieldValue(r);
        if (v == kTdQuoMarketPrice) vTdQuoCell(p, "市價", m_iMarketColor);
        else r.vGetPriceCell(v, p);
    }

private:
    int32_t m_iMarketColor;
};

}  // namespace

// ---- the row ---------------------------------------------------------------------------

void T_TdQuoRow::vFindFieldIndexes() {
    for (int i = 0; i < kFieldCount; ++i) aiIndex[i] = oCur.iGetIndexByName(kTdQuoFieldNames[i]);
}

int32_t T_TdQuoRow::iValue(E_Field e) const { return aiIndex[e] < 0 ? 0 : oCur.iGetInt32ByIndex(aiIndex[e]); }

int32_t T_TdQuoRow::iItemIndex(int32_t iSlot, const std::string& sName) {
    if (iSlot < 0 || iSlot >= kItemSlots) return oCur.iGetIndexByName(sName);
    if (aiItemIndex[iSlot] == -2) aiItemIndex[iSlot] = oCur.iGetIndexByName(sName);
    return aiItemIndex[iSlot];
}

std::string T_TdQuoRow::szFormatPrice(int32_t iValue, int32_t& iColor) {
    // Decimals beyond nine would not fit any price text: a damaged record.
    const int32_t d = std::clamp<int32_t>(this->iValue(kDecimals), 0, 9);
    const int32_t r = this->iValue(kReference);
    iColor = iValue == r ? 15 : iValue > r ? 12 : 11;
    char sz[24];
    std::snprintf(sz, sizeof sz, "%0*ld", int(d + 1 + (iValue < 0 ? 1 : 0)), long(iValue));
    std::string s = sz;
    if (d > 0 && s.size() >= size_t(d))
        for (size_t i = s.size() - size_t(d); i < s.size(); ++i) s[i] = char(s[i] - 0x20);
    return s;
}

void T_TdQuoRow::vGetPriceCell(int32_t v, T_CellInfo* p) {
    if (v == 0) {
        p->strData.clear();
        p->iTextColor = 0;
        p->iBackColor = 0;
        p->iTextColorKind = 0;
        p->iBackColorKind = 0;
        return;
    }
    int32_t iColor = 15;
    p->strData = szFormatPrice(v, iColor);
    const int32_t u = iValue(kLimitUp), d = iValue(kLimitDown);
    p->iTextColorKind = 0;
    p->iBackColorKind = 0;
    if (u != 0 && v >= u) {
        p->iTextColor = 14;
        p->iBackColor = 12;
    } else if (d != 0 && v <= d) {
        p->iTextColor = 14;
        p->iBackColor = 9;
    } else {
        p->iTextColor = iColor;
        p->iBackColor = 0;
    }
}

// ---- the columns -----------------------------------------------------------------------

class C_TdQuoMixingData::C_Item0 : public C_GridView::I_Item {
public:
    C_Item0() : I_Item("名稱") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) override {
        const T_TdQuoRow& r = rTdQuoRow(pRow);
        const int32_t c = r.byKind1 ? 10 : (r.byFutureA || r.byFutureB || r.byKind2) ? 15 : 14;
        vTdQuoCell(p, r.sText("名稱"), bSelected ? 2 : c);
    }
};

class C_TdQuoMixingData::C_Item1 : public C_TdQuoBestItem {
public:
    C_Item1() : C_TdQuoBestItem("委買價一", 12) {}
};
class C_TdQuoMixingData::C_Item2 : public C_TdQuoBestItem {
public:
    C_Item2() : C_TdQuoBestItem("委賣價一", 11) {}
};

class C_TdQuoMixingData::C_Item3 : public C_TdQuoPriceItem {
public:
    C_Item3() : C_TdQuoPriceItem("成交價") {}
    // The answer also tells the change column that the price moved.
    bool bIsChanged(void* pRow, int32_t i) override {
        const bool b = C_TdQuoPriceItem::bIsChanged(pRow, i);
        if (pRow) {
            T_TdQuoRow& r = rTdQuoRow(pRow);
            r.byPriceChanged = b ? 1 : 0;
            r.byChangeShown = 0;
        }
        return b;
    }
};

class C_TdQuoMixingData::C_Item4 : public C_TdQuoItem {
public:
    C_Item4() : C_TdQuoItem("現成交量") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        T_TdQuoRow& r = rTdQuoRow(pRow);
        const int64_t llMid = (int64_t(r.iValue(T_TdQuoRow::kBid)) + r.iValue(T_TdQuoRow::kAsk)) / 2;
        vTdQuoCell(p, sTdQuoInt(iFieldValue(r)), llMid < r.iValue(T_TdQuoRow::kLast) ? 12 : 11);
    }
};

class C_TdQuoMixingData::C_Item5 : public C_TdQuoCountItem {
public:
    C_Item5() : C_TdQuoCountItem("總成交量") {}
};
class C_TdQuoMixingData::C_Item6 : public C_TdQuoCountItem {
public:
    C_Item6() : C_TdQuoCountItem("委買量一") {}
};
class C_TdQuoMixingData::C_Item7 : public C_TdQuoCountItem {
public:
    C_Item7() : C_TdQuoCountItem("委賣量一") {}
};
class C_TdQuoMixingData::C_Item8 : public C_TdQuoTextItem {
public:
    C_Item8() : C_TdQuoTextItem("代碼") {}
};
class C_TdQuoMixingData::C_Item9 : public C_TdQuoPriceItem {
public:
    C_Item9() : C_TdQuoPriceItem("最高價") {}
};
class C_TdQuoMixingData::C_Item10 : public C_TdQuoPriceItem {
public:
    C_Item10() : C_TdQuoPriceItem("最低價") {}
};

class C_TdQuoMixingData::C_Item11 : public C_TdQuoPriceItem {
public:
    C_Item11() : C_TdQuoPriceItem("參考價") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool b) override {
        C_TdQuoPriceItem::vGetCellInfo(pRow, p, b);
        p->iTextColor = 15;
        p->iTextColorKind = 0;
        p->iBackColor = 0;
        p->iBackColorKind = 0;
    }
};

class C_TdQuoMixingData::C_Item12 : public C_TdQuoCountItem {
public:
    C_Item12() : C_TdQuoCountItem("昨收量") {}
};
class C_TdQuoMixingData::C_Item14 : public C_TdQuoCountItem {
public:
    C_Item14() : C_TdQuoCountItem("內盤量") {}
};
class C_TdQuoMixingData::C_Item15 : public C_TdQuoCountItem {
public:
    C_Item15() : C_TdQuoCountItem("外盤量") {}
};
class C_TdQuoMixingData::C_Item16 : public C_TdQuoTextItem {
public:
    C_Item16() : C_TdQuoTextItem("輸入碼") {}
};

// The change against the reference; it flashes with the last price.
class C_TdQuoMixingData::C_Item17 : public C_GridView::I_Item {
public:
    C_Item17() : I_Item("漲跌") {}
    ~C_Item17() override = default;
    bool bIsChanged(void* pRow, int32_t) override {
        if (!pRow) return false;
        T_TdQuoRow& r = rTdQuoRow(pRow);
        if (!r.byPriceChanged) return false;
        if (!r.byChangeShown) r.byChangeShown = 1;
        else r.byPriceChanged = 0;
        return true;
    }
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        T_TdQuoRow& r = rTdQuoRow(pRow);
        const int32_t last = r.iValue(T_TdQuoRow::kLast), ref = r.iValue(T_TdQuoRow::kReference);
        vTdQuoCell(p, "", 15);
        if (last == 0 || ref == 0) return;
        const int64_t llDiff = int64_t(last) - ref;
        if (llDiff == 0) return;
        int32_t iIgnored = 0;
        const int32_t iDiff = int32_t(std::clamp<int64_t>(llDiff, INT32_MIN + 1, INT32_MAX));
        const std::string s = r.szFormatPrice(iDiff, iIgnored);
        if (iDiff > 0) vTdQuoCell(p, "+" + s, 12);
        else vTdQuoCell(p, s, 11);
    }
};

class C_TdQuoMixingData::C_Item18 : public C_TdQuoPriceItem {
public:
    C_Item18() : C_TdQuoPriceItem("開盤價") {}
};
class C_TdQuoMixingData::C_Item19 : public C_TdQuoPriceItem {
public:
    C_Item19() : C_TdQuoPriceItem("漲停價") {}
};
class C_TdQuoMixingData::C_Item20 : public C_TdQuoPriceItem {
public:
    C_Item20() : C_TdQuoPriceItem("跌停價") {}
};
class C_TdQuoMixingData::C_Item21 : public C_TdQuoPriceItem {
public:
    C_Item21() : C_TdQuoPriceItem("停板量") {}
};

// ---- the row source --------------------------------------------------------------------

C_TdQuoMixingData::C_TdQuoMixingData() {
    m_vItems = {new C_Item0,  new C_Item1,  new C_Item2,  new C_Item3,  new C_Item4,  new C_Item5,  new C_Item6,
                new C_Item7,  new C_Item8,  new C_Item9,  new C_Item10, new C_Item11, new C_Item12, new C_Item14,
                new C_Item15, new C_Item16, new C_Item17, new C_Item18, new C_Item19, new C_Item20, new C_Item21};
    for (size_t i = 0; i < m_vItems.size(); ++i) m_vItems[i]->m_iData = int32_t(i);
}

C_TdQuoMixingData::~C_TdQuoMixingData() {
    m_vSortIndex.clear();
    m_vRows.clear();
}

void C_TdQuoMixingData::vSetCommodities(const std::vector<T_StockInfoKeys>& vKeys) {
    m_vRows.clear();
    m_vSortIndex.clear();
    m_vKeys = vKeys;
    if (vKeys.empty()) return;
    m_vRows.resize(vKeys.size());
    T_TdQuoRow tTemplate;
    tTemplate.vFindFieldIndexes();
    for (size_t i = 0; i < vKeys.size(); ++i) {
        C_Commodity c(vKeys[i]);
        if (!c.bIsValid()) continue;
        T_TdQuoRow& r = m_vRows[i];
        r = tTemplate;
        c.oGetCurStatus(r.oCur);
        r.vFindFieldIndexes();
        r.byFutureA = c.bIsTwiFutures() ? 1 : 0;
        r.byFutureB = c.bIsTfeFutures() ? 1 : 0;
        const int32_t iKind = c.iGetOldKind();
        r.byKind2 = iKind == 2 ? 1 : 0;
        r.byKind1 = iKind == 1 ? 1 : 0;
    }
}

int64_t llTdQuoSortValue(const T_TdQuoRow& r, const std::string& sKey) {
    if (sKey == "漲跌" || sKey == "漲跌幅") {
        const int64_t p = r.iValue(T_TdQuoRow::kLast), ref = r.iValue(T_TdQuoRow::kReference);
        if (p == 0 || ref == 0) return 0;
        return sKey == "漲跌" ? p - ref : (p - ref) * 10000 / ref;
    }
    return r.iValueOf(sKey);
}

bool C_TdQuoMixingData::bSortRows(const std::string& sKey) {
    if (sKey == "名稱" || m_vRows.empty()) return false;
    m_vSortIndex.clear();
    std::vector<std::pair<int32_t, int64_t>> v;
    v.reserve(m_vRows.size());
    for (size_t i = 0; i < m_vRows.size(); ++i) v.emplace_back(int32_t(i), llTdQuoSortValue(m_vRows[i], sKey));
    // Equal values keep list order (any order would do; this one is steady).
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    m_vSortIndex.reserve(v.size());
    for (const auto& e : v) m_vSortIndex.push_back(e.first);
    return true;
}

void* C_TdQuoMixingData::pGetRow(int32_t iIndex) {
    if (iIndex < 0 || iIndex >= iGetRowCount()) return nullptr;
    if (!m_vSortIndex.empty()) {
        if (size_t(iIndex) >= m_vSortIndex.size()) return nullptr;
        const int32_t i = m_vSortIndex[size_t(iIndex)];
        return i >= 0 && i < iGetRowCount() ? &m_vRows[size_t(i)] : nullptr;
    }
    return &m_vRows[size_t(iIndex)];
}

}  // namespace N_TdQuoMixing
