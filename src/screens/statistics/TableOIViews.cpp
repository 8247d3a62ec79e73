/*
 * Builds the margin trading views: column tables, titles, sort order and the clickable note line.
 * pMakeView creates the view for an index, and its vSetColumns loads one of the static column
 * tables into a grid. vSetData stores the rows and then runs the view's default sort. Sorting
 * leaves the rows where they are and writes a list of row numbers into m_tData, to which m_tShown
 * is attached. In the note views, mouse and key handling go through vDrawNotes, which first
 * recomputes the switch rectangle that the hit tests use.
 */
#include "screens/statistics/TableOIViews.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"

#include <algorithm>

namespace N_TableOI {

namespace {

// pszHeader carries its own leading blanks: "   資買" is 3 blanks plus two double-width characters,
// 7 places for a width of 7. pszBinding is the name that selects the data.
struct T_OIViewColumn {
    const char* pszHeader;
    const char* pszBinding;
    int iWidth;
};

// Headers may repeat within a view, bindings may not: the three 比率 columns here differ by 資買比率,
// 券買比率 and 買進比率.
const T_OIViewColumn kOIView0[] = {
    {"   資買", "資買", 7},     {"   比率", "資買比率", 7}, {"   券買", "券買", 7},        {"   比率", "券買比率", 7},
    {"   買進", "買進", 7},     {"   比率", "買進比率", 7}, {"    成交量", "成交量", 10}, {"    狀  態", "狀態", 10}};
const T_OIViewColumn kOIView1[] = {
    {"   資賣", "資賣", 7},     {"   比率", "資賣比率", 7}, {"   券賣", "券賣", 7},        {"   比率", "券賣比率", 7},
    {"   賣出", "賣出", 7},     {"   比率", "賣出比率", 7}, {"    成交量", "成交量", 10}, {"    狀  態", "狀態", 10}};
const T_OIViewColumn kOIView2[] = {
    {"    資餘額", "資餘額", 10}, {"    資限額", "資限額", 10}, {" 資餘率", "資餘率", 7}, {"   資增", "資增", 7},
    {"    券餘額", "券餘額", 10}, {"    券限額", "券限額", 10}, {" 券餘率", "券餘率", 7}, {"   券增", "券增", 7}};
const T_OIViewColumn kOIView3[] = {{" 資餘額", "資餘額", 7}, {" 資  增", "資增", 7},  {"    增  率", "資增率", 10},
                                   {" 券餘額", "券餘額", 7}, {" 券  增", "券增", 7},  {"    增  率", "券增率", 10}};
const T_OIViewColumn kOIView4[] = {
    {"   資買", "資買", 7}, {"   比率", "資買比率", 7}, {"   資賣", "資賣", 7}, {"   比率", "資賣比率", 7},
    {"   券買", "券買", 7}, {"   比率", "券買比率", 7}, {"   券賣", "券賣", 7}, {"   比率", "券賣比率", 7},
    {" 券資比", "券資比", 7}};
const T_OIViewColumn kOIView5[] = {
    {"   資買", "資買", 7}, {"   資賣", "資賣", 7}, {"   現償", "資現償", 7}, {"  資  餘", "資餘額", 8},
    {"   資增", "資增", 7}, {"   券買", "券買", 7}, {"   券賣", "券賣", 7},   {"   現償", "券現償", 7},
    {"  券  餘", "券餘額", 8}, {"   券增", "券增", 7}};
const T_OIViewColumn kOIView6[] = {
    {"  當沖量", "當沖量", 8}, {"當沖率", "當沖率", 8}, {"    成交量", "成交量", 10}, {"  資沖量", "資沖量", 8},
    {"資沖率", "資沖率", 8},   {"   券賣", "券賣", 7},   {"   比率", "券賣比率", 7},   {"   資買", "資買", 7},
    {"   比率", "資買比率", 7}, {" 券資比", "券資比", 7}};
// Several headers here differ from their binding, such as 融券餘額 over 券餘額, so a sort has to be given
// the binding name.
const T_OIViewColumn kOIView7[] = {
    {"前日餘額", "前日餘額", 8}, {"  賣  出", "借券賣出", 8}, {"  還  券", "借券歸還", 8}, {"借券餘額", "借券餘額", 8},
    {"借券增減", "借券增減", 8}, {"券賣限額", "券賣限額", 8}, {"融券餘額", "券餘額", 8},   {"融券增減", "券增", 8},
    {"融資餘額", "資餘額", 8},   {"融資增減", "資增", 8}};

// N is deduced from the table, so a column added to a table needs no count changed elsewhere.
template <size_t N>
void vApplyOIColumns(C_GridView& g, const T_OIViewColumn (&a)[N]) {
    using N_GUI::N_Controls::T_GridColumn;
    T_GridColumn lead;
    const int r = iGetResolutionClass();
    if (r >= 1 && r <= 4) lead.vSet("    股  名", "名稱", 12, 0);
    else lead.vSet("    股            名", "名稱", 20, 0);
    // The leader column is set before the null test, so it is applied even when the grid returns
    // no column list.
    g.vSetLeaderColumn(lead);
    std::vector<T_GridColumn>* pColumns = g.pGetColumns();
    if (!pColumns) return;
    // The list still holds the previous view's columns; without the clear the new ones would be
    // appended to them.
    pColumns->clear();
    for (const T_OIViewColumn& c : a) {
        T_GridColumn t;
        t.vSet(c.pszHeader, c.pszBinding, c.iWidth, 1);
        pColumns->push_back(t);
    }
}

// Indexed by view number: the order must follow the cases of pMakeView, and the length must match
// the bound in pszViewName.
const char* const kOIViewNames[] = {"買進/成交量", "賣出/成交量", "餘額/限額", "增額/餘額",
                                    "券賣/資買",   "統計總表",   "當沖分析",  "借券統計"};

using T_OINote = std::pair<std::string, std::string>;

const T_OINote kOIMarksFirst[] = {
    {"$", "降低融資比率"}, {"O", "停止融資"}, {"@", "融資分配"}, {"X", "停止融券"}, {"%", "融券分配"}};
const T_OINote kOIMarksSecond[] = {
    {"*", "券餘>60%資餘"}, {"A", "股價波動過劇"}, {"B", "股權過度集中"}, {"C", "成交量異常"}};
// Shown one entry at a time. A repeated key letter marks the continuation of the same note, and
// the number of entries must equal the modulus 10 in vNoteEntries.
const T_OINote kOIBorrowNotes[] = {
    {"A", "借券賣出含鉅額交易  (單位：張)"},
    {"B", "借券增減 =借券餘額 -前日餘額"},
    {"C", "借券餘額=「前日餘額＋賣出－還券＋調整」數額"},
    {"C", "其中調整原因為信用帳務調整、錯帳申報等"},
    {"D", "券賣限額：為今日可借券賣出限額之簡稱"},
    {"D", "為每日盤中借券賣出委託量不得超過該種有價證券"},
    {"D", "前三十個營業日之日平均成交數量之百分之二十"},
    {"D", "當發生信用額度分配時，依「借券總量控管」辦法"},
    {"D", "產生融券限額與今日可借券賣出限額"},
    {"E", "融資增減 =融資餘額 -前一日(期)融券餘額"}};

constexpr const char* kOINoteSwitch = ".註解切換";

}  // namespace

// ---- the view base ---------------------------------------------------------------------

C_TableOI::C_TableOI(int iView) : m_iView(iView) { m_tShown.vAttachData(&m_tData); }

C_TableOI::~C_TableOI() = default;

const char* C_TableOI::pszViewName(int iView) { return iView >= 0 && iView < 8 ? kOIViewNames[iView] : ""; }

// The caller owns the new object and may delete it through the base pointer, as the destructor is
// virtual.
C_TableOI* C_TableOI::pMakeView(int iView) {
    switch (iView) {
    case 0: return new C_TableBuyVolume;
    case 1: return new C_TableSellVolume;
    case 2: return new C_TableRemainLimit;
    case 3: return new C_TableIncreaseRemain;
    case 4: return new C_TableStockMoneyBuy;
    case 5: return new C_TableTotal;
    case 6: return new C_TableMoneyStockSub;
    case 7: return new C_TableBorrowStock;
    default: return nullptr;
    }
}

// The market comes from the kind stored by vSetData, so data must be set first. Kind 0 with view 2
// gives "上市-融資融券 餘額/限額". For another kind the old title and range stay unchanged.
bool C_TableOI::bSetTitle(int32_t iStartDay, int32_t iEndDay) {
    const char* pszMarket = m_tData.m_iKind == 0 ? "上市-融資融券 " : m_tData.m_iKind == 1 ? "櫃檯-融資融券 " : nullptr;
    if (!pszMarket) return false;
    m_sTitle = std::string(pszMarket) + pszViewName(m_iView);
    std::string sStart, sEnd;
    N_Frame::sFormatRocDate(iStartDay, sStart);
    N_Frame::sFormatRocDate(iEndDay, sEnd);
    m_sDateRange = sStart + " 至 " + sEnd;
    return true;
}

void C_TableOI::vSetData(T_OIRow* pRows, int16_t nCount, int iKind) {
    m_tData.vSetData(pRows, nCount, iKind);
    // Cleared before the default sort because the base version does nothing; the name then stays
    // empty until a column is sorted.
    m_sSortColumn.clear();
    vDefaultSort();
}

// The result is m_vSortIndex, which maps a display position to a row number; left empty, it means
// natural order. With no rows the function returns before recording the column name.
void C_TableOI::vSortByColumn(const std::string& sBindingName) {
    C_DataOI& d = m_tData;
    d.m_vSortIndex.clear();
    if (!d.m_pRows) return;
    const bool bMark = sBindingName == "狀態";
    struct T_Entry {
        int32_t iRow;
        double dKey;
        std::string sMark;
    };
    std::vector<T_Entry> v;
    bool bKeyed = bMark;
    for (int32_t i = 0; i < d.iGetRowCount(); ++i) {
        const T_OIRow& r = d.m_pRows[i];
        T_Entry e{i, 0, r.szMarkText()};
        if (!bMark) bKeyed = bOISortKey(sBindingName, r, e.dKey);
        v.push_back(std::move(e));
    }
    m_sSortColumn = sBindingName;
    // 名稱 and names without a key: the natural order.
    if (!bKeyed || v.empty()) return;
    // The stable sort keeps rows with equal keys in their natural order: keys 5, 9, 5 give the
    // index 1, 0, 2.
    if (bMark)
        std::stable_sort(v.begin(), v.end(), [](const T_Entry& a, const T_Entry& b) { return a.sMark > b.sMark; });
    else
        std::stable_sort(v.begin(), v.end(), [](const T_Entry& a, const T_Entry& b) { return a.dKey > b.dKey; });
    for (const T_Entry& e : v) d.m_vSortIndex.push_back(e.iRow);
}

// ---- the volume views' note line -------------------------------------------------------

std::vector<std::pair<std::string, std::string>> C_TableVolume::vNoteEntries() const {
    // The counter just grows and is reduced here: view 7 steps through ten single notes, the other
    // views alternate between two sets of marks.
    if (m_iView == 7) return {kOIBorrowNotes[m_iNoteCounter % 10]};
    if (m_iNoteCounter % 2 == 0) return {std::begin(kOIMarksFirst), std::end(kOIMarksFirst)};
    return {std::begin(kOIMarksSecond), std::end(kOIMarksSecond)};
}

void C_TableVolume::vRegisterEvents() { m_iSwitchColor = 2; }

// Puts the switch at the right end of the note line. Its nine half-width places fit the text of
// kOINoteSwitch: at font size 24 and screen width 1024 it is 108 wide and starts at 915.
void C_TableVolume::vPlaceExtras() {
    const int fs = m_iTitleFontSize;
    m_iSwitchX = iGetScreenWidth() - 1 - fs * 9 / 2;
    m_iSwitchY = iGetScreenHeight() - fs - 6;
    m_iSwitchW = fs * 9 / 2;
    m_iSwitchH = fs;
}

void C_TableVolume::vOnMouseMove(int x, int y) {
    const bool bIn = x >= m_iSwitchX && x < m_iSwitchX + m_iSwitchW && y >= m_iSwitchY && y < m_iSwitchY + m_iSwitchH;
    const int iColor = bIn ? 12 : 2;
    // Mouse moves arrive often, so the line is repainted just when the pointer enters or leaves
    // the switch.
    if (iColor == m_iSwitchColor) return;
    m_iSwitchColor = iColor;
    vDrawNotes();
}

bool C_TableVolume::bOnClick(int x, int y) {
    // Until vPlaceExtras has run the rectangle is 0 by 0, and no click can hit it.
    if (x < m_iSwitchX || x >= m_iSwitchX + m_iSwitchW || y < m_iSwitchY || y >= m_iSwitchY + m_iSwitchH) return false;
    vNextNotes();
    return true;
}

void C_TableVolume::vNextNotes() {
    ++m_iNoteCounter;
    vDrawNotes();
}

void C_TableVolume::vDrawNotes() {
    // Must come first: the bar below ends at m_iSwitchX, which depends on the current screen and
    // font size.
    vPlaceExtras();
    // The font size is shared drawing state, so it is put back at the end for whatever is drawn
    // next.
    const int iOldSize = iGetFontSize();
    const int fs = m_iTitleFontSize;
    bSetFontSize(fs);
    const int y = iGetScreenHeight() - fs - 6;
    vSetFillStyle(1, 0);
    vDrawBar(3, y, m_iSwitchX - 2, iGetScreenHeight());
    int x = 3;
    for (const auto& e : vNoteEntries()) {
        x += fs / 2;
        vTextOut(x, y, e.first, 14);
        x += fs / 2;
        vTextOut(x, y, e.second, 2);
        // Advances by bytes, as a double-byte character fills two half-width places: the 8 bytes
        // of "停止融資" take 96 pixels at size 24.
        x += static_cast<int>(e.second.size()) * (fs / 2);
    }
    vTextOut(m_iSwitchX, m_iSwitchY, kOINoteSwitch, static_cast<uint32_t>(m_iSwitchColor));
    bSetFontSize(iOldSize);
}

// ---- the views' columns ----------------------------------------------------------------

void C_TableBuyVolume::vSetColumns(C_GridView& g) { vApplyOIColumns(g, kOIView0); }
void C_TableSellVolume::vSetColumns(C_GridView& g) { vApplyOIColumns(g, kOIView1); }
void C_TableRemainLimit::vSetColumns(C_GridView& g) { vApplyOIColumns(g, kOIView2); }
void C_TableIncreaseRemain::vSetColumns(C_GridView& g) { vApplyOIColumns(g, kOIView3); }
void C_TableStockMoneyBuy::vSetColumns(C_GridView& g) { vApplyOIColumns(g, kOIView4); }
void C_TableTotal::vSetColumns(C_GridView& g) { vApplyOIColumns(g, kOIView5); }
void C_TableMoneyStockSub::vSetColumns(C_GridView& g) { vApplyOIColumns(g, kOIView6); }
void C_TableBorrowStock::vSetColumns(C_GridView& g) { vApplyOIColumns(g, kOIView7); }

}  // namespace N_TableOI
