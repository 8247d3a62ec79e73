// Any bytes as a bulletin the server sends (NEWSnn.DOC, and the emergency
// notice EMERGY.DOC the same viewer shows) in the text viewer on a 640x480
// screen. Byte 0 picks the form (the plain box, shown once and then paged
// by keys, or the framed window with or without a title and yes/no), byte
// 1 the lines skipped (0-3), bytes 2-3 the box's width and height in
// characters, byte 4 how many of the next bytes are keys (at most 16:
// paging, the wheel, Home/End, TAB, Ctrl+P, a digit, y/n); then the file.
// Every key list ends with ESC. No crash; every display line fits the box
// and the box's width never cuts a Big5 character in two; the first line
// shown stays on the file.
#include "display/BitmapFont.h"
#include "display/DrawApi.h"
#include "display/HeadlessBackend.h"
#include "display/InputQueue.h"
#include "display/KeyFilter.h"
#include "display/LinePrinter.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "display/TextFileViewer.h"
#include "display/TextOut.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void vPostKey(int iCode) {
    T_InputEvent e;
    e.wCode = static_cast<uint16_t>(iCode);
    pInputQueue(0)->vPush(e);
}

// While the viewer runs, a wait for a key with none left is the user
// leaving: ESC (a key the viewer took itself, Ctrl+P's print polling, may
// have been the list's).
bool g_bViewerRuns = false;
class C_ViewerFuzzHost : public I_InputHost {
public:
    int iCurrentScreenIndex() override { return 0; }
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t) override {
        if (g_bViewerRuns) vPostKey(27);
    }
};

// A screen font of blank glyphs (the program never runs without its
// fonts): every half-width byte and every Big5 character has its glyph.
C_BitmapFont* pBlankFont(int iSize) {
    auto* f = new C_BitmapFont();
    int iRows = 0, iHalf = 0, iFull = 0;
    C_BitmapFont::bMetrics(iSize, iRows, iHalf, iFull);
    f->m_nSize = static_cast<uint16_t>(iSize);
    f->m_nRows = static_cast<uint16_t>(iRows);
    f->m_nHalfBytes = static_cast<uint16_t>(iHalf);
    f->m_nFullBytes = static_cast<uint16_t>(iFull);
    f->m_abGlyphs[C_BitmapFont::FILE_HALF].assign(static_cast<size_t>(256 * iHalf), 0);
    f->m_abGlyphs[C_BitmapFont::FILE_CHINESE].assign(static_cast<size_t>(13094 * iFull), 0);
    for (int i = 0; i < C_BitmapFont::FILE_COUNT; ++i)
        f->m_adwFileLen[i] = static_cast<uint32_t>(f->m_abGlyphs[i].size());
    f->m_bLoaded = 1;
    return f;
}

// Ctrl+P's printer: the pages laid out, nothing written.
class C_NoPrinter : public I_PrintBackend {
public:
    bool bStartJob(const std::string&) override { return true; }
    void vStartPage() override {}
    void vTextOut(int, int, const std::string&) override {}
    void vEndPage() override {}
    void vEndJob() override {}
    int iPageWidth() override { return 2480; }
    int iPageHeight() override { return 400; }
    int iResolution() override { return 300; }
};

void vViewerFuzzSetUp() {
    static const bool s_b = [] {
        static C_ViewerFuzzHost s_host;
        static C_NoPrinter s_printer;
        vSetInputHost(&s_host);
        vSetPrintBackend(&s_printer);
        rScreenSettings() = T_ScreenSettings{};
        rScreenSettings().vbSplitAllowed = {false};
        T_BackendOptions o;
        o.sMonitors = "640x480";
        vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
        if (!bCreateScreens()) return false;
        for (int iSize : {16, 20, 24, 32, 40}) vSetBitmapFont(iSize, pBlankFont(iSize));
        if (!bInitScreenFontSizes()) return false;
        vCreateInputQueues(1);
        return true;
    }();
    vFuzzRequire(s_b, "the screen");
}

// The viewer's keys: page up/down, End, Home, up, down, the wheel both
// ways, TAB, Ctrl+P, a digit, y, n.
const int kKeys[] = {129, 130, 131, 132, 134, 136, 0xFFDA, 0xFFDB, 9, 592, '5', 'y', 'n'};

// A display line as the viewer draws it: at most the box's columns; one
// that ends on the first byte of a pair ends so in the file (its line or
// the file ends there), never where the box's width cut it, so it is
// shorter than the box.
void vCheckLine(const std::string& s, int iColumns) {
    if (static_cast<int>(s.size()) > iColumns) std::abort();
    for (size_t i = 0; i < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80 && ++i >= s.size() && static_cast<int>(s.size()) >= iColumns)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 5 || uSize > 65536) return 0;
    sFuzzRoot();
    vViewerFuzzSetUp();
    vClearFuzzRoot();
    const uint8_t byForm = pData[0];
    const int iSkip = pData[1] % 4;
    const int F = iGetFontSize();
    const int iColumns = 2 + pData[2] % 79, iRows = 1 + pData[3] % 30;
    size_t uKeys = pData[4] % 17;
    if (uKeys > uSize - 5) uKeys = uSize - 5;
    const uint8_t* pKeys = pData + 5;
    const uint8_t* pFile = pKeys + uKeys;
    const size_t uFile = uSize - 5 - uKeys;
    const std::string sFile = byForm & 4 ? "EMERGY.DOC" : "NEWS07.DOC";
    vPutFuzzFile(sFile, pFile, uFile);
    auto vPostKeys = [&] {
        for (size_t i = 0; i < uKeys; ++i) vPostKey(kKeys[pKeys[i] % (sizeof kKeys / sizeof kKeys[0])]);
        vPostKey(27);
    };
    vFuzzReached();
    g_bViewerRuns = true;
    // A box of the size asked, inside the screen.
    const int iLeft = F, iTop = F;
    const int iRight = std::min(iLeft + iColumns * F / 2 - 1, iGetMaxX());
    const int iBottom = std::min(iTop + iRows * F - 1, iGetMaxY());
    if ((byForm & 3) == 0) {
        C_TextFileViewer v;
        v.iShowFile(iLeft, iTop, iRight, iBottom, sFile, 0, iSkip, nullptr, true, false);
        for (int i = 0; i < v.iLineCount(); ++i) vCheckLine(v.sDisplayLine(i), v.iColumns());
        const int n = v.iLineCount();
        v.vCloseFile();
        vPostKeys();
        C_TextFileViewer w;
        w.iShowFile(iLeft, iTop, iRight, iBottom, sFile, 0, iSkip, byForm & 8 ? "公告" : nullptr, false, false);
        if (w.iFirstLine() < 0 || (n > 0 && w.iFirstLine() >= n) || (n == 0 && w.iFirstLine() != 0)) std::abort();
    } else {
        // The framed window over the whole screen (form 1) or a box.
        const bool bWhole = (byForm & 3) == 1;
        C_TextFileViewer v;
        const char* pszTitle = byForm & 8 ? "公告" : nullptr;
        const int x2 = bWhole ? 0 : std::min(iRight + 24, iGetMaxX()), y2 = bWhole ? 0 : std::min(iBottom + 24 + F, iGetMaxY());
        if (!v.bSetup(sFile, pszTitle, bWhole ? 0 : iLeft, bWhole ? 0 : iTop, x2, y2, iSkip, (byForm & 3) == 3)) {
            g_bViewerRuns = false;
            return 0;
        }
        vPostKeys();
        const int r = v.iRun(0);
        if (r < 0 || r > 1 || v.iFirstLine() < 0 || v.iFirstLine() > C_TextFileViewer::kMaxWindowLines) std::abort();
    }
    g_bViewerRuns = false;
    // Keys the run left (after a TAB or a yes/no) go.
    for (int i = 0; i < 64 && iPollKey() != 0; ++i) {
    }
    return 0;
}
