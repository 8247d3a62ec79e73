/*
 * Runs the international-finance tick board: a two-pane price and volume chart over two rows of
 * current values, with a cursor readout and the screen frame's lower panel. A visit builds
 * everything in bInit, loops in iRun until some handler yields a nonzero screen code, and ends in
 * vTeardown, which saves the settings. Handlers don't rebuild the board in place: a change of
 * commodity or lower panel is put in the navigator or the saved record, and the board's own code
 * is returned so that the screen is entered afresh. Timers, reload notices and link messages are
 * polled in the same loop.
 */
#include "screens/indextick/IntlFinanceTickBoard.h"

#include "decode/MarketStats.h"
#include "decode/SecondsCount.h"
#include "display/DrawApi.h"
#include "display/InfoPopup.h"
#include "display/InputQueue.h"
#include "feed/TickReqManger.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "frame/KeyinID.h"
#include "frame/LayoutScenario.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "gui/GuiEvent.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "screens/indextick/TickListScreen.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/FutureTickTrend.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickChart.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kStateFile[] = "INDTICK.DAT";
PFN_RunBoardMenu g_pfnMenu = nullptr;

int32_t iKey(const char* psz) { return iKeyNameToCodeSafe(psz); }

// The second test covers the 32-bit millisecond counter wrapping past zero: with a deadline of
// 0xFFFFFFF0 and a counter of 0x00000005 the plain comparison fails, but the top digits 0 and F
// show that the deadline has passed.
bool bDue(uint32_t dwNow, uint32_t dwDue) { return dwNow >= dwDue || ((dwNow >> 28) == 0 && (dwDue >> 28) == 0xF); }

// Turns the digits among the last k characters into the compact glyphs that stand for decimals
// without a point. The glyph codes lie 0x20 below the digits, so "12345" with k = 2 ends in the
// bytes 0x14 and 0x15. Blanks and signs in that range are left alone, and a k beyond the length
// stops at the first character.
std::string sCompactTail(std::string s, int k) {
    for (int i = 0; i < k && i < static_cast<int>(s.size()); ++i) {
        char& c = s[s.size() - 1 - static_cast<size_t>(i)];
        if (c >= '0' && c <= '9') c = static_cast<char>(c - 0x20);
    }
    return s;
}

// Shows the full menu as a modal call, or the short one as a popup at x, y, and returns the chosen
// item's key name. A cancelled full menu gives an empty string, which the callers take as no key.
std::string sShowMenu(const std::string& sText, bool bFull, int32_t x, int32_t y) {
    if (bFull) {
        N_PopMenu::T_PopMenuCall call(sText);
        return call.bRun(2, 0, nullptr) ? call.m_sReturn : std::string();
    }
    N_PopMenu::T_PopMenuHolder holder;
    holder.m_pWindow->m_tReader.bParse(sText);
    return N_PopMenu::sShowPopupMenu(holder, x, y, sText);
}

}  // namespace

// ---- state file and texts -----------------------------------------------------------------

uint16_t wIndTickWidthMode(uint16_t w) { return w == 3 ? 3 : 0; }

// Starts from the defaults, so a missing file still leaves a usable state; the result tells only
// whether the file could be opened.
bool bReadIndTickState(T_IndTickState& t) {
    t = T_IndTickState();
    FILE* f = N_Platform::pOpenFile(sTaskFile(kStateFile), "rb");
    if (!f) return false;
    uint8_t ab[sizeof(T_IndTickState)] = {};
    const size_t n = std::fread(ab, 1, sizeof ab, f);
    std::fclose(f);
    // A short file fills only its own bytes.
    std::memcpy(&t, ab, n);
    return true;
}

// The state is written as the raw bytes of the struct, so its layout is the file format: a changed
// or moved field alters the meaning of files already on disk.
bool bWriteIndTickState(const T_IndTickState& t) {
    // While a layout reload is pending nothing is written, so this visit's state does not replace
    // the file in the meantime.
    if (N_Frame::bLayoutReloadPending()) return false;
    FILE* f = N_Platform::pOpenFile(sTaskFile(kStateFile), "wb");
    if (!f) return false;
    const bool b = std::fwrite(&t, 1, sizeof t, f) == sizeof t;
    // The close comes first in the condition so that it happens even after a short write; success
    // needs both the full write and a clean close.
    return std::fclose(f) == 0 && b;
}

// Formats a scaled integer as exactly seven characters with its last k digits compact. The zero
// padding to k + 1 digits keeps a digit before the decimals: 5 with k = 2 becomes "005", then four
// blanks are put in front. A longer number loses its tail: 123456789 with k = 3 is cut to
// "1234567", and k drops by the two lost digits to 1, so only the final 7 is compact.
std::string sIntlBoardPrice(int32_t v, int k) {
    if (k < 0 || k > 9) k = 0;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%0*ld", k + 1, static_cast<long>(v));
    std::string s(sz);
    if (s.size() > 7) {
        // Cut to 7; the compact digits go with the excess.
        k = std::max(0, k - static_cast<int>(s.size() - 7));
        s.resize(7);
    }
    if (s.size() < 7) s.insert(0, 7 - s.size(), ' ');
    return sCompactTail(s, k);
}

// Gives sign, text and colour of the change from reference r to price p. A price of 10050 against
// 10000 with k = 2 gives '+', colour 12 and "050" behind four blanks. It returns false and leaves
// the outputs untouched when either value is not positive or both are equal, so the caller must
// blank the cell itself.
bool bIntlBoardChange(int32_t p, int32_t r, int k, char& cSign, std::string& s, int& iColour) {
    if (p <= 0 || r <= 0 || p == r) return false;
    cSign = p > r ? '+' : '-';
    iColour = p > r ? 12 : 11;
    const int64_t d = p > r ? int64_t(p) - r : int64_t(r) - p;
    s = sIntlBoardPrice(static_cast<int32_t>(std::min<int64_t>(d, INT32_MAX)), k);
    return true;
}

// Moves a position around a list of n entries, wrapping at both ends. The added n corrects the
// negative remainder of C++: from 0 with n = 5 and step -1, (-1 % 5 + 5) % 5 is 4. A position
// outside the list counts as 0, and an empty list returns the position unchanged.
int iIntlBoardStep(int i, int n, int iStep) {
    if (n <= 0) return i;
    if (i < 0 || i >= n) i = 0;
    return ((i + iStep) % n + n) % n;
}

void vSetIntlBoardMenuRunner(PFN_RunBoardMenu pfn) { g_pfnMenu = pfn; }

// ---- the board -----------------------------------------------------------------------------

C_IntlFinanceTickBoard::C_IntlFinanceTickBoard(C_SHUTTLE* pNavigator)
    : m_pNavigator(pNavigator), m_pChart(std::make_unique<N_ChartGUI::C_NTickChart>()),
      m_pCur(std::make_unique<N_ApKernel::C_CurStatus>()), m_pTick(std::make_unique<N_ApKernel::C_Tick>()),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()), m_pRecord(std::make_unique<C_ReadWrite_SCREEN>()),
      m_pReload(std::make_unique<N_System::N_Channel::C_Channel>()),
      m_pLink(std::make_unique<N_System::N_Channel::C_Channel>()) {
    // An index of -1 marks a field that is not available; vDrawValues skips such fields.
    for (int& i : m_aiField) i = -1;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwBackFillDue = dwNow + kBackFillMs;
    // The values are due at once, so the first pass of iRun draws them; the back-fill waits a full
    // period because bInit requests one itself.
    m_dwValuesDue = dwNow;
    m_dwFuturesDue = dwNow + kFuturesMs;
}

C_IntlFinanceTickBoard::~C_IntlFinanceTickBoard() {
    m_pReload->vClose();
    m_pLink->vClose();
    // The chart's panes were bound to the commodity by raw pointer, so the chart is destroyed
    // before the commodity.
    m_pChart.reset();
    m_pCommodity.reset();
}

// Prepares one visit and returns false when the settings record, the navigator or the commodity is
// unusable; iIntlFinanceTickBoard then goes to 471 without entering iRun. The order matters:
// settings before the frame, the frame before the chart's rectangle, the commodity before the
// panes.
bool C_IntlFinanceTickBoard::bInit() {
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1);
    T_PackedScreen packed{};
    if (!m_pRecord->bReadSetting() || !m_pRecord->bToPacked(&packed)) {
        iBugOut(0, "[國際金融走勢圖]讀取報價畫面紀錄失敗");
        return false;
    }
    int32_t g = 0;
    if (bLoadLinkSettings(g)) m_iLinkGroup = g;
    bReadIndTickState(m_tState);
    m_tState.wWidthMode = wIndTickWidthMode(m_tState.wWidthMode);
    // The lower panel's choice comes from the screen record and overrides the one just read from
    // the state file, so the record has the last word.
    m_tState.byDisplay = packed.lower_flag;
    m_byPackedFlags = packed.lower_flag;
    // The frame's mode must be set before its layout, and the layout must precede the chart's
    // rectangle, because the chart's bottom is measured up from m_iFrameTop.
    m_pFrame->m_iMode = iTickListFrameMode(m_tState.byDisplay);
    m_pFrame->vLayout();
    const int fs = iGetFontSize() > 0 ? iGetFontSize() : 16, W = iGetScreenWidth();
    m_iFs = fs;
    const int iBottom = m_pFrame->m_iFrameTop > 0 ? m_pFrame->m_iFrameTop : iGetScreenHeight();
    m_iChartLeft = 0;
    m_iChartTop = fs * 3 / 2;
    m_iChartRight = W - 2;
    // Leaves room for two rows of values between the chart and the frame. With a font size of 16
    // and the frame top at 440 the chart ends at 405 and the rows cover 406 to 437.
    m_iChartBottom = iBottom - 2 * fs - 3;
    m_iValueTop = m_iChartBottom + 1;
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    c.vSetPaneCount(2);
    c.vBindMasterPane();
    c.vSetRect(m_iChartLeft, m_iChartTop, m_iChartRight - m_iChartLeft, m_iChartBottom - m_iChartTop);
    c.iSetScaleOption(m_tState.wWidthMode != 0 ? "交易盤寬度" : "自動寬度", -1);
    const int iActive = m_pRecord->active == 1 ? 1 : 0;
    m_iPosition = m_pRecord->blocks[iActive].cur_pos;
    if (!m_pNavigator) return false;
    // The key is copied before the navigator's list type and current stock are set below, so the
    // board keeps the commodity it was entered with.
    std::memcpy(m_tKey.abyKey, m_pNavigator->m_CurStock.tKey.abyKey, 4);
    // Without the lookup manager or this kernel the key list stays empty; the board still works,
    // but PGUP and PGDN do nothing.
    if (N_ApKernel::C_ApKernel* pManager = N_ApKernel::pGetLookupManager())
        if (N_ApKernel::C_Kernel* k = pManager->pFindKernel("國際金融")) k->vGetAllKeys(m_vKeys, "", "");
    m_pNavigator->iSetListType(16);
    T_CommodityLocator loc;
    loc.vSetKey(m_tKey);
    m_pNavigator->iSetCurStockKey(loc);
    m_pCommodity = std::make_unique<C_Commodity>(m_tKey);
    if (!m_pCommodity->bIsValid()) {
        iBugOut(0, "[國際金融走勢圖]商品[%s]無法建立", T_StockInfoKeys::sKeyText(m_tKey).c_str());
        return false;
    }
    // A current commodity missing from the list counts as position 0.
    m_iPosition = 0;
    for (size_t i = 0; i < m_vKeys.size(); ++i)
        if (std::memcmp(m_vKeys[i].abyKey, m_tKey.abyKey, 4) == 0) m_iPosition = static_cast<int>(i);
    m_pCommodity->oGetTick(*m_pTick, nullptr);
    m_pCommodity->oGetCurStatus(*m_pCur);
    // The order must match the F_ constants, since the same number picks the name here and the
    // cached index in m_aiField. Caching spares vDrawValues a search by name on each refresh.
    static const char* const kNames[F_COUNT] = {"參考價", "委買價一", "委賣價一", "成交價", "總成交量",
                                                "開盤價", "最高價",   "最低價",   "未平倉量", "小數位數"};
    for (int i = 0; i < F_COUNT; ++i) m_aiField[i] = m_pCur->bIsReady() ? m_pCur->iGetIndexByName(kNames[i]) : -1;
    // The panes are bound first: binding sets a pane's items up anew.
    c.vBindPaneCommodity(0, m_pCommodity.get(), nullptr);
    c.vBindPaneCommodity(1, m_pCommodity.get(), nullptr);
    if (c.m_vPanes.size() >= 2) {
        N_ChartGUI::T_TickChartPane& p0 = *c.m_vPanes[0];
        N_ChartGUI::T_TickChartPane& p1 = *c.m_vPanes[1];
        p0.iSetDataItem("同日TICK");
        p1.iSetDataItem("同日TICK");
        p0.iSetDataItem("成交價");
        c.vSetPaneGraphStyle("單折線圖", 0);
        p1.iSetDataItem("成交量");
        c.vSetPaneGraphStyle("柱狀圖", 1);
        p0.iSetLineNames("黃");
        p1.iSetLineNames("亮紅");
        p0.iSetDataItem("同日TICK");
        p1.iSetDataItem("同日TICK");
    }
    for (const char* psz : {"平均刻度", "最高最低模式"}) c.iSetScaleOption(psz, -1);
    c.iSetScaleOption(m_tState.wWidthMode != 0 ? "交易盤寬度" : "自動寬度", -1);
    c.iSetCursorOption("顯示Y軸刻度", -1);
    // The options are set pane by pane: pane 0, the price, shows yesterday's close and no X scale,
    // while pane 1, the volume, shows the X scale and no close.
    c.iSetCursorOption("顯示昨收", 0);
    c.iSetCursorOption("不顯示X軸刻度", 0);
    c.iSetCursorOption("不顯示昨收", 1);
    c.iSetCursorOption("顯示X軸刻度", 1);
    // The range is set before the first back-fill is requested, so the tick data is already on the
    // same-day range at that point.
    if (N_ApKernel::T_TickData* d = m_pTick->pGetData()) d->vSetRange("同日TICK");
    vBackFill(false);
    m_pFrame->bUpdate(1);
    return true;
}

// Asks for missing ticks, in the normal way at the start and on the timer, in the forced way for
// Ctrl+B. Nothing is requested while the tick object is not usable.
void C_IntlFinanceTickBoard::vBackFill(bool bForced) {
    if (m_pTick && m_pTick->bIsUsable()) m_pTick->vForEachTickData(bForced ? "強迫回補" : "正常回補");
}

// Draws one cell and records its latest text and colour under the cell's name, replacing the
// earlier record. A positive iClear blanks that many pixels first, which a changing value needs so
// that old characters don't show through; 0 is for callers that have cleared the area themselves
// or draw on a blank one.
void C_IntlFinanceTickBoard::vPut(const char* pszWhat, int x, int y, const std::string& s, int iColour, int iClear) {
    if (iClear > 0) {
        vSetFillStyle(1, 0);
        vDrawBar(x, y, x + iClear - 1, y + m_iFs - 1);
    }
    vTextOut(x, y, s, static_cast<uint32_t>(iColour));
    for (T_Drawn& d : m_vDrawn)
        if (d.sWhat == pszWhat) {
            d.sText = s;
            d.iColour = iColour;
            return;
        }
    m_vDrawn.push_back({pszWhat, s, iColour});
}

// Colours by comparison with the reference price: 12 above, 11 below, 15 when equal. m_iReference
// and m_iDecimals must therefore be current before the call, which is why vDrawValues reads both
// first.
void C_IntlFinanceTickBoard::vPrice(const char* pszWhat, int x, int y, int32_t v) {
    const int iColour = v == m_iReference ? 15 : v > m_iReference ? 12 : 11;
    // The cell is the text's seven half-width characters, so the labels
    // beside it stay.
    vPut(pszWhat, x, y, sIntlBoardPrice(v, m_iDecimals), iColour, m_iFs * 7 / 2);
}

// Paints what stays for the visit, then the chart and a first full set of values. The name comes
// from the current status when its fields were found, otherwise from the commodity.
void C_IntlFinanceTickBoard::vDrawStatic() {
    const int fs = m_iFs;
    N_Frame::vDrawLogoBox(m_tLogo, 0, 0, 0);
    std::string sName = m_pCur && m_aiField[0] >= 0 ? m_pCur->sGetTextByIndex(m_pCur->iGetIndexByName("名稱"), "") : "";
    if (sName.empty() && m_pCommodity) sName = m_pCommodity->sGetName();
    sName = sShortenedText(sName, 36);
    vPut("名稱", fs * 7 / 2, 1, sName, 14, 0);
    static const char* const kRows[2][5] = {{"買進", "賣出", "成交", "漲跌", "成交量"},
                                            {"開盤", "最高", "最低", "昨收", "未平倉"}};
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 5; ++i)
            vTextOut(fs * 3 / 2 + i * fs * 11 / 2, m_iValueTop + r * fs, kRows[r][i], 14);
    m_pChart->vDraw();
    // Set before the call because vDrawValues clears it only after really drawing. If the status
    // is not ready yet the flag survives, and a later pass of iRun draws all the cells rather than
    // just the changed ones.
    m_bFirstDraw = true;
    vDrawValues(true);
}

// Redraws the cells whose fields changed, or all of them with bAll. Decimals and reference are
// taken first because the price cells depend on them for text and colour.
void C_IntlFinanceTickBoard::vDrawValues(bool bAll) {
    if (!m_pCur || !m_pCur->bIsReady()) return;
    const int fs = m_iFs;
    auto bChanged = [&](int f) { return m_aiField[f] >= 0 && (m_pCur->bGetFieldToDataSet(m_aiField[f]) || bAll); };
    auto iValue = [&](int f) { return m_aiField[f] >= 0 ? m_pCur->iGetInt32ByIndex(m_aiField[f]) : 0; };
    if (m_aiField[F_DECIMALS] >= 0) {
        const int32_t d = iValue(F_DECIMALS);
        // A count outside 0 to 9 is taken as 0, the same range sIntlBoardPrice accepts.
        m_iDecimals = d >= 0 && d <= 9 ? d : 0;
    }
    // Kept in a variable, like bPrice below, because two cells depend on it: yesterday's close and
    // the change.
    const bool bRef = bChanged(F_REF);
    m_iReference = iValue(F_REF);
    // The fifth column starts one font size further right because its labels have three characters
    // instead of two: at size 16 the label runs from 376 to 423 and the value starts at 424.
    auto x = [&](int i) { return fs * 7 / 2 + i * fs * 11 / 2 + (i == 4 ? fs : 0); };
    const int y1 = m_iValueTop, y2 = m_iValueTop + fs;
    if (bChanged(F_BID)) vPrice("買進", x(0), y1, iValue(F_BID));
    if (bChanged(F_ASK)) vPrice("賣出", x(1), y1, iValue(F_ASK));
    const bool bPrice = bChanged(F_PRICE);
    if (bPrice) vPrice("成交", x(2), y1, iValue(F_PRICE));
    if (bPrice || bRef) {
        char cSign = 0;
        std::string s;
        int iColour = 15;
        const int xc = x(3);
        vSetFillStyle(1, 0);
        // Cleared here rather than by vPut, since the cell must also go blank when there is no
        // change to show.
        vDrawBar(xc, y1, xc + fs * 7 / 2 - 1, y1 + fs - 1);
        if (bIntlBoardChange(iValue(F_PRICE), m_iReference, m_iDecimals, cSign, s, iColour)) {
            // The sign stands before the digits inside the seven characters.
            const size_t i = s.find_first_not_of(' ');
            // The sign replaces the last blank before the digits, which keeps the width at seven:
            // four blanks and "050" become three blanks and "+050".
            std::string sCell = s;
            if (i != std::string::npos && i > 0) sCell[i - 1] = cSign;
            else sCell = std::string(1, cSign) + s.substr(1);
            vPut("漲跌", xc, y1, sCell, iColour, 0);
        } else {
            vPut("漲跌", xc, y1, "", 15, 0);
        }
    }
    char sz[32];
    if (bChanged(F_VOLUME)) {
        std::snprintf(sz, sizeof sz, "%7ld", static_cast<long>(iValue(F_VOLUME)));
        vPut("成交量", x(4), y1, sz, 15, fs * 9 / 2);
    }
    if (bChanged(F_OPEN)) vPrice("開盤", x(0), y2, iValue(F_OPEN));
    if (bChanged(F_HIGH)) vPrice("最高", x(1), y2, iValue(F_HIGH));
    if (bChanged(F_LOW)) vPrice("最低", x(2), y2, iValue(F_LOW));
    if (bRef) vPrice("昨收", x(3), y2, m_iReference);
    // A zero open interest is not drawn, so a commodity without one keeps an empty cell.
    if (bChanged(F_OI) && iValue(F_OI) != 0) {
        std::snprintf(sz, sizeof sz, "%7ld", static_cast<long>(iValue(F_OI)));
        vPut("未平倉", x(4), y2, sz, 15, fs * 9 / 2);
    }
    m_bFirstDraw = false;
}

// Shows time, price and volume of the tick under the chart's cursor. m_iCursorShown remembers the
// index on display, so nothing is redrawn while the cursor rests, and the area is wiped once when
// the cursor disappears.
void C_IntlFinanceTickBoard::vDrawCursorLine() {
    const int fs = m_iFs, x = 9 * fs, y = 2;
    const int i = m_pChart->iGetCursorIndex();
    if (i < 0) {
        if (m_iCursorShown >= 0) {
            vSetFillStyle(1, 0);
            vDrawBar(x, y, x + fs * 27 / 2 - 1, y + fs + 1);
        }
        m_iCursorShown = -1;
        return;
    }
    if (i == m_iCursorShown || !m_pTick->bIsUsable()) return;
    m_iCursorShown = i;
    int32_t t = 0, p = 0, v = 0;
    {
        // The pass spans both the count check and the row read; the values are copied out so that
        // the drawing happens after it has ended.
        N_ChartGUI::C_TickPass pass(m_pTick.get());
        if (i >= m_pTick->iGetCount()) return;
        const N_ApKernel::C_TickRow r = m_pTick->oGetRow(i);
        t = r.iGetInt32ByName("時間");
        p = r.iGetInt32ByName("成交價");
        v = r.iGetInt32ByName("成交量");
    }
    vSetFillStyle(1, 0);
    vDrawBar(x, y, x + fs * 27 / 2 - 1, y + fs + 1);
    T_PacketDate d{};
    T_PacketTime tm{};
    // The time is widened to 64 bits before the addition, so the sum cannot overflow.
    vSecondsToDateTime(static_cast<int64_t>(t) + 46800, d, tm);
    char sz[48];
    std::snprintf(sz, sizeof sz, "%02d/%02d %02d:%02d:%02d", d.byMonth, d.byDay, tm.byHour, tm.byMinute, tm.bySecond);
    vPut("游標時間", x, y, sz, 15, 0);
    // The price goes before the volume: its cleared cell runs from 7 to 10.5 font sizes, and the
    // volume starts at 10, so the reverse order would wipe the volume's first character.
    vPrice("游標成交", x + 7 * fs, y, p);
    if (v != 0) {
        std::snprintf(sz, sizeof sz, "%7ld", static_cast<long>(v));
        vPut("游標量", x + 10 * fs, y, sz, 15, 0);
    }
}

// Draws the commodity's input code in the bottom right corner, once a visit. The box is seven
// half-width characters wide, 56 pixels at size 16, and the code is cut to seven bytes to fit.
// iRun calls it after the frame's update, so it lies on top of the frame.
void C_IntlFinanceTickBoard::vDrawCodeBox() {
    if (m_bCodeDrawn) return;
    m_bCodeDrawn = true;
    const int fs = m_iFs, h = fs / 2, W = iGetScreenWidth(), H = iGetScreenHeight();
    const int x1 = W - 7 * h - 1, y1 = H - fs - 1;
    vSetFillStyle(1, 1);
    vDrawBar(x1, y1, W - 2, H - 2);
    const int i = m_pCur && m_pCur->bIsReady() ? m_pCur->iGetIndexByName("輸入碼") : -1;
    const std::string s = i >= 0 ? m_pCur->sGetTextByIndex(i, "") : (m_pCommodity ? m_pCommodity->sGetCode() : "");
    vTextOut(x1 + 1, y1, s.substr(0, 7), 15);
}

// Answers a notice from the reload channel with the screen to go to, or 0 to ignore it. Returning
// the board's own code reopens it, which reads everything again.
int32_t C_IntlFinanceTickBoard::iOnReloadNotice(const std::string& s) {
    if (N_Platform::bBig5EqualNoCase(s, "例外開收盤時間表異動")) {
        iBugOut(0, "國際金融Tick走勢圖(C_F8)Reload");
        return SCREEN_INTL_FINANCE_TICK_BOARD;
    }
    if (N_Platform::bBig5EqualNoCase(s, "台指期貨,手動清盤")) {
        iBugOut(0, "★國際金融走勢圖收到[%s]回報價★", s.c_str());
        return SCREEN_QUOTE_MAIN;
    }
    return 0;
}

// Accepts "走勢畫面,<screen>,<code>" or the four-field form with a numeric id and a name. The screen
// must be all digits, and the commodity must prove valid before the navigator is touched; a
// message failing either test gives 0 and the board stays.
int32_t C_IntlFinanceTickBoard::iFollowLink(const std::string& sText) {
    const std::vector<std::string> v = vSplitLinkFields(sText);
    if (!m_pNavigator || v.size() < 3 || v[0] != "走勢畫面" || v[1].empty() ||
        v[1].find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const int32_t iCode = std::atoi(v[1].c_str());
    if (v.size() == 3) {
        // Unlike the other tick screens, no comparison with the current commodity.
        C_Commodity c(v[2].c_str());
        if (!c.bIsValid()) return 0;
        m_pNavigator->iSetCurStockKey(c.rLocator());
        // Keeps iRun from broadcasting at the end of the visit, so that a commodity received from
        // a linked window is not sent out again.
        m_bFollowedLink = true;
        return iCode;
    }
    if (v.size() == 4 && !v[2].empty() && v[2].find_first_not_of("0123456789") == std::string::npos) {
        T_NameID id;
        id.iID = std::atoi(v[2].c_str());
        id.sName = v[3];
        C_Commodity c(id);
        if (!c.bIsValid()) return 0;
        m_pNavigator->vSetCurId(T_IdText(id.iID, id.sName));
        m_bFollowedLink = true;
        return iCode;
    }
    return 0;
}

// Moves only the position and the navigator; the chart and values still belong to the old
// commodity, so the caller must end the visit with the board's own code. False means there is no
// list or no navigator.
bool C_IntlFinanceTickBoard::bStep(int iStep) {
    const int n = static_cast<int>(m_vKeys.size());
    if (n == 0 || !m_pNavigator) return false;
    m_iPosition = iIntlBoardStep(m_iPosition, n, iStep);
    T_CommodityLocator loc;
    loc.vSetKey(m_vKeys[static_cast<size_t>(m_iPosition)]);
    m_pNavigator->iSetCurStockKey(loc);
    return true;
}

// Announces the navigator's commodity, not m_tKey, because after a step or a typed code the
// navigator already holds the new one. It goes out on channel 00 whatever group the board listens
// to.
void C_IntlFinanceTickBoard::vBroadcast() {
    if (!g_tConfig.bQuoControl || !m_pNavigator) return;
    const std::string s = "技術分析," + T_StockInfoKeys::sKeyText(m_pNavigator->m_CurStock.tKey);
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster("連動機制#00");
    // The extra byte sends the terminating null along with the text.
    out.iSend(s.c_str(), static_cast<int>(s.size()) + 1);
    out.vClose();
}

// Builds the text for the F1 menu or the right-button menu, with the present link group passed
// along. The first string of a row is the key name the menu returns, and iOnScreenKey turns it
// back into a key code, so each selectable row needs a name that iKey knows.
std::string C_IntlFinanceTickBoard::sBuildMenu(bool bFull) const {
    using R = N_Frame::T_HelpMenuRow;
    constexpr auto row = [](const char* pszKey, const char* pszText) { return R{pszKey, pszKey, pszText}; };
    static const R kFull[] = {
        N_Frame::oHelpTextMenu("主畫面"),
        row("ESC", "返回"),
        row("F3", "自選股報價畫面"),
        row("F4", "上市股票報價"),
        row("A_F7", "國際重要指數"),
        row("F8", "日線技術分析"),
        row("F9", "分線技術分析"),
        N_Frame::kHelpEndTextMenu,
        N_Frame::oHelpTextMenu("報價"),
        row("SPACE", "個股分時明細"),
        N_Frame::kHelpEndTextMenu,
        N_Frame::oHelpTextMenu("時間刻度"),
        row("+", "時間刻度放大"),
        row("-", "時間刻度縮小"),
        row("TAB", "時間刻度切換"),
        N_Frame::kHelpEndTextMenu,
        N_Frame::oHelpTextMenu("設定"),
        N_Frame::oHelpTextMenu("游標移動"),
        row("LEFT", "游標左移"),
        row("RIGHT", "游標右移"),
        row("S_LEFT", "游標快速左移"),
        row("S_RIGHT", "游標快速右移"),
        row("HOME", "游標左移到第一筆"),
        row("END", "游標右移到最後一筆"),
        N_Frame::kHelpEndTextMenu,
        row("L", "指數及新聞列切換"),
        row("C_B", "補傳即時資料"),
        N_Frame::oHelpRows(kTickLinkKeyRows),
        N_Frame::kHelpEndTextMenu,
        N_Frame::oHelpTextMenu("重要資訊"),
        row("C_N", "即時新聞總覽"),
        row("S_F11", "進階基本分析Web"),
        row("C_I", "產業總覽(加值)"),
        row("S_F1", "交易所公告"),
        row("S_F2", "交易所緊急公告"),
        N_Frame::kHelpEndTextMenu,
        N_Frame::oHelpTextMenu("產品交流"),
        row("HIDE_KEY_TEACHINGWEBSITE", "線上教學"),
        row("HIDE_KEY_TARNFBWEBSITE", "產品交流FB"),
        row("HIDE_KEY_INVEST_NOTE", "投資筆記"),
        N_Frame::kHelpEndTextMenu,
    };
    static const R kShort[] = {
        row("ESC", "返回"),
        row("F4", "上市股票報價"),
        row("F8", "技術分析"),
        row("A_F7", "國際重要指數"),
        row("SPACE", "分時價量明細"),
        N_Frame::oHelpSeparator("\t", N_Frame::E_HelpMenuRow::SeparatorPair),
        row("L", "指數及新聞列切換"),
        row("C_B", "即時資料補送"),
        N_Frame::oHelpRows(kTickLinkKeyRows),
        row("C_N", "即時新聞總覽"),
        row("S_F1", "交易所公告"),
        row("S_F2", "交易所緊急公告"),
        N_Frame::oHelpSeparator("\t", N_Frame::E_HelpMenuRow::SeparatorPair),
        row("PGUP", "上一筆商品"),
        row("PGDN", "下一筆商品"),
        {"", "左右鍵", "游標移動"},
        {"", "Shift+左右鍵", "游標快速移動"},
        row("HOME", "游標移至第一筆(最左)"),
        row("END", "游標最後一筆(最右)"),
    };
    return bFull ? sTickScreenMenu(kFull, m_iLinkGroup) : sTickScreenMenu(kShort, m_iLinkGroup);
}

// The chart's width, cursor and lower pane; the next commodity.
int32_t C_IntlFinanceTickBoard::iOnChartKey(int32_t k) {
    auto chart = [&](int32_t c) {
        N_GUI::T_GuiEvent e;
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = c;
        m_pChart->vOnKey(&e);
        return 0;
    };
    switch (k) {
    case KEY_TAB:
        // No save flag is needed for the width: vTeardown writes the state file at the end of each
        // visit.
        m_tState.wWidthMode = m_tState.wWidthMode == 0 ? 3 : 0;
        m_pChart->iSetScaleOption(m_tState.wWidthMode != 0 ? "交易盤寬度" : "自動寬度", -1);
        m_pChart->vDraw();
        return 0;
    case '+':
    case '-':
    case KEY_END:
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_SHIFT | KEY_LEFT:
    case KEY_SHIFT | KEY_RIGHT: return chart(k);
    case 'L':
    case 'l':
        // The lower panel changes the frame's height and with it the chart's rectangle, both
        // worked out in bInit, so the board is reopened; m_bKeySave makes vTeardown store the
        // choice that bInit will read.
        m_tState.byDisplay = byNextTickListLower(m_tState.byDisplay);
        m_bKeySave = true;
        return SCREEN_INTL_FINANCE_TICK_BOARD;
    case KEY_PGUP:
    case KEY_PGDN:
        // The visit's end with 473 broadcasts the new commodity.
        if (!bStep(k == KEY_PGDN ? 1 : -1)) return 0;
        m_bKeySave = true;
        return SCREEN_INTL_FINANCE_TICK_BOARD;
    default: break;
    }
    return kKeyNotTaken;
}

// The menus, the mouse on the frame and the keys that lead to another screen.
int32_t C_IntlFinanceTickBoard::iOnScreenKey(int32_t k, int32_t x, int32_t y) {
    // Changes the quote type through a separate record object. m_bKeySave stays false for the keys
    // using it, so vTeardown does not write the older copy in m_pRecord over this change.
    auto quoteType = [&](uint8_t by) {
        C_ReadWrite_SCREEN rw;
        rw.bReadSetting();
        rw.bSetQuoType(by);
        rw.bSaveSetting();
    };
    // Puts the board's own commodity back into the navigator, so that the day and minute charts
    // open on what is shown here.
    auto current = [&]() {
        if (!m_pNavigator) return;
        m_pNavigator->iSetListType(16);
        T_CommodityLocator loc;
        loc.vSetKey(m_tKey);
        m_pNavigator->iSetCurStockKey(loc);
    };
    switch (k) {
    case KEY_ENTER:
    case KEY_SPACE:
        m_bKeySave = true;
        // The tick list is handed the board's commodity through the navigator's second key.
        if (m_pNavigator) m_pNavigator->m_tSecondKey = m_tKey;
        return SCREEN_INDEX_TICK_LIST;
    case KEY_ESC: return SCREEN_QUOTE_MAIN;
    case KEY_F1: {
        const std::string s = (g_pfnMenu ? g_pfnMenu : sShowMenu)(sBuildMenu(true), true, -1, -1);
        const int32_t c = s.empty() ? 0 : iKey(s.c_str());
        // The choice is posted to the input queue and handled on a later pass of the loop, whereas
        // the right-button menu below passes its choice straight to iOnKey.
        if (c > 0) bPostKey(c, 0);
        return 0;
    }
    case MOUSE_RBUTTON_DOWN:
        // Loops only for the item that asks for the menu to be shown again; any other choice, or
        // none, leaves it.
        for (;;) {
            const std::string s = (g_pfnMenu ? g_pfnMenu : sShowMenu)(sBuildMenu(false), false, x, y);
            if (s == "重新顯示選單") continue;
            const int32_t c = s.empty() ? 0 : iKey(s.c_str());
            return c > 0 ? iOnKey(c, x, y) : 0;
        }
    case MOUSE_LBUTTON_DBLCLK: {
        // A positive hit is a screen code to go to. Otherwise the logo acts as F1, a hit of 0
        // opens the news, and the rest of the screen acts as F8.
        const int h = m_pFrame->iHitTest(x, y);
        if (h > 0) return h;
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, x, y) == 0) return iOnKey(KEY_F1, x, y);
        if (h == 0) return iOnKey(iKey("C_N"), x, y);
        return iOnKey(KEY_F8, x, y);
    }
    case KEY_F3: return iSelfSelectQuoteScreen();
    case KEY_F4: quoteType(1); return SCREEN_QUOTE_MAIN;
    case KEY_F8:
    case KEY_F9: current(); return k == KEY_F8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    case KEY_ALT | KEY_F7: quoteType(16); return SCREEN_INTERNATIONAL_INDICES;  // A_F7
    case KEY_ALT | 'Q':
        iBugOut(0, "[國際金融走勢圖]回補要求清單: %s", T_StockInfoKeys::sKeyText(m_tKey).c_str());
        rTickReqManger().vDebugDump();
        return 0;
    case KEY_CTRL | KEY_ALT | KEY_F10: N_Frame::bRunServiceKey(k); return 0;
    default: break;
    }
    return kKeyNotTaken;
}

// The boards, the web pages, the news and the back-fill.
int32_t C_IntlFinanceTickBoard::iOnServiceKey(int32_t k) {
    // These codes are looked up by name at run time, so they cannot be case labels as in the other
    // two groups.
    if (k == iKey("S_F1") || k == iKey("S_F2")) {
        const T_Board* p = k == iKey("S_F1") ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        // Without a board the popup gets an empty text with a length of 1, its terminating null.
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
        popup.vClose();
        m_bKeySave = true;
        return SCREEN_INTL_FINANCE_TICK_BOARD;
    }
    if (k == iKey("S_F11")) {
        N_Frame::vOpenWebPage("基本分析", "");
        return SCREEN_INTL_FINANCE_TICK_BOARD;
    }
    if (k == iKey("C_I")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'I');
        return SCREEN_INTL_FINANCE_TICK_BOARD;
    }
    if (k == iKey("C_N")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'N');
        m_bKeySave = true;
        return SCREEN_INTL_FINANCE_TICK_BOARD;
    }
    if (k == iKey("C_B")) {
        vBackFill(true);
        // Restarts the period, so the timed back-fill does not follow right behind the forced one.
        m_dwBackFillDue = N_Platform::dwGetTickCount() + kBackFillMs;
        return 0;
    }
    return kKeyNotTaken;
}

// Returns the next screen's code, or 0 to stay. The groups are asked in turn and the first to take
// the key decides, so the order settles conflicts: 'L' switches the lower panel and never reaches
// the code entry at the end.
int32_t C_IntlFinanceTickBoard::iOnKey(int32_t k, int32_t x, int32_t y) {
    // Cleared for each key, so only the key that ends the visit decides whether vTeardown saves
    // the screen record.
    m_bKeySave = false;
    if (k == 0) return 0;
    if (k == KEY_CLOSING) return SCREEN_START;
    if (k == KEY_REDRAW) return SCREEN_INTL_FINANCE_TICK_BOARD;
    if (k == MOUSE_WHEEL_UP) k = KEY_PGUP;
    if (k == MOUSE_WHEEL_DOWN) k = KEY_PGDN;
    if (const int32_t r = iOnChartKey(k); r != kKeyNotTaken) return r;
    if (const int32_t r = iOnScreenKey(k, x, y); r != kKeyNotTaken) return r;
    if (const int32_t r = iOnServiceKey(k); r != kKeyNotTaken) return r;
    if (k == iKey("HIDE_KEY_LF")) {
        // A group of -1 means no linkage; iRun closes the listening channel when it sees the
        // change.
        m_iLinkGroup = -1;
        bSaveLinkSettings(m_iLinkGroup);
        return 0;
    }
    const int32_t iL0 = iKey("HIDE_KEY_L0");
    // The ten group keys have consecutive codes, so the distance from the first is the group: iL0
    // + 3 selects group 3. The test for iL0 > 0 drops the range when the name gives no positive
    // code.
    if (iL0 > 0 && k >= iL0 && k <= iL0 + 9) {
        m_iLinkGroup = k - iL0;
        bSaveLinkSettings(m_iLinkGroup);
        return 0;
    }
    if (k == iKey("HIDE_KEY_TEACHINGWEBSITE")) N_Frame::vOpenWebPage("雲梭星線上教學網頁", nullptr);
    else if (k == iKey("HIDE_KEY_TARNFBWEBSITE")) N_Frame::vOpenWebPage("產品交流FB", nullptr);
    else if (k == iKey("HIDE_KEY_INVEST_NOTE")) N_Frame::vOpenWebPage("投資筆記", nullptr);
    else if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    else if (m_pNavigator && ((k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z') || k == '.')) {
        // A digit, capital letter or point opens the entry box with that character already typed.
        // A positive result is the screen to go to, and the linked windows are told of the
        // commodity before leaving.
        C_ShuttleKeyinNavigator nav(*m_pNavigator);
        N_Frame::C_KeyinID box;
        const int r = box.iKeyInText(k, nav, T_StockInfoKeys(), "Tick走勢");
        if (r > 0) {
            vBroadcast();
            return r;
        }
    }
    return 0;
}

// Saves the visit's settings. The lower panel and list position go into the screen record only
// when the last key asked for it and no layout reload is pending; the state file is attempted in
// either case.
void C_IntlFinanceTickBoard::vTeardown() {
    if (m_bKeySave && !N_Frame::bLayoutReloadPending()) {
        T_PackedScreen p{};
        if (m_pRecord->bToPacked(&p)) {
            p.lower_flag = m_tState.byDisplay;
            // Written to the block that is active in the record, with any value other than 1
            // counting as block 0, as in bInit.
            p.blocks[p.active == 1 ? 1 : 0].cur_pos = static_cast<int16_t>(m_iPosition);
            m_pRecord->vFromPacked(p);
            if (!m_pRecord->bSaveSetting()) iBugOut(0, "[國際金融走勢圖] NQUOSCRN.SET 存檔失敗");
        }
    }
    bWriteIndTickState(m_tState);
}

// The visit's loop. Each pass draws what is due, handles one key, then the reload notices, the
// link messages and the timers; the first nonzero screen code ends it. The clock is read once a
// pass, so the deadlines tested in it share one time.
int32_t C_IntlFinanceTickBoard::iRun() {
    m_pReload->iOpenListener("需要重新Reload的Kernel");
    vDrawStatic();
    int32_t r = 0, x = -1, y = -1;
    while (r == 0) {
        m_pFrame->bUpdate(0);
        vDrawCodeBox();
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (bDue(dwNow, m_dwValuesDue)) {
            // The flag is still true only if the first full drawing found the status not ready;
            // then all the cells are drawn as soon as it is.
            vDrawValues(m_bFirstDraw);
            m_dwValuesDue = dwNow + kValuesMs;
        }
        m_pChart->vRefresh();
        vDrawCursorLine();
        if (!m_bTraced && m_pTick->bIsUsable()) {
            N_ChartGUI::C_TickPass pass(m_pTick.get());
            if (m_pTick->iGetCount() > 0) {
                // Once, so a scripted run can wait for the ticks.
                m_bTraced = true;
                iBugOut(0, "[國際金融走勢圖] %s 走勢資料到達[%d]", m_pCommodity->sGetCode().c_str(), m_pTick->iGetCount());
            }
        }
        const int32_t k = iNextTickScreenKey(x, y);
        r = iOnKey(k, x, y);
        if (r != 0) break;
        while (m_pReload->bHasMessage()) {
            const std::string s = sChannelFrontText(*m_pReload);
            m_pReload->vPopFront();
            if ((r = iOnReloadNotice(s)) != 0) break;
        }
        if (r != 0) break;
        // The channel follows the group here alone, so the keys merely set m_iLinkGroup. Group 3
        // listens on "連動機制#03", and -1 leaves the channel closed.
        if (m_iLinkOpen != m_iLinkGroup) {
            m_pLink->vClose();
            if (m_iLinkGroup >= 0) {
                char sz[32];
                std::snprintf(sz, sizeof sz, "連動機制#%02d", static_cast<int>(m_iLinkGroup));
                m_pLink->iOpenListener(sz);
            }
            m_iLinkOpen = m_iLinkGroup;
        }
        while (m_iLinkGroup >= 0 && m_pLink->bHasMessage()) {
            const std::string s = sChannelFrontText(*m_pLink);
            m_pLink->vPopFront();
            // The message was already removed above, so with the switch off the messages are
            // dropped instead of piling up to be followed later.
            if (g_tConfig.bQuoControl && (r = iFollowLink(s)) != 0) break;
        }
        if (r != 0) break;
        if (bDue(dwNow, m_dwFuturesDue)) {
            m_dwFuturesDue = dwNow + kFuturesMs;
            int32_t v = 0;
            if (m_pNavigator && rFutureTickServices().bFuturesValue(v) && v != m_pNavigator->m_iNearFarHandle) {
                // Stored before the board reopens, so the next visit compares against the new
                // value and does not restart for the same one.
                m_pNavigator->m_iNearFarHandle = v;
                r = 473;
                break;
            }
        }
        if (bDue(dwNow, m_dwBackFillDue)) {
            vBackFill(false);
            m_dwBackFillDue = dwNow + kBackFillMs;
        }
        // The short sleep keeps the polling loop from occupying a processor while idle.
        N_Platform::vSleep(10);
    }
    // Ending with 473 by the board's own doing tells the linked windows.
    if (r == 473 && !m_bFollowedLink) vBroadcast();
    return r;
}

int32_t iIntlFinanceTickBoard(C_SHUTTLE* pNavigator) {
    auto p = std::make_unique<C_IntlFinanceTickBoard>(pNavigator);
    // A failed start leads back to 471, the board this screen is entered from. vTeardown follows
    // on both paths, and r is logged before the board object is destroyed because the message
    // needs its key.
    const int32_t r = p->bInit() ? p->iRun() : 471;
    p->vTeardown();
    iBugOut(0, "[國際金融走勢圖] %s 下一畫面[%d]", T_StockInfoKeys::sKeyText(p->m_tKey).c_str(), r);
    return r;
}

void vRegisterIntlFinanceTickBoard() {
    // Makes the board reachable by name; the guarded runner wraps each visit, which works on the
    // shared screen navigator.
    vRegisterEntry("iIntlFinanceTickBoard", [](T_EntryCall&) {
        return iRunGuardedScreen("iIntlFinanceTickBoard", [] {
            return iIntlFinanceTickBoard(&rReadyScreenShuttle());
        });
    });
}
