/*
 * Runs the full-screen pages on which stored day, week, month and minute bars are edited by
 * keyboard. The free functions at the end choose a commodity and hand it to an editor object. Its
 * outer loop takes over the commodity's status, reads the file into rows, draws the page and runs
 * a key loop until the user leaves or picks another commodity. bLoadCommodity has to come first,
 * because the file openers, the drawing and the numeric entry read the code, market and decimals
 * it sets. Edits stay in memory and are written only when a key loop ends.
 */
#include "convert/HisBarEditorScreen.h"

#include "convert/HisFloatEditor.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "display/ValueDrawing.h"
#include "foundation/BugOut.h"
#include "frame/MenuEngine.h"
#include "frame/ScreenHelpers.h"
#include "history/HisKinds.h"
#include "kernel/Commodity.h"
#include "kernel/Kernel.h"
#include "lists/KeyInBox.h"
#include "lists/StockChooser.h"
#include "lists/TypedCodeLookup.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstring>

namespace {
// Matches the kernel's market name, since the page layout and file choice follow the market. The
// options market is not listed, and bFuturesOrOptions adds it.
bool bHisEditFuturesMarket(const std::string& s) { return s == "國際金融" || s == "台指" || s == "摩根"; }
const char* const kHisEditHeadings[] = {"收  盤", "開  盤", "最  高", "最  低", "成交量"};
// Settlement stands first on this page, while vStoreCell knows it as column 5, so iEditRowCell has
// to translate the column number.
const char* const kHisEditFuturesHeadings[] = {"結  算", "收  盤", "開  盤", "最  高", "最  低", "成交量"};

// The futures day page's base x: wider at the 800x600 resolution class.
int iFuturesPageBase(int F) { return iGetResolutionClass() == 3 ? F / 6 + F / 2 : F / 6 - 2; }

// Wraps a file class in an opener that makes a new file object at each call and yields null when
// the open fails. The inner open step is captured by value, so the opener may outlive the function
// that built it.
template <class File, class Open>
N_HisEdit::T_OpenFile<typename File::RecordType> fnHisEditScreenFile(Open open) {
    using Rec = typename File::RecordType;
    return [open](bool bReadOnly) -> std::unique_ptr<KIV::HistoryFile<Rec>> {
        auto p = std::make_unique<File>(bReadOnly);
        // The limits and the existing-only flag are set before open runs, so that they already
        // apply to the opening itself.
        p->vSetLimits(KIV::kHisAll, KIV::kHisAll);
        p->m_bExistingOnly = true;
        if (!open(*p)) return nullptr;
        return p;
    };
}

// A slash or question mark goes to the chooser list. Any other key is passed on as the first
// character of a typed code, which counts only with a positive result and a valid locator.
bool bHisEditDefaultChoose(int iKey, int iMarketType, T_CommodityLocator& out) {
    if (iKey == '/' || iKey == '?') return iChooseOneStock(out, true) == 1;
    int32_t iLength = 0;
    return iKeyInStockCode(iMarketType, iKey, out, 1, 1, &iLength) > 0 && out.bIsValid();
}
}  // namespace

// Both callbacks may be empty: without fnKey the keys come from iWaitKey, and without fnChoose the
// default chooser is used.
C_HisBarEditor::C_HisBarEditor(std::function<int()> fnKey, T_Chooser fnChoose)
    : m_fnKey(std::move(fnKey)), m_fnChoose(fnChoose ? std::move(fnChoose) : T_Chooser(bHisEditDefaultChoose)) {}
C_HisBarEditor::~C_HisBarEditor() = default;

int C_HisBarEditor::iNextKey() { return m_fnKey ? m_fnKey() : iWaitKey(); }

// m_bFutures leaves options out, so code that picks the file, the page layout or the sign rule has
// to ask this method instead.
bool C_HisBarEditor::bFuturesOrOptions() const { return m_bFutures || m_sMarket == "選擇權"; }

// Returns false for an invalid commodity or one without a market name. m_sMarket is assigned only
// when one of the three cases below matches, so an old name would survive here. vTakeCommodity
// clears it before the next load for that reason.
bool C_HisBarEditor::bLoadCommodity(const C_Commodity& oCommodity) {
    m_pCommodity = std::make_unique<C_Commodity>(oCommodity);
    m_bFutures = false;
    if (!m_pCommodity->bIsValid()) return false;
    m_pCommodity->oGetCurStatus(m_oCurStatus);
    if (m_oCurStatus.pGetKernel()) m_sMarket = m_oCurStatus.pGetKernel()->sGetName();
    else if (m_pCommodity->bIsWeightSector() || m_pCommodity->bIsSectorCategory()) m_sMarket = "大盤類股";
    else if (m_pCommodity->bIsInternational()) m_sMarket = "國際重要指數";
    if (m_sMarket.empty()) return false;
    // This branch leaves m_iDecimals as it stands. The sector branch fixes it at 2 and the last
    // one reads it from the status table.
    if (m_sMarket == "國際重要指數") {
        m_sCode = m_pCommodity->sGetCode();
        m_sName = m_pCommodity->sGetName();
    } else if (m_sMarket == "大盤類股") {
        m_iDecimals = 2;
        m_sCode = m_oCurStatus.sGetTextByName("代碼", "");
        m_sName = m_oCurStatus.sGetTextByName("名稱", "");
    } else {
        m_iDecimals = m_oCurStatus.iGetInt32ByName("小數位數");
        m_sCode = m_oCurStatus.sGetTextByName("輸入碼", "");
        m_sName = m_oCurStatus.sGetTextByName("名稱", "");
    }
    m_bFutures = bHisEditFuturesMarket(m_sMarket);
    return true;
}

// Futures and options read the files their day charts read: the index
// futures' under their code, the other contracts' and series' by key.
N_HisEdit::T_DayOpener C_HisBarEditor::fnDayFile() const {
    // Everything outside futures and options is found by code alone, so m_sCode must already be
    // loaded.
    if (!bFuturesOrOptions()) return N_HisEdit::fnStockDayFile(m_sCode);
    const C_Commodity& o = *m_pCommodity;
    if (o.bIsTwiFutures() || o.bIsTfeFutures()) {
        const std::string sCode = o.sGetCode();
        return fnHisEditScreenFile<KIV::DayHisFile>(
            [sCode](KIV::DayHisFile& f) { return f.bOpenNoMap(sCode.c_str()); });
    }
    // The key is copied into the lambdas, so the opener does not depend on m_pCommodity, which a
    // switch replaces.
    const T_StockInfoKeys k = o.rLocator().tKey;
    if (o.bIsOption() || m_sMarket == "選擇權")
        return fnHisEditScreenFile<KIV::TFEHisFile>([k](KIV::TFEHisFile& f) {
            return f.bOpenOption(k.abyKey, static_cast<int32_t>(k.dwValue4()), static_cast<char>(k.abyKey[8]));
        });
    return fnHisEditScreenFile<KIV::TFEHisFile>([k](KIV::TFEHisFile& f) { return f.bOpenFuture(k.abyKey); });
}

// Unlike fnDayFile this has no special case for the index futures: every future and option is
// opened by its own key, and bFiveMinute selects between the two minute files.
N_HisEdit::T_MinuteOpener C_HisBarEditor::fnMinuteFile(bool bFiveMinute) const {
    if (!bFuturesOrOptions()) return N_HisEdit::fnStockMinuteFile(m_sCode, bFiveMinute);
    const T_StockInfoKeys k = m_pCommodity->rOwnKey();
    if (m_pCommodity->bIsOption() || m_sMarket == "選擇權")
        return fnHisEditScreenFile<KIV::MinHisFile>([k, bFiveMinute](KIV::MinHisFile& f) {
            return f.bOpenOption(k.abyKey, static_cast<int32_t>(k.dwValue4()), static_cast<char>(k.abyKey[8]),
                                 bFiveMinute);
        });
    return fnHisEditScreenFile<KIV::MinHisFile>(
        [k, bFiveMinute](KIV::MinHisFile& f) { return f.bOpenFuture(k, bFiveMinute); });
}

// The meaning of bMode depends on bWeekMonth: with it, true is the week page and false the month
// page; without it, true is a minute page and false the day page. bFiveMinute affects the title of
// a minute page only.
void C_HisBarEditor::vDrawBarPage(bool bMode, bool bWeekMonth, bool bFiveMinute) {
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    N_Frame::vFillBox(0, 0, W - 1, H - 1, 0);
    N_Frame::vDrawLogoFrame();
    const char* pszTitle = bWeekMonth ? (bMode ? "編修週線資料" : "編修月線資料")
                           : !bMode   ? "編修日線資料"
                           : bFiveMinute ? "編修分線資料"
                                         : "編修一分線資料";
    vDrawTextArea(4 * F, 0, pszTitle, 11);
    vDrawTextArea(12 * F, 0, m_sName, 14);
    if (!m_sName.empty()) vDrawTextArea(21 * F, 0, m_sCode, 7);
    // The table is 31 font sizes wide, 6 for the date and 5 for each of five cells, and is
    // centred. With W = 640 and F = 16 it takes 496 pixels and starts at x = 72. The row drawing
    // and the entry boxes repeat this formula, so a change must be made in all of them.
    const int x0 = (W - 31 * F) / 2;
    vDrawTextArea(x0, 3 * F / 2, "日  期", 10);
    for (int c = 0; c < 5; ++c) vDrawTextArea(x0 + 6 * F + 5 * F * c + F / 2, 3 * F / 2, kHisEditHeadings[c], 10);
}

void C_HisBarEditor::vDrawFuturesDayPage(bool, bool) {
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    N_Frame::vFillBox(0, 0, W - 1, H - 1, 0);
    N_Frame::vDrawLogoFrame();
    vDrawTextArea(4 * F, 0, "編修日線資料", 11);
    vDrawTextArea(12 * F, 0, m_sName, 14);
    if (!m_sName.empty()) vDrawTextArea(17 * F, 0, m_sCode, 7);
    const int b0 = iFuturesPageBase(F);
    vDrawTextArea(b0, 3 * F / 2, "日  期", 10);
    // Columns are 4.5 font sizes apart. Multiplying before halving keeps the rounding from adding
    // up: with F = 15, column 1 lies 67 pixels after the first and column 2 lies 135.
    for (int c = 0; c < 6; ++c)
        vDrawTextArea(b0 + 9 * F / 2 + 9 * F * c / 2, 3 * F / 2, kHisEditFuturesHeadings[c], 10);
}

// Draws one row at its page line, starting below three font heights of title and headings. When
// iColumn is the date column, 5 here or 6 on the futures page, no cell matches it and only the
// colour of the date shows the cursor.
void C_HisBarEditor::vDrawRow(const T_HisEditRow& r, int iLine, bool bCursor, int iColumn, bool bFuturesPage) {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    const int y = 3 * F + iLine * F;
    char sz[16];
    N_Frame::sFormatTradeDate(r.m_sDay, sz, sizeof sz, 1);
    if (bFuturesPage) {
        const int b0 = iFuturesPageBase(F);
        vDrawTextArea(b0, y, sz, bCursor ? 12 : 14);
        const int64_t a[] = {r.m_iSettle, r.m_llClose, r.m_llOpen, r.m_llHigh, r.m_llLow};
        for (int c = 0; c < 6; ++c) {
            // Two characters take one font size, so 4 * F holds the 8 characters of a price and 5
            // * F the 10 of a volume.
            const int x = b0 + 9 * F / 2 + 9 * F * c / 2, w = c < 5 ? 4 * F : 5 * F;
            N_Frame::vFillBox(x, y, x + w - 1, y + F - 1, bCursor && c == iColumn ? 2 : 8);
            char szVolume[24];
            std::snprintf(szVolume, sizeof szVolume, "%10u", static_cast<uint32_t>(r.m_llVolume));
            vTextOut(x, y, c < 5 ? N_HisEdit::sFormatScaled64(a[c], m_iDecimals) : std::string(szVolume), 15);
        }
        return;
    }
    const int x0 = (W - 31 * F) / 2;
    vDrawTextArea(x0, y, sz, bCursor ? 12 : 14);
    const int64_t a[] = {r.m_llClose, r.m_llOpen, r.m_llHigh, r.m_llLow, r.m_llVolume};
    for (int c = 0; c < 5; ++c) {
        // A price cell is indented by half a font size within its 5 * F step. The volume cell
        // takes the whole step, as it needs 10 characters.
        const int x = x0 + 6 * F + 5 * F * c + (c < 4 ? F / 2 : 0), w = c < 4 ? 4 * F : 5 * F;
        N_Frame::vFillBox(x, y, x + w - 1, y + F - 1, bCursor && c == iColumn ? 2 : 8);
        vTextOut(x, y, c < 4 ? N_HisEdit::sFormatScaled64(a[c], m_iDecimals) : N_HisEdit::sFormatVolume(a[c]), 15);
    }
}

void C_HisBarEditor::vDrawMinuteRow(const N_HisEdit::T_MinuteDayBlock& b, const N_HisEdit::T_MinuteBar& m,
                                    int iLine, bool bCursor, int iColumn) {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    const int x0 = (W - 31 * F) / 2, y = 3 * F + iLine * F;
    char szDay[16], sz[32];
    N_Frame::sFormatTradeDate(b.m_iDay, szDay, sizeof szDay, 0);
    // Drops the first three characters of the date text to leave room for the time. The length
    // test keeps the pointer inside the string when the text is shorter.
    const char* pszMonthDay = std::strlen(szDay) > 3 ? szDay + 3 : szDay;
    // The time is in seconds of the day: 34260 shows as 9:31, and the midnight bar's 86400 shows
    // as 24:00, not 0:00.
    std::snprintf(sz, sizeof sz, "%s %2d:%02d", pszMonthDay, m.m_iTime / 3600, m.m_iTime % 3600 / 60);
    N_Frame::vFillBox(x0, y, x0 + 6 * F - 1, y + F - 1, 0);
    vDrawTextArea(x0, y, sz, bCursor ? 12 : 14);
    const int32_t a[] = {m.m_iClose, m.m_iOpen, m.m_iHigh, m.m_iLow};
    for (int c = 0; c < 5; ++c) {
        const int x = x0 + 6 * F + 5 * F * c + (c < 4 ? F / 2 : 0), w = c < 4 ? 4 * F : 5 * F;
        N_Frame::vFillBox(x, y, x + w - 1, y + F - 1, bCursor && c == iColumn ? 2 : 8);
        char szVolume[24];
        std::snprintf(szVolume, sizeof szVolume, "%10u", m.m_uVolume);
        vTextOut(x, y, c < 4 ? N_HisEdit::sFormatScaled64(a[c], m_iDecimals) : std::string(szVolume), 15);
    }
}

// Runs a numeric entry over a cell, starting with the key that opened it, so that the first digit
// is not lost. llValue is written only on confirmation, and a cancelled entry leaves the caller's
// value alone.
bool C_HisBarEditor::bKeyInCell(int x, int y, int iWidthChars, N_HisEdit::E_EntryKind eKind, int iFirstKey,
                                int64_t& llValue) {
    const int F = iGetFontSize();
    N_HisEdit::C_NumberEntry entry(eKind, iWidthChars, m_iDecimals);
    auto st = entry.eKey(iFirstKey);
    while (st == N_HisEdit::C_NumberEntry::Typing) {
        // The box is cleared before each draw, since the text may be shorter than the one before.
        N_Frame::vFillBox(x, y, x + iWidthChars * F / 2 - 1, y + F - 1, 0);
        vDrawTextArea(x, y, entry.sText(), 15);
        st = entry.eKey(iNextKey());
    }
    if (st != N_HisEdit::C_NumberEntry::Confirmed) return false;
    llValue = entry.llValue();
    return true;
}

// Returns the newly chosen commodity, or null when switching is off, the key is no choosing key,
// the choice was cancelled or the result is invalid. The caller then stays on its page. Digits
// choose only in the date column, because elsewhere they open a cell.
std::unique_ptr<C_Commodity> C_HisBarEditor::pChooseOther(int iKey, bool bDateColumn, int iMulti) {
    if (iMulti != 1) return nullptr;
    if (!(iKey == '/' || iKey == '?' || (bDateColumn && iKey >= '0' && iKey <= '9'))) return nullptr;
    T_CommodityLocator t;
    if (!m_fnChoose(iKey, iKeyInMarketType(m_pCommodity ? m_pCommodity->iGetOldKind() : 0), t)) return nullptr;
    auto p = std::make_unique<C_Commodity>(t.tKey);
    if (!p->bIsValid()) return nullptr;
    return p;
}

void C_HisBarEditor::vTakeCommodity(std::unique_ptr<C_Commodity> p) {
    // The chosen commodity is loaded afresh: nothing of the last one stays.
    m_pCommodity = std::move(p);
    m_pCommodity->oGetCurStatus(m_oCurStatus);
    // With the name cleared, a commodity that matches no market case is refused by bLoadCommodity
    // instead of being edited under the last one's market.
    m_sMarket.clear();
    m_sCode.clear();
    m_iDecimals = 2;
    m_bFutures = false;
    // Tells the outer loop in iEditDayMinute or iEditWeekMonth to run again with m_pCommodity.
    m_bSwitched = true;
}

// Returns -1 when the key opens no cell, 0 when the entry was not confirmed and 1 when a value was
// stored. iRowLoop relies on the difference to decide on redrawing and saving.
int C_HisBarEditor::iEditRowCell(std::vector<T_HisEditRow>& vRows, const N_HisEdit::C_RowPager& pager, int iKey,
                                 bool bFuturesPage) {
    const int F = iGetFontSize();
    const int iColumns = bFuturesPage ? 6 : 5;
    const bool bOpens = (iKey >= '0' && iKey <= '9') || (bFuturesPage && iKey == '-');
    if (!bOpens || pager.m_iColumn >= iColumns) return -1;
    // A digit (a minus on the futures page) opens the cell's entry with itself.
    const bool bVolume = pager.m_iColumn == iColumns - 1;
    // The position must agree with vDrawRow, or the entry box would open beside its cell.
    const int y = 3 * F + pager.m_iLine * F;
    int x;
    if (bFuturesPage) {
        x = iFuturesPageBase(F) + 9 * F / 2 + 9 * F * pager.m_iColumn / 2;
    } else {
        const int x0 = (iGetScreenWidth() - 31 * F) / 2;
        x = x0 + 6 * F + 5 * F * pager.m_iColumn + (bVolume ? 0 : F / 2);
    }
    const auto eKind = bVolume ? N_HisEdit::E_EntryKind::Volume
                       : bFuturesPage ? N_HisEdit::E_EntryKind::SignedPrice
                                      : N_HisEdit::E_EntryKind::Price;
    int64_t ll = 0;
    if (!bKeyInCell(x, y, bVolume ? 10 : 8, eKind, iKey, ll)) return 0;
    T_HisEditRow& r = vRows[static_cast<size_t>(pager.iRowAtCursor())];
    // The futures page's columns: settlement, then close .. volume.
    const int iField = bFuturesPage ? (pager.m_iColumn == 0 ? 5 : pager.m_iColumn - 1) : pager.m_iColumn;
    // On the futures page column 0 is stored as field 5, column 1 as field 0 (close) and column 5
    // as field 4 (volume). On the other page the numbers agree.
    N_HisEdit::vStoreCell(r, iField, ll);
    return 1;
}

// Needs at least one row; the callers return earlier on an empty list. Leaving by escape or
// closing sets iMulti to -1, which ends the outer loop, while a switch leaves iMulti as it is and
// sets m_bSwitched.
int C_HisBarEditor::iRowLoop(std::vector<T_HisEditRow>& vRows, int& iMulti, bool bFuturesPage,
                             const std::function<void()>& fnSave) {
    const int F = iGetFontSize(), H = iGetScreenHeight();
    const int iColumns = bFuturesPage ? 6 : 5;
    // Three font heights above the rows and one below stay free: H = 480 and F = 16 give 26 lines,
    // the last ending at y = 464. The test on F avoids a division by zero.
    N_HisEdit::C_RowPager pager(static_cast<int>(vRows.size()), (H - 4 * F) / (F > 0 ? F : 1), iColumns);
    // On a net client the cells cannot be edited, but paging and choosing another commodity still
    // work.
    const bool bCellKeys = !bIsNetClient();
    bool bChanged = false;
    m_bSwitched = false;
    auto vDrawPage = [&] {
        for (int i = 0; i < pager.iLines(); ++i)
            vDrawRow(vRows[static_cast<size_t>(pager.m_iTop - 1 - i)], i, i == pager.m_iLine, pager.m_iColumn,
                     bFuturesPage);
    };
    auto vSaveIfChanged = [&] {
        if (bChanged) fnSave();
        bChanged = false;
    };
    vDrawPage();
    for (;;) {
        const int iKey = iNextKey();
        if (iKey == KEY_ESC || iKey == KEY_CLOSING) break;
        const int iTop = pager.m_iTop;
        // Paging keys are tried first, then the commodity choice, and only what is left can open a
        // cell.
        if (pager.bKey(iKey, bCellKeys)) {
            if (pager.m_iTop != iTop)  // a shorter page leaves no rows of the last one
                N_Frame::vFillBox(0, 3 * F, iGetScreenWidth() - 1, H - F - 1, 0);
            vDrawPage();
            continue;
        }
        if (auto p = pChooseOther(iKey, pager.m_iColumn == iColumns, iMulti)) {
            // Saving must come before vTakeCommodity, because the save finds its file through the
            // current code and commodity.
            vSaveIfChanged();
            vTakeCommodity(std::move(p));
            return iMulti;
        }
        if (!bCellKeys) continue;
        const int iCell = bFuturesPage ? iEditFuturesDayCell(vRows, pager, iKey) : iEditDayCell(vRows, pager, iKey);
        // A result of 0 still leads to a redraw, since the entry box has painted over the cell.
        // Only 1 marks the rows as changed.
        if (iCell < 0) continue;
        if (iCell == 1) bChanged = true;
        vDrawPage();
    }
    // Escape saves too: once a value is confirmed, no way out of this loop discards it.
    vSaveIfChanged();
    iMulti = -1;
    return iMulti;
}

// Builds the opener afresh from the commodity now loaded, so it must run before a switch. Dropped
// bars are only logged, and the number written is returned.
int C_HisBarEditor::iSaveDays(const std::vector<T_HisEditRow>& vRows, bool bFuturesOrOptions) {
    const N_HisEdit::T_SaveCount t = N_HisEdit::tSaveDayRows(fnDayFile(), m_sCode + " day", vRows, bFuturesOrOptions);
    iBugOut(0, "[HisEdit] %s saved %d bars, %d dropped", m_sCode.c_str(), t.iWritten, t.iDropped);
    return t.iWritten;
}

void C_HisBarEditor::vSaveWeekMonth(const std::vector<T_HisEditRow>& vRows, bool bWeek) {
    const N_HisEdit::T_SaveCount t = N_HisEdit::tSaveWeekMonthRows(m_sCode, bWeek, vRows);
    iBugOut(0, "[HisEdit] %s saved %d bars, %d dropped", m_sCode.c_str(), t.iWritten, t.iDropped);
}

void C_HisBarEditor::vSaveMinutes(const std::vector<N_HisEdit::T_MinuteDayBlock>& vDays, bool bFiveMinute) {
    const N_HisEdit::T_SaveCount t = N_HisEdit::tSaveMinutes(fnMinuteFile(bFiveMinute), m_sCode + " minute", vDays);
    iBugOut(0, "[HisEdit] %s saved %d minute bars, %d dropped", m_sCode.c_str(), t.iWritten, t.iDropped);
}

// bWeek matters only when bDayFile is false. The rows are captured by reference, so the save sees
// the edited values.
int C_HisBarEditor::piEditDayRows(std::vector<T_HisEditRow>& vRows, int& iMulti, bool bDayFile, bool bWeek) {
    return iRowLoop(vRows, iMulti, false, [&] {
        if (bDayFile) iSaveDays(vRows, false);
        else vSaveWeekMonth(vRows, bWeek);
    });
}

int C_HisBarEditor::iEditFuturesDayRows(std::vector<T_HisEditRow>& vRows, int& iMulti) {
    return iRowLoop(vRows, iMulti, true, [&] { iSaveDays(vRows, true); });
}

// Uses the same results as iEditRowCell. A minus opens a price cell in any market; whether a
// negative price may be stored is decided afterwards by bStoreMinuteCell, and a refusal counts as
// 0, so it triggers no save.
int C_HisBarEditor::iEditMinuteCell(std::vector<N_HisEdit::T_MinuteDayBlock>& vDays,
                                    const N_HisEdit::C_MinutePager& pager, int iKey, bool bSigned) {
    const int F = iGetFontSize();
    const bool bOpens = (iKey >= '0' && iKey <= '9') || iKey == '-';
    // Columns above 4 are the time column, and a block without lines has no bar to store into.
    if (!bOpens || pager.m_iColumn > 4 || pager.iLines() == 0) return -1;
    const bool bVolume = pager.m_iColumn == 4;
    const int x0 = (iGetScreenWidth() - 31 * F) / 2;
    const int x = x0 + 6 * F + 5 * F * pager.m_iColumn + (bVolume ? 0 : F / 2), y = 3 * F + pager.m_iLine * F;
    int64_t ll = 0;
    if (!bKeyInCell(x, y, bVolume ? 10 : 8,
                    bVolume ? N_HisEdit::E_EntryKind::Volume : N_HisEdit::E_EntryKind::SignedPrice, iKey, ll))
        return 0;
    auto& b = vDays[static_cast<size_t>(pager.m_iBlock)];
    return N_HisEdit::bStoreMinuteCell(b, b.m_vBars[pager.uBarAtCursor()], pager.m_iColumn, ll, bSigned) ? 1 : 0;
}

int C_HisBarEditor::piEditMinuteBars(std::vector<N_HisEdit::T_MinuteDayBlock>& vDays, int& iMulti, bool bFiveMinute) {
    const int F = iGetFontSize(), H = iGetScreenHeight();
    std::vector<size_t> vCounts;
    // The pager works on its own list of bar counts. Editing changes values but adds or removes no
    // bars, so its positions stay valid indexes into vDays.
    for (const auto& b : vDays) vCounts.push_back(b.m_vBars.size());
    N_HisEdit::C_MinutePager pager(vCounts, (H - 4 * F) / (F > 0 ? F : 1));
    const bool bCellKeys = !bIsNetClient();
    const bool bSigned = bFuturesOrOptions();
    bool bChanged = false;
    m_bSwitched = false;
    auto vDrawPage = [&] {
        // The whole row area is cleared at each draw, because another day may have fewer bars and
        // would leave old lines standing.
        N_Frame::vFillBox(0, 3 * F, iGetScreenWidth() - 1, H - F - 1, 0);
        const auto& b = vDays[static_cast<size_t>(pager.m_iBlock)];
        for (int i = 0; i < pager.iLines(); ++i)
            vDrawMinuteRow(b, b.m_vBars[static_cast<size_t>(pager.m_iFirst + i)], i, i == pager.m_iLine,
                           pager.m_iColumn);
    };
    auto vSave = [&] {
        if (!bChanged) return;
        vSaveMinutes(vDays, bFiveMinute);
        bChanged = false;
    };
    vDrawPage();
    for (;;) {
        const int iKey = iNextKey();
        if (iKey == KEY_ESC || iKey == KEY_CLOSING) break;
        if (pager.bKey(iKey, bCellKeys)) {
            vDrawPage();
            continue;
        }
        // A digit in the time column does nothing here: only '/' switches.
        if (auto p = pChooseOther(iKey, false, iMulti)) {
            // The minute file is found through m_pCommodity, so changes are written before that is
            // replaced.
            vSave();
            vTakeCommodity(std::move(p));
            return iMulti;
        }
        if (!bCellKeys) continue;
        const int iCell = iEditMinuteCell(vDays, pager, iKey, bSigned);
        if (iCell < 0) continue;
        if (iCell == 1) bChanged = true;
        vDrawPage();
    }
    vSave();
    iMulti = -1;
    return iMulti;
}

// Each pass handles one commodity from load to save. The loop repeats only after a switch, and the
// return value is always the current iMulti: -1 after escape, otherwise as it was passed in.
int C_HisBarEditor::iEditDayMinute(const C_Commodity& oCommodity, int& iMulti, bool bMinute, bool bFiveMinute) {
    C_Commodity oCurrent(oCommodity);
    for (;;) {
        if (!bLoadCommodity(oCurrent)) return iMulti;
        if (bMinute) {
            std::vector<N_HisEdit::T_MinuteDayBlock> vDays;
            // Without a name nothing is loaded, so the empty page is drawn and the method returns
            // below.
            if (!m_sName.empty()) N_HisEdit::bLoadMinuteDays(fnMinuteFile(bFiveMinute), m_sCode + " minute", vDays);
            vDrawBarPage(true, false, bFiveMinute);
            size_t uBars = 0;
            for (const auto& b : vDays) uBars += b.m_vBars.size();
            iBugOut(0, "[HisEdit] IN %s minute bars %zu days %zu decimals %d", m_sCode.c_str(), uBars, vDays.size(),
                    m_iDecimals);
            if (vDays.empty()) return iMulti;
            piEditMinuteBars(vDays, iMulti, bFiveMinute);
        } else {
            std::vector<T_HisEditRow> vRows;
            const bool bFut = bFuturesOrOptions();
            if (bFut && (m_pCommodity->bIsTwiFutures() || m_pCommodity->bIsTfeFutures())) {
                // The index futures' files under their code hold prices at
                // the scale their day charts read: 2 decimals (3 for 7005
                // and 7006, 4 where the status table says 4).
                const std::string s = m_pCommodity->sGetCode();
                const bool b7005 = s.rfind("7005", 0) == 0 || s.rfind("7006", 0) == 0;
                // For example, code 7006 with 2 in the status table gets 3, while a table value of
                // 4 stays 4 even for 7005. This must be settled before any drawing or entry, as
                // both scale prices by m_iDecimals.
                m_iDecimals = m_iDecimals == 4 ? 4 : b7005 ? 3 : 2;
            }
            if (!m_sName.empty()) N_HisEdit::bLoadDayRows(fnDayFile(), m_sCode + " day", vRows);
            if (bFut) vDrawFuturesDayPage(false, bFiveMinute);
            else vDrawBarPage(false, false, bFiveMinute);
            iBugOut(0, "[HisEdit] IN %s %sday bars %zu decimals %d", m_sCode.c_str(), bFut ? "futures " : "",
                    vRows.size(), m_iDecimals);
            if (vRows.empty()) return iMulti;
            if (bFut) iEditFuturesDayRows(vRows, iMulti);
            else piEditDayRows(vRows, iMulti, true, false);
        }
        // 0 means that switching was never allowed and -1 that the user left. m_bSwitched then
        // confirms that a new commodity really is waiting.
        if (iMulti == 0 || iMulti == -1 || !m_bSwitched) return iMulti;
        oCurrent = *m_pCommodity;
    }
}

// Follows the loop of iEditDayMinute, but the file is found by code and period alone, and every
// market uses the five-column page without settlement.
int C_HisBarEditor::iEditWeekMonth(const C_Commodity& oCommodity, int& iMulti, bool bWeek) {
    C_Commodity oCurrent(oCommodity);
    for (;;) {
        if (!bLoadCommodity(oCurrent)) return iMulti;
        std::vector<T_HisEditRow> vRows;
        if (!m_sName.empty()) N_HisEdit::bLoadWeekMonthRows(m_sCode, bWeek, vRows);
        vDrawBarPage(bWeek, true, false);
        iBugOut(0, "[HisEdit] IN %s %s bars %zu decimals %d", m_sCode.c_str(), bWeek ? "week" : "month", vRows.size(),
                m_iDecimals);
        if (vRows.empty()) return iMulti;
        piEditDayRows(vRows, iMulti, false, bWeek);
        if (iMulti == 0 || iMulti == -1 || !m_bSwitched) return iMulti;
        oCurrent = *m_pCommodity;
    }
}

// International commodities go to a separate editor, told by a letter what to edit: 'D' for day,
// '5' for five-minute and '1' for one-minute bars. bFiveMinute has no effect on that letter unless
// bMinute is set.
void vEditHistoryBars(const C_Commodity& oCommodity, bool bMulti, bool bMinute, bool bFiveMinute) {
    if (oCommodity.bIsInternational()) {
        C_HisFloatEditor oFloat;
        oFloat.iEdit(oCommodity, bMulti, !bMinute ? 'D' : bFiveMinute ? '5' : '1');
        return;
    }
    int iMulti = bMulti ? 1 : 0;
    C_HisBarEditor oEditor;
    oEditor.iEditDayMinute(oCommodity, iMulti, bMinute, bFiveMinute);
}

void vEditWeekMonthBars(const C_Commodity& oCommodity, bool bMulti, bool bWeek) {
    int iMulti = bMulti ? 1 : 0;
    C_HisBarEditor oEditor;
    oEditor.iEditWeekMonth(oCommodity, iMulti, bWeek);
}

int iShowHistoryEditorMenu() {
    // Sized by the literal: a Big5 build keeps 13 bytes, a UTF-8 one 19.
    char aszItems[4][sizeof("編修日線資料")] = {"編修日線資料", "編修分線資料", "編修週線資料", "編修月線資料"};
    // The menu gets pointers to writable text, hence the local copies of the literals. All four
    // captions have six characters, so the size taken from the first fits the others.
    char* apItems[4] = {aszItems[0], aszItems[1], aszItems[2], aszItems[3]};
    int32_t aiHot[4] = {0, 1, 2, 3};
    int16_t sChanges = 0;
    return N_Frame::iShowMenuColumns(apItems, aiHot, 4, &sChanges);
}

namespace {
// The commodity the menu's entries edit, from the list of the listed stocks
// (paged, scrolled, a digit keys a code in of any market); false when the
// choice was cancelled.
bool bHisEditChooseFromList(T_CommodityLocator& t) {
    // Cleared first, so that no earlier choice is left in the locator when the list is cancelled.
    t.vClear();
    return iPickStock(0, t) >= 0;
}
}  // namespace

void vEditDayMinuteFromMenu(bool bMinute) {
    T_CommodityLocator t;
    if (!bHisEditChooseFromList(t)) return;
    C_Commodity o(t.tKey);
    // The menu's minute item edits the five-minute files.
    vEditHistoryBars(o, true, bMinute, true);
}

void vEditWeekMonthFromMenu(bool bWeek) {
    T_CommodityLocator t;
    if (!bHisEditChooseFromList(t)) return;
    C_Commodity o(t.tKey);
    vEditWeekMonthBars(o, true, bWeek);
}

// fnMenu and fnRun, when given, take the place of the menu display and of the editors. The loop
// ends only on 27 or KEY_CLOSING; any other value outside 0 to 3 just shows the menu again.
void vHistoryEditorMenu(const std::function<int()>& fnMenu, const std::function<void(int)>& fnRun) {
    for (;;) {
        // After an editor returns the menu is shown again on its first item.
        const int k = fnMenu ? fnMenu() : iShowHistoryEditorMenu();
        iBugOut(0, "[HisEdit] menu -> %d", k);
        if (k == 27 || k == KEY_CLOSING) return;
        if (k < 0 || k > 3) continue;
        // The items are 0 day, 1 minute, 2 week and 3 month, in the order of the captions in
        // iShowHistoryEditorMenu; reordering them there means changing the tests here.
        if (fnRun) fnRun(k);
        else if (k == 0 || k == 1) vEditDayMinuteFromMenu(k == 1);
        else vEditWeekMonthFromMenu(k == 2);
    }
}

// Returns 27 however the menu was left, so a closing key is not told apart from escape.
int iRunHistoryEditor() {
    vHistoryEditorMenu();
    return 27;
}
