/*
 * Builds the markup of the day and minute indicator menus and runs such a menu until a key code is
 * chosen. Two constant row tables serve both menus, with flags picking the rows of each, and the
 * formula charts' names are written between them at run time. Those names come from an installed
 * function; a caller fetches them, passes them to one of the text builders and hands the text to
 * the menu runner.
 */
#include "chart/view/IndicatorMenu.h"

#include "foundation/BugOut.h"
#include "frame/HelpMenus.h"
#include "frame/MenuText.h"
#include "frame/PopMenuWindow.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

using N_Frame::T_HelpMenuRow;

// Empty until vSetFormulaChartNames installs a source; vFormulaChartNames tests for that, since
// calling an empty std::function throws.
std::function<std::vector<std::string>()> g_fnFormulaCharts;

// Written as a loop so that it can run while the constexpr tables are built. A key shorter than
// the prefix stops at its own terminator: "H" matches the first letter, then its zero differs from
// 'I' and the answer is false.
constexpr bool bIndicatorMenuHidden(const char* p) {
    const char* pszHidden = "HIDE_KEY_";
    for (; *pszHidden; ++p, ++pszHidden)
        if (*p != *pszHidden) return false;
    return true;
}

// "<Item HotKey='H'\tReturn='R'\t>label</Item>\n": a row with its hot key
// first, as the indicator menus write them; the HIDE_KEY_ rows have no hot key.
constexpr T_HelpMenuRow oIndicatorRow(const char* pszLabel, const char* pszKey, unsigned uWhen = 0) {
    // The key always goes into Return, but into HotKey only when it is a real key: "C_V" fills
    // both, while "HIDE_KEY_OBV" leaves HotKey empty and can be picked from the list only. The
    // values follow the member order of T_HelpMenuRow, so a change there has to be repeated here.
    return {pszKey, bIndicatorMenuHidden(pszKey) ? "" : pszKey, pszLabel, "", "\t", uWhen,
            N_Frame::E_HelpMenuRow::ItemHotKeyFirst, "\n", "\t"};
}
// "<Item SubMenu='name'\tHotKey='H'\tReturn='R'>\n", the hot key as a row's.
constexpr T_HelpMenuRow oIndicatorSub(const char* pszName, const char* pszReturn, unsigned uWhen = 0) {
    // A submenu has a return code of its own, and the same prefix test decides whether it also
    // shows a hot key.
    return N_Frame::oHelpSubMenu(pszName, "", bIndicatorMenuHidden(pszReturn) ? "" : pszReturn, pszReturn, uWhen, "\n");
}
// Closes the submenus that both menus have. A submenu of one menu needs an end row with the same
// flag as its opening row, or the other menu would get a closing tag without its opening.
constexpr T_HelpMenuRow kIndicatorSubEnd = N_Frame::oHelpEndSubMenu("", 0, "\n");

// The rows of the day menu only, of the minute menu only.
constexpr unsigned kIndicatorDay = 1;
// The two values are separate bits, and sMenu passes exactly one of them; rows left at the default
// 0 belong to both menus.
constexpr unsigned kIndicatorMinute = 2;

// The table ends with the submenu 瀾湧系列指標(加值) still open. The formula charts are appended right
// after it and so land inside that submenu, and the first rows of kTailRows finish and close it. A
// row added at the end here therefore joins the submenu, not the top level.
constexpr T_HelpMenuRow kTopRows[] = {
    oIndicatorRow("Ｋ線", "Q"),          oIndicatorRow("多空指標", "F"),   oIndicatorRow("鏡射Ｋ線", "X"),  oIndicatorRow("成交量", "V"),
    oIndicatorRow("含鉅量", "C_V", kIndicatorDay), oIndicatorRow("ＫＤ", "K"),       oIndicatorRow("ＫＤＪ", "J"),    oIndicatorRow("ＫＤＪ２(舊)", "A_J"),
    oIndicatorRow("ＲＳＩ", "R"),         oIndicatorRow("ＭＡＣＤ", "M"),   oIndicatorRow("ＤＭＩ", "D"),    oIndicatorRow("威廉指標", "W"),
    oIndicatorRow("布林通道", "U"),       oIndicatorRow("軌道線", "N"),     oIndicatorRow("ＳＡＲ", "S"),    oIndicatorRow("ＣＤＰ", "A_R"),
    oIndicatorRow("心理線", "P"),         oIndicatorRow("自設指標", "A"),   oIndicatorRow("自設指標2", "Z"),
    oIndicatorSub("瀾湧系列指標(加值)", "HIDE_KEY_RIPTIDE_SERIES"),
    oIndicatorRow("日本燭台線", "A_N"),   oIndicatorRow("雙多空線", "HIDE_KEY_DBEMPTY"), oIndicatorRow("三陽線", "HIDE_KEY_THREESUN"),
};

// Starts inside the submenu that kTopRows left open, so the first kIndicatorSubEnd has to stay
// ahead of the next submenu. 期貨相關指標 and 大盤相關指標 stand here twice, once for each flag and with
// different rows, so each menu shows one of each. 乖離率 is listed in two submenus with the same key
// "B", and either row gives the same answer.
constexpr T_HelpMenuRow kTailRows[] = {
    oIndicatorRow("雙遊龍", "HIDE_KEY_DOUBLEFLYINGDRAGON"), oIndicatorRow("金手指", "HIDE_KEY_GOLDFINGURE"), kIndicatorSubEnd,
    oIndicatorSub("乖離背離指標", "HIDE_KEY_DOUBLELINES_SERIES"),
    oIndicatorRow("雙線乖離", "Y"),
    oIndicatorRow("雙線背離", "L"),
    oIndicatorRow("乖離率", "B"),
    kIndicatorSubEnd,
    oIndicatorSub("融資融券指標", "A_A", kIndicatorDay),
    oIndicatorRow("當沖量", "A_B", kIndicatorDay),
    oIndicatorRow("當沖率", "A_C", kIndicatorDay),
    oIndicatorRow("資餘量", "A_K", kIndicatorDay),
    oIndicatorRow("券餘量", "A_M", kIndicatorDay),
    oIndicatorRow("資沖量", "HIDE_KEY_OFFSET_BAR", kIndicatorDay),
    oIndicatorRow("資沖率", "HIDE_KEY_OFFSETR_BAR", kIndicatorDay),
    oIndicatorRow("券資比", "HIDE_KEY_CS_RTO", kIndicatorDay),
    oIndicatorRow("融券量", "HIDE_KEY_SHEET", kIndicatorDay),
    oIndicatorRow("融券率", "HIDE_KEY_SHEETR", kIndicatorDay),
    oIndicatorRow("券增量", "HIDE_KEY_SADD", kIndicatorDay),
    oIndicatorRow("券增率", "HIDE_KEY_SADDR", kIndicatorDay),
    oIndicatorRow("券餘率", "HIDE_KEY_SREMR", kIndicatorDay),
    oIndicatorRow("融資量", "HIDE_KEY_CASH", kIndicatorDay),
    oIndicatorRow("融資率", "HIDE_KEY_CASHR", kIndicatorDay),
    oIndicatorRow("資增量", "HIDE_KEY_MADD", kIndicatorDay),
    oIndicatorRow("資增率", "HIDE_KEY_MADDR", kIndicatorDay),
    oIndicatorRow("資餘率", "HIDE_KEY_MREMR", kIndicatorDay),
    oIndicatorRow("借餘額", "HIDE_KEY_OI_BORROW_STOCK_REMAIN", kIndicatorDay),
    oIndicatorRow("借增減", "HIDE_KEY_OI_BORROW_STOCK_SADD", kIndicatorDay),
    N_Frame::oHelpEndSubMenu("", kIndicatorDay, "\n"),
    oIndicatorSub("三大法人指標", "A_Q", kIndicatorDay),
    oIndicatorRow("法人買賣超", "C_D", kIndicatorDay),
    oIndicatorRow("外資買賣超", "C_E", kIndicatorDay),
    oIndicatorRow("投信買賣超", "C_F", kIndicatorDay),
    oIndicatorRow("自營商買賣超", "C_G", kIndicatorDay),
    oIndicatorRow("法人買賣累計", "C_W", kIndicatorDay),
    oIndicatorRow("外資買賣累計", "C_X", kIndicatorDay),
    oIndicatorRow("投信買賣累計", "C_Y", kIndicatorDay),
    oIndicatorRow("自營商買賣累計", "C_Z", kIndicatorDay),
    N_Frame::oHelpEndSubMenu("", kIndicatorDay, "\n"),
    oIndicatorSub("券商進出指標", "A_V", kIndicatorDay),
    oIndicatorRow("進出", "C_J", kIndicatorDay),
    oIndicatorRow("買賣超", "C_K", kIndicatorDay),
    oIndicatorRow("庫存量", "C_O", kIndicatorDay),
    oIndicatorRow("買賣家", "HIDE_KEY_BKD_BUY_SELL", kIndicatorDay),
    N_Frame::oHelpEndSubMenu("", kIndicatorDay, "\n"),
    oIndicatorSub("外資指標", "A_W", kIndicatorDay),
    oIndicatorRow("外資尚可投資率", "HIDE_KEY_INVR", kIndicatorDay),
    oIndicatorRow("外資尚可投資張數", "HIDE_KEY_HOLDV", kIndicatorDay),
    oIndicatorRow("外資持有張數", "HIDE_KEY_HOLDT", kIndicatorDay),
    N_Frame::oHelpEndSubMenu("", kIndicatorDay, "\n"),
    oIndicatorSub("丙式系列指標", "CA_F"),
    oIndicatorRow("丙式趨勢", "HIDE_KEY_QE_FUTURETREND"),
    oIndicatorRow("丙式引力", "HIDE_KEY_QE_GRAVITY"),
    kIndicatorSubEnd,
    oIndicatorSub("期貨相關指標", "HIDE_KEY_FUTURE_SERIES", kIndicatorDay),
    oIndicatorRow("期貨線", "A_D", kIndicatorDay),
    oIndicatorRow("價差線", "A_E", kIndicatorDay),
    oIndicatorRow("未平倉", "H", kIndicatorDay),
    oIndicatorRow("強度指標", "HIDE_KEY_STRENGTHINDEX", kIndicatorDay),
    oIndicatorRow("法人未平倉", "HIDE_KEY_Future_JP_S_LINE", kIndicatorDay),
    oIndicatorRow("外資未平倉", "HIDE_KEY_Future_FC_S_LINE", kIndicatorDay),
    oIndicatorRow("投信未平倉", "HIDE_KEY_Future_IT_S_LINE", kIndicatorDay),
    oIndicatorRow("自營商未平倉", "HIDE_KEY_Future_DEALER_S_LINE", kIndicatorDay),
    oIndicatorRow("法人買賣超", "HIDE_KEY_Future_JP_S", kIndicatorDay),
    oIndicatorRow("外資買賣超", "HIDE_KEY_Future_FC_S", kIndicatorDay),
    oIndicatorRow("投信買賣超", "HIDE_KEY_Future_IT_S", kIndicatorDay),
    oIndicatorRow("自營商買賣超", "HIDE_KEY_Future_DEALER_S", kIndicatorDay),
    oIndicatorRow("大額交易買賣超", "HIDE_KEY_TOPBUYSELLBS", kIndicatorDay),
    oIndicatorRow("大額交易未平倉", "HIDE_KEY_TOPBUYSELLOI", kIndicatorDay),
    oIndicatorRow("外資選擇權口數", "HIDE_KEY_OPT_FC_OI_NUM", kIndicatorDay),
    oIndicatorRow("外資選擇權金額", "HIDE_KEY_OPT_FC_OI_MONEY", kIndicatorDay),
    oIndicatorRow("投信選擇權口數", "HIDE_KEY_OPT_IT_OI_NUM", kIndicatorDay),
    oIndicatorRow("投信選擇權金額", "HIDE_KEY_OPT_IT_OI_MONEY", kIndicatorDay),
    oIndicatorRow("自營商選擇權口數", "HIDE_KEY_OPT_DEALER_OI_NUM", kIndicatorDay),
    oIndicatorRow("自營商選擇權金額", "HIDE_KEY_OPT_DEALER_OI_MONEY", kIndicatorDay),
    N_Frame::oHelpEndSubMenu("", kIndicatorDay, "\n"),
    oIndicatorSub("期貨相關指標", "HIDE_KEY_FUTURE_SERIES", kIndicatorMinute),
    oIndicatorRow("期貨線", "A_D", kIndicatorMinute),
    oIndicatorRow("價差線", "A_E", kIndicatorMinute),
    oIndicatorRow("強度指標", "HIDE_KEY_STRENGTHINDEX", kIndicatorMinute),
    oIndicatorRow("買口-賣口", "HIDE_KEY_FUT_BS_ORDER", kIndicatorMinute),
    oIndicatorRow("買筆-賣筆", "HIDE_KEY_FUT_BS_QUANTITY", kIndicatorMinute),
    oIndicatorRow("均買-均賣", "HIDE_KEY_FUT_BS_AVG", kIndicatorMinute),
    N_Frame::oHelpEndSubMenu("", kIndicatorMinute, "\n"),
    oIndicatorSub("大盤相關指標", "HIDE_KEY_INDEX_SERIES", kIndicatorDay),
    oIndicatorRow("ＡＤＬ", "A_S", kIndicatorDay),
    oIndicatorRow("ＡＤＲ", "A_T", kIndicatorDay),
    oIndicatorRow("ＯＢＯＳ", "A_U", kIndicatorDay),
    oIndicatorRow("漲跌家數", "HIDE_KEY_RISEFALL", kIndicatorDay),
    oIndicatorRow("類股大盤指數比", "HIDE_KEY_INDEX_R", kIndicatorDay),
    oIndicatorRow("類股大盤資金比", "HIDE_KEY_WEIGHT_R", kIndicatorDay),
    oIndicatorRow("買賣差", "HIDE_KEY_INDEX_BUY_SEL_DIFF", kIndicatorDay),
    oIndicatorRow("買賣筆", "HIDE_KEY_INDEX_BUY_SEL_NUM_DIFF", kIndicatorDay),
    oIndicatorRow("融資維持率", "HIDE_KEY_OI_REMAIN", kIndicatorDay),
    oIndicatorRow("借券餘額總金額", "HIDE_KEY_OI_BALSHAREMONEY", kIndicatorDay),
    oIndicatorRow("多方能量", "HIDE_KEY_OPEN_BUY_VOLUME", kIndicatorDay),
    oIndicatorRow("空方能量", "HIDE_KEY_OPEN_SELL_VOLUME", kIndicatorDay),
    oIndicatorRow("多空能量", "HIDE_KEY_OPEN_BUY_SELL_VOLUME", kIndicatorDay),
    N_Frame::oHelpEndSubMenu("", kIndicatorDay, "\n"),
    oIndicatorSub("大盤相關指標", "HIDE_KEY_INDEX_SERIES", kIndicatorMinute),
    oIndicatorRow("買賣差", "HIDE_KEY_INDEX_BUY_SEL_DIFF", kIndicatorMinute),
    oIndicatorRow("買賣筆", "HIDE_KEY_INDEX_BUY_SEL_NUM_DIFF", kIndicatorMinute),
    N_Frame::oHelpEndSubMenu("", kIndicatorMinute, "\n"),
    oIndicatorSub("Ｋ線相關指標", "HIDE_KEY_K_SERIES"),
    oIndicatorRow("收盤價線", "E"),
    oIndicatorRow("美國線", "C"),
    oIndicatorRow("全走勢均線", "HIDE_KEY_AVG"),
    kIndicatorSubEnd,
    oIndicatorSub("寶塔線系列", "HIDE_KEY_TOWER_SERIES"),
    oIndicatorRow("寶塔線", "I"),
    oIndicatorRow("高低價修正寶塔線", "HIDE_KEY_HL"),
    oIndicatorRow("比例修正寶塔線", "HIDE_KEY_TOWER1p"),
    oIndicatorRow("新三價線", "HIDE_KEY_NP3"),
    kIndicatorSubEnd,
    oIndicatorSub("震盪指標", "HIDE_KEY_UPDOWN_SERIES"),
    oIndicatorRow("ＯＢＶ", "HIDE_KEY_OBV"),
    oIndicatorRow("乖離率", "B"),
    oIndicatorRow("動量指標", "G"),
    oIndicatorRow("ＯＳＣ", "HIDE_KEY_OSC"),
    oIndicatorRow("趨勢波動指標", "HIDE_KEY_POCA"),
    oIndicatorRow("ＱＳＴＩＣＫ", "HIDE_KEY_QSTICK"),
    oIndicatorRow("ＣＭＯ", "HIDE_KEY_CMO"),
    kIndicatorSubEnd,
    oIndicatorSub("ＡＲ/ＢＲ/ＣＲ/ＶＲ", "HIDE_KEY_INDEX_SERIES"),
    oIndicatorRow("ＡＲ", "HIDE_KEY_AR"),
    oIndicatorRow("ＢＲ", "HIDE_KEY_BR"),
    oIndicatorRow("ＣＲ", "HIDE_KEY_CR"),
    oIndicatorRow("ＶＲ", "HIDE_KEY_VR"),
    kIndicatorSubEnd,
    oIndicatorRow("力道指標", "HIDE_KEY_POWER"),
    oIndicatorRow("周轉率", "HIDE_KEY_TURNOVER"),
    oIndicatorSub("集保庫存指標", "HIDE_KEY_LSTORE_M", kIndicatorDay),
    oIndicatorRow("集保庫存", "HIDE_KEY_LSTORE", kIndicatorDay),
    oIndicatorRow("集保庫存增減", "HIDE_KEY_LSTORES", kIndicatorDay),
    oIndicatorRow("散戶張", "HIDE_KEY_RETAIL_SHARE", kIndicatorDay),
    oIndicatorRow("大戶張", "HIDE_KEY_LARGE_SHARE", kIndicatorDay),
    oIndicatorRow("散戶數", "HIDE_KEY_RETAIL_COUNT", kIndicatorDay),
    oIndicatorRow("大戶數", "HIDE_KEY_LARGE_COUNT", kIndicatorDay),
    N_Frame::oHelpEndSubMenu("", kIndicatorDay, "\n"),
    oIndicatorSub("個股財務評價指標", "HIDE_KEY_BAS_SERIES", kIndicatorDay),
    oIndicatorRow("本益比", "C_U", kIndicatorDay),
    oIndicatorRow("淨值比", "HIDE_KEY_BAS_PBR", kIndicatorDay),
    oIndicatorRow("淨值流", "HIDE_KEY_BAS_PBC", kIndicatorDay),
    oIndicatorRow("每股純益(EPS)", "HIDE_KEY_BAS_EPS", kIndicatorDay),
    oIndicatorRow("月營收年成長率", "HIDE_KEY_BAS_SALES_YoY", kIndicatorDay),
    oIndicatorRow("月營收月成長率", "HIDE_KEY_BAS_SALES_MoM", kIndicatorDay),
    oIndicatorRow("月營收金額", "HIDE_KEY_BAS_REV", kIndicatorDay),
    oIndicatorRow("毛利率", "HIDE_KEY_BAS_GPR", kIndicatorDay),
    oIndicatorRow("季營益率", "HIDE_KEY_BAS_ER", kIndicatorDay),
    oIndicatorRow("股東權益報酬率(ROE)", "HIDE_KEY_BAS_ROE", kIndicatorDay),
    oIndicatorRow("資產報酬率(ROA)", "HIDE_KEY_BAS_ROA", kIndicatorDay),
    oIndicatorRow("殖利率", "HIDE_KEY_DIVIDEND_YIELD", kIndicatorDay),
    N_Frame::oHelpEndSubMenu("", kIndicatorDay, "\n"),
    oIndicatorRow("ＴＡＰＩ", "HIDE_KEY_TAPI"),
    oIndicatorRow("ＢＬＡＳＨ", "HIDE_KEY_BLASH"),
};

// The formula charts of the riptide series.
void vFormulaChartRows(std::string& s, const std::vector<std::string>& vFormulaCharts) {
    // The chart names come from files: escaped, and each row within the
    // 300-byte row the menu allows. The name is cut, at a character
    // boundary, where its escaped form would no longer leave the row whole:
    // a row cut inside its markup would spoil the whole menu's text.
    constexpr size_t kRowBytes = 299;
    // At most 100 names get a row; an empty list adds nothing, and the submenu is still closed by
    // the tail rows.
    for (size_t i = 0; i < vFormulaCharts.size() && i < 100; ++i) {
        char szHead[64];
        // The return code carries the position in the list, 0 to 99, and not the name, so an
        // answer can be matched only against a list in the same order. With two digits the head is
        // 46 characters long, which fits the buffer.
        std::snprintf(szHead, sizeof szHead, "<Item HotKey=''\tReturn='HIDE_KEY_HONGKONG%d'\t>", static_cast<int>(i));
        static constexpr char kTail[] = "</Item>\n";
        // The bytes left for the escaped name. With a one-digit index the head takes 45 and the
        // tail 8, so 299 - 45 - 8 = 246; with two digits it is 245.
        const size_t uRoom = kRowBytes - std::strlen(szHead) - (sizeof kTail - 1);
        const std::string& sName = vFormulaCharts[i];
        std::string sShown;
        // The loop has no step of its own: n moves on only after a piece has been found to fit.
        for (size_t n = 0; n < sName.size();) {
            // A byte from 0x80 up is taken together with its follower as one Big5 character, whose
            // second byte may look like plain ASCII. A lead byte at the very end of the name has
            // no follower and counts as one byte, which keeps the read inside the string.
            const size_t w = static_cast<unsigned char>(sName[n]) >= 0x80 && n + 1 < sName.size() ? 2 : 1;
            const std::string sPiece = N_PopMenu::sMenuEscape(sName.substr(n, w));
            // The length is measured after escaping, because an escaped character can be longer
            // than the original. With room for 246 bytes and 245 used, a two-byte character would
            // make 247 and ends the name. Stopping here, instead of skipping the piece, keeps the
            // shown text a true beginning of the name.
            if (sShown.size() + sPiece.size() > uRoom) break;
            sShown += sPiece;
            n += w;
        }
        s += szHead;
        s += sShown;
        // The closing tag is added whatever happened to the name, so even an empty name leaves a
        // complete row.
        s += kTail;
    }
}

// Joins the parts in the one order that works: the top table opens the submenu, the formula rows
// fill it, and the tail table closes it.
std::string sMenu(bool bDay, const std::vector<std::string>& vFormulaCharts) {
    // The same flag goes to both tables; with different ones, opening and closing rows would no
    // longer match.
    const unsigned uFlags = bDay ? kIndicatorDay : kIndicatorMinute;
    std::string s = "<Menu>\n";
    N_Frame::vAppendHelpMenuRows(s, kTopRows, uFlags);
    vFormulaChartRows(s, vFormulaCharts);
    N_Frame::vAppendHelpMenuRows(s, kTailRows, uFlags);
    return s + "</Menu>";
}

}  // namespace

std::string sDayIndicatorMenuText(const std::vector<std::string>& v) { return sMenu(true, v); }
std::string sMinuteIndicatorMenuText(const std::vector<std::string>& v) { return sMenu(false, v); }

// Replaces any earlier source, and an empty function removes it. The assignment takes no lock, so
// it has to be done before another thread can ask for the names.
void vSetFormulaChartNames(std::function<std::vector<std::string>()> fn) { g_fnFormulaCharts = std::move(fn); }

std::vector<std::string> vFormulaChartNames() {
    // The source is asked anew on each call and nothing is cached here, so a changed list shows in
    // the next menu built.
    if (g_fnFormulaCharts) return g_fnFormulaCharts();
    static std::atomic<bool> s_bTraced{false};
    // exchange returns the previous value, so even with several threads calling at once only one
    // of them writes the trace.
    if (!s_bTraced.exchange(true))
        iBugOut(0, "[Tek] not attached: formula-chart list (the indicator menus list no formula charts)");
    // An empty list is a valid answer: the menu then simply has no formula rows.
    return {};
}

// The answer 0 stands for a menu that ended without a choice, so 0 cannot serve as the code of a
// row.
int iRunIndicatorMenu(const std::string& sText) {
    N_PopMenu::T_PopMenuCall call(sText);
    // The key code is read only when bRun reports success; in the other case the member is not
    // looked at.
    return call.bRun(0, 0, nullptr) ? call.m_iKeyCode : 0;
}
