// The bull-index condition, grade, composite and change columns of the
// sector stock grids. Every column is one row of the member table below: its
// title, the class it stands for, its request set, the test chain that makes
// its value, its previous-day value where it has one, and its cell format.
// They share one evaluator, so the tests are written once.
#include "screens/sector/KindQuoIndicatorColumns.h"

#include "gui/QuoteCellFormat.h"
#include "kernel/DIRodeReader.h"
#include "kernel/TEKDivTranslate.h"
#include "quotefields/IndicatorHelpers.h"
#include "screens/sector/KindQuoData.h"
#include "screens/sector/KindQuoIndicatorMath.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace N_ClassQuo {

namespace {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::vEmptyCell;
using R = T_KindQuoRow;
using N_ApKernel::T_BullIndexCache;
using N_ApKernel::T_DifData;
using N_ApKernel::T_KBarValues;
using N_ApKernel::T_PriceBar;
using N_ApKernel::T_RsvData;

// What a request set holds.
enum : uint32_t {
    // The number in a kI name is the key vDeclareData puts into m_mapInt, so kI12 asks for field
    // 12. The bits are free to move, the keys are not.
    kI3 = 1u << 0, kI6 = 1u << 1, kI7 = 1u << 2, kI8 = 1u << 3, kI9 = 1u << 4, kI12 = 1u << 5, kI15 = 1u << 6,
    kI26 = 1u << 7, kI31 = 1u << 8, kI62 = 1u << 9,
    // Keys in m_mapDouble for the five averages: kMA takes 33, 36, 39, 42, 45, kPMA the keys one
    // higher and kPPMA two higher. kMA12 is the short form with 33 and 36, kMA1P the one with 33
    // and 34.
    kMA = 1u << 10, kPMA = 1u << 11, kPPMA = 1u << 12, kMA12 = 1u << 13, kMA1P = 1u << 14,
    // Whole records, each filed under a text key. The two kMin bits stand for the 分 records that
    // the five-minute condition reads.
    kRsv = 1u << 15, kRsvTr = 1u << 16, kDif = 1u << 17, kDifTr = 1u << 18, kVec = 1u << 19, kMaLine = 1u << 20,
    kMinRsv = 1u << 21, kMinDif = 1u << 22,
};

// The request sets of the first series (1-17) and the second (P ... T).
constexpr uint32_t kToday = kI3 | kI6 | kI7 | kI8 | kI9 | kI12 | kI62;
// A set must cover all that its member's chain reads, the previous-day function included, since
// vDeclareData makes entries for nothing else. Example: S16 has no kI6, because the one member
// using it grades Ref() in place of today's price. A new test in a chain may therefore need a
// wider set.
constexpr uint32_t S1 = kI3 | kI6 | kMA, S2 = kI3 | kMA | kPMA, S3 = kI3 | kMA, S4 = kI3 | kI6 | kMA12,
                   S5 = kI3 | kI6 | kI12 | kMA1P, S6 = kToday | kMA | kRsv | kRsvTr | kDif | kDifTr,
                   S7 = S6 | kPMA, S8 = kToday | kRsv | kRsvTr | kDif | kDifTr, S9 = kToday | kRsv | kRsvTr,
                   S10 = S9 | kMA | kPMA, S11 = S8 | kI26 | kI31, S12 = S7, S13 = kToday | kDif | kDifTr,
                   S14 = S13 | kMA | kPMA, S15 = kI3 | kI6 | kI12 | kMA | kPMA | kPPMA,
                   S16 = kI3 | kI12 | kPMA | kPPMA, S17 = kI3 | kI12 | kI15 | kPMA | kPPMA | kMaLine;
// SP can do without kI3, as NH and UP work on price integers and need no decimals; SPA adds it for
// the averages in Trend. SM, SY and SN carry kRsv also for the previous day's bar, which tPrevBar
// takes from the 日RSV bars, and kVec for the DIF state before that bar.
constexpr uint32_t SP = kI6 | kI7 | kI8 | kI9 | kI12, SPA = SP | kI3 | kMA | kPMA, SK = kToday | kRsv | kRsvTr,
                   SJ = SK | kDif | kDifTr, SJA = SJ | kMA | kPMA,
                   SM = kI3 | kI6 | kI7 | kI8 | kI9 | kI62 | kRsv | kDif | kDifTr | kVec,
                   SY = kI3 | kI62 | kRsv | kDif | kDifTr | kVec, SN = kToday | kI15 | kRsv | kRsvTr | kDif | kDifTr | kVec,
                   SNA = SN | kMA | kPMA | kPPMA, ST = kI3 | kI62 | kMinRsv | kMinDif;

// How vFormatCell shows the value. kB, kC, kE and kFilteredE also use the previous-day value, so a
// member with one of them should have fnPrev, or it is compared with 0. The switch there has no
// default, so a new kind needs its own case.
enum class E_Cell { kA, kB, kC, kD, kE, kF, kFilteredD, kFilteredE, kM4 };

// Declared ahead so that F_Value can name it. A plain function pointer is enough because the
// lambdas in the table capture nothing.
class C_BullColumn;
using F_Value = int32_t (*)(C_BullColumn&);

// One row of kMembers. C_BullColumn copies it and takes all its behaviour from it, so a new column
// is usually one new row and no new class.
struct T_Member {
    const char* pszTitle;
    const char* pszClass;   // the class the member stands for
    uint32_t uSet;
    F_Value fnValue;
    F_Value fnPrev;         // null: no previous-day value
    E_Cell eCell;
};

// The values of today's day-DIF step and its tests.
struct T_DifTests {
    // False when the record could not be used. The flags are then false as well, so a chain that
    // asks for a flag without looking at bOk simply fails.
    bool bOk = false;
    // The two DIF forms differ in when today's bar counts as complete: bDifUpA wants high and low,
    // bDifUpB the low alone. Without a complete bar both compare with the older DIF value.
    bool bOscUp = false, bDifUpA = false, bDifUpB = false, bSigUp = false;
};

// fRsv is the value under test and fBefore the one it is measured against; both mean something
// when bOk is set.
struct T_RsvTests {
    bool bOk = false;
    float fRsv = 0, fBefore = 0;
};

// The previous trading day's bar (price integers).
struct T_PrevBar {
    bool bOk = false;
    int32_t c = 0, o = 0, h = 0, l = 0;
};

class C_BullColumn : public C_KindQuoData::C_Field_Base {
public:
    // m_tMember is set in the initialiser list and vDeclareData runs in the body, as it reads
    // uSet. The base constructor could not make this call: the member does not exist yet at that
    // point and the virtual call would not reach this class.
    explicit C_BullColumn(const T_Member& m) : C_Field_Base(m.pszTitle, 0, C_KindQuoData::E_Gate::kBase), m_tMember(m) {
        vClearRequests();
        vDeclareData();
    }
    ~C_BullColumn() override { vClearRequests(); }

    void vDeclareData() override {
        const uint32_t s = m_tMember.uSet;
        // Ties each request bit to its integer key. The 0 is the starting value of the entry.
        const std::pair<uint32_t, int32_t> ints[] = {{kI3, 3}, {kI6, 6}, {kI7, 7},   {kI8, 8},   {kI9, 9},
                                                     {kI12, 12}, {kI15, 15}, {kI26, 26}, {kI31, 31}, {kI62, 62}};
        for (const auto& p : ints)
            if (s & p.first) m_mapInt[p.second] = 0;
        // Three keys per average: k = 0 gives 33, 34, 35 and k = 4 gives 45, 46, 47. MA, PMA and
        // PPMA use the same arithmetic and must change along with it.
        for (int k = 0; k < 5; ++k) {
            if (s & kMA) m_mapDouble[33 + 3 * k] = 0;
            if (s & kPMA) m_mapDouble[34 + 3 * k] = 0;
            if (s & kPPMA) m_mapDouble[35 + 3 * k] = 0;
        }
        // NEAR needs the first two of today's averages, keys 33 and 36. SHORT needs the first
        // average of today and of the day before, keys 33 and 34.
        if (s & kMA12) m_mapDouble[33] = m_mapDouble[36] = 0;
        if (s & kMA1P) m_mapDouble[33] = m_mapDouble[34] = 0;
        // The text keys are repeated in the tests that look the records up; a spelling that
        // differs would make those tests fail quietly, as a missing record does.
        if (s & kRsv) m_mapRsv["日RSV"] = {};
        if (s & kMinRsv) m_mapRsv["分RSV"] = {};
        if (s & kDif) m_mapDif["日DIF"] = {};
        if (s & kMinDif) m_mapDif["分DIF"] = {};
        if (s & kRsvTr) m_mapDivTranslate["日RSV"] = {};
        if (s & kDifTr) m_mapDivTranslate["日DIF"] = {};
        if (s & kVec) m_mapBullIndex["日VecDIF"] = {};
        if (s & kMaLine) m_mapMaLine["MA線"] = {};
    }

    int32_t iValue() override { return m_tMember.fnValue(*this); }
    double dValue() override { return iValue(); }
    // A member without a previous-day function reports 0, which the cell formats cannot tell from
    // a real 0.
    int32_t iPrevDayValue() { return m_tMember.fnPrev ? m_tMember.fnPrev(*this) : 0; }

    void vFormatCell(R& r, T_CellInfo& c) override {
        namespace C = N_GUI::N_Controls;
        // The five-minute member reads the row's ticks.
        m_pRow = &r;
        // Evaluated once and reused below. The previous-day value is worked out in the cases that
        // need it, which spares the other columns a second chain.
        const int32_t v = iValue();
        const T_SystemConfig& g = g_tConfig;
        // The floor works when its switch is on and applies to the two filtered kinds. With a
        // floor of 3, a grade of 2 leaves the cell empty and 3 is shown. Trend uses the next entry
        // of the same array for its own limit.
        const bool bBelowFloor = g.bBullIndex5Rank && v < g.aiBullIndex5Rank[0];
        switch (m_tMember.eCell) {
        case E_Cell::kA: return C::sFormatIntCellA(c, v);
        case E_Cell::kB: return C::sFormatIntCellB(c, v, iPrevDayValue());
        case E_Cell::kC: return C::sFormatIntCellC(c, v, iPrevDayValue());
        case E_Cell::kD: return C::sFormatIntCellD(c, v);
        case E_Cell::kE: return C::sFormatIntCellE(c, v, iPrevDayValue());
        // For the change columns: 1 and -1 appear as numbers, no change as an empty cell.
        case E_Cell::kF:
            c.strData = v != 0 ? std::to_string(v) : std::string();
            c.iBackColorKind = C::GRID_NO_COLOR;
            return;
        case E_Cell::kFilteredD: return bBelowFloor ? vEmptyCell(c) : C::sFormatIntCellD(c, v);
        case E_Cell::kFilteredE: return bBelowFloor ? vEmptyCell(c) : C::sFormatIntCellE(c, v, iPrevDayValue());
        case E_Cell::kM4:
            // The conditional operator binds last, so the whole chain decides between "1" and an
            // empty cell. Both records must have been found, and markets other than 0 and 1 stay
            // empty even when the condition holds.
            c.strData = (r.iMarket == 0 || r.iMarket == 1) && m_bRsvFound && m_bDifFound && v == 1 ? "1" : "";
            c.iBackColorKind = C::GRID_NO_COLOR;
            return;
        }
    }

    // ---- the row's values
    int32_t P() const { return I(6); }
    int32_t O() const { return I(7); }
    int32_t H() const { return I(8); }
    int32_t L() const { return I(9); }
    int32_t Ref() const { return I(12); }
    // The price for grades one day further back than Ref(): tests about the previous day use it
    // where today's tests use Ref().
    int32_t RefPrev() const { return I(15); }
    int32_t T() const { return I(62); }
    int32_t d() const { return iDecimalsOr2(I(3)); }
    // Whole days in a time counted in seconds: 172805 / 86400 gives 2. Record times are divided in
    // the same way, so a comparison is by day and the time of day drops out.
    uint32_t uToday() const { return static_cast<uint32_t>(T()) / 86400; }
    double MA(int k) const { return D(33 + 3 * k); }
    double PMA(int k) const { return D(34 + 3 * k); }
    double PPMA(int k) const { return D(35 + 3 * k); }

    // ---- the moving-average grades (price, averages, earlier averages)
    using A5 = double[5];
    // The graders take the price as an integer and the averages as decimal values, with d() to
    // bring the two together. Where two arrays are passed, the first is the later day and the
    // second the one before it.
    int32_t c(int32_t p, const A5& m) const { return N_Quote::iPriceAboveLevel(p, d(), m[0], m[1], m[2], m[3], m[4]); }
    int32_t r(const A5& m, const A5& b) const {
        return N_Quote::iRisingLevel(d(), m[0], m[1], m[2], m[3], m[4], b[0], b[1], b[2], b[3], b[4]);
    }
    int32_t o(const A5& m) const { return N_Quote::iAlignmentLevel(d(), m[0], m[1], m[2], m[3], m[4]); }
    int32_t s(const A5& m, const A5& b) const {
        return N_Quote::iSpreadingLevel(d(), m[0], m[1], m[2], m[3], m[4], b[0], b[1], b[2], b[3], b[4]);
    }
    int32_t t(int32_t p, const A5& m, const A5& b) const {
        return N_Quote::iTrendGrade(p, d(), m[0], m[1], m[2], m[3], m[4], b[0], b[1], b[2], b[3], b[4]);
    }
    // Adds the four single grades; the trend grade is a scale of its own and is left out. Four
    // grades of 5 make 20.
    int32_t sum(int32_t p, const A5& m, const A5& b) const { return s(m, b) + r(m, b) + c(p, m) + o(m); }
    void vMA(A5& a) const { for (int k = 0; k < 5; ++k) a[k] = MA(k); }
    void vPMA(A5& a) const { for (int k = 0; k < 5; ++k) a[k] = PMA(k); }
    void vPPMA(A5& a) const { for (int k = 0; k < 5; ++k) a[k] = PPMA(k); }
    // A(j) of the "MA線" sums; false when the record cannot give it (no bars,
    // fewer than four sums, or an average without a period).
    bool bLineAverages(size_t j, A5& a) const {
        auto it = m_mapMaLine.find("MA線");
        if (it == m_mapMaLine.end()) return false;
        const T_KBarValues& k = it->second;
        // The sums and their periods are paired by position, so both arrays must keep the order 1
        // to 5.
        const std::vector<int32_t>* v[5] = {&k.vM1, &k.vM2, &k.vM3, &k.vM4, &k.vM5};
        const T_SystemConfig& g = g_tConfig;
        const int32_t N[5] = {g.tDayM1.iCount, g.tDayM2.iCount, g.tDayM3.iCount, g.tDayM4.iCount, g.tDayM5.iCount};
        if (k.iCount == 0) return false;
        const double p = std::pow(10.0, d());
        for (int i = 0; i < 5; ++i) {
            // Four sums are asked for in each series even when j is 2; the second test guards any
            // larger j.
            if (v[i]->size() < 4 || j >= v[i]->size()) return false;
            // With fewer bars than the period, the sum covers the bars there are: 3 bars and a
            // period of 5 divide by 3.
            const uint32_t n = std::min(static_cast<uint32_t>(k.iCount), static_cast<uint32_t>(N[i]));
            // A period of 0 gives no average (the value is 0, as with no bars).
            if (n == 0) return false;
            // The division is done in integers before scaling, so the fraction of a price unit is
            // dropped: a sum of 1000 over 3 bars gives 333, and with two decimals 3.33.
            a[i] = static_cast<double>(static_cast<int64_t>((*v[i])[j]) / static_cast<int64_t>(n)) / p;
        }
        return true;
    }

    // ---- the tests
    bool G() const { return Ref() != 0 && P() != 0 && P() >= O(); }
    // x sets how near the high the price must be; the table passes x5(), x6() or x7().
    bool NH(double x) const { return N_Quote::bNearHigh(Ref(), P(), O(), H(), x); }
    bool UP() const { return bRise(P(), Ref()); }
    static bool bRise(int32_t p, int32_t ref) {
        // Without a reference price there is no percentage, and the division is avoided. Otherwise
        // the rise must exceed the setting: 103 against 100 is 3 percent, which fails a setting of
        // 3, while 104 passes.
        if (ref == 0) return false;
        return static_cast<float>((static_cast<double>(p) - ref) * 100.0 / ref) >
               static_cast<float>(g_tConfig.aiRsvParameter[4]);
    }
    bool VOL() const {
        // Field 31 as a percentage of field 26, cut to a whole number before the comparison: 1999
        // against 1000 gives 199 and misses a limit of 200. A zero in either field fails, which
        // also avoids dividing by zero.
        const int32_t E = I(31), Y = I(26);
        if (E == 0 || Y == 0) return false;
        return static_cast<int32_t>(static_cast<float>(E) * 100.0f / static_cast<float>(Y)) >=
               g_tConfig.iGuessVolRefCount;
    }
    // The four tests from here to MASpread ask for a grade of exactly 5, while the grade columns
    // show the grades themselves.
    bool CloseOverMA() const { A5 m; vMA(m); return c(P(), m) == 5; }
    bool MARising() const { A5 m, b; vMA(m); vPMA(b); return r(m, b) == 5; }
    bool MAOrder() const { A5 m; vMA(m); return o(m) == 5; }
    bool MASpread() const { A5 m, b; vMA(m); vPMA(b); return s(m, b) == 5; }
    // The trend grade must be greater than the setting, so a grade equal to it fails.
    bool Trend() const { A5 m, b; vMA(m); vPMA(b); return t(P(), m, b) > g_tConfig.aiBullIndex5Rank[1]; }
    bool NEAR() const {
        // Rounded first, so that the averages can be compared with the integer price. The price
        // must stand further above the first average than that stands above the second: with
        // averages 104 and 100, a price of 110 passes (6 > 4) and 108 fails (4 > 4).
        const int32_t m1 = N_Quote::iRoundedValue(MA(0), d()), m2 = N_Quote::iRoundedValue(MA(1), d());
        return P() > m1 && m1 > m2 && P() - m1 > m1 - m2;
    }
    bool SHORT() const {
        // The distance from the first average must have grown since the day before. Price 110 over
        // 104 is 6, reference 105 over 101 is 4, so it passes. Both prices must be above their
        // averages.
        const int32_t m1 = N_Quote::iRoundedValue(MA(0), d()), p1 = N_Quote::iRoundedValue(PMA(0), d());
        return P() > m1 && Ref() > p1 && P() - m1 > Ref() - p1;
    }
    // The previous-day forms: R as the price, 前MA and 前前MA as the averages.
    bool PrevCloseOverMA() const { A5 m; vPMA(m); return c(Ref(), m) == 5; }
    bool PrevMARising() const { A5 m, b; vPMA(m); vPPMA(b); return r(m, b) == 5; }
    bool PrevTrend() const { A5 m, b; vPMA(m); vPPMA(b); return t(Ref(), m, b) > g_tConfig.aiBullIndex5Rank[1]; }

    const N_ApKernel::C_TEK_DivTranslate* pTranslator(const char* p) const {
        // The pointer leads into the map and holds as long as the entry does. Null when the set
        // did not ask for it; it is handed on to tTodayBar as it is.
        auto it = m_mapDivTranslate.find(p);
        return it == m_mapDivTranslate.end() ? nullptr : &it->second;
    }

    // Today's day-DIF step over the "日DIF" record.
    T_DifTests tDayDif() const {
        // Takes the stored state one step further with today's bar and compares the result with
        // that state. Nothing is stored, so repeated calls in one chain each work from the same
        // record.
        T_DifTests x;
        auto it = m_mapDif.find("日DIF");
        if (!m_bDifFound || it == m_mapDif.end()) return x;
        const T_DifData& D = it->second;
        // A record that already reaches today gives no result: another step would count today
        // twice.
        if (static_cast<uint32_t>(D.iLastTime) / 86400 >= uToday()) return x;
        const T_PriceBar b = tTodayBar(P(), O(), H(), L(), T(), pTranslator("日DIF"));
        const T_DifStep st = tDifStep(D, fTypicalPrice(b, d()), g_tConfig.aiDayDifDm, D.iCount);
        // The same 0.0005 is added on both sides, and both are cut to float, so the test compares
        // the two differences. Example: 0.50 - 0.30 today against 0.40 - 0.25 before is 0.20
        // against 0.15, which is up.
        const float osc = static_cast<float>(static_cast<double>(st.fDif) - st.fMacd + 0.0005);
        x.bOk = true;
        x.bOscUp = osc > static_cast<float>(static_cast<double>(D.fDif) - D.fDm + 0.0005);
        // Without a complete bar today the comparison moves back to fDifPrev. The signal test
        // below uses fPrevDm in either case.
        x.bDifUpA = H() != 0 && L() != 0 ? st.fDif > D.fDif : st.fDif > D.fDifPrev;
        x.bDifUpB = L() != 0 ? st.fDif > D.fDif : st.fDif > D.fDifPrev;
        x.bSigUp = st.fMacd > D.fPrevDm;
        return x;
    }

    // Today's day RSV over the "日RSV" record; bBothBounds: the bar joins
    // only with today's high and low both set (else the low alone).
    T_RsvTests tDayRsv(bool bBothBounds = false) const {
        T_RsvTests x;
        auto it = m_mapRsv.find("日RSV");
        if (!m_bRsvFound || it == m_mapRsv.end()) return x;
        const T_RsvData& rec = it->second;
        // A copy, since today's bar may be appended below and the stored record must stay as it
        // is.
        std::vector<T_PriceBar> v = rec.vBars;
        // When the last stored bar is of today, nothing is appended, or the day would stand in the
        // window twice.
        const bool bStored = !v.empty() && static_cast<uint32_t>(v.back().iTime) / 86400 == uToday();
        if (!bStored && L() != 0 && (!bBothBounds || H() != 0))
            v.push_back(tTodayBar(P(), O(), H(), L(), T(), pTranslator("日RSV")));
        x.bOk = true;
        // If the window gives no value, the value stored in the record takes its place and bOk
        // stays true.
        if (!bRsvWindow(v, g_tConfig.tDayRsv.iCount, x.fRsv)) x.fRsv = rec.fRsv;
        // Once today's bar is new, the stored fRsv belongs to the day before and is the one to
        // compare with. If the bar is already stored, or today has no full quote yet, fRsv is
        // itself the latest value and fPrevRsv is the earlier one.
        x.fBefore = !bStored && H() != 0 && L() != 0 && P() != 0 ? rec.fRsv : rec.fPrevRsv;
        return x;
    }
    // The limit itself passes: a value of 80 meets k = 80. Without a usable record the test fails.
    bool RsvAtLeast(int32_t k, bool bBothBounds = false) const {
        const T_RsvTests x = tDayRsv(bBothBounds);
        return x.bOk && x.fRsv >= static_cast<float>(k);
    }
    // An unchanged value counts as up, unlike the five-minute condition, which asks for a real
    // rise.
    bool RsvUp(bool bBothBounds = false) const {
        const T_RsvTests x = tDayRsv(bBothBounds);
        return x.bOk && x.fRsv >= x.fBefore;
    }

    // The previous trading day's bar of the "日RSV" bars.
    T_PrevBar tPrevBar(bool bAllMembers) const {
        T_PrevBar b;
        auto it = m_mapRsv.find("日RSV");
        if (it == m_mapRsv.end() || it->second.vBars.empty()) return b;
        const std::vector<T_PriceBar>& v = it->second.vBars;
        // Three cases by day: if the last bar is of today, the one before it is taken, provided
        // there are at least three bars; if it is older, it is itself the previous bar; if it is
        // later than today, there is none.
        const uint32_t uLast = static_cast<uint32_t>(v.back().iTime) / 86400;
        const T_PriceBar* p = nullptr;
        if (uLast == uToday()) {
            if (v.size() >= 3) p = &v[v.size() - 2];
        } else if (uLast < uToday()) {
            p = &v.back();
        }
        if (!p) return b;
        // bAllMembers decides how complete the bar must be. By default one nonzero member is
        // enough; with the flag a single zero, such as a missing low, rejects the bar.
        const bool bAny = p->iTime != 0 || p->fHigh != 0 || p->fLow != 0 || p->fOpen != 0 || p->fClose != 0;
        const bool bAll = p->iTime != 0 && p->fHigh != 0 && p->fLow != 0 && p->fOpen != 0 && p->fClose != 0;
        if (!(bAllMembers ? bAll : bAny)) return b;
        b.bOk = true;
        b.c = static_cast<int32_t>(p->fClose);
        b.o = static_cast<int32_t>(p->fOpen);
        b.h = static_cast<int32_t>(p->fHigh);
        b.l = static_cast<int32_t>(p->fLow);
        return b;
    }

    // The DIF tests of the previous day's bar over the "日VecDIF" record.
    T_DifTests tPrevDif(const T_PrevBar& pb) const {
        // The same test as tDayDif, one day back: the previous day's bar is the step and the
        // cached series supply the state it starts from. The series count back in time, entry 1
        // being the starting state and entry 2 the one before it.
        T_DifTests x;
        auto it = m_mapBullIndex.find("日VecDIF");
        if (!m_bBullIndexFound || it == m_mapBullIndex.end() || !pb.bOk) return x;
        const T_BullIndexCache& V = it->second;
        if (static_cast<uint32_t>(V.iLastTime) / 86400 >= uToday()) return x;
        // Entry 2 is read below, so three entries are the least that will do.
        if (V.vEmaShort.size() < 3 || V.vEmaLong.size() < 3 || V.vDm.size() < 3 || V.vDif.size() < 3) return x;
        T_PriceBar b = tTodayBar(pb.c, pb.o, pb.h, pb.l, T(), pTranslator("日DIF"));
        T_DifData D;
        D.fEmaShort = V.vEmaShort[1];
        D.fEmaLong = V.vEmaLong[1];
        D.fDm = V.vDm[1];
        const T_DifStep st = tDifStep(D, fTypicalPrice(b, d()), g_tConfig.aiDayDifDm, V.iCount);
        const float osc = static_cast<float>(static_cast<double>(st.fDif) - st.fMacd + 0.0005);
        x.bOk = true;
        x.bOscUp = osc > static_cast<float>(static_cast<double>(V.vDif[1]) - V.vDm[1] + 0.0005);
        // Mirrors tDayDif: entry 1 stands where fDif stood and entry 2 where fDifPrev stood. Keep
        // the two methods in step, or today's and the previous day's values of a column will
        // follow different rules.
        x.bDifUpA = pb.h != 0 && pb.l != 0 ? st.fDif > V.vDif[1] : st.fDif > V.vDif[2];
        x.bDifUpB = pb.l != 0 ? st.fDif > V.vDif[1] : st.fDif > V.vDif[2];
        x.bSigUp = st.fMacd > V.vDm[2];
        return x;
    }
    // RefPrev() is the reference that applied to the previous day's bar, so the sets of members
    // using this test need kI15.
    bool PrevNH(const T_PrevBar& b, double x) const { return N_Quote::bNearHigh(RefPrev(), b.c, b.o, b.h, x); }

    // ---- the five-minute condition of "M4"
    int32_t iFiveMinuteCondition() {
        // Needs DIF, oscillator and RSV all rising between the last two five-minute bars. The row
        // is needed for its ticks; vFormatCell sets it before asking for the value.
        R* pRow = m_pRow;
        if (!pRow) return 0;
        auto itD = m_mapDif.find("分DIF");
        auto itB = m_mapRsv.find("分RSV");
        if (itD == m_mapDif.end() || itB == m_mapRsv.end()) return 0;
        const T_DifData& D = itD->second;
        const T_RsvData& B = itB->second;
        const std::vector<N_Quote::T_QuoteTick> vTicks = pRow->vGetDayTicks();
        // The reference price is read straight from the reader, as the member's set ST does not
        // hold field 12. The map starts it at 0, which remains if the reader supplies nothing.
        std::map<int32_t, int32_t> m{{12, 0}};
        rDIRodeReader().bGetCurInt32(pRow->iMarket, pRow->tKey, m);
        const float fRef = static_cast<float>(m[12]);
        // These record values stand when the record already reaches today or there are no ticks;
        // otherwise the bars built below replace them.
        float difNow = D.fDif, oscNow = D.fDif - D.fDm + 0.0005f;
        float difBefore = D.fDifPrev, oscBefore = D.fDifPrev - D.fPrevDm + 0.0005f;
        bool bF1 = false;
        if (static_cast<uint32_t>(D.iLastTime) / 86400 < uToday() && !vTicks.empty()) {
            std::vector<N_Quote::T_IndicatorBar> vBars;
            bF1 = N_Quote::vBuildFiveMinuteBars(m_vSlots, vTicks, vBars, {}, fRef);
            // A working copy: each bar's step starts from the averages of the bar before, while
            // the record itself stays unchanged.
            T_DifData cur = D;
            float dif = 0, osc = 0;
            for (size_t i = 0; i < vBars.size(); ++i) {
                const N_Quote::T_IndicatorBar& b = vBars[i];
                // The count grows with the bars already stepped, so bar i is treated as the one
                // after D.iCount + i others.
                const T_DifStep st = tDifStep(cur, fTypicalPrice({0, b.fHigh, b.fLow, b.fOpen, b.fClose}, d()),
                                              g_tConfig.aiMinDifDm, D.iCount + static_cast<int32_t>(i));
                cur.fEmaShort = st.fEmaShort;
                cur.fEmaLong = st.fEmaLong;
                cur.fDm = st.fMacd;
                // At the last bar dif and osc still hold the values of the bar before it, which is
                // what the comparison needs. With three bars, those of bar 1 are kept when i is 2.
                // They must be taken before the two assignments below overwrite them.
                if (i + 1 == vBars.size() && i > 0) {
                    difBefore = dif;
                    oscBefore = osc;
                }
                dif = st.fDif;
                osc = st.fDif - st.fMacd + 0.0005f;
            }
            // Ticks that give no bar leave no step to read, so the DIF is formed from the stored
            // averages.
            if (vBars.empty()) {
                difNow = fDifOf(D.fEmaShort, D.fEmaLong);
            } else {
                difNow = dif;
                oscNow = osc;
            }
            if (vBars.size() < 2) {
                difBefore = D.fDifPrev;
                oscBefore = D.fDifPrev - D.fPrevDm + 0.0005f;
            }
        }
        // A true result from the bar building rules out both rises, whatever the numbers say.
        const bool bDifUp = !bF1 && difNow > difBefore;
        const bool bOscUp = !bF1 && oscNow > oscBefore;
        float rsvNow = 0, rsvBefore = 0;
        bool bF2 = false;
        // RSV bars that already reach today bring both values with them. Otherwise bars are built
        // from the ticks, with the stored bars handed in as their start.
        if (!B.vBars.empty() && static_cast<uint32_t>(B.vBars.back().iTime) / 86400 == uToday()) {
            rsvNow = B.fRsv;
            rsvBefore = B.fPrevRsv;
        } else {
            std::vector<N_Quote::T_IndicatorBar> vOut;
            bF2 = N_Quote::vBuildFiveMinuteBars(m_vSlots, vTicks, vOut, vIndicatorBars(B.vBars), fRef);
            std::vector<T_PriceBar> v = vPriceBars(vOut);
            if (!v.empty()) {
                const int32_t n = g_tConfig.tMinRsv.iCount;
                // The same window is evaluated twice, with the last bar and without it, to get the
                // present and the earlier value. A window that cannot be filled gives 0, and as
                // the test below wants a real rise, 0 against 0 fails.
                if (!bRsvWindow(v, n, rsvNow)) rsvNow = 0;
                v.pop_back();
                if (!bRsvWindow(v, n, rsvBefore)) rsvBefore = 0;
            }
        }
        return bDifUp && bOscUp && !bF2 && rsvNow > rsvBefore ? 1 : 0;
    }

private:
    T_Member m_tMember;
    // Working slots handed to both bar builds, kept in the column rather than made anew for each
    // cell.
    std::vector<N_Quote::T_FiveMinuteSlot> m_vSlots;
};

using B = C_BullColumn;
using A5 = double[5];

// The settings are read at the moment of the test, so a changed setting acts on existing columns
// without creating them again.
const T_SystemConfig& Cfg() { return g_tConfig; }
double x5() { return Cfg().adSecondaryHigh[4]; }
double x6() { return Cfg().adSecondaryHigh[5]; }
double x7() { return Cfg().adSecondaryHigh[6]; }
// k1 to k4 are the RSV limits in entries 0 to 3 of the array; entry 4 is the rise limit that bRise
// reads.
int32_t k1() { return Cfg().aiRsvParameter[0]; }
int32_t k2() { return Cfg().aiRsvParameter[1]; }
int32_t k3() { return Cfg().aiRsvParameter[2]; }
int32_t k4() { return Cfg().aiRsvParameter[3]; }

int32_t i(bool b) { return b ? 1 : 0; }
// Gives 1, 0 or -1 for better, equal or worse; the change columns 合變 and 總變 show it.
int32_t iSign(int32_t a, int32_t b) { return a > b ? 1 : a < b ? -1 : 0; }

// The today grades and sums of the grade columns.
int32_t iTodayTrend(B& b) { A5 m, p; b.vMA(m); b.vPMA(p); return b.t(b.P(), m, p); }
// Everything moves back one day: Ref() stands for the price, the PMA set for the averages and the
// PPMA set for the earlier ones.
int32_t iYesterdayTrend(B& b) { A5 m, p; b.vPMA(m); b.vPPMA(p); return b.t(b.Ref(), m, p); }
int32_t iTodaySum(B& b) { A5 m, p; b.vMA(m); b.vPMA(p); return b.sum(b.P(), m, p); }
int32_t iYesterdaySum(B& b) { A5 m, p; b.vPMA(m); b.vPPMA(p); return b.sum(b.Ref(), m, p); }

// The previous-day conditions of the day-MACD members.
int32_t iPrevM12(B& b, bool bSignal, bool bAllMembers = false) {
    // The previous bar needs a close, just as the day's form of these members asks for P() != 0.
    // bSignal adds the signal test that sets 2 apart from 1.
    const T_PrevBar pb = b.tPrevBar(bAllMembers);
    if (!pb.bOk || pb.c == 0) return 0;
    const T_DifTests x = b.tPrevDif(pb);
    return i(x.bOk && x.bDifUpA && x.bOscUp && (!bSignal || x.bSigUp));
}
// "M3", "M5", "M6", "M7" (and "昨M3" with the all-members bar and form a).
int32_t iPrevM3(B& b, bool bCloseMa, bool bUp, bool bTrend, bool bAllMembers = false, bool bFormA = false) {
    // The flags add conditions to the common core of near high and rising DIF, oscillator and
    // signal: M5 sets bCloseMa, M6 bUp, M7 bUp and bTrend. The DIF step comes last, so a row that
    // fails earlier is spared it.
    const T_PrevBar pb = b.tPrevBar(bAllMembers);
    if (!pb.bOk) return 0;
    if (bTrend && !b.PrevTrend()) return 0;
    if (!b.PrevNH(pb, x6())) return 0;
    if (bUp && !B::bRise(pb.c, b.RefPrev())) return 0;
    if (bCloseMa && !(b.PrevCloseOverMA() && b.PrevMARising())) return 0;
    const T_DifTests x = b.tPrevDif(pb);
    return i(x.bOk && (bFormA ? x.bDifUpA : x.bDifUpB) && x.bOscUp && x.bSigUp);
}

// Variadic because a chain may hold commas outside parentheses, as in a body that declares A5 m,
// p; a macro with one parameter would split there. The parameter name b is part of the contract,
// since the chains use it.
#define BULL(...) [](B & b) -> int32_t { return __VA_ARGS__; }

// The members in the order the source creates them.
const T_Member kMembers[] = {
    {"收上", "C_BullIndex", S1, BULL(i(b.CloseOverMA())), nullptr, E_Cell::kA},
    {"走上", "C_BullIndex2", S2, BULL(i(b.MARising())), nullptr, E_Cell::kA},
    {"排上", "C_BullIndex3", S3, BULL(i(b.MAOrder())), nullptr, E_Cell::kA},
    {"列上", "C_BullIndex4", S2, BULL(i(b.MASpread())), nullptr, E_Cell::kA},
    {"近上", "C_BullIndex12", S4, BULL(i(b.NEAR())), nullptr, E_Cell::kA},
    {"短上", "C_BullIndex13", S5, BULL(i(b.SHORT())), nullptr, E_Cell::kA},
    {"簡1", "C_BullIndex32", SJ,
     BULL(i(b.NH(x5()) && b.tDayDif().bOscUp && b.RsvAtLeast(k1()) && b.RsvUp())), nullptr, E_Cell::kA},
    {"簡2", "C_BullIndex33", SJ, BULL(i(b.NH(x5()) && b.tDayDif().bOscUp && b.RsvAtLeast(k1()))), nullptr,
     E_Cell::kA},
    {"標上", "C_BullIndex7", S6,
     BULL(i(b.NH(x5()) && b.CloseOverMA() && b.tDayDif().bDifUpB && b.tDayDif().bOscUp && b.RsvAtLeast(k1()) &&
            b.RsvUp())),
     nullptr, E_Cell::kA},
    {"轉上", "C_BullIndex9", S7,
     BULL(i(b.NH(x5()) && b.CloseOverMA() && b.MARising() && b.tDayDif().bDifUpB && b.tDayDif().bOscUp &&
            b.RsvAtLeast(k1()) && b.RsvUp())),
     nullptr, E_Cell::kA},
    {"強上", "C_BullIndex10", S7,
     BULL(i(b.NH(x5()) && b.CloseOverMA() && b.MARising() && b.MAOrder() && b.tDayDif().bDifUpB &&
            b.tDayDif().bOscUp && b.RsvAtLeast(k1()) && b.RsvUp())),
     nullptr, E_Cell::kA},
    {"直上", "C_BullIndex11", S7,
     BULL(i(b.NH(x5()) && b.CloseOverMA() && b.MARising() && b.MAOrder() && b.MASpread() && b.tDayDif().bDifUpB &&
            b.tDayDif().bOscUp && b.RsvAtLeast(k1()) && b.RsvUp())),
     nullptr, E_Cell::kA},
    {"極上", "C_BullIndex17", S8, BULL(i(b.NH(x6()) && b.tDayDif().bOscUp && b.RsvAtLeast(k1()) && b.RsvUp())),
     nullptr, E_Cell::kA},
    {"極2上", "C_BullIndex51", SJ,
     BULL(i(b.UP() && b.NH(x6()) && b.tDayDif().bOscUp && b.RsvAtLeast(k1()) && b.RsvUp())), nullptr, E_Cell::kA},
    {"極3", "C_BullIndex54", SJA,
     BULL(i(b.Trend() && b.UP() && b.NH(x6()) && b.tDayDif().bOscUp && b.RsvAtLeast(k1()) && b.RsvUp())), nullptr,
     E_Cell::kA},
    {"極簡上", "C_BullIndex18", S8,
     BULL(i(b.G() && b.tDayDif().bOscUp && b.RsvAtLeast(k1(), true) && b.RsvUp(true))), nullptr, E_Cell::kA},
    {"端上", "C_BullIndex30", S8,
     BULL(i(b.G() && b.tDayDif().bOscUp && b.RsvAtLeast(k3(), true) && b.RsvUp(true))), nullptr, E_Cell::kA},
    {"錦上", "C_BullIndex31", S8, BULL(i(b.NH(x7()) && b.tDayDif().bOscUp && b.RsvAtLeast(k1()) && b.RsvUp())),
     nullptr, E_Cell::kA},
    {"M1", "C_BullIndex34", SM, BULL(i(b.P() != 0 && b.tDayDif().bDifUpA && b.tDayDif().bOscUp)),
     BULL(iPrevM12(b, false)), E_Cell::kB},
    {"M2", "C_BullIndex35", SM,
     BULL(i(b.P() != 0 && b.tDayDif().bDifUpA && b.tDayDif().bOscUp && b.tDayDif().bSigUp)),
     BULL(iPrevM12(b, true)), E_Cell::kB},
    {"M3", "C_BullIndex43", SN,
     BULL(i(b.NH(x6()) && b.tDayDif().bDifUpB && b.tDayDif().bOscUp && b.tDayDif().bSigUp)),
     BULL(iPrevM3(b, false, false, false)), E_Cell::kB},
    {"M4", "C_BullIndex47", ST, BULL(b.iFiveMinuteCondition()), nullptr, E_Cell::kM4},
    {"M5", "C_BullIndex48", SNA,
     BULL(i(b.NH(x6()) && b.CloseOverMA() && b.MARising() && b.tDayDif().bDifUpB && b.tDayDif().bOscUp &&
            b.tDayDif().bSigUp && b.RsvAtLeast(k4()))),
     BULL(iPrevM3(b, true, false, false)), E_Cell::kB},
    {"M6", "C_BullIndex49", SN,
     BULL(i(b.NH(x6()) && b.UP() && b.tDayDif().bDifUpB && b.tDayDif().bOscUp && b.tDayDif().bSigUp)),
     BULL(iPrevM3(b, false, true, false)), E_Cell::kB},
    {"M7", "C_BullIndex53", SNA,
     BULL(i(b.Trend() && b.NH(x6()) && b.UP() && b.tDayDif().bDifUpB && b.tDayDif().bOscUp &&
            b.tDayDif().bSigUp)),
     BULL(iPrevM3(b, false, true, true)), E_Cell::kB},
    {"M01", "C_BullIndex41", SM, BULL(i(b.P() != 0 && b.tDayDif().bDifUpA && b.tDayDif().bOscUp)),
     BULL(iPrevM12(b, false)), E_Cell::kC},
    {"M02", "C_BullIndex42", SM,
     BULL(i(b.P() != 0 && b.tDayDif().bDifUpA && b.tDayDif().bOscUp && b.tDayDif().bSigUp)),
     BULL(iPrevM12(b, true)), E_Cell::kC},
    {"昨M3", "C_BullIndex44", SN, BULL(iPrevM3(b, false, false, false, true, true)), nullptr, E_Cell::kA},
    {"昨M2", "C_BullIndex45", SY, BULL(iPrevM12(b, true)), nullptr, E_Cell::kA},
    {"昨M1", "C_BullIndex46", SY, BULL(iPrevM12(b, false)), nullptr, E_Cell::kA},
    {"普1", "C_BullIndex36", SP, BULL(i(b.NH(x5()))), nullptr, E_Cell::kA},
    {"普2", "C_BullIndex37", SP, BULL(i(b.NH(x6()))), nullptr, E_Cell::kA},
    {"普3", "C_BullIndex50", SP, BULL(i(b.UP() && b.NH(x6()))), nullptr, E_Cell::kA},
    {"普4", "C_BullIndex52", SPA, BULL(i(b.Trend() && b.UP() && b.NH(x6()))), nullptr, E_Cell::kA},
    {"鼎1", "C_BullIndex38", SK, BULL(i(b.NH(x5()) && b.RsvAtLeast(k1()))), nullptr, E_Cell::kA},
    {"鼎2", "C_BullIndex39", SK, BULL(i(b.NH(x6()) && b.RsvAtLeast(k1()))), nullptr, E_Cell::kA},
    {"微上", "C_BullIndex22", S9, BULL(i(b.NH(x5()) && b.RsvAtLeast(k2()) && b.RsvUp())), nullptr, E_Cell::kA},
    {"基上", "C_BullIndex23", S10, BULL(i(b.NH(x6()) && b.Trend() && b.RsvAtLeast(k2()) && b.RsvUp())), nullptr,
     E_Cell::kA},
    {"順上", "C_BullIndex24", S11,
     BULL(i(b.VOL() && b.NH(x6()) && b.tDayDif().bDifUpB && b.tDayDif().bOscUp && b.RsvAtLeast(k2()) && b.RsvUp())),
     nullptr, E_Cell::kA},
    {"振高上", "C_BullIndex25", S12,
     BULL(i(b.NH(x6()) && b.Trend() && b.tDayDif().bOscUp && b.RsvAtLeast(k2()) && b.RsvUp())), nullptr, E_Cell::kA},
    {"振2", "C_BullIndex55", SJA,
     BULL(i(b.UP() && b.NH(x6()) && b.Trend() && b.tDayDif().bOscUp && b.RsvAtLeast(k2()) && b.RsvUp())), nullptr,
     E_Cell::kA},
    {"有上", "C_BullIndex26", S13, BULL(i(b.G() && b.tDayDif().bDifUpA && b.tDayDif().bOscUp)), nullptr, E_Cell::kA},
    {"和上", "C_BullIndex27", S13, BULL(i(b.NH(x6()) && b.tDayDif().bDifUpB && b.tDayDif().bOscUp)), nullptr,
     E_Cell::kA},
    {"中上", "C_BullIndex28", S14, BULL(i(b.NH(x6()) && b.Trend() && b.tDayDif().bOscUp)), nullptr, E_Cell::kA},
    {"收合", "C_BullIndexRank", S1, BULL([&] { A5 m; b.vMA(m); return b.c(b.P(), m); }()), nullptr, E_Cell::kD},
    {"走合", "C_BullIndex2Rank", S2, BULL([&] { A5 m, p; b.vMA(m); b.vPMA(p); return b.r(m, p); }()), nullptr,
     E_Cell::kD},
    {"排合", "C_BullIndex3Rank", S3, BULL([&] { A5 m; b.vMA(m); return b.o(m); }()), nullptr, E_Cell::kD},
    {"列合", "C_BullIndex4Rank", S2, BULL([&] { A5 m, p; b.vMA(m); b.vPMA(p); return b.s(m, p); }()), nullptr,
     E_Cell::kD},
    {"小合", "C_BullIndex5Rank", S15, BULL(iTodayTrend(b)), BULL(iYesterdayTrend(b)), E_Cell::kFilteredE},
    {"合變", "C_BullIndex5RankMix", S15, BULL(iSign(iTodayTrend(b), iYesterdayTrend(b))), nullptr, E_Cell::kF},
    {"前合", "C_Pre2BullIndex5Rank", S17,
     BULL([&] {
         // Two days back, beyond what PMA and PPMA reach, so both sets of averages come from the
         // MA線 sums, entries 2 and 3. If either is missing the grade is 0.
         A5 a2, a3;
         return b.bLineAverages(2, a2) && b.bLineAverages(3, a3) ? b.t(b.RefPrev(), a2, a3) : 0;
     }()),
     nullptr, E_Cell::kFilteredD},
    {"昨合", "C_PreBullIndex5Rank", S17, BULL(iYesterdayTrend(b)),
     BULL([&] {
         // The same day as 前合, but its averages come from the PPMA fields; just the day before
         // that needs the sums. Again 0 when they are missing.
         A5 p2, a3;
         b.vPPMA(p2);
         return b.bLineAverages(3, a3) ? b.t(b.RefPrev(), p2, a3) : 0;
     }()),
     E_Cell::kFilteredE},
    {"總合", "C_BullIndexAllRank", S15, BULL(iTodaySum(b)), BULL(iYesterdaySum(b)), E_Cell::kE},
    {"昨總", "C_BullIndexPreAllRank", S16, BULL(iYesterdaySum(b)), nullptr, E_Cell::kD},
    {"總變", "C_BullIndexAllRankComp", S15, BULL(iSign(iTodaySum(b), iYesterdaySum(b))), nullptr, E_Cell::kF},
};

#undef BULL

}  // namespace

// Gives null when the bull-index switch is off or the title is not in the table, so the caller
// must test the result. Titles are compared whole and the first match counts, so each row needs a
// title of its own. The column is made with new and passes to the caller.
C_GridView::I_Item* pNewBullIndexColumn(const std::string& sTitle) {
    if (!g_tConfig.bBullIndex) return nullptr;
    for (const T_Member& m : kMembers)
        if (sTitle == m.pszTitle) return new C_BullColumn(m);
    return nullptr;
}

}  // namespace N_ClassQuo
