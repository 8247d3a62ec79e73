/*
 * Builds the chart screens' menus as markup text, runs such a text as a pop-up menu and asks for a
 * number in a small window. The menus are constant row tables, partly shared, that are appended in
 * order under condition bits made from the caller's state. Some shared tables open or close a
 * submenu that another table completes, so the order of appending is part of the markup. A chosen
 * row comes back as a key code through iRunChartMenu. Two further helpers read saved settings: the
 * layout group names and the link channel.
 */
#include "chart/view/ChartMenus.h"

#include "chart/view/CentredWindow.h"
#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/KeyCode.h"
#include "frame/ScreenHelpers.h"

#include "display/KeyNameTable.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "frame/HelpMenus.h"
#include "frame/MainMenu.h"
#include "frame/MenuText.h"
#include "frame/PopMenuWindow.h"
#include "gui/UserPortfolioMeun.h"

#include <memory>

namespace {

using N_Frame::T_HelpMenuRow;

// The && chain stops at the first mismatch, so a one-letter key such as "?" is not read past its
// terminator.
constexpr bool bHiddenKey(const char* p) { return p[0] == 'H' && p[1] == 'I' && p[2] == 'D' && p[3] == 'E' && p[4] == '_'; }

// A row "\t<Item Return='R'\t\tHotKey='H'>label</Item>\n"; the hot key is the
// return unless given, and empty for the hidden keys.
constexpr T_HelpMenuRow oItem(const char* pszLabel, const char* pszReturn, const char* pszHotKey = nullptr,
                              unsigned uWhen = 0) {
    // An explicit hot key is only what the user sees, while the return is what the menu yields:
    // "C_BACKSPACE" is shown as "C_←". Without one, "F2" is shown as "F2" and "HIDE_KEY_LF" as
    // nothing.
    return {pszReturn, pszHotKey ? pszHotKey : bHiddenKey(pszReturn) ? "" : pszReturn, pszLabel, "\t", "\t\t", uWhen,
            N_Frame::E_HelpMenuRow::Item, "\n"};
}
// "<Item SubMenu='name'\tHotKey='H'\tReturn='R'>\n", the Return when given.
constexpr T_HelpMenuRow oSub(const char* pszName, const char* pszHotKey = "", const char* pszReturn = nullptr) {
    return N_Frame::oHelpSubMenu(pszName, "", pszHotKey, pszReturn, 0, "\n");
}
// "<Item SubMenu='name'>\n": the line menu's heads, without a hot key.
constexpr T_HelpMenuRow oBareSub(const char* pszName) { return N_Frame::oHelpSubMenu(pszName, "", nullptr, nullptr, 0, "\n"); }
// Closes the submenu opened last. Every oSub or oBareSub needs one, though it may stand in another
// table.
constexpr T_HelpMenuRow kSubEnd = N_Frame::oHelpEndSubMenu("", 0, "\n");
constexpr T_HelpMenuRow kLayoutRow{nullptr, nullptr, nullptr, "", "", 0, N_Frame::E_HelpMenuRow::Layout, "\n"};

// The chart menus write their labels and keys as entities (the apostrophe
// key, the user's group names).
void vAppendRows(std::string& s, std::span<const T_HelpMenuRow> vRows, unsigned uFlags = 0) {
    // The last argument asks for entities. Texts that may hold quotes or markup characters must go
    // through here and not straight to vAppendHelpMenuRows.
    N_Frame::vAppendHelpMenuRows(s, vRows, uFlags, true);
}

// The line tools' submenus shared by the main menus and the line menu: the
// 1/2 lines, the Fibonacci and Gann lines, the colours and the alarm row.
constexpr T_HelpMenuRow kColourRows[] = {
    oSub("更改顏色"),
    oItem("直線", "HIDE_KEY_LineColor"),
    oItem("其他線形", "HIDE_KEY_OtherColor"),
    oItem("費波南西係數", "HIDE_KEY_OtherColor"),
    oItem("甘氏線", "HIDE_KEY_GannColor"),
    kSubEnd,
    oItem("趨勢線警示", "["),
};
// The closing row here belongs to a head that the including table writes just before, so each menu
// can use its own kind of head, oSub or oBareSub.
constexpr T_HelpMenuRow kFibonacciRows[] = {oItem("費波南西向右", "CA_R"), oItem("費波南西向左", "CA_B"),
                                            oItem("刪除", "CA_Q"), kSubEnd};
// The apostrophe is itself a key here and would end the quoted Return attribute, so these rows
// depend on the entities of vAppendRows. Like the Fibonacci rows, they close a head written by the
// including table.
constexpr T_HelpMenuRow kGannRows[] = {oItem("上升甘氏線", ";"), oItem("下降甘氏線", "'"), oItem("刪除", "S_DEL"),
                                       kSubEnd};
// Balanced as a whole: the Fibonacci, Gann and colour blocks each bring the closing row of their
// own submenu, so none is added here.
constexpr T_HelpMenuRow kLineToolRows[] = {
    oSub("1/2 分割線"),   oItem("1/2 分割線", "CA_H"),         oItem("刪除", "CA_D"), kSubEnd,
    oSub("費波南西係數"), N_Frame::oHelpRows(kFibonacciRows), oSub("甘氏線"),       N_Frame::oHelpRows(kGannRows),
    N_Frame::oHelpRows(kColourRows),
};
// Closes the straight-line submenu whose head the including table has written.
constexpr T_HelpMenuRow kStraightLineRows[] = {
    oItem("定點畫線", "ENTER"), oItem("該點水平線", "CA_J"),  oItem("價位水平線", "CA_U"),
    oItem("平行線", ","),       oItem("多組平行線", "CA_T"), oItem("刪除", "DEL"),
    kSubEnd,
};
// Ends with the head of the golden-section submenu still open. Whatever follows must supply that
// submenu's rows and its closing row; the two main uses are the plain rows in kMainLineRows and
// kGoldenBoxRows in the screen menu.
constexpr T_HelpMenuRow kMarkRows[] = {
    oSub("標記文數字"),
    oItem("標記數字(上方)", "CA_L"), oItem("標記數字(下方)", "CA_M"), oItem("標記文字", "CA_C"), oItem("刪除", "CA_Q"),
    kSubEnd,
    oSub("黃金分割線"),
};
// The screen menu's and the line menu's golden-section rows.
constexpr T_HelpMenuRow kGoldenBoxRows[] = {
    oItem("黃金左右分割線", "CS_4", "CS_$"), oItem("黃金箱型分割線", "$"), oItem("黃金分割延伸線", "^"),
    oItem("移動黃金分割線", "CA_E"),       oItem("刪除", "C_BACKSPACE", "C_←"), kSubEnd,
};
// The line-drawing submenus of the main menus and of the screen menu (which
// spells its head "劃線作業" and has the golden box line).
constexpr T_HelpMenuRow kOtherLineRows[] = {
    oSub("直線"), N_Frame::oHelpRows(kStraightLineRows),
    oSub("其他線型"),
    oItem("畫線段", "CA_K"), oItem("畫圓形", "CA_O"), oItem("畫橢圓形", "CA_N"), oItem("畫弧線", "CA_P"),
    oItem("畫箱型", "CA_V"), oItem("畫箱型%", "CA_W"), oItem("刪除", "CA_Q"), kSubEnd,
    N_Frame::oHelpRows(kMarkRows),
};
// kOtherLineRows leaves the golden-section submenu open, so the four items after it land there and
// the first closing row ends it. The last closing row ends the line-drawing submenu opened at the
// top.
constexpr T_HelpMenuRow kMainLineRows[] = {
    oSub("畫線作業", "]"), N_Frame::oHelpRows(kOtherLineRows),
    oItem("黃金分割線", "$"), oItem("黃金分割延伸線", "^"), oItem("移動黃金分割線", "CA_E"),
    oItem("刪除", "C_BACKSPACE", "C_←"), kSubEnd,
    N_Frame::oHelpRows(kLineToolRows), kSubEnd,
};

// The main menus' conditions.
enum : unsigned {
    // Each condition has a bit of its own, so they can be joined with |. The two combined bits let
    // a row ask for an ordinary commodity in one view only, which kOrdinary and kMinute or kDay
    // given side by side would not express as one condition.
    kOrdinary = 1,
    kMinute = 2,
    kDay = 4,
    kOrdinaryMinute = 8,
    kOrdinaryDay = 16,
    kLinked = 32,
    kUnlinked = 64,
    kMouseOn = 128,
    kMouseOff = 256,
    kSimulated = 512,
    kNotSimulated = 1024,
};

// Serves both the day and the minute view. Some actions have two rows with the same key and
// different labels, such as A_F10 and A_L; their conditions exclude each other because sMainMenu
// sets either the minute or the day bits. The tools submenu encloses four inner ones, hence the
// two closing rows in succession before the settings submenu.
constexpr T_HelpMenuRow kMainMenuRows[] = {
    oSub("主畫面"),
    oItem("返回", "ESC"), oItem("大盤走勢", "F2"), oItem("自選股報價畫面", "F3"), oItem("上市股票報價", "F4"),
    oItem("九/十九大類股走勢", "F5"), oItem("大盤分時明細", "F6"), oItem("潮汐分析", "F7"), oItem("日線技術分析", "F8"),
    oItem("分線技術分析", "F9"), oItem("分價量表", "C_F5", nullptr, kOrdinary),
    kSubEnd,
    oSub("商品選單"),
    oItem("大盤類股指數選單", "C_T"), oItem("國際指數/個股/原物料選單", "C_R"), oItem("國際金融選單", "C_S"),
    oItem("股票查詢", "?"),
    kSubEnd,
    oSub("顯示"),
    oItem("日週月分線切換", "C_F10"), oItem("指標版面配置", "S_INS"), oItem("指標視窗切換", "TAB"),
    oItem("技術指標選單", "INS"), oItem("指標計算定義說明", "C_F1"), oItem("線性對數刻度切換", "C_F8"),
    oItem("十字游標顯示開關", "BACKSPACE"), oItem("指標/數值切換", "SPACE"), oItem("除權還原圖", "/"),
    oItem("價位線顯示開關", "="), oItem("價位線小時刻度開關", "CA_=", nullptr, kMinute),
    oItem("游標比例尺", "~"), oItem("右方刻度顯示切換", "\\"), oItem("買賣參考點顯示", "A_Y"),
    oItem("選取K線左右範圍", "T"), oItem("增加分析時段", "+"), oItem("減少分析時段", "-"), oItem("增加上下範圍", "C_+"),
    oItem("減少上下範圍", "C_-"),
    kSubEnd,
    oSub("工具"),
    N_Frame::oHelpRows(kMainLineRows),
    oSub("K棒位置"),
    oItem("K棒位置切換至高", "C_PGUP"), oItem("K棒位置切換至低", "C_PGDN"), oItem("K棒位置切換至開", "S_PGUP"),
    oItem("K棒位置切換至收", "S_PGDN"),
    kSubEnd,
    oSub("游標位置"),
    oItem("游標向左移動", "LEFT", "←"), oItem("游標向右移動", "RIGHT", "→"), oItem("游標快速左移", "S_LEFT", "S_←"),
    oItem("游標快速右移", "S_RIGHT", "S_→"), oItem("游標移到第一筆資料", "C_HOME"), oItem("游標移到最後筆資料", "C_END"),
    oItem("K棒位置切換", "O"),
    kSubEnd,
    // Written well formed (a doubled quote after the name would break the markup).
    oSub("座標移動"),
    oItem("座標向左移動", "CS_LEFT", "CS_←"), oItem("座標向右移動", "CS_RIGHT", "CS_→"),
    oItem("座標快速左移", "C_LEFT", "C_←"), oItem("座標快速右移", "C_RIGHT", "C_→"),
    kSubEnd,
    kSubEnd,
    oSub("設定"),
    kLayoutRow,
    oItem("指標參數設定", "F10"), oItem("指標疊圖功能", "A_X"),
    oItem("加入自選股", "A_F10", nullptr, kOrdinaryMinute), oItem("設定群組", "A_L", nullptr, kMinute),
    oItem("快速儲存自選股", "A_F10", nullptr, kOrdinaryDay), oItem("設定群組版面", "A_L", nullptr, kDay),
    oItem("選擇群組版面", "C_L", nullptr, kDay),
    oItem("特別開關設定", "A_P"),
    oItem("關閉連動視窗", "HIDE_KEY_LF", nullptr, kLinked), oItem("開啟連動視窗", "HIDE_KEY_L0", nullptr, kUnlinked),
    oItem("關閉滑鼠K線移動", "HIDE_MOUSE_ON_KCHART", nullptr, kMouseOn),
    oItem("開啟滑鼠K線移動", "HIDE_MOUSE_ON_KCHART", nullptr, kMouseOff),
    kSubEnd,
    oSub("重要資訊"),
    oItem("個股基本分析", "F11", nullptr, kOrdinary), oItem("進階基本分析Web", "S_F11"),
    oItem("個股新聞", "A_F11", nullptr, kOrdinary), oItem("產業總覽(加值)", "C_I"), oItem("券商外資區間計算", "C_F3"),
    oItem("券商外資綜合顯示", "C_F11"),
    kSubEnd,
    oSub("進階功能"),
    oItem("編修歷史資料", "C_F9"), oItem("模擬K線", "A_F9"),
    oItem("關閉模擬K線", "HIDE_KEY_SWITCH_KBAR", nullptr, kSimulated),
    oItem("開啟模擬K線", "HIDE_KEY_SWITCH_KBAR", nullptr, kNotSimulated),
    oItem("多日K線設定", "A_="), oItem("單股多時段技術分析", "C_F6", nullptr, kDay),
    oItem("多股同列設定", "A_G"), oItem("還原多股同列", "A_H"), oItem("顯示比例設定", "A_I"),
    oItem("期貨電子盤切換", "A_O", nullptr, kMinute),
    kSubEnd,
    oSub("產品交流"),
    oItem("線上教學", "HIDE_KEY_TEACHINGWEBSITE"), oItem("產品交流FB", "HIDE_KEY_TARNFBWEBSITE"),
    oItem("投資筆記", "HIDE_KEY_INVEST_NOTE"),
    kSubEnd,
};

// Sets one bit of each opposed pair, so a switch shows either its turn-on or its turn-off row. An
// ordinary commodity in the day view with link channel 3, the mouse off and no simulated bars
// gives 4 + 1 + 16 + 32 + 256 + 1024 = 1333.
std::string sMainMenu(const T_ChartMenuState& t, bool bMinute) {
    unsigned u = bMinute ? kMinute : kDay;
    if (t.bOrdinary) u |= kOrdinary | (bMinute ? kOrdinaryMinute : kOrdinaryDay);
    // Channel 0 is a real channel and counts as linked; only a negative one means unlinked.
    u |= t.iLinkChannel >= 0 ? kLinked : kUnlinked;
    u |= t.bMouseOn ? kMouseOn : kMouseOff;
    u |= t.bSimulatedBars ? kSimulated : kNotSimulated;
    std::string s = "<Menu>\n";
    vAppendRows(s, kMainMenuRows, u);
    return s + "</Menu>";
}

// A data-source submenu row: "    <Item Return='K' HotKey='K'>label</Item>\n",
// written as given.
constexpr T_HelpMenuRow oSource(const char* pszLabel, const char* pszKey) {
    // Differs from oItem in its spacing and in having no separate hot key or condition. The tables
    // made with it are appended without the entity flag, so labels and keys must be valid markup
    // as they stand.
    return {pszKey, bHiddenKey(pszKey) ? "" : pszKey, pszLabel, "    ", " ", 0, N_Frame::E_HelpMenuRow::Item, "\n"};
}

int K_ChartMenus(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

}  // namespace

std::string sDayMainMenuText(const T_ChartMenuState& t) { return sMainMenu(t, false); }
std::string sMinuteMainMenuText(const T_ChartMenuState& t) { return sMainMenu(t, true); }

// Picks one fixed table by the key pressed. A key without a table gives an empty string and not an
// empty menu, so the caller can tell that there is nothing to show. The trend rows need
// bWithTrendSeries as well; without it CA_F is treated like an unknown key.
std::string sDataSourceMenuText(int iKey, bool bWithTrendSeries) {
    static constexpr T_HelpMenuRow kMargin[] = {
        oSource("當沖量", "A_B"),          oSource("當沖率", "A_C"),
        oSource("資餘量", "A_K"),          oSource("券餘量", "A_M"),
        oSource("資沖量", "HIDE_KEY_OFFSET_BAR"), oSource("資沖率", "HIDE_KEY_OFFSETR_BAR"),
        oSource("券資比", "HIDE_KEY_CS_RTO"),     oSource("融券量", "HIDE_KEY_SHEET"),
        oSource("融券率", "HIDE_KEY_SHEETR"),     oSource("券增量", "HIDE_KEY_SADD"),
        oSource("券增率", "HIDE_KEY_SADDR"),      oSource("券餘率", "HIDE_KEY_SREMR"),
        oSource("融資量", "HIDE_KEY_CASH"),       oSource("融資率", "HIDE_KEY_CASHR"),
        oSource("資增量", "HIDE_KEY_MADD"),       oSource("資增率", "HIDE_KEY_MADDR"),
        oSource("資餘率", "HIDE_KEY_MREMR"),      oSource("借餘額", "HIDE_KEY_OI_BORROW_STOCK_REMAIN"),
        oSource("借增減", "HIDE_KEY_OI_BORROW_STOCK_SADD"),
    };
    static constexpr T_HelpMenuRow kInstitutional[] = {
        oSource("法人買賣超", "C_D"),   oSource("外資買賣超", "C_E"),   oSource("投信買賣超", "C_F"),
        oSource("自營商買賣超", "C_G"), oSource("法人買賣累計", "C_W"), oSource("外資買賣累計", "C_X"),
        oSource("投信買賣累計", "C_Y"), oSource("自營商買賣累計", "C_Z"),
    };
    static constexpr T_HelpMenuRow kBrokers[] = {oSource("進出", "C_J"), oSource("買賣超", "C_K"), oSource("庫存量", "C_O"),
                                                 oSource("買賣家", "HIDE_KEY_BKD_BUY_SELL")};
    static constexpr T_HelpMenuRow kForeign[] = {oSource("外資尚可投資率", "HIDE_KEY_INVR"),
                                                 oSource("外資尚可投資張數", "HIDE_KEY_HOLDV"),
                                                 oSource("外資持有張數", "HIDE_KEY_HOLDT")};
    static constexpr T_HelpMenuRow kCustody[] = {oSource("集保庫存", "HIDE_KEY_LSTORE"),
                                                 oSource("集保庫存增減", "HIDE_KEY_LSTORES")};
    static constexpr T_HelpMenuRow kTrend[] = {oSource("丙式趨勢", "HIDE_KEY_QE_FUTURETREND"),
                                               oSource("丙式引力", "HIDE_KEY_QE_GRAVITY")};
    // Refused before the comparisons, so that no key can never match a name whose code happens to
    // be 0.
    if (iKey == 0) return std::string();
    std::span<const T_HelpMenuRow> vRows;
    if (iKey == K_ChartMenus("A_A")) vRows = kMargin;
    else if (iKey == K_ChartMenus("A_Q")) vRows = kInstitutional;
    else if (iKey == K_ChartMenus("A_V")) vRows = kBrokers;
    else if (iKey == K_ChartMenus("A_W")) vRows = kForeign;
    else if (iKey == K_ChartMenus("HIDE_KEY_LSTORE_M")) vRows = kCustody;
    else if (bWithTrendSeries && iKey == K_ChartMenus("CA_F")) vRows = kTrend;
    else return std::string();
    std::string s = "<Menu>\n";
    N_Frame::vAppendHelpMenuRows(s, vRows);
    return s + "</Menu>";
}

// The text is put together from five pieces around two lists of group names: the head with the
// recall submenu open, the recall rows, its closing row, the main rows ending with the store
// submenu open, the store rows, and the tail that closes it. Moving one piece breaks the nesting.
std::string sTekScreenMenuText(const T_ScreenMenuState& t) {
    // These names hide the main menus' conditions and have other values: kLinked is 1 here and 32
    // there, and kMouseOn here equals kOrdinaryDay there. Rows shared by both menus must therefore
    // stay without a condition.
    enum : unsigned { kLinked = 1, kUnlinked = 2, kDivUse = 4, kNoDivUse = 8, kMouseOn = 16, kMouseOff = 32 };
    static constexpr T_HelpMenuRow kLines[] = {
        oSub("劃線作業", "]"), N_Frame::oHelpRows(kOtherLineRows), N_Frame::oHelpRows(kGoldenBoxRows),
        N_Frame::oHelpRows(kLineToolRows), kSubEnd,
        oItem("K棒位置切換", "O"), oItem("最後一根K線", "C_END"), oItem("十字游標開關", "BACKSPACE", "←"),
        oItem("技術指標選單", "INS"), oItem("指標參數設定", "F10"), oItem("日週月分線切換", "C_F10"),
        oItem("增減視窗", "S_INS"), oItem("指標視窗切換", "TAB"), oItem("快速儲存自選股", "A_F10"),
        oItem("游標比例尺", "~"), oItem("查詢個股", "?"), oItem("指標/數值切換", "SPACE"), oItem("除權還原圖", "/"),
        oItem("價位線顯示開關", "="),
        oItem("關閉連動視窗", "HIDE_KEY_LF", nullptr, kLinked), oItem("開啟連動視窗", "HIDE_KEY_L0", nullptr, kUnlinked),
        oItem("關閉除權還原", "HIDE_KEY_TEK_DEVIDE", nullptr, kDivUse),
        oItem("開啟除權還原", "HIDE_KEY_TEK_DEVIDE", nullptr, kNoDivUse),
        oItem("關閉滑鼠K線移動", "HIDE_MOUSE_ON_KCHART", nullptr, kMouseOn),
        oItem("開啟滑鼠K線移動", "HIDE_MOUSE_ON_KCHART", nullptr, kMouseOff),
        oItem("右方刻度顯示切換", "\\"), oItem("半對數座標切換", "C_F8"), oItem("F1 索引鍵 ", "F1"),
        oSub("設定群組版面", "A_L", "A_L"),
    };
    // The leading closing row ends the store submenu opened by the last row of kLines.
    static constexpr T_HelpMenuRow kTail[] = {
        kSubEnd,
        oItem("大盤走勢", "F2"),       oItem("日線技術分析", "F8"),     oItem("分線技術分析", "F9"),
        oItem("自選股報價", "F3"),     oItem("券商資券區間計算", "C_F3"), oItem("國際重要指數", "C_R"),
        oItem("基本面分析", "F11"),    oItem("進階基本面分析", "S_F11"), oItem("九/十九大類股走勢", "F5"),
        oItem("個股新聞查詢", "A_F11"), oItem("指標計算定義說明", "C_F1"), oItem("分價量表", "C_F5"),
        oItem("顯示比例設定", "A_I"),  oItem("多股同列設定", "A_G"),   oItem("還原多股同列", "A_H"),
        oItem("指標疊圖功能", "A_X"),  oItem("增加分析時段", "+"),     oItem("減少分析時段", "-"),
        oItem("增加上下範圍", "C_+"),  oItem("減少上下範圍", "C_-"),
    };
    static constexpr T_HelpMenuRow kHead[] = {oItem("返回", "ESC"), oSub("選擇群組版面", "C_L", "C_L")};
    // Group index 0 goes to C_1 and index 9 to C_0, following the digit row of the keyboard. The
    // store keys below must keep the same order, or a layout would be saved under one group and
    // recalled from another.
    static const char* const kRecall[10] = {"C_1", "C_2", "C_3", "C_4", "C_5", "C_6", "C_7", "C_8", "C_9", "C_0"};
    static const char* const kStore[10] = {"HIDE_KEY_A1", "HIDE_KEY_A2", "HIDE_KEY_A3", "HIDE_KEY_A4", "HIDE_KEY_A5",
                                           "HIDE_KEY_A6", "HIDE_KEY_A7", "HIDE_KEY_A8", "HIDE_KEY_A9", "HIDE_KEY_A0"};
    // The setting groups' names, under the recall keys or the store keys.
    auto vGroupRows = [&](const char* const (&aKeys)[10]) {
        std::vector<T_HelpMenuRow> v;
        // The limit of 10 guards the key arrays; further names are left out. The rows take the
        // names by c_str(), so the strings in t must stay unchanged until the rows have been
        // written out, which happens before this function returns.
        for (size_t i = 0; i < t.vGroupNames.size() && i < 10; ++i) v.push_back(oItem(t.vGroupNames[i].c_str(), aKeys[i]));
        return v;
    };
    unsigned u = t.iStoredLinkChannel >= 0 ? kLinked : kUnlinked;
    u |= t.bDivUse ? kDivUse : kNoDivUse;
    u |= t.bMouseOn ? kMouseOn : kMouseOff;
    std::string s = "<Menu>\n";
    vAppendRows(s, kHead);
    vAppendRows(s, vGroupRows(kRecall));
    // A span of one row ends the recall submenu after however many names there were, even none.
    vAppendRows(s, {&kSubEnd, 1});
    vAppendRows(s, kLines, u);
    vAppendRows(s, vGroupRows(kStore));
    vAppendRows(s, kTail);
    return s + "</Menu>";
}

// Takes no state, as none of its rows has a condition. The half-line items show CA_H and CA_D but
// return hidden keys of their own, so their choice can be told apart from the same items in the
// main menus, which return the keys they show.
std::string sTekLineMenuText() {
    static constexpr T_HelpMenuRow kRows[] = {
        oBareSub("直線"), N_Frame::oHelpRows(kStraightLineRows),
        oBareSub("其他線形"),
        oItem("畫線段", "CA_K"), oItem("畫圓形", "CA_O"), oItem("畫橢圓形", "CA_N"), oItem("畫弧形", "CA_P"),
        oItem("畫箱型", "CA_V"), oItem("畫箱型%", "CA_W"), oItem("刪除", "CA_Q"), kSubEnd,
        oBareSub("標記文數字"),
        oItem("標記數字(上方)", "CA_L"), oItem("標記數字(下方)", "CA_M"), oItem("標記文字", "CA_C"), oItem("刪除", "CA_Q"),
        kSubEnd,
        oBareSub("黃金分割線"), N_Frame::oHelpRows(kGoldenBoxRows),
        oBareSub("1/2分割線"), oItem("1/2分割線", "HIDE_KEY_HALF_ADD", "CA_H"), oItem("刪除", "HIDE_KEY_HALF_DEL", "CA_D"),
        kSubEnd,
        oBareSub("費波南西係數"), N_Frame::oHelpRows(kFibonacciRows), oBareSub("甘氏線"), N_Frame::oHelpRows(kGannRows),
        N_Frame::oHelpRows(kColourRows),
    };
    std::string s = "<Menu>\n";
    vAppendRows(s, kRows);
    return s + "</Menu>";
}

int iRunChartMenu(const std::string& sText, int iPlacement, int iRows) {
    N_PopMenu::T_PopMenuCall call(sText);
    // Zero means that the menu ended without a choice, so no row should carry a key that resolves
    // to 0.
    return call.bRun(iPlacement, iRows, nullptr) ? call.m_iKeyCode : 0;
}

// Reads the names of groups 0 to 9 in the order sTekScreenMenuText pairs with its keys.
std::vector<std::string> vSettingGroupNames() {
    std::vector<std::string> v;
    try {
        N_DialogBoxes::C_UserPortfolioMeun m(11, "技術分析自訂版面群組", "技術分析設定名稱", "群組版面");
        for (int i = 0; i < 10; ++i) v.push_back(m.sGetName(i));
    } catch (...) {
        // An exception part way through also drops the names already read: the caller gets all ten
        // or none, never a shortened list.
        v.clear();
    }
    return v;
}

// Leaves iChannel as it was when the settings do not load or the table or row is missing, so the
// caller must give it a default first.
void vLoadLinkChannel(int& iChannel) {
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds)) return;
    C_DataSetTable* t = ds.pFindTable("連動機制");
    if (!t) return;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("名稱").sGetString() == "連動") {
            // The loop does not stop at a match, so with several such rows the last one decides.
            const int v = static_cast<int>(r.tGetCell("Data").lGetInt32());
            // Values from -1 to 9 are kept and others become 0: 12 and -5 both give 0, while -1
            // stays -1.
            iChannel = v < -1 || v > 9 ? 0 : v;
        }
}

// The last row takes its title from the caller and is written without entities, so the title must
// be valid markup text. Its key HIDE_KEY_A1 is also the first store key of the screen menu; the
// caller has to interpret the result by the menu it ran.
std::string sPeriodMenuText(const char* pszLastTitle) {
    static constexpr T_HelpMenuRow kPeriods[] = {
        oSource("顯示  日線", "A_1"), oSource("顯示  週線", "A_2"), oSource("顯示  月線", "A_3"), oSource("顯示 5分線", "A_4"),
        oSource("顯示10分線", "A_5"), oSource("顯示15分線", "A_6"), oSource("顯示20分線", "A_7"), oSource("顯示30分線", "A_8"),
        oSource("顯示45分線", "A_9"), oSource("顯示60分線", "A_0"), oSource("顯示90分線", "A_-"), oSource("顯示  1分線", "A_="),
    };
    std::string s = "<Menu>\n";
    N_Frame::vAppendHelpMenuRows(s, kPeriods);
    const T_HelpMenuRow tLast = oSource(pszLastTitle, "HIDE_KEY_A1");
    N_Frame::vAppendHelpMenuRows(s, {&tLast, 1});
    return s + "</Menu>";
}

// Runs its own key loop until the input ends. Enter gives the number, with an empty or zero entry
// raised to 1, and Esc gives -1; closing and redraw requests have their own result codes, which
// the caller must test before using the result as a number.
int iAskNumber(const std::string& sTitle, int iMaxDigits) {
    const int F = iGetFontSize();
    // The width fits the longer of the title, at 7 pixels a byte, and the digits with two spare
    // half-width cells, plus a margin of F on each side. With F = 16, a title of 10 bytes and 4
    // digits this is max(70, 48) + 32 = 102, and the height is 32 + 14 + 16 = 62.
    const int w = std::max(static_cast<int>(sTitle.size()) * 7, (iMaxDigits + 2) * F / 2) + 2 * F;
    const int h = 2 * F + 14 + F;
    // Must be made before anything is drawn: its constructor saves the pixels that the box will
    // cover.
    const T_CentredWindow win(w, h);
    const int x1 = win.x1, y1 = win.y1, x2 = win.x2, y2 = win.y2;
    N_Frame::vDrawBoxWithFill(x1, y1, x2, y2, 1, true);
    vTextOutSize(x1 + F / 2, y1 + 5, sTitle, 15, 14);
    std::string sDigits;
    // Fills the entry line before writing, since a shorter text would otherwise leave the removed
    // digit on the screen. It captures by reference and so draws the digits as they are at each
    // call.
    auto field = [&] {
        vSetFillStyle(1, 0, 0, 0);
        vDrawBar(x1 + F / 2, y1 + F + 8, x2 - F / 2, y1 + 2 * F + 8);
        vTextOut(x1 + F / 2 + 2, y1 + F + 8, sDigits, 14);
    };
    field();
    int iResult = -1;
    for (bool bDone = false; !bDone;) {
        const int k = iWaitKey();
        if (k >= '0' && k <= '9') {
            // Digits beyond iMaxDigits are ignored. Limits up to 9 keep every entry within the
            // range of int for the conversion at Enter.
            if (static_cast<int>(sDigits.size()) < iMaxDigits) sDigits += static_cast<char>(k);
            field();
        } else if (k == KEY_BACKSPACE) {
            if (!sDigits.empty()) sDigits.pop_back();
            field();
        } else if (k == KEY_ENTER) {
            const int n = sDigits.empty() ? 0 : std::atoi(sDigits.c_str());
            // Leading zeros do not count: "007" gives 7, while "000" gives 1 like an empty field.
            iResult = n == 0 ? 1 : n;
            bDone = true;
        } else if (k == KEY_ESC) {
            bDone = true;
        } else if (k == KEY_CLOSING) {
            iResult = kAskNumberClosing;
            bDone = true;
        } else if (k == KEY_REDRAW) {
            // The digits typed so far are lost here; a caller that asks again after redrawing
            // starts with an empty field.
            iResult = kAskNumberRedraw;
            bDone = true;
        }
    }
    // The window has no destructor that restores the screen, so each way out of the loop has to
    // pass this line; a return inside the loop would leave the box standing.
    win.vRestore();
    return iResult;
}
