/*
 * Draws the error, status and commodity boxes on the calling thread's screen and hands dialog
 * questions to an installable service object. Timed and lasting error boxes share one path: the
 * text is cut, a rectangle is sized from its byte count, and a waiting box saves the pixels
 * beneath, watches the keys and puts the pixels back. A status row is drawn under its screen's
 * lock with the pens kept, and leaves its text and painted rectangle on the screen, which is how
 * vEraseStatusBoxes later finds it. Box positions come from a mutex-guarded map with one entry per
 * screen, filled on first use.
 */
#include "display/MessageBoxes.h"

#include "display/DDrawScreen.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/ScreenManager.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace {

// Stand-in until the dialog toolkit and the shell install theirs: every
// question is answered "no", so nothing destructive follows a missing dialog.
class C_MissingBoxServices : public I_BoxServices {
public:
    int iYesNoDialog(const std::string& sText, int, int, const std::string&, const std::string&) override {
        vTraceOnce(m_bDialog, "yes/no dialog");
        iBugOut(0, "[box] no dialog toolkit, answered no: %s", sText.c_str());
        return 0;
    }
    int iHelpDialog(const std::string&) override {
        vTraceOnce(m_bHelp, "help dialog");
        return KEY_ESC;
    }
    void vBeepAndWait(uint32_t dwMilliseconds) override {
        vTraceOnce(m_bBeep, "beep and wait");
        rInputHost().vSleep(dwMilliseconds);
    }
    bool bIsLanClient() override { return false; }
    bool bConversionRunning() override { return false; }
    void vFatalTeardown() override { vTraceOnce(m_bTeardown, "cycle teardown"); }

private:
    // exchange returns the previous value, so each flag logs once even when two threads arrive
    // together.
    static void vTraceOnce(std::atomic<bool>& b, const char* psz) {
        if (!b.exchange(true)) iBugOut(0, "[box] not built yet: %s", psz);
    }
    std::atomic<bool> m_bDialog{false}, m_bHelp{false}, m_bBeep{false}, m_bTeardown{false};
};

// Used by rBoxServices while no services are installed, so callers always get an object and need
// no null test.
C_MissingBoxServices g_missing;
std::atomic<I_BoxServices*> g_pMessageBoxesServices{nullptr};

// Areas per screen: a box lands at the place computed for its own screen,
// whatever size the screen that computed areas last had.
std::mutex g_mxAreas;
std::map<const C_DDrawScreen*, T_MessageAreas> g_mapAreas;

// Counts the closing NUL, so at most 79 bytes of formatted text survive before the cut to
// kMessageShown.
constexpr size_t kMessageBuffer = 80;
constexpr size_t kMessageShown = 60;
// Milliseconds in one tick of vMessageBoxF: 18 ticks wait 18 * 55 = 990 ms.
constexpr uint32_t kTickMs = 55;

// On an 800x600 screen with font size 16 the status box starts at x = 100 * 5 = 500, y = 200, and
// the commodity row lies directly below it at y = 216.
T_MessageAreas tComputeAreas() {
    const int w = iGetScreenWidth();
    const int h = iGetScreenHeight();
    const int f = iGetFontSize();
    T_MessageAreas a;
    a.iStatusX = (w >> 3) * 5;  // five eighths across, clear of the title column
    a.iStatusY = h / 3;
    a.iCommodityX = a.iStatusX;
    a.iCommodityY = h / 3 + f;
    return a;
}

// Any pattern but the solid 1 also gets an outline in the same colour, so the box keeps a clear
// edge. The fill style stays changed afterwards.
void vBoxBackground(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(g_iBoxPattern, uint32_t(iColor));
    vDrawBar(x1, y1, x2, y2);
    if (g_iBoxPattern != 1) vDrawRectangleColor(x1, y1, x2, y2, iColor);
}

struct T_BoxRect {
    int x0, y0, x1, y1;
};

// n counts bytes, each half a font size wide, so a double-byte character takes a full one. With 20
// bytes, font size 16 and 800x600, len is 160 and the box runs from (304, 252) to (496, 300): the
// text plus one font size of margin on every side.
T_BoxRect tErrorBoxRect(size_t n) {
    const int w = iGetScreenWidth();
    const int h = iGetScreenHeight();
    const int f = iGetFontSize();
    const int len = int(n) * (f / 2);
    T_BoxRect r;
    r.x0 = w / 2 - len / 2 - f;
    r.y0 = h / 2 - 3 * f;
    r.x1 = r.x0 + len + 2 * f;
    r.y1 = r.y0 + 3 * f;
    return r;
}

// The second, smaller bar leaves 5 pixels of the first one showing as a frame.
void vDrawErrorBox(const T_BoxRect& r, const std::string& sMessage) {
    const int f = iGetFontSize();
    vSetFillStyle(1, 14);
    vDrawBar(r.x0, r.y0, r.x1, r.y1);
    vBoxBackground(r.x0 + 5, r.y0 + 5, r.x1 - 5, r.y1 - 5, 4);
    vTextOut(r.x0 + f, r.y0 + f, sMessage, 14);
}

// Saves the area a waiting box covers; null when the buffer cannot be had.
std::vector<uint8_t> vSaveArea(const T_BoxRect& r) {
    std::vector<uint8_t> v;
    const int32_t lSize = lImageSize(r.x0, r.y0, r.x1, r.y1);
    // An empty vector is the failure signal: vShowBuiltMessage then shows nothing, while
    // iKeyYesNoQuestion still asks and only skips the restore.
    if (lSize <= 0) return v;
    v.resize(size_t(lSize));
    vGetImage(r.x0, r.y0, r.x1, r.y1, v.data());
    return v;
}

// uMax counts bytes, not characters: 20 bytes hold at most ten double-byte characters.
std::string sCut(const std::string& s, size_t uMax) {
    return s.substr(0, N_Platform::uBig5CutPos(s, uMax));
}

// The box waits until its time is up; while the program is ending no key
// is read, so the wait only lets the time pass.
void vWaitBox(uint32_t dwSpan, bool bAnyKey) {
    I_InputHost& host = rInputHost();
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    while (!N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, dwSpan)) {
        // An any-key box gives up at once when the program is ending; the other kind sleeps in 10
        // ms steps so the loop does not spin.
        if (rKeyFilterHooks().bCheckExitRequest()) {
            if (bAnyKey) return;
            host.vSleep(10);
            continue;
        }
        const int k = iPollKey();
        // Keys that do not close the box are consumed here and reach nobody else.
        if (bAnyKey ? k != 0 : (k == KEY_ESC || k == ' ' || k == KEY_CLOSING)) return;
    }
}

// bMessageBoxF selects the vMessageBoxF behaviour: a beep with a one-second pause first, then any
// key closes. Without bWait the box is flushed and left standing, and dwSpan is unused.
void vShowBuiltMessage(const std::string& sMessage, bool bWait, uint32_t dwSpan, bool bMessageBoxF) {
    const T_BoxRect r = tErrorBoxRect(sMessage.size());
    std::vector<uint8_t> vSaved;
    if (bWait) {
        vSaved = vSaveArea(r);
        // Without the saved pixels the box could not be taken away again, so it is not drawn at
        // all.
        if (vSaved.empty()) return;
    }
    vDrawErrorBox(r, sMessage);
    if (!bWait) {
        vFlushScreen();
        return;
    }
    if (bMessageBoxF) rBoxServices().vBeepAndWait(1000);
    vWaitBox(dwSpan, bMessageBoxF);
    vPutImage(r.x0, r.y0, vSaved.data());
    vFlushScreen();
}

// A box is drawn whole under its screen's lock, by whichever thread draws
// it (the session's and the kernel's boxes land on the first screen while
// its own thread draws there), and leaves the screen the pens it had: the
// screen's next bar is not grey, nor the box in the screen's colour.
class C_BoxDrawing {
public:
    C_BoxDrawing() : C_BoxDrawing(pCurrentScreen()) {}
    // A null screen turns constructor and destructor into no-ops; users of pScreen() must test for
    // it.
    explicit C_BoxDrawing(C_DDrawScreen* p) : m_p(p) {
        if (!m_p) return;
        // The lock comes before the pens are read, or another thread could change them halfway
        // through the copy.
        m_p->m_csLock.lock();
        // The values are matched to T_Pens by position, so both lists must keep the same order.
        // The pattern starts out empty because an array cannot be initialised from another array;
        // the copy below fills it.
        m_t = T_Pens{m_p->m_nFillPattern, {}, m_p->m_dwFillPixel, m_p->m_crFill, m_p->m_dwBkPixel, m_p->m_crBk,
                     m_p->m_dwDrawPixel, m_p->m_crDraw, m_p->m_dwDrawHalfPixel, m_p->m_dwTextPixel, m_p->m_crText,
                     m_p->m_rcViewport, m_p->m_rcClip, m_p->m_bClip};
        std::copy(std::begin(m_p->m_abFillPattern), std::end(m_p->m_abFillPattern), m_t.abPattern);
    }
    // The pens go back before the lock is released, so no other thread holding the lock sees the
    // box's colours. Being a destructor, it also covers an early continue or return.
    ~C_BoxDrawing() {
        if (!m_p) return;
        m_p->m_nFillPattern = m_t.iPattern;
        std::copy(std::begin(m_t.abPattern), std::end(m_t.abPattern), m_p->m_abFillPattern);
        m_p->m_dwFillPixel = m_t.dwFill;
        m_p->m_crFill = m_t.crFill;
        m_p->m_dwBkPixel = m_t.dwBk;
        m_p->m_crBk = m_t.crBk;
        m_p->m_dwDrawPixel = m_t.dwDraw;
        m_p->m_crDraw = m_t.crDraw;
        m_p->m_dwDrawHalfPixel = m_t.dwDrawHalf;
        m_p->m_dwTextPixel = m_t.dwText;
        m_p->m_crText = m_t.crText;
        m_p->m_rcViewport = m_t.rcViewport;
        m_p->m_rcClip = m_t.rcClip;
        m_p->m_bClip = m_t.bClip;
        m_p->m_csLock.unlock();
    }
    // A copy would restore the pens and release the lock a second time.
    C_BoxDrawing(const C_BoxDrawing&) = delete;
    C_BoxDrawing& operator=(const C_BoxDrawing&) = delete;
    C_DDrawScreen* pScreen() const { return m_p; }

private:
    struct T_Pens {
        int iPattern;
        uint8_t abPattern[8];
        uint32_t dwFill;
        COLORREF crFill;
        uint32_t dwBk;
        COLORREF crBk;
        uint32_t dwDraw;
        COLORREF crDraw;
        uint32_t dwDrawHalf;
        uint32_t dwText;
        COLORREF crText;
        T_Rect rcViewport, rcClip;
        bool bClip;
    };
    C_DDrawScreen* m_p;
    T_Pens m_t{};
};

// The surface pixels a bar from (x1, y1) to (x2, y2) paints on the screen.
T_Rect rcPainted(const C_DDrawScreen& s, int x1, int y1, int x2, int y2) {
    // Bar ends are inclusive while the right and bottom of the rectangle are exclusive, hence the
    // + 1: with the viewport at 0, a bar from x = 500 to 659 gives left 500 and right 660. The
    // viewport offset turns drawing coordinates into surface pixels, and clipping may leave the
    // result empty.
    const int l = std::min(x1, x2) + s.m_rcViewport.left, r = std::max(x1, x2) + 1 + s.m_rcViewport.left;
    const int t = std::min(y1, y2) + s.m_rcViewport.top, b = std::max(y1, y2) + 1 + s.m_rcViewport.top;
    return T_Rect{std::max(l, s.m_rcClip.left), std::max(t, s.m_rcClip.top), std::min(r, s.m_rcClip.right),
                  std::min(b, s.m_rcClip.bottom)};
}

// iDy shifts the row from the status line: 0 is the status box itself, minus one font size the row
// above it. The row is 10 font sizes wide, room for the 20 bytes the text is cut to.
void vStatusRow(const std::string& sText, int iDy, int iTextColor, bool bPresent) {
    // Held until after the flush, so the recorded text and rectangle agree with what was drawn.
    C_BoxDrawing hold;
    const T_MessageAreas a = tMessageAreas();
    const int f = iGetFontSize();
    const int y = a.iStatusY + iDy;
    const int x2 = a.iStatusX + 10 * f - 1, y2 = y + f - 1;
    vBoxBackground(a.iStatusX, y, x2, y2, 8);
    const std::string s = sCut(sText, 20);
    // Only a box that something takes away is watched for standing too long.
    const std::vector<std::string>& vLogin = vLoginStatusTexts();
    const bool bWatched = std::find(vLogin.begin(), vLogin.end(), s) != vLogin.end();
    if (bWatched) vBeginStatusText();
    // Centres the text: each missing byte leaves half a font size free, and half of that goes to
    // the left. Nine bytes at font size 16 start 4 * 11 = 44 pixels in.
    vTextOut(a.iStatusX + (f / 4) * (20 - int(s.size())), y, s, uint32_t(iTextColor));
    if (bWatched) vEndStatusText();
    // Only the status line is recorded; the row above must not overwrite its record.
    if (C_DDrawScreen* p = hold.pScreen(); p && iDy == 0) {
        p->m_rcStatusBox = rcPainted(*p, a.iStatusX, y, x2, y2);
        // An empty text means "no box" to vEraseStatusBoxes, so a fully clipped row is recorded
        // that way.
        p->m_sStatusBoxText = p->m_rcStatusBox.bEmpty() ? std::string() : s;
    }
    if (bPresent) vFlushScreen();
}

// Does not flush; a caller that wants the change shown at once does that itself.
void vBlack(int x1, int y1, int x2, int y2) {
    C_BoxDrawing hold;
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
}

const char* const kContinueDuringConversion =
    "目前正在電傳轉檔中，為避免計算資訊不同步，建議您稍後使用此功能。是否繼續？";

}  // namespace

int g_iBoxPattern = 1;

I_BoxServices& rBoxServices() {
    // Loaded once into a local, so the pointer tested is the pointer used even if another thread
    // swaps it in between.
    I_BoxServices* p = g_pMessageBoxesServices.load();
    return p ? *p : g_missing;
}

void vSetBoxServices(I_BoxServices* p) { g_pMessageBoxesServices.store(p); }

// Replaces whatever the screen had, including areas placed with vSetMessageAreas.
void vInitMessageAreas() {
    const T_MessageAreas a = tComputeAreas();
    std::lock_guard<std::mutex> lock(g_mxAreas);
    g_mapAreas[pCurrentScreen()] = a;
}

void vSetMessageAreas(const T_MessageAreas& a) {
    std::lock_guard<std::mutex> lock(g_mxAreas);
    g_mapAreas[pCurrentScreen()] = a;
}

T_MessageAreas tMessageAreas() {
    const C_DDrawScreen* p = pCurrentScreen();
    {
        // The inner block releases the mutex before vInitMessageAreas takes it again; std::mutex
        // is not recursive, so holding it would deadlock.
        std::lock_guard<std::mutex> lock(g_mxAreas);
        auto it = g_mapAreas.find(p);
        if (it != g_mapAreas.end()) return it->second;
    }
    vInitMessageAreas();
    return tComputeAreas();
}

std::string sErrorMessageText(int iType, const std::string& sText) {
    static const char* const apszSuffix[] = {
        "",  " 記憶體不足 !!", " 磁碟空間不夠 !!", " 尚未收盤,請稍後再傳 !!", " 開檔失敗 !!", " 檔案不存在 !!",
        " 資料錯誤 !!", " 資料有缺,無法電傳 !!", " 股名表有誤,請連線更正 !!", " 檔案內容有誤 !!",
        " 檔案存取失敗 !!"};
    std::string s;
    // The table has eleven entries, 0 to 10. Any other type gets the fixed unknown-error text and
    // drops sText.
    if (iType < 0 || iType > 10) {
        s = " 發生未知錯誤 !!";
    } else if (iType == 3 || iType == 7 || iType == 8) {
        // These three are complete sentences, so the caller's text is left out.
        s = apszSuffix[iType];
    } else {
        // Type 4 with "A.DAT" gives "A.DAT 開檔失敗 !!"; type 0 shows the text alone.
        s = sText + apszSuffix[iType];
    }
    // Cut on a character boundary: a cut inside a double-byte character
    // would show half a glyph.
    return sCut(sCut(s, kMessageBuffer - 1), kMessageShown);
}

// With fSeconds of zero or less the box is drawn and the call returns at once, leaving it on the
// screen. 3.0 waits up to 3000 ms, and ESC, blank or the closing key ends it sooner.
void vShowErrorMessage(int iType, const std::string& sText, float fSeconds) {
    const bool bWait = fSeconds > 0;
    vShowBuiltMessage(sErrorMessageText(iType, sText), bWait, bWait ? uint32_t(fSeconds * 1000.0f) : 0, false);
}

void vMessageBoxF(int iTicks, const char* pszFormat, ...) {
    char acBuffer[kMessageBuffer];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(acBuffer, sizeof(acBuffer), pszFormat, args);
    va_end(args);
    const std::string s = sCut(sCut(acBuffer, kMessageBuffer - 1), kMessageShown);
    // Negative ticks are set to 0 before the conversion to unsigned, which would otherwise turn -1
    // into a huge wait.
    vShowBuiltMessage(s, true, uint32_t(iTicks < 0 ? 0 : iTicks) * kTickMs, true);
}

// The box is never taken away, so nothing is saved. The key wait must precede the teardown, which
// gives the user time to read the message.
void vFatalErrorExit(const std::string& sText) {
    vShowBuiltMessage(sErrorMessageText(1, sText), false, 0, false);
    iWaitKey();
    rBoxServices().vFatalTeardown();
    std::exit(0);
}

void vShowStatusBox(const std::string& sText) { vStatusRow(sText, 0, 15, true); }

void vEraseStatusBoxes(const std::vector<std::string>& vTexts) {
    if (!g_pScreenManager) return;
    for (C_DDrawScreen* p = g_pScreenManager->m_pScreens; p; p = p->m_pNext) {
        // Made anew for each screen, so only one screen is locked at a time and the continue below
        // releases it too.
        C_BoxDrawing hold(p);
        if (p->m_sStatusBoxText.empty() ||
            std::find(vTexts.begin(), vTexts.end(), p->m_sStatusBoxText) == vTexts.end())
            continue;
        // Taken away as the screens clear the status row: in black, the
        // screen's own drawing comes back over it as it changes.
        const T_Rect rc = p->m_rcStatusBox;
        // The recorded rectangle is in surface pixels, so viewport and clip are opened to the
        // whole surface before drawing; hold puts the screen's own back.
        p->m_rcViewport = T_Rect{0, 0, p->m_nWidth, p->m_nHeight};
        p->m_rcClip = p->m_rcViewport;
        p->vSetFillPattern(1);
        p->vSetFillColor(0, COLOR_KIND_INDEX);
        // vBar takes inclusive ends, the reverse of the + 1 in rcPainted.
        p->vBar(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
        // Forgets the box, so a repeated call does not black out what has been drawn there since.
        p->m_sStatusBoxText.clear();
        p->vFlush();
    }
}

// vStatusRow and vEraseStatusBoxes compare whole strings, so a status text counts as a login text
// only when it matches one of these exactly.
const std::vector<std::string>& vLoginStatusTexts() {
    static const std::vector<std::string> v{"連線中...", "登錄中..."};
    return v;
}

// Neither flushed nor recorded, so vEraseStatusBoxes does not find this row.
void vShowStatusBoxAbove(const std::string& sText) { vStatusRow(sText, -iGetFontSize(), 14, false); }

// Blacks the row vShowStatusBox draws in.
void vClearStatusBoxArea() {
    const T_MessageAreas a = tMessageAreas();
    const int f = iGetFontSize();
    vBlack(a.iStatusX, a.iStatusY, a.iStatusX + 10 * f - 1, a.iStatusY + f - 1);
}

// Blacks the row above the status box, the one vShowStatusBoxAbove draws in: with iStatusY 200 and
// font size 16, y = 184 to 199.
void vClearStatusBox() {
    const T_MessageAreas a = tMessageAreas();
    const int f = iGetFontSize();
    vBlack(a.iStatusX, a.iStatusY - f, a.iStatusX + 10 * f - 1, a.iStatusY - 1);
}

// The area is blacked first, so a shorter name leaves nothing of a longer one behind.
void vShowCommodityName(const std::string& sName) {
    const T_MessageAreas a = tMessageAreas();
    const int f = iGetFontSize();
    vBlack(a.iCommodityX, a.iCommodityY, a.iCommodityX + 10 * f - 1, a.iCommodityY + f - 1);
    if (!sName.empty()) vTextOut(a.iCommodityX + f, a.iCommodityY, sCut(sName, 22), 14);
    vFlushScreen();
}

void vShowCommodityBox(const T_CommodityLocator& tLocator) {
    std::string sName;
    // wKind is read only when the key is not a dynamic one.
    const bool bOldHighKind = !tLocator.bIsDynamicKey() && tLocator.tKey.wKind() >= 8;
    if (tLocator.iRow >= 0 && !bOldHighKind) sName = rBoxServices().sCommodityName(tLocator);
    // Called with an empty name too, so the previous commodity's name disappears.
    vShowCommodityName(sName);
}

void vShowCommodityText(const char* pszText) {
    const T_MessageAreas a = tMessageAreas();
    const int f = iGetFontSize();
    vBlack(a.iCommodityX, a.iCommodityY, a.iCommodityX + 10 * f - 1, a.iCommodityY + f - 1);
    // The indent of one font size and 18 bytes at half a size each fill the blacked 10 font sizes
    // exactly. Null only clears.
    if (pszText) vTextOut(a.iCommodityX + f, a.iCommodityY, sCut(pszText, 18), 14);
}

void vClearCommodityBox() {
    const T_MessageAreas a = tMessageAreas();
    const int f = iGetFontSize();
    vBlack(a.iCommodityX, a.iCommodityY, a.iCommodityX + 7 * f - 1, a.iCommodityY + f - 1);
}

int iYesNoBox(const std::string& sText, int iStyle, int iValue) {
    return rBoxServices().iYesNoDialog(sText, iStyle, iValue, "", "");
}

int iYesNoBoxButtons(const std::string& sText, const std::string& sYes, const std::string& sNo, int iStyle) {
    return rBoxServices().iYesNoDialog(sText, iStyle, 0, sYes, sNo);
}

// The dialog may return another key's code; anything but 1 counts as no.
int iConfirmText(const std::string& sText) { return iYesNoBox(sText, 0, 0) == 1 ? 1 : 0; }

// Answers with the characters 'Y' and 'N', and passes any other key answer through. Both letters
// are nonzero, so callers must compare the result, not test it as true or false.
int bConfirmExit() {
    const int r = rBoxServices().iYesNoDialog("確定離開嗎?", 1, 0, "確認(Y or 1)", "取消(N or 0)");
    if (r == 1) return 'Y';
    if (r == 0) return 'N';
    return r;
}

int bConfirmSave() { return iYesNoBox("確定儲存嗎?", 0, 0); }

int bConfirmDelete() { return iYesNoBox("確定刪除嗎?", 0, 0); }

bool bAskContinueDuringConversion() {
    if (!rBoxServices().bConversionRunning()) return true;
    return iYesNoBoxButtons(kContinueDuringConversion, "繼續(Y)", "離開(N)", 0) == 1;
}

bool bAskManualClear() {
    I_BoxServices& s = rBoxServices();
    // Checked first: a LAN client is refused outright and sees no question.
    if (s.bIsLanClient()) {
        vShowErrorMessage(0, "LAN版Client無法使用此功能", 3.0f);
        return false;
    }
    // While a conversion runs, its warning replaces the plain confirmation, so the user answers
    // one question, not two.
    if (s.bConversionRunning())
        return iYesNoBoxButtons("目前正在電傳轉檔中，手動清盤可能造成轉檔發生錯誤，建議您稍後使用此功能。是否繼續？",
                                "繼續(Y)", "離開(N)", 0) == 1;
    return iConfirmText("確定執行清盤作業") == 1;
}

int vShowHelpMessage(const std::string& sText) { return rBoxServices().iHelpDialog(sText); }

int iKeyYesNoQuestion(const std::string& sText, int iStyle, const std::string& sYes, const std::string& sNo) {
    std::string sButtons;
    if (iStyle == 3) {
        sButtons = sYes.empty() ? "確認(Y)" : sYes;
    } else {
        const bool bStyle1 = iStyle == 1;
        // Style 1 with both texts empty gives "確認(Y or 1)  取消(N or 0)".
        sButtons = (sYes.empty() ? (bStyle1 ? "確認(Y or 1)" : "確認(Y)") : sYes) + "  " +
                   (sNo.empty() ? (bStyle1 ? "取消(N or 0)" : "取消(N)") : sNo);
    }
    const std::string sMessage = sCut(sText.empty() ? std::string("確認嗎？") : sText, kMessageShown);
    const int f = iGetFontSize();
    // Sized for the longer of the two lines, so message and buttons both fit.
    T_BoxRect r = tErrorBoxRect(std::max(sMessage.size(), sButtons.size()));
    // Room for the button row; it must be added before the area is saved, or the restore would
    // miss that strip.
    r.y1 += f;
    std::vector<uint8_t> vSaved = vSaveArea(r);
    vDrawErrorBox(r, sMessage);
    vTextOut(r.x0 + f, r.y0 + 2 * f, sButtons, 15);
    int iAnswer = -1;
    // Only an accepted key ends the loop; there is no time limit. ESC and the closing key answer 0
    // in every style, while N and 0 are ignored in style 3.
    while (iAnswer < 0) {
        const int k = iWaitKey();
        if (k == 'Y' || k == '1' || k == KEY_ENTER) iAnswer = 1;
        else if (k == KEY_ESC || k == KEY_CLOSING) iAnswer = 0;
        else if (iStyle != 3 && (k == 'N' || k == '0')) iAnswer = 0;
    }
    if (!vSaved.empty()) vPutImage(r.x0, r.y0, vSaved.data());
    vFlushScreen();
    return iAnswer;
}
