/*
 * Builds the columns of a stock quote grid and puts them in display order. One kind of column
 * reads the grid's row directly and answers a refresh with a change test; the other declares
 * numbered fields and works from the values its base class holds for them. Both get their
 * behaviour from small functions passed to the constructor. The everyday columns are created
 * first, then matched by title against a fixed list, and titles they do not cover are offered to
 * other column factories in turn. Columns are allocated with new and handed over as raw pointers
 * in the caller's vector.
 */
#include "screens/sector/KindQuoColumns.h"

#include "gui/QuoteCellFormat.h"
#include "screens/quote/HNTQuoData.h"
#include "screens/sector/KindQuoData.h"
#include "screens/sector/KindQuoIndicatorColumns.h"
#include "screens/sector/KindQuoValueColumns.h"
#include "shell/SystemConfig.h"
#include "screens/sector/KindQuoRow.h"

#include <cstdint>
#include <map>
#include <string>

namespace N_ClassQuo {

namespace {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::vEmptyCell;
using N_GUI::N_Controls::vPaletteTextCell;
using R = T_KindQuoRow;
using E_Gate = C_KindQuoData::E_Gate;

// The cast is unchecked, so the grid's row pointers must really be T_KindQuoRow. Null stays null,
// and the callers test for it.
R* pRow(void* p) { return static_cast<R*>(p); }

// F and V index the row's arrays without a range check, so pass only the row's own f and v
// constants.
bool F(const R& r, int f) { return r.abyFlags[f] != 0; }
int32_t V(const R& r, int v) { return r.aiValues[v]; }

// A plain column: no cache; its refresh reports whether the row's fields
// it shows changed, its cell is built at each draw.
class C_Plain : public C_GridView::I_Item {
public:
    using F_Changed = bool (*)(R&);
    using F_Cell = void (*)(R&, T_CellInfo&);
    // fnChanged may be null, and the column then never reports a change. fnCell is called without
    // a null test, so it is required.
    C_Plain(const char* pszTitle, int32_t iWidth, F_Changed fnChanged, F_Cell fnCell)
        : I_Item(pszTitle), m_fnChanged(fnChanged), m_fnCell(fnCell) {
        m_iData = iWidth;
    }
    // The tests run from left to right, so fnChanged can rely on a row that is neither null nor
    // empty.
    bool bIsChanged(void* p, int32_t) override {
        R* r = pRow(p);
        return r && !r->bEmpty() && m_fnChanged && m_fnChanged(*r);
    }
    // The cell is reset before anything is written, so a T_CellInfo reused from another row
    // carries over no text or colour. A null or empty row ends as an empty cell, and fnCell never
    // sees one.
    void vGetCellInfo(void* p, T_CellInfo* pInfo, bool) override {
        if (!pInfo) return;
        *pInfo = T_CellInfo();
        R* r = pRow(p);
        if (!r || r->bEmpty()) return vEmptyCell(*pInfo);
        m_fnCell(*r, *pInfo);
    }

private:
    F_Changed m_fnChanged;
    F_Cell m_fnCell;
};

// A column on the base: its declared ints (and texts), cell and sort values.
class C_Hub : public C_KindQuoData::C_Field_Base {
public:
    using F_Cell = void (*)(C_Hub&, R&, T_CellInfo&);
    using F_Int = int32_t (*)(C_Hub&);
    using F_Double = double (*)(C_Hub&);
    // The callbacks are plain function pointers, so only lambdas without captures can be passed;
    // whatever they need must come from the column or the row. fnInt, fnDouble and iTextValue
    // serve sorting and may be left out.
    C_Hub(const char* pszTitle, int32_t iWidth, E_Gate eGate, std::vector<int32_t> vInts, std::vector<int32_t> vTexts,
          F_Cell fnCell, F_Int fnInt = nullptr, F_Double fnDouble = nullptr, int32_t iTextValue = 0)
        : C_Field_Base(pszTitle, iWidth, eGate), m_vInts(std::move(vInts)), m_vTexts(std::move(vTexts)),
          m_fnCell(fnCell), m_fnInt(fnInt), m_fnDouble(fnDouble), m_iTextValue(iTextValue) {
        // The call has to wait for the constructor body, because it walks m_vInts and m_vTexts,
        // which are filled only after the base is built. While a derived column such as C_Status
        // is being constructed, it still runs C_Hub's version.
        vDeclareData();
    }
    // Seeds each declared id with 0 or an empty string, and calling it again resets them. Each
    // callback below reads only ids its own column declares; when one needs a further id, add it
    // to that column's list too.
    void vDeclareData() override {
        for (int32_t i : m_vInts) m_mapInt[i] = 0;
        for (int32_t i : m_vTexts) m_mapText[i] = std::string();
    }
    void vFormatCell(R& r, T_CellInfo& c) override { m_fnCell(*this, r, c); }
    int32_t iValue() override { return m_fnInt ? m_fnInt(*this) : 0; }
    double dValue() override { return m_fnDouble ? m_fnDouble(*this) : 0.0; }
    // An iTextValue of 0 means the column has no sort text, so field id 0 cannot be used as one.
    void vTextValue(std::string& s) override { s = m_iTextValue ? S(m_iTextValue) : std::string(); }
    int32_t Int(int32_t i) const { return I(i); }
    std::string Text(int32_t i) const { return S(i); }

private:
    std::vector<int32_t> m_vInts, m_vTexts;
    F_Cell m_fnCell;
    F_Int m_fnInt;
    F_Double m_fnDouble;
    int32_t m_iTextValue;
};

// 狀態: the status text (after-hours matching, the halt and its time, the
// trend) is both the cell and the text the sort orders by.
class C_Status : public C_Hub {
public:
    // Fields 132 and 139 are read both as numbers and as texts, so they must stay in both lists.
    C_Status()
        : C_Hub("狀態", 12, E_Gate::kStatus, {134, 133, 132, 139}, {134, 133, 132, 139},
                [](C_Hub& h, R&, T_CellInfo& c) { vPaletteTextCell(c, sText(h), 10); }) {}
    // The sort text is composed from several fields, which the single id in iTextValue cannot
    // express, hence the override.
    void vTextValue(std::string& s) override { s = sText(*this); }

private:
    // Static and taking a C_Hub, so that the cell lambda, which is handed only the base type, can
    // share it with vTextValue.
    static std::string sText(C_Hub& h) {
        return N_HNT_QUO::sStatusCellText(h.Int(139), h.Text(139), h.Text(134), h.Text(133), h.Int(132), h.Text(132));
    }
};

// (a - b) x 10000 / b truncated, and (a - b) x 100 / b; 0 when either is 0 or they are equal.
int32_t iRateInt(int32_t a, int32_t b) {
    // Hundredths of a percent: 1100 against 1000 gives 100 x 10000 / 1000 = 1000, that is 10.00%.
    // The difference is widened before the multiplication, since 300000 x 10000 is already beyond
    // int32_t. The zero test on b also prevents a division by zero.
    return a == 0 || b == 0 || a == b ? 0 : static_cast<int32_t>(static_cast<int64_t>(a - b) * 10000 / b);
}
// The factor 100.0 turns the sum into floating point before the division, so 1005 against 1000
// gives 0.5 and not 0.
double dRate(int32_t a, int32_t b) { return a == 0 || b == 0 || a == b ? 0.0 : (a - b) * 100.0 / b; }

// Returns 1 for zero or negative d and stops growing at 10^9, so an odd decimals value cannot make
// the loop run long or the result become zero.
double dPow10(int32_t d) {
    double x = 1;
    for (int32_t i = 0; i < d && i < 9; ++i) x *= 10;
    return x;
}

// The change rate cell of 漲幅: emerging stocks against 昨日均.
void vRateCell(C_Hub& h, R& r, T_CellInfo& c) {
    const int32_t P = h.Int(6), Ref = h.Int(12);
    // This branch comes before the tests on Ref, so for market 5 field 12 has no say in whether a
    // rate is shown.
    if (r.iMarket == 5) return N_GUI::N_Controls::sFormatChangePercentC2Cell(c, P, h.Int(128));
    // An unchanged price is left blank, not shown as a zero rate. The test on Ref also guards the
    // division below.
    if (P == 0 || Ref == 0 || P == Ref) return vEmptyCell(c);
    // For P = 1050 and Ref = 1000 the value passed is 5.0, already in percent.
    N_GUI::N_Controls::sFormatChangeCell(c, static_cast<float>((P - Ref) * 100.0 / Ref),
                                         N_GUI::N_Controls::rQuoteCellSettings().bPercentMark, -1, true);
}

void vVolume(int32_t v, T_CellInfo& c) { vFormatVolumeCell(v, c); }

// The lambdas cannot capture iField, because C_Hub stores function pointers. The cell therefore
// takes the first entry of m_mapText, which is right only while a note declares exactly one text
// id. Its numeric sort value is the change rate from fields 6 and 12, while the text sort uses the
// note itself.
void vAddNote(std::vector<C_GridView::I_Item*>& v, const char* pszTitle, int32_t iField) {
    // The notes get their width from the grid's column settings.
    v.push_back(new C_Hub(
        pszTitle, 0, E_Gate::kUngated, {6, 12}, {iField},
        [](C_Hub& h, R&, T_CellInfo& c) {
            // The field is the column's only text request.
            vPaletteTextCell(c, h.m_mapText.empty() ? std::string() : h.m_mapText.begin()->second, 15);
        },
        [](C_Hub& h) { return iRateInt(h.Int(6), h.Int(12)); }, nullptr, iField));
}

}  // namespace

// Appends newly allocated columns and leaves what v already holds. Titles must be unique within
// this set: vAddStockGridColumns indexes the columns by title, and a second one with the same
// title would replace the first and leak it.
void vAddBasicQuoteColumns(std::vector<C_GridView::I_Item*>& v) {
    v.push_back(new C_Plain(
        "名稱", 0,
        [](R& r) {
            // The row's base values are refreshed ahead of the two comparisons. No other column in
            // this set makes this call, so dropping 名稱 would drop the refresh with it.
            r.vRefreshBaseValues();
            // Taken into a variable so that both change tests run on each refresh; in a plain a ||
            // b the second would be skipped whenever the first is true.
            const bool bColour = r.bChangedSecond(R::kNameColour);
            return r.bChangedSecond(R::kNameBack) || bColour;
        },
        [](R& r, T_CellInfo& c) {
            c.strData = r.sRecordText(r.aiSecond[R::kName]);
            c.iTextColor = r.iSecond(R::kNameColour);
            c.iTextColorKind = 1;
            c.iBackColor = r.iSecond(R::kNameBack);
            c.iBackColorKind = 1;
        }));
    // With no change test, bIsChanged answers false for this column, and its cell is rebuilt only
    // when drawn.
    v.push_back(new C_Plain("代碼", 6, nullptr, [](R& r, T_CellInfo& c) {
        vPaletteTextCell(c, r.sRecordText(r.aiSecond[R::kInputCode]), 7);
    }));
    v.push_back(new C_Plain(
        "買進", 4, [](R& r) { return F(r, R::fBid) || F(r, R::fTrend) || F(r, R::fHalt); },
        [](R& r, T_CellInfo& c) { N_HNT_QUO::vBidCell(r, c); }));
    v.push_back(new C_Plain(
        "賣出", 4, [](R& r) { return F(r, R::fAsk) || F(r, R::fTrend); },
        [](R& r, T_CellInfo& c) { N_HNT_QUO::vAskCell(r, c); }));
    // Field 3 is used as the number of decimals: 12345 with 2 gives 123.45 as the double. The
    // integer sort value is multiplied by 100 when there are 2 decimals, so 12345 becomes 1234500,
    // the same as a raw 1234500 with 4 decimals.
    v.push_back(new C_Hub(
        "成交", 4, E_Gate::kTrade, {6, 13, 14, 12, 3, 132, 139}, {},
        [](C_Hub& h, R&, T_CellInfo& c) {
            N_GUI::N_Controls::sFormatWithSign(c, h.Int(6), h.Int(12), h.Int(13), h.Int(14), h.Int(3), h.Int(132),
                                               h.Int(139));
        },
        [](C_Hub& h) { return h.Int(3) == 2 ? h.Int(6) * 100 : h.Int(6); },
        [](C_Hub& h) { return h.Int(6) / dPow10(h.Int(3)); }));
    v.push_back(new C_Hub(
        "漲跌", 4, E_Gate::kChange, {6, 12, 3}, {}, [](C_Hub& h, R&, T_CellInfo& c) {
            // Blank when either price is 0 or they are equal. Otherwise the raw difference goes
            // out with field 3, so 10500 against 10000 passes 500.
            if (h.Int(6) != 0 && h.Int(12) != 0 && h.Int(6) != h.Int(12))
                N_GUI::N_Controls::sFormatFixedDecimalsStr(c, h.Int(6) - h.Int(12), h.Int(3));
            else
                vEmptyCell(c);
        }));
    v.push_back(new C_Hub(
        "漲幅", 4, E_Gate::kChange, {6, 12, 128}, {}, vRateCell, [](C_Hub& h) { return iRateInt(h.Int(6), h.Int(12)); },
        [](C_Hub& h) { return dRate(h.Int(6), h.Int(12)); }));
    v.push_back(new C_Plain("總量", 6, [](R& r) { return F(r, R::fVolume); },
                            [](R& r, T_CellInfo& c) { vVolume(V(r, R::vVolume), c); }));
    v.push_back(new C_Hub(
        "現量", 5, E_Gate::kTickVolume, {23, 138, 139}, {},
        [](C_Hub& h, R&, T_CellInfo& c) { N_GUI::N_Controls::sFormatVolumeCell(c, h.Int(23), h.Int(138), h.Int(139)); },
        [](C_Hub& h) { return h.Int(23); }, [](C_Hub& h) { return static_cast<double>(h.Int(23)); }));
    v.push_back(new C_Plain("內盤", 5, [](R& r) { return F(r, R::fInner); },
                            [](R& r, T_CellInfo& c) { vVolume(V(r, R::vInner), c); }));
    v.push_back(new C_Plain("外盤", 5, [](R& r) { return F(r, R::fOuter); },
                            [](R& r, T_CellInfo& c) { vVolume(V(r, R::vOuter), c); }));
    // A row has two stores: aiValues with its flags, and the second values with bChangedSecond. A
    // column's change test must ask the store its cell reads, or changes go unnoticed.
    v.push_back(new C_Plain("開盤", 4, [](R& r) { return r.bChangedSecond(R::kOpen); },
                            [](R& r, T_CellInfo& c) { r.vFormatPriceCell(r.iSecond(R::kOpen), c); }));
    v.push_back(new C_Plain("最高", 4, [](R& r) { return F(r, R::fHigh); },
                            [](R& r, T_CellInfo& c) { r.vFormatPriceCell(V(r, R::vHigh), c); }));
    v.push_back(new C_Plain("最低", 4, [](R& r) { return F(r, R::fLow); },
                            [](R& r, T_CellInfo& c) { r.vFormatPriceCell(V(r, R::vLow), c); }));
    v.push_back(new C_Plain("昨收", 4, [](R& r) { return F(r, R::fReference); },
                            [](R& r, T_CellInfo& c) { r.vFormatPriceCell(V(r, R::vReference), c); }));
    v.push_back(new C_Plain("昨收量", 6, [](R& r) { return F(r, R::fYesterdayVolume); },
                            [](R& r, T_CellInfo& c) { vVolume(V(r, R::vYesterdayVolume), c); }));
    // The rate is built from both volumes, so a change in either must trigger a redraw.
    v.push_back(new C_Plain(
        "量增率", 6, [](R& r) { return F(r, R::fVolume) || F(r, R::fYesterdayVolume); },
        [](R& r, T_CellInfo& c) {
            N_GUI::N_Controls::sFormatVolIncreaseCell(c, V(r, R::vVolume), V(r, R::vYesterdayVolume));
        }));
    v.push_back(new C_Hub(
        "振幅", 5, E_Gate::kUngated, {8, 9, 12, 6, 7}, {},
        [](C_Hub& h, R&, T_CellInfo& c) {
            N_GUI::N_Controls::sFormatOscCell(c, h.Int(8), h.Int(9), h.Int(12), h.Int(6), h.Int(7));
        },
        [](C_Hub& h) {
            const int32_t a = h.Int(8), b = h.Int(9), ref = h.Int(12);
            // For a = 1050, b = 990 and ref = 1000 this is 60 x 10000 / 1000 = 600, and the double
            // below is 6.0. The test on ref prevents a division by zero.
            return ref == 0 || a == b ? 0 : static_cast<int32_t>(static_cast<int64_t>(a - b) * 10000 / ref);
        },
        [](C_Hub& h) {
            const int32_t a = h.Int(8), b = h.Int(9), ref = h.Int(12);
            return ref == 0 || a == b ? 0.0 : (a - b) * 100.0 / ref;
        }));
    v.push_back(new C_Hub(
        "振今", 5, E_Gate::kUngated, {8, 9, 12, 6, 7, 10}, {},
        [](C_Hub& h, R&, T_CellInfo& c) {
            N_GUI::N_Controls::sFormatOscCell(c, h.Int(8), h.Int(9), h.Int(12), h.Int(6), h.Int(7));
            // Only a stock at a new high today keeps its amplitude, in 12.
            if (h.Int(10) > 0) {
                // Set after the formatter has filled the cell, so that this colour replaces the
                // one the formatter chose.
                c.iTextColor = 12;
                c.iTextColorKind = 0;
            } else {
                vEmptyCell(c);
            }
        },
        [](C_Hub& h) {
            const int32_t a = h.Int(8), b = h.Int(9), ref = h.Int(12);
            return ref == 0 || a == b ? 0 : static_cast<int32_t>(static_cast<int64_t>(a - b) * 10000 / ref);
        },
        [](C_Hub& h) {
            const int32_t a = h.Int(8), b = h.Int(9), ref = h.Int(12);
            return ref == 0 || a == b ? 0.0 : (a - b) * 100.0 / ref;
        }));
    v.push_back(new C_Plain(
        "買賣氣", 7, [](R& r) { return F(r, R::fInner) || F(r, R::fOuter); },
        [](R& r, T_CellInfo& c) { N_GUI::N_Controls::sFormatInOutVolRateCell(c, V(r, R::vInner), V(r, R::vOuter)); }));
    v.push_back(new C_Plain("買量", 5, [](R& r) { return r.bChangedSecond(R::kBidVolume); },
                            [](R& r, T_CellInfo& c) { vVolume(r.iSecond(R::kBidVolume), c); }));
    v.push_back(new C_Plain("賣量", 5, [](R& r) { return r.bChangedSecond(R::kAskVolume); },
                            [](R& r, T_CellInfo& c) { vVolume(r.iSecond(R::kAskVolume), c); }));
    v.push_back(new C_Plain(
        "停板量", 6,
        [](R& r) {
            // Both tests must run here as well, so the first result is stored before the second is
            // asked for.
            const bool bUp = r.bChangedSecond(R::kLimitUpVolume);
            return r.bChangedSecond(R::kLimitDownVolume) || bUp;
        },
        [](R& r, T_CellInfo& c) {
            const int32_t u = r.iSecond(R::kLimitUpVolume), d = r.iSecond(R::kLimitDownVolume);
            // The limit-up volume wins: 120 and 35 show 120, while 0 and 35 show 35. With both at
            // 0 the cell shows a literal 0 and is not left to the volume formatter.
            if (u != 0) vVolume(u, c);
            else if (d != 0) vVolume(d, c);
            else vPaletteTextCell(c, "0", 15);
        }));
    v.push_back(new C_Plain("今定盤", 6, [](R& r) { return r.bChangedSecond(R::kFixed); },
                            [](R& r, T_CellInfo& c) { vVolume(r.iSecond(R::kFixed), c); }));
    v.push_back(new C_Plain("昨定盤", 6, [](R& r) { return r.bChangedSecond(R::kYesterdayFixed); },
                            [](R& r, T_CellInfo& c) { vVolume(r.iSecond(R::kYesterdayFixed), c); }));
    v.push_back(new C_Status());
    vAddNote(v, "備註", 140);
    vAddNote(v, "備註2", 141);
    vAddNote(v, "備註3", 142);
    vAddNote(v, "備註4", 143);
    vAddNote(v, "備註5", 144);
    vAddNote(v, "備註6", 145);
}

// The order here is the order of the columns in the grid. The titles are also lookup keys, so each
// must match its column's m_sName exactly. The list is built once, on the first call, and the
// returned reference stays valid afterwards.
const std::vector<std::string>& vStockGridTitles() {
    static const std::vector<std::string> v = {
        "名稱", "代碼", "買進", "賣出", "成交", "漲跌", "漲幅", "總量", "現量", "內盤", "外盤", "開盤", "最高", "最低",
        "昨收", "金額", "昨收量", "量增率", "昨日量增率", "振幅", "買賣氣", "買量", "賣量", "停板量", "今定盤",
        "昨定盤", "狀態", "註記", "備註", "備註2", "備註3", "備註4", "備註5", "備註6", "權值", "市值億", "點數",
        "預估量", "當沖率", "周轉率", "估昨比", "停總比", "漲停板", "創今高", "破今低", "週幅", "月幅", "季幅", "年幅",
        "大差額", "大單", "漲昨", "昨漲比", "日RSV", "分RSV", "昨S", "S比", "日DIF", "分DIF", "日J2", "分J2", "日D-M",
        "分D-M", "日MACD", "分MACD", "YOY", "MOM", "EPS", "EPS年增率", "券資比", "券增量", "借券增減", "借券餘額",
        "資餘率", "法人買賣超", "股本", "毛利率", "營益率", "淨利率", "淨值", "股價淨值比", "評價", "趨勢", "本益比",
        "殖利率", "股東權益報酬率", "資產報酬率", "現金股利", "自由現金流", "負債比率", "業外營收比率", "大戶比",
        "大戶增比", "散戶比", "散戶增比", "MA1", "MA2", "MA3", "MA4", "MA5", "次高", "次低", "項次", "收上", "走上",
        "排上", "列上", "近上", "短上", "簡1", "簡2", "標上", "轉上", "強上", "直上", "極上", "極2上", "極3", "極簡上",
        "端上", "錦上", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M01", "M02", "昨M3", "昨M2", "昨M1", "普1", "普2",
        "普3", "普4", "鼎1", "鼎2", "微上", "基上", "順上", "振高上", "振2", "振今", "有上", "和上", "中上", "收合",
        "走合", "排合", "列合", "小合", "合變", "前合", "昨合", "總合", "昨總", "總變"};
    return v;
}

// Goes through the titles in order and takes each column from the everyday set if it is there,
// otherwise from the first factory that returns one. New columns are appended to v.
void vAddStockGridColumns(std::vector<C_GridView::I_Item*>& v) {
    std::vector<C_GridView::I_Item*> vBasic;
    vAddBasicQuoteColumns(vBasic);
    std::map<std::string, C_GridView::I_Item*> mBasic;
    for (C_GridView::I_Item* p : vBasic) mBasic[p->m_sName] = p;
    for (const std::string& t : vStockGridTitles()) {
        C_GridView::I_Item* p = nullptr;
        auto it = mBasic.find(t);
        if (it != mBasic.end()) {
            p = it->second;
            // Taking the entry out of the map marks the column as placed. Without this the last
            // loop would add it a second time, or add a deleted pointer in the case below.
            mBasic.erase(it);
            // 振今 belongs to the bull-index set.
            if (t == "振今" && !g_tConfig.bBullIndex) {
                // The column was already allocated with the basic set, so it has to be freed when
                // it is not wanted. Clearing p keeps the deleted pointer out of v and lets the
                // factories below still be asked for the title. The setting is read only while the
                // columns are being built.
                delete p;
                p = nullptr;
            }
        }
        // Each factory is asked only if the ones before it returned null, so the order decides who
        // supplies a title that more than one knows.
        if (!p) p = pNewMarketColumn(t);
        if (!p) p = pNewFundamentalColumn(t);
        if (!p) p = pNewIndicatorColumn(t);
        if (!p) p = pNewBullIndexColumn(t);
        // A title that nobody supplies is skipped, so the grid can have fewer columns than the
        // list has titles.
        if (p) v.push_back(p);
    }
    // An everyday column missing from the order still comes, at the end.
    for (auto& kv : mBasic) v.push_back(kv.second);
}

}  // namespace N_ClassQuo
