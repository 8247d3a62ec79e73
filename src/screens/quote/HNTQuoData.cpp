/*
 * Supplies the rows and columns of a quote grid, with change tests that limit what is redrawn.
 * vInitial builds one row per accepted key; each row holds a status record, the looked-up field
 * indexes and a copy of the common values. In a refresh round the 名稱 column has to be tested
 * first, because its test calls vRefresh, which renews the values and change flags that other
 * columns read. Row columns format straight from the row, while hub columns fetch their declared
 * ids from the kernel reader and keep the finished cell in the row's cache. pGetRow puts the sort
 * index between grid positions and stored rows.
 */
#include "screens/quote/HNTQuoData.h"

#include "foundation/BugOut.h"
#include "gui/QuoteCellFormat.h"
#include "kernel/Commodity.h"
#include "kernel/DIRodeReader.h"
#include "quotefields/FieldBase.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace N_HNT_QUO {

using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::vEmptyCell;
using N_GUI::N_Controls::vPaletteTextCell;

namespace {

// The order is fixed: a name's position is the index that the row's kFirst constants use, and
// bInitial copies entries 1 to 12 as one block.
const char* const kFirstNames[T_HNTQuoRow::kFirstCount] = {"小數位數", "漲停價", "跌停價", "委買價一", "委賣價一",
                                                           "最高價",   "最低價", "參考價", "成交價",   "總成交量",
                                                           "昨收量",   "內盤量", "外盤量"};
// The position of each name must match the row's second group of constants, since aiSecond is
// filled in this order.
const char* const kSecondNames[T_HNTQuoRow::kSecondCount] = {
    "名稱",     "輸入碼",   "股名字體色", "股名背景色",   "開盤價",   "現成交量", "委買量一",
    "委賣量一", "漲停板量", "跌停板量",   "定盤量",       "昨定盤量", "趨漲跌狀態", "暫停交易狀態",
    "延後收盤狀態", "異常狀態", "註記狀態", "內外盤狀態", "試撮合狀態"};

// The kernels' current-status handle of a commodity.
class C_CurStatusRecord : public I_HNTRecord {
public:
    // The row looks names up once in bInitial and reads by index from then on.
    int iIndexOf(const std::string& s) override { return m_h.iGetIndexByName(s); }
    int32_t iValue(int i) override { return m_h.iGetInt32ByIndex(i); }
    std::string sText(int i) override { return m_h.sGetTextByIndex(i, std::string()); }
    bool bChanged(int i) override { return m_h.bGetFieldToDataSet(i); }
    N_ApKernel::C_CurStatus m_h;
};

std::unique_ptr<I_HNTRecord> pKernelRecord(const T_StockInfoKeys& key) {
    C_Commodity c(key);
    // A null record makes bInitial refuse the row.
    if (!c.bIsValid()) return nullptr;
    auto p = std::make_unique<C_CurStatusRecord>();
    c.oGetCurStatus(p->m_h);
    return p;
}

// While this is null, rows get their record from the kernels; a maker set through
// vSetHNTRecordMaker takes over for rows initialised afterwards.
PFN_MakeHNTRecord g_pfnMake = nullptr;


// a x 100 / b as the board computes its ratios: single-precision operands,
// a double quotient rounded to single precision.
float fRatio(int32_t a, int32_t b) {
    // Callers keep b from zero. 3 and 8 give 37.5. Single precision holds 24 bits, so an operand
    // of 16777217 counts as 16777216.
    const double d = static_cast<double>(static_cast<float>(a)) * 100.0 / static_cast<double>(static_cast<float>(b));
    return static_cast<float>(d);
}

void vPercentCell(T_CellInfo& c, float x, int32_t iColour) {
    // A negative iColour asks for the colour of the sign; zero or more overrides it.
    int32_t iSign = 15;
    vPaletteTextCell(c, sFormatPercentText(x, iSign), iColour < 0 ? iSign : iColour);
}

}  // namespace

void vSetHNTRecordMaker(PFN_MakeHNTRecord pfn) { g_pfnMake = pfn; }

std::string sFormatPercentText(double x, int32_t& iColour) {
    // The sign survives only in the colour, because the text is made from the absolute value:
    // -1.234 gives "1.23" in compact form with colour 11. The test precedes rounding, so 0.001
    // reads 0.00 but has colour 12. A NaN fails both comparisons and gets 15.
    iColour = x > 0 ? 12 : x < 0 ? 11 : 15;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::fabs(x));
    std::string s = buf;
    const size_t p = s.find('.');
    // snprintf cuts the text to fit the buffer, and infinity or NaN has no point at all. Text
    // without two digits after a point is returned plain, which keeps the two index reads below in
    // range.
    if (p == std::string::npos || p + 3 > s.size()) return s + "%";
    return s.substr(0, p) + N_GUI::N_Controls::cCompactDigit(s[p + 1]) + N_GUI::N_Controls::cCompactDigit(s[p + 2]) + "%";
}

// Zero is written as "0" here, whereas vPriceCell leaves a zero blank.
void vIntCell(int32_t v, T_CellInfo& c) { vPaletteTextCell(c, std::to_string(v), 15); }

std::string sJoinPlus(const std::string& a, const std::string& b) {
    // The plus sign appears only between two non-empty texts.
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + "+" + b;
}

std::string sStatusCellText(int32_t iTrial, const std::string& sTrial, const std::string& sAfterHours,
                            const std::string& sHalt, int32_t iTrend, const std::string& sTrend) {
    // A trial state hides all others. Otherwise the after-hours text displaces the halt text, and
    // the trend text is added only for states 1 and 2. With no trial, no after-hours text, halt
    // "H", trend 2 and trend text "T", the result is "H+T".
    if (iTrial != 0) return sTrial;
    const std::string a = sAfterHours.empty() ? sHalt : sAfterHours;
    const std::string b = iTrend == 1 || iTrend == 2 ? sTrend : std::string();
    return sJoinPlus(a, b);
}

// ---------------------------------------------------------------- the row

bool T_HNTQuoRow::bInitial(const T_StockInfoKeys& key) {
    // Everything from an earlier key is dropped first, so a row can be initialised again. iMarket
    // doubles as the validity mark: it is -1 after every failure, and the hub columns then show an
    // empty cell.
    mCells.clear();
    tKey = key;
    pRecord.reset();
    iMarket = -1;
    if (key.wWord(0) == 0 && key.abyKey[3] == 0) return false;
    // The reader's registration mode is kept because later hub requests need it together with the
    // key.
    iMarket = rDIRodeReader().eGetRegistMode(key);
    if (iMarket == -1) return false;
    // Kinds 0 and 1 get different index keys; any other kind keeps the default key.
    tIndexKey = T_StockInfoKeys();
    if (key.wKind() == 0) vSetCommodityKey(tIndexKey, 0x005F, 0x1000);
    else if (key.wKind() == 1) vSetCommodityKey(tIndexKey, 0x005F, 0x2000);
    pRecord = g_pfnMake ? g_pfnMake(key) : pKernelRecord(key);
    if (!pRecord) {
        // The market was already found, so it must be set back to -1 or the row would pass as
        // usable.
        iMarket = -1;
        return false;
    }
    // Must come after the record is made, as the indexes belong to it.
    for (int i = 0; i < kFirstCount; ++i) aiFirst[i] = pRecord->iIndexOf(kFirstNames[i]);
    for (int i = 0; i < kSecondCount; ++i) aiSecond[i] = pRecord->iIndexOf(kSecondNames[i]);
    // Copies twelve fields, from the limit-up price (i = 0) to the outer volume (i = 11). This
    // works only while the k and v constants run in the same order. The first draw thus has values
    // before any change is reported.
    for (int i = 0; i < 12; ++i) aiValues[vLimitUp + i] = iFirst(kLimitUp + i);
    aiValues[vTrend] = iSecond(kTrendState);
    aiValues[vHalt] = iSecond(kHaltState);
    for (uint8_t& b : abyFlags) b = 0;
    return true;
}

void T_HNTQuoRow::vRefresh() {
    // The two limits have no flag of their own; a new value takes effect when a price cell is next
    // formatted.
    if (bRecordChanged(aiFirst[kLimitUp])) aiValues[vLimitUp] = iFirst(kLimitUp);
    if (bRecordChanged(aiFirst[kLimitDown])) aiValues[vLimitDown] = iFirst(kLimitDown);
    // The order must be that of the f constants and also of the values from vBid on, because one
    // counter addresses all three. For example f = 5 is the last price, stored at vBid + 5.
    const int aiIndex[kFlagCount] = {aiFirst[kBid],        aiFirst[kAsk],      aiFirst[kHigh],   aiFirst[kLow],
                                     aiFirst[kReference],  aiFirst[kLast],     aiFirst[kVolume], aiFirst[kYesterdayVolume],
                                     aiFirst[kInner],      aiFirst[kOuter],    aiSecond[kTrendState],
                                     aiSecond[kHaltState], aiSecond[kTrialState]};
    for (int f = 0; f < kFlagCount; ++f) {
        // Each field is asked once per round and the answer kept, so columns that share a field
        // see the same result. Flags are overwritten, so they describe the latest round only.
        const bool b = bRecordChanged(aiIndex[f]);
        abyFlags[f] = b ? 1 : 0;
        // The trial state's value is not kept: only its flag counts.
        if (b && f != fTrial) aiValues[vBid + f] = iRecord(aiIndex[f]);
    }
}

std::string T_HNTQuoRow::sPriceText(int32_t v, int32_t iReference, int32_t& iColour) const {
    // Above the reference gives 12, below gives 11 and equal gives 15.
    iColour = v == iReference ? 15 : v > iReference ? 12 : 11;
    // The clamp to 0 to 8 bounds the field width and so keeps the text within the buffer.
    const int32_t d = std::max<int32_t>(0, std::min<int32_t>(iFirst(kDecimals), 8));
    char buf[32];
    // The width pads with zeros so that one whole digit always stands before the decimals, and a
    // negative value gets one more place for its sign. With 2 decimals, 5 becomes "005" and -5
    // becomes "-005".
    std::snprintf(buf, sizeof buf, "%0*d", static_cast<int>(v >= 0 ? d + 1 : d + 2), v);
    std::string s = buf;
    // No decimal point is written. The last d digits are moved down by 32 character codes instead,
    // which sets them apart as the fraction: 1235 with 2 decimals keeps "12", followed by codes 19
    // and 21.
    if (static_cast<int32_t>(s.size()) >= d)
        for (size_t i = s.size() - static_cast<size_t>(d); i < s.size(); ++i) s[i] = static_cast<char>(s[i] - 32);
    return s;
}

void T_HNTQuoRow::vPriceCell(int32_t v, T_CellInfo& c) const {
    // Zero stands for no price and leaves the cell without text or colours.
    if (v == 0) {
        c.iTextColorKind = GRID_NO_COLOR;
        c.iBackColorKind = GRID_NO_COLOR;
        return;
    }
    int32_t iColour = 15;
    c.strData = sPriceText(v, aiValues[vReference], iColour);
    c.iTextColorKind = 0;
    // A limit of zero means there is none; without that test every positive price would count as
    // limit-up. Prices at or beyond a limit count: with a limit-up of 1100, both 1100 and 1105 get
    // background 4 and text 14.
    if (aiValues[vLimitUp] != 0 && v >= aiValues[vLimitUp]) {
        c.iBackColor = 4;
        c.iBackColorKind = 0;
        c.iTextColor = 14;
    } else if (aiValues[vLimitDown] != 0 && v <= aiValues[vLimitDown]) {
        c.iBackColor = 9;
        c.iBackColorKind = 0;
        c.iTextColor = 14;
    } else {
        c.iTextColor = iColour;
        c.iBackColorKind = GRID_NO_COLOR;
    }
}

// ---------------------------------------------------------------- the hub columns' base

int32_t C_HNTQuoData::C_Field_Base::I(int32_t iId) const {
    // An id the column did not declare reads as 0 and is not added to the map, so it is never
    // requested by accident.
    auto it = m_mInt.find(iId);
    return it == m_mInt.end() ? 0 : it->second;
}

std::string C_HNTQuoData::C_Field_Base::S(int32_t iId) const {
    auto it = m_mText.find(iId);
    return it == m_mText.end() ? std::string() : it->second;
}

void C_HNTQuoData::C_Field_Base::vFetch(T_HNTQuoRow& row) {
    I_DIRodeReader& hub = rDIRodeReader();
    // The map keys are the request and the reader fills in the values; an empty map costs no call.
    // The maps belong to the column and are shared by its rows, so vFormat has to run right after
    // the fetch for the same row.
    if (!m_mInt.empty()) hub.bGetCurInt32(row.iMarket, row.tKey, m_mInt);
    if (!m_mText.empty()) hub.bGetCurString(row.iMarket, row.tKey, m_mText);
    // Index values come from market 3 under the row's index key, not from the row's own market.
    if (!m_mIndexInt.empty()) hub.bGetCurInt32(3, row.tIndexKey, m_mIndexInt);
}

void C_HNTQuoData::C_Field_Base::vGetCellInfo(void* p, T_CellInfo* pInfo, bool) {
    if (!p || !pInfo) return;
    T_HNTQuoRow& row = *static_cast<T_HNTQuoRow*>(p);
    if (row.iMarket == -1) {
        *pInfo = T_CellInfo();
        vEmptyCell(*pInfo);
        return;
    }
    // Once formatted, a cell is served from the cache until bIsChanged replaces it. The cache is
    // keyed by column title, so two hub columns must not share one.
    auto it = row.mCells.find(m_sName);
    if (it != row.mCells.end()) {
        *pInfo = it->second;
        return;
    }
    vFetch(row);
    T_CellInfo c;
    vFormat(row, c);
    row.mCells[m_sName] = c;
    *pInfo = c;
}

bool C_HNTQuoData::C_Field_Base::bIsChanged(void* p, int32_t) {
    if (!p) return false;
    T_HNTQuoRow& row = *static_cast<T_HNTQuoRow*>(p);
    // The cheap flag test comes first, so the reader is asked only when a field of this column
    // moved.
    if (!bTrigger(row)) return false;
    T_CellInfo& cached = row.mCells[m_sName];
    T_CellInfo fresh;
    vFetch(row);
    vFormat(row, fresh);
    // A trigger may still lead to the same cell, for instance when a price returns to its old
    // value; then nothing is reported and no redraw is needed. Otherwise the fresh cell is stored
    // before returning, so the next vGetCellInfo finds it.
    if (N_Quote::C_Quote_Field::C_Field_Base::bStringEquals(cached, fresh)) return false;
    cached = fresh;
    return true;
}

// ---------------------------------------------------------------- the columns

namespace {

using R = T_HNTQuoRow;

// A column that reads the row's cached values and record directly.
class C_RowItem : public N_GUI::N_Controls::C_GridView::I_Item {
public:
    using F_Trigger = bool (*)(R&);
    using F_Cell = void (*)(R&, T_CellInfo&);
    using F_Value = int32_t (*)(R&);
    // The trigger and value functions may be null: the column then never reports a change, or
    // gives 0 as its value. The cell function is called untested and must be present.
    C_RowItem(const char* pszTitle, int32_t iWidth, F_Trigger t, F_Cell c, F_Value v)
        : I_Item(pszTitle), m_fnTrigger(t), m_fnCell(c), m_fnValue(v) {
        m_iData = iWidth;
    }
    bool bIsChanged(void* p, int32_t) override { return p && m_fnTrigger && m_fnTrigger(*static_cast<R*>(p)); }
    void vGetCellInfo(void* p, T_CellInfo* pInfo, bool) override {
        if (!p || !pInfo) return;
        *pInfo = T_CellInfo();
        m_fnCell(*static_cast<R*>(p), *pInfo);
    }
    int32_t iGetIntValue(void* p) override { return p && m_fnValue ? m_fnValue(*static_cast<R*>(p)) : 0; }

private:
    F_Trigger m_fnTrigger;
    F_Cell m_fnCell;
    F_Value m_fnValue;
};

// 代碼 also answers its row's code text.
class C_CodeItem : public C_RowItem {
public:
    // The trigger is null because the code belongs to the row's key and is not watched for
    // changes.
    C_CodeItem()
        : C_RowItem("代碼", 6, nullptr,
                    [](R& r, T_CellInfo& c) { vPaletteTextCell(c, r.sRecordText(r.aiSecond[R::kInputCode]), 7); }, nullptr) {}
    std::string sGetText(void* p) override { return sCodeText(p); }
    // Static, so the code of a row can be had without a column object.
    static std::string sCodeText(void* p) {
        return p ? static_cast<R*>(p)->sRecordText(static_cast<R*>(p)->aiSecond[R::kInputCode]) : std::string();
    }
};

// A hub column: its ids, trigger, format and value.
class C_HubItem : public C_HNTQuoData::C_Field_Base {
public:
    using F_Trigger = bool (*)(R&);
    using F_Format = void (*)(C_HubItem&, R&, T_CellInfo&);
    using F_Value = int32_t (*)(C_HubItem&, R&);
    // Unlike in C_RowItem, the three functions are called without a null test, so all must be
    // given.
    C_HubItem(const char* pszTitle, int32_t iWidth, std::vector<int32_t> vInts, std::vector<int32_t> vTexts, F_Trigger t,
              F_Format f, F_Value v)
        : C_Field_Base(pszTitle), m_vInts(std::move(vInts)), m_vTexts(std::move(vTexts)), m_fnTrigger(t), m_fnFormat(f),
          m_fnValue(v) {
        m_iData = iWidth;
        // Must follow the set-up of both id lists, which it turns into the keys of the base's
        // request maps.
        vDeclare();
    }
    void vDeclare() {
        m_mInt.clear();
        m_mText.clear();
        for (int32_t i : m_vInts) m_mInt[i] = 0;
        for (int32_t i : m_vTexts) m_mText[i] = std::string();
    }
    bool bTrigger(R& r) override { return m_fnTrigger(r); }
    void vFormat(R& r, T_CellInfo& c) override { m_fnFormat(*this, r, c); }
    int32_t iGetIntValue(void* p) override { return p ? m_fnValue(*this, *static_cast<R*>(p)) : 0; }

private:
    std::vector<int32_t> m_vInts, m_vTexts;
    F_Trigger m_fnTrigger;
    F_Format m_fnFormat;
    F_Value m_fnValue;
};

// The flag is as fresh as the row's last vRefresh, so a trigger built on it relies on the 名稱
// column having been tested before.
bool F(R& r, int f) { return r.abyFlags[f] != 0; }
int32_t V(R& r, int v) { return r.aiValues[v]; }

void vRemarkCell(R& r, T_CellInfo& c) {
    // The remark text comes first, then the abnormal state, joined with a plus when both are
    // present.
    vPaletteTextCell(c, sJoinPlus(r.sRecordText(r.aiSecond[R::kRemarkState]), r.sRecordText(r.aiSecond[R::kAbnormalState])), 10);
}

void vAddColumns(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& v) {
    using N_GUI::N_Controls::sFormatChangeCell;
    // 0 名稱: the leader; its test refreshes the row first.
    v.push_back(new C_RowItem(
        "名稱", 6,
        [](R& r) {
            // Without this call the flags read through F would still be those of the round before,
            // so this column has to be tested ahead of the others.
            r.vRefresh();
            return r.bChangedSecond(R::kNameColour) || r.bChangedSecond(R::kNameBack);
        },
        [](R& r, T_CellInfo& c) {
            c.strData = r.sRecordText(r.aiSecond[R::kName]);
            c.iTextColor = r.iSecond(R::kNameColour);
            // Kind 1 goes with colours taken from the record, where the price cells use kind 0
            // with fixed palette numbers.
            c.iTextColorKind = 1;
            c.iBackColor = r.iSecond(R::kNameBack);
            c.iBackColorKind = 1;
        },
        nullptr));
    // Trend and halt are triggers too, because vBidCell may show a mark for them in place of the
    // price.
    v.push_back(new C_RowItem("買進", 5, [](R& r) { return F(r, R::fBid) || F(r, R::fTrend) || F(r, R::fHalt); },
                              vBidCell, [](R& r) { return V(r, R::vBid); }));
    // The halt flag is left out since vAskCell does not read it.
    v.push_back(new C_RowItem("賣出", 5, [](R& r) { return F(r, R::fAsk) || F(r, R::fTrend); }, vAskCell,
                              [](R& r) { return V(r, R::vAsk); }));
    v.push_back(new C_HubItem(
        "成交", 5, {6, 13, 14, 12, 3, 132, 139}, {}, [](R& r) { return F(r, R::fLast) || F(r, R::fTrend); },
        [](C_HubItem& h, R&, T_CellInfo& c) {
            // Values are looked up by id, so the order in the declared list is free, but an id
            // missing from that list would read as 0.
            N_GUI::N_Controls::sFormatWithSign(c, h.I(6), h.I(12), h.I(13), h.I(14), h.I(3), h.I(132), h.I(139));
        },
        [](C_HubItem&, R& r) { return V(r, R::vLast); }));
    v.push_back(new C_HubItem(
        "漲跌", 5, {6, 12, 3}, {}, [](R& r) { return F(r, R::fLast) || F(r, R::fReference); },
        [](C_HubItem& h, R&, T_CellInfo& c) {
            // An unchanged price leaves the cell empty, just as a missing price or reference does.
            if (h.I(6) != 0 && h.I(12) != 0 && h.I(6) != h.I(12))
                N_GUI::N_Controls::sFormatFixedDecimalsStr(c, h.I(6) - h.I(12), h.I(3));
            else
                vEmptyCell(c);
        },
        [](C_HubItem&, R& r) { return V(r, R::vLast) - V(r, R::vReference); }));
    v.push_back(new C_HubItem(
        "漲幅", 5, {6, 12, 128}, {}, [](R& r) { return F(r, R::fLast) || F(r, R::fReference); },
        [](C_HubItem& h, R& r, T_CellInfo& c) {
            // Market 5 takes its own rate formatter and id 128; other markets compute the rate
            // from ids 6 and 12.
            if (r.iMarket == 5) {
                N_GUI::N_Controls::sFormatChangeRateCell(c, h.I(6), h.I(128));
            } else if (h.I(6) != 0 && h.I(12) != 0 && h.I(6) != h.I(12)) {
                sFormatChangeCell(c, fRatio(h.I(6) - h.I(12), h.I(12)),
                                  N_GUI::N_Controls::rQuoteCellSettings().bPercentMark, -1, true);
            } else {
                vEmptyCell(c);
            }
        },
        [](C_HubItem&, R& r) {
            const int32_t a = V(r, R::vLast), b = V(r, R::vReference);
            // The value is cut to whole percent toward zero: 107 against 104 is 2.88 and gives 2,
            // and -0.9 gives 0. The zero test also keeps the divisor valid.
            return a == 0 || b == 0 || a == b ? 0 : static_cast<int32_t>(fRatio(a - b, b));
        }));
    v.push_back(new C_RowItem("總量", 6, [](R& r) { return F(r, R::fVolume); },
                              [](R& r, T_CellInfo& c) { vIntCell(V(r, R::vVolume), c); },
                              [](R& r) { return V(r, R::vVolume); }));
    v.push_back(new C_HubItem(
        "現量", 6, {23, 138, 139}, {},
        [](R& r) { return r.bChangedSecond(R::kTickVolume) || r.bChangedSecond(R::kInOutState); },
        [](C_HubItem& h, R&, T_CellInfo& c) { N_GUI::N_Controls::sFormatTickVolumeCell(c, h.I(23), h.I(138), h.I(139)); },
        [](C_HubItem&, R& r) { return r.iSecond(R::kTickVolume); }));
    v.push_back(new C_RowItem("內盤", 6, [](R& r) { return F(r, R::fInner); },
                              [](R& r, T_CellInfo& c) { vIntCell(V(r, R::vInner), c); },
                              [](R& r) { return V(r, R::vInner); }));
    v.push_back(new C_RowItem("外盤", 6, [](R& r) { return F(r, R::fOuter); },
                              [](R& r, T_CellInfo& c) { vIntCell(V(r, R::vOuter), c); },
                              [](R& r) { return V(r, R::vOuter); }));
    v.push_back(new C_RowItem("開盤", 5, [](R& r) { return r.bChangedSecond(R::kOpen); },
                              [](R& r, T_CellInfo& c) { r.vPriceCell(r.iSecond(R::kOpen), c); },
                              [](R& r) { return r.iSecond(R::kOpen); }));
    v.push_back(new C_RowItem("最高", 5, [](R& r) { return F(r, R::fHigh); },
                              [](R& r, T_CellInfo& c) { r.vPriceCell(V(r, R::vHigh), c); },
                              [](R& r) { return V(r, R::vHigh); }));
    v.push_back(new C_RowItem("最低", 5, [](R& r) { return F(r, R::fLow); },
                              [](R& r, T_CellInfo& c) { r.vPriceCell(V(r, R::vLow), c); },
                              [](R& r) { return V(r, R::vLow); }));
    // The reference is compared with itself here, so its text takes the neutral colour 15 unless
    // it meets a limit.
    v.push_back(new C_RowItem("昨收", 5, [](R& r) { return F(r, R::fReference); },
                              [](R& r, T_CellInfo& c) { r.vPriceCell(V(r, R::vReference), c); },
                              [](R& r) { return V(r, R::vReference); }));
    v.push_back(new C_RowItem("昨收量", 7, [](R& r) { return F(r, R::fYesterdayVolume); },
                              [](R& r, T_CellInfo& c) { vIntCell(V(r, R::vYesterdayVolume), c); },
                              [](R& r) { return V(r, R::vYesterdayVolume); }));
    v.push_back(new C_RowItem(
        "量增率", 7, [](R& r) { return F(r, R::fVolume) || F(r, R::fYesterdayVolume); },
        [](R& r, T_CellInfo& c) {
            const int32_t a = V(r, R::vVolume), b = V(r, R::vYesterdayVolume);
            // This is the ratio of the volumes, not the increase: 1500 today against 1000
            // yesterday shows 150. Equal volumes leave the cell empty instead of showing 100.
            if (a != 0 && b != 0 && a != b) vPercentCell(c, fRatio(a, b), 15);
            else vEmptyCell(c);
        },
        [](R& r) {
            const int32_t a = V(r, R::vVolume), b = V(r, R::vYesterdayVolume);
            return a != 0 && b != 0 && a != b ? static_cast<int32_t>(fRatio(a, b)) : 0;
        }));
    v.push_back(new C_RowItem(
        "振幅", 6, [](R& r) { return F(r, R::fHigh) || F(r, R::fLow) || F(r, R::fReference); },
        [](R& r, T_CellInfo& c) {
            const int32_t h = V(r, R::vHigh), l = V(r, R::vLow), ref = V(r, R::vReference);
            // The range is measured against the reference: high 110, low 100 and reference 100
            // give 10. An unmoved price leaves the cell empty.
            if (ref != 0 && h != l) vPercentCell(c, fRatio(h - l, ref), 15);
            else vEmptyCell(c);
        },
        [](R& r) {
            const int32_t h = V(r, R::vHigh), l = V(r, R::vLow), ref = V(r, R::vReference);
            return ref != 0 && h != l ? static_cast<int32_t>(fRatio(h - l, ref)) : 0;
        }));
    v.push_back(new C_CodeItem());
    v.push_back(new C_RowItem(
        "買賣氣", 7, [](R& r) { return F(r, R::fInner) || F(r, R::fOuter); },
        [](R& r, T_CellInfo& c) {
            const int32_t in = V(r, R::vInner), out = V(r, R::vOuter);
            // Both sides must have volume, which also keeps the divisor from zero; a balance shows
            // nothing.
            if (in == 0 || out == 0 || in == out) {
                vEmptyCell(c);
                return;
            }
            const float x = fRatio(out, in);
            // Outer against inner volume, with 100 as the dividing line: 300 against 200 is 150 in
            // colour 12, 100 against 200 is 50 in colour 11.
            vPercentCell(c, x, x >= 100.0f ? 12 : 11);
        },
        [](R& r) {
            const int32_t in = V(r, R::vInner), out = V(r, R::vOuter);
            return in != 0 && out != 0 && in != out ? static_cast<int32_t>(fRatio(out, in)) : 0;
        }));
    v.push_back(new C_RowItem("買量", 6, [](R& r) { return r.bChangedSecond(R::kBidVolume); },
                              [](R& r, T_CellInfo& c) { vIntCell(r.iSecond(R::kBidVolume), c); },
                              [](R& r) { return r.iSecond(R::kBidVolume); }));
    v.push_back(new C_RowItem("賣量", 6, [](R& r) { return r.bChangedSecond(R::kAskVolume); },
                              [](R& r, T_CellInfo& c) { vIntCell(r.iSecond(R::kAskVolume), c); },
                              [](R& r) { return r.iSecond(R::kAskVolume); }));
    v.push_back(new C_RowItem(
        "停板量", 7, [](R& r) { return r.bChangedSecond(R::kLimitUpVolume) || r.bChangedSecond(R::kLimitDownVolume); },
        [](R& r, T_CellInfo& c) {
            // One column serves both limits; the limit-up volume wins when both are set, and the
            // value function below follows the same choice.
            const int32_t u = r.iSecond(R::kLimitUpVolume), d = r.iSecond(R::kLimitDownVolume);
            if (u != 0) vIntCell(u, c);
            else if (d != 0) vIntCell(d, c);
            else vPaletteTextCell(c, "0", 15);
        },
        [](R& r) {
            const int32_t u = r.iSecond(R::kLimitUpVolume);
            return u != 0 ? u : r.iSecond(R::kLimitDownVolume);
        }));
    v.push_back(new C_RowItem("今定盤", 7, [](R& r) { return r.bChangedSecond(R::kFixed); },
                              [](R& r, T_CellInfo& c) { vIntCell(r.iSecond(R::kFixed), c); },
                              [](R& r) { return r.iSecond(R::kFixed); }));
    v.push_back(new C_RowItem("昨定盤", 7, [](R& r) { return r.bChangedSecond(R::kYesterdayFixed); },
                              [](R& r, T_CellInfo& c) { vIntCell(r.iSecond(R::kYesterdayFixed), c); },
                              [](R& r) { return r.iSecond(R::kYesterdayFixed); }));
    v.push_back(new C_HubItem(
        "狀態", 16, {134, 133, 132, 139}, {134, 133, 132, 139},
        [](R& r) {
            // The four states that make up the text can each change it, so any of them triggers.
            return r.bChangedSecond(R::kAfterHoursState) || F(r, R::fTrend) || F(r, R::fHalt) || F(r, R::fTrial);
        },
        [](C_HubItem& h, R&, T_CellInfo& c) {
            vPaletteTextCell(c, sStatusCellText(h.I(139), h.S(139), h.S(134), h.S(133), h.I(132), h.S(132)), 10);
        },
        [](C_HubItem& h, R&) { return ((h.I(139) * 10 + h.I(134)) * 10 + h.I(132)) * 10 + h.I(133); }));
    v.push_back(new C_RowItem(
        "註記", 16, [](R& r) { return r.bChangedSecond(R::kAbnormalState) || r.bChangedSecond(R::kRemarkState); },
        vRemarkCell, [](R& r) { return r.iSecond(R::kRemarkState) * 10 + r.iSecond(R::kAbnormalState); }));
}

}  // namespace

void vBidCell(T_HNTQuoRow& r, T_CellInfo& c) {
    const int32_t iHalt = V(r, R::vHalt), iTrend = V(r, R::vTrend), iBid = V(r, R::vBid);
    // The order is the priority: a halt state hides the trend, and the trend hides the price. The
    // bid 999999 is tested before vPriceCell, which would otherwise print it as a number and match
    // it against the limits.
    if (iHalt == 1) vPaletteTextCell(c, " Ｘ ", 10);
    else if (iHalt == 2) vPaletteTextCell(c, " Ｏ ", 10);
    else if (iTrend == 1) vPaletteTextCell(c, " ▲ ", 12);
    else if (iTrend == 2) vEmptyCell(c);
    else if (iBid == 999999) vPaletteTextCell(c, "市價", 12);
    else r.vPriceCell(iBid, c);
}

void vAskCell(T_HNTQuoRow& r, T_CellInfo& c) {
    const int32_t iTrend = V(r, R::vTrend), iAsk = V(r, R::vAsk);
    // The mirror of the bid cell: trend 1 empties this side and marks the bid, trend 2 does the
    // reverse. Halt marks appear on the bid side only.
    if (iTrend == 1) vEmptyCell(c);
    else if (iTrend == 2) vPaletteTextCell(c, " ▼ ", 11);
    else if (iAsk == 999999) vPaletteTextCell(c, "市價", 11);
    else r.vPriceCell(iAsk, c);
}

// ---------------------------------------------------------------- the row source

C_HNTQuoData::C_HNTQuoData() { vAddColumns(m_vItems); }

C_HNTQuoData::~C_HNTQuoData() {
    m_vSortIndex.clear();
    m_vRows.clear();
}

void* C_HNTQuoData::pGetRow(int32_t i) {
    if (i < 0 || i >= iGetRowCount()) return nullptr;
    // An empty sort index means the stored order. The pointer leads into m_vRows, so it must not
    // be kept across vInitial, which rebuilds that vector.
    if (m_vSortIndex.empty()) return &m_vRows[static_cast<size_t>(i)];
    // An index shorter than the row list yields null for the positions it lacks, and an entry
    // outside the list does so below.
    if (i >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
    const int32_t k = m_vSortIndex[static_cast<size_t>(i)];
    return k >= 0 && k < iGetRowCount() ? &m_vRows[static_cast<size_t>(k)] : nullptr;
}

int32_t C_HNTQuoData::iGetRowCount() { return static_cast<int32_t>(m_vRows.size()); }

void C_HNTQuoData::vInitial(const std::set<T_StockInfoKeys>& sKeys) {
    m_sSortName = "名稱";
    m_vRows.clear();
    // The sort index holds positions in the old rows, so it is dropped with them and the new rows
    // start in key order.
    m_vSortIndex.clear();
    for (const T_StockInfoKeys& k : sKeys) {
        T_HNTQuoRow row;
        // The set brings the keys sorted and without duplicates. A refused key is traced and left
        // out, so there may be fewer rows than keys.
        if (row.bInitial(k)) m_vRows.push_back(std::move(row));
        else iBugOut(0, "[商品Initial]有誤[%s]", T_StockInfoKeys::sKeyText(k).c_str());
    }
}

}  // namespace N_HNT_QUO
