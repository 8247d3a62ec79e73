/*
 * Runs one visit to screen 431, from reading the settings to the code of the next screen. The
 * entry creates a manager and calls bInit and then iRun; both run again while the result is 1, for
 * at most ten passes. bInit loads the quote record and the setup section, then lays out the frame,
 * the panel and the main object in that order, since each takes its place from the one before. The
 * destructor writes the section back once a read has been done. The second font size is kept for
 * the whole process between visits.
 */
#include "screens/derivatives/QuotationManagerOption.h"

#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "frame/LayoutScenario.h"
#include "shell/IniRef.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/KeyNameTable.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "frame/ScreenFrame.h"
#include "lists/Shuttle.h"
#include "screens/derivatives/OptionScreenSettings.h"
#include "screens/derivatives/QuotationMainOption.h"
#include "screens/derivatives/ShowOneCurStock.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <atomic>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Blocks until a key is pressed. With b left null the format may hold just one %s; the text is cut
// at 399 bytes.
void vErrorBox(const char* pszFormat, const char* a, const char* b = nullptr) {
    char sz[400];
    std::snprintf(sz, sizeof sz, pszFormat, a, b);
    vShowErrorMessage(0, sz, 0);
    iWaitKey();
}

// The value of a key; an empty value counts as missing.
bool bValue(C_IniFile* f, const char* pszKey, std::string& s) {
    // A null file also counts as missing, so each caller falls back to its default; s stays
    // unchanged on false.
    const char* p = f ? f->pGetValue(pszKey, C_QuotationManagerOption::kSetupSection) : nullptr;
    if (!p || !*p) return false;
    s = p;
    return true;
}

// A decimal key inside [lo, hi], else the fallback (also when missing).
int32_t iRanged(C_IniFile* f, const char* pszKey, int32_t lo, int32_t hi, int32_t iFallback) {
    std::string s;
    if (!bValue(f, pszKey, s)) return iFallback;
    // A number outside the range gives the fallback, not the nearest bound: StockType 60 against
    // 0..49 becomes 13. The test runs on 64 bits, before the value is narrowed.
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= lo && v <= hi ? static_cast<int32_t>(v) : iFallback;
}

}  // namespace

// A read resets m_tSetup and fills it key by key; a write stops at the first key that fails.
void C_QuotationManagerOption::vReadWriteSetup(bool bWrite) {
    // The per-sub-screen keys in the order they are written.
    static const struct {
        // Each row ties a key format to the array it fills, through a member pointer, so reading
        // and writing share one table. With i = 0 "StockType[%d]" becomes "StockType[0]" and goes
        // to aiStockType[0]. The lower bound is 0 for all rows.
        const char* pszFormat;
        int32_t (T_OptionSetup::*pArray)[2];
        int32_t iMax;
        int32_t iFallback;
    } kIndexed[] = {{"HalfScreenFlag[%d]", &T_OptionSetup::aiHalfScreenFlag, 1, 0},
                    {"StockType[%d]", &T_OptionSetup::aiStockType, 49, 13},
                    {"StockCurPos[%d]", &T_OptionSetup::aiStockCurPos, 5000, 0},
                    {"StockCursorPos[%d]", &T_OptionSetup::aiStockCursorPos, 50, 0},
                    {"TitleCurPos[%d]", &T_OptionSetup::aiTitleCurPos, 100, 0},
                    {"TitleCursorPos[%d]", &T_OptionSetup::aiTitleCursorPos, 100, 0},
                    {"SortFlag[%d]", &T_OptionSetup::aiSortFlag, 1, 0},
                    {"SortItem[%d]", &T_OptionSetup::aiSortItem, 100, 0}};
    // A pending layout reload holds back the write only; a read still goes on.
    if (bWrite && N_Frame::bLayoutReloadPending()) return;
    const std::string sPath = sTaskFile(m_szSetupFile);
    C_IniRef ref(sPath.c_str(), true);
    if (!ref.bUsable()) {
        vErrorBox(" Open file %s fail !!! ", sPath.c_str());
        if (bWrite) return;
    }
    C_IniFile* f = ref.pFile();
    T_OptionSetup& t = m_tSetup;
    char szKey[64];
    if (!bWrite) {
        t = T_OptionSetup();
        std::string s;
        if (bValue(f, "LowerStatus", s)) {
            t.byLowerMode = s == "LOWER_NEWS" ? 4 : s == "LOWER_LOWER" ? 2 : s == "LOWER_NONE" ? 0 : 15;
        }
        t.iScreenNumber = iRanged(f, "ScreenNumber", 0, 1, 0);
        // ScreenNumber must be read first, as it is the upper bound here: with 0 sub-screens
        // extra, ActiveScreen can only be 0. It also keeps the loop below inside the two-element
        // arrays.
        t.iActiveScreen = iRanged(f, "ActiveScreen", 0, t.iScreenNumber, 0);
        t.iShowOptionDetail = iRanged(f, "ShowOptionDetail", 0, 1, 0);
        for (int i = 0; i <= t.iScreenNumber; ++i)
            for (const auto& k : kIndexed) {
                std::snprintf(szKey, sizeof szKey, k.pszFormat, i);
                (t.*k.pArray)[i] = iRanged(f, szKey, 0, k.iMax, k.iFallback);
            }
        m_iUserFontSize = m_iSavedFontSize = 16;
        // The size takes effect at once; the write stores iGetThirdFontSize() and not this member,
        // so a size changed during the visit is the one saved.
        if (bValue(f, "UserFontSize", s)) m_iUserFontSize = m_iSavedFontSize = std::atoi(s.c_str());
        bSetThirdFontSize(m_iUserFontSize);
        return;
    }
    const char* pszWord = t.byLowerMode == 0   ? "LOWER_NONE"
                          : t.byLowerMode == 2 ? "LOWER_LOWER"
                          : t.byLowerMode == 4 ? "LOWER_NEWS"
                                               : "LOWER_ALL";
    auto bSet = [&](const char* pszKey, const std::string& sValue) {
        if (f && f->bSetValue(pszKey, sValue.c_str(), kSetupSection)) return true;
        vErrorBox(" Write %s file, item [%s] fail !!! ", sPath.c_str(), pszKey);
        return false;
    };
    // The || chain ends at the first failure, so one error box appears and the explicit save below
    // is not reached.
    if (!bSet("LowerStatus", pszWord) || !bSet("ScreenNumber", std::to_string(t.iScreenNumber)) ||
        !bSet("ActiveScreen", std::to_string(t.iActiveScreen)) ||
        !bSet("ShowOptionDetail", std::to_string(t.iShowOptionDetail)))
        return;
    for (int i = 0; i <= t.iScreenNumber && i < 2; ++i)
        for (const auto& k : kIndexed) {
            std::snprintf(szKey, sizeof szKey, k.pszFormat, i);
            if (!bSet(szKey, std::to_string((t.*k.pArray)[i]))) return;
        }
    if (!bSet("UserFontSize", std::to_string(iGetThirdFontSize()))) return;
    // A release does not create a missing file: the first write would be lost.
    f->bSave();
}

// ---- the manager and the entry ------------------------------------------

namespace {

// One value for the process, not one per window; 0 means nothing is remembered.
std::atomic<int32_t> g_iRememberedSecondFont{0};

}  // namespace

int32_t iRememberedOptionSecondFont() { return g_iRememberedSecondFont.load(); }

C_QuotationManagerOption::C_QuotationManagerOption()
    : m_pRecord(std::make_unique<C_ReadWrite_SCREEN>()),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()),
      m_pPanel(std::make_unique<C_ShowOneCurStock>()) {}

C_QuotationManagerOption::~C_QuotationManagerOption() {
    // Before a first read m_tSetup holds only defaults, and writing them would replace the saved
    // section.
    if (m_bStarted) vReadWriteSetup(true);
    // The main object keeps raw pointers to the frame and the panel. The panel outlives it, but
    // the frame goes first, so the main object's destructor must not touch m_pFrame.
    m_pFrame.reset();
    m_pMain.reset();
    m_pPanel.reset();
}

// Runs once per pass, so everything here must stand being repeated on the same manager. A false
// return makes the entry answer 144.
bool C_QuotationManagerOption::bInit(C_SHUTTLE* pNavigator) {
    m_iLineHeight = m_iFontHeight + m_iBorder;
    m_pNavigator = pNavigator;
    if (!pNavigator) return false;
    m_pRecord = std::make_unique<C_ReadWrite_SCREEN>();
    if (!m_pRecord->bReadSetting()) {
        iBugOut(0, "[選擇權報價]讀取報價畫面紀錄失敗");
        return false;
    }
    // The packed copy is not used further; the conversion only proves that the record can be
    // converted before anything is built on it.
    T_PackedScreen packed{};
    if (!m_pRecord->bToPacked(&packed)) {
        iBugOut(0, "[選擇權報價]報價畫面紀錄無法轉換");
        return false;
    }
    m_tSetup = T_OptionSetup();
    vReadWriteSetup(false);
    m_bStarted = true;
    if (m_tSetup.iScreenNumber >= 2) m_tSetup.iScreenNumber = 1;
    int32_t iFont = -1, iMode = -1;
    // The lower mode from the font setting wins over LowerStatus, but only when it is one of the
    // four known values.
    if (bLoadOptionFontSetting(iFont, iMode) && (iMode == 0 || iMode == 2 || iMode == 4 || iMode == 15))
        m_tSetup.byLowerMode = static_cast<uint8_t>(iMode);
    const uint8_t m = m_tSetup.byLowerMode;
    // Mode 15 contains bits 4 and 2, so it has to be tested first. The results are 15 to 5, 4 to
    // 3, 2 to 1 and 0 to 4.
    m_pFrame->m_iMode = (m & 15) == 15 ? 5 : (m & 4) ? 3 : (m & 2) ? 1 : 4;
    m_pFrame->vLayout();
    // These edges are valid only after vLayout, which in turn needs m_iMode set.
    m_iWorkTop = m_pFrame->m_iTopOfScreen;
    m_iWorkBottom = m_pFrame->m_iFrameTop - 1;
    // Room for two text lines and two borders: font height 16 and border 2 give a line height of
    // 18, so from top 0 the panel ends at 40 and the strike list starts at 42.
    const int32_t iPanelBottom = m_iTop + 2 * m_iLineHeight + 2 * m_iBorder;
    if (!m_pPanel) m_pPanel = std::make_unique<C_ShowOneCurStock>();
    if (!m_pPanel->bInit(pNavigator, m_iLeft, m_iTop, m_iRight, iPanelBottom, m_iFontSize, m_iFontHeight,
                         m_iLineHeight, m_iBorder))
        return false;
    // ScreenNumber 1 lies inside the read range but is refused here, which ends the visit with
    // 144.
    if (m_tSetup.iScreenNumber != 0) {
        iBugOut(0, "[選擇權報價]只支援一個報價子畫面[ScreenNumber=%d]", m_tSetup.iScreenNumber);
        return false;
    }
    // The old main object must end before the new one is constructed; the assignment alone would
    // construct the new one first.
    m_pMain.reset();
    m_pMain = std::make_unique<C_QuotationMainOption>(pNavigator);
    // The panel, frame, setup and record are lent and stay the manager's; they have to be in place
    // before bBuild.
    m_pMain->m_pPanel = m_pPanel.get();
    m_pMain->vLayout(m_iLeft + m_iBorder, iPanelBottom + m_iBorder, m_iRight - m_iBorder,
                     m_iWorkBottom - m_iBorder - 1, m_iSecondFont, m_iThirdFont, &m_tSetup, m_pRecord.get());
    m_pMain->m_pFrame = m_pFrame.get();
    m_pMain->m_bFirstBuild = m_bFirstEntry;
    return m_pMain->bBuild();
}

bool C_QuotationManagerOption::bSaveScreenRecord() {
    if (N_Frame::bLayoutReloadPending()) return false;
    if (m_pRecord && m_pRecord->bSaveSetting()) return true;
    vShowErrorMessage(0, " Write mode open file  fail !!! ", 0);
    iWaitKey();
    return false;
}

int32_t C_QuotationManagerOption::iRun() {
    if (!m_pMain) return SCREEN_QUOTE_MAIN;
    N_System::N_Channel::C_Channel reload;
    // Opened once for all rounds of the loop, so a notice sent while the main object runs is still
    // found afterwards.
    reload.iOpenListener("需要重新Reload的Kernel");
    int32_t r = -1;
    for (;;) {
        r = m_pMain->iRun();
        // A clearing notice beats whatever the main object returned and leaves before the record
        // is saved.
        const bool bCleared = C_QuotationMainOption::bTakeClearingNotice(reload, "★股票選擇權報價收到[%s]回報價★");
        if (bCleared) {
            r = 144;
            break;
        }
        if (m_pMain->m_bRecordChanged) {
            m_pMain->m_bRecordChanged = false;
            // A failed save turns the result into -1, so the user stays on the screen instead of
            // leaving it.
            if (!bSaveScreenRecord()) r = -1;
        }
        if (r >= 0) break;
    }
    reload.vClose();
    return r;
}

int32_t iOptionQuotationScreen(C_SHUTTLE* pNavigator) {
    if (!pNavigator) return SCREEN_QUOTE_MAIN;
    if (pNavigator->m_bySettingsReload) {
        // Handed over by the charts: the strike list's saved font comes
        // back as the screen's first key.
        int32_t iFont = -1, iMode = -1;
        if (bLoadOptionFontSetting(iFont, iMode)) bPostKey(iKeyNameToCodeSafe("HIDE_KEY_LOADFONTSETTING"), 0);
    }
    const int32_t W = iGetScreenWidth() - 1, H = iGetScreenHeight() - 1;
    // Only the first entry notes the size; later entries keep that older value until a visit ends
    // with 144.
    if (g_iRememberedSecondFont.load() == 0) g_iRememberedSecondFont.store(iGetSecondFontSize());
    int32_t iResult = 144;
    auto p = std::make_unique<C_QuotationManagerOption>();
    p->m_iRight = W > 0 ? W : 639;
    p->m_iBottom = H > 0 ? H : 479;
    p->m_iFontSize = p->m_iFontHeight = iGetFontSize();
    p->m_iSecondFont = iGetSecondFontSize();
    p->m_iThirdFont = iGetThirdFontSize();
    for (int iPass = 0; iPass < 10; ++iPass) {
        if (!p->bInit(pNavigator)) {
            iResult = 144;
            break;
        }
        iResult = p->iRun();
        if (iResult != 1) break;
        // Result 1, another stock-option product: no key of the screen gives
        // it; the next product of the navigator is entered.
        ++pNavigator->m_iStockOptionIndex;
        iBugOut(0, "[選擇權報價]改選股票選擇權商品[%d]", pNavigator->m_iStockOptionIndex);
        // Reaches the next main object as m_bFirstBuild, so it can tell a product change from a
        // fresh entry.
        p->m_bFirstEntry = false;
    }
    // The size is put back before a result of 144 clears the memory; the other order would lose
    // it.
    if (const int32_t f = g_iRememberedSecondFont.load(); f > 0) bSetSecondFontSize(f);
    if (iResult == 144) g_iRememberedSecondFont.store(0);
    // Ends the manager here, which writes the setup section before the next screen code is
    // returned.
    p.reset();
    return iResult;
}

void vRegisterOptionQuotationScreen() {
    vRegisterEntry("iOptionQuotation", [](T_EntryCall&) {
        return iRunGuardedScreen("iOptionQuotation", [] { return iOptionQuotationScreen(&rReadyScreenShuttle()); });
    });
}
