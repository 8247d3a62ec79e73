/*
 * Prints a chosen range of ranked table rows as text lines. vRunPrintJob chains the steps: the
 * range dialog, the page header, the derived class's body, the end of the job. They share
 * m_iFirstPrint and m_iLastPrint, a 0-based range whose end is exclusive, which vSetPrintRange
 * opens to the whole table and the dialog narrows. C_CPRN_GHR supplies a body that pairs a rank
 * with its mirror from the other end of the table.
 */
#include "screens/statistics/TablePrinter.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/LinePrinter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/ScreenHelpers.h"
#include "gui/FixedPointText.h"
#include "shell/ExitCheck.h"

#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <new>

namespace {

// A piece of a printed line: formatted into 20 bytes, cut on a character
// boundary (a cut Big5 character would print as another one).
std::string sPrintPiece(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string sPrintPiece(const char* pszFormat, ...) {
    char sz[20];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(sz, sizeof sz, pszFormat, args);
    va_end(args);
    std::string s = sz;
    // Scans from the start because a trail byte cannot be told apart on its own. Two blanks and
    // nine double-byte characters make 20 bytes; the buffer keeps 19, and the loop drops the half
    // character to leave 18.
    size_t i = 0;
    while (i < s.size()) {
        const bool bLead = static_cast<unsigned char>(s[i]) >= 0x81;
        if (bLead && i + 1 >= s.size()) break;
        i += bLead ? 2 : 1;
    }
    s.resize(i);
    return s;
}

std::string sPrintRocDate(int32_t iDay) {
    char sz[11] = {};
    N_Frame::sFormatTradeDate(iDay, sz, sizeof sz, 1);
    return sz;
}

}  // namespace

// ---- the printing base ----------------------------------------------------------------

C_CPRN::~C_CPRN() {
    m_pszTitle = nullptr;
    m_iSingleDay = 0;
    m_iStartDay = m_iEndDay = 0;
    m_iRecordCount = m_iFirstPrint = m_iLastPrint = 0;
}

// Edits two 1-based ranks in a local array and stores them in the members after the second field
// is confirmed, so cancelling leaves the previous range as it was.
int C_CPRN::iSelectPrintRange() {
    const int fs = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    const int x0 = W / 2 - 5 * fs, y0 = H / 2 - 2 * fs;
    // The exclusive 0-based end equals the 1-based last rank, so just the start is shifted: 0 and
    // 50 are shown as 1 and 50.
    int32_t alValue[2] = {m_iFirstPrint + 1, m_iLastPrint};
    const int x1 = x0 - 3, y1 = y0 - fs - 4, x2 = x0 + 10 * fs + 2, y2 = y0 + 2 * fs + 2;
    const int iBytesPerPixel = iGetBytesPerPixel();
    std::vector<uint8_t> vSaved;
    try {
        // A negative size is raised to 0, since the cast to size_t would turn it into a huge
        // request.
        vSaved.resize(static_cast<size_t>(std::max<int32_t>(lImageSize(x1, y1, x2, y2), 0)));
    } catch (const std::bad_alloc&) {
        // Nothing has been painted yet, so a failed allocation can return as a cancel without
        // restoring the screen.
        vShowErrorMessage(1, "", 0);
        iWaitKey();
        return 0;
    }
    // Has to precede the first bar: these pixels are what the end of the dialog puts back. The
    // rectangle is the outermost one drawn.
    vGetImage(x1, y1, x2, y2, vSaved.data());
    vSetFillStyle(g_iBoxPattern, 5);
    vDrawBar(x1, y1, x2, y2);
    if (g_iBoxPattern != 1) vDrawRectangleColor(x1, y1, x2, y2, 5);
    vDrawRectangleColor(x0 - 2, y0 - fs - 3, x0 + 10 * fs + 1, y0 + 2 * fs + 1, 11);
    vSetColor(11);
    vDrawLine(x0 - 2, y0 - 2, x0 + 10 * fs + 1, y0 - 2);
    vTextOut(x0, y0 - fs - 2, " ☆ 選擇列印範圍 ☆", 11);
    vTextOut(x0, y0, "     從     名", 11);
    vTextOut(x0, y0 + fs, "     到     名", 11);
    // The value of field f stands at (x, y) and is three half-width places wide.
    auto fnX = [&](int) { return x0 + 4 * fs; };
    auto fnY = [&](int f) { return y0 + f * fs; };
    const int iValueWidth = 3 * (fs / 2);
    auto vShowValue = [&](int f) {
        vSetFillStyle(1, 5);
        vDrawBar(fnX(f), fnY(f), fnX(f) + iValueWidth - 1, fnY(f) + fs - 1);
        char sz[16];
        std::snprintf(sz, sizeof sz, "%3d", alValue[f]);
        vTextOut(fnX(f), fnY(f), sz, 14);
    };
    // Drawn twice, the field cursor is gone again: it is shown only while a key is awaited.
    auto vCursor = [&](int f) {
        vSetWriteMode(1);
        vDrawRectangleColor(fnX(f) - 2, fnY(f) - 1, fnX(f) + iValueWidth + 1, fnY(f) + fs - 1, 10);
        vSetWriteMode(0);
    };
    vShowValue(0);
    vShowValue(1);
    int iField = 0;
    bool bConfirmed = false;
    // The field number doubles as the loop state: 2 ends the loop as confirmed, -1 as cancelled.
    while (iField == 0 || iField == 1) {
        vShowValue(iField);
        vCursor(iField);
        const int k = iWaitKey();
        // Erases the cursor before the key is handled, because a value repainted in between would
        // leave the second drawing with different pixels to undo.
        vCursor(iField);
        if (k == KEY_UP || k == KEY_DOWN) {
            iField = 1 - iField;
        } else if (k == KEY_ENTER || (k >= '0' && k <= '9')) {
            if (k != KEY_ENTER) {
                const int32_t l = N_GUI::lKeyInNumber(fnY(iField), fnX(iField), 3, k, 2);
                // The entered number is divided by 100, so 1200 means rank 12. With 50 records,
                // 999 becomes 50 and 0 becomes 1; the upper bound is kept at 1 or more because
                // std::clamp needs low <= high.
                alValue[iField] = std::clamp<int32_t>(l / 100, 1, std::max<int32_t>(m_iRecordCount, 1));
                vShowValue(iField);
            }
            // Enter and a typed number both move on, so finishing the second field confirms the
            // dialog.
            if (++iField == 2) bConfirmed = true;
        } else if (k == KEY_ESC || k == KEY_CLOSING) {
            iField = -1;
        }
    }
    vSetWriteMode(0);
    // A screen whose pixel format changed meanwhile is not painted with the old pixels.
    if (iGetBytesPerPixel() == iBytesPerPixel && !vSaved.empty()) vPutImage(x1, y1, vSaved.data());
    if (!bConfirmed) return 0;
    // The two ranks may be given in either order: 30 and 10 store 9 and 30, which covers ranks 10
    // to 30.
    m_iFirstPrint = std::min(alValue[0], alValue[1]) - 1;
    m_iLastPrint = std::max(alValue[0], alValue[1]);
    return 1;
}

void C_CPRN::vPrintPageHeader() {
    vPrinterTextOut("  ┌─────────────────┐\n");
    vPrinterTextOut("  │    雲梭星證券即時行情分析系統    │\n");
    vPrinterTextOut("  └─────────────────┘\n");
    vPrinterTextOut(std::string("  表列名稱: ") + (m_pszTitle ? m_pszTitle : "") + "\n");
    std::string s = "  資料日期: " + sPrintRocDate(m_iStartDay);
    if (m_iSingleDay == 0) s += " 至 " + sPrintRocDate(m_iEndDay);
    vPrinterTextOut(s + "\n");
    vPrintColumnHeads();
    char sz[64];
    std::snprintf(sz, sizeof sz, "  列印範圍: 第 %d 到 %d 名\n", m_iFirstPrint + 1, m_iLastPrint);
    vPrinterTextOut(sz);
}

int C_CPRN::vEndPrintJob() {
    // Asked before the job ends, as the answer is about the state at entry. The :: on the next
    // call selects the global function; without it this method would call itself.
    const bool bOpen = hGetDefaultPrinterDC();
    ::vEndPrintJob();
    return bOpen ? 1 : 0;
}

void C_CPRN::vSetPrintRange(const char* pszTitle, int32_t iStartDay, int32_t iEndDay, int32_t iRowCount) {
    // The pointer is stored, not the text, so the title must stay alive until the page header has
    // been printed.
    m_pszTitle = pszTitle;
    m_iSingleDay = 0;
    m_iStartDay = iStartDay;
    m_iEndDay = iEndDay;
    m_iRecordCount = iRowCount;
    m_iFirstPrint = 0;
    m_iLastPrint = iRowCount;
}

void C_CPRN::vRunPrintJob() {
    if (iSelectPrintRange() != 1) return;
    vPrintPageHeader();
    vPrint();
    // Runs after a body that stopped early too, so the job is closed in either case.
    vEndPrintJob();
}

void C_CPRN::vPrintBlanks(int iCount) {
    // A negative count would become a huge length in the cast.
    if (iCount > 0) vPrinterTextOut(std::string(static_cast<size_t>(iCount), ' '));
}

bool C_CPRN::bStopRequested() {
    if (bCheckExitRequest()) return true;
    const int k = iPollKey();
    return k == KEY_ESC || k == KEY_CLOSING || k == KEY_REDRAW;
}

// ---- the depository holdings printout -------------------------------------------------

C_CPRN_GHR::C_CPRN_GHR(int iKind, const T_GhrTableRecord* pArray, int32_t nArray, int32_t iStartDay, int32_t iEndDay,
                       const std::vector<int32_t>& vSortIndex)
    : m_pArray(pArray), m_nArray(pArray ? nArray : 0), m_vSortIndex(vSortIndex), m_iKind(iKind) {
    // The number of ranks comes from the kind's count, not from nArray, so the two can differ;
    // bPair checks rows against m_nArray for that reason.
    vSetPrintRange("集保庫存分析表", iStartDay, iEndDay, std::max<int32_t>(iGetOldKindCount(iKind), 0));
}

// In natural order with 100 records, position 3 pairs rows 3 and 96, printed as ranks 4 and 97.
// With a sort index the mirror is taken within the index. On false both pointers are left
// untouched.
bool C_CPRN_GHR::bPair(int32_t p, const T_GhrTableRecord*& pRow, const T_GhrTableRecord*& pPartner) const {
    int32_t i = p, j = m_iRecordCount - 1 - p;
    if (!m_vSortIndex.empty()) {
        // Positions past the sorted rows have no row: nothing is read for them.
        const int32_t n = static_cast<int32_t>(m_vSortIndex.size());
        if (p < 0 || p >= n) return false;
        i = m_vSortIndex[static_cast<size_t>(p)];
        j = m_vSortIndex[static_cast<size_t>(n - 1 - p)];
    }
    if (i < 0 || i >= m_nArray || j < 0 || j >= m_nArray) return false;
    pRow = m_pArray + i;
    pPartner = m_pArray + j;
    return true;
}

std::string C_CPRN_GHR::sHalf(int32_t iRank, const T_GhrTableRecord& r) const {
    T_CommodityLocator t;
    t.vSetKindCode(static_cast<uint16_t>(m_iKind), r.wCode);
    // An unknown code gives an empty name, which the fixed-width format pads so that the later
    // columns stay in line.
    const std::string sName = t.bIsValid() ? t.sGetName() : std::string();
    // Holdings are unsigned counts, printed in the column's width.
    return "  " + sPrintPiece("%3d", iRank) + sPrintPiece("  %-16s", sName.c_str()) +
           sPrintPiece("  %8" PRIu32, r.dwHoldings()) + sPrintPiece("  %7.2f%%", r.lRatio / 100.0) +
           sPrintPiece("  %8" PRId32, r.lChange);
}

void C_CPRN_GHR::vPrint() {
    const char* const pszHalfHeads = "       股            名    庫  存    比  率    增  減    ";
    vPrinterTextOut("────────────────────────┬────────────────────────\n");
    vPrinterTextOut(std::string(pszHalfHeads) + " │" + pszHalfHeads + " \n");
    vPrinterTextOut("────────────────────────┼────────────────────────\n");
    for (int32_t p = m_iFirstPrint; p < m_iLastPrint; ++p) {
        const T_GhrTableRecord* pRow = nullptr;
        const T_GhrTableRecord* pPartner = nullptr;
        // A position without a row prints nothing and needs no yield.
        if (!bPair(p, pRow, pPartner)) continue;
        vPrinterTextOut(sHalf(p + 1, *pRow) + "     │" + sHalf(m_iRecordCount - p, *pPartner) + "\n");
        // Tested after a line is out, and the break still reaches the closing rule below.
        if (bStopRequested()) break;
    }
    vPrinterTextOut("────────────────────────┴────────────────────────\n");
}
