/*
 * Shows a text file in pages through an index of file offsets, one per display row; the text
 * itself is read again from the file at each draw, so the file must stay open while rows are
 * drawn. iShowFile fills a given rectangle and adds wheel, printing and stock-code jumps to other
 * documents. bSetup followed by iRun gives a framed window with an optional title, timeout and
 * yes/no answer. Both set the column and row counts first, then use bIndex, vDrawPage and bMoveKey
 * on the same members.
 */
#include "display/TextFileViewer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/LinePrinter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

namespace {

constexpr int kTab = 9, kTextFileViewerEsc = 27, kTextFileViewerPageUp = 129, kTextFileViewerPageDown = 130, kTextFileViewerEnd = 131, kTextFileViewerHome = 132, kTextFileViewerUp = 134,
              kTextFileViewerDown = 136, kCtrlP = 592, kWheelForward = 0xFFDA, kWheelBackward = 0xFFDB, kTextFileViewerClosing = 0xFC19;
const char* const kNoData = "無相關資料提供查詢。";
const char* const kTooSmall = "視窗太小 !!";

// Not owned. Without an entry, iShowFile ignores digit keys and traces that once.
std::atomic<I_ViewerStockEntry*> g_pEntry{nullptr};
std::atomic<bool> g_bNoEntryTraced{false};
std::atomic<const std::vector<std::array<uint8_t, 13>>*> g_pCodeList{nullptr};

// The longest head of the text that fits the width without ending on the
// first byte of a double-byte character.
size_t uFitBytes(const std::string& s, size_t uFrom, int iColumns) {
    size_t i = uFrom;
    while (i < s.size()) {
        const size_t l = (static_cast<unsigned char>(s[i]) >= 0x80) ? 2 : 1;
        // With 3 columns and two double-byte characters, the first takes 2 bytes and the second
        // would reach 4, so the result is 2.
        if (i + l - uFrom > static_cast<size_t>(iColumns)) break;
        i += l;
    }
    // A lone first byte at the end of the text counts as 2 and carries i one past the end.
    if (i > s.size()) i = s.size();
    return i - uFrom;
}

void vStripLineEnd(std::string& s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
}

bool bReadLine(FILE* f, std::string& s) {
    // Room for 256 bytes and the zero: a longer line arrives in several pieces, each counted as a
    // line by the callers.
    char sz[257];
    if (!std::fgets(sz, sizeof sz, f)) return false;
    s = sz;
    return true;
}

void vBoxFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(g_iBoxPattern, static_cast<uint32_t>(iColor));
    vDrawBar(x1, y1, x2, y2);
    if (g_iBoxPattern != 1) vDrawRectangleColor(x1, y1, x2, y2, iColor);
}

void vFullViewport() { vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1); }

}  // namespace

void vSetViewerStockEntry(I_ViewerStockEntry* p) { g_pEntry = p; }
I_ViewerStockEntry* pViewerStockEntry() { return g_pEntry.load(); }
bool bViewerStockEntryAttached() { return g_pEntry.load() != nullptr; }

// The code becomes part of a path, so separators, dots and double-byte characters are refused:
// "2330" passes, "..\x" fails at its first dot.
bool bSafeDocumentCode(const std::string& s) {
    if (s.empty() || s.size() > 10) return false;
    for (unsigned char c : s)
        if (c >= 0x80 || !std::isalnum(c)) return false;
    return true;
}

C_TextFileViewer::C_TextFileViewer() { vResetLayout(); }

C_TextFileViewer::~C_TextFileViewer() {
    // iRun saved the picture beneath the window. Its bytes are in the pixel format of that time,
    // so after a change of color depth it can't be put back.
    if (!m_vSaved.empty() && iGetBytesPerPixel() == m_iSavedBpp) {
        vFullViewport();
        vPutImage(m_iOuterLeft, m_iOuterTop, m_vSaved.data());
    }
    vCloseFile();
}

void C_TextFileViewer::vResetLayout() {
    m_iTextColor = 14;
    m_iBoxColor = 0;
    // Thickness in pixels of one frame band; bSetup derives its margins from it as 3 * u.
    m_iUnit = 2;
    m_bWholeScreen = true;
    m_bHasTitle = false;
    m_sTitle.clear();
    m_sFile.clear();
}

void C_TextFileViewer::vFreeIndex() {
    m_vOffsets.clear();
    // clear() alone keeps the vector's memory.
    m_vOffsets.shrink_to_fit();
}

void C_TextFileViewer::vCloseFile() {
    vFreeIndex();
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
}

// Builds the row index after skipping iSkip lines. An iMaxLines of 0 sets no limit; reaching a
// limit still returns true. A file that ends within the skipped lines is closed and leaves an
// empty index, which draws as an empty page.
bool C_TextFileViewer::bIndex(int iSkip, int iMaxLines) {
    vFreeIndex();
    m_iFirst = 0;
    if (!m_pFile) return false;
    std::rewind(m_pFile);
    std::string s;
    for (int i = 0; i < iSkip; ++i) {
        if (!bReadLine(m_pFile, s)) {
            std::fclose(m_pFile);
            m_pFile = nullptr;
            return false;
        }
    }
    for (;;) {
        const long lStart = std::ftell(m_pFile);
        if (!bReadLine(m_pFile, s)) break;
        vStripLineEnd(s);
        size_t uAt = 0;
        // The body runs once even for an empty line, which thus keeps its own row. With 40
        // columns, a line of 90 single-byte characters at offset 100 gives the rows 100, 140 and
        // 180.
        do {
            if (iMaxLines > 0 && static_cast<int>(m_vOffsets.size()) >= iMaxLines) return true;
            m_vOffsets.push_back(lStart + static_cast<long>(uAt));
            const size_t n = uFitBytes(s, uAt, m_iColumns);
            // Nothing fits when a double-byte character meets a width of one column; the step of 1
            // keeps the loop moving.
            uAt += n == 0 ? 1 : n;
        } while (uAt < s.size());
    }
    return true;
}

std::string C_TextFileViewer::sDisplayLine(int i) {
    if (!m_pFile || i < 0 || i >= iLineCount()) return "";
    // The offset is that of a row, not of a line, so the read returns the rest of the line from
    // there and is cut to the width again.
    std::fseek(m_pFile, m_vOffsets[static_cast<size_t>(i)], SEEK_SET);
    std::string s;
    if (!bReadLine(m_pFile, s)) return "";
    vStripLineEnd(s);
    return s.substr(0, uFitBytes(s, 0, m_iColumns));
}

void C_TextFileViewer::vDrawRow(int iRow, int iLine) {
    // Draws the text only; the background must have been filled or scrolled clear before.
    vTextOut(m_iLeft, m_iTop + iRow * iGetFontSize(), sDisplayLine(iLine), static_cast<uint32_t>(m_iTextColor));
}

void C_TextFileViewer::vFillTextArea() {
    vFullViewport();
    vBoxFill(m_iLeft, m_iTop, m_iRight, m_iBottom, m_iBoxColor);
}

void C_TextFileViewer::vDrawPage() {
    vFillTextArea();
    for (int i = 0; i < m_iRows && m_iFirst + i < iLineCount(); ++i) vDrawRow(i, m_iFirst + i);
}

// The keys both forms share; true when the key was one of them.
bool C_TextFileViewer::bMoveKey(int k, bool bWheel) {
    const int n = iLineCount();
    const int f = iGetFontSize();
    if (k == kTextFileViewerPageUp || (bWheel && k == kWheelForward)) {
        if (m_iFirst > 0) {
            m_iFirst = m_iFirst - m_iRows < 0 ? 0 : m_iFirst - m_iRows;
            vDrawPage();
        }
    } else if (k == kTextFileViewerPageDown || (bWheel && k == kWheelBackward)) {
        // With 50 lines and 20 rows, paging goes 0, 20, 40, and the last page shows 10 lines. End
        // goes to 30 from the first two, but does nothing at 40. The same test keeps n - m_iRows
        // from going negative.
        if (m_iFirst + m_iRows < n) {
            m_iFirst += m_iRows;
            vDrawPage();
        }
    } else if (k == kTextFileViewerEnd) {
        if (m_iFirst + m_iRows < n) {
            m_iFirst = n - m_iRows;
            vDrawPage();
        }
    } else if (k == kTextFileViewerHome) {
        if (m_iFirst > 0) {
            m_iFirst = 0;
            vDrawPage();
        }
    } else if (k == kTextFileViewerUp) {
        // One line up or down scrolls the area by a font height and draws just the row that came
        // free.
        if (m_iFirst > 0) {
            --m_iFirst;
            vFullViewport();
            vScrollDown(m_iLeft, m_iTop, m_iRight, m_iBottom, f, m_iBoxColor);
            vDrawRow(0, m_iFirst);
        }
    } else if (k == kTextFileViewerDown) {
        if (m_iFirst + m_iRows < n) {
            ++m_iFirst;
            vFullViewport();
            vScrollUp(m_iLeft, m_iTop, m_iRight, m_iBottom, f, m_iBoxColor);
            vDrawRow(m_iRows - 1, m_iFirst + m_iRows - 1);
        }
    } else {
        return false;
    }
    // Also true when the view is already at the edge and nothing moved, so the key isn't tried as
    // another command.
    return true;
}

void C_TextFileViewer::vPrintFile() {
    if (!m_pFile) return;
    // Prints from the start of the file, lines skipped by iSkip included. Moving the file position
    // does no harm to the view, as sDisplayLine seeks before each read.
    std::rewind(m_pFile);
    std::string s;
    while (bReadLine(m_pFile, s)) {
        vStripLineEnd(s);
        vPrinterTextOut(s + "\n");
        const int k = iPollKey();
        if (k == kTextFileViewerEsc || k == kTextFileViewerClosing) break;
    }
    vEndPrintJob();
}

void C_TextFileViewer::iShowFile(int iLeft, int iTop, int iRight, int iBottom, const std::string& sFile,
                                 int iBoxColor, int iSkip, const char* pszHeader, bool bShowOnce, bool bNoLoop) {
    // Stays 0 on a plain exit; Tab sets 3, and a chosen stock code of kind 0 or 1 sets 2.
    m_iResult = 0;
    const int f = iGetFontSize();
    // A byte is half a font height wide. At font size 16, x from 0 to 639 gives 1280 / 16 = 80
    // columns, and y from 0 to 479 gives 30 rows.
    m_iColumns = ((iRight - iLeft) * 2 + 2) / f;
    m_iRows = (iBottom - iTop + 1) / f;
    if (m_iColumns < 2 || m_iRows < 1) {
        vShowStatusBox(kTooSmall);
        return;
    }
    m_iLeft = iLeft;
    m_iTop = iTop;
    m_iRight = iRight;
    m_iBoxColor = iBoxColor;
    auto bOpen = [this](const std::string& sPath) {
        // The previous file is closed first, so after a failure m_pFile is null and no document is
        // left to show.
        vCloseFile();
        m_pFile = N_Platform::pOpenFile(sPath, "rb");
        if (m_pFile) return true;
        vShowErrorMessage(0, kNoData, 0.0f);
        rBoxServices().vBeepAndWait(250);
        iWaitKey();
        return false;
    };
    auto vHeader = [f](const std::string& sHeader) {
        const int W = iGetMaxX() + 1, H = iGetMaxY() + 1;
        vFullViewport();
        vBoxFill(0, 0, W - 1, H - 1, 1);
        vBoxFill(0, 0, W - 1, f + 8, 12);
        vDrawRectangleColor(0, 0, W - 1, H - 1, 14);
        vDrawRectangleColor(0, 0, W - 1, f + 8, 14);
        const int x = (W - static_cast<int>(sHeader.size()) * (f / 2)) / 2;
        vTextOut(x < 0 ? 0 : x, 5, sHeader, 15);
    };
    if (!bOpen(sFile)) return;
    // The header paints the whole screen, so it has to come before the text area.
    if (pszHeader) vHeader(pszHeader);
    bIndex(iSkip, 0);
    // Cuts the area to whole rows so that scrolling stays aligned: top 40, bottom 479 and font
    // size 16 give 27 rows and a new bottom of 471.
    m_iBottom = iTop + m_iRows * f - 1;
    vFillTextArea();
    // Leaves the file and its index open after the one page; the next open or the destructor
    // closes them.
    if (bShowOnce) {
        vDrawPage();
        return;
    }
    if (bNoLoop) {
        vCloseFile();
        return;
    }
    m_iFirst = 0;
    vDrawPage();
    for (;;) {
        const int k = iWaitKey();
        if (k == kTextFileViewerEsc || k == kTextFileViewerClosing) break;
        if (bMoveKey(k, true)) continue;
        if (k == kCtrlP) {
            vPrintFile();
        } else if (k == kTab) {
            m_iResult = 3;
            break;
        } else if (k >= '0' && k <= '9') {
            I_ViewerStockEntry* p = g_pEntry.load();
            if (!p) {
                if (!g_bNoEntryTraced.exchange(true)) iBugOut(0, "[TextViewer] no stock-code entry attached");
                continue;
            }
            T_CommodityLocator t;
            if (!p->bKeyInStockCode(k, t)) continue;
            if (t.iGetKind() == 0 || t.iGetKind() == 1) {
                m_iResult = 2;
                break;
            }
            // The code comes from the name tables and becomes a file name:
            // only letters and digits.
            const std::string sCode = p->sCommodityCode(t);
            if (!bSafeDocumentCode(sCode)) {
                iBugOut(0, "[TextViewer] no document for code [%s]", sCode.c_str());
                continue;
            }
            const std::string sDoc = "subs\\" + sCode + ".doc";
            // Tested before bOpen, which would close the current document: a code without a
            // document leaves the page as it is.
            if (!N_Platform::bPathExists(sDoc)) continue;
            if (!bOpen(sDoc)) break;
            vHeader(p->sCommodityName(t));
            // The new document is indexed from its first line, without iSkip, for the same
            // rectangle and column count.
            bIndex(0, 0);
            m_iFirst = 0;
            vDrawPage();
        }
    }
    vCloseFile();
}

bool C_TextFileViewer::bSetup(const std::string& sFile, const char* pszTitle, int iLeft, int iTop, int iRight,
                              int iBottom, int iSkip, bool bYesNo) {
    if (sFile.empty()) return false;
    const int u = m_iUnit;
    const int f = iGetFontSize();
    // Right and bottom both 0 select the whole screen; otherwise the window lies 3 * u inside the
    // given rectangle.
    m_bWholeScreen = iRight == 0 && iBottom == 0;
    if (m_bWholeScreen) {
        m_iOuterLeft = 0;
        m_iOuterTop = 0;
        m_iOuterRight = iGetMaxX();
        m_iOuterBottom = iGetMaxY();
    } else {
        m_iOuterLeft = iLeft + 3 * u;
        m_iOuterTop = iTop + 3 * u;
        m_iOuterRight = iRight - 3 * u;
        m_iOuterBottom = iBottom - 3 * u;
    }
    // An empty title still reserves the title bar; only null leaves it out.
    m_bHasTitle = pszTitle != nullptr;
    m_sTitle = pszTitle ? std::string(pszTitle).substr(0, 259) : std::string();
    m_iLeft = m_iOuterLeft + 3 * u;
    if (m_bHasTitle) {
        m_iTitleLeft = m_iOuterLeft + 3 * u;
        m_iTitleTop = m_iOuterTop + 3 * u;
        m_iTitleRight = m_iOuterRight - 3 * u;
        m_iTitleBottom = m_iOuterTop + 3 * u + f;
        // On the whole screen with u = 2 and font size 16, the title box spans y 6 to 22 and the
        // text starts at 28.
        m_iTop = m_iTitleBottom + 3 * u;
    } else {
        m_iTop = m_iOuterTop + 3 * u;
    }
    m_iRight = m_iOuterRight - 3 * u;
    m_iBottom = m_iOuterBottom - 3 * u;
    m_sFile = sFile.substr(0, 259);
    m_iSkip = iSkip;
    m_bYesNo = bYesNo;
    return true;
}

// Returns 1 for a yes answer only; no, Esc, closing, timeout and a failed start give 0. The window
// stays on the screen until the destructor puts the saved picture back.
int C_TextFileViewer::iRun(int iTimeoutSeconds) {
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    const int u = m_iUnit;
    const int f = iGetFontSize();
    vFullViewport();
    const int32_t lSize = lImageSize(m_iOuterLeft, m_iOuterTop, m_iOuterRight, m_iOuterBottom);
    // Only the first run saves: by a second one, the viewer's own drawing would be in the picture.
    if (lSize > 0 && m_vSaved.empty()) {
        m_vSaved.resize(static_cast<size_t>(lSize));
        vGetImage(m_iOuterLeft, m_iOuterTop, m_iOuterRight, m_iOuterBottom, m_vSaved.data());
        m_iSavedBpp = iGetBytesPerPixel();
    }
    m_iColumns = ((m_iRight - m_iLeft) * 2 + 2) / f;
    m_iRows = (m_iBottom - m_iTop + 1) / f;
    if (m_iColumns < 2 || m_iRows < 1) {
        vShowStatusBox(kTooSmall);
        return 0;
    }
    vCloseFile();
    m_pFile = N_Platform::pOpenFile(m_sFile, "rt");
    if (!m_pFile) {
        vShowErrorMessage(4, m_sFile, 3.0f);
        rBoxServices().vBeepAndWait(250);
        m_bOpenFailed = true;
        return 0;
    }
    bIndex(m_iSkip, kMaxWindowLines);
    if (m_bHasTitle) {
        vBoxFill(m_iTitleLeft, m_iTitleTop, m_iTitleRight, m_iTitleBottom, 4);
        const int iFit = (m_iTitleRight - m_iTitleLeft + 1) / (f / 2);
        // A negative count would turn into a huge size_t, hence the lower bound of 0.
        const std::string s = sShortenedText(m_sTitle, static_cast<size_t>(std::max(0, iFit)));
        vTextOut(m_iTitleLeft + (m_iTitleRight - m_iTitleLeft + 1 - static_cast<int>(s.size()) * (f / 2)) / 2,
                 m_iTitleTop, s, 15);
    }
    m_iFirst = 0;
    vDrawPage();
    const int aBands[3] = {3, 15, 3};
    // Each band is u nested one-pixel rectangles. With u = 2, offsets 0 to 5 from the outer edge
    // are covered and the content starts at 6.
    for (int b = 0; b < 3; ++b)
        for (int k = 0; k < u; ++k)
            vDrawRectangleColor(m_iOuterLeft + b * u + k, m_iOuterTop + b * u + k, m_iOuterRight - b * u - k,
                                m_iOuterBottom - b * u - k, aBands[b]);
    if (m_bHasTitle)
        for (int b = 0; b < 3; ++b) {
            vSetFillStyle(1, static_cast<uint32_t>(aBands[b]));
            // Continues the example of bSetup: rules at y 22, 24 and 26, each 2 high, fill the gap
            // down to the text at 28.
            const int y = m_iOuterTop + f + (3 + b) * u;
            vDrawBar(m_iOuterLeft, y, m_iOuterRight, y + u - 1);
        }
    int iAnswer = 0;
    for (;;) {
        const int k = iPollKey();
        // Zero or less means no timeout. The clock started before the file was opened, and a key
        // polled in the turn that times out is dropped.
        if (iTimeoutSeconds > 0 && N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart,
                                                            static_cast<uint32_t>(iTimeoutSeconds) * 1000u + 1))
            break;
        if (k == kTextFileViewerEsc || k == kTextFileViewerClosing) break;
        if (m_bYesNo && (k == 'N' || k == 'n')) break;
        if (m_bYesNo && (k == 'Y' || k == 'y')) {
            iAnswer = 1;
            break;
        }
        if (!m_bOpenFailed) bMoveKey(k, false);
    }
    vCloseFile();
    return iAnswer;
}

// The list is not copied, so it must outlive its use here.
void vSetCodeList(const std::vector<std::array<uint8_t, 13>>* pList) { g_pCodeList = pList; }

int iFindCodeIndex(const char* pszNumber, bool) {
    const std::vector<std::array<uint8_t, 13>>* p = g_pCodeList.load();
    if (!p || !pszNumber) return -1;
    // atoi gives 0 for text without a leading number, which then matches an entry with code 0.
    const int iValue = std::atoi(pszNumber);
    for (size_t i = 0; i < p->size(); ++i) {
        // The first two bytes form a signed 16-bit number, low byte first: 0xD0, 0x07 is 2000. Of
        // equal codes, the first entry wins.
        const int iCode = static_cast<int16_t>((*p)[i][0] | ((*p)[i][1] << 8));
        if (iCode == iValue) return static_cast<int>(i);
    }
    return -1;
}
