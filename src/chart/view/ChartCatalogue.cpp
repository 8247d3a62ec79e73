/*
 * Maps a pressed key to a chart id, and a chart id to its display name, from one constant table.
 * The first lookup of either kind turns the table into a list with numeric key codes, which stays
 * for the life of the program. Both lookups then scan that list in a straight line and change
 * nothing, so a new row in the table is all that either direction needs.
 */
#include "chart/view/ChartCatalogue.h"

#include "display/KeyNameTable.h"

#include <vector>

namespace {
// The key is given in one of two ways: pszKey decides when it is set, and iKeyCode is read only
// when pszKey is null.
struct T_Row {
    const char* pszKey;  // null: the key code given
    int iKeyCode;
    int iChartId;
    const char* pszName;
};

// Row order matters only where a key or an id repeats. The id 0 of the first row is a real chart,
// so callers of the key lookup must compare with -1 and not with zero.
const T_Row kRows[] = {
    {"Q", 0, 0, "Ｋ線"},
    {"Z", 0, 221, "自設指標2"},
    {"C", 0, 1, "美國線"},
    {"V", 0, 2, "成交量"},
    {"HIDE_KEY_OBV", 0, 3, "ＯＢＶ"},
    {"M", 0, 4, "ＭＡＣＤ"},
    {"R", 0, 5, "ＲＳＩ"},
    {"K", 0, 6, "ＫＤ"},
    {"HIDE_KEY_TAPI", 0, 7, "ＴＡＰＩ"},
    {"P", 0, 8, "心理線"},
    {"B", 0, 9, "乖離率"},
    {"HIDE_KEY_VR", 0, 10, "ＶＲ"},
    {"HIDE_KEY_AR", 0, 11, "ＡＲ"},
    {"HIDE_KEY_BR", 0, 12, "ＢＲ"},
    {"HIDE_KEY_CR", 0, 13, "ＣＲ"},
    {"D", 0, 14, "DMI"},
    {"G", 0, 15, "動量指標"},
    {"W", 0, 16, "威廉指標"},
    {"S", 0, 17, "ＳＡＲ"},
    {"L", 0, 18, "雙線背離"},
    {"Y", 0, 19, "雙線乖離"},
    {"F", 0, 20, "多空指標"},
    {"I", 0, 21, "寶塔線"},
    {"A_N", 0, 226, "日本燭台線"},
    {"HIDE_KEY_GOLDFINGURE", 0, 229, "金手指"},
    {"HIDE_KEY_DOUBLEFLYINGDRAGON", 0, 230, "雙游龍"},
    {"HIDE_KEY_DBEMPTY", 0, 227, "雙多空線"},
    {"HIDE_KEY_THREESUN", 0, 228, "三陽線"},
    {"E", 0, 22, "收盤價線"},
    {"N", 0, 23, "軌道線"},
    {"J", 0, 24, "ＫＤＪ"},
    {"A_R", 0, 25, "ＣＤＰ"},
    {"A_S", 0, 26, "ＡＤＬ"},
    {"A_T", 0, 27, "ＡＤＲ"},
    {"A_U", 0, 28, "ＯＢＯＳ"},
    {"A_B", 0, 270, "當沖量"},
    {"A_C", 0, 271, "當沖率"},
    {"HIDE_KEY_OSC", 0, 29, "ＯＳＣ"},
    {"HIDE_KEY_CASH", 0, 30, "融資量"},
    {"HIDE_KEY_CASHR", 0, 31, "融資率"},
    {"HIDE_KEY_SHEET", 0, 32, "融券量"},
    {"HIDE_KEY_SHEETR", 0, 33, "融券率"},
    {"HIDE_KEY_CS_RTO", 0, 34, "券資比"},
    {"HIDE_KEY_MADD", 0, 35, "資增量"},
    {"HIDE_KEY_MADDR", 0, 36, "資增率"},
    {"HIDE_KEY_SADD", 0, 37, "券增量"},
    {"HIDE_KEY_SADDR", 0, 38, "券增率"},
    {"A_K", 0, 39, "資餘量"},
    {"HIDE_KEY_MREMR", 0, 40, "資餘率"},
    {"A_M", 0, 41, "券餘量"},
    {"HIDE_KEY_SREMR", 0, 42, "券餘率"},
    {"HIDE_KEY_OI_BORROW_STOCK_REMAIN", 0, 254, "借餘額"},
    {"HIDE_KEY_OI_BORROW_STOCK_SADD", 0, 255, "借增減"},
    {"HIDE_KEY_OI_REMAIN", 0, 249, "大盤融資維持率"},
    {"HIDE_KEY_OI_SOLDSHAREMONEY", 0, 250, "大盤借券賣出金額"},
    {"HIDE_KEY_OI_SOLDSHARECOUNT", 0, 251, "大盤借券賣出張數"},
    {"HIDE_KEY_OI_BALSHAREMONEY", 0, 252, "大盤借券餘額總金額"},
    {"HIDE_KEY_OI_BALSHARECOUNT", 0, 253, "大盤借券餘額張數"},
    {"HIDE_KEY_OPEN_BUY_VOLUME", 0, 256, "多方能量"},
    {"HIDE_KEY_OPEN_SELL_VOLUME", 0, 257, "空方能量"},
    {"HIDE_KEY_OPEN_BUY_SELL_VOLUME", 0, 272, "多空能量"},
    {"C_J", 0, 43, "進出"},
    {"C_K", 0, 44, "買賣超"},
    {"C_O", 0, 45, "庫存量"},
    {"HIDE_KEY_BKD_BUY_SELL", 0, 275, "買賣家"},
    {"HIDE_KEY_INVR", 0, 49, "外資尚可投資率"},
    {"HIDE_KEY_HOLDV", 0, 50, "外資尚可投資張數"},
    {nullptr, 50253, 51, "外資持股增減"},
    {"HIDE_KEY_HOLDT", 0, 52, "外資持有張數"},
    {"HIDE_KEY_LSTORE", 0, 54, "集保庫存"},
    {"HIDE_KEY_LSTORES", 0, 56, "集保庫存增減"},
    {"HIDE_KEY_RETAIL_SHARE", 0, 86, "散戶張"},
    {"HIDE_KEY_LARGE_SHARE", 0, 87, "大戶張"},
    {"HIDE_KEY_RETAIL_COUNT", 0, 88, "散戶數"},
    {"HIDE_KEY_LARGE_COUNT", 0, 89, "大戶數"},
    {"CA_F11", 0, 57, "MDIFF"},
    {"C_D", 0, 58, "法人買賣超"},
    {"C_E", 0, 59, "外資買賣超"},
    {"C_F", 0, 60, "投信買賣超"},
    {"C_G", 0, 61, "自營商買賣超"},
    {"HIDE_KEY_INDEX_R", 0, 62, "類股大盤指數比"},
    {"HIDE_KEY_WEIGHT_R", 0, 63, "類股大盤資金比"},
    {"H", 0, 64, "未平倉"},
    {"C_V", 0, 231, "含鉅量"},
    {"A", 0, 65, "自設指標"},
    {"C_U", 0, 66, "本益比"},
    {"HIDE_KEY_BAS_PEC", 0, 262, "本益流"},
    {"HIDE_KEY_BAS_PBR", 0, 258, "淨值比"},
    {"HIDE_KEY_BAS_PBC", 0, 259, "淨值流"},
    {"HIDE_KEY_BAS_EPS", 0, 260, "每股純益指標"},
    {"HIDE_KEY_BAS_SALES_YoY", 0, 261, "月營收年成長率指標"},
    {"HIDE_KEY_BAS_SALES_MoM", 0, 263, "月營收月成長率指標"},
    {"HIDE_KEY_BAS_REV", 0, 264, "月營收金額指標"},
    {"HIDE_KEY_BAS_GPR", 0, 265, "毛利率指標"},
    {"HIDE_KEY_BAS_ER", 0, 266, "季營益率指標"},
    {"HIDE_KEY_BAS_FRR", 0, 267, "業外營收比率指標"},
    {"HIDE_KEY_BAS_ROE", 0, 268, "股東權益報酬率"},
    {"HIDE_KEY_BAS_ROA", 0, 269, "資產報酬率"},
    {"HIDE_KEY_DIVIDEND_YIELD", 0, 274, "殖利率"},
    {"HIDE_KEY_TURNOVER", 0, 68, "周轉率"},
    {"HIDE_KEY_POWER", 0, 69, "力道指標"},
    {"HIDE_KEY_BLASH", 0, 70, "BLASH"},
    {"HIDE_KEY_AVG", 0, 71, "全走勢均線"},
    {"HIDE_KEY_CMO", 0, 72, "CMO"},
    {"HIDE_KEY_QSTICK", 0, 73, "QSTICK"},
    {"HIDE_KEY_POCA", 0, 74, "趨勢波動指標"},
    {"HIDE_KEY_NP3", 0, 75, "新三價"},
    {"HIDE_KEY_HL", 0, 76, "高低價修正寶塔線"},
    {"HIDE_KEY_TOWER1p", 0, 77, "比例修正寶塔線"},
    {"C_W", 0, 78, "法人買賣超_線圖"},
    {"C_X", 0, 79, "外資買賣超_線圖"},
    {"C_Y", 0, 80, "投信買賣超_線圖"},
    {"C_Z", 0, 81, "自營商買賣超_線圖"},
    {"HIDE_KEY_TOPBUYSELLOI", 0, 232, "大額交易未平倉"},
    {"HIDE_KEY_TOPBUYSELLBS", 0, 233, "大額交易買賣超"},
    {"HIDE_KEY_Future_JP_S", 0, 234, "期貨三大法人法人買賣超"},
    {"HIDE_KEY_Future_FC_S", 0, 235, "期貨三大法人外資買賣超"},
    {"HIDE_KEY_Future_IT_S", 0, 236, "期貨三大法人投信買賣超"},
    {"HIDE_KEY_Future_DEALER_S", 0, 237, "期貨三大法人自營商買賣超"},
    {"HIDE_KEY_Future_JP_S_LINE", 0, 238, "期貨三大法人法人未平倉"},
    {"HIDE_KEY_Future_FC_S_LINE", 0, 239, "期貨三大法人外資未平倉"},
    {"HIDE_KEY_Future_IT_S_LINE", 0, 240, "期貨三大法人投信未平倉"},
    {"HIDE_KEY_Future_DEALER_S_LINE", 0, 241, "期貨三大法人自營商未平倉"},
    {"HIDE_KEY_OPT_FC_OI_NUM", 0, 91, "選擇權外資未平倉口數"},
    {"HIDE_KEY_OPT_FC_OI_MONEY", 0, 90, "選擇權外資未平倉金額"},
    {"HIDE_KEY_OPT_IT_OI_NUM", 0, 93, "選擇權投信未平倉口數"},
    {"HIDE_KEY_OPT_IT_OI_MONEY", 0, 92, "選擇權投信未平倉金額"},
    {"HIDE_KEY_OPT_DEALER_OI_NUM", 0, 95, "選擇權自營商未平倉口數"},
    {"HIDE_KEY_OPT_DEALER_OI_MONEY", 0, 94, "選擇權自營商未平倉金額"},
    {"HIDE_KEY_FUT_BS_ORDER", 0, 96, "買口-賣口"},
    {"HIDE_KEY_FUT_BS_QUANTITY", 0, 97, "買筆-賣筆"},
    {"HIDE_KEY_FUT_BS_AVG", 0, 98, "均買-均賣"},
    {"HIDE_KEY_INDEX_BUY_SEL_DIFF", 0, 242, "大盤多空力道買賣張差"},
    {"HIDE_KEY_INDEX_BUY_SEL_NUM_DIFF", 0, 243, "大盤多空力道買賣筆差"},
    {"HIDE_KEY_INDEX_AVERAGE_BUY", 0, 244, "大盤多空力道均買"},
    {"HIDE_KEY_INDEX_AVERAGE_SELL", 0, 245, "大盤多空力道均賣"},
    {"HIDE_KEY_INDEX_AVERAGE_BUY_SELL_DIFF", 0, 246, "大盤多空力道均買均賣差"},
    {"HIDE_KEY_DAY_INDEX_BUY_SELL_TRADE_DIFF", 0, 247, "大盤多空力道日線多空能量"},
    {"HIDE_KEY_MIN_INDEX_BUY_SELL_TRADE_DIFF", 0, 248, "大盤多空力道分線多空能量"},
    {"A_D", 0, 82, "期貨線"},
    {"A_E", 0, 83, "價差線"},
    {"HIDE_KEY_OFFSET_BAR", 0, 201, "資沖量"},
    {"HIDE_KEY_OFFSETR_BAR", 0, 202, "資沖率"},
    {"U", 0, 208, "布林通道"},
    {"HIDE_KEY_RISEFALL", 0, 219, "上漲下跌家數"},
    {"A_J", 0, 220, "KDJ2(舊)"},
};

// A row with its key already resolved to a code. The name still points at the literal in kRows, so
// copying an entry copies no text.
struct T_CatalogueEntry {
    int iKey;
    int iChartId;
    const char* pszName;
};

// The list is built on the first call. The language runs the initialiser of a local static once
// even when threads race for it, and later callers share the finished vector for reading, so no
// lock is needed here. Key names are not resolved before that call, so this table asks nothing of
// the key-name table during static initialisation.
const std::vector<T_CatalogueEntry>& rEntries() {
    static const std::vector<T_CatalogueEntry> v = [] {
        std::vector<T_CatalogueEntry> r;
        // A name wins over the code column: the row of chart 51 has no name and keeps 50253, while
        // the 0 in the other rows is ignored.
        for (const T_Row& row : kRows) r.push_back({row.pszKey ? iKeyNameToCodeSafe(row.pszKey) : row.iKeyCode, row.iChartId, row.pszName});
        return r;
    }();
    return v;
}
}  // namespace

// Tries the code as given and only then, for a to z, its capital: when 'q' (113) finds no row it
// becomes 81 and the list is scanned again. The second call cannot recurse further, because 81
// lies outside a to z. A row that carried a lower-case code would therefore be found before the
// row of its capital.
int iCatalogueChartOfKey(int iKey) {
    // Zero stands for no key here. Without this test a row whose key resolved to 0 would answer
    // for it; such a row can still be found by its id through pszCatalogueName.
    if (iKey == 0) return -1;
    const auto& v = rEntries();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (it->iKey == iKey) return it->iChartId;
    // Letters come typed in either case.
    if (iKey >= 'a' && iKey <= 'z') return iCatalogueChartOfKey(iKey - 'a' + 'A');
    return -1;
}

// The result points at a string literal, so the caller may keep it and must not free it. These
// names are separate from the menu labels: C_W is 法人買賣超_線圖 here but 法人買賣累計 in the data-source
// menu, and changing one leaves the other as it is.
const char* pszCatalogueName(int iChartId) {
    const auto& v = rEntries();
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (it->iChartId == iChartId) return it->pszName;
    // An unknown id gives null rather than an empty text, so test the result before making a
    // std::string of it.
    return nullptr;
}
