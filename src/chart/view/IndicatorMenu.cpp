#include "chart/view/IndicatorMenu.h"

#include "foundation/BugOut.h"
#include "frame/MenuText.h"
#include "frame/PopMenuWindow.h"

#include <atomic>
#include <cstdio>
#include <utility>

namespace {

struct T_IndicatorMenuRow {
    const char* pszLabel;
    const char* pszKey;
};

std::function<std::vector<std::string>()> g_fnFormulaCharts;

bool bIndicatorMenuHidden(const char* pszKey) { return std::string(pszKey).rfind("HIDE_KEY_", 0) == 0; }

// A row with its hot key first, as the indicator menus write them; the
// HIDE_KEY_ rows have no hot key.
void vRow(std::string& s, const T_IndicatorMenuRow& r) {
    s += std::string("<Item HotKey='") + (bIndicatorMenuHidden(r.pszKey) ? "" : r.pszKey) + "'\tReturn='" + r.pszKey + "'\t>" +
         r.pszLabel + "</Item>\n";
}
void vIndicatorMenuRows(std::string& s, std::initializer_list<T_IndicatorMenuRow> rows) {
    for (const T_IndicatorMenuRow& r : rows) vRow(s, r);
}
// A submenu: its name, hot key and return, its rows.
void vSub(std::string& s, const char* pszName, const char* pszReturn, std::initializer_list<T_IndicatorMenuRow> rows) {
    s += std::string("<Item SubMenu='") + pszName + "'\tHotKey='" + (bIndicatorMenuHidden(pszReturn) ? "" : pszReturn) +
         "'\tReturn='" + pszReturn + "'>\n";
    vIndicatorMenuRows(s, rows);
    s += "</Item>\n";
}

void vTopRows(std::string& s, bool bDay) {
    vIndicatorMenuRows(s, {{"Ｋ線", "Q"}, {"多空指標", "F"}, {"鏡射Ｋ線", "X"}, {"成交量", "V"}});
    if (bDay) vRow(s, {"含鉅量", "C_V"});
    vIndicatorMenuRows(s, {{"ＫＤ", "K"},
              {"ＫＤＪ", "J"},
              {"ＫＤＪ２(舊)", "A_J"},
              {"ＲＳＩ", "R"},
              {"ＭＡＣＤ", "M"},
              {"ＤＭＩ", "D"},
              {"威廉指標", "W"},
              {"布林通道", "U"},
              {"軌道線", "N"},
              {"ＳＡＲ", "S"},
              {"ＣＤＰ", "A_R"},
              {"心理線", "P"},
              {"自設指標", "A"},
              {"自設指標2", "Z"}});
}

void vRiptide(std::string& s, const std::vector<std::string>& vFormulaCharts) {
    s += "<Item SubMenu='瀾湧系列指標(加值)'\tHotKey=''\tReturn='HIDE_KEY_RIPTIDE_SERIES'>\n";
    vIndicatorMenuRows(s, {{"日本燭台線", "A_N"}, {"雙多空線", "HIDE_KEY_DBEMPTY"}, {"三陽線", "HIDE_KEY_THREESUN"}});
    // The chart names come from files: escaped, and formatted as the
    // 300-byte row allows (a longer name is cut at a character boundary).
    for (size_t i = 0; i < vFormulaCharts.size() && i < 100; ++i) {
        std::string sName = vFormulaCharts[i];
        if (sName.size() > 240) {
            size_t n = 0;
            while (n < sName.size()) {
                const size_t w = static_cast<unsigned char>(sName[n]) >= 0x80 ? 2 : 1;
                if (n + w > 240) break;
                n += w;
            }
            sName.resize(n);
        }
        char sz[300];
        std::snprintf(sz, sizeof sz, "<Item HotKey=''\tReturn='HIDE_KEY_HONGKONG%d'\t>%s</Item>\n", static_cast<int>(i),
                      N_PopMenu::sMenuEscape(sName).c_str());
        s += sz;
    }
    vIndicatorMenuRows(s, {{"雙遊龍", "HIDE_KEY_DOUBLEFLYINGDRAGON"}, {"金手指", "HIDE_KEY_GOLDFINGURE"}});
    s += "</Item>\n";
}

void vCommonSeries(std::string& s, bool bDay) {
    vSub(s, "乖離背離指標", "HIDE_KEY_DOUBLELINES_SERIES", {{"雙線乖離", "Y"}, {"雙線背離", "L"}, {"乖離率", "B"}});
    if (bDay) {
        vSub(s, "融資融券指標", "A_A",
             {{"當沖量", "A_B"},          {"當沖率", "A_C"},          {"資餘量", "A_K"},
              {"券餘量", "A_M"},          {"資沖量", "HIDE_KEY_OFFSET_BAR"}, {"資沖率", "HIDE_KEY_OFFSETR_BAR"},
              {"券資比", "HIDE_KEY_CS_RTO"}, {"融券量", "HIDE_KEY_SHEET"},  {"融券率", "HIDE_KEY_SHEETR"},
              {"券增量", "HIDE_KEY_SADD"},  {"券增率", "HIDE_KEY_SADDR"},  {"券餘率", "HIDE_KEY_SREMR"},
              {"融資量", "HIDE_KEY_CASH"},  {"融資率", "HIDE_KEY_CASHR"},  {"資增量", "HIDE_KEY_MADD"},
              {"資增率", "HIDE_KEY_MADDR"}, {"資餘率", "HIDE_KEY_MREMR"},
              {"借餘額", "HIDE_KEY_OI_BORROW_STOCK_REMAIN"}, {"借增減", "HIDE_KEY_OI_BORROW_STOCK_SADD"}});
        vSub(s, "三大法人指標", "A_Q",
             {{"法人買賣超", "C_D"}, {"外資買賣超", "C_E"}, {"投信買賣超", "C_F"}, {"自營商買賣超", "C_G"},
              {"法人買賣累計", "C_W"}, {"外資買賣累計", "C_X"}, {"投信買賣累計", "C_Y"}, {"自營商買賣累計", "C_Z"}});
        vSub(s, "券商進出指標", "A_V",
             {{"進出", "C_J"}, {"買賣超", "C_K"}, {"庫存量", "C_O"}, {"買賣家", "HIDE_KEY_BKD_BUY_SELL"}});
        vSub(s, "外資指標", "A_W",
             {{"外資尚可投資率", "HIDE_KEY_INVR"}, {"外資尚可投資張數", "HIDE_KEY_HOLDV"},
              {"外資持有張數", "HIDE_KEY_HOLDT"}});
    }
    vSub(s, "丙式系列指標", "CA_F", {{"丙式趨勢", "HIDE_KEY_QE_FUTURETREND"}, {"丙式引力", "HIDE_KEY_QE_GRAVITY"}});
    if (bDay)
        vSub(s, "期貨相關指標", "HIDE_KEY_FUTURE_SERIES",
             {{"期貨線", "A_D"},
              {"價差線", "A_E"},
              {"未平倉", "H"},
              {"強度指標", "HIDE_KEY_STRENGTHINDEX"},
              {"法人未平倉", "HIDE_KEY_Future_JP_S_LINE"},
              {"外資未平倉", "HIDE_KEY_Future_FC_S_LINE"},
              {"投信未平倉", "HIDE_KEY_Future_IT_S_LINE"},
              {"自營商未平倉", "HIDE_KEY_Future_DEALER_S_LINE"},
              {"法人買賣超", "HIDE_KEY_Future_JP_S"},
              {"外資買賣超", "HIDE_KEY_Future_FC_S"},
              {"投信買賣超", "HIDE_KEY_Future_IT_S"},
              {"自營商買賣超", "HIDE_KEY_Future_DEALER_S"},
              {"大額交易買賣超", "HIDE_KEY_TOPBUYSELLBS"},
              {"大額交易未平倉", "HIDE_KEY_TOPBUYSELLOI"},
              {"外資選擇權口數", "HIDE_KEY_OPT_FC_OI_NUM"},
              {"外資選擇權金額", "HIDE_KEY_OPT_FC_OI_MONEY"},
              {"投信選擇權口數", "HIDE_KEY_OPT_IT_OI_NUM"},
              {"投信選擇權金額", "HIDE_KEY_OPT_IT_OI_MONEY"},
              {"自營商選擇權口數", "HIDE_KEY_OPT_DEALER_OI_NUM"},
              {"自營商選擇權金額", "HIDE_KEY_OPT_DEALER_OI_MONEY"}});
    else
        vSub(s, "期貨相關指標", "HIDE_KEY_FUTURE_SERIES",
             {{"期貨線", "A_D"},
              {"價差線", "A_E"},
              {"強度指標", "HIDE_KEY_STRENGTHINDEX"},
              {"買口-賣口", "HIDE_KEY_FUT_BS_ORDER"},
              {"買筆-賣筆", "HIDE_KEY_FUT_BS_QUANTITY"},
              {"均買-均賣", "HIDE_KEY_FUT_BS_AVG"}});
    if (bDay)
        vSub(s, "大盤相關指標", "HIDE_KEY_INDEX_SERIES",
             {{"ＡＤＬ", "A_S"},
              {"ＡＤＲ", "A_T"},
              {"ＯＢＯＳ", "A_U"},
              {"漲跌家數", "HIDE_KEY_RISEFALL"},
              {"類股大盤指數比", "HIDE_KEY_INDEX_R"},
              {"類股大盤資金比", "HIDE_KEY_WEIGHT_R"},
              {"買賣差", "HIDE_KEY_INDEX_BUY_SEL_DIFF"},
              {"買賣筆", "HIDE_KEY_INDEX_BUY_SEL_NUM_DIFF"},
              {"融資維持率", "HIDE_KEY_OI_REMAIN"},
              {"借券餘額總金額", "HIDE_KEY_OI_BALSHAREMONEY"},
              {"多方能量", "HIDE_KEY_OPEN_BUY_VOLUME"},
              {"空方能量", "HIDE_KEY_OPEN_SELL_VOLUME"},
              {"多空能量", "HIDE_KEY_OPEN_BUY_SELL_VOLUME"}});
    else
        vSub(s, "大盤相關指標", "HIDE_KEY_INDEX_SERIES",
             {{"買賣差", "HIDE_KEY_INDEX_BUY_SEL_DIFF"}, {"買賣筆", "HIDE_KEY_INDEX_BUY_SEL_NUM_DIFF"}});
    vSub(s, "Ｋ線相關指標", "HIDE_KEY_K_SERIES", {{"收盤價線", "E"}, {"美國線", "C"}, {"全走勢均線", "HIDE_KEY_AVG"}});
    vSub(s, "寶塔線系列", "HIDE_KEY_TOWER_SERIES",
         {{"寶塔線", "I"}, {"高低價修正寶塔線", "HIDE_KEY_HL"}, {"比例修正寶塔線", "HIDE_KEY_TOWER1p"},
          {"新三價線", "HIDE_KEY_NP3"}});
    vSub(s, "震盪指標", "HIDE_KEY_UPDOWN_SERIES",
         {{"ＯＢＶ", "HIDE_KEY_OBV"}, {"乖離率", "B"}, {"動量指標", "G"}, {"ＯＳＣ", "HIDE_KEY_OSC"},
          {"趨勢波動指標", "HIDE_KEY_POCA"}, {"ＱＳＴＩＣＫ", "HIDE_KEY_QSTICK"}, {"ＣＭＯ", "HIDE_KEY_CMO"}});
    vSub(s, "ＡＲ/ＢＲ/ＣＲ/ＶＲ", "HIDE_KEY_INDEX_SERIES",
         {{"ＡＲ", "HIDE_KEY_AR"}, {"ＢＲ", "HIDE_KEY_BR"}, {"ＣＲ", "HIDE_KEY_CR"}, {"ＶＲ", "HIDE_KEY_VR"}});
    vIndicatorMenuRows(s, {{"力道指標", "HIDE_KEY_POWER"}, {"周轉率", "HIDE_KEY_TURNOVER"}});
    if (bDay) {
        vSub(s, "集保庫存指標", "HIDE_KEY_LSTORE_M",
             {{"集保庫存", "HIDE_KEY_LSTORE"}, {"集保庫存增減", "HIDE_KEY_LSTORES"}, {"散戶張", "HIDE_KEY_RETAIL_SHARE"},
              {"大戶張", "HIDE_KEY_LARGE_SHARE"}, {"散戶數", "HIDE_KEY_RETAIL_COUNT"}, {"大戶數", "HIDE_KEY_LARGE_COUNT"}});
        vSub(s, "個股財務評價指標", "HIDE_KEY_BAS_SERIES",
             {{"本益比", "C_U"},
              {"淨值比", "HIDE_KEY_BAS_PBR"},
              {"淨值流", "HIDE_KEY_BAS_PBC"},
              {"每股純益(EPS)", "HIDE_KEY_BAS_EPS"},
              {"月營收年成長率", "HIDE_KEY_BAS_SALES_YoY"},
              {"月營收月成長率", "HIDE_KEY_BAS_SALES_MoM"},
              {"月營收金額", "HIDE_KEY_BAS_REV"},
              {"毛利率", "HIDE_KEY_BAS_GPR"},
              {"季營益率", "HIDE_KEY_BAS_ER"},
              {"股東權益報酬率(ROE)", "HIDE_KEY_BAS_ROE"},
              {"資產報酬率(ROA)", "HIDE_KEY_BAS_ROA"},
              {"殖利率", "HIDE_KEY_DIVIDEND_YIELD"}});
    }
    vIndicatorMenuRows(s, {{"ＴＡＰＩ", "HIDE_KEY_TAPI"}, {"ＢＬＡＳＨ", "HIDE_KEY_BLASH"}});
}

std::string sMenu(bool bDay, const std::vector<std::string>& vFormulaCharts) {
    std::string s = "<Menu>\n";
    vTopRows(s, bDay);
    vRiptide(s, vFormulaCharts);
    vCommonSeries(s, bDay);
    return s + "</Menu>";
}

}  // namespace

std::string sDayIndicatorMenuText(const std::vector<std::string>& v) { return sMenu(true, v); }
std::string sMinuteIndicatorMenuText(const std::vector<std::string>& v) { return sMenu(false, v); }

void vSetFormulaChartNames(std::function<std::vector<std::string>()> fn) { g_fnFormulaCharts = std::move(fn); }

std::vector<std::string> vFormulaChartNames() {
    if (g_fnFormulaCharts) return g_fnFormulaCharts();
    static std::atomic<bool> s_bTraced{false};
    if (!s_bTraced.exchange(true))
        iBugOut(0, "[Tek] not attached: formula-chart list (the indicator menus list no formula charts)");
    return {};
}

int iRunIndicatorMenu(const std::string& sText) {
    N_PopMenu::T_PopMenuCall call(sText);
    return call.bRun(0, 0, nullptr) ? call.m_iKeyCode : 0;
}
