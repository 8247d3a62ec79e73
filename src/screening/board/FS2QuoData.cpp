/*
 * Turns stock keys into quote rows and draws them through 19 column objects that a grid asks for
 * change tests and cell contents. A load resolves each key once into a current-status handle plus
 * field indexes; from then on the columns read the values through those indexes, so a redraw needs
 * no lookup by name. The columns keep no data per row: what one change test must tell another is
 * held in flags on the row itself, which makes the order of the tests matter. Zero or an
 * unresolved index stands for "no value", and the price and ratio columns leave such cells blank.
 * Rows are handed out by display position, through the sort index when there is one.
 */
#include "screening/board/FS2QuoData.h"

#include "foundation/BugOut.h"
#include "gui/FixedPointText.h"
#include "kernel/Commodity.h"
#include "screening/board/FS2CommodityData.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <memory>

namespace N_FS2MixQuo {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_GridCell;
using N_GUI::N_Controls::T_GridViewState;
using N_GUI::N_Controls::T_RowColours;

namespace {

using R = T_FS2QuoRow;

// Replaces the text and sets the text colour, but leaves iBackColor as it was; GRID_NO_COLOR goes
// into the background kind instead.
void vFS2QuoTextCell(T_CellInfo& t, std::string s, int32_t iColor) {
    t.strData = std::move(s);
    t.iTextColor = iColor;
    t.iTextColorKind = 0;
    t.iBackColorKind = GRID_NO_COLOR;
}

// Appends the number to what the cell already holds, so a prefix put there first survives. The
// buffer is enough for the longest value, "-2147483648" with its terminator.
void vFS2QuoIntCell(T_CellInfo& t, int32_t v) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%d", v);
    vFS2QuoTextCell(t, t.strData + sz, 15);
}

// Callers subtract in 64 bits and clamp here, so a difference such as 2147483647 - (-1) ends at
// 2147483647 instead of overflowing.
int32_t iFS2QuoClamp(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// c against b, both nonzero: "+" and the price of the difference in 12,
// the negative price in 11, empty in 15 when equal; an empty cell otherwise.
void vFS2QuoSignedChange(const R& r, int32_t c, int32_t b, T_CellInfo& t) {
    // Zero means no price, so a missing side gives a blank cell rather than the whole other price
    // as a change.
    if (c == 0 || b == 0) {
        vFS2QuoTextCell(t, "", 15);
        return;
    }
    const int32_t e = iFS2QuoClamp(static_cast<int64_t>(c) - b);
    if (e > 0)
        vFS2QuoTextCell(t, "+" + r.szPriceText(e), 12);
    else if (e < 0)
        vFS2QuoTextCell(t, r.szPriceText(e), 11);
    else
        vFS2QuoTextCell(t, "", 15);
}

// The two decimals of a "%.2f" text as compact digits, then "%".
std::string sFS2QuoCompactPercent(const char* pszFormat, float x) {
    // Infinity and NaN give no text at all, not even the percent sign.
    if (!std::isfinite(x)) return {};
    char sz[64];  // any finite float printed with two decimals
    std::snprintf(sz, sizeof sz, pszFormat, static_cast<double>(x));
    N_GUI::vCompactDecimals(sz);
    return std::string(sz) + "%";
}

// Adapts the grid's untyped row pointer to a typed row for the subclasses. A null row counts as
// unchanged and leaves its cell untouched, so bChanged and vCell can rely on a valid row. A column
// that does not override bChanged never reports a change.
class C_FS2Column : public C_GridView::I_Item {
public:
    // The width is kept in the base item's m_iData.
    C_FS2Column(const char* pszTitle, int32_t iWidth) : I_Item(pszTitle) { m_iData = iWidth; }
    bool bIsChanged(void* pRow, int32_t) override { return pRow && bChanged(*static_cast<R*>(pRow)); }
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool) override {
        if (pRow && pInfo) vCell(*static_cast<R*>(pRow), *pInfo);
    }

protected:
    virtual bool bChanged(R&) { return false; }
    virtual void vCell(R& r, T_CellInfo& t) = 0;
};

// A price field as the price cell, changed with its field.
template <R::E_Field F>
class C_FS2PriceColumn : public C_FS2Column {
public:
    using C_FS2Column::C_FS2Column;

protected:
    bool bChanged(R& r) override { return r.bChanged(F); }
    void vCell(R& r, T_CellInfo& t) override { r.vPriceCell(r.iValue(F), t); }
};

// A volume field as the integer cell; a change also raises the row's flag.
template <R::E_Field F, bool R::*pFlag>
class C_FS2VolumeColumn : public C_FS2Column {
public:
    using C_FS2Column::C_FS2Column;

protected:
    // The flag is only raised here, never lowered: the ratio column that depends on this volume
    // clears it when it has taken the news.
    bool bChanged(R& r) override {
        const bool b = r.bChanged(F);
        if (b) r.*pFlag = true;
        return b;
    }
    void vCell(R& r, T_CellInfo& t) override { vFS2QuoIntCell(t, r.iValue(F)); }
};

// A bid or ask: "市價" for a market order, else the price cell.
template <R::E_Field F, int32_t iMarketColor>
class C_FS2QuoteColumn : public C_FS2PriceColumn<F> {
public:
    using C_FS2PriceColumn<F>::C_FS2PriceColumn;

protected:
    // The market-order value is a marker and not a price, so it must be caught before vPriceCell
    // would format it and compare it with the limits.
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t v = r.iValue(F);
        if (v == kMarketOrderPrice)
            vFS2QuoTextCell(t, "市價", iMarketColor);
        else
            r.vPriceCell(v, t);
    }
};

// One of two flags, read and cleared per call.
bool bFS2TakeEither(bool& a, bool& b) {
    // When both are set, only the first is cleared: the call returns true, the next call clears
    // the second and returns true again, and the third returns false.
    bool& f = a ? a : b;
    const bool bWas = f;
    f = false;
    return bWas;
}

}  // namespace

// Drops the sign, which suits the plain ratios; the "漲幅" column calls sFS2QuoCompactPercent
// directly because it needs the minus.
std::string szPercentText(float x) { return sFS2QuoCompactPercent("%.2f", std::fabs(x)); }

// ---------------------------------------------------------------------------
// The row

const char* const T_FS2QuoRow::kFieldNames[kFieldCount] = {
    "名稱",     "輸入碼", "委買價一", "委賣價一", "成交價", "最高價",     "最低價",
    "參考價",   "總成交量", "現成交量", "內盤量", "外盤量", "內外盤狀態", "昨收量"};

// -1 marks a field without an index; the row's readers then answer 0, an empty text or "not
// changed" without touching the status handle.
T_FS2QuoRow::T_FS2QuoRow() { std::fill(std::begin(m_aiField), std::end(m_aiField), -1); }

// A rejected key returns before any member is written. After that the order counts: the futures
// flags must be set before bIsFutures() decides on the spot part, and m_oStatus must be filled
// before the field names are looked up in it.
bool T_FS2QuoRow::bInit(const T_StockInfoKeys& tKey) {
    C_Commodity c(tKey);
    if (c.sGetName().empty() || !c.bIsValid()) return false;
    m_tKey = tKey;
    m_sKeyText = c.sGetKeyText();
    m_bFutureA = c.bIsTwiFutures();
    m_bFutureB = c.bIsTfeFutures();
    // The kind word by the locator's rule on the key itself.
    T_CommodityLocator tLocator;
    tLocator.tKey = tKey;
    // Both kind flags serve only the colour of the name column.
    m_bKind2 = tLocator.iGetKind() == 2;
    m_bKind1 = tLocator.iGetKind() == 1;
    c.oGetCurStatus(m_oStatus);
    for (int i = 0; i < kFieldCount; ++i) m_aiField[i] = m_oStatus.iGetIndexByName(kFieldNames[i]);
    m_iDecimals = m_oStatus.iGetIndexByName("小數位數");
    m_iLimitUp = m_oStatus.iGetIndexByName("漲停價");
    m_iLimitDown = m_oStatus.iGetIndexByName("跌停價");
    if (bIsFutures()) {
        // The spot commodity: bytes 1-3 of the row's key, every other byte 0.
        T_StockInfoKeys tSpot;
        for (int i = 1; i <= 3; ++i) tSpot.abyKey[i] = tKey.abyKey[i];
        const C_Commodity oSpot(tSpot);
        oSpot.oGetCurStatus(m_oSpotStatus);
        // Rows that are not futures keep -1 in these two indexes. A spot commodity without the
        // field also ends in a negative index, which the "價差" column reads as price 0 and shows as
        // blank.
        m_iSpotTrade = m_oSpotStatus.iGetIndexByName("成交價");
        m_iOpenInterest = m_oStatus.iGetIndexByName("未平倉量");
    }
    return true;
}

std::string T_FS2QuoRow::sText(E_Field e) const {
    return m_aiField[e] < 0 ? std::string() : m_oStatus.sGetTextByIndex(m_aiField[e], "");
}

int32_t T_FS2QuoRow::iMark(E_Field e) const { return m_aiField[e] < 0 ? 0 : m_oStatus.iGetMarkByIndex(m_aiField[e]); }

// The colour that szCompactPrice hands back is dropped, since the callers choose their own.
// Without a decimals field the price is formatted with 0 decimals.
std::string T_FS2QuoRow::szPriceText(int32_t v) const {
    int32_t iColor = 0;
    return szCompactPrice(v, 0, iStatusValue(m_iDecimals), iColor);
}

// Appends the price, so a "#" already in the cell stays in front of it. With limits 110 and 90 and
// reference 100, a price of 110 is drawn in 14 on 12, 105 in 12, 100 in 15, 95 in 11 and 90 in 14
// on 9.
void T_FS2QuoRow::vPriceCell(int32_t v, T_CellInfo& t) const {
    t.iTextColorKind = 0;
    t.iBackColorKind = 0;
    t.iBackColor = 0;
    if (v == 0) {
        t.iTextColor = 0;
        return;
    }
    t.strData += szPriceText(v);
    const int32_t U = iStatusValue(m_iLimitUp), D = iStatusValue(m_iLimitDown), Rf = iValue(kReference);
    // A limit of 0 means there is none; without that test every positive price would count as
    // limit-up.
    if (U != 0 && v >= U) {
        t.iTextColor = 14;
        t.iBackColor = 12;
    } else if (D != 0 && v <= D) {
        t.iTextColor = 14;
        t.iBackColor = 9;
    } else {
        t.iTextColor = v == Rf ? 15 : v > Rf ? 12 : 11;
    }
}

// ---------------------------------------------------------------------------
// The columns

class C_FS2QuoData::C_Item0 : public C_FS2Column {
public:
    C_Item0() : C_FS2Column("名稱", 6) {}
    void vDrawCell(void* pRow, T_GridCell* pCell, bool bSelected, T_GridViewState* pState, T_RowColours* pRowColours,
                   int32_t iHorizontalStyle, bool bFlashing) override {
        // vCell is not told about flashing, so the state is parked in the column during the base's
        // drawing. It must be cleared afterwards because one column object serves all rows.
        m_bFlashing = bFlashing;
        C_FS2Column::vDrawCell(pRow, pCell, bSelected, pState, pRowColours, iHorizontalStyle, bFlashing);
        m_bFlashing = false;
    }

protected:
    void vCell(R& r, T_CellInfo& t) override {
        // Kind 1 wins over the futures test, so the order of the conditions decides the colour
        // when several hold.
        const int32_t iColor = r.m_bKind1 ? 10 : r.bIsFutures() || r.m_bKind2 ? 15 : 14;
        vFS2QuoTextCell(t, r.sText(R::kName), m_bFlashing ? 2 : iColor);
    }

private:
    bool m_bFlashing = false;
};

class C_FS2QuoData::C_Item1 : public C_FS2QuoteColumn<R::kBid, 12> {
public:
    C_Item1() : C_FS2QuoteColumn("買進", 5) {}
};

class C_FS2QuoData::C_Item2 : public C_FS2QuoteColumn<R::kAsk, 11> {
public:
    C_Item2() : C_FS2QuoteColumn("賣出", 5) {}
};

class C_FS2QuoData::C_Item3 : public C_FS2Column {
public:
    C_Item3() : C_FS2Column("成交", 5) {}

protected:
    // Asks the trade field once and copies the answer to two flags, because its readers clear them
    // separately: "漲幅" clears bTradeChanged and "價差" clears bSpreadChanged. Both are assigned, so
    // a leftover from an earlier refresh is overwritten.
    bool bChanged(R& r) override {
        const bool b = r.bChanged(R::kTrade);
        r.bTradeChanged = b;
        r.bTradeStep = false;
        r.bSpreadChanged = b;
        return b;
    }
    void vCell(R& r, T_CellInfo& t) override {
        // Must come before vPriceCell, which appends to this text.
        if (r.iMark(R::kTrade) == 1) t.strData = "#";
        r.vPriceCell(r.iValue(R::kTrade), t);
    }
};

class C_FS2QuoData::C_Item4 : public C_FS2Column {
public:
    C_Item4() : C_FS2Column("漲跌", 5) {}

protected:
    // Only reads the flag; clearing it here would hide the change from "漲幅", which is asked next.
    bool bChanged(R& r) override {
        r.bTradeStep = true;
        return r.bTradeChanged;
    }
    void vCell(R& r, T_CellInfo& t) override {
        vFS2QuoSignedChange(r, r.iValue(R::kTrade), r.iValue(R::kReference), t);
    }
};

class C_FS2QuoData::C_Item5 : public C_FS2Column {
public:
    C_Item5() : C_FS2Column("漲幅", 5) {}

protected:
    // Last reader of bTradeChanged, so it lowers the flag.
    bool bChanged(R& r) override {
        const bool b = r.bTradeChanged;
        r.bTradeChanged = false;
        r.bTradeStep = false;
        return b;
    }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t P = r.iValue(R::kTrade), Rf = r.iValue(R::kReference);
        if (P == 0 || Rf == 0 || P == Rf) {
            vFS2QuoTextCell(t, "", 15);
            return;
        }
        // A trade of 105 against 100 gives 5 * 100 / 100 = 5.00, shown with a "+" in 12; 95 gives
        // -5.00 in 11, where the minus comes from the number itself.
        const float x = static_cast<float>(static_cast<int64_t>(P) - Rf) * 100.0f / static_cast<float>(Rf);
        if (P > Rf)
            vFS2QuoTextCell(t, "+" + sFS2QuoCompactPercent("%.2f", x), 12);
        else
            vFS2QuoTextCell(t, sFS2QuoCompactPercent("%.2f", x), 11);
    }
};

class C_FS2QuoData::C_Item6 : public C_FS2VolumeColumn<R::kTotalVolume, &R::bTotalVolumeChanged> {
public:
    C_Item6() : C_FS2VolumeColumn("總量", 6) {}
};

class C_FS2QuoData::C_Item7 : public C_FS2Column {
public:
    C_Item7() : C_FS2Column("代碼", 7) {}

protected:
    // The code is fixed for the row's life, so the column keeps the base's "never changed" answer.
    void vCell(R& r, T_CellInfo& t) override { vFS2QuoTextCell(t, r.sText(R::kInputCode), 7); }
};

class C_FS2QuoData::C_Item8 : public C_FS2Column {
public:
    C_Item8() : C_FS2Column("現量", 6) {}

protected:
    bool bChanged(R& r) override { return r.bChanged(R::kCurVolume) || r.bChanged(R::kInOutState); }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t v = r.iValue(R::kCurVolume), s = r.iValue(R::kInOutState);
        // State 0 takes 11, state 2 takes 12 and any other 15; a row without the state field reads
        // 0 and so takes 11.
        const int32_t iColor = s == 0 ? 11 : s == 2 ? 12 : 15;
        if (v == 0) {
            vFS2QuoTextCell(t, "", iColor);
            return;
        }
        char sz[16];
        std::snprintf(sz, sizeof sz, "%d", v);
        vFS2QuoTextCell(t, std::string(r.iMark(R::kCurVolume) == 1 ? "#" : "") + sz, iColor);
    }
};

class C_FS2QuoData::C_Item9 : public C_FS2VolumeColumn<R::kInnerVolume, &R::bInnerChanged> {
public:
    C_Item9() : C_FS2VolumeColumn("內盤", 6) {}
};

class C_FS2QuoData::C_Item10 : public C_FS2VolumeColumn<R::kOuterVolume, &R::bOuterChanged> {
public:
    C_Item10() : C_FS2VolumeColumn("外盤", 6) {}
};

class C_FS2QuoData::C_Item11 : public C_FS2PriceColumn<R::kHigh> {
public:
    C_Item11() : C_FS2PriceColumn("最高", 5) {}
};

class C_FS2QuoData::C_Item12 : public C_FS2PriceColumn<R::kLow> {
public:
    C_Item12() : C_FS2PriceColumn("最低", 5) {}
};

class C_FS2QuoData::C_Item13 : public C_FS2PriceColumn<R::kReference> {
public:
    C_Item13() : C_FS2PriceColumn("昨收", 5) {}

protected:
    // Uses vPriceCell only for the text and then overrides its colours, so a reference price that
    // reaches a limit is not painted as a limit price.
    void vCell(R& r, T_CellInfo& t) override {
        r.vPriceCell(r.iValue(R::kReference), t);
        t.iTextColor = 15;
        t.iBackColor = 0;
        t.iBackColorKind = 0;
    }
};

class C_FS2QuoData::C_Item14 : public C_FS2Column {
public:
    C_Item14() : C_FS2Column("未平倉", 6) {}

protected:
    // The futures test comes first, so other rows never query the field; vCell shows them 0.
    bool bChanged(R& r) override { return r.bIsFutures() && r.bStatusChanged(r.m_iOpenInterest); }
    void vCell(R& r, T_CellInfo& t) override {
        vFS2QuoIntCell(t, r.bIsFutures() ? r.iStatusValue(r.m_iOpenInterest) : 0);
    }
};

class C_FS2QuoData::C_Item15 : public C_FS2Column {
public:
    C_Item15() : C_FS2Column("價差", 5) {}

protected:
    // A trade change is taken first and ends the test, so the spot field is not asked in that
    // refresh. Either price moving changes the spread.
    bool bChanged(R& r) override {
        if (!r.bIsFutures()) return false;
        if (r.bSpreadChanged) {
            r.bSpreadChanged = false;
            return true;
        }
        return r.m_iSpotTrade >= 0 && r.m_oSpotStatus.bGetFieldToDataSet(r.m_iSpotTrade);
    }
    void vCell(R& r, T_CellInfo& t) override {
        if (!r.bIsFutures()) {
            vFS2QuoTextCell(t, "", 15);
            return;
        }
        // A future at 17050 over a spot at 17000 gives +50 in 12. The two raw integers are
        // subtracted directly and the result is formatted with the future's decimals.
        const int32_t iSpot = r.m_iSpotTrade < 0 ? 0 : r.m_oSpotStatus.iGetInt32ByIndex(r.m_iSpotTrade);
        vFS2QuoSignedChange(r, r.iValue(R::kTrade), iSpot, t);
    }
};

class C_FS2QuoData::C_Item16 : public C_FS2VolumeColumn<R::kPrevVolume, &R::bPrevVolumeChanged> {
public:
    C_Item16() : C_FS2VolumeColumn("昨收量", 6) {}
};

class C_FS2QuoData::C_Item17 : public C_FS2Column {
public:
    C_Item17() : C_FS2Column("量增率", 6) {}

protected:
    bool bChanged(R& r) override { return bFS2TakeEither(r.bTotalVolumeChanged, r.bPrevVolumeChanged); }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t V = r.iValue(R::kTotalVolume), Y = r.iValue(R::kPrevVolume);
        if (V == 0 || Y == 0 || V == Y) {
            vFS2QuoTextCell(t, "", 15);
            return;
        }
        // Today's total as a share of the previous volume: 1500 against 1000 gives 150.00, not a
        // growth of 50. Equal volumes were already left blank above.
        vFS2QuoTextCell(t, szPercentText(static_cast<float>(V) * 100.0f / static_cast<float>(Y)), 15);
    }
};

class C_FS2QuoData::C_Item18 : public C_FS2Column {
public:
    C_Item18() : C_FS2Column("買賣氣", 7) {}

protected:
    bool bChanged(R& r) override { return bFS2TakeEither(r.bInnerChanged, r.bOuterChanged); }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t I = r.iValue(R::kInnerVolume), O = r.iValue(R::kOuterVolume);
        if (I == 0 || O == 0 || I == O) {
            vFS2QuoTextCell(t, "", 15);
            return;
        }
        // Outer volume as a share of inner: 300 against 200 gives 150.00 in 12, 100 against 200
        // gives 50.00 in 11.
        const float x = static_cast<float>(O) * 100.0f / static_cast<float>(I);
        vFS2QuoTextCell(t, szPercentText(x), x >= 100.0f ? 12 : 11);
    }
};

// ---------------------------------------------------------------------------
// The row source

C_FS2QuoData::C_FS2QuoData() {
    // This sequence is what the flags rely on: "成交" before "漲跌", "漲幅" and "價差", and "漲跌" before
    // "漲幅", which clears the flag. Each volume column likewise stands ahead of the ratio column
    // that takes its flag.
    m_vItems = {new C_Item0,  new C_Item1,  new C_Item2,  new C_Item3,  new C_Item4,  new C_Item5,  new C_Item6,
                new C_Item7,  new C_Item8,  new C_Item9,  new C_Item10, new C_Item11, new C_Item12, new C_Item13,
                new C_Item14, new C_Item15, new C_Item16, new C_Item17, new C_Item18};
}

// The base's destructor frees the columns.
C_FS2QuoData::~C_FS2QuoData() = default;

// The sort index goes with the rows, since its numbers would point into the replaced list; the
// board has to sort again after a load. Row pointers given out earlier by pGetRow are invalid from
// here on.
void C_FS2QuoData::vLoadKeys(const std::vector<T_StockInfoKeys>& vKeys) {
    m_vRows.clear();
    m_vSortIndex.clear();
    if (vKeys.empty()) return;
    iBugOut(0, "[商品Initial]T_StockInfoKeys");
    for (const T_StockInfoKeys& k : vKeys) {
        T_FS2QuoRow r;
        if (r.bInit(k))
            m_vRows.push_back(std::move(r));
        else
            iBugOut(0, "[商品Initial]有誤[%s]", T_StockInfoKeys::sKeyText(k).c_str());
    }
    // Counts the keys passed in, including those skipped above.
    iBugOut(0, "[商品Initial]共[%d]筆", static_cast<int>(vKeys.size()));
}

// Same as vLoadKeys, except that each text is first parsed into a fresh key, so nothing carries
// over from the previous one.
void C_FS2QuoData::vLoadKeyTexts(const std::vector<std::string>& vTexts) {
    m_vRows.clear();
    m_vSortIndex.clear();
    if (vTexts.empty()) return;
    iBugOut(0, "[商品Initial]cpKeys");
    for (const std::string& s : vTexts) {
        T_StockInfoKeys k;
        vSetStockKeyFromText(k, s.c_str());
        T_FS2QuoRow r;
        if (r.bInit(k))
            m_vRows.push_back(std::move(r));
        else
            iBugOut(0, "[商品Initial有誤][%s]", s.c_str());
    }
    iBugOut(0, "[商品Initial]共[%d]筆", static_cast<int>(vTexts.size()));
}

// Maps a display position to a row: with a sort index of {2, 0, 1}, position 0 returns row 2. Null
// comes back for a position outside the rows, one beyond a shorter sort index, or an entry that
// names no existing row, so callers must check.
void* C_FS2QuoData::pGetRow(int32_t iIndex) {
    if (iIndex < 0 || iIndex >= iGetRowCount()) return nullptr;
    if (m_vSortIndex.empty()) return &m_vRows[static_cast<size_t>(iIndex)];
    if (iIndex >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
    const int32_t iRow = m_vSortIndex[static_cast<size_t>(iIndex)];
    if (iRow < 0 || iRow >= iGetRowCount()) return nullptr;
    return &m_vRows[static_cast<size_t>(iRow)];
}

}  // namespace N_FS2MixQuo
