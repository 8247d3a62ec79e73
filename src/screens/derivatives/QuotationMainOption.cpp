#include "screens/derivatives/QuotationMainOption.h"

#include "decode/MarketStats.h"
#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "display/InfoPopup.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/StockPageHelpers.h"
#include "frame/TitleItemDialog.h"
#include "frame/WebPages.h"
#include "gui/Application.h"
#include "gui/HelpWindow.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/CurValueReader.h"
#include "lists/OptionProductCode.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/derivatives/OptionDetail.h"
#include "screens/derivatives/OptionProductPicker.h"
#include "screens/derivatives/OptionScreenSettings.h"
#include "screens/derivatives/QuotationManagerOption.h"
#include "screens/derivatives/ShowOneCurStock.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"
#include "frame/ServiceKeys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

namespace {

std::mutex& rMonthLock() {
    static std::mutex* p = new std::mutex;  // lives as long as the process
    return *p;
}
std::map<std::string, char>& rMonthMemory() {
    static auto* p = new std::map<std::string, char>;
    return *p;
}

PFN_ChooseOptionMonth g_pfnMonthChooser = nullptr;
PFN_PickOptionProduct g_pfnPicker = nullptr;
PFN_RunOptionMenu g_pfnOptionMenu = nullptr;

std::string sShowOptionMenu(const std::string& sText, bool bMouse, int32_t x, int32_t y) {
    if (!bMouse) {
        N_PopMenu::T_PopMenuCall call(sText);
        return call.bRun(2, 0, nullptr) ? call.m_sReturn : std::string();
    }
    N_PopMenu::T_PopMenuHolder holder;
    holder.m_pWindow->m_tReader.bParse(sText);
    return N_PopMenu::sShowPopupMenu(holder, x, y, sText);
}

char cShowMonthList(const std::array<T_OptionMonth, 5>& a) {
    std::array<N_GUI::T_HelpEntry, 5> aEntries{};
    for (size_t i = 0; i < a.size(); ++i) {
        aEntries[i].iKey = '1' + static_cast<int32_t>(i);
        std::snprintf(aEntries[i].szText, sizeof aEntries[i].szText, "%s", a[i].pszText);
        aEntries[i].iResult = a[i].cLetter;
    }
    N_GUI::C_HelpWindow w(aEntries.data(), static_cast<int32_t>(aEntries.size()));
    const int32_t r = w.iRun();
    if (r == 0xFC18 || r == 0xFFB0 || r == KEY_REDRAW) return 0;
    return static_cast<char>(r);
}

int32_t iKeyOf(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

}  // namespace

const std::array<T_OptionMonth, 12>& rOptionMonthTable() {
    static const std::array<T_OptionMonth, 12> a = {{{'F', "一月   F"},
                                                     {'G', "二月   G"},
                                                     {'H', "三月   H"},
                                                     {'J', "四月   J"},
                                                     {'K', "五月   K"},
                                                     {'M', "六月   M"},
                                                     {'N', "七月   N"},
                                                     {'Q', "八月   Q"},
                                                     {'U', "九月   U"},
                                                     {'V', "十月   V"},
                                                     {'X', "十一月 X"},
                                                     {'Z', "十二月 Z"}}};
    return a;
}

int iMonthList(int iNearMonth, std::array<T_OptionMonth, 5>& aOut) {
    int m = iNearMonth;
    if (m < 1 || m > 12) {
        // Left to the implementer: the current calendar month.
        m = N_Platform::tGetLocalTime().iMonth;
        if (m < 1 || m > 12) m = 1;
    }
    const auto& table = rOptionMonthTable();
    aOut[0] = table[static_cast<size_t>(m - 1)];
    int n = m % 12 + 1;
    aOut[1] = table[static_cast<size_t>(n - 1)];
    for (int i = 2; i < 5; ++i) {
        do n = n % 12 + 1;
        while (n % 3 != 0);
        aOut[static_cast<size_t>(i)] = table[static_cast<size_t>(n - 1)];
    }
    return 5;
}

std::string sOptionSeriesText(const std::string& sCode, char cLetter) {
    std::string s = sCode;
    if (s.size() <= 4 || s.empty())
        s += cLetter;
    else
        s.back() = cLetter;
    return s;
}

char cRememberedOptionMonth(const std::string& sCode) {
    std::lock_guard<std::mutex> g(rMonthLock());
    auto it = rMonthMemory().find(sCode);
    return it == rMonthMemory().end() ? 0 : it->second;
}

void vRememberOptionMonth(const std::string& sCode, char cLetter) {
    std::lock_guard<std::mutex> g(rMonthLock());
    rMonthMemory()[sCode] = cLetter;
}

void vForgetOptionMonths() {
    std::lock_guard<std::mutex> g(rMonthLock());
    rMonthMemory().clear();
}

// The program's last linkage texts of group 0 (the lists of the shell,
// which keep them under their own lock).
std::string sLastOptionTickLinkage() { return N_Shell::sLastLinkText(N_Shell::kLinkTick, 0); }
std::string sLastOptionChartLinkage() { return N_Shell::sLastLinkText(N_Shell::kLinkChart, 0); }

void vSetOptionMonthChooser(PFN_ChooseOptionMonth pfn) { g_pfnMonthChooser = pfn; }
void vSetOptionMenuRunner(PFN_RunOptionMenu pfn) { g_pfnOptionMenu = pfn; }

namespace {

// The rows stand without a lead, a tab before the hot key.
constexpr N_Frame::T_HelpMenuRow oOptionRow(const char* pszReturn, const char* pszText, const char* pszHotKey = nullptr) {
    return {pszReturn, pszHotKey, pszText, "", "\t"};
}

}  // namespace

std::string sOptionFunctionMenuText() {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        oOptionRow("F2", "大盤走勢"),          oOptionRow("F3", "自選股票報價"),    oOptionRow("F4", "上市股票報價"),
        oOptionRow("F5", "九/ 十九大類股走勢"), oOptionRow("F6", "大盤分時明細"),    oOptionRow("F7", "潮汐分析圖"),
        oOptionRow("F8", "技術分析日線"),      oOptionRow("F9", "技術分析分線"),    oOptionRow("A_F7", "國際重要指數"),
        oOptionRow("C_N", "即時新聞總覽"),     oOptionRow("S_F1", "交易所公告"),    oOptionRow("S_F2", "交易所緊急公告"),
        oOptionRow("L", "指數及新聞列切換"),
        N_Frame::kHelpLayoutMenu,
        oOptionRow("-", "報價項目設定"),
        oOptionRow("U", "報價字型切換"),
        oOptionRow("A_L", "選擇權清單"),
        oOptionRow("A_D", "詳細資訊"),
        oOptionRow(",", "買權分時走勢", "<"),
        oOptionRow(".", "賣權分時走勢", "&gt;"),
        oOptionRow("W", "期權金舵手"),
        oOptionRow("ESC", "返回"),
        oOptionRow("+", "回報價畫面"),
        oOptionRow("O", "回報價畫面"),
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

void vMainMenuText(std::string& s) {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        oOptionRow("ESC", "返回"),
        oOptionRow("F1", "功能查詢鍵"),
        oOptionRow("F8", "技術分析"),
        oOptionRow("A_D", "買賣五檔切換"),
        oOptionRow("A_L", "選擇權清單"),
        oOptionRow(",", "買權分時走勢", "<"),
        oOptionRow(".", "賣權分時走勢", "&gt;"),
        oOptionRow("W", "期權金舵手"),
    };
    s = N_Frame::sHelpMenuText(kRows, true);
}

void vSetOptionProductPicker(PFN_PickOptionProduct pfn) { g_pfnPicker = pfn; }

// ---- the main object ------------------------------------------------------------

C_QuotationMainOption::C_QuotationMainOption(C_SHUTTLE* pNavigator) : m_pNavigator(pNavigator) {
    m_dwMappingLast = N_Platform::dwGetTickCount();
    m_dwMappingDue = m_dwMappingLast + kMappingCheckMs;
}

C_QuotationMainOption::~C_QuotationMainOption() {
    if (m_pSetup) {
        const uint8_t b = m_pSetup->byLowerMode;
        const int32_t iMode = b == 4 ? 4 : b == 2 ? 2 : b == 0 ? 0 : 15;
        bSaveOptionFontSetting(m_iThirdFont, iMode);
    }
    m_pList.reset();
    m_pData.reset();
    m_pTitle.reset();
    m_pDetail.reset();
}

void C_QuotationMainOption::vLayout(int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom, int32_t iSecondFont,
                                    int32_t iThirdFont, T_OptionSetup* pSetup, C_ReadWrite_SCREEN* pRecord) {
    for (int i = 0; i < 2; ++i) {
        m_aiLeft[i] = iLeft;
        m_aiTop[i] = iTop;
        m_aiRight[i] = iRight;
        m_aiBottom[i] = iBottom;
    }
    m_iSecondFont = iSecondFont;
    m_iThirdFont = m_iThirdFontSaved = iThirdFont;
    m_pSetup = pSetup;
    m_pRecord = pRecord;
    if (m_pSetup && m_pSetup->iShowOptionDetail == 1) {
        const int32_t t = iThirdFont;
        for (int i = 0; i < 2; ++i) {
            if (m_aiRight[i] / 2 < 10 * t + t / 2 + 10 * t) {
                const int c = iGetResolutionClass();
                m_aiBottom[i] -= (c == 3 || c == 4) ? 180 : 144;
            } else {
                m_aiBottom[i] -= 9 * iThirdFont;
            }
        }
    }
}

bool C_QuotationMainOption::bBuild() {
    if (!m_pNavigator) return false;
    if (!m_pPanel) {
        iBugOut(0, "[選擇權報價]沒有標的報價列");
        return false;
    }
    if (m_pSetup && m_pSetup->iScreenNumber < 0) return true;
    m_pTitle = std::make_unique<C_OPTQuoTitle>();
    m_pTitle->m_iAreaWidth = iGetScreenWidth() - 1;
    m_pTitle->vInitTitles();
    if (!bLoadCursorRow()) {
        m_iSelectedRow = 0;
        if (m_pRecord) m_pRecord->blocks[m_pRecord->active == 1 ? 1 : 0].t_head = 0;
        bSaveCursorRow();
    }
    const int32_t iRow = m_iSelectedRow;
    C_SHUTTLE& nav = *m_pNavigator;
    // A navigator that never saw the near/far mapping takes the current one
    // (no rebuild two seconds after the first entry).
    if (nav.m_iNearFarHandle == 0 && pKernelRecordLink()) nav.m_iNearFarHandle = pKernelRecordLink()->iGetFuturesValue();
    nav.vSetListPosition(iRow);
    C_StockList& list = nav.rActive();
    const int32_t iType = list.m_iListType;
    bool bOk = false;
    if (iType == 4 || iType == 46 || iType == 11 || iType == 17) {
        bOk = bBuildContractSeries();
    } else if (iType == 14 || nav.m_CurStock.bIsReferencedByKind7()) {
        bOk = bBuildProductSeries();
    } else {
        iBugOut(0, "[選擇權報價]清單種類[%d]的商品[%s]沒有選擇權", iType, nav.m_CurStock.sGetCode().c_str());
        m_iSelectedRow = 0;
        return false;
    }
    return bOk;
}

bool C_QuotationMainOption::bBuildProductSeries() {
    C_SHUTTLE& nav = *m_pNavigator;
    const std::string sCode = nav.m_CurStock.sGetCode();
    const char* pszLetters = kOptionMonthLetters;
    char cLetter = 0;
    if (m_bFirstBuild) {
        const char cNav = nav.m_cOptionMonth;
        if (cNav && std::strchr(pszLetters, cNav)) {
            vRememberOptionMonth(sCode, cNav);
            cLetter = cNav;
        } else {
            const int m = iNearMonth();
            const char cTaken = m >= 1 && m <= 12 ? pszLetters[m - 1] : 'F';
            std::lock_guard<std::mutex> g(rMonthLock());
            auto it = rMonthMemory().find(sCode);
            if (it != rMonthMemory().end())
                cLetter = it->second;
            else
                rMonthMemory()[sCode] = cLetter = cTaken;
        }
    } else {
        std::array<T_OptionMonth, 5> a;
        iMonthList(iNearMonth(), a);
        cLetter = (g_pfnMonthChooser ? g_pfnMonthChooser : cShowMonthList)(a);
        if (!cLetter) {
            iBugOut(0, "[選擇權報價]月份選單取消");
            return false;
        }
        vRememberOptionMonth(sCode, cLetter);
    }
    nav.m_cOptionMonth = cLetter;
    m_bFirstBuild = false;
    m_sSeriesText = sOptionSeriesText(sCode, cLetter);
    nav.m_iStockOptionIndex = 0;
    // C_OPTData puts the month letter in the place of the text's last
    // character (after a blank for a text of one word): it gets the series
    // text with a blank in the place of its letter.
    std::string sData = m_sSeriesText;
    sData.back() = ' ';
    m_pData = std::make_unique<C_OPTData>(nav, cLetter, sData.c_str());
    char szKey[kOptionKeyTextSize] = {};
    bParseOptionProduct(m_sSeriesText.c_str(), szKey, 0, nullptr);
    m_sProductKey.assign(szKey, strnlen(szKey, sizeof szKey));
    return bBuildList();
}

bool C_QuotationMainOption::bBuildContractSeries() {
    C_SHUTTLE& nav = *m_pNavigator;
    if (nav.m_CurStock.bIsFuture() && !nav.m_CurStock.bIsDynamicKey()) {
        iBugOut(0, "[選擇權報價]舊式期貨[%s]沒有選擇權序列", nav.m_CurStock.sGetCode().c_str());
        return false;
    }
    std::string sCode = nav.m_CurStock.sGetCode();
    if (sCode.size() > 20) sCode.resize(20);
    nav.m_iStockOptionIndex = 0;
    char szKey[kOptionKeyTextSize] = {};
    bParseOptionProduct(sCode.c_str(), szKey, 0, nullptr);
    m_sProductKey.assign(szKey, strnlen(szKey, sizeof szKey));
    m_sSeriesText = sCode;
    m_pData = std::make_unique<C_OPTData>(nav, 0, sCode.c_str());
    return bBuildList();
}

namespace {

void vOptionListText(int x, int y, std::string_view s, uint32_t dwColor, int, int) { vTextOutThirdFont(x, y, s, dwColor); }

}  // namespace

bool C_QuotationMainOption::bBuildList() {
    const int32_t n = m_pData ? m_pData->iGetRowCount() : 0;
    if (m_pPanel) {
        m_pPanel->m_sSeriesText = m_sSeriesText;
        m_pPanel->m_sProductKey = m_sProductKey;
        if (C_Commodity* p = n > 0 && m_pData ? m_pData->pGetRowCommodity(0, true) : nullptr)
            if (p->pGetKey()) m_pPanel->vSetNameCommodity(*p->pGetKey());
    }
    m_pDetail.reset();
    if (m_pSetup && m_pSetup->iShowOptionDetail == 1)
        m_pDetail = std::make_unique<C_OptionDetail>(m_aiLeft[0], m_aiBottom[0] + 6, m_aiRight[0], m_aiBottom[0] + 6, 0);
    if (m_iSelectedRow < 0 || m_iSelectedRow >= n) m_iSelectedRow = n - 1;  // -1 for an empty table
    m_pList = std::make_unique<N_Frame::C_QuoScreen>(m_aiLeft[0], m_aiTop[0], m_aiRight[0], m_aiBottom[0]);
    const int32_t t = iGetThirdFontSize();
    m_pList->vSetFontSize(t, t);
    // The strike list is written in the third font, whose size gives its columns their widths.
    m_pList->m_pfnTextOut = &vOptionListText;
    m_pList->m_iPendingJump = m_iSelectedRow;
    if (m_pSetup && m_pSetup->aiTitleCurPos[0] < C_OPTQuoTitle::kTitleCount)
        m_pList->m_iPendingColumn = m_pSetup->aiTitleCurPos[0];
    m_pList->m_bSplit = m_pSetup && m_pSetup->aiHalfScreenFlag[0] == 1;
    m_pList->m_pTitle = m_pTitle.get();
    m_pList->m_pData = m_pData.get();
    m_pList->bCreateViews();
    if (m_iFirstActive < 0) m_iFirstActive = 0;
    iBugOut(0, "[選擇權報價]序列[%s]商品[%s]履約價[%d]列", m_sSeriesText.c_str(), m_sProductKey.c_str(), n);
    return true;
}

void C_QuotationMainOption::vDrawListFrame() {
    vSetColor(3);
    vSetLineStyle(0, 0xFFFF, 1);
    for (int i = 1; i <= 2; ++i)
        vDrawRectangle(m_aiLeft[0] - i, m_aiTop[0] - i, m_aiRight[0] + i, m_aiBottom[0] + i);
}

void C_QuotationMainOption::vDrawAll() {
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1);
    if (m_pFrame) m_pFrame->bUpdate(1);
    if (m_pPanel) m_pPanel->vDraw();
    if (m_pList) {
        m_pList->vDraw();
        m_iFirstActive = 0;
    }
    if (m_pDetail && m_pSetup && m_pSetup->iShowOptionDetail == 1 && m_iFirstActive >= 0 && m_pData) {
        if (C_OPTInfo* pRow = m_pData->pGetRow(m_iSelectedRow)) {
            m_pDetail->vBindRow(pRow);
            m_pDetail->iDraw();
        }
    }
    vDrawListFrame();
}

void C_QuotationMainOption::vBindDetail() {
    if (!m_pDetail || !m_pData) return;
    C_OPTInfo* pRow = m_pData->pGetRow(m_iSelectedRow);
    if (pRow && pRow != m_pDetail->pBoundRow()) {
        m_pDetail->vBindRow(pRow);
        m_pDetail->iDraw();
    }
}

void C_QuotationMainOption::vRefresh() {
    if (m_pFrame) m_pFrame->bUpdate(0);
    if (m_pPanel) m_pPanel->iRefresh();
    if (m_pDetail && m_pSetup && m_pSetup->iShowOptionDetail == 1 && m_iFirstActive >= 0) {
        vBindDetail();
        m_pDetail->iDrawValues();
    }
}

bool C_QuotationMainOption::bIsClearingNotice(const std::string& sText) {
    static const std::string k = "台指期貨,手動清盤";
    if (sText.size() != k.size()) return false;
    for (size_t i = 0; i < k.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(sText[i])) != std::tolower(static_cast<unsigned char>(k[i])))
            return false;
    return true;
}

bool C_QuotationMainOption::bTakeClearingNotice(N_System::N_Channel::C_Channel& rListener, const char* pszTrace) {
    while (rListener.bHasMessage()) {
        const unsigned char* p = nullptr;
        int n = 0;
        std::string s;
        if (rListener.bFront(p, n) && p) s.assign(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), n));
        rListener.vPopFront();
        if (bIsClearingNotice(s)) {
            iBugOut(0, pszTrace, s.c_str());
            return true;
        }
    }
    return false;
}

bool C_QuotationMainOption::bLoadCursorRow() { return bLoadCursorRowFile(m_iSelectedRow); }
bool C_QuotationMainOption::bSaveCursorRow() { return bSaveCursorRowFile(m_iSelectedRow); }

bool C_QuotationMainOption::bMappingChanged() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (N_Platform::iTickDiff(dwNow, m_dwMappingDue) < 0) return false;
    I_KernelRecordLink* pLink = pKernelRecordLink();
    if (!pLink || !m_pNavigator) return false;
    m_dwMappingLast = dwNow;
    m_dwMappingDue = dwNow + kMappingCheckMs;
    const int32_t h = pLink->iGetFuturesValue();
    if (h == m_pNavigator->m_iNearFarHandle) return false;
    iBugOut(0, "[選擇權報價]近遠月對照變更[%d→%d]", m_pNavigator->m_iNearFarHandle, h);
    m_pNavigator->m_iNearFarHandle = h;
    bSaveCursorRow();
    return true;
}

int32_t C_QuotationMainOption::iRun() {
    vDrawAll();
    vSendLinkNotice();
    N_System::N_Channel::C_Channel reload;
    reload.iOpenListener("需要重新Reload的Kernel");
    int32_t r = -1;
    for (;;) {
        vRefresh();
        r = iKeyStep();
        const bool bCleared = bTakeClearingNotice(reload, "★期貨選擇權報價收到[%s]回報價★");
        if (bCleared) {
            r = 144;
            break;
        }
        if (r < 0 && bMappingChanged()) {
            r = 431;
            break;
        }
        if (r >= 1) bSaveCursorRow();
        if (r >= 0) break;
    }
    reload.vClose();
    return r;
}

// ---- keys ---------------------------------------------------------------------

int32_t C_QuotationMainOption::iKeyStep() {
    N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
    // A key script (headless runs) types its next key into an idle pass.
    if (ev.iCode == 0) bOfferScriptedKey();
    int32_t k = ev.iKind == N_GUI::GUI_EVENT_KEY || ev.iKind == N_GUI::GUI_EVENT_MOUSE ? ev.iCode : 0;
    if (rKeyFilterHooks().bCheckExitRequest()) k = KEY_CLOSING;
    if (k == KEY_CHAR_EVENT || k == MOUSE_MOVE) k = 0;
    const bool bMouse = ev.iKind == N_GUI::GUI_EVENT_MOUSE;
    return iHandleKey(k, bMouse ? ev.iX : -1, bMouse ? ev.iY : -1);
}

void C_QuotationMainOption::vNoteListType(int32_t iListType) {
    if (!m_pRecord) return;
    C_ReadWrite_SCREEN& rec = *m_pRecord;
    bool bOneBlock = false;
    auto vOneBlock = [&] {
        rec.quo_no = 1;
        rec.active = 0;
        rec.blocks[0].cur_pos = 0;
        bOneBlock = true;
    };
    T_StkScreen* pActive = &rec.blocks[rec.active == 1 ? 1 : 0];
    if (pActive->user_type != iListType) {
        vOneBlock();
        rec.blocks[0].user_type = static_cast<uint8_t>(iListType);
        m_bRecordChanged = true;
        pActive = &rec.blocks[0];
    }
    if (pActive->quo_type != 1) {
        if (!bOneBlock) vOneBlock();
        pActive = &rec.blocks[0];
        pActive->quo_type = 1;
        m_bRecordChanged = true;
    }
}

int32_t C_QuotationMainOption::iRightClickMenu(std::string& sReturn, int32_t x, int32_t y) {
    if (m_pList && x >= 0) {
        m_pList->vClickAt(x, y);
        vReadCursorRow();
    }
    std::string sText;
    vMainMenuText(sText);
    do sReturn = (g_pfnOptionMenu ? g_pfnOptionMenu : sShowOptionMenu)(sText, true, x, y);
    while (sReturn == "重新顯示選單");
    return sReturn.empty() ? 0 : iKeyNameToCodeSafe(sReturn.c_str());
}

C_Commodity* C_QuotationMainOption::pSelectedContract(bool bCall) {
    if (!m_pData || m_iSelectedRow < 0 || m_iSelectedRow >= m_pData->iGetRowCount()) return nullptr;
    C_Commodity* p = m_pData->pGetRowCommodity(m_iSelectedRow, bCall);
    return p && p->bIsValid() ? p : nullptr;
}

bool C_QuotationMainOption::bPrepareChart() {
    // The charts open on the navigator's current commodity, the selected
    // row's call, and page through the strikes of its series.
    C_SHUTTLE* pNav = m_pNavigator;
    if (!m_pData || !pNav) {
        iBugOut(0, " _opCommodity == NULL || m_opShuttle == NULL ");
        return false;
    }
    if (m_iSelectedRow < 0 || m_iSelectedRow >= m_pData->iGetRowCount()) {
        iBugOut(0, "該畫面無任何的 Strike");
        return false;
    }
    C_Commodity* p = pSelectedContract(true);
    if (!p || !p->pGetKey()) {
        iBugOut(0, "_opCommodity->isOptionIndex()==false");
        return false;
    }
    const T_StockInfoKeys tKey = *p->pGetKey();
    T_CommodityLocator loc;
    loc.vSetKey(tKey);
    pNav->iSetCurStockKey(loc);
    std::vector<T_StockInfoKeys> vSeries;
    I_KernelRecordLink* pLink = pKernelRecordLink();
    if (pLink && pLink->bGetOptionKeys(vSeries, tKey.abyKey[0], tKey.wIndex(), tKey.abyKey[3])) {
        std::vector<T_CommodityLocator> v;
        for (const T_StockInfoKeys& k : vSeries) {
            if (k.dwValue4() == 0) continue;
            T_CommodityLocator l;
            l.vSetKey(k);
            v.push_back(l);
        }
        if (!v.empty()) pNav->rActive().vSetLocators(v);
    }
    return true;
}

void C_QuotationMainOption::vSendLinkNotice() {
    C_Commodity* p = pSelectedContract(true);
    if (!p || !p->pGetKey()) return;
    N_Frame::vSendQuoteLinkage(433, T_StockInfoKeys::sKeyText(*p->pGetKey()));
}

void C_QuotationMainOption::vReadCursorRow() {
    int iRow = 0;
    if (m_pList && m_pList->bGetCursorRow(iRow)) {
        m_iSelectedRow = iRow;
        if (m_pRecord) m_pRecord->blocks[0].t_head = static_cast<int16_t>(iRow);
    }
}

// The strike table: its contracts, lower pane, titles and font, and the screens of
// the function keys.
int32_t C_QuotationMainOption::iOnTableKey(int32_t& iCode, int32_t iKey) {
    C_SHUTTLE* pNav = m_pNavigator;
    const int32_t iListType = pNav ? pNav->rActive().m_iListType : 1;
    auto iLeave = [&](int32_t c) {
        iCode = c;
        return 1;
    };
    switch (iKey) {
        case KEY_ENTER:
        case ',':
        case '.': {
            C_Commodity* p = pSelectedContract(iKey != '.');
            if (!p) return 0;
            vWriteComboKey(*p->pGetKey());
            if (pNav) pNav->m_tSecondKey = *p->pGetKey();
            return iLeave(SCREEN_OPTION_TICK_CHART);
        }
        case 'L': {
            if (!m_pSetup) return 0;
            uint8_t& b = m_pSetup->byLowerMode;
            b = b == 15 ? 4 : (b & 4) ? 2 : (b & 2) ? 0 : 15;
            return iLeave(SCREEN_OPTION_QUOTATION);
        }
        case KEY_F2: vNoteListType(iListType); return iLeave(SCREEN_MARKET_TREND);
        case KEY_F4: vNoteListType(1); return iLeave(SCREEN_QUOTE_MAIN);
        case KEY_F5: vNoteListType(iListType); return iLeave(SCREEN_SECTOR_TREND);
        case KEY_F6: vNoteListType(iListType); return iLeave(SCREEN_MARKET_DETAIL);
        case KEY_F7: vNoteListType(iListType); return iLeave(SCREEN_WAVE_ANALYSIS);
        case KEY_F3: {
            // F3: the window's own self-selected list becomes the navigator's list.
            const int32_t iType = N_Frame::iSelectUserStockList(m_pRecord ? m_pRecord->iGetUserStockItem() : 0);
            vNoteListType(iType);
            return iLeave(SCREEN_QUOTE_MAIN);
        }
        case KEY_F8:
        case KEY_F9: {
            if (iKey == KEY_F8) iBugOut(0, "選擇權報價畫面按下 F8 按鈕, file[%s], line[%d]", "RealTime\\OptMain", 3686);
            if (!bPrepareChart()) {
                if (iKey == KEY_F8) iBugOut(0, "bSetOptionTek==false, file[%s], line[%d]", "RealTime\\OptMain", 3693);
                return 0;
            }
            return iLeave(iKey == KEY_F8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART);
        }
        case '-': {
            // The title-item dialog of the strike table, over the table's area in its own font.
            if (!m_pTitle) return 0;
            const int t = m_iThirdFont > 0 ? m_iThirdFont : iGetFontSize();
            if (N_Frame::iRunTitleItemDialog(m_aiLeft[0], m_aiTop[0], m_aiRight[0], m_aiBottom[0], t, t + 4, t, t,
                                             *m_pTitle) == 0)
                return 0;
            return iLeave(SCREEN_OPTION_QUOTATION);
        }
        case 'U':
            // The user font dialog on the third font, the one the table is drawn in.
            if (iRunFontSizeDialog(5, 1, 0) == 0) return 0;
            m_iThirdFont = iGetThirdFontSize();
            return iLeave(SCREEN_OPTION_QUOTATION);
        case 'W': N_Frame::vOpenWebPage("期權金舵手(加值功能)", nullptr); return 0;
        default: break;
    }
    return kKeyNotTaken;
}

// The web page, the boards, the news, the detail, the product picker, the indices.
int32_t C_QuotationMainOption::iOnServiceKey(int32_t& iCode, int32_t iKey) {
    C_SHUTTLE* pNav = m_pNavigator;
    const int32_t iListType = pNav ? pNav->rActive().m_iListType : 1;
    auto iLeave = [&](int32_t c) {
        iCode = c;
        return 1;
    };
    if (iKey == iKeyOf("C_W")) {
        N_Frame::vOpenWebPage("期權金舵手(加值功能)", nullptr);
        return 0;
    }
    if (iKey == iKeyOf("S_F1") || iKey == iKeyOf("S_F2")) {
        const T_Board* pBoard = iKey == iKeyOf("S_F1") ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        // The board's 400 lines of 60 bytes and CR LF are shown as one text.
        popup.iShow(pBoard ? reinterpret_cast<const char*>(pBoard->ab) : "", 0,
                    pBoard ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        return iLeave(SCREEN_OPTION_QUOTATION);
    }
    if (iKey == iKeyOf("C_N")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'N');
        return iLeave(SCREEN_OPTION_QUOTATION);
    }
    if (iKey == iKeyOf("A_D")) {
        if (!m_pSetup) return 0;
        m_pSetup->iShowOptionDetail = m_pSetup->iShowOptionDetail == 1 ? 0 : 1;
        return iLeave(SCREEN_OPTION_QUOTATION);
    }
    if (iKey == iKeyOf("A_L")) {
        T_StockInfoKeys k;
        if (C_Commodity* p = pSelectedContract(true)) k = *p->pGetKey();
        if (!(g_pfnPicker ? g_pfnPicker : bPickOptionProduct)(k)) return 0;
        if (pNav) {
            if (pNav->m_iFutMode == 0 || pNav->m_iFutMode == 1) pNav->iSetListType(pNav->m_iFutMode == 1 ? 46 : 4);
            T_CommodityLocator loc;
            loc.vSetKey(k);
            pNav->iSetCurStockKey(loc);
        }
        return iLeave(SCREEN_OPTION_QUOTATION);
    }
    if (iKey == iKeyOf("A_F7")) {
        vNoteListType(iListType);
        return iLeave(SCREEN_INTERNATIONAL_INDICES);
    }
    return kKeyNotTaken;
}

int32_t C_QuotationMainOption::iHandleFunctionKey(int32_t& iCode, int32_t& iKey) {
    if (iKey == KEY_F1) {
        // F1: the chosen row's key replaces the key and the table runs again.
        const std::string sReturn = (g_pfnOptionMenu ? g_pfnOptionMenu : sShowOptionMenu)(sOptionFunctionMenuText(), false, -1, -1);
        const int32_t k = sReturn.empty() ? 0 : iKeyNameToCodeSafe(sReturn.c_str());
        if (k == 0 || k == KEY_F1) {
            iKey = 0;
            return 0;
        }
        iKey = k;
        return iHandleFunctionKey(iCode, iKey);
    }
    if (const int32_t r = iOnTableKey(iCode, iKey); r != kKeyNotTaken) return r;
    if (const int32_t r = iOnServiceKey(iCode, iKey); r != kKeyNotTaken) return r;
    auto iLeave = [&](int32_t c) {
        iCode = c;
        return 1;
    };
    if (iKey == iKeyOf("HIDE_KEY_LF")) {
        N_Frame::vSaveLinkChannel(-1);
        return 0;
    }
    const int32_t iL0 = iKeyOf("HIDE_KEY_L0");
    if (iL0 > 0 && iKey >= iL0 && iKey <= iL0 + 9) {
        N_Frame::vSaveLinkChannel(iKey - iL0);
        return 0;
    }
    if (iKey == iKeyOf("HIDE_KEY_LOADFONTSETTING")) {
        int32_t iFont = -1, iMode = -1;
        if (bLoadOptionFontSetting(iFont, iMode) && iFont > 0) {
            bSetThirdFontSize(iFont);
            m_iThirdFont = iFont;
            return iLeave(SCREEN_OPTION_QUOTATION);
        }
        return 0;
    }
    return 0;
}

int32_t C_QuotationMainOption::iHandleKey(int32_t iKey, int32_t iX, int32_t iY) {
    int32_t iCode = -1;
    if (iKey == MOUSE_LBUTTON_DBLCLK && iX >= 0) {
        const int h = m_pFrame ? m_pFrame->iHitTest(iX, iY) : -1;
        if (h == 142 || h == 143 || h == 153) {
            vNoteListType(m_pNavigator ? m_pNavigator->rActive().m_iListType : 1);
            return h;
        }
        // The panel's name or title box opens the function menu, the frame's
        // clock the news viewer, anywhere else is the selected row's call.
        if (m_pPanel && m_pPanel->bHit(iX, iY)) iKey = 144;
        else if (h == 0) iKey = iKeyOf("C_N");
        else if (m_pFrame) iKey = 13;
    }
    if (iKey == MOUSE_RBUTTON_DOWN) {
        std::string sReturn;
        iKey = iRightClickMenu(sReturn, iX, iY);
        if (iKey == 0) m_bLinkPending = true;
    }
    if (iKey != 0 && iHandleFunctionKey(iCode, iKey) == 1) return iCode;
    switch (iKey) {
        case KEY_ESC:
        case '+':
        case 'O':
        case 'o':
            vNoteListType(m_pNavigator ? m_pNavigator->rActive().m_iListType : 1);
            return SCREEN_QUOTE_MAIN;
        case KEY_CLOSING: return SCREEN_START;
        case KEY_REDRAW: return SCREEN_OPTION_QUOTATION;
        case KEY_CTRL | 'E':
            // The options kernel's statuses into the trace, for support.
            if (N_ApKernel::C_ApKernel* m = N_ApKernel::pGetLookupManager())
                if (N_ApKernel::C_Kernel* k = m->pFindKernel("選擇權")) k->vShowAll();
            return -1;
        case MOUSE_WHEEL_UP: iKey = iKeyOf("S_UP"); break;
        case MOUSE_WHEEL_DOWN: iKey = iKeyOf("S_DOWN"); break;
        case MOUSE_LBUTTON_DOWN:
            if (m_pList && iX >= 0) m_pList->vClickAt(iX, iY);
            m_bLinkPending = true;
            break;
        default:
            if (iKey == iKeyOf("CA_F10")) {
                N_Frame::bSaveLayoutScenario();
            } else if (iKey != 0 && N_Frame::bSwitchLayoutScenario(iKey)) {
                return SCREEN_LAYOUT_RELOAD;
            }
            break;
    }
    if (m_pList) {
        m_pList->iOnKey(iKey == MOUSE_LBUTTON_DOWN ? 0 : iKey);
        vReadCursorRow();
    }
    const bool bMove = iKey == KEY_PGUP || iKey == KEY_PGDN || iKey == KEY_END || iKey == KEY_HOME || iKey == KEY_UP || iKey == KEY_DOWN ||
                       (iKey != 0 && (iKey == iKeyOf("S_UP") || iKey == iKeyOf("S_DOWN")));
    if (bMove || m_bLinkPending) {
        vSendLinkNotice();
        m_bLinkPending = false;
    }
    if (m_pData && m_pData->bPollKeys()) return SCREEN_OPTION_QUOTATION;
    return -1;
}
