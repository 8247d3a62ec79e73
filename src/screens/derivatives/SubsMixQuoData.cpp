/*
 * Supplies the rows and columns of a grid that quotes warrants along with other commodities.
 * C_SubsQuoData builds its rows either from keys, which a thread then initialises one by one, or
 * from commodities, which are initialised at once; pGetRow leads from a grid position through the
 * sort order to a row. The column objects read a row through iValue and sText and format its
 * cells. The name column's change test fills the row's flags, on which many other columns rely.
 * Sorting parses the same cell texts, so the formatters and the iSortValue functions must stay
 * matched.
 */
#include "screens/derivatives/SubsMixQuoData.h"

#include "foundation/BugOut.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "lists/KindCode.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "screens/derivatives/SubsFormula.h"
#include "screens/derivatives/SubsFormulaContext.h"
#include "screens/derivatives/SubsInfo.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace N_SUBS_MixQuo {

using N_GUI::N_Controls::GRID_NO_COLOR;

namespace {

constexpr int32_t kMarketPrice = 999999;  // a bid or ask "at market"

// Bytes of the sort record's text field, its terminating zero included.
constexpr size_t kSortTextBytes = 30;

// Moves a character down by 0x20: the digits '0' to '9' (0x30 to 0x39) become 0x10 to 0x19, the
// form used here for decimals. iSortValueOfText maps exactly this range back.
char cCompact(char c) { return static_cast<char>(c - 0x20); }

void vSetCell(T_CellInfo& t, std::string s, int32_t iColor) {
    t.strData = std::move(s);
    t.iTextColor = iColor;
    t.iTextColorKind = 0;
    t.iBackColorKind = GRID_NO_COLOR;
}

// For differences formed in 64 bits: a result beyond the int32_t range ends at the nearer limit
// instead of changing its sign.
int32_t iSaturate(long long v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
}

// The ratio columns in single precision, as the rows have always shown them.
float fRatio(int32_t a, int32_t b) { return static_cast<float>(a) * 100.0f / static_cast<float>(b); }

}  // namespace

// 12.34 is printed as "+12.34", then loses its point and shows the two decimals as compact digits
// before the "%". Zero gets no plus sign; an infinity or NaN gives an empty text.
std::string sFormatPercent(float p) {
    if (!std::isfinite(p)) return {};
    // 64 bytes hold every finite float printed "%.2f".
    char sz[64];
    std::snprintf(sz, sizeof sz, p > 0 ? "+%.2f" : "%.2f", static_cast<double>(p));
    std::string s(sz);
    const size_t uDot = s.find('.');
    if (uDot == std::string::npos || uDot + 2 >= s.size()) return s;
    return s.substr(0, uDot) + cCompact(s[uDot + 1]) + cCompact(s[uDot + 2]) + "%";
}

// The width leaves at least one digit before the decimals, and one more place for a minus. With 2
// decimals 5 becomes "005" and -5 becomes "-005", of which the last two digits turn compact; 12345
// becomes "123" and a compact "45". The clamp keeps the width within 11 characters, so sz has
// room.
std::string sCompactPrice(int32_t iValue, int32_t iDecimals) {
    const int32_t d = std::clamp(iDecimals, 0, 9);
    char sz[24];
    std::snprintf(sz, sizeof sz, "%0*d", iValue >= 0 ? d + 1 : d + 2, static_cast<int>(iValue));
    std::string s(sz);
    const size_t n = std::min(s.size(), static_cast<size_t>(d));
    for (size_t i = s.size() - n; i < s.size(); ++i) s[i] = cCompact(s[i]);
    return s;
}

// Reads a cell text back as one whole number, decimals included: "+12", a compact "34" and "%"
// give 1234. Parsing ends at the first character that is no digit, so an empty cell or "市價" counts
// as 0.
int32_t iSortValueOfText(const std::string& sText) {
    std::string s;
    for (char c : sText) {
        if (c == '%') break;
        const unsigned char u = static_cast<unsigned char>(c);
        s += u >= 0x10 && u <= 0x19 ? static_cast<char>(u + 0x20) : c;
    }
    errno = 0;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return iSaturate(v);  // strtoll itself saturates at the 64-bit limits
}

// For plain decimal text: "35.5" becomes 355000, so up to four decimals take part in the order.
// The limits are tested before the cast, because converting a double outside the integer range is
// undefined.
int32_t iSortValueTimes10000(const std::string& sText) {
    const double d = std::strtod(sText.c_str(), nullptr) * 10000.0;
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(d);
}

// ---------------------------------------------------------------------------
// The row

T_SubsQuoRow::T_SubsQuoRow() { std::fill(std::begin(m_aiIndex), std::end(m_aiIndex), -1); }

T_SubsQuoRow::~T_SubsQuoRow() {
    // The share of the interface first, then the handle and the context.
    m_pCurStatus.vRelease();
    m_oCurStatus = N_ApKernel::C_CurStatus();
    m_pPricing.reset();
}

// One lock shared by all rows, so only one row is initialised at a time, whichever thread does it.
std::mutex& T_SubsQuoRow::rInitLock() {
    static std::mutex s_lock;
    return s_lock;
}

// Only stores the key; the commodity is looked up later, in bInitFromKeyLocked. After false the
// bad key is still in the row, so the caller drops the row.
bool T_SubsQuoRow::bSetKey(const T_StockInfoKeys& tKey) {
    m_tKey = tKey;
    m_bInitialised.store(false, std::memory_order_release);
    if (tKey.wCode() == 0 && tKey.abyKey[3] == 0) {
        iBugOut(0, "[商品Initial]Key有誤[%s]", T_StockInfoKeys::sKeyText(tKey).c_str());
        return false;
    }
    return true;
}

// The caller holds rInitLock. This decides where the row reads its values from now on: the
// commodity's status interface if it has one, otherwise the row's own m_oCurStatus. m_bInitialised
// is stored last, after the fields it vouches for.
void T_SubsQuoRow::vInitFromCommodity(const C_Commodity& c) {
    // Lets the trade columns count as changed until the name column's test writes this flag anew.
    m_abFlags[kFlagTrade] = true;
    m_pCurStatus = c.oGetCurStatusPtr();
    m_bInterface = !m_pCurStatus.bEmpty();
    m_bWarrant = c.iGetOldKind() == 2;
    m_bOtc = c.iGetOldKind() == 1;
    m_bMark = false;
    m_pPricing.reset();
    if (m_bWarrant) {
        // Other rows keep a null m_pPricing. vInitial can also leave the context not ready, so a
        // reader has to test the pointer and then m_bReady.
        m_pPricing = std::make_unique<C_SubsFormulaContext>();
        m_pPricing->vInitial(c);
    }
    // An interface supplies only the eight fields named below; the others stay at -1 and read as 0
    // or as empty text.
    std::fill(std::begin(m_aiIndex), std::end(m_aiIndex), -1);
    m_oCurStatus = N_ApKernel::C_CurStatus();
    if (m_bInterface) {
        static const std::pair<E_Field, const char*> kNames[] = {
            {kName, "名稱"},    {kCode, "代碼"},   {kTrade, "成交價"},    {kOpen, "開盤價"},
            {kHigh, "最高價"},  {kLow, "最低價"},  {kReference, "參考價"}, {kVolume, "成交量"}};
        for (const auto& [e, psz] : kNames) m_aiIndex[e] = m_pCurStatus->iGetIdByName(psz);
    } else {
        // The order must be that of E_Field, because the position in this table is used as the
        // field number.
        static const char* const kNames[kFieldCount] = {
            "小數位數", "漲停價",   "跌停價",   "名稱",     "輸入碼",   "委買價一", "委賣價一", "成交價",
            "開盤價",   "最高價",   "最低價",   "參考價",   "昨收量",   "總成交量", "現成交量", "內盤量",
            "外盤量",   "委買量一", "委賣量一", "漲停板量", "跌停板量", "標的股名稱", "到期日"};
        c.oGetCurStatus(m_oCurStatus);
        for (int i = 0; i < kFieldCount; ++i) m_aiIndex[i] = m_oCurStatus.iGetIndexByName(kNames[i]);
    }
    m_bInitialised.store(true, std::memory_order_release);
}

bool T_SubsQuoRow::bInitFromKeyLocked() {
    const C_Commodity c(m_tKey);
    if (!c.bIsValid()) {
        iBugOut(0, "[商品Initial]Key有誤[%s]", T_StockInfoKeys::sKeyText(m_tKey).c_str());
        return false;
    }
    vInitFromCommodity(c);
    return true;
}

// The state is tested under the lock, so two threads that want the same row initialise it once. A
// row whose commodity is not valid stays uninitialised and is tried again at the next call that
// allows it. With bAllowNow false the call only asks.
bool T_SubsQuoRow::bEnsureInitialised(bool bAllowNow) {
    std::lock_guard<std::mutex> lock(rInitLock());
    if (bIsInitialised()) return true;
    return bAllowNow && bInitFromKeyLocked();
}

// An unknown field reads as 0 just like a real 0, and the price cells show both as empty.
int32_t T_SubsQuoRow::iValue(E_Field e) const {
    const int32_t i = m_aiIndex[e];
    if (i < 0) return 0;
    if (m_bInterface) return m_pCurStatus.bEmpty() ? 0 : m_pCurStatus->iGetInt32(i);
    return m_oCurStatus.iGetInt32ByIndex(i);
}

std::string T_SubsQuoRow::sText(E_Field e) const {
    const int32_t i = m_aiIndex[e];
    if (i < 0) return {};
    if (m_bInterface) return m_pCurStatus.bEmpty() ? std::string() : m_pCurStatus->sGetText(i);
    return m_oCurStatus.sGetTextByIndex(i, "");
}

// An unknown field never counts as changed. Fields that several columns share are tested by the
// name column, which keeps the answers in m_abFlags; the other columns call this for fields of
// their own.
bool T_SubsQuoRow::bChanged(E_Field e) {
    const int32_t i = m_aiIndex[e];
    if (i < 0) return false;
    if (m_bInterface) return !m_pCurStatus.bEmpty() && m_pCurStatus->bIsChanged(i);
    return m_oCurStatus.bGetFieldToDataSet(i);
}

// The colour is 15 at the reference price, 12 above and 11 below it, so it has a meaning only when
// iValue is itself a price. Interface rows have no decimals field, hence the fixed 2.
std::string T_SubsQuoRow::sFormatPrice(int32_t iValue, int32_t& iColor) const {
    const int32_t iRef = this->iValue(kReference);
    iColor = iValue == iRef ? 15 : iValue > iRef ? 12 : 11;
    return sCompactPrice(iValue, m_bInterface ? 2 : this->iValue(kDecimals));
}

// With a reference of 5000 and limits of 5500 and 4500, a price of 5500 shows as 14 on 12, 4500 as
// 14 on 9, and 5200 as 12 on 0. A limit of 0 means that there is none; without that test any
// positive price would reach an upper limit of 0.
void T_SubsQuoRow::vFormatLimitPriceCell(int32_t iValue, T_CellInfo& t) const {
    t.iTextColorKind = 0;
    t.iBackColorKind = 0;
    t.iBackColor = 0;
    if (iValue == 0) {
        t.strData.clear();
        t.iTextColor = 0;
        return;
    }
    int32_t iColor = 15;
    t.strData = sFormatPrice(iValue, iColor);
    const int32_t iUp = m_bInterface ? 0 : this->iValue(kLimitUp);
    const int32_t iDown = m_bInterface ? 0 : this->iValue(kLimitDown);
    if (iUp != 0 && iValue >= iUp) {
        t.iTextColor = 14, t.iBackColor = 12;
    } else if (iDown != 0 && iValue <= iDown) {
        t.iTextColor = 14, t.iBackColor = 9;
    } else {
        t.iTextColor = iColor;
    }
}

// At most 9 bytes go into a zeroed buffer of 10, so the text stays terminated. The second
// conversion is tried only when the first returns false. The result is also the key under which
// the historical volatility column asks the warrant list.
std::string T_SubsQuoRow::sShownCode() const {
    if (m_bInterface) return sText(kCode);
    char sz[10] = {};
    std::strncpy(sz, sText(kCode).c_str(), 9);
    if (!bToDisplayCode(sz, 10, 1)) bConvertLetterCode(sz, 1);
    return sz;
}

// ---------------------------------------------------------------------------
// The init thread

C_ThreadOfInitCurStatusInfo::~C_ThreadOfInitCurStatusInfo() { vStop(); }

// Walks the row list without a lock on the list itself, so the list must not change while this
// runs; C_SubsQuoData stops the thread before it clears or refills its rows.
void C_ThreadOfInitCurStatusInfo::vRun() {
    iBugOut(0, "[商品Initial]C_Thread開始");
    const size_t n = m_pRows->size();
    for (size_t i = 0; i < n; ++i) {
        if (bStopFlag()) {
            iBugOut(0, "[商品Initial]C_Thread已Init[%d]筆", static_cast<int>(i));
            break;
        }
        (*m_pRows)[i]->bEnsureInitialised(true);
        // The pause falls outside rInitLock, which gives the grid a chance to initialise the row
        // it wants to draw.
        N_Platform::vSleep(1);
    }
    iBugOut(0, "[商品Initial]C_Thread結束，共[%d]筆", static_cast<int>(n));
}

// ---------------------------------------------------------------------------
// The columns

namespace {

using N_GUI::N_Controls::C_GridView;

// The pointer must be one that pGetRow returned; nothing here can check its type.
T_SubsQuoRow& rRow(void* p) { return *static_cast<T_SubsQuoRow*>(p); }

// A column over one row type; each class below gives its two answers.
class C_Column : public C_GridView::I_Item {
public:
    using I_Item::I_Item;
    bool bIsChanged(void* p, int32_t) override { return p && bChangedRow(rRow(p)); }
    void vGetCellInfo(void* p, T_CellInfo* pInfo, bool) override {
        if (!p || !pInfo) return;
        pInfo->iBackColorKind = GRID_NO_COLOR;
        vCell(rRow(p), *pInfo);
    }
    // A column that keeps this default, such as the code or the underlying name, never reports a
    // change.
    virtual bool bChangedRow(T_SubsQuoRow&) { return false; }
    virtual void vCell(T_SubsQuoRow& r, T_CellInfo& t) = 0;
};

using R = T_SubsQuoRow;

void vVolumeCell(int32_t v, T_CellInfo& t) { vSetCell(t, std::to_string(v), 15); }

// The percent cell of a ratio: empty for 0.
void vPercentCell(float p, T_CellInfo& t, int32_t iColor) { vSetCell(t, p == 0.0f ? std::string() : sFormatPercent(p), iColor); }

}  // namespace

class C_SubsQuoData::C_Item0 : public C_Column {
public:
    C_Item0() : C_Column("名稱") {}
    // Tests the shared fields once and leaves the answers as flags, so the columns that show them
    // need no test of their own. It has to run before their tests, otherwise they see the flags of
    // the previous pass. The name itself is never reported as changed.
    bool bChangedRow(R& r) override {
        static const R::E_Field kFields[] = {R::kTrade, R::kHigh, R::kLow, R::kVolume, R::kInsideVolume, R::kOutsideVolume};
        // Flag i belongs to kFields[i], so the order of the table must match the kFlag numbers
        // that the other columns use.
        for (int i = 0; i < 6; ++i) r.m_abFlags[i] = r.bChanged(kFields[i]);
        if (r.m_bWarrant) {
            C_SubsFormulaContext* c = r.m_pPricing.get();
            if (!c || !c->m_bReady) {
                r.m_abFlags[R::kFlagPricing] = false;
            } else if (c->m_oStockStatus.bGetFieldToDataSet(c->m_iStockPriceIdx) ||
                       c->m_oWarrantStatus.bGetFieldToDataSet(c->m_iWarrantPriceIdx)) {
                // Pricing is repeated only after a price of the stock or the warrant has changed.
                // The flag takes the answer of bRecalculate, and the implied volatility and
                // moneyness columns follow it.
                r.m_abFlags[R::kFlagPricing] = c->bRecalculate();
            } else {
                r.m_abFlags[R::kFlagPricing] = false;
            }
        }
        return false;
    }
    void vCell(R& r, T_CellInfo& t) override {
        // The first match wins: 10 for an old kind of 1, 15 for a warrant, 13 for another row with
        // an interface, 14 for the rest.
        vSetCell(t, r.sText(R::kName), r.m_bOtc ? 10 : r.m_bWarrant ? 15 : r.m_bInterface ? 13 : 14);
    }
};

// 買進 and 賣出: "市價" for a bid or ask at market.
template <R::E_Field kField, int kMarketColor>
class C_QuoteColumn : public C_Column {
public:
    explicit C_QuoteColumn(const char* psz) : C_Column(psz) {}
    bool bChangedRow(R& r) override { return r.bChanged(kField); }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t v = r.iValue(kField);
        // Tested before formatting, because the price formatter would show the marker as an
        // ordinary price.
        if (v == kMarketPrice) {
            vSetCell(t, "市價", kMarketColor);
            return;
        }
        r.vFormatLimitPriceCell(v, t);
    }
};

class C_SubsQuoData::C_Item1 : public C_QuoteColumn<R::kBid, 12> {
public:
    C_Item1() : C_QuoteColumn("買進") {}
};
class C_SubsQuoData::C_Item2 : public C_QuoteColumn<R::kAsk, 11> {
public:
    C_Item2() : C_QuoteColumn("賣出") {}
};

// A price cell, changed with a flag or with the field's own test.
class C_PriceColumn : public C_Column {
public:
    // iFlag is the number of a flag that the name column sets, or -1 to test the field e directly.
    C_PriceColumn(const char* psz, R::E_Field e, int iFlag) : C_Column(psz), m_e(e), m_iFlag(iFlag) {}
    bool bChangedRow(R& r) override { return m_iFlag >= 0 ? r.m_abFlags[m_iFlag] : r.bChanged(m_e); }
    void vCell(R& r, T_CellInfo& t) override { r.vFormatLimitPriceCell(r.iValue(m_e), t); }

private:
    R::E_Field m_e;
    int m_iFlag;
};

class C_SubsQuoData::C_Item3 : public C_PriceColumn {
public:
    C_Item3() : C_PriceColumn("成交", R::kTrade, R::kFlagTrade) {}
};

class C_SubsQuoData::C_Item4 : public C_Column {
public:
    C_Item4() : C_Column("漲跌") {}
    bool bChangedRow(R& r) override { return r.m_abFlags[R::kFlagTrade]; }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t iTrade = r.iValue(R::kTrade), iRef = r.iValue(R::kReference);
        if (iTrade == 0 || iRef == 0) return vSetCell(t, "", 15);
        const int32_t d = iSaturate(static_cast<long long>(iTrade) - iRef);
        int32_t iColor = 15;
        if (d == 0) return vSetCell(t, "", 15);
        // Only the text is wanted here: a trade at 5150 against 5000 gives 150, shown as "+1" and
        // a compact "50". The colour returned compares 150 with the reference price, so the sign
        // of the difference decides instead. A negative text already carries its minus.
        const std::string s = r.sFormatPrice(d, iColor);
        vSetCell(t, d > 0 ? "+" + s : s, d > 0 ? 12 : 11);
    }
};

class C_SubsQuoData::C_Item5 : public C_Column {
public:
    C_Item5() : C_Column("漲幅") {}
    bool bChangedRow(R& r) override { return r.m_abFlags[R::kFlagTrade]; }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t iTrade = r.iValue(R::kTrade), iRef = r.iValue(R::kReference);
        if (iTrade == 0 || iRef == 0 || iTrade == iRef) return vSetCell(t, "", 15);
        // The difference is taken in 64 bits and then divided in single precision: 5150 against
        // 5000 gives 3 percent. The test above keeps a reference of 0 away from the division.
        const float p = static_cast<float>(static_cast<long long>(iTrade) - iRef) * 100.0f / static_cast<float>(iRef);
        vSetCell(t, sFormatPercent(p), iTrade > iRef ? 12 : 11);
    }
};

class C_SubsQuoData::C_Item6 : public C_Column {
public:
    C_Item6() : C_Column("總量") {}
    bool bChangedRow(R& r) override { return r.m_abFlags[R::kFlagVolume]; }
    void vCell(R& r, T_CellInfo& t) override {
        std::string s = std::to_string(r.iValue(R::kVolume));
        // Interface rows show the last three digits compact, 12345 as "12" and a compact "345".
        // iSortValueOfText reads both forms as the same number, so mixed rows sort together.
        if (r.m_bInterface)
            for (size_t i = s.size() - std::min<size_t>(3, s.size()); i < s.size(); ++i) s[i] = cCompact(s[i]);
        vSetCell(t, std::move(s), 15);
    }
};

class C_SubsQuoData::C_Item7 : public C_Column {
public:
    C_Item7() : C_Column("代 碼") {}
    void vCell(R& r, T_CellInfo& t) override { vSetCell(t, r.sShownCode(), 7); }
};

class C_SubsQuoData::C_Item8 : public C_Column {
public:
    C_Item8() : C_Column("現量") {}
    bool bChangedRow(R& r) override { return r.bChanged(R::kCurVolume); }
    void vCell(R& r, T_CellInfo& t) override {
        // The colour tells on which side of the middle price the trade lies: a bid of 5000 and an
        // ask of 5100 give 5050, so a trade at 5100 gets 12 and one at 5050 or below gets 11. The
        // sum is formed in 64 bits because two int32_t prices could overflow.
        const long long llMid = (static_cast<long long>(r.iValue(R::kBid)) + r.iValue(R::kAsk)) / 2;
        vSetCell(t, std::to_string(r.iValue(R::kCurVolume)), llMid < r.iValue(R::kTrade) ? 12 : 11);
    }
};

// A plain volume, changed with a flag or with the field's own test.
class C_VolumeColumn : public C_Column {
public:
    C_VolumeColumn(const char* psz, R::E_Field e, int iFlag) : C_Column(psz), m_e(e), m_iFlag(iFlag) {}
    bool bChangedRow(R& r) override { return m_iFlag >= 0 ? r.m_abFlags[m_iFlag] : r.bChanged(m_e); }
    void vCell(R& r, T_CellInfo& t) override { vVolumeCell(r.iValue(m_e), t); }

private:
    R::E_Field m_e;
    int m_iFlag;
};

class C_SubsQuoData::C_Item9 : public C_VolumeColumn {
public:
    C_Item9() : C_VolumeColumn("內盤", R::kInsideVolume, R::kFlagInside) {}
};
class C_SubsQuoData::C_Item10 : public C_VolumeColumn {
public:
    C_Item10() : C_VolumeColumn("外盤", R::kOutsideVolume, R::kFlagOutside) {}
};
class C_SubsQuoData::C_Item11 : public C_PriceColumn {
public:
    C_Item11() : C_PriceColumn("開盤", R::kOpen, -1) {}
};
class C_SubsQuoData::C_Item12 : public C_PriceColumn {
public:
    C_Item12() : C_PriceColumn("最高", R::kHigh, R::kFlagHigh) {}
};
class C_SubsQuoData::C_Item13 : public C_PriceColumn {
public:
    C_Item13() : C_PriceColumn("最低", R::kLow, R::kFlagLow) {}
};

class C_SubsQuoData::C_Item14 : public C_PriceColumn {
public:
    C_Item14() : C_PriceColumn("昨收", R::kReference, -1) {}
    void vCell(R& r, T_CellInfo& t) override {
        // Takes the text from the price column and then overrides its colours, so the reference
        // price is never marked as having reached a limit.
        C_PriceColumn::vCell(r, t);
        t.iTextColor = 15, t.iBackColor = 0, t.iBackColorKind = 0;
    }
};

class C_SubsQuoData::C_Item15 : public C_VolumeColumn {
public:
    C_Item15() : C_VolumeColumn("昨收量", R::kPrevVolume, -1) {}
};

class C_SubsQuoData::C_Item16 : public C_Column {
public:
    C_Item16() : C_Column("量增率") {}
    bool bChangedRow(R& r) override { return r.m_abFlags[R::kFlagVolume]; }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t iPrev = r.iValue(R::kPrevVolume);
        if (iPrev == 0) return vSetCell(t, "", 15);
        // The volume as a percentage of the previous one, not the growth alone: 1500 against 1000
        // gives 150.
        vPercentCell(fRatio(r.iValue(R::kVolume), iPrev), t, 15);
    }
};

class C_SubsQuoData::C_Item17 : public C_Column {
public:
    C_Item17() : C_Column("振幅") {}
    bool bChangedRow(R& r) override { return r.m_abFlags[R::kFlagHigh] || r.m_abFlags[R::kFlagLow]; }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t iRef = r.iValue(R::kReference);
        if (iRef == 0) return vSetCell(t, "", 15);
        // High minus low in percent of the reference: 5200 and 4950 against 5000 give 5. Equal
        // high and low give 0, which leaves the cell empty.
        vPercentCell(fRatio(iSaturate(static_cast<long long>(r.iValue(R::kHigh)) - r.iValue(R::kLow)), iRef), t, 15);
    }
};

class C_SubsQuoData::C_Item18 : public C_Column {
public:
    C_Item18() : C_Column("買賣氣") {}
    bool bChangedRow(R& r) override { return r.m_abFlags[R::kFlagInside] || r.m_abFlags[R::kFlagOutside]; }
    void vCell(R& r, T_CellInfo& t) override {
        const int32_t iIn = r.iValue(R::kInsideVolume), iOut = r.iValue(R::kOutsideVolume);
        // The inside volume is the divisor, so without it the cell stays empty even when there is
        // outside volume. 600 outside against 400 inside gives 150 in colour 12.
        if (iIn == 0) return vSetCell(t, "", 15);
        vPercentCell(fRatio(iOut, iIn), t, iOut < iIn ? 11 : 12);
    }
};

class C_SubsQuoData::C_Item19 : public C_VolumeColumn {
public:
    C_Item19() : C_VolumeColumn("買量", R::kBidVolume, -1) {}
};
class C_SubsQuoData::C_Item20 : public C_VolumeColumn {
public:
    C_Item20() : C_VolumeColumn("賣量", R::kAskVolume, -1) {}
};

class C_SubsQuoData::C_Item21 : public C_Column {
public:
    C_Item21() : C_Column("停板量") {}
    bool bChangedRow(R& r) override {
        const bool bUp = r.bChanged(R::kLimitUpVolume);
        const bool bDown = r.bChanged(R::kLimitDownVolume);  // both tests run: each keeps its copy
        return bUp || bDown;
    }
    void vCell(R& r, T_CellInfo& t) override {
        // The volume at the upper limit takes precedence; the one at the lower limit shows only
        // when the first is 0.
        const int32_t iUp = r.iValue(R::kLimitUpVolume);
        vVolumeCell(iUp != 0 ? iUp : r.iValue(R::kLimitDownVolume), t);
    }
};

class C_SubsQuoData::C_Item24 : public C_Column {
public:
    C_Item24() : C_Column("標的股") {}
    void vCell(R& r, T_CellInfo& t) override {
        if (r.m_bWarrant) return vSetCell(t, r.sText(R::kUnderlyingName), 14);
        vSetCell(t, "", 15);
    }
};

class C_SubsQuoData::C_Item25 : public C_Column {
public:
    C_Item25() : C_Column("到期日") {}
    bool bChangedRow(R& r) override { return r.m_bWarrant && r.bChanged(R::kExpiry); }
    void vCell(R& r, T_CellInfo& t) override { vSetCell(t, r.m_bWarrant ? r.sText(R::kExpiry) : std::string(), 15); }
};

class C_SubsQuoData::C_Item26 : public C_Column {
public:
    C_Item26() : C_Column("隱含波動率") {}
    bool bChangedRow(R& r) override { return r.m_bWarrant && r.m_abFlags[R::kFlagPricing]; }
    void vCell(R& r, T_CellInfo& t) override {
        if (!r.m_bWarrant) return vSetCell(t, "", 15);
        const C_SubsFormulaContext* c = r.m_pPricing.get();
        // The module holds the volatility as a fraction, so 0.45 is shown as 45 percent. A context
        // that is missing or not ready gives 0, which vPercentCell turns into an empty text.
        const double iv = c && c->m_bReady ? c->m_pModule->m_dImpliedVol : 0.0;
        vPercentCell(static_cast<float>(iv * 100.0), t, 15);
    }
};

class C_SubsQuoData::C_Item27 : public C_Column {
public:
    C_Item27() : C_Column("歷史波動率") {}
    void vCell(R& r, T_CellInfo& t) override {
        N_TRANS_SUBS::T_SubsInfo tInfo;
        // The lookup applies the reload rule, so drawing this cell can start a load of the warrant
        // list; until that has finished the cell is empty.
        if (!r.m_bWarrant || !N_TRANS_SUBS::bGetSubsInfo(r.sShownCode(), tInfo)) return vSetCell(t, "", 15);
        // A text of the server's file: bounded, cut between characters.
        std::string& s = tInfo.strHisVolatility;
        s.resize(N_Platform::uBig5CutPos(s, kSortTextBytes - 1));
        vSetCell(t, s, 15);
    }
};

class C_SubsQuoData::C_Item28 : public C_Column {
public:
    C_Item28() : C_Column("價內外程度") {}
    bool bChangedRow(R& r) override { return r.m_bWarrant && r.m_abFlags[R::kFlagPricing]; }
    void vCell(R& r, T_CellInfo& t) override {
        if (!r.m_bWarrant) return vSetCell(t, "", 15);
        const C_SubsFormulaContext* c = r.m_pPricing.get();
        const std::string sLetter = c ? c->sGetMoneyness() : std::string();
        // Any other letter ends as "價平", and so does a row without a context. Past this line c
        // cannot be null, because a missing context gives an empty letter.
        if (sLetter != "I" && sLetter != "O") return vSetCell(t, "價平", 11);
        const float p = static_cast<float>(c->m_pModule->m_dMoneynessPct);
        vSetCell(t, (sLetter == "I" ? "價內" : "價外") + (p == 0.0f ? std::string() : sFormatPercent(p)),
                 sLetter == "I" ? 11 : 15);
    }
};

// ---------------------------------------------------------------------------
// The row source

C_SubsQuoData::C_SubsQuoData() {
    // C_Item0 stands first because its change test sets the flags that later columns read.
    m_vItems = {new C_Item0,  new C_Item1,  new C_Item2,  new C_Item3,  new C_Item4,  new C_Item5,  new C_Item6,
                new C_Item7,  new C_Item8,  new C_Item9,  new C_Item10, new C_Item11, new C_Item12, new C_Item13,
                new C_Item14, new C_Item15, new C_Item16, new C_Item17, new C_Item18, new C_Item19, new C_Item20,
                new C_Item21, new C_Item24, new C_Item25, new C_Item26, new C_Item27, new C_Item28};
}

C_SubsQuoData::~C_SubsQuoData() {
    // The push list is dropped without being unregistered, so vUnregisterPush has to be called
    // earlier.
    m_vPushKeys.clear();
    vReleaseRows();
}

void C_SubsQuoData::vStopInit() {
    m_oInitThread.vStop();
}

void C_SubsQuoData::vReleaseRows() {
    // The thread walks m_vRows, so it must end before the rows go. The sort order holds indexes
    // into them and is cleared with them.
    vStopInit();
    m_vRows.clear();
    m_vSortIndex.clear();
}

// Returns with the rows created but not initialised; the thread started at the end does that, and
// pGetRow does it at once for a row wanted sooner. The push list is replaced, so an earlier
// registration has to be taken back by vUnregisterPush before this call.
void C_SubsQuoData::vLoadKeys(const std::vector<T_StockInfoKeys>& vKeys) {
    vStopInit();
    m_vRows.clear();
    m_vSortIndex.clear();
    m_vPushKeys.clear();
    m_vRows.reserve(vKeys.size());
    m_vPushKeys.reserve(vKeys.size());
    iBugOut(0, "[商品Initial]T_StockInfoKeys");
    for (const T_StockInfoKeys& k : vKeys) {
        auto p = std::make_unique<T_SubsQuoRow>();
        // A row with a bad key is dropped, so there can be fewer rows than keys and a row's index
        // need not be that of its key.
        if (!p->bSetKey(k)) continue;
        m_vRows.push_back(std::move(p));
        if (k.wKind() == 2) m_vPushKeys.push_back(k);
    }
    iBugOut(0, "[商品Initial]共[%d]筆", static_cast<int>(vKeys.size()));
    // Without the thread the rows remain usable, because pGetRow initialises them on demand.
    if (!m_oInitThread.bStart(0)) iBugOut(0, "[商品Initial]C_Thread無法建立");
}

// Initialises each valid commodity here, on the calling thread, so no init thread is started and
// the call lasts until the last row is done.
void C_SubsQuoData::vLoadCommodities(const std::vector<C_Commodity>& vCommodities) {
    vStopInit();
    m_vRows.clear();
    m_vSortIndex.clear();
    m_vPushKeys.clear();
    m_vRows.reserve(vCommodities.size());
    m_vPushKeys.reserve(vCommodities.size());
    iBugOut(0, "[商品Initial]C_Commodity");
    for (const C_Commodity& c : vCommodities) {
        if (!c.bIsValid()) {
            iBugOut(0, "[商品Initial]Commodity有誤");
            continue;
        }
        auto p = std::make_unique<T_SubsQuoRow>();
        {
            std::lock_guard<std::mutex> lock(T_SubsQuoRow::rInitLock());
            p->vInitFromCommodity(c);
        }
        const T_StockInfoKeys* pKey = c.pGetKey();
        // The row prefers the commodity's own key and falls back on the locator's, while the push
        // list below takes the locator's key.
        p->m_tKey = pKey ? *pKey : c.rLocator().tKey;
        m_vRows.push_back(std::move(p));
        if (c.rLocator().tKey.wKind() == 2) m_vPushKeys.push_back(c.rLocator().tKey);
    }
    iBugOut(0, "[商品Initial]共[%d]筆", static_cast<int>(vCommodities.size()));
}

void* C_SubsQuoData::pGetRow(int32_t iIndex) {
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= m_vRows.size()) return nullptr;
    size_t i = static_cast<size_t>(iIndex);
    // An empty sort order stands for the order of loading.
    if (!m_vSortIndex.empty()) {
        if (i >= m_vSortIndex.size()) return nullptr;
        const int32_t j = m_vSortIndex[i];
        if (j < 0 || static_cast<size_t>(j) >= m_vRows.size()) return nullptr;
        i = static_cast<size_t>(j);
    }
    T_SubsQuoRow* p = m_vRows[i].get();
    // A row that cannot be initialised is answered with null, like an index out of range. The call
    // may wait here while the thread initialises another row.
    return p->bEnsureInitialised(true) ? p : nullptr;
}

int32_t C_SubsQuoData::iGetRowCount() { return static_cast<int32_t>(m_vRows.size()); }

// Fixes an order from the cell texts of this moment; later price changes move no row until the
// next call. For the name column or an empty list the previous order stays, whereas an unknown
// column clears it and so brings back the order of loading.
bool C_SubsQuoData::bSortByColumn(const std::string& sName) {
    if (sName == "名稱" || m_vRows.empty()) return false;
    m_vSortIndex.clear();
    C_GridView::I_Item* pItem = pFindItem(sName);
    if (!pItem) return false;
    struct T_SortRecord {
        int32_t iRow;
        int32_t iValue;
        char szText[kSortTextBytes];
    };
    const bool bText = sName == "代 碼" || sName == "標的股" || sName == "到期日";
    std::vector<T_SortRecord> v(m_vRows.size());
    for (size_t i = 0; i < m_vRows.size(); ++i) {
        T_SortRecord& rec = v[i];
        std::memset(&rec, 0, sizeof rec);
        rec.iRow = static_cast<int32_t>(i);
        T_SubsQuoRow& row = *m_vRows[i];
        bool bReady;
        {
            // The init thread may be initialising this very row.
            std::lock_guard<std::mutex> lock(T_SubsQuoRow::rInitLock());
            bReady = row.bIsInitialised();
        }
        // A row that is still uninitialised is not initialised for the sort but takes part as "0".
        std::string s = "0";
        if (bReady) {
            T_CellInfo t;
            pItem->vGetCellInfo(&row, &t, false);
            s = t.strData;
        }
        // At most 29 bytes are kept, so the zeroed record always leaves a terminating zero for
        // strcmp.
        s.resize(N_Platform::uBig5CutPos(s, kSortTextBytes - 1));
        std::memcpy(rec.szText, s.data(), s.size());
        if (bText) continue;
        if (sName == "歷史波動率") {
            rec.iValue = iSortValueTimes10000(s);
        } else if (sName == "價內外程度") {
            size_t u = s.find("價內");
            if (u == std::string::npos) u = s.find("價外");
            // Both words have the same byte length, so one strlen serves for either. The number
            // alone decides the order: 5 percent in the money and 5 percent out of it both give
            // 500.
            rec.iValue = u == std::string::npos ? 0 : iSortValueOfText(s.substr(u + std::strlen("價內")));
        } else {
            rec.iValue = iSortValueOfText(s);
        }
    }
    // Text columns run upwards, number columns from the largest down. std::sort is not stable, so
    // rows with equal values may come out in any order.
    if (bText)
        std::sort(v.begin(), v.end(), [](const T_SortRecord& a, const T_SortRecord& b) {
            return std::strcmp(a.szText, b.szText) < 0;  // byte-wise: char compares as unsigned in strcmp
        });
    else
        std::sort(v.begin(), v.end(), [](const T_SortRecord& a, const T_SortRecord& b) { return a.iValue > b.iValue; });
    m_vSortIndex.reserve(v.size());
    for (const T_SortRecord& rec : v) m_vSortIndex.push_back(rec.iRow);
    return true;
}

void C_SubsQuoData::vGetKeysInOrder(std::vector<T_StockInfoKeys>& vOut) const {
    vOut.clear();
    if (!m_vSortIndex.empty()) {
        // Needs no range check, because the order is built from the current rows and cleared
        // whenever they are replaced.
        for (int32_t i : m_vSortIndex) vOut.push_back(m_vRows[static_cast<size_t>(i)]->m_tKey);
        return;
    }
    for (const auto& p : m_vRows) vOut.push_back(p->m_tKey);
}

void C_SubsQuoData::vRegisterPush(bool bAll) {
    if (m_vPushKeys.empty()) return;
    if (bAll) {
        iBugOut(0, "[權證綜合報價]權證商品全部註冊");
        return;
    }
    // The keys stay in the list, so vUnregisterPush can later hand back the same ones.
    vRegisterCommodityPushList(m_vPushKeys);
    iBugOut(0, "[權證綜合報價]權證商品部分註冊");
}

void C_SubsQuoData::vUnregisterPush(bool bAll) {
    if (m_vPushKeys.empty()) return;
    if (bAll) {
        iBugOut(0, "[權證綜合報價]權證商品全部反註冊");
    } else {
        vUnregisterCommodityPushList(m_vPushKeys);
        iBugOut(0, "[權證綜合報價]權證商品部分反註冊");
    }
    // Emptied in both cases: a second call does nothing, and registering again needs a new load of
    // the rows first.
    m_vPushKeys.clear();
}

}  // namespace N_SUBS_MixQuo
