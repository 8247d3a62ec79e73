#include "screens/tick/StockTickScreen.h"

#include "decode/CurStatus.h"
#include "display/DrawApi.h"
#include "display/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/SmallHelpers.h"
#include "frame/LayoutScenario.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/QuoteCellPainter.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/tick/StockTickServices.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>

namespace {

constexpr uint32_t kReloadPeriod = 1650;
constexpr uint32_t kBackFillPeriod = 59400;
constexpr uint32_t kPanelTimerPeriod = 7920;

enum : int32_t {
    K_S_LEFT = KEY_LEFT + 256,
    K_S_RIGHT = KEY_RIGHT + 256,
    K_C_B = 578,
    K_C_F5 = 660,
    K_C_F6 = 661,
    K_C_F10 = 665,
    K_C_F11 = 666,
    K_A_F7 = 1174,
};

// The deadline test of the screen's timers: due at or past the deadline, or
// below it only when the tick count wrapped (its top four bits 0 and the
// deadline's all 1).
bool bDue(uint32_t dwNow, uint32_t dwNext) {
    if (dwNow >= dwNext) return true;
    return (dwNow >> 28) == 0 && (dwNext >> 28) == 0xF;
}

// The small font for a main font size.
int iSmallFont(int F) { return F > 32 ? 32 : F > 24 ? 24 : F > 20 ? 20 : 16; }

// Kernel names whose reload notice rebuilds the screen; the OTC kernel names
// itself "台灣上櫃".
const char* const kReloadKernels[] = {"台灣櫃檯", "台灣上市", "台灣權證", "台灣上櫃"};

bool bIsReloadKernel(const std::string& s) {
    for (const char* k : kReloadKernels)
        if (N_Platform::bBig5EqualNoCase(s, k)) return true;
    return false;
}

std::string sFront(N_System::N_Channel::C_Channel& c) {
    const unsigned char* p = nullptr;
    int n = 0;
    if (!c.bFront(p, n) || !p) return std::string();
    return std::string(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), n));
}

}  // namespace

void T_StockTickState::vNormalise(std::array<uint8_t, 10>& ab) {
    if (ab[kScaleMode] > 1) ab[kScaleMode] = kDefaults[kScaleMode];
    if (ab[kCursorLine] > 1) ab[kCursorLine] = kDefaults[kCursorLine];
    if (ab[kAnnotation] > 2) ab[kAnnotation] = kDefaults[kAnnotation];
    if (ab[kOverlay] > 3) ab[kOverlay] = kDefaults[kOverlay];
    if (ab[kFiveMinute] > 1) ab[kFiveMinute] = kDefaults[kFiveMinute];
    if (ab[kOrderView] > 2) ab[kOrderView] = kDefaults[kOrderView];
}

C_StockTickScreen::C_StockTickScreen() : m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) {
    // The back-fill timer is due at once.
    m_dwBackFillLast = m_dwBackFillNext = N_Platform::dwGetTickCount();
    vResetLayout();
}

C_StockTickScreen::~C_StockTickScreen() = default;

void C_StockTickScreen::vResetLayout() {
    m_iTV = iGetResolutionClass() == 2 && N_Frame::bIsTVModeScreen() ? 1 : 0;
    m_pShuttle = nullptr;
    for (int i = 0; i < 3; ++i) {
        m_asReference[i].clear();
        m_abReference[i] = false;
    }
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwReloadLast = dwNow;
    m_dwReloadNext = dwNow + kPanelTimerPeriod;
    m_iReference = m_iUpper = m_iLower = m_iDayHigh = m_iDayLow = m_iHalfRange = m_iStep = 0;
    m_iCdp = m_iAH = m_iAL = m_iNH = m_iNL = 0;
    m_iAxisTop = m_iAxisBottom = 0;
    m_iVolumeMax = 1;
    m_iStepCount = 0;
    const int M = iGetTradingMinutes();
    m_iTimeStart = 32400;
    m_iTimeEnd = (545 + (M > 0 ? M : 270)) * 60;
    m_iCursor = 0;
    m_iLast = -1;
    m_bChartRedraw = m_bVolumeRedraw = m_bFirstStep = 1;
    m_bTitlePending = 1;
    m_abState = T_StockTickState::kDefaults;
    m_iLinkGroup = 0;
    m_iShownPrice = m_iShownVolume = -1;

    const int W = iGetScreenWidth();
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int S = iSmallFont(F);
    m_iF = F;
    m_iS = S;
    m_iRightRight = W - 4;
    m_iRightLeft = (W - 4) - F / 2 - std::max(10 * F, 11 * S);
    m_iChartLeft = 3 * (F + 1);
    m_iChartRight = m_iRightLeft - 56;
    // The whole expression in floating point: 54 at 640 x 480, not 53.
    m_iTimeOrigin = static_cast<int>(m_iChartLeft +
                                     ((m_iChartRight - m_iChartLeft) / 40.0 + 0.5) / 3.0);
    m_iQuoteLeft = m_iRightLeft < 21 * F ? 0 : ((m_iRightLeft - 21 * F) / 2) & ~7;
    m_aiAuxColumns[0] = m_iRightLeft + 5 * F;
    m_aiAuxColumns[1] = m_iRightLeft + std::max(0, ((W - 4) - 10 * S - m_iRightLeft) / 4);
    m_aiAuxColumns[2] = m_aiAuxColumns[1] + ((W - 4) - m_iRightLeft) / 2;
    m_aiAuxColumns[3] = m_iRightLeft + std::max(0, ((W - 4) - m_iRightLeft - 10 * F) / 2);
    const int iClass = iGetResolutionClass();
    m_nRiseLabelX = static_cast<int16_t>((S / 2) * 22 + (F / 2) * (iClass == 1 || iClass == 2 ? 16 : 18));
}

void C_StockTickScreen::vLayoutPanels() {
    int iMode = -1;
    switch (m_abState[T_StockTickState::kStripMode]) {
    case 8: iMode = 4; break;
    case 10: iMode = 1; break;
    case 12: iMode = 3; break;
    case 15: iMode = 5; break;
    default: break;
    }
    if (iMode > 0) m_pFrame->m_iMode = iMode;
    m_pFrame->vLayout();
    const int F = m_iF, S = m_iS;
    const int B = m_pFrame->m_iFrameTop - 1;
    m_iContentBottom = B;
    m_iChartTop = 3 * (F / 2 + 1);
    m_iChartBottom = B - 7 * (F / 2) - 3;
    m_iSeparator = m_iChartTop + ((m_iChartBottom - m_iChartTop) / 3) * 2;
    m_iVolumeTop = m_iSeparator + 4;
    m_iQuoteRowY = m_iChartBottom + 6;
    m_iPanelTop = 6;
    m_iEstimateY = B - 20 - F;
    m_iTitleHeight = 6 * S + 10;
    const int H = m_iTitleHeight;
    m_iPanelBottom = ((std::max((m_iEstimateY - 6) * 11 / 16, 14 * F) - H + 6) / F) * F + H;
    m_iOrderTop = m_iPanelBottom + 12;
    m_iOrderBottom = m_iEstimateY - 12;
    m_iRowCapacity = std::clamp((m_iPanelBottom - 6) / F - 2, 8, 12);
}

void C_StockTickScreen::vDrawStockName() {
    const int F = m_iF;
    const int x = (F / 2) * 7;
    const int w = (F / 2) * 8;
    vSetFillStyle(1, 0);
    vDrawBar(x, 0, x + w - 1, F - 1);
    // Eight bytes fit before the cursor read-out.
    std::string s = m_sName;
    if (s.size() > 8) s.resize(8);
    vTextOut(x, 0, s, 14);
}

void C_StockTickScreen::vDrawScreenFrame() {
    const int F = m_iF, S = m_iS;
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetScreenWidth(), iGetScreenHeight() - 1);
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    vDrawStockName();
    vTextOutSize(m_nRiseLabelX, (F - S) / 2, "漲幅", 15, S);
    vSetColor(15);
    for (int h = 1; h <= 3; ++h) {
        vDrawRectangle(m_iChartLeft - h, m_iChartTop - h, m_iChartRight + h, m_iChartBottom + h);
        vDrawRectangle(m_iRightLeft - h, 6 - h, m_iRightRight + h, m_iPanelBottom + h);
        vDrawRectangle(m_iRightLeft - h, m_iOrderTop - h, m_iRightRight + h, m_iOrderBottom + h);
        vDrawLine(m_iChartLeft, m_iSeparator + h, m_iChartRight, m_iSeparator + h);
    }
    static const char* const kLabels[15] = {"買進", "賣出", "成交", "漲跌", "總量", "開盤", "最高", "最低",
                                            "昨收", "昨量", "漲停", "跌停", "均價", "本益", "均量"};
    for (int i = 0; i < 15; ++i)
        vTextOut(m_iQuoteLeft + (i % 5) * 4 * F, m_iQuoteRowY + (i / 5) * F, kLabels[i], 14);
    vTextOut(m_iRightLeft, m_iEstimateY, "估", 14);
    vResetLowerPanelMarks();
    vDrawLowerPanelFrame();
    m_bQuoteShown = false;
    m_bChartRedraw = m_bVolumeRedraw = 1;
    m_pFrame->bUpdate(1);
    m_bTitlePending = 0;
    rStockTickServices().vMarkTickReload();
    m_iShownPrice = m_iShownVolume = -1;
}

int C_StockTickScreen::vInitPV_Mem(C_SHUTTLE* pShuttle) {
    I_StockTickServices& svc = rStockTickServices();
    m_pShuttle = pShuttle;
    m_iClearing = svc.iClearingCounter();

    std::array<uint8_t, 10> ab{};
    if (bReadTaskFileBlock(T_StockTickState::kFileName, ab.data(), ab.size())) {
        T_StockTickState::vNormalise(ab);
        m_abState = ab;
    } else {
        m_abState = T_StockTickState::kDefaults;
        vWriteTaskFileBlock(T_StockTickState::kFileName, m_abState.data(), m_abState.size());
    }
    m_abStateRead = m_abState;
    if (m_iTV) m_abState[T_StockTickState::kScaleMode] = 1;

    vLayoutPanels();
    if (!bAllocPriceVolumeMemory()) {
        iBugOut(0, "vInitPV_Mem() out of memory");
        return 0;
    }
    if (pShuttle) m_tStock = pShuttle->m_CurStock;

    m_iModeCount = svc.bHasOldStyleQuote(m_tStock) ? 4 : 3;
    uint8_t& byPanel = m_abState[T_StockTickState::kLowerPanel];
    byPanel = static_cast<uint8_t>((byPanel + m_iModeCount) % m_iModeCount);

    m_asReference[0] = m_asReference[2] = m_tStock.iGetKind() == 1 ? "4000" : "1000";
    m_asReference[1] = svc.sSectorIndexCode(m_tStock);
    for (int i = 0; i < 3; ++i) m_abReference[i] = !m_asReference[i].empty() && svc.bIndexExists(m_asReference[i]);

    m_pOldCur = svc.pOldCurRecord(m_tStock);
    m_pStored = svc.pOldStoredRecord(m_tStock);
    m_sCode = svc.sCode(m_tStock);
    m_sName = svc.sName(m_tStock);
    const int32_t d = svc.iDecimals(m_tStock);
    m_iDecimals = d > 0 ? d : 2;

    for (int i = 0; i < 2; ++i)
        if (m_abReference[i]) svc.vBackFillIndex(m_asReference[i]);
    return 1;
}

void C_StockTickScreen::vWriteState() {
    vWriteTaskFileBlock(T_StockTickState::kFileName, m_abState.data(), m_abState.size());
}

bool C_StockTickScreen::bAllocPriceVolumeMemory() {
    m_pPrices.reset(new (std::nothrow) int32_t[100]());
    m_pVolumes.reset(new (std::nothrow) int32_t[100]());
    if (!m_pPrices || !m_pVolumes) {
        m_pPrices.reset();
        m_pVolumes.reset();
        return false;
    }
    m_iPvCount = 0;
    return true;
}

void C_StockTickScreen::vReleaseScreenState() {
    m_pPrices.reset();
    m_pVolumes.reset();
    if (m_abState != m_abStateRead) vWriteState();
}

// ---- the update step ------------------------------------------------------------

void C_StockTickScreen::vUpdateTickScreen(bool bForce, bool bReload) {
    I_StockTickServices& svc = rStockTickServices();
    const bool bChanged = svc.bPollTicks();
    if (m_bFirstStep && m_abState[T_StockTickState::kScaleMode] == 1 && m_pOldCur) {
        m_iUpper = m_pOldCur->lUpLimit;
        m_iLower = m_pOldCur->lDownLimit;
        m_bChartRedraw = 1;
    }
    if (bChanged || bForce || m_bFirstStep) {
        if (!bSetupPriceScale()) {
            svc.vClearTickFlags();
            m_bFirstStep = 0;
            return;
        }
        const int32_t n = svc.iTickCount();
        // One new tick is drawn alone; none draws nothing new; anything else
        // (ticks lost or inserted, the first ticks, a reload) redraws all.
        const bool bOneNew = m_iLast >= 0 && n == m_iLast + 2;
        const bool bNoNew = m_iLast >= 0 && n == m_iLast + 1;
        if (bReload || m_bFirstStep || n == 0 || (!bOneNew && !bNoNew)) m_bChartRedraw = m_bVolumeRedraw = 1;
        m_iLast = n - 1;
        vBuildPriceVolumeMemory();
        uint8_t& byCursor = m_abState[T_StockTickState::kCursorLine];
        const uint8_t byShown = byCursor;
        if (byShown) vDrawCursorLine();  // erased while the ticks are drawn
        byCursor = 0;
        if (!(m_bChartRedraw && m_bVolumeRedraw) && bOneNew) vDrawNewestTick();
        const bool bFull = m_bChartRedraw || m_bVolumeRedraw;
        if (m_bChartRedraw && m_bVolumeRedraw) {
            vDrawVolumeScale();
            vDrawChartBackground();
            vDrawAllTicks(17);
        } else if (m_bVolumeRedraw) {
            vDrawVolumeScale();
            vDrawAllTicks(16);
        } else if (m_bChartRedraw) {
            vDrawChartBackground();
            vDrawAllTicks(1);
        }
        m_bChartRedraw = m_bVolumeRedraw = 0;
        byCursor = byShown;
        if (byShown) vDrawCursorLine();
        if (bFull) vDrawCursorInfo();
        vDrawLowerPanel();
        vDrawQuoteValues();
    } else {
        // A new book or best level changes the order book and the ladder
        // without a trade.
        const int iMode = iLowerPanelMode();
        if (iMode == 0 || iMode == 3) vDrawLowerPanel();
    }
    if (m_pOldCur) {
        const T_CUR_STATUS& r = *m_pOldCur;
        const std::array<int32_t, 7> a = {r.lBid, r.lAsk, r.lPrice, r.lTotalVolume, r.lOpen, r.lHigh, r.lLow};
        if (!m_bQuoteShown || a != m_aiQuoteShown) vDrawQuoteValues();
    }
    svc.vClearTickFlags();
    m_bFirstStep = 0;
}

void C_StockTickScreen::vUpdateTickScreenTimed() {
    m_pFrame->bUpdate(0);
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (bDue(dwNow, m_dwReloadNext)) {
        m_dwReloadLast = dwNow;
        m_dwReloadNext = dwNow + kReloadPeriod;
        vUpdateTickScreen(false, true);
        // The quote values follow the record between ticks too.
        vDrawQuoteValues();
    } else {
        vUpdateTickScreen(false, false);
    }
    if (bDue(dwNow, m_dwBackFillNext)) {
        I_StockTickServices& svc = rStockTickServices();
        for (int i = 0; i < 3; ++i)
            if (m_abReference[i]) svc.vBackFillIndex(m_asReference[i]);
        svc.vBackFillStock(m_tStock);
        m_dwBackFillLast = dwNow;
        m_dwBackFillNext = dwNow + kBackFillPeriod;
    }
}

// ---- quote values -----------------------------------------------------------------

void C_StockTickScreen::vDrawQuoteValues() {
    const T_CUR_STATUS* r = m_pOldCur;
    if (!r) return;
    const int F = m_iF, S = m_iS;
    const int x0 = m_iQuoteLeft + 2 * F, y0 = m_iQuoteRowY;
    auto vClear = [&](int c, int row, int w) {
        vSetFillStyle(1, 0);
        vDrawBar(x0 + 4 * F * c, y0 + F * row, x0 + 4 * F * c + w - 1, y0 + F * row + F - 1);
    };
    auto vPrice = [&](int c, int row, int32_t v) {
        vClear(c, row, 2 * F);
        if (v == 999999) vTextOut(x0 + 4 * F * c, y0 + F * row, "市價", c == 0 ? 12 : 11);
        else if (v > 0) N_GUI::vDrawPriceCell(x0 + 4 * F * c, y0 + F * row, v, m_tStock, -1);
    };
    auto vNumber = [&](int c, int row, int32_t v) {
        vClear(c, row, 3 * F);
        char sz[16];
        std::snprintf(sz, sizeof sz, "%d", v);
        vTextOut(x0 + 4 * F * c, y0 + F * row, sz, 15);
    };
    vPrice(0, 0, r->lBid);
    vPrice(1, 0, r->lAsk);
    vPrice(2, 0, r->lPrice);
    vClear(3, 0, 2 * F);
    // The change and its percentage at the "漲幅" label.
    const int xRise = m_nRiseLabelX + (5 * S) / 2;
    vSetFillStyle(1, 0);
    vDrawBar(xRise, (F - S) / 2, xRise + (S / 2) * 6 - 1, (F - S) / 2 + S - 1);
    if (r->lPrice > 0) {
        const int32_t iChange = r->lPrice - (r->lRefPrice > 0 ? r->lRefPrice : r->lPrice);
        N_GUI::vDrawChangeCell(x0 + 4 * F * 3, y0, iChange, m_iDecimals);
        if (r->lRefPrice > 0) N_GUI::vDrawPercentCell(xRise, (F - S) / 2, r->lPrice, r->lRefPrice, S);
    }
    vNumber(4, 0, r->lTotalVolume);
    vPrice(0, 1, r->lOpen);
    vPrice(1, 1, r->lHigh);
    vPrice(2, 1, r->lLow);
    vPrice(3, 1, r->lRefPrice);
    vNumber(4, 1, r->lYestVolume);
    vClear(0, 2, 2 * F);
    if (r->lUpLimit != 999500) vPrice(0, 2, r->lUpLimit);
    vClear(1, 2, 2 * F);
    if (r->lDownLimit != 1) vPrice(1, 2, r->lDownLimit);
    vPrice(2, 2, m_iAveragePrice);
    vClear(3, 2, 2 * F);
    vNumber(4, 2, m_iAverageVolume);
    m_iShownPrice = r->lPrice;
    m_iShownVolume = r->lTotalVolume;
    m_aiQuoteShown = {r->lBid, r->lAsk, r->lPrice, r->lTotalVolume, r->lOpen, r->lHigh, r->lLow};
    m_bQuoteShown = true;
}

// ---- keys and the loop ------------------------------------------------------------

int32_t C_StockTickScreen::iHandleKey(int32_t k) {
    C_SHUTTLE* n = m_pShuttle;
    switch (k) {
    case 0: return -1;
    case KEY_BACKSPACE: {
        const bool bShown = m_abState[T_StockTickState::kCursorLine] != 0;
        if (bShown) vDrawCursorLine();
        vCycleCursorMode();
        const uint8_t byCursor = m_abState[T_StockTickState::kCursorLine];
        m_abState[T_StockTickState::kCursorLine] = 0;
        vDrawChartBackground();
        vDrawVolumeScale();
        vDrawAllTicks(1);
        vDrawAllTicks(16);
        m_abState[T_StockTickState::kCursorLine] = byCursor;
        vDrawCursorLine();
        vDrawCursorInfo();
        return -1;
    }
    case KEY_TAB: vCycleLowerPanelMode(); return -1;
    case KEY_UP:
    case KEY_DOWN: bScrollPriceVolumeList(k); return -1;
    case KEY_ENTER:
    case KEY_SPACE: return 146;
    case KEY_ESC:
        if (n && n->m_iViaCQ != 0 && n->rClassQuoReturn()) return 157;
        if (n && n->rFundamentalsReturn()) return 272;
        return 144;
    case '+':
    case '-': iSetPriceScaleMode(k); return -1;
    case 'L': {
        uint8_t& b = m_abState[T_StockTickState::kStripMode];
        b = (b & 1) ? 12 : b == 12 ? 10 : b == 10 ? 8 : 15;
        return 145;
    }
    case 'W':
        m_abState[T_StockTickState::kOverlay] = static_cast<uint8_t>((m_abState[T_StockTickState::kOverlay] + 1) % 4);
        vDrawCursorLine();
        vDrawChartBackground();
        vDrawAllTicks(1);
        vDrawCursorLine();
        vDrawCursorInfo();
        vWriteState();
        return -1;
    case '\\':
        m_abState[T_StockTickState::kAnnotation] =
            static_cast<uint8_t>((m_abState[T_StockTickState::kAnnotation] + 1) % 3);
        vDrawCursorLine();
        vDrawChartBackground();
        vDrawAllTicks(1);
        vDrawCursorLine();
        vDrawCursorInfo();
        vWriteState();
        return -1;
    case KEY_PGUP:
    case MOUSE_WHEEL_UP:
        return n && n->iNextStockInfo(-1, 0) ? 145 : -1;
    case KEY_PGDN:
    case MOUSE_WHEEL_DOWN:
        return n && n->iNextStockInfo(1, 0) ? 145 : -1;
    case KEY_END:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_RIGHT:
    case K_S_LEFT:
    case K_S_RIGHT: vMoveCursor(k); return -1;
    case KEY_F1 + 1: return 142;  // F2
    case KEY_F1 + 4: return 147;  // F5
    case KEY_F1 + 5: return 148;
    case KEY_F1 + 6: return 150;
    case KEY_F1 + 7: return 172;
    case KEY_F1 + 8: return 173;
    case K_C_B:
        for (int i = 0; i < 3; ++i)
            if (m_abReference[i]) rStockTickServices().vBackFillIndex(m_asReference[i]);
        rStockTickServices().vBackFillStock(m_tStock);
        return -1;
    case K_C_F5: return 351;
    case K_C_F6: return 174;
    case K_C_F10: return 491;
    case K_C_F11: return 280;
    case K_A_F7: return 153;
    case KEY_CLOSING: return 101;
    case KEY_REDRAW: return 145;
    default: break;
    }
    if (k == '.' || (k >= '0' && k <= '9')) {
        if (!n) return -1;
        int32_t iKind = 0;
        const int32_t r = N_Quote::rQuoteBlockServices().iKeyInCommodity(k, *n, iKind);
        return r > 0 ? r : -1;
    }
    // Keys nothing else takes may switch the layout scenario.
    if (N_Frame::bSwitchLayoutScenario(k)) return 116;
    return -1;
}

int32_t C_StockTickScreen::iRun() {
    I_StockTickServices& svc = rStockTickServices();
    vDrawScreenFrame();
    vUpdateTickScreen(true, false);
    svc.vRegisterStock(m_tStock, true);
    svc.vBackFillStock(m_tStock);

    N_System::N_Channel::C_Channel link, reload;
    char szName[32];
    int32_t iOpenGroup = m_iLinkGroup;
    std::snprintf(szName, sizeof szName, "連動機制#%02d", iOpenGroup);
    link.iOpenListener(szName);
    reload.iOpenListener("需要重新Reload的Kernel");

    int32_t r = -1;
    for (;;) {
        vUpdateTickScreenTimed();
        N_GUI::T_GuiEvent ev = N_GUI::vGetEvent();
        // A key script (headless runs) types its next key into an idle pass.
        if (ev.iCode == 0) bOfferScriptedKey();
        int32_t k = ev.iKind == N_GUI::GUI_EVENT_KEY || ev.iKind == N_GUI::GUI_EVENT_MOUSE ? ev.iCode : 0;
        if (rKeyFilterHooks().bCheckExitRequest()) k = KEY_CLOSING;
        if (k == KEY_CHAR_EVENT || k == MOUSE_MOVE) k = 0;
        r = iHandleKey(k);
        if (r == 101) return 101;  // the program is closing: leave at once
        if (m_iLinkGroup != iOpenGroup) {
            link.vClose();
            iOpenGroup = m_iLinkGroup;
            if (iOpenGroup >= 0) {
                std::snprintf(szName, sizeof szName, "連動機制#%02d", iOpenGroup);
                link.iOpenListener(szName);
            }
        }
        while (link.bHasMessage()) link.vPopFront();
        while (reload.bHasMessage()) {
            const std::string s = sFront(reload);
            reload.vPopFront();
            if (!bIsReloadKernel(s)) continue;
            iBugOut(0, "[%s] 異動 走勢圖重畫[%d,%d]", s.c_str(), svc.iClearingCounter(), m_iClearing);
            vDrawScreenFrame();
            vInitPV_Mem(m_pShuttle);
            m_bFirstStep = 1;
            vUpdateTickScreen(true, false);
            vDrawCursorLine();
            vDrawCursorInfo();
        }
        if (r >= 0) break;
    }
    svc.vRegisterStock(m_tStock, false);
    link.vClose();
    reload.vClose();
    return r;
}

// ---- the entry --------------------------------------------------------------------

int32_t RT_Tick(C_SHUTTLE* pShuttle) {
    if (!pShuttle) return 144;
    I_StockTickServices& svc = rStockTickServices();
    const T_CommodityLocator& t = pShuttle->m_CurStock;
    const int32_t iKind = t.iGetKind();
    // Another tick screen's entry, while it is registered; the user stays on
    // the quote main screen until then.
    auto iOther = [&](const char* pszEntry) -> int32_t {
        if (!svc.bHasScreenEntry(pszEntry)) {
            iBugOut(0, "[RT_Tick] %s 尚未開放", pszEntry);
            return 144;
        }
        return svc.iRunScreenEntry(pszEntry);
    };
    if (!t.bIsDynamicKey() && iKind == 6) return 144;
    if (!t.bIsDynamicKey() && iKind == 95) return iOther("iIndexTickScreen");
    if (!t.bIsDynamicKey() && iKind == 112) return iOther("iEmergingTick");
    if (t.bIsDynamicKey()) return svc.bIsFuturesKey(t) ? iOther("RT_TTick") : 144;
    if (!t.bHasRow()) return 144;
    if (iKind == 3 || iKind == 4) return 144;
    if (!svc.bBindTickList(t)) return 144;

    iBugOut(0, "[RT_Tick] IN");
    int32_t iResult = 144;
    try {
        auto p = std::make_unique<C_StockTickScreen>();
        if (p->vInitPV_Mem(pShuttle)) {
            p->vComputeCdpLevels();
            iResult = p->iRun();
            const int32_t n = p->m_iLast + 1;
            iBugOut(0, "[RT_Tick] %s 走勢筆數[%d] 最後成交[%d]", p->m_sCode.c_str(), n,
                    n > 0 ? p->tTick(p->m_iLast).lDeal : 0);
        }
        p->vReleaseScreenState();
        p.reset();
    } catch (const std::exception& e) {
        iBugOut(0, "[Exception] RT_Tick() %s", e.what());
        iResult = 144;
    }
    svc.vStopTickList();
    iBugOut(0, "[RT_Tick] OUT");
    return iResult;
}

void vRegisterTickScreens() {
    vRegisterEntry("RT_Tick", [](T_EntryCall&) {
        if (!bScreenShuttleReady()) rScreenShuttle().bInit();
        return RT_Tick(&rScreenShuttle());
    });
}
