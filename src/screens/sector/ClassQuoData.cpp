/*
 * Turns the stocks of each sector into one row of averages and serves the rows to a ten-column
 * grid. A members source, either the global name table or the user's own groups read from files,
 * gives the sector numbers and their stocks; vAggregateClassRow fetches each stock's values from
 * the hub and stores means, change bytes and day high and low marks in the row. The columns read
 * rows through the pointers of pGetRow, and the value columns clear a change byte once its cell is
 * filled. vLoadClassRows fixes the sector list, so it comes before any refresh. Highs and lows are
 * kept in one file per prefix and screen index, and sorting rewrites an index while the rows stay
 * in place.
 */
#include "screens/sector/ClassQuoData.h"

#include "decode/NameTableRecords.h"
#include "display/DrawApi.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "lists/StockList.h"
#include "lists/ListNameTable.h"
#include "gui/UserPortfolioMeun.h"
#include "foundation/AppFolders.h"
#include "gui/GridViewEntity.h"
#include "gui/QuoteCellFormat.h"
#include "kernel/DIRodeReader.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace N_ClassQuo {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_CellInfo;

namespace {

// Hub field ids of the current-status values a sector averages.
constexpr int32_t kFldPrice = 6, kFldHigh = 8, kFldLow = 9, kFldRef = 12, kFldTotalVol = 22, kFldInVol = 24,
                  kFldOutVol = 25, kFldYesterdayVol = 26, kFldGuessVol = 31;

int32_t iSignColour(double v) { return v > 0 ? 12 : v < 0 ? 11 : 15; }

// At most uSize - 1 bytes, never splitting a double-byte character.
void vCopyText(char* pDst, size_t uSize, const std::string& s) {
    // Clearing the whole field first ends the text with a NUL and leaves no bytes of a longer
    // earlier text behind it. The size must be at least 1.
    std::memset(pDst, 0, uSize);
    std::memcpy(pDst, s.data(), N_Platform::uBig5CutPos(s, uSize - 1));
}

// A fixed-size text field up to its first NUL.
std::string sField(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// Ten to the power k, held within int32: the loop stops at 1000000000, so k = 12 gives the same as
// k = 9. Zero or a negative k gives 1, which makes it usable as a divisor in every case.
int32_t iPow10(int32_t k) {
    int32_t d = 1;
    for (int32_t i = 0; i < k && d <= 100000000; ++i) d *= 10;
    return d;
}

// Takes back marks that say nothing. Equal high and low mean the rate has not moved yet, so
// neither is a new extreme; -10000 and 10000 are the start values vResetIfIdle sets, which stand
// for no reading.
void vCleanUpMarks(T_ClassQuoRow& r) {
    if (r.dayHigh == r.dayLow) {
        r.atNewHigh = r.atNewLow = 0;
        r.changed[kChgHigh] = r.changed[kChgLow] = 0;
    }
    if (r.dayHigh == -10000) r.changed[kChgHigh] = r.atNewHigh = 0;
    if (r.dayLow == 10000) r.changed[kChgLow] = r.atNewLow = 0;
}

template <typename T>
void vStoreInt(T& value, uint8_t& changed, T v) {
    changed = value != v ? 1 : 0;
    value = v;
}

void vStoreRatio(double& value, uint8_t& changed, double v) {
    // Compares at two decimals, cut off, and keeps the old value when they agree, so tiny
    // movements cause no redraw. From 101.234 to 101.239 both sides give 10123 and nothing
    // changes; 101.241 gives 10124 and is stored.
    if (static_cast<int32_t>(value * 100) == static_cast<int32_t>(v * 100)) {
        changed = 0;
        return;
    }
    value = v;
    changed = 1;
}

// ---- the ten columns

class C_Column : public C_GridView::I_Item {
public:
    C_Column(const char* pszTitle, C_ClassQuoData& data) : I_Item(pszTitle), m_data(data) {}

protected:
    // The grid hands rows around as void pointers; the cast holds only for pointers that came from
    // pGetRow or point to a T_ClassQuoRow in another way.
    static T_ClassQuoRow& rRow(void* p) { return *static_cast<T_ClassQuoRow*>(p); }
    C_ClassQuoData& m_data;
};

class C_Name : public C_Column {
public:
    explicit C_Name(C_ClassQuoData& d) : C_Column("名稱", d) {}
    // Names have no change byte, so a name replaced by vReloadClassNames is not reported as
    // changed by this column.
    bool bIsChanged(void*, int32_t) override { return false; }
    void vGetCellInfo(void* p, T_CellInfo* c, bool) override {
        N_GUI::N_Controls::vPaletteTextCell(*c, sField(rRow(p).name, sizeof rRow(p).name), 14);
        c->iBackColor = 0;
    }
    std::string sGetText(void* p) override { return sField(rRow(p).name, sizeof rRow(p).name); }
};

class C_HotKey : public C_Column {
public:
    explicit C_HotKey(C_ClassQuoData& d) : C_Column("代碼", d) {}
    bool bIsChanged(void*, int32_t) override { return false; }
    void vGetCellInfo(void* p, T_CellInfo* c, bool) override {
        N_GUI::N_Controls::vPaletteTextCell(*c, sField(rRow(p).code, sizeof rRow(p).code), 15);
        c->iBackColor = 0;
    }
    std::string sGetText(void* p) override { return sField(rRow(p).code, sizeof rRow(p).code); }
};

// A value column: its change byte, how it clears, its text.
class C_ValueColumn : public C_Column {
public:
    C_ValueColumn(const char* pszTitle, C_ClassQuoData& d, int32_t iChange, bool bClearsOnZero)
        : C_Column(pszTitle, d), m_iChange(iChange), m_bClearsOnZero(bClearsOnZero) {}
    bool bIsChanged(void* p, int32_t) override {
        T_ClassQuoRow& r = rRow(p);
        // With m_bClearsOnZero set, a value of zero drops its change byte here and the cell is not
        // reported. Volume, high and low pass false, so their change byte alone decides.
        if (m_bClearsOnZero && dGetValue(p) == 0) r.changed[m_iChange] = 0;
        return r.changed[m_iChange] != 0;
    }
    void vGetCellInfo(void* p, T_CellInfo* c, bool) override {
        std::string s;
        int32_t iColour = 15;
        vText(rRow(p), s, iColour);
        N_GUI::N_Controls::vPaletteTextCell(*c, s, iColour);
        c->iBackColor = 0;
        // Filling the cell uses up the change: the byte sits in the row itself, so a second reader
        // finds it already cleared, and bIsRowMarked no longer counts it either.
        rRow(p).changed[m_iChange] = 0;
    }
    // Cuts the fraction off, so a strength of 99.9 is given as 99.
    int32_t iGetIntValue(void* p) override { return static_cast<int32_t>(dGetValue(p)); }

protected:
    virtual void vText(const T_ClassQuoRow& r, std::string& s, int32_t& iColour) = 0;
    int32_t m_iChange;
    bool m_bClearsOnZero;
};

std::string sPercent(int32_t v) { return sFormatCompactHundredths(v) + "%"; }

class C_UpDown : public C_ValueColumn {
public:
    explicit C_UpDown(C_ClassQuoData& d) : C_ValueColumn("漲跌", d, kChgChange, true) {}
    double dGetValue(void* p) override { return rRow(p).change; }
    void vText(const T_ClassQuoRow& r, std::string& s, int32_t& c) override {
        if (r.change != 0) s = sFormatCompactHundredths(r.change);
        c = iSignColour(r.change);
    }
};

class C_UpDownRate : public C_ValueColumn {
public:
    explicit C_UpDownRate(C_ClassQuoData& d) : C_ValueColumn("漲跌幅", d, kChgRate, true) {}
    double dGetValue(void* p) override { return rRow(p).changeRate; }
    void vText(const T_ClassQuoRow& r, std::string& s, int32_t& c) override {
        if (r.changeRate != 0) s = sPercent(r.changeRate);
        c = iSignColour(r.changeRate);
    }
};

class C_OSC : public C_ValueColumn {
public:
    explicit C_OSC(C_ClassQuoData& d) : C_ValueColumn("振幅", d, kChgAmplitude, true) {}
    double dGetValue(void* p) override { return rRow(p).amplitude; }
    void vText(const T_ClassQuoRow& r, std::string& s, int32_t&) override {
        if (r.amplitude != 0) s = sPercent(r.amplitude);
    }
};

class C_Volume : public C_ValueColumn {
public:
    explicit C_Volume(C_ClassQuoData& d) : C_ValueColumn("總量", d, kChgVolume, false) {}
    double dGetValue(void* p) override { return rRow(p).volume; }
    void vText(const T_ClassQuoRow& r, std::string& s, int32_t&) override {
        // The setting is the number of digits to drop. With 3, a volume of 12345 shows as 12 and
        // 999 leaves the cell blank; with 0 or less the full number is shown, zero included.
        const int32_t k = m_data.tSettings().iClassTotalVol;
        char ab[24];
        if (k <= 0) {
            std::snprintf(ab, sizeof ab, "%ld", static_cast<long>(r.volume));
            s = ab;
            return;
        }
        const int32_t d = iPow10(k);
        if (r.volume >= d) {
            std::snprintf(ab, sizeof ab, "%ld", static_cast<long>(r.volume / d));
            s = ab;
        }
    }
};

class C_HighRate : public C_ValueColumn {
public:
    explicit C_HighRate(C_ClassQuoData& d) : C_ValueColumn("創今高", d, kChgHigh, false) {}
    double dGetValue(void* p) override { return rRow(p).dayHigh; }
    void vText(const T_ClassQuoRow& r, std::string& s, int32_t& c) override {
        // The high is shown just while the row stands at it. Once the rate falls back atNewHigh
        // goes off and the text becomes blank, though dayHigh keeps its value.
        if (r.atNewHigh && r.dayHigh != 0) s = sPercent(r.dayHigh);
        c = iSignColour(r.dayHigh);
    }
};

class C_LowRate : public C_ValueColumn {
public:
    explicit C_LowRate(C_ClassQuoData& d) : C_ValueColumn("破今低", d, kChgLow, false) {}
    double dGetValue(void* p) override { return rRow(p).dayLow; }
    void vText(const T_ClassQuoRow& r, std::string& s, int32_t& c) override {
        if (r.atNewLow && r.dayLow != 0) s = sPercent(r.dayLow);
        c = iSignColour(r.dayLow);
    }
};

// The ratio rule of the strength and estimate columns.
std::string sRatioText(double v, int32_t k) {
    // Zero is blank. A negative k leaves the format to sFormatChangeCell; otherwise the fraction
    // is cut and k digits are dropped. For 135.7, k = 0 gives "135" and k = 1 gives "13"; for 9.5,
    // k = 1 gives blank because 9 is below 10.
    if (v == 0) return {};
    if (k < 0) {
        T_CellInfo c;
        N_GUI::N_Controls::sFormatChangeCell(c, static_cast<float>(v), true, -1, true);
        return c.strData;
    }
    const int32_t d = iPow10(k);
    const int32_t i = static_cast<int32_t>(v);
    if (i < d) return {};
    char ab[24];
    std::snprintf(ab, sizeof ab, "%d", i / d);
    return ab;
}

class C_OutInRate : public C_ValueColumn {
public:
    explicit C_OutInRate(C_ClassQuoData& d) : C_ValueColumn("買賣氣", d, kChgStrength, true) {}
    double dGetValue(void* p) override { return rRow(p).strength; }
    void vText(const T_ClassQuoRow& r, std::string& s, int32_t& c) override {
        s = sRatioText(r.strength, m_data.tSettings().iInOutVolRate);
        // A strength of 100 is the balance point, where the two volumes are equal, and it takes
        // the colour of the stronger side.
        c = r.strength >= 100 ? 12 : 11;
    }
};

class C_GuessRefRate : public C_ValueColumn {
public:
    explicit C_GuessRefRate(C_ClassQuoData& d) : C_ValueColumn("估昨比", d, kChgGuess, true) {}
    double dGetValue(void* p) override { return rRow(p).guessRatio; }
    void vText(const T_ClassQuoRow& r, std::string& s, int32_t&) override {
        s = sRatioText(r.guessRatio, m_data.tSettings().iGuessRate);
    }
};

// ---- the global name table as the sector source

class C_NameTableMembers : public I_ClassMembers {
public:
    void vCollectSectors(std::vector<int32_t>& a) override {
        a.clear();
        std::vector<int32_t> v;
        auto add = [&](int32_t iMarket, int32_t iGroup) {
            iCollectCategories(iMarket, v, iGroup);
            for (int32_t c : v)
                if (std::find(a.begin(), a.end(), c) == a.end()) a.push_back(c);
        };
        // The order of these three calls is the order of the rows before sorting. A category found
        // again by a later call keeps its first place and is not added twice.
        add(0, 11);
        add(0, 0);
        add(1, 0);
    }
    void vCollectMembers(int32_t iCategory, std::vector<T_StockInfoKeys>& a) override {
        a.clear();
        const C_StockNameTable* t = pGetStockNameTable();
        if (!t) return;
        std::vector<int32_t> rows;
        t->iCollectByCategoryBit(iCategory, rows);
        for (int32_t r : rows) {
            // A row the table does not hold is left out.
            const T_StockNameRecord* p = t->pGetRecord(r);
            if (!p) continue;
            T_StockInfoKeys k;
            k.vSetCode(p->wCode);
            k.vSetKind(p->byKind);
            a.push_back(k);
        }
    }
    std::string sCategoryCode(int32_t i) override {
        const T_NameCategory* c = pGetCategory(i);
        return c ? sField(c->szCode, sizeof c->szCode) : std::string();
    }
    std::string sCategoryName(int32_t i) override {
        const T_NameCategory* c = pGetCategory(i);
        return c ? sField(c->szName, sizeof c->szName) : std::string();
    }
};

}  // namespace

I_ClassMembers& rNameTableClassMembers() {
    // One instance serves all callers. The class adds no fields and looks everything up in the
    // global table on each call.
    static C_NameTableMembers s;
    return s;
}

T_ClassQuoSettings tClassQuoSettingsFromConfig() {
    // The values are copied out of the configuration, so a later change there does not reach
    // settings already handed out.
    T_ClassQuoSettings t;
    t.iClassTotalVol = g_tConfig.iClassTotalVol;
    t.iInOutVolRate = g_tConfig.iInOutVolRate;
    t.iGuessRate = g_tConfig.iGuessRate;
    t.bHigherHint = g_tConfig.bHigherHint;
    t.bLowerHint = g_tConfig.bLowerHint;
    return t;
}

std::string sFormatCompactHundredths(int32_t v) {
    char ab[24];
    // Zero padding guarantees three digits, one for the whole part and two for the hundredths,
    // with a fourth place for the minus sign: 5 becomes "005" and -5 becomes "-005". It also keeps
    // size() - 2 below from going under zero.
    std::snprintf(ab, sizeof ab, "%0*ld", v < 0 ? 4 : 3, static_cast<long>(v));
    std::string s = ab;
    // The last two digits are swapped for their compact forms, which mark the hundredths without a
    // decimal point: in 1234 the "12" stays and the "34" is replaced.
    for (size_t i = s.size() - 2; i < s.size(); ++i) s[i] = N_GUI::N_Controls::cCompactDigit(s[i]);
    return s;
}

// Builds a plain mean over the members that have a record, each with the same weight whatever its
// size. With no members, or none with a record, the row is left untouched, with its old values and
// change bytes. It updates the row in place because the high and low steps need the previous
// extremes and marks.
void vAggregateClassRow(const std::vector<T_StockInfoKeys>& aMembers, T_ClassQuoRow& row) {
    if (aMembers.empty()) return;
    I_DIRodeReader& hub = rDIRodeReader();
    double sumChange = 0, sumRate = 0, sumAmp = 0, sumStrength = 0, sumGuess = 0;
    int32_t sumVolume = 0, n = 0;
    for (const T_StockInfoKeys& key : aMembers) {
        const int32_t iBoard = hub.eGetRegistMode(key);
        std::map<int32_t, int32_t> m{{kFldPrice, 0},  {kFldHigh, 0},    {kFldLow, 0},
                                     {kFldRef, 0},    {kFldTotalVol, 0}, {kFldInVol, 0},
                                     {kFldOutVol, 0}, {kFldYesterdayVol, 0}, {kFldGuessVol, 0}};
        // A member without a current-status record counts for nothing.
        if (iBoard < 0 || !hub.bGetCurInt32(iBoard, key, m)) continue;
        const double P = m[kFldPrice], R = m[kFldRef], H = m[kFldHigh], L = m[kFldLow];
        const double I = m[kFldInVol], O = m[kFldOutVol], Y = m[kFldYesterdayVol], E = m[kFldGuessVol];
        // Without both a price and a reference the change is 0, but the member still counts in n.
        // One stock up 2% beside one with no price gives a sector rate of 1%.
        const double d = (P > 0 && R > 0) ? P - R : 0;
        sumChange += d;
        sumRate += R != 0 ? d / R : 0;
        // The day's range over the reference price; a missing high or low counts as no range, and
        // a zero reference is kept out of the division.
        sumAmp += R != 0 ? ((H > 0 && L > 0) ? H - L : 0) / R : 0;
        // Out volume as a percentage of in volume: 300 against 200 gives 150. With in volume zero
        // and some out volume it is fixed at 10000, which avoids the division; with no out volume
        // it is 0.
        sumStrength += O == 0 ? 0 : (I == 0 ? 10000 : O * 100 / I);
        sumGuess += (E != 0 && Y != 0) ? E * 100 / Y : 0;
        // int32 as the row holds it; wraps rather than overflowing.
        sumVolume = static_cast<int32_t>(static_cast<uint32_t>(sumVolume) + static_cast<uint32_t>(m[kFldTotalVol]));
        ++n;
    }
    if (n == 0) return;
    vStoreRatio(row.strength, row.changed[kChgStrength], sumStrength / n);
    vStoreRatio(row.guessRatio, row.changed[kChgGuess], sumGuess / n);
    vStoreInt(row.change, row.changed[kChgChange], static_cast<int32_t>(sumChange / n));
    // The rate is held in hundredths of a percent, cut towards zero. A sum of 0.03125 over two
    // members gives 0.015625, so g is 156 and the column shows 1.56%.
    const int32_t g = static_cast<int32_t>(sumRate / n * 10000);
    vStoreInt(row.changeRate, row.changed[kChgRate], g);
    // atNewLow says that the rate stands at the day's low now. With a marked low of -150, a rate
    // of -180 moves the low and flags a change; -170 then takes the mark off and flags once more
    // so that the cell can be blanked. A return to exactly -180 does not mark it again, while -181
    // does.
    if (row.atNewLow) {
        if (g < row.dayLow) {
            row.dayLow = g;
            row.changed[kChgLow] = 1;
        } else if (g == row.dayLow) {
            row.changed[kChgLow] = 0;
        } else {
            row.changed[kChgLow] = 1;
            row.atNewLow = 0;
        }
    } else if (g < row.dayLow) {
        row.dayLow = g;
        row.changed[kChgLow] = row.atNewLow = 1;
    } else {
        row.changed[kChgLow] = 0;
    }
    // The high follows the same steps with the comparisons turned round. It is tested apart from
    // the low because a first reading can move both at once.
    if (row.atNewHigh) {
        if (g > row.dayHigh) {
            row.dayHigh = g;
            row.changed[kChgHigh] = 1;
        } else if (g == row.dayHigh) {
            row.changed[kChgHigh] = 0;
        } else {
            row.changed[kChgHigh] = 1;
            row.atNewHigh = 0;
        }
    } else if (g > row.dayHigh) {
        row.dayHigh = g;
        row.changed[kChgHigh] = row.atNewHigh = 1;
    } else {
        row.changed[kChgHigh] = 0;
    }
    // Must follow both blocks. From the start values -10000 and 10000, a first rate of 120 sets
    // high and low to 120 and marks both; the equality test then clears those marks.
    vCleanUpMarks(row);
    vStoreInt(row.amplitude, row.changed[kChgAmplitude], static_cast<int32_t>(sumAmp / n * 10000));
    vStoreInt(row.volume, row.changed[kChgVolume], sumVolume);
}

// ---- the data source

C_ClassQuoData::C_ClassQuoData(int32_t iScreenIndex, const T_ClassQuoSettings& tSettings, std::string sFolder)
    : m_iScreenIndex(iScreenIndex), m_tSettings(tSettings), m_sFolder(std::move(sFolder)) {
    // The order here is the order of the columns. Each column holds a reference to this object,
    // and some read its settings when they make their text, so no column may be used after the
    // object is gone.
    m_vItems = {new C_Name(*this),     new C_HotKey(*this),   new C_UpDown(*this),    new C_UpDownRate(*this),
                new C_OSC(*this),      new C_Volume(*this),   new C_HighRate(*this),  new C_LowRate(*this),
                new C_OutInRate(*this), new C_GuessRefRate(*this)};
}

C_ClassQuoData::~C_ClassQuoData() = default;

// Takes a position on the screen, not a row number. With the sort index {2, 0, 1}, position 0
// gives row 2; with an empty index positions and rows are the same. Anything out of range gives
// null, including an index entry beyond the present rows. The pointer holds until m_aRows is
// filled anew.
void* C_ClassQuoData::pGetRow(int32_t iPosition) {
    if (iPosition < 0) return nullptr;
    size_t u = static_cast<size_t>(iPosition);
    if (!m_aSortIndex.empty()) {
        if (u >= m_aSortIndex.size()) return nullptr;
        const int32_t r = m_aSortIndex[u];
        if (r < 0) return nullptr;
        u = static_cast<size_t>(r);
    }
    return u < m_aRows.size() ? &m_aRows[u] : nullptr;
}

bool C_ClassQuoData::bIsRowMarked(int32_t iPosition) {
    if (!m_tSettings.bHigherHint && !m_tSettings.bLowerHint) return false;
    const auto* r = static_cast<const T_ClassQuoRow*>(pGetRow(iPosition));
    // The change bytes count as well as the marks, so a row whose mark has just gone off is still
    // reported until its cell has been filled.
    return r && (r->changed[kChgHigh] || r->changed[kChgLow] || r->atNewLow || r->atNewHigh);
}

void C_ClassQuoData::vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iPosition,
                                        N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) {
    if (!m_tSettings.bHigherHint && !m_tSettings.bLowerHint)
        return I_Data::vDrawRowBackground(pColours, iPosition, pStrip, bSelected);
    if (pColours) *pColours = N_GUI::N_Controls::T_RowColours{0, 0};
    if (!pStrip) return;
    const N_GUI::N_Controls::T_GridRect& rc = pStrip->tRect;
    vSetFillStyle(1, 0, 0, 0);
    vDrawBar(rc.x, rc.y, rc.iRight(), rc.iBottom());
    const auto* r = static_cast<const T_ClassQuoRow*>(pGetRow(iPosition));
    // One line at most is drawn under the row, and the first match wins: selection, then new high,
    // then new low. A row at a new low stays without a line when its own hint is off.
    int iColour = -1;
    if (bSelected) iColour = 14;
    else if (r && m_tSettings.bHigherHint && r->atNewHigh) iColour = 15;
    else if (r && m_tSettings.bLowerHint && r->atNewLow) iColour = 3;
    if (iColour < 0) return;
    vSetColor(iColour);
    vSetLineStyle(0, 0xFFFF, 1);
    vDrawLine(rc.x, rc.iBottom(), rc.iRight(), rc.iBottom());
}

std::string C_ClassQuoData::sHighLowPath(const char* pszPrefix) const {
    // An empty folder means the data root. The screen index is part of the name, so two screens
    // with different indexes do not share a file: prefix, 3 and ".DAT" are joined as one name.
    std::string sFolder = m_sFolder.empty() ? N_Platform::sDataRoot() : m_sFolder;
    if (!sFolder.empty() && sFolder.back() != '/') sFolder += '/';
    return sFolder + pszPrefix + std::to_string(m_iScreenIndex) + ".DAT";
}

void C_ClassQuoData::vWriteHighLow(const char* pszPrefix) {
    FILE* f = std::fopen(sHighLowPath(pszPrefix).c_str(), "wb");
    if (!f) return;
    // The file is a four-byte day followed by raw records, the layout vReadHighLow expects. A
    // change to T_ClassHighLowRecord makes existing files unreadable in their old form.
    std::fwrite(&m_iDataDay, 4, 1, f);
    for (const T_ClassQuoRow& r : m_aRows) {
        T_ClassHighLowRecord rec{};
        std::memcpy(rec.code, r.code, sizeof rec.code);
        // The reader skips a code without a NUL, so one is forced into the field.
        rec.code[9] = 0;
        rec.dayHigh = r.dayHigh;
        rec.dayLow = r.dayLow;
        std::fwrite(&rec, sizeof rec, 1, f);
    }
    std::fclose(f);
}

// Merges the saved highs and lows into the present rows. The rows must already be aggregated,
// because each saved value is weighed against the row's current changeRate.
void C_ClassQuoData::vReadHighLow(const char* pszPrefix) {
    m_aSaved.clear();
    if (FILE* f = std::fopen(sHighLowPath(pszPrefix).c_str(), "rb")) {
        int32_t iDay = 0;
        // A file from a day before m_iDataDay is ignored, as its extremes belong to an earlier
        // session; the rows then just have their marks cleaned.
        if (std::fread(&iDay, 4, 1, f) == 1 && iDay >= m_iDataDay) {
            T_ClassHighLowRecord rec;
            while (std::fread(&rec, sizeof rec, 1, f) == 1) m_aSaved.push_back(rec);
        }
        std::fclose(f);
    }
    for (const T_ClassHighLowRecord& rec : m_aSaved) {
        // A code without its NUL inside the field matches no row.
        if (!std::memchr(rec.code, 0, sizeof rec.code)) continue;
        for (T_ClassQuoRow& r : m_aRows) {
            if (std::strncmp(r.code, rec.code, sizeof rec.code) != 0) continue;
            // The higher of the saved and the current value wins, and the mark is set when the
            // current rate reaches it. With 250 saved, a rate of 180 gives 250 unmarked, and 300
            // gives 300 marked. The low below works the other way round.
            if (r.changeRate < rec.dayHigh) {
                r.dayHigh = rec.dayHigh;
                r.atNewHigh = 0;
            } else {
                r.dayHigh = r.changeRate;
                r.atNewHigh = 1;
            }
            if (r.changeRate > rec.dayLow) {
                r.dayLow = rec.dayLow;
                r.atNewLow = 0;
            } else {
                r.dayLow = r.changeRate;
                r.atNewLow = 1;
            }
            break;
        }
    }
    for (T_ClassQuoRow& r : m_aRows) vCleanUpMarks(r);
}

void C_ClassQuoData::vResetIfIdle(const char* pszPrefix) {
    // A single row with a rate other than zero shows that the day has begun, and then nothing is
    // touched. When all are zero, or there are no rows, the saved file is deleted and the extremes
    // go back to their start values, which any normal rate will replace.
    for (const T_ClassQuoRow& r : m_aRows)
        if (r.changeRate != 0) return;
    std::remove(sHighLowPath(pszPrefix).c_str());
    for (T_ClassQuoRow& r : m_aRows) {
        r.dayHigh = -10000;
        r.dayLow = 10000;
        r.atNewHigh = r.atNewLow = 0;
        r.changed[kChgHigh] = r.changed[kChgLow] = 0;
    }
}

// ---- system sectors

C_SystemClassQuoData::C_SystemClassQuoData(int32_t iScreenIndex, const T_ClassQuoSettings& tSettings,
                                           std::string sFolder, I_ClassMembers* pMembers, const char* pszPrefix)
    : C_ClassQuoData(iScreenIndex, tSettings, std::move(sFolder)),
      m_pMembers(pMembers ? pMembers : &rNameTableClassMembers()),
      m_pszPrefix(pszPrefix ? pszPrefix : kFilePrefix) {}

// Saves the highs and lows while the base class still holds its rows. The prefix is kept as a
// pointer, so the caller's string has to live as long as this object.
C_SystemClassQuoData::~C_SystemClassQuoData() { vWriteHighLow(m_pszPrefix); }

void C_SystemClassQuoData::vReloadClassNames() {
    // The names are read again with the sectors; the rows and their values stay.
    std::vector<int32_t> v;
    // The list collected here is thrown away, since m_aSectors still matches the rows one to one.
    // The call is made for its effect on the source: C_FileUserSectors, for one, reloads the names
    // that sCategoryName returns.
    m_pMembers->vCollectSectors(v);
    for (size_t i = 0; i < m_aSectors.size() && i < m_aRows.size(); ++i)
        vCopyText(m_aRows[i].name, sizeof m_aRows[i].name, m_pMembers->sCategoryName(m_aSectors[i]));
}

void C_SystemClassQuoData::vLoadClassRows() {
    m_iDataDay = 0;
    m_pMembers->vCollectSectors(m_aSectors);
    // Replaces all rows, so pointers given out by pGetRow before this are no longer valid.
    m_aRows.assign(m_aSectors.size(), T_ClassQuoRow());
    std::vector<T_StockInfoKeys> members;
    for (size_t i = 0; i < m_aSectors.size(); ++i) {
        // A fresh row for each sector, so no mark or extreme of an earlier load carries over.
        T_ClassQuoRow row;
        m_pMembers->vCollectMembers(m_aSectors[i], members);
        vAggregateClassRow(members, row);
        vCopyText(row.code, sizeof row.code, m_pMembers->sCategoryCode(m_aSectors[i]));
        vCopyText(row.name, sizeof row.name, m_pMembers->sCategoryName(m_aSectors[i]));
        m_aRows[i] = row;
    }
    vResetHighLowIfIdle();
}

// Aggregates into the existing rows, so the day's extremes and marks continue from the last pass.
// The sector list is not collected again, and row i stays tied to sector i.
void C_SystemClassQuoData::vRefreshClassRows() {
    std::vector<T_StockInfoKeys> members;
    for (size_t i = 0; i < m_aSectors.size() && i < m_aRows.size(); ++i) {
        m_pMembers->vCollectMembers(m_aSectors[i], members);
        vAggregateClassRow(members, m_aRows[i]);
    }
}

// ---- sorting the category grid

void vSortClassRows(C_ClassQuoData& d, const std::string& sTitle, uint8_t& byManualOn, uint8_t byAscending) {
    // The name column is not sortable: the earlier order stays in force, as it does when there are
    // no rows.
    if (sTitle == "名稱" || d.m_aRows.empty()) return;
    d.m_aSortIndex.clear();
    struct T_Record {
        int32_t iRow;
        int32_t iKey;
        std::string sText;
    };
    std::vector<T_Record> v;
    v.reserve(d.m_aRows.size());
    const std::string& t = sTitle;
    const bool bKnown = t == "代碼" || t == "漲跌" || t == "漲跌幅" || t == "振幅" || t == "總量" || t == "創今高" ||
                        t == "破今低";
    // Any other title: the order means nothing and the manual sort goes off.
    if (!bKnown) byManualOn = 0;
    for (size_t i = 0; i < d.m_aRows.size(); ++i) {
        const T_ClassQuoRow& r = d.m_aRows[i];
        T_Record x{static_cast<int32_t>(i), 0, std::string()};
        // For the high and low titles just the marked rows get a key. The others keep 0, which the
        // sort below takes as unmarked, and so does a marked row whose extreme is exactly 0.
        if (t == "代碼") x.sText = sField(r.code, sizeof r.code);
        else if (t == "漲跌") x.iKey = r.change;
        else if (t == "漲跌幅") x.iKey = r.changeRate;
        else if (t == "振幅") x.iKey = r.amplitude;
        else if (t == "總量") x.iKey = r.volume;
        else if (t == "創今高" && r.atNewHigh) x.iKey = r.dayHigh;
        else if (t == "破今低" && r.atNewLow) x.iKey = r.dayLow;
        v.push_back(std::move(x));
    }
    if (t == "代碼") {
        // Descending, then reversed: ascending either way.
        std::sort(v.begin(), v.end(), [](const T_Record& a, const T_Record& b) { return a.sText < b.sText; });
    } else if (t == "創今高" || t == "破今低") {
        const bool bHigh = t == "創今高";
        // The marked rows first (highest high, lowest low first), then the others.
        std::stable_partition(v.begin(), v.end(), [](const T_Record& a) { return a.iKey != 0; });
        // The partition has put the keyed rows in front, so the first zero ends the part to be
        // sorted. High keys 0, 150, 0, 320 become 320, 150, 0, 0, with the unmarked rows still in
        // row order.
        auto itZero = std::find_if(v.begin(), v.end(), [](const T_Record& a) { return a.iKey == 0; });
        std::sort(v.begin(), itZero, [bHigh](const T_Record& a, const T_Record& b) {
            return bHigh ? a.iKey > b.iKey : a.iKey < b.iKey;
        });
        // The whole list is turned round, unmarked rows included, so the same example ends as 0,
        // 0, 150, 320.
        if (!byAscending) std::reverse(v.begin(), v.end());
    } else {
        // Both comparisons are strict, as std::sort requires. Rows with equal keys may come out in
        // any order.
        std::sort(v.begin(), v.end(), [byAscending](const T_Record& a, const T_Record& b) {
            return byAscending ? a.iKey < b.iKey : a.iKey > b.iKey;
        });
    }
    // From here on pGetRow goes through this index, so the rows themselves are never moved and
    // stay aligned with the sector list.
    for (const T_Record& x : v) d.m_aSortIndex.push_back(x.iRow);
}

// ---- the user's own sectors

std::string sUserSectorName(const std::string& sStored) {
    // The stored names begin with their number and a blank ("301 ").
    if (sStored.size() <= 4) return std::string();
    // Drops the four leading bytes, so "301 ABC" gives "ABC". A stored name with nothing after
    // them has already returned empty.
    std::string s = sStored.substr(4);
    // Cuts to at most 19 bytes without splitting a double-byte character.
    s.resize(N_Platform::uBig5CutPos(s, 19));
    return s;
}

namespace {

// The groups of USERKIND.DAT in the first window folder, with the names of KINDNAME.DAT.
class C_FileUserSectors : public I_ClassMembers {
public:
    // Reads all groups and names afresh and keeps them for vCollectMembers and sCategoryName, so
    // it has to run before either. The old contents go first, and any early return therefore
    // leaves no sectors.
    void vCollectSectors(std::vector<int32_t>& a) override {
        a.clear();
        m_mGroups.clear();
        m_vNames.clear();
        I_ListNameTable& names = rListNameTable();
        C_StockList l;
        // Room for at least one record is asked for even when the name table is empty.
        if (!l.bAlloc(std::max<int32_t>(names.iStockRecordCount(), 1), 0)) return;
        // Reading the groups never rewrites the file.
        l.m_File.m_byNoRewrite = 1;
        if (!N_Platform::bPathExists(sFirstWindowFile("USERKIND.DAT", true)) || !l.m_File.bLoadDataSet("KINDSTK.DAT")) {
            iBugOut(0, "[C_UserClassQuoData] USERKIND.DAT 無法讀取: 無自設類股");
            return;
        }
        N_DialogBoxes::C_UserClassName tNames;
        if (!tNames.bLoadNames()) return;
        m_vNames = tNames.m_vNames;
        // The position of a name is its group number and also picks its table, KINDST0.DAT for the
        // first; at most 100 groups are read.
        for (size_t n = 0; n < m_vNames.size() && n < 100; ++n) {
            // One list serves all groups, so its records and its parsed keys are both emptied
            // before the next table is read into it.
            l.vClear();
            l.m_File.m_vKeys.clear();
            char szTable[32];
            std::snprintf(szTable, sizeof szTable, "KINDST%d.DAT", static_cast<int>(n));
            l.m_File.vParseTable(-1, szTable);
            l.vBuildRecords();
            // The entry is made even for a group without stocks, so a later vCollectMembers finds
            // it and returns an empty list.
            std::vector<T_StockInfoKeys>& v = m_mGroups[static_cast<int32_t>(n)];
            for (int32_t i = 0; i < l.m_iCount; ++i)
                if (const T_CommodityLocator* p = l.pEntry(i)) {
                    T_StockInfoKeys k;
                    vSetCommodityKey(k, static_cast<uint16_t>(p->iGetKind()), p->tKey.wCode());
                    v.push_back(k);
                }
            // A group without stocks has no row.
            if (!v.empty()) a.push_back(static_cast<int32_t>(n));
        }
    }
    void vCollectMembers(int32_t iGroup, std::vector<T_StockInfoKeys>& a) override {
        auto it = m_mGroups.find(iGroup);
        // An unknown group empties the caller's vector, which is reused from sector to sector and
        // would otherwise still hold the previous one's stocks.
        if (it == m_mGroups.end()) a.clear();
        else a = it->second;
    }
    // Group 0 has code "301", group 1 "302". The saved highs and lows are matched to rows by this
    // code.
    std::string sCategoryCode(int32_t iGroup) override { return std::to_string(301 + iGroup); }
    std::string sCategoryName(int32_t iGroup) override {
        return iGroup >= 0 && iGroup < static_cast<int32_t>(m_vNames.size()) ? sUserSectorName(m_vNames[size_t(iGroup)])
                                                                              : std::string();
    }

private:
    std::map<int32_t, std::vector<T_StockInfoKeys>> m_mGroups;
    std::vector<std::string> m_vNames;
};

}  // namespace

I_ClassMembers& rUserSectorMembers() {
    // One per screen thread: each window's screen reads the file into its own.
    static thread_local C_FileUserSectors s;
    return s;
}

void C_UserClassQuoData::vRefreshClassRows() {
    // Collecting reloads the groups' stocks from the files, but the returned list is not used: the
    // rows remain those of m_aSectors, and a newly filled group gets no row from a refresh.
    std::vector<int32_t> vGroups;
    m_pMembers->vCollectSectors(vGroups);
    std::vector<T_StockInfoKeys> members;
    for (size_t i = 0; i < m_aSectors.size() && i < m_aRows.size(); ++i) {
        m_pMembers->vCollectMembers(m_aSectors[i], members);
        // A group that has become empty keeps its row as it was.
        if (!members.empty()) vAggregateClassRow(members, m_aRows[i]);
    }
}

}  // namespace N_ClassQuo
