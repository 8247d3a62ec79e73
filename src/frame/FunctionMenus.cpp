#include "frame/FunctionMenus.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "display/KeyNameTable.h"
#include "foundation/BugOut.h"
#include "frame/MenuEngine.h"
#include "frame/PopMenuWindow.h"
#include "frame/WebPages.h"

namespace N_Frame {

namespace {

// The text-mode menu engine of the program, on caller-owned item buffers
// (the engine may write into them).
class C_EngineMenus : public I_TextMenuEngine {
public:
    int iShowListMenu(std::vector<std::string>& vItems, std::vector<int32_t>& vHotKeys, int16_t& iChange,
                      int iFirst) override {
        std::vector<std::vector<char>> vBuffers;
        std::vector<char*> vPtrs;
        for (const std::string& s : vItems) {
            std::vector<char> v(std::max<size_t>(s.size() + 1, 25), '\0');
            std::copy(s.begin(), s.end(), v.begin());
            vBuffers.push_back(std::move(v));
        }
        for (auto& v : vBuffers) vPtrs.push_back(v.data());
        return N_Frame::iShowListMenu(vPtrs.data(), vHotKeys.data(), static_cast<int32_t>(vItems.size()), &iChange,
                                      false, iFirst, RENAME_NONE, 0);
    }
};

class C_PopMenus : public I_PopMenuRunner {
public:
    bool bRunPopMenu(const std::string& sText, const std::string& sStyle, int iPlacement, int iWidth,
                     int& iKey) override {
        N_PopMenu::T_PopMenuCall t(sText);
        if (!t.bRun(iPlacement, iWidth, sStyle.c_str())) return false;
        iKey = t.m_iKeyCode;
        return true;
    }
};

C_EngineMenus g_tEngine;
C_PopMenus g_tPopMenus;
std::atomic<I_TextMenuEngine*> g_pText{nullptr};
std::atomic<I_PopMenuRunner*> g_pPop{nullptr};

I_TextMenuEngine& rText() {
    I_TextMenuEngine* p = g_pText.load();
    return p ? *p : g_tEngine;
}
I_PopMenuRunner& rPop() {
    I_PopMenuRunner* p = g_pPop.load();
    return p ? *p : g_tPopMenus;
}

struct T_TextItem {
    const char* pszText;
    int32_t iHotKey;
    int iValue;
};

// Shows the items until the answer is not a press outside the box (when
// bReshow), answering the chosen index or a negative value.
int iChooseIndex(const std::vector<T_TextItem>& vItems, int iFirst, bool bReshow) {
    std::vector<std::string> vTexts;
    std::vector<int32_t> vKeys;
    for (const T_TextItem& t : vItems) {
        vTexts.push_back(t.pszText);
        vKeys.push_back(t.iHotKey);
    }
    I_TextMenuEngine& e = rText();
    int16_t iChange = 0;
    int i = e.iShowListMenu(vTexts, vKeys, iChange, iFirst);
    // The list menu computes the same box each time: showing it again is
    // running the engine in that box once more.
    while (bReshow && i == kClickOutside) i = e.iShowListMenu(vTexts, vKeys, iChange, iFirst);
    if (i == kClickOutside || i >= static_cast<int>(vItems.size())) return -1;
    return i;
}

// The common text menu: cancel and the item Q give the cancel value.
int iTextMenu(const std::vector<T_TextItem>& vItems, int iCancel, int iFirst = 0) {
    const int i = iChooseIndex(vItems, iFirst, true);
    if (i < 0 || vItems[i].iHotKey == 'Q') return iCancel;
    return vItems[i].iValue;
}

struct T_PopItem {
    const char* pszReturn;
    char cHotKey;
    const char* pszLabel;
    int iValue;
};

int iPopMenu(const std::vector<T_PopItem>& vItems) {
    std::string s = "<Menu>";
    for (const T_PopItem& t : vItems)
        s += std::string("\t<Item Return='") + t.pszReturn + "'\tHotKey='" + t.cHotKey + "'>" + t.pszLabel + "</Item>";
    s += "</Menu>";
    int iKey = 0;
    if (!rPop().bRunPopMenu(s, "舊選單模式", 0, 0, iKey)) return 27;
    for (const T_PopItem& t : vItems)
        if (iKeyNameToCodeSafe(t.pszReturn) == iKey) return t.iValue;
    return 27;
}

std::vector<T_TextItem> vTenLists(const char* const* ppszNames) {
    std::vector<T_TextItem> v;
    // Hot keys '1'..'9' and '0' as in the other ten-list menus.
    for (int i = 0; i < 10; ++i) v.push_back({ppszNames[i], i < 9 ? '1' + i : '0', i});
    return v;
}

}  // namespace

void vSetTextMenuEngine(I_TextMenuEngine* p) { g_pText = p; }
void vSetPopMenuRunner(I_PopMenuRunner* p) { g_pPop = p; }

int iMenuBasicAnalysis() {
    return iTextMenu({{"A  公司基本面總覽", 'A', 0}, {"B  除權除息增資", 'B', 1}, {"C  營收盈餘", 'C', 2},
                      {"D  營業能力", 'D', 3}, {"E  重要財務指標", 'E', 4}, {"F  總體經濟", 'F', 5},
                      {"G  財務選股排行榜", 'G', 6}, {"H  財務專家選股", 'H', 7}, {"Q  離開", 'Q', -1}},
                     -1);
}

int iMenuRankingScope() {
    return iTextMenu({{"A  上市", 'A', 0}, {"B  上櫃", 'B', 1}, {"C  上市櫃", 'C', 2}, {"D  自選股", 'D', 3},
                      {"E  潛力股", 'E', 4}, {"Q  離開", 'Q', -1}},
                     -1);
}

int iMenuUserListTen() {
    static const char* const k[] = {"自選一", "自選二", "自選三", "自選四", "自選五",
                                    "自選六", "自選七", "自選八", "自選九", "自選十"};
    return iTextMenu(vTenLists(k), -1);
}

int iMenuPotentialListTen() {
    static const char* const k[] = {"潛力一", "潛力二", "潛力三", "潛力四", "潛力五",
                                    "潛力六", "潛力七", "潛力八", "潛力九", "潛力十"};
    return iTextMenu(vTenLists(k), -1);
}

int iMenuFuturesOrOptions() {
    return iTextMenu({{"A 期貨商品", 'A', 'A'}, {"B 選擇權商品", 'B', 'B'}, {"Q 離開", 'Q', 27}}, 27);
}

int iMenuInstitutionalTables() {
    return iTextMenu({{"A 法人買賣", 'A', 'A'}, {"B 大額交易", 'B', 'B'}, {"C 期貨交易", 'C', 'C'},
                      {"D 選擇權交易", 'D', 'D'}, {"E 法人連續買超", 'E', 'E'}, {"F 法人連續賣超", 'F', 'F'},
                      {"Q 離開", 'Q', 27}},
                     27);
}

int iMenuChipRankings() {
    return iTextMenu({{"A 籌碼排行榜", 'A', 'A'}, {"B 大戶散戶排行榜", 'B', 'B'}, {"Q 離開", 'Q', 27}}, 27);
}

int iMenuPerformance() { return iTextMenu({{"A 績效評估", 'A', 'A'}}, 27); }

int iMenuListedOtcBoth() {
    return iTextMenu({{"A 上市股票", 'A', 'A'}, {"B 上櫃股票", 'B', 'B'}, {"C 上市櫃", 'C', 'C'}, {"Q 離開", 'Q', 27}},
                     27);
}

int iMenuListedOtc() {
    return iTextMenu({{"A 上市股票", 'A', 'A'}, {"B 上櫃股票", 'B', 'B'}, {"Q 離開", 'Q', 27}}, 27);
}

int iMenuListedOtcDepository() {
    return iTextMenu({{"A 上市股票", 'A', 'A'}, {"B 上櫃股票", 'B', 'B'}, {"C 集保庫存", 'C', 'C'}, {"Q 離開", 'Q', 27}},
                     27);
}

int iMenuListedOtcKind() {
    return iTextMenu({{"A 上市股票", 'A', 0}, {"B 上櫃股票", 'B', 1}, {"Q 離開", 'Q', 27}}, 27);
}

int iMenuListedOtcWarrant() {
    return iTextMenu({{"A 上市股票", 'A', 0}, {"B 上櫃股票", 'B', 1}, {"C 權證", 'C', 2}, {"Q 離開", 'Q', 27}}, 27);
}

int iMenuBrokerFunctions() {
    return iTextMenu({{"A 個股券商進出排行", 'A', 'A'}, {"B 主力選股排行", 'B', 'B'}, {"C 自營商選股排行", 'C', 'C'},
                      {"D 券商選股排行", 'D', 'D'}, {"E 自定券商", 'E', 'E'}, {"F 分公司明細表(加值)", 'F', 'F'},
                      {"Q 離開", 'Q', 27}},
                     27);
}

int iMenuKeyedTexts(const std::vector<std::pair<const char*, int>>& vRows) {
    std::vector<T_TextItem> v;
    for (const auto& [psz, iKey] : vRows) v.push_back({psz, iKey, iKey});
    return iTextMenu(v, 27);
}

int iMenuBackupRestore() {
    return iPopMenu({{"0", '0', "自選股備份", 0},
                     {"1", '1', "自選股還原", 1},
                     {"2", '2', "自設分類股備份", 2},
                     {"3", '3', "自設分類股還原", 3},
                     {"4", '4', "備註備份", 4},
                     {"5", '5', "備註還原", 5},
                     {"6", '6', "離開", 27}});
}

int iChoosePotentialList() {
    static const char* const kTexts[] = {"[1] 潛力股1", "[2] 潛力股2", "[3] 潛力股3", "[4] 潛力股4", "[5] 潛力股5",
                                         "[6] 潛力股6", "[7] 潛力股7", "[8] 潛力股8", "[9] 潛力股9", "[0] 潛力股10"};
    std::vector<T_TextItem> v;
    for (int i = 0; i < 10; ++i) v.push_back({kTexts[i], '0' + (i + 1) % 10, i});
    return iChooseIndex(v, 0, false);
}

int iMenuTaiwanHongKong() {
    const std::vector<T_TextItem> v = {{"1 台股", '1', 0}, {"2 港股", '2', 278}};
    const int i = iChooseIndex(v, 0, false);
    return i < 0 ? -1 : v[i].iValue;
}

bool iMenuMarketWithFunds(int32_t& iSetting) {
    const std::vector<T_TextItem> v = {{"A 大盤含權證基金", 'A', 0}, {"B 大盤不含權證基金", 'B', 1}, {"Q 離開", 'Q', -1}};
    const int i = iChooseIndex(v, iSetting == 1 ? 1 : 0, true);
    if (i < 0 || v[i].iValue < 0) return false;
    const bool bChanged = iSetting != v[i].iValue;
    iSetting = v[i].iValue;
    return bChanged;
}

int iMenuScreening() {
    return iTextMenu({{"A    智慧選股系統", 'A', 321}, {"Z    進階智慧選股", 'Z', 322}, {"I    選股機器人", 'I', 326},
                      {"S_F6 盤中即時價量提示", kShiftF6, 325}, {"S_F3 主動黃金選股", kShiftF3, 324},
                      {"T    編輯二代自設指標", 'T', 323}, {"Q    離開", 'Q', 101}},
                     101);
}

int iMenuOnlineLinks() {
    static const char* const kPages[] = {"雲梭星線上教學網頁", "產品交流FB", "投資筆記"};
    const std::vector<T_TextItem> v = {{"1  線上教學", '1', 0}, {"2  產品交流FB", '2', 1}, {"3  投資筆記", '3', 2}};
    int iFirst = 0;
    for (;;) {
        const int i = iChooseIndex(v, iFirst, true);
        if (i < 0) return -1;
        vOpenWebPage(kPages[i], nullptr);
        iFirst = i;
    }
}

bool bRunOldStylePopMenu(const std::string& sText, int& iKeyCode) {
    return rPop().bRunPopMenu(sText, "舊選單模式", 0, 0, iKeyCode);
}

int iPopMenuListedOtcEmerging() {
    return iPopMenu({{"0", 'A', "上市股票", 0}, {"1", 'B', "上櫃股票", 1}, {"2", 'C', "興櫃股票", 112}, {"3", 'Q', "離開", 27}});
}

int iPopMenuListedOtc() {
    return iPopMenu({{"0", 'A', "上市股票", 0}, {"1", 'B', "上櫃股票", 1}, {"2", 'Q', "離開", 27}});
}

int iPopMenuExportMarkets(bool bFlag) {
    if (bFlag)
        return iPopMenu({{"0", 'A', "上市股票", 0}, {"1", 'B', "上櫃股票", 1}, {"2", 'C', "台指期貨", 4},
                         {"3", 'D', "摩根台指", 3}, {"4", 'E', "自選股", 9}, {"5", 'F', "國際金融", 10},
                         {"6", 'G', "國際指數", 11}, {"7", 'Q', "離開", 27}});
    return iPopMenu({{"A", 'A', "上市股票", 0}, {"B", 'B', "上櫃股票", 1}, {"C", 'C', "台指期貨", 4},
                     {"D", 'D', "摩根台指", 3}, {"E", 'E', "自選股", 9}, {"F", 'F', "國際金融", 10},
                     {"G", 'G', "國際指數", 11}, {"H", 'H', "國際個股", 12}, {"I", 'I', "原物料", 13},
                     {"J", 'J', "興櫃股票", 112}, {"K", 'Q', "離開", 27}});
}

int iPopMenuListedOtcWarrantFutures() {
    return iPopMenu({{"0", 'A', "上市股票", 0}, {"1", 'B', "上櫃股票", 1}, {"2", 'C', "權證", 2},
                     {"3", 'F', "台指期貨", 4}, {"4", 'G', "摩根台指", 3}, {"5", 'Q', "離開", 27}});
}

}  // namespace N_Frame
