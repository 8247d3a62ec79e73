// The technical indicator columns of the sector stock grids.
#include "screens/sector/KindQuoIndicatorColumns.h"

#include "screens/sector/KindQuoIndicatorMath.h"

#include "gui/QuoteCellFormat.h"
#include "kernel/DIRodeReader.h"
#include "kernel/TEKDivTranslate.h"
#include "quotefields/IndicatorHelpers.h"
#include "screens/sector/KindQuoData.h"
#include "shell/SystemConfig.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace N_ClassQuo {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::sFormatDecimalCell;
using N_GUI::N_Controls::vEmptyCell;
using R = T_KindQuoRow;
using N_ApKernel::T_DifData;
using N_ApKernel::T_J2Data;
using N_ApKernel::T_PriceBar;
using N_ApKernel::T_RsvData;

// ---------------------------------------------------------------- shared rules

float fRsvRounded(float q) { return static_cast<float>(static_cast<double>(q) * 100 + 0.0005); }

// fRsv is written only on success, so each caller supplies its own fallback: the day columns take
// the record's stored value and 分RSV takes 0. The bounds come back through hi and lo, and the
// function's return value is not used.
bool bRsvWindow(const std::vector<T_PriceBar>& vBars, int32_t n, float& fRsv) {
    float hi = 0, lo = 0;
    N_Quote::fRsvOfBars(vIndicatorBars(vBars), n, hi, lo);
    // This test must come before the next line, which reads the last bar and divides by hi - lo.
    // Writing it as !(hi > lo) also rejects bounds that are not numbers.
    if (vBars.empty() || hi == 0 || lo == 0 || !(hi > lo)) return false;
    // With a last close of 105 in a window from 100 to 110 the fraction is 0.5, and fRsvRounded
    // turns it into about 50.0005.
    fRsv = fRsvRounded((vBars.back().fClose - lo) / (hi - lo));
    return true;
}

std::vector<N_Quote::T_IndicatorBar> vIndicatorBars(const std::vector<T_PriceBar>& v) {
    std::vector<N_Quote::T_IndicatorBar> o;
    o.reserve(v.size());
    // The bar is filled by position in the order time, high, low, open, close. Four of the fields
    // are prices of one type, so swapping two of them would still compile and would mix up the
    // window's bounds.
    for (const T_PriceBar& b : v) o.push_back({b.iTime, b.fHigh, b.fLow, b.fOpen, b.fClose});
    return o;
}

// The reverse of vIndicatorBars: iDate goes back into iTime unchanged, so a bar sent through both
// functions keeps its time.
std::vector<T_PriceBar> vPriceBars(const std::vector<N_Quote::T_IndicatorBar>& v) {
    std::vector<T_PriceBar> o;
    o.reserve(v.size());
    for (const N_Quote::T_IndicatorBar& b : v) o.push_back({b.iDate, b.fHigh, b.fLow, b.fOpen, b.fClose});
    return o;
}

// Whole days are compared by integer division, so 86399 falls on day 0 and 86400 on day 1. A
// record without bars counts as not stored. The columns use the answer to decide whether today's
// bar must still be added and which stored RSV belongs to yesterday.
bool bRsvStoredToday(const T_RsvData& r, int32_t T) {
    return !r.vBars.empty() && r.vBars.back().iTime / 86400 == T / 86400;
}

// Unlike bRsvStoredToday, a record later than T also counts, so a live step is never put on top of
// a newer state. While T is 0 the test is always true, and the DIF columns then show their stored
// values.
bool bDifInRecord(const T_DifData& d, int32_t T) {
    return static_cast<uint32_t>(d.iLastTime) / 86400 >= static_cast<uint32_t>(T) / 86400;
}

// The four settings are two low and high pairs, and lying in either one is enough. Both ends are
// inclusive.
bool bRsvShown(float v) {
    const T_SystemConfig& c = g_tConfig;
    if (!c.bRsvFilter) return true;
    const int32_t* a = c.aiRsvFilter;
    // The margin of 0.001 covers the 0.0005 that fRsvRounded adds: with an upper bound of 20, an
    // RSV of 20.0005 still passes. A value that is not a number fails both ranges.
    auto in = [v](int32_t lo, int32_t hi) { return v >= lo - 0.001 && v <= hi + 0.001; };
    return in(a[0], a[1]) || in(a[2], a[3]);
}

// Zero or negative d gives 1, and from 9 upwards the result stays at 10^9.
float fPow10(int32_t d) {
    float x = 1;
    for (int32_t i = 0; i < d && i < 9; ++i) x *= 10;
    return x;
}

// The parameters run price, open, high, low, while the bar is filled high, low, open, close, so
// neither order can be copied from the other. A null pTranslate leaves the prices as they are.
T_PriceBar tTodayBar(int32_t P, int32_t O, int32_t H, int32_t L, int32_t T,
                     const N_ApKernel::C_TEK_DivTranslate* pTranslate) {
    T_PriceBar b{0, static_cast<float>(H), static_cast<float>(L), static_cast<float>(O), static_cast<float>(P)};
    if (pTranslate && g_tConfig.bDivUse) N_Quote::vEvalDivTranslate(*pTranslate, T, b.fClose, b.fOpen, b.fHigh, b.fLow);
    return b;
}

// The close counts twice. Close 5000, high 5100 and low 4900 with two decimals give 20000 x 0.25 /
// 100 = 50, which brings integer prices to the scale of the averages in tDifStep.
float fTypicalPrice(const T_PriceBar& b, int32_t d) {
    return (2 * b.fClose + b.fHigh + b.fLow) * 0.25f / fPow10(d);
}

// The subtraction is done in float and only the scaling in double. Averages of 50.25 and 50 give
// 25.0005.
float fDifOf(float es, float el) { return static_cast<float>(static_cast<double>(es - el) * 100 + 0.0005); }

// D is only read; a caller that walks several bars must carry the results into its own copy of the
// state. Of D only the two averages and fDm matter here.
T_DifStep tDifStep(const T_DifData& D, float p, const int32_t (&n)[3], int32_t iCount) {
    T_DifStep t;
    t.fEmaShort = N_Quote::fSmoothStep(p, D.fEmaShort, n[0], iCount);
    t.fEmaLong = N_Quote::fSmoothStep(p, D.fEmaLong, n[1], iCount);
    t.fDif = fDifOf(t.fEmaShort, t.fEmaLong);
    // Exponential smoothing of the DIF with the factor 2 / (n[2] + 1). For a period of 9, a stored
    // fDm of 10 and a new DIF of 20, the result is 10 x 2 / 10 + 10 = 12.
    t.fMacd = (t.fDif - D.fDm) * 2 / static_cast<float>(n[2] + 1) + D.fDm;
    return t;
}

int32_t iDecimalsOr2(int32_t d) { return d > 0 ? d : 2; }

// Converting a double outside the int32 range is undefined in C++, so the range tests have to
// precede the cast. Infinities end at the limits, and only NaN fails x == x.
int32_t iTrunc(double x) {
    if (!(x == x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(x);
}

namespace {

using E_Gate = C_KindQuoData::E_Gate;

// A column of this family: markets 0 and 1 only, the found flags tested by
// each column.
class C_TechColumn : public C_KindQuoData::C_Field_Base {
public:
    // Each derived constructor calls vDeclareData itself, because a virtual call made from this
    // constructor would not reach the derived override.
    C_TechColumn(const char* pszTitle, int32_t iWidth) : C_Field_Base(pszTitle, iWidth, E_Gate::kBase) {}

protected:
    static bool bTechRow(const R& r) { return r.iMarket == 0 || r.iMarket == 1; }
    // Takes the first entry whatever its name, which works because each RSV column declares
    // exactly one record. The map must not be empty, so vDeclareData has to have run before; the
    // same holds for Dif.
    T_RsvData& Rsv() { return m_mapRsv.begin()->second; }
    T_DifData& Dif() { return m_mapDif.begin()->second; }
    // Looks up with find rather than operator[], so a missing name adds no entry. Null means no
    // translation to tTodayBar. The pointer refers into m_mapDivTranslate and lasts only until
    // that entry is replaced.
    const N_ApKernel::C_TEK_DivTranslate* pTranslator(const char* pszName) {
        auto it = m_mapDivTranslate.find(pszName);
        return it == m_mapDivTranslate.end() ? nullptr : &it->second;
    }
    // A column that uses this must list field 3 among its integer requests.
    int32_t iDecimals() const { return iDecimalsOr2(I(3)); }
    // The commodity's 參考價 read afresh for the five-minute bars.
    int32_t iReferencePrice(const R& r) {
        // Field 12 starts at 0, so an empty row yields a reference price of 0 without asking the
        // reader.
        std::map<int32_t, int32_t> m{{12, 0}};
        if (!r.bEmpty()) rDIRodeReader().bGetCurInt32(r.iMarket, r.tKey, m);
        return m[12];
    }
    // Belongs to the column and not to a row: the same vector goes into the five-minute build of
    // each row in turn.
    std::vector<N_Quote::T_FiveMinuteSlot> m_vSlots;
};

// ---------------------------------------------------------------- RSV

// A column of the RSV family: empty outside markets 0 and 1, without the
// record, or when "RSVFilter" hides the value; the value is drawn against
// its reference (bright when the bars came from a tick without time).
class C_RsvColumn : public C_TechColumn {
public:
    using C_TechColumn::C_TechColumn;
    // The value is worked out before the filter is asked, since the filter tests the fresh value
    // and not the record's. S比 is filtered by today's RSV, not by the ratio it draws. The filter
    // affects the cell only; iValue ignores it.
    void vFormatCell(R& r, T_CellInfo& c) override {
        if (!bTechRow(r) || !m_bRsvFound) return vEmptyCell(c);
        float fValue = 0, fRef = 0;
        const bool bBright = bEvaluate(r, fValue, fRef);
        if (!bRsvShown(fValue)) return vEmptyCell(c);
        vDrawValue(c, fValue, fRef, bBright);
    }

protected:
    // Fills both the value and its reference and returns whether to draw bright. Both callers test
    // m_bRsvFound first, so an override may use Rsv() without testing it again.
    virtual bool bEvaluate(R& r, float& fValue, float& fRef) = 0;
    virtual void vDrawValue(T_CellInfo& c, float fValue, float fRef, bool bBright) {
        sFormatDecimalCell(c, fValue, fRef, g_tConfig.iRsvWidth, bBright);
    }
    // The record's requests: the trade day, and with bTodayBar today's
    // prices and the ex-rights translator of the record.
    void vDeclareRsv(const char* pszRecord, bool bTodayBar) {
        // The maps are assigned and not extended, so declaring again starts from clean requests.
        // Field 62 is always requested because each RSV column asks bRsvStoredToday.
        m_mapInt = {{62, 0}};
        if (bTodayBar) {
            m_mapInt.insert({{6, 0}, {7, 0}, {9, 0}, {8, 0}});
            m_mapDivTranslate = {{pszRecord, {}}};
        }
        m_mapRsv = {{pszRecord, {}}};
    }
    // The stored day bars, and today's (translated) while today is not
    // stored and the quote has its prices.
    std::vector<T_PriceBar> vDayBars(const T_RsvData& rec, bool bAppendToday) {
        // Works on a copy, so today's provisional bar never enters the stored record and the next
        // evaluation starts from the same bars.
        std::vector<T_PriceBar> v = rec.vBars;
        // The translator is found by the fixed name 日RSV, so a column calling this with
        // bAppendToday must have declared that record with bTodayBar. The fields are passed as
        // price, open, high, low.
        if (bAppendToday) v.push_back(tTodayBar(I(6), I(7), I(8), I(9), I(62), pTranslator("日RSV")));
        return v;
    }
};

// 日RSV.
class C_DayRSV : public C_RsvColumn {
public:
    C_DayRSV() : C_RsvColumn("日RSV", 5) { vDeclareData(); }
    void vDeclareData() override { vDeclareRsv("日RSV", true); }
    int32_t iValue() override {
        if (!m_bRsvFound) return 0;
        const T_RsvData& rec = Rsv();
        const int32_t P = I(6);
        if (P != 0 && !bRsvStoredToday(rec, I(62))) {
            const std::vector<T_PriceBar> v = vDayBars(rec, true);
            float hi = 0, lo = 0;
            N_Quote::fRsvOfBars(vIndicatorBars(v), g_tConfig.tDayRsv.iCount, hi, lo);
            // The result is in hundredths of a percent: price 105 between 100 and 110 gives 5 x
            // 10000 / 10 = 5000, meaning 50.00. A flat window gives 0 instead of a division by
            // zero.
            return lo >= hi ? 0 : iTrunc((P - lo) * 10000.0 / (hi - lo));
        }
        // The stored RSV is already a percentage, so x 100 brings it to the same scale as the live
        // branch.
        return iTrunc(rec.fRsv * 100.0);
    }

private:
    bool bEvaluate(R&, float& fRsv, float& fRef) override {
        const T_RsvData& rec = Rsv();
        const bool bStored = bRsvStoredToday(rec, I(62));
        // The open is not tested, because the RSV needs only the close and the window's high and
        // low.
        const bool bPrices = I(6) != 0 && I(8) != 0 && I(9) != 0;
        // Today's bar is added only when the record lacks it; adding it twice would push the
        // oldest bar out of the window. If the window gives no RSV, the stored one is shown.
        if (!bRsvWindow(vDayBars(rec, !bStored && bPrices), g_tConfig.tDayRsv.iCount, fRsv)) fRsv = rec.fRsv;
        // The reference is the RSV one day before the value shown. With today's bar added live,
        // that is the record's latest value; otherwise the latest value is itself on show and the
        // one before it serves.
        fRef = bPrices && !bStored ? rec.fRsv : rec.fPrevRsv;
        return false;
    }
};

// 分RSV over the stored five-minute bars and today's.
class C_MinRSV : public C_RsvColumn {
public:
    C_MinRSV() : C_RsvColumn("分RSV", 5) { vDeclareData(); }
    void vDeclareData() override { vDeclareRsv("分RSV", false); }
    int32_t iValue() override {
        // The ticks come from the row, so without a row there is nothing to evaluate, even when
        // the record was found.
        if (!m_bRsvFound || !m_pRow) return 0;
        float fRsv = 0, fRef = 0;
        bEvaluate(*m_pRow, fRsv, fRef);
        return iTrunc(fRsv * 100.0);
    }

private:
    bool bEvaluate(R& r, float& fRsv, float& fRef) override {
        const T_RsvData& rec = Rsv();
        fRsv = fRef = 0;
        // Once the record holds today's bars its own two values are used and the ticks are not
        // read.
        if (bRsvStoredToday(rec, I(62))) {
            fRsv = rec.fRsv;
            fRef = rec.fPrevRsv;
            return false;
        }
        std::vector<N_Quote::T_IndicatorBar> vOut;
        // The stored bars go in as history, so the window can reach back past this morning's first
        // bar.
        const bool bBright = N_Quote::vBuildFiveMinuteBars(m_vSlots, r.vGetDayTicks(), vOut, vIndicatorBars(rec.vBars),
                                                           static_cast<float>(iReferencePrice(r)));
        std::vector<T_PriceBar> v = vPriceBars(vOut);
        // Without bars both results keep the 0 set above.
        if (!v.empty()) {
            const int32_t n = g_tConfig.tMinRsv.iCount;
            if (!bRsvWindow(v, n, fRsv)) fRsv = 0;
            // Dropping the last bar moves the window back by one for the reference. With 20 bars
            // and n = 9 the value covers bars 12 to 20 and the reference bars 11 to 19. fRsv must
            // therefore be computed first. If only one bar existed, the second call sees none and
            // the reference is 0.
            v.pop_back();
            if (!bRsvWindow(v, n, fRef)) fRef = 0;
        }
        return bBright;
    }
};

// 昨S.
class C_YesterDayRSV : public C_RsvColumn {
public:
    C_YesterDayRSV() : C_RsvColumn("昨S", 5) { vDeclareData(); }
    // Shares the 日RSV record but needs no live prices, only the trade day that decides which
    // stored value is yesterday's.
    void vDeclareData() override { vDeclareRsv("日RSV", false); }
    int32_t iValue() override { return m_bRsvFound ? iTrunc(fValue() * 100.0) : 0; }

private:
    bool bEvaluate(R&, float& fShown, float& fRef) override {
        // Value and reference are the same number, so the cell is drawn as unchanged against its
        // reference.
        fShown = fRef = fValue();
        return false;
    }
    float fValue() {
        const T_RsvData& rec = Rsv();
        // When the record already ends with today, its latest RSV is today's and yesterday's is
        // the one before; otherwise the latest is yesterday's.
        return bRsvStoredToday(rec, I(62)) ? rec.fPrevRsv : rec.fRsv;
    }
};

// S比: today's RSV over yesterday's, in percent.
class C_DayRSVRate : public C_RsvColumn {
public:
    C_DayRSVRate() : C_RsvColumn("S比", 6) { vDeclareData(); }
    void vDeclareData() override { vDeclareRsv("日RSV", true); }
    int32_t iValue() override {
        if (!m_bRsvFound) return 0;
        float a = 0, b = 0;
        vEvaluate(a, b);
        // For 60 today and 40 yesterday this gives 15000 and dValue gives 150.0. A yesterday below
        // 1 would blow the ratio up, so both return a fixed 1 percent: 100 here and 1.0 there.
        return b < 1 ? 100 : iTrunc(a * 10000.0 / b);
    }
    double dValue() override {
        if (!m_bRsvFound) return 0.0;
        float a = 0, b = 0;
        vEvaluate(a, b);
        return b < 1 ? 1.0 : a * 100.0 / b;
    }

private:
    bool bEvaluate(R&, float& fToday, float& fYesterday) override {
        vEvaluate(fToday, fYesterday);
        return false;
    }
    void vDrawValue(T_CellInfo& c, float fToday, float fYesterday, bool) override {
        N_GUI::N_Controls::sFormatRsvRateCell(c, fToday, fYesterday);
    }
    void vEvaluate(float& fToday, float& fYesterday) {
        const T_RsvData& rec = Rsv();
        // Without a trade today counts as 0, and the record's latest RSV stands for yesterday.
        if (I(6) == 0) {
            fToday = 0;
            fYesterday = rec.fRsv;
            return;
        }
        const bool bStored = bRsvStoredToday(rec, I(62));
        // The price is known to be non-zero at this point, so only the high and low remain to be
        // tested.
        const bool bPrices = I(8) != 0 && I(9) != 0;
        if (!bRsvWindow(vDayBars(rec, !bStored && bPrices), g_tConfig.tDayRsv.iCount, fToday)) fToday = rec.fRsv;
        // Without a high and low, or with today already stored, fToday comes from the record's own
        // last bar, so yesterday is the value before it.
        fYesterday = !bPrices || bStored ? rec.fPrevRsv : rec.fRsv;
    }
};

// ---------------------------------------------------------------- DIF, D-M and MACD

// The shown value of a DIF-family column and the one it is coloured against.
struct T_DifShown {
    float fDif = 0, fDifRef = 0;
    // fDm is the DIF less its signal line plus 0.0005 for display; fDmRaw is the same without that
    // addition, for the int value of the day family.
    float fDm = 0, fDmRef = 0, fDmRaw = 0;
    float fMacd = 0, fMacdRef = 0;
    double dDifValue = 0;   // the int value's source (x 10000 for the day DIF)
    bool bBright = false;
};

// The names cross over here: the record's fDm is the signal line and is shown as MACD, while the
// D-M shown is the DIF less that line. A stored DIF of 25 with fDm 20 shows D-M 5 and MACD 20.
void vStoredDif(const T_DifData& D, T_DifShown& s) {
    s.fDif = D.fDif;
    s.fDifRef = D.fDifPrev;
    s.fDmRaw = D.fDif - D.fDm;
    s.fDm = s.fDmRaw + 0.0005f;
    s.fDmRef = D.fDifPrev - D.fPrevDm + 0.0005f;
    s.fMacd = D.fDm;
    s.fMacdRef = D.fPrevDm;
    // fDif already holds the gap of the averages x 100, so another x 100 matches the x 10000 that
    // tEvaluate applies to the gap itself.
    s.dDifValue = D.fDif * 100.0;
}

enum class E_DifShow { kDif, kDm, kMacd };

// The DIF-family cell of the value shown.
void vDrawDifCell(T_CellInfo& c, const T_DifShown& s, E_DifShow e, bool bBright) {
    const T_SystemConfig& g = g_tConfig;
    switch (e) {
    case E_DifShow::kDif: return sFormatDecimalCell(c, s.fDif, s.fDifRef, g.iDifWidth, bBright);
    case E_DifShow::kDm: return sFormatDecimalCell(c, s.fDm, s.fDmRef, g.iDmWidth, bBright);
    // MACD has no width setting of its own here and passes -1.
    case E_DifShow::kMacd: return sFormatDecimalCell(c, s.fMacd, s.fMacdRef, -1, bBright);
    }
}

// 日DIF, 日D-M and 日MACD.
class C_DayDifFamily : public C_TechColumn {
public:
    C_DayDifFamily(const char* pszTitle, int32_t iWidth, E_DifShow e) : C_TechColumn(pszTitle, iWidth), m_eShow(e) {
        vDeclareData();
    }
    void vDeclareData() override {
        // All three columns declare the same fields and the same record; m_eShow only selects what
        // is drawn from them.
        m_mapInt = {{62, 0}, {6, 0}, {7, 0}, {9, 0}, {8, 0}, {3, 0}};
        m_mapDif = {{"日DIF", {}}};
        m_mapDivTranslate = {{"日DIF", {}}};
    }
    void vFormatCell(R& r, T_CellInfo& c) override {
        if (!bTechRow(r) || !m_bDifFound) return vEmptyCell(c);
        vDrawDifCell(c, tEvaluate(), m_eShow, false);
    }
    int32_t iValue() override {
        if (!m_bDifFound) return 0;
        const T_DifShown s = tEvaluate();
        // The three cases do not share a scale: the DIF source is the DIF x 100, while D-M and
        // MACD are multiplied by 10000. The int values can be compared within a column, not across
        // them.
        switch (m_eShow) {
        case E_DifShow::kDif: return iTrunc(s.dDifValue);
        case E_DifShow::kDm: return iTrunc(s.fDmRaw * 10000.0);
        case E_DifShow::kMacd: return iTrunc(s.fMacd * 10000.0);
        }
        return 0;
    }

private:
    T_DifShown tEvaluate() {
        const T_DifData& D = Dif();
        T_DifShown s;
        const int32_t P = I(6), H = I(8), L = I(9), T = I(62);
        // Today is still open when there is a trade and the record has not yet taken today's bar.
        // Stepping a record that already includes today would count the day twice.
        const bool bOpen = P != 0 && !bDifInRecord(D, T);
        // The DIF itself needs today's high and low; D-M and MACD only a trade.
        const bool bStep = bOpen && (m_eShow != E_DifShow::kDif || (H != 0 && L != 0));
        if (!bStep) {
            vStoredDif(D, s);
            return s;
        }
        const T_PriceBar b = tTodayBar(P, I(7), H, L, T, pTranslator("日DIF"));
        // Always steps from the stored state, so repeated evaluations during the day replace
        // today's provisional value instead of piling up.
        const T_DifStep t = tDifStep(D, fTypicalPrice(b, iDecimals()), g_tConfig.aiDayDifDm, D.iCount);
        s.fDif = t.fDif;
        // After a live step the stored values are those of the bar before, so they become the
        // references.
        s.fDifRef = D.fDif;
        s.dDifValue = static_cast<double>(t.fEmaShort - t.fEmaLong) * 10000.0;
        s.fDmRaw = t.fDif - t.fMacd;
        s.fDm = s.fDmRaw + 0.0005f;
        s.fDmRef = D.fDif - D.fDm + 0.0005f;
        s.fMacd = t.fMacd;
        s.fMacdRef = D.fDm;
        return s;
    }
    E_DifShow m_eShow;
};

// 分DIF, 分D-M and 分MACD over today's five-minute bars.
class C_MinDifFamily : public C_TechColumn {
public:
    C_MinDifFamily(const char* pszTitle, int32_t iWidth, E_DifShow e) : C_TechColumn(pszTitle, iWidth), m_eShow(e) {
        vDeclareData();
    }
    void vDeclareData() override {
        m_mapInt = {{62, 0}, {3, 0}};
        m_mapDif = {{"分DIF", {}}};
    }
    void vFormatCell(R& r, T_CellInfo& c) override {
        if (!bTechRow(r) || !m_bDifFound) return vEmptyCell(c);
        const T_DifShown s = tEvaluate(r);
        vDrawDifCell(c, s, m_eShow, s.bBright);
    }
    int32_t iValue() override {
        if (!m_bDifFound || !m_pRow) return 0;
        const T_DifShown s = tEvaluate(*m_pRow);
        switch (m_eShow) {
        case E_DifShow::kDif: return iTrunc(s.fDif * 10000.0);
        case E_DifShow::kDm: return iTrunc(s.fDm * 10000.0);
        case E_DifShow::kMacd: return iTrunc(s.fMacd * 10000.0);
        }
        return 0;
    }

private:
    T_DifShown tEvaluate(R& r) {
        const T_DifData& D = Dif();
        T_DifShown s;
        // Filled first so that both early returns below hand back a complete stored result.
        vStoredDif(D, s);
        if (bDifInRecord(D, I(62))) return s;
        const std::vector<N_Quote::T_QuoteTick> vTicks = r.vGetDayTicks();
        if (vTicks.empty()) return s;
        std::vector<N_Quote::T_IndicatorBar> vBars;
        // No history bars are passed, unlike in 分RSV: the record's two averages and signal line
        // already carry the past.
        s.bBright = N_Quote::vBuildFiveMinuteBars(m_vSlots, vTicks, vBars, {}, static_cast<float>(iReferencePrice(r)));
        // The walk changes this copy only. The record stays as it was, and each evaluation starts
        // again from the same state.
        T_DifData cur = D;
        const int32_t d = iDecimals();
        for (size_t i = 0; i < vBars.size(); ++i) {
            const N_Quote::T_IndicatorBar& b = vBars[i];
            const T_PriceBar p{0, b.fHigh, b.fLow, b.fOpen, b.fClose};
            // The count grows by one per bar, so a record with 30 bars passes 30 for the first bar
            // of today and 31 for the second.
            const T_DifStep t =
                tDifStep(cur, fTypicalPrice(p, d), g_tConfig.aiMinDifDm, D.iCount + static_cast<int32_t>(i));
            // The values after the bar before become the reference.
            if (i > 0) {
                // These copies must be taken before s is overwritten below, or value and reference
                // would be equal.
                s.fDifRef = s.fDif;
                s.fDmRef = s.fDm;
                s.fMacdRef = s.fMacd;
            }
            // Only the two averages and the signal line are carried on, since tDifStep reads
            // nothing else from the state.
            cur.fEmaShort = t.fEmaShort;
            cur.fEmaLong = t.fEmaLong;
            cur.fDm = t.fMacd;
            s.fDif = t.fDif;
            s.fMacd = t.fMacd;
            s.fDm = t.fDif - t.fMacd + 0.0005f;
        }
        return s;
    }
    E_DifShow m_eShow;
};

// ---------------------------------------------------------------- J2

class C_J2Column : public C_TechColumn {
public:
    // vDeclareData picks the record by m_bMinute, so the call stands in the body, after the
    // initialiser list has set the flag.
    C_J2Column(const char* pszTitle, bool bMinute) : C_TechColumn(pszTitle, 0), m_bMinute(bMinute) { vDeclareData(); }
    void vDeclareData() override { m_mapJ2 = {{m_bMinute ? "分J2" : "日J2", {}}}; }
    void vFormatCell(R& r, T_CellInfo& c) override {
        if (!bTechRow(r) || !m_bJ2Found) {
            c.strData.clear();
            c.iTextColor = 0;
            c.iTextColorKind = 0;
            c.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
            return;
        }
        const T_J2Data& j = m_mapJ2.begin()->second;
        // Only the minute column can be drawn bright; the day column ignores bNoTimeTick.
        sFormatDecimalCell(c, static_cast<float>(j.dJ), static_cast<float>(j.dPrevJ), g_tConfig.iJ2Width,
                           m_bMinute && j.bNoTimeTick);
    }
    int32_t iValue() override {
        if (!m_bJ2Found) return 0;
        // The scale depends on the column: a J of 83.25 gives 8325 for the day and 832500 for the
        // minute bars.
        return iTrunc(m_mapJ2.begin()->second.dJ * (m_bMinute ? 10000.0 : 100.0));
    }

private:
    bool m_bMinute;
};

// ---------------------------------------------------------------- averages, distances, trend

class C_MAColumn : public C_TechColumn {
public:
    C_MAColumn(const char* pszTitle, int32_t iId) : C_TechColumn(pszTitle, 0), m_iId(iId) { vDeclareData(); }
    void vDeclareData() override {
        // Each average takes two neighbouring fields: m_iId holds the value shown and m_iId + 1
        // the one it is compared with.
        m_mapDouble = {{m_iId, 0.0}, {m_iId + 1, 0.0}};
        m_mapInt = {{3, 0}};
    }
    void vFormatCell(R& r, T_CellInfo& c) override {
        if (!bTechRow(r)) return vEmptyCell(c);
        N_GUI::N_Controls::sFormatPrecisionCell(c, iDecimals(), D(m_iId), D(m_iId + 1));
    }
    int32_t iValue() override { return iTrunc(D(m_iId) * 10000.0); }
    double dValue() override { return D(m_iId); }

private:
    int32_t m_iId;
};

class C_SecondaryColumn : public C_TechColumn {
public:
    C_SecondaryColumn(const char* pszTitle, bool bHigh) : C_TechColumn(pszTitle, 0), m_bHigh(bHigh) { vDeclareData(); }
    // Only one extreme is requested, field 8 or field 9, and iExtreme must make the same choice.
    void vDeclareData() override { m_mapInt = {{6, 0}, {m_bHigh ? 8 : 9, 0}, {12, 0}}; }
    void vFormatCell(R& r, T_CellInfo& c) override {
        if (!bTechRow(r)) return vEmptyCell(c);
        const T_SystemConfig& g = g_tConfig;
        N_GUI::N_Controls::sFormatSecondaryCell(c, I(6), I(12), iExtreme(), m_bHigh,
                                                m_bHigh ? g.iSecondaryHighWidth : g.iSecondaryLowWidth);
    }
    // Counts thousandths of a percent. A high of 11000 and a price of 10450 give a fraction of
    // 0.05, so 5000 here and 5.0 from dValue.
    int32_t iValue() override { return iTrunc(dFraction() * 100000.0); }
    double dValue() override { return dFraction() * 100.0; }

private:
    int32_t iExtreme() const { return I(m_bHigh ? 8 : 9); }
    double dFraction() const {
        const int32_t x = iExtreme();
        if (x == 0) return 0.0;
        // Both forms are positive while the price lies inside the day's range: the gap below the
        // high, or the gap above the low, each divided by that extreme.
        return (m_bHigh ? static_cast<double>(x - I(6)) : static_cast<double>(I(6) - x)) / x;
    }
    bool m_bHigh;
};

// 趨勢.
class C_Trend : public C_TechColumn {
public:
    C_Trend() : C_TechColumn("趨勢", 4) { vDeclareData(); }
    void vDeclareData() override {
        m_mapDouble = {{58, 0.0}, {59, 0.0}, {60, 0.0}, {61, 0.0}};
        m_mapInt = {{12, 0}, {6, 0}, {3, 0}};
    }
    void vFormatCell(R& r, T_CellInfo& c) override {
        // A missing average blanks the cell, whereas a missing price or reference gives class 0
        // and shows 盤整期.
        if (!bTechRow(r) || D(58) == 0 || D(59) == 0 || D(60) == 0 || D(61) == 0) return vEmptyCell(c);
        static const char* const kText[] = {"空攻擊", "空趨勢", "盤整期", "多趨勢", "多攻擊"};
        static const int32_t kColour[] = {11, 11, 15, 12, 12};
        // Moves the class from -2..2 to an index 0..4, so both tables must keep five entries in
        // rising order of class.
        const int32_t k = iValue() + 2;
        N_GUI::N_Controls::vPaletteTextCell(c, kText[k], kColour[k]);
    }
    int32_t iValue() override {
        return iTrendClass(I(6), I(12), I(3), D(58), D(59), D(60), D(61));
    }
    double dValue() override { return iValue(); }
};

}  // namespace

int32_t iTrendClass(int32_t P, int32_t iRef, int32_t d, double dLong, double dLongPrev, double dShort,
                    double dShortPrev) {
    if (iRef == 0 || P == 0 || dLong == 0 || dLongPrev == 0 || dShort == 0 || dShortPrev == 0) return 0;
    const double p = std::pow(10.0, d);
    // Brings the averages to the integer units of the price. The addition stops a product such as
    // 5024.9999 from being cut to 5024. A move smaller than one unit disappears, and a long
    // average that is flat in these units ends in class 0.
    auto u = [p](double x) { return static_cast<int32_t>(x * p + 0.0005); };
    const int32_t L = u(dLong), Lp = u(dLongPrev), S = u(dShort), Sp = u(dShortPrev);
    // Only the sign is used below: up or down against the reference.
    const double rate = static_cast<double>(P - iRef) / iRef;
    if (L < Lp) {
        // The strongest class needs the short average turning up while the long one still falls,
        // with the price above both and up on the day. L 5000 after 5010, S 4980 after 4970, price
        // 5050 and reference 5000 give 2.
        if (S > Sp && P > S && P > L && rate > 0) return 2;
        if (S < Sp && P < S && P < L) return -1;
        return 0;
    }
    if (L > Lp) {
        if (S > Sp && P > S && P > L) return 1;
        // The mirror case: the short average turns down while the long one still rises. L 5000
        // after 4990, S 5020 after 5030, price 4950 and reference 5000 give -2. Classes 1 and -1
        // need both averages moving the same way and do not ask for the day's change.
        if (S < Sp && P < S && P < L && rate < 0) return -2;
        return 0;
    }
    return 0;
}

C_GridView::I_Item* pNewIndicatorColumn(const std::string& t) {
    // The switches are read when the column is created; changing one later does not affect a
    // column that already exists.
    const T_SystemConfig& g = g_tConfig;
    const bool bDayRsv = g.tDayRsv.bOn, bMinRsv = g.tMinRsv.bOn;
    const bool bDayDif = g.bDayDifDm, bMinDif = g.bMinDifDm;
    if (t == "日RSV") return bDayRsv ? new C_DayRSV : nullptr;
    if (t == "分RSV") return bMinRsv ? new C_MinRSV : nullptr;
    if (t == "昨S") return bDayRsv ? new C_YesterDayRSV : nullptr;
    if (t == "S比") return bDayRsv ? new C_DayRSVRate : nullptr;
    // The three titles of a family share one class, and E_DifShow decides which figure it shows.
    // The title passed to the constructor must match the one tested.
    if (t == "日DIF") return bDayDif ? new C_DayDifFamily("日DIF", 5, E_DifShow::kDif) : nullptr;
    if (t == "日D-M") return bDayDif ? new C_DayDifFamily("日D-M", 0, E_DifShow::kDm) : nullptr;
    if (t == "日MACD") return bDayDif ? new C_DayDifFamily("日MACD", 0, E_DifShow::kMacd) : nullptr;
    if (t == "分DIF") return bMinDif ? new C_MinDifFamily("分DIF", 5, E_DifShow::kDif) : nullptr;
    if (t == "分D-M") return bMinDif ? new C_MinDifFamily("分D-M", 0, E_DifShow::kDm) : nullptr;
    if (t == "分MACD") return bMinDif ? new C_MinDifFamily("分MACD", 0, E_DifShow::kMacd) : nullptr;
    if (t == "日J2") return g.tDayJ2.bOn ? new C_J2Column("日J2", false) : nullptr;
    if (t == "分J2") return g.tMinJ2.bOn ? new C_J2Column("分J2", true) : nullptr;
    const T_CountSwitch* aMa[] = {&g.tDayM1, &g.tDayM2, &g.tDayM3, &g.tDayM4, &g.tDayM5};
    static const char* const kMa[] = {"MA1", "MA2", "MA3", "MA4", "MA5"};
    // aMa and kMa run in parallel, and k also fixes the fields: MA1 uses 33 and 34, MA2 36 and 37,
    // MA5 45 and 46.
    for (int k = 0; k < 5; ++k)
        if (t == kMa[k]) return aMa[k]->bOn ? new C_MAColumn(kMa[k], 33 + 3 * k) : nullptr;
    // The last three titles have no switch and are always created.
    if (t == "次高") return new C_SecondaryColumn("次高", true);
    if (t == "次低") return new C_SecondaryColumn("次低", false);
    if (t == "趨勢") return new C_Trend;
    return nullptr;
}

}  // namespace N_ClassQuo
