/*
 * Runs the tick screen: one area, or two stacked ones, each holding a trend chart (kind 0) or a
 * tick list (kinds 1 to 3). RT_TTick builds the screen from the saved setting, lets iRun loop
 * until a screen code of zero or more comes up, then destroys it, which saves the setting again.
 * The setting object is the shared state: key handling changes it and returns a rebuild code, and
 * the next build reads the result. Codes that stand for a kind are folded by iApplyResult into the
 * active area's kind, so the caller sees a single tick screen code.
 */
#include "screens/tick/FutureTickScreen.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "kernel/Commodity.h"
#include "frame/LayoutScenario.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "frame/ServiceKeys.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/FutureTickLists.h"
#include "screens/tick/FutureTickTrend.h"
#include "screens/tick/StockTickServices.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

// A decimal screen code: digits only.
bool bDecimal(const std::string& s, int32_t& iOut) {
    // Nine digits at most keeps the value at or below 999999999, which fits int32_t, so std::stoi
    // cannot throw for range. An empty string is refused here too, as the digit loop would let it
    // through.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    iOut = std::stoi(s);
    return true;
}

// An all-zero key counts as no saved commodity, so bBuildAreas then binds the area without a key
// of its own.
bool bAllZero(const T_StockInfoKeys& k) {
    for (uint8_t b : k.abyKey)
        if (b) return false;
    return true;
}

}  // namespace

// Picks a panel font below the main font for sizes above 16: 32 gives 24, 24 gives 20, 20 gives
// 16. Sizes past 32 all get 32, and 16 is the floor.
int iTTickPanelFont(int s) {
    if (s > 32) return 32;
    if (s >= 25) return 24;
    if (s >= 21) return 20;
    return 16;
}

// The test for all four low bits comes first because 15 also has bits 4 and 2 set and would
// otherwise match those. Flags with neither bit, such as 0, give mode 4.
int iTTickFrameMode(uint8_t c) {
    if ((c & 15) == 15) return 5;
    if (c & 4) return 3;
    if (c & 2) return 1;
    return 4;
}

// Steps the flag through the cycle 15, 4, 2, 0 and back to 15, which iTTickFrameMode turns into
// modes 5, 3, 1, 4. It tests the bits in the same order as that function, so the two must be
// changed together.
uint8_t byNextTTickLowerFlag(uint8_t c) {
    if ((c & 15) == 15) return 4;
    if (c & 4) return 2;
    if (c & 2) return 0;
    return 15;
}

// Here n is the stored screen number, not a count: 0 means one area over the full rectangle, 1
// means two areas one above the other. Other values are refused and leave the output untouched.
bool bPlaceTTickAreas(int n, int L, int T, int R, int B, int g, T_TTickRect (&a)[2]) {
    if (n == 0) {
        a[0] = {L, T, R, B};
        a[1] = {};
        return true;
    }
    if (n != 1) return false;
    // Splits the height after taking out the gap. With T=0, B=599 and g=1, h is 299, so the upper
    // area spans rows 1 to 299 and the lower one 300 to 598. The inset of g at the outer edges
    // leaves room for the active frame.
    const int h = (T + B - g + 1) / 2;
    a[0] = {L + g, T + g, R - g, h};
    a[1] = {L + g, g + h, R - g, B - g};
    return true;
}

// Inverse of iTTickKindOfCode for kinds 0 to 3. An unknown kind falls back to the stock tick code,
// that is, the trend chart.
int32_t iTTickRebuildCode(int32_t iKind) {
    switch (iKind) {
    case 1: return SCREEN_FUTURES_TICK_KIND_1;
    case 2: return SCREEN_FUTURES_TICK_KIND_2;
    case 3: return SCREEN_FUTURES_TICK_KIND_3;
    default: return SCREEN_STOCK_TICK;
    }
}

// Returns -1 for codes that are not a kind, which iApplyResult uses to pass real screen codes and
// the "stay here" value through unchanged.
int32_t iTTickKindOfCode(int32_t c) {
    switch (c) {
    case SCREEN_STOCK_TICK: return 0;
    case SCREEN_FUTURES_TICK_KIND_1: return 1;
    case SCREEN_FUTURES_TICK_KIND_2: return 2;
    case SCREEN_FUTURES_TICK_KIND_3: return 3;
    default: return -1;
    }
}

// ---- the screen ---------------------------------------------------------------------------

C_FutureTickScreen::C_FutureTickScreen(C_SHUTTLE* pNavigator) : m_pNavigator(pNavigator) {
    // Right and bottom are inclusive pixel coordinates, hence the minus one.
    m_iRight = iGetScreenWidth() - 1;
    m_iBottom = iGetScreenHeight() - 1;
    m_iMainFont = m_iMainFont2 = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // The gap grows with the font: 16 gives 1, 24 gives 2, 36 gives 3. It also sets how many
    // nested rectangles make up the active frame.
    m_iGap = (m_iMainFont + 12) / 16;
    m_iPanelFont = m_iPanelFont2 = iGetSecondFontSize();
    m_iBoxWidth = 7 * (m_iMainFont / 2);
    m_iBoxHeight = m_iMainFont;
    m_iBoxLeft = m_iRight - m_iBoxWidth;
    m_iBoxTop = m_iBottom - m_iMainFont;
}

C_FutureTickScreen::~C_FutureTickScreen() {
    // Saving must come before the areas are released, since vStoreAreaKeys reads the current keys
    // and cursors from them. The setting itself goes last because the trend areas were handed a
    // pointer into its options.
    if (m_pSetting) bSaveSetting();
    for (int i = 0; i < 2; ++i) {
        m_apTrend[i].reset();
        m_apList[i].reset();
    }
    m_pFrame.reset();
    m_pSetting.reset();
}

bool C_FutureTickScreen::bTrendActive() const {
    if (!m_pSetting) return false;
    const int a = m_pSetting->iActiveScreen;
    return a >= 0 && a < 2 && m_apTrend[a] != nullptr;
}

// An index holds either a trend or a list, so at most one branch applies. Null means no area was
// built there, and callers must check for it.
const T_StockInfoKeys* C_FutureTickScreen::pAreaKey(int i) {
    if (m_apTrend[i]) return &m_apTrend[i]->rGetCommodityKey();
    if (m_apList[i]) return &m_apList[i]->rGetKey();
    return nullptr;
}

// Loads the setting, lays out the frame, then creates and binds the areas in the space above it.
// Any failing step returns false and may leave the first area already built, so the caller must
// not go on to iRun.
bool C_FutureTickScreen::bBuildAreas() {
    m_pSetting = std::make_unique<T_TTickSetting>();
    if (!bLoadTTickSetting(*m_pSetting)) return false;
    T_TTickSetting& s = *m_pSetting;
    m_pFrame = std::make_unique<N_Frame::C_ScreenFrame>();
    m_pFrame->m_iMode = iTTickFrameMode(s.cLowerFlag);
    m_pFrame->vLayout();
    // The frame has to be laid out first, because its top edge limits how far down the areas may
    // reach.
    const int B = m_pFrame->m_iFrameTop - 1;
    if (!bPlaceTTickAreas(s.iScreenNumber, m_iLeft, m_iTop, m_iRight, B, m_iGap, m_aArea)) return false;
    const int n = iAreaCount();
    m_iBuiltCount = n;
    // The active index is put in range before the loop, since the choice of which area uses its
    // own saved key depends on it. A saved index of 1 with one area becomes 0.
    if (s.iActiveScreen < 0 || s.iActiveScreen >= n) s.iActiveScreen = 0;
    for (int j = 0; j < n; ++j) {
        const int32_t iKind = s.aiFunctionType[j];
        const T_TTickRect& r = m_aArea[j];
        // The inactive area of two shows its own saved commodity.
        const bool bOwn = n == 2 && j != s.iActiveScreen && !bAllZero(s.atKey[j]);
        if (iKind == 0) {
            auto p = std::make_unique<C_FutureTickTrendArea>();
            p->vSetArea(r.iLeft, r.iTop, r.iRight, r.iBottom, m_iMainFont + m_iGap, m_iGap);
            p->m_iThirdFont = m_iPanelFont;
            p->vSetOptions(&s.atOption[j], s.abChartToStripFlag[j], s.abMultipleTickFlag[j], s.bIsShowInventTitle, n);
            p->m_iLinkGroup = m_iLinkGroup;
            // A null key leaves the trend with the navigator as its source of a commodity. This is
            // how the active area, or one with an all-zero saved key, is bound.
            if (!p->bBindCommodity(m_pNavigator, bOwn ? s.atKey[j].abyKey : nullptr)) return false;
            m_apTrend[j] = std::move(p);
        } else if (iKind >= 1 && iKind <= 3) {
            std::unique_ptr<C_FutureTickListArea_Base> p = pMakeFutureTickList(iKind);
            if (!p) {
                iBugOut(0, "[RT_TTick] 區域種類[%d]尚未開放", iKind);
                return false;
            }
            p->vSetArea(r.iLeft, r.iTop, r.iRight, r.iBottom);
            p->vSetFonts(m_iPanelFont, m_iPanelFont2);
            p->vSetCodeBox(m_iBoxLeft, m_iBoxTop, m_iBoxWidth, m_iBoxHeight);
            p->m_bMultipleTick = s.abMultipleTickFlag[j];
            p->m_pNavigator = m_pNavigator;
            p->m_iHeaderHeight = m_iMainFont + m_iGap;
            p->m_iCharWidth = p->m_iRowHeight = m_iPanelFont;
            p->m_iMergeTime = s.aiMergeTime[j];
            // The saved position depends on the kind: kind 2 gets a screen cursor back, kind 3 a
            // tick time. Both are set before bBind.
            if (iKind == 2) p->m_iScreenCursor = s.aiScreenCursor[j];
            if (iKind == 3) p->m_lCursorTickTime = s.alCursorTickTime[j];
            T_StockInfoKeys k;
            if (bOwn) std::memcpy(k.abyKey, s.atKey[j].abyKey, 4);
            if (!p->bBind(bOwn ? &k : nullptr)) return false;
            m_apList[j] = std::move(p);
        } else {
            return false;
        }
    }
    return true;
}

// Copies what the live areas show back into the setting. An index without an area is skipped, so
// the second area's saved commodity survives while a single area is on screen.
void C_FutureTickScreen::vStoreAreaKeys() {
    T_TTickSetting& s = *m_pSetting;
    for (int j = 0; j < 2; ++j) {
        const T_StockInfoKeys* k = pAreaKey(j);
        if (!k) continue;
        T_StockInfoKeys t;
        std::memcpy(t.abyKey, k->abyKey, 4);
        s.atKey[j] = t;
        if (m_apTrend[j]) {
            s.abChartToStripFlag[j] = m_apTrend[j]->m_bChartToStripFlag;
        } else if (m_apList[j]) {
            C_FutureTickListArea_Base& l = *m_apList[j];
            s.aiMergeTime[j] = l.iSavedMergeTime();
            s.aiScreenCursor[j] = l.iSavedCursor();
            s.alCursorTickTime[j] = l.iSavedCursorTime();
            // A negative value means the list has no such flag to report, so the stored one is
            // kept.
            if (l.iSavedChartToStrip() >= 0) s.abChartToStripFlag[j] = static_cast<uint8_t>(l.iSavedChartToStrip());
        }
    }
}

bool C_FutureTickScreen::bSaveSetting() {
    if (!m_pSetting) return false;
    vStoreAreaKeys();
    return bSaveTTickSetting(*m_pSetting);
}

// Gives the code for the active area's present kind. Returning the plain stock tick code instead
// would make iApplyResult turn an active list into a trend chart.
int32_t C_FutureTickScreen::iRebuildCode() const {
    if (!m_pSetting) return SCREEN_STOCK_TICK;
    const int a = m_pSetting->iActiveScreen;
    return iTTickRebuildCode(a >= 0 && a < 2 ? m_pSetting->aiFunctionType[a] : 0);
}

void C_FutureTickScreen::vDrawActiveFrame(bool bShow) {
    if (iAreaCount() != 2) return;
    const T_TTickRect& r = m_aArea[m_pSetting->iActiveScreen == 1 ? 1 : 0];
    vSetColor(bShow ? 12 : 0);
    // Draws outwards into the margin left by bPlaceTTickAreas. With a gap of 2 and an area
    // starting at column 2, the left edges fall on columns 1 and 0. Colour 0 wipes the same
    // rectangles.
    for (int i = 1; i <= m_iGap; ++i) vDrawRectangle(r.iLeft - i, r.iTop - i, r.iRight + i, r.iBottom + i);
}

void C_FutureTickScreen::vSwitchActiveArea() {
    if (iAreaCount() != 2) return;
    // The old frame must be wiped before the index changes, because vDrawActiveFrame finds its
    // rectangle through that index.
    vDrawActiveFrame(false);
    T_TTickSetting& s = *m_pSetting;
    s.iActiveScreen = s.iActiveScreen == 1 ? 0 : 1;
    vDrawActiveFrame(true);
    const T_StockInfoKeys* k = pAreaKey(s.iActiveScreen);
    // The navigator takes over the newly active area's commodity, so whatever reads the current
    // stock from it follows the switch.
    if (k && m_pNavigator) {
        T_CommodityLocator t;
        t.vSetKey(*k);
        m_pNavigator->iSetCurStockKey(t);
    }
}

// The active frame is drawn after both areas, so their painting cannot cover it.
void C_FutureTickScreen::vDrawAll() {
    N_Frame::vClearToTVModeArea();
    m_pFrame->bUpdate(1);
    for (int j = 0; j < 2; ++j) {
        if (m_apTrend[j]) m_apTrend[j]->vDrawAll();
        if (m_apList[j]) m_apList[j]->vDraw();
    }
    vDrawActiveFrame(true);
}

// Returns -1 to stay on the screen or a code to leave it. The active area sees the key first; what
// it does not finish falls through to the screen's own keys, and last to the layout scenario
// switch.
int32_t C_FutureTickScreen::iDispatchKey(int32_t k) {
    T_TTickSetting& s = *m_pSetting;
    const int n = iAreaCount();
    if (k == 0) return -1;
    // Taken before the area handlers, so with two areas this key switches between them whatever
    // the active area does with its keys.
    if (k == (KEY_SHIFT | KEY_TAB) && n == 2) {
        vSwitchActiveArea();
        return -1;
    }
    const int a = s.iActiveScreen == 1 && n == 2 ? 1 : 0;
    int32_t r = -1;
    if (m_apTrend[a]) {
        // Keeps the key as pressed, because k goes through the area's handler and is tested for
        // zero again afterwards. The save below must look at the original key.
        const int32_t iKey = k;
        if (m_apTrend[a]->bOnKey(r, k, m_iMouseX, m_iMouseY)) return r;
        if (iKey == KEY_TAB || iKey == 'W' || iKey == 'w' || iKey == KEY_INS || iKey == (KEY_CTRL | KEY_BACKSPACE) ||
            iKey == (KEY_CTRL | 'S') || iKey == (KEY_CTRL | 'T') || iKey == (KEY_CTRL | 'W'))
            bSaveSetting();
    } else if (m_apList[a]) {
        int32_t iNext = 0;
        if (m_apList[a]->bOnKey(k, iNext, m_pFrame.get(), m_iMouseX, m_iMouseY)) return iNext;
    }
    // A zero at this point means the area used up the key, so the screen's own handling is
    // skipped.
    if (k == 0) return -1;
    switch (k) {
    case MOUSE_LBUTTON_DOWN:
        if (n == 2 && m_aArea[1 - a].bHolds(m_iMouseX, m_iMouseY, 1)) vSwitchActiveArea();
        return -1;
    case KEY_SHIFT | KEY_TAB: vSwitchActiveArea(); return -1;
    case KEY_REDRAW: return iRebuildCode();
    case 'I':
        s.bIsShowInventTitle = s.bIsShowInventTitle ? 0 : 1;
        return iRebuildCode();
    case 'L':
        s.cLowerFlag = byNextTTickLowerFlag(s.cLowerFlag);
        return iRebuildCode();
    case KEY_INS:
        // Records the count before the flip. iApplyResult then finds a different count and makes
        // the first area active, so an index of 1 cannot outlive the second area.
        m_iBuiltCount = n;
        s.iScreenNumber = s.iScreenNumber == 1 ? 0 : 1;
        return iRebuildCode();
    case KEY_CTRL | 'T':
        s.abMultipleTickFlag[a] = s.abMultipleTickFlag[a] ? 0 : 1;
        return iRebuildCode();
    case KEY_ESC: return SCREEN_QUOTE_MAIN;
    case KEY_F3: return iSelfSelectQuoteScreen();
    case KEY_F4: {
        C_ReadWrite_SCREEN rw;
        rw.bSetQuoType(1);
        return SCREEN_QUOTE_MAIN;
    }
    case KEY_F8: return SCREEN_DAY_CHART;
    case KEY_F9: return SCREEN_MINUTE_CHART;
    case KEY_CTRL | KEY_F5: return SCREEN_PRICE_VOLUME_TABLE;
    case KEY_CTRL | KEY_F11: return SCREEN_STOCK_COMBINED_INFO;
    case KEY_ALT | KEY_F7: return SCREEN_INTERNATIONAL_INDICES;
    case KEY_CLOSING: return SCREEN_START;
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return -1;
    case MOUSE_LBUTTON_DBLCLK: {
        // A positive hit is itself the screen code to go to, zero opens the news service and
        // rebuilds, and a negative one, outside the frame's items, goes to the day chart.
        const int h = m_pFrame->iHitTest(m_iMouseX, m_iMouseY);
        if (h > 0) return h;
        if (h == 0) {
            // A LAN client opens the news viewer from its first screen only.
            if (!bIsNetClient() || rInputHost().iCurrentScreenIndex() == 0) N_Frame::bRunServiceKey(KEY_CTRL | 'N');
            return iRebuildCode();
        }
        return SCREEN_DAY_CHART;
    }
    default: break;
    }
    if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    return -1;
}

// Takes a linkage message of three fields (tag, screen code, link text) or four (tag, screen code,
// numeric id, id text). It moves the navigator and returns the code only when the commodity
// differs from the current one, so a repeated message causes no rebuild. It is ignored unless a
// trend is active.
int32_t C_FutureTickScreen::iTakeLinkageMessage(const std::string& sText) {
    m_vTokens = vSplitLinkFields(sText);
    int32_t r = -1;
    if (!bTrendActive() || !m_pNavigator) {
        m_vTokens.clear();
        return -1;
    }
    int32_t iCode = 0;
    const size_t n = m_vTokens.size();
    if ((n == 3 || n == 4) && m_vTokens[0] == "走勢畫面" && bDecimal(m_vTokens[1], iCode)) {
        I_StockTickServices& svc = rStockTickServices();
        if (n == 3) {
            T_CommodityLocator t;
            if (svc.bResolveLinkText(m_vTokens[2], t) && !(t == m_pNavigator->m_CurStock)) {
                m_pNavigator->iSetCurStockKey(t);
                r = iCode;
            }
        } else {
            int32_t iId = 0;
            if (bDecimal(m_vTokens[2], iId) && svc.bResolveLinkId(iId, m_vTokens[3])) {
                const T_IdText tNow = m_pNavigator->GetCurId();
                if (tNow.iId != iId || tNow.sText != m_vTokens[3]) {
                    m_pNavigator->vSetCurId(T_IdText(iId, m_vTokens[3]));
                    r = iCode;
                }
            }
        }
    }
    // Set for any message that got this far, even one that changed nothing. iRun puts it back to 0
    // after it broadcasts.
    m_pNavigator->rLinkageMark() = 1;
    m_vTokens.clear();
    return r;
}

// Turns a kind code into a change of the active area's kind and returns the common tick screen
// code. For example, the kind 2 code on an area of kind 0 stores 2, sets m_bKindChanged and
// returns SCREEN_STOCK_TICK. Other codes, including -1, pass through untouched.
int32_t C_FutureTickScreen::iApplyResult(int32_t r) {
    const int32_t iKind = iTTickKindOfCode(r);
    if (iKind < 0) return r;
    // 145, 423, 424 and 425 are kinds of the active area here, never screens.
    T_TTickSetting& s = *m_pSetting;
    const int n = iAreaCount();
    int& iActive = s.iActiveScreen;
    if (n != m_iBuiltCount) iActive = 0;
    if (iActive < 0 || iActive >= n) iActive = 0;
    m_bKindChanged = s.aiFunctionType[iActive] != iKind;
    s.aiFunctionType[iActive] = iKind;
    return SCREEN_STOCK_TICK;
}

// Needs a successful bBuildAreas first, as it uses the setting and frame unchecked. Each pass
// refreshes the areas, looks for kernel changes, handles one key, then reads the reload and
// linkage channels, and ends the loop once the result is not negative.
int32_t C_FutureTickScreen::iRun() {
    const T_TTickSetting& s = *m_pSetting;
    N_System::N_Channel::C_Channel reload, link;
    reload.iOpenListener("需要重新Reload的Kernel");
    char szName[32];
    // Closes the old listener before opening one for the present group, so it can be called again
    // when the group changes. Group 3 listens on "連動機制#03"; a negative group leaves the link
    // closed.
    auto vOpenLink = [&] {
        link.vClose();
        if (m_iLinkGroup < 0) return;
        std::snprintf(szName, sizeof szName, "連動機制#%02d", m_iLinkGroup);
        link.iOpenListener(szName);
    };
    int32_t iGroup = -1;
    bLoadLinkSettings(iGroup);
    m_iLinkGroup = iGroup;
    for (auto& p : m_apTrend)
        if (p) p->m_iLinkGroup = m_iLinkGroup;
    vOpenLink();
    vDrawAll();
    static const std::vector<T_ReloadAction> kReload = {
        {"台指期貨", 145}, {"期貨委買賣量", 145}, {"開收盤時間表異動", 145}};
    bool bFirst = true;
    int32_t r = -1;
    m_bFromLink = false;
    for (;;) {
        m_pFrame->bUpdate(0);
        for (int j = 0; j < 2; ++j) {
            const bool bActive = j == s.iActiveScreen;
            if (m_apTrend[j]) m_apTrend[j]->vRefresh(bActive);
            if (m_apList[j]) m_apList[j]->vRefresh(bActive);
        }
        bool bChange = false;
        for (int j = 0; j < 2; ++j) {
            if (m_apTrend[j] && m_apTrend[j]->bKernelStateChanged()) bChange = true;
            if (m_apList[j] && m_apList[j]->bCounterChanged()) bChange = true;
        }
        if (bChange) {
            r = 145;
            // Leaves without going through iApplyResult, so an active list keeps its kind across
            // this rebuild.
            break;
        }
        if (bFirst) {
            bSaveSetting();
            bFirst = false;
        }
        r = iDispatchKey(iNextTickScreenKey(m_iMouseX, m_iMouseY));
        if (reload.bHasMessage()) {
            std::string sText;
            const int32_t c = iCheckReloadNotice(reload, kReload, &sText);
            iBugOut(0, "%s", sText.c_str());
            if (c != 0) {
                iBugOut(0, "台指期貨Tick走勢圖(A_F2)Reload");
                r = 145;
            }
        }
        const int a = s.iActiveScreen == 1 && iAreaCount() == 2 ? 1 : 0;
        // The user may have picked another link group in the trend area. The flag is cleared and
        // the listener moved before the link channel is read below.
        if (m_apTrend[a] && m_apTrend[a]->m_bLinkChanged) {
            m_apTrend[a]->m_bLinkChanged = false;
            m_iLinkGroup = m_apTrend[a]->m_iLinkGroup;
            vOpenLink();
        }
        if (g_tConfig.bQuoControl && m_iLinkGroup >= 0 && link.bHasMessage()) {
            const std::string sMessage = sChannelFrontText(link);
            link.vPopFront();
            const int32_t c = iTakeLinkageMessage(sMessage);
            // A result from the key or reload step wins over the linkage one. The message has been
            // removed from the channel either way.
            if (c >= 0 && r < 0) {
                r = c;
                m_bFromLink = true;
            }
        }
        r = iApplyResult(r);
        if (r >= 0) break;
    }
    // Tells linked screens about the commodity when the screen rebuilds itself with a trend
    // active. A change that came in through the link is not sent out again, which would echo it
    // back, and a mere change of kind is not announced.
    if (r == 145 && !m_bFromLink && !m_bKindChanged && bTrendActive() && m_pNavigator) {
        vBroadcastLinkedCommodity(*m_pNavigator);
        m_pNavigator->rLinkageMark() = 0;
    }
    link.vClose();
    reload.vClose();
    return r;
}

int32_t RT_TTick(C_SHUTTLE* pNavigator) {
    if (!pNavigator) return SCREEN_QUOTE_MAIN;
    const int iMain = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int iPanel = iTTickPanelFont(iMain);
    const int iThird = iGetThirdFontSize();
    // The third font size is shared beyond this screen, so it is lent the panel size here and put
    // back after the try block, on the normal and the exception path alike.
    bSetThirdFontSize(iPanel);
    iBugOut(0, "[RT_TTick] IN");
    // 144 remains the result if the build fails or a standard exception is caught.
    int32_t r = 144;
    try {
        auto p = std::make_unique<C_FutureTickScreen>(pNavigator);
        // Replaces the sizes the constructor chose. It must happen before bBuildAreas, which hands
        // the panel font to the areas.
        p->m_iPanelFont = p->m_iPanelFont2 = iPanel;
        if (p->bBuildAreas()) r = p->iRun();
        else iBugOut(0, "[RT_TTick] 畫面建立失敗");
        if (p->m_apTrend[0] && p->m_apTrend[0]->m_tMain.m_pCommodity) {
            C_FutureTickTrendArea& a = *p->m_apTrend[0];
            N_ApKernel::C_Tick& t = a.m_tMain.m_oTick;
            // The count and the last row are read under one lock, so row n - 1 still matches the
            // count. With no rows the logged price is 0.
            t.vLock();
            const int n = t.iGetCount();
            const int32_t iLast =
                n > 0 ? t.oGetRow(n - 1).iGetInt32ByIndex(a.m_tMain.m_aiTick[T_FutureTickBinding::T_PRICE]) : 0;
            t.vUnlock();
            iBugOut(0, "[RT_TTick] %s 走勢筆數[%d] 最後成交[%d] 委買一[%d] 委賣一[%d]",
                    a.m_tMain.m_pCommodity->sGetCode().c_str(), n, iLast, a.m_tMain.iCur(T_FutureTickBinding::C_BID1),
                    a.m_tMain.iCur(T_FutureTickBinding::C_ASK1));
        }
        // Destroys the screen here, which saves the setting while the panel font size is still in
        // force.
        p.reset();
    } catch (const std::exception& e) {
        iBugOut(0, "[Exception] RT_TTick() %s", e.what());
        r = 144;
    }
    bSetThirdFontSize(iThird);
    iBugOut(0, "[RT_TTick] OUT");
    return r;
}

void vRegisterFutureTickScreen() {
    // The entry name must stay "RT_TTick" for lookups by that name to reach this screen. The
    // call's own argument is ignored and the shared shuttle is used as navigator.
    vRegisterEntry("RT_TTick", [](T_EntryCall&) {
        return RT_TTick(&rReadyScreenShuttle());
    });
}
