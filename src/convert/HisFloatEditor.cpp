/*
 * Shows the float bars of a commodity as a page of cells and writes typed values back to the
 * history file. iEdit drives one pass: the whole file is read into a vector and closed, a page
 * loop edits that vector, then the rows flagged in a parallel vector are saved by key. The pagers
 * decide which row the cursor is on, and C_FloatEntry collects the typed text. Vector and flags
 * must keep the same size and order through a pass, because the cursor position is turned into an
 * index into both.
 */
#include "convert/HisFloatEditor.h"

#include "convert/HisBarEditor.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "display/ValueDrawing.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "history/HisKinds.h"
#include "kernel/Commodity.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstdlib>

namespace N_HisFloatEdit {

// Columns 0 to 3 share their number with the record field, while the amount sits in field 6, so
// loading, drawing and saving must all agree on this jump.
int iFieldOfColumn(int iColumn) { return iColumn == 4 ? 6 : iColumn; }

std::string sFormatFloatCell(float fValue, int iColumn, int iDecimals) {
    // The format string is built first because the number of decimals varies: 2 gives "%.2f".
    // Clamping to 0..9 keeps it one digit long.
    char szFormat[16], sz[64];
    if (iColumn == 4) std::snprintf(szFormat, sizeof szFormat, "%s", "%.0f");
    else std::snprintf(szFormat, sizeof szFormat, "%%.%df", iDecimals < 0 ? 0 : iDecimals > 9 ? 9 : iDecimals);
    std::snprintf(sz, sizeof sz, szFormat, static_cast<double>(fValue));
    std::string s = sz;
    // Text that is too long is cut, not rounded: 123456.789 with three decimals shows as
    // "123456.7".
    s.resize(std::min<size_t>(s.size(), iColumn == 4 ? 10 : 8));
    return s;
}

std::string sFloatDate(int iDay, bool bMinute) {
    char sz[24];
    N_Frame::vFormatIsoDate(iDay, sz, sizeof sz, false);
    std::string s = sz;
    return bMinute && s.size() > 4 ? s.substr(s.size() - 4) : s;
}

// Keys count minutes, 1440 to a day. Key 3880 (day 2, minute 1000) becomes 4360 after the shift,
// which is day 3, minute 40. The sum is 64-bit so a key near the int32 limit cannot overflow.
int iShiftedDay(int32_t iKey) {
    const int64_t ll = static_cast<int64_t>(iKey) + kMinuteShift;
    // The remainder is made non-negative before dividing, so days round down below zero too: a
    // shifted -20 has remainder 1420 and gives day -1, where plain division would give 0.
    return static_cast<int>((ll - ((ll % 1440) + 1440) % 1440) / 1440);
}

// Must use the same shift and remainder as iShiftedDay, or a row would show a time that belongs to
// another day's group.
std::string sFloatTime(int32_t iKey) {
    const int64_t ll = static_cast<int64_t>(iKey) + kMinuteShift;
    const int iMinute = static_cast<int>(((ll % 1440) + 1440) % 1440);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%2d:%02d", iMinute / 60, iMinute % 60);
    return sz;
}

// Takes one key and tells whether the entry goes on. Keys it has no use for leave the text as it
// is and return Typing.
C_FloatEntry::E_State C_FloatEntry::eKey(int iKey) {
    if (iKey == KEY_ESC || iKey == KEY_CLOSING) return Cancelled;
    if (iKey == KEY_REDRAW) {
        // A redraw ends the entry like Esc, so the flag is what lets the caller tell the two
        // apart.
        m_bRedraw = true;
        return Cancelled;
    }
    if (iKey == KEY_ENTER) {
        // Nothing typed keeps the cell: a price is never zeroed by an Enter.
        size_t i = 0;
        // Finds the longest leading part with at most one point: "12.5.3" is read as 12.5.
        bool bPoint = false;
        for (; i < m_sText.size(); ++i) {
            if (m_sText[i] == '.') {
                if (bPoint) break;
                bPoint = true;
            } else if (m_sText[i] < '0' || m_sText[i] > '9') {
                break;
            }
        }
        const std::string s = m_sText.substr(0, i);
        // A lone "." has no digit and cancels as well, whereas a typed "0" has one and does store
        // zero.
        if (s.find_first_of("0123456789") == std::string::npos) return Cancelled;
        m_fValue = std::strtof(s.c_str(), nullptr);
        return Confirmed;
    }
    if (iKey == KEY_BACKSPACE) {
        if (!m_sText.empty()) m_sText.pop_back();
        return Typing;
    }
    // At full width further digits and points are ignored, but Backspace, Enter and Esc still
    // work.
    if (static_cast<int>(m_sText.size()) < m_iWidth && ((iKey >= '0' && iKey <= '9') || iKey == '.'))
        m_sText.push_back(static_cast<char>(iKey));
    return Typing;
}

// m_iTop is one past the newest row on the page, so line i shows row m_iTop - 1 - i. A page has at
// least one line, which keeps paging moving on a tiny screen.
C_FloatDayPager::C_FloatDayPager(int iRows, int iLinesPerPage)
    : m_iTop(iRows), m_iRows(iRows), m_iPage(iLinesPerPage < 1 ? 1 : iLinesPerPage) {}

// Returns true for a key it knows even when the cursor cannot move, and false hands the key back
// to the page loop as a possible first digit.
bool C_FloatDayPager::bKey(int iKey, bool bCellKeys) {
    switch (iKey) {
    case KEY_DOWN:
        if (m_iLine < iLines() - 1) ++m_iLine;
        return true;
    case KEY_UP:
        if (m_iLine > 0) --m_iLine;
        return true;
    case KEY_PGUP:
        if (m_iTop < m_iRows) {
            m_iTop += m_iPage;
            if (m_iTop > m_iRows) m_iTop = m_iRows;
            // Column 5 lies past the five value cells, so after paging no cell is selected and a
            // digit changes nothing until Left or Right is pressed.
            m_iColumn = 5;
        }
        return true;
    case KEY_PGDN:
        // The oldest page holds what is left, however few.
        if (m_iTop - m_iPage >= 1) {
            m_iTop -= m_iPage;
            if (m_iLine > iLines() - 1) m_iLine = iLines() - 1;
            m_iColumn = 5;
        }
        return true;
    case KEY_HOME: m_iLine = 0; return true;
    case KEY_END: m_iLine = iLines() > 0 ? iLines() - 1 : 0; return true;
    case KEY_LEFT:
        // Adding 5 modulo 6 steps back without going negative. From column 5, Left reaches the
        // amount (4) and Right wraps to the close (0).
        if (bCellKeys) m_iColumn = (m_iColumn + 5) % 6;
        return true;
    case KEY_RIGHT:
        if (bCellKeys) m_iColumn = (m_iColumn + 1) % 6;
        return true;
    default: return false;
    }
}

// The map orders the days ascending whatever the order of v. The stored numbers are positions in
// v, so v must not be reordered while the groups are in use.
int iGroupMinutesByDay(const std::vector<T_FloatMinute>& v, std::map<int, std::vector<size_t>>& m) {
    m.clear();
    for (size_t i = 0; i < v.size(); ++i) m[iShiftedDay(v[i].m_Key)].push_back(i);
    return static_cast<int>(m.size());
}

namespace {
template <class Rec>
N_HisEdit::T_SaveCount tFloatWriteChanged(const N_HisEdit::T_OpenFile<Rec>& fnOpen, const std::string& sWhat,
                                          const std::vector<Rec>& v, const std::vector<char>& vChanged) {
    // Keys and record pointers are collected in step, so the index that tWriteByKey hands to the
    // callback finds the edited record for that key. The pointers refer into v, which must stay
    // unchanged until the call returns.
    std::vector<int> vKeys;
    std::vector<const Rec*> vRecs;
    for (size_t i = 0; i < v.size() && i < vChanged.size(); ++i)
        if (vChanged[i]) {
            vKeys.push_back(v[i].m_Key);
            vRecs.push_back(&v[i]);
        }
    return N_HisEdit::tWriteByKey(fnOpen, sWhat, vKeys, [&](size_t i, Rec& rec) {
        const auto a = KIV::aValuesOf(*vRecs[i]);
        // rec was just read from the file, and only the five editable fields are replaced. The
        // other fields keep what the file holds now, even if it changed since the load.
        for (int c = 0; c < 5; ++c) rec.m_aValue[iFieldOfColumn(c)] = a[static_cast<size_t>(iFieldOfColumn(c))];
    });
}
}  // namespace

N_HisEdit::T_SaveCount tSaveFloatDays(const N_HisEdit::T_OpenFile<T_FloatDay>& fnOpen, const std::string& sWhat,
                                      const std::vector<T_FloatDay>& v, const std::vector<char>& vChanged) {
    return tFloatWriteChanged(fnOpen, sWhat, v, vChanged);
}

N_HisEdit::T_SaveCount tSaveFloatMinutes(const N_HisEdit::T_OpenFile<T_FloatMinute>& fnOpen,
                                         const std::string& sWhat, const std::vector<T_FloatMinute>& v,
                                         const std::vector<char>& vChanged) {
    return tFloatWriteChanged(fnOpen, sWhat, v, vChanged);
}

}  // namespace N_HisFloatEdit


namespace {
const char* const kFloatEditHeadings[] = {"收  盤", "開  盤", "最  高", "最  低", "成交金額"};

template <class File>
N_HisEdit::T_OpenFile<typename File::RecordType> fnFloatFile(std::function<bool(File&)> open) {
    using Rec = typename File::RecordType;
    // The opener is called again for the load, the check before saving and the write, so it holds
    // its own copy of open and builds a new file object per call.
    return [open](bool bReadOnly) -> std::unique_ptr<KIV::HistoryFile<Rec>> {
        auto p = std::make_unique<File>(bReadOnly);
        // Limits and the existing-only flag are set before open runs, so that they are in place
        // when the file is opened.
        p->vSetLimits(KIV::kHisAll, KIV::kHisAll);
        p->m_bExistingOnly = true;
        if (!open(*p)) return nullptr;
        return p;
    };
}
}  // namespace

C_HisFloatEditor::C_HisFloatEditor(std::function<int()> fnKey) : m_fnKey(std::move(fnKey)) {}
C_HisFloatEditor::~C_HisFloatEditor() = default;

int C_HisFloatEditor::iNextKey() { return m_fnKey ? m_fnKey() : iWaitKey(); }

// Keeps its own copy of the commodity and fills the display fields from its status record.
// Reloading overwrites them all, so iEdit can call it on every pass.
bool C_HisFloatEditor::bLoadCommodity(const C_Commodity& oCommodity) {
    m_pCommodity = std::make_unique<C_Commodity>(oCommodity);
    m_pCommodity->oGetCurStatus(m_oCurStatus);
    m_iDecimals = m_oCurStatus.iGetInt32ByName("小數位數");
    m_sCode = m_oCurStatus.sGetTextByName("代碼", "");
    m_sName = m_oCurStatus.sGetTextByName("名稱", "");
    // Without a status record the commodity's own code and name stand in.
    if (m_sCode.empty()) m_sCode = m_pCommodity->sGetCode();
    if (m_sName.empty()) m_sName = m_pCommodity->sGetName();
    // A decimals count outside 0..9 falls back to 2.
    if (m_iDecimals < 0 || m_iDecimals > 9) m_iDecimals = 2;
    m_sMarket = "國際指數";
    m_bFutures = false;
    return true;
}

void C_HisFloatEditor::vDrawPage(char cKind) {
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    N_Frame::vFillBox(0, 0, W - 1, H - 1, 0);
    N_Frame::vDrawLogoFrame();
    vDrawTextArea(4 * F, 0, cKind == '1' ? "編修一分線資料" : cKind == '5' ? "編修五分線資料" : "編修日線資料", 11);
    vDrawTextArea(12 * F, 0, m_sName, 14);
    // The table is 31 F wide, 6 F for the date and 5 F for each of five values, and is centred.
    // vDrawCells and iKeyInCell repeat this sum, so a change here has to be made there too.
    const int x0 = (W - 31 * F) / 2;
    vDrawTextArea(x0, 3 * F / 2, "日  期", 10);
    for (int c = 0; c < 5; ++c) vDrawTextArea(x0 + 6 * F + 5 * F * c + F / 2, 3 * F / 2, kFloatEditHeadings[c], 10);
}

// Draws one row on line iLine, below the three F kept for title and headings. pValues is in column
// order, not field order. A null pszTime marks a day row; a minute row puts its time into the same
// date area.
void C_HisFloatEditor::vDrawCells(int iLine, bool bCursor, int iColumn, const char* pszDate, const char* pszTime,
                                  const float* pValues) {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    const int x0 = (W - 31 * F) / 2, y = 3 * F + iLine * F;
    N_Frame::vFillBox(x0, y, x0 + 6 * F - 1, y + F - 1, 0);
    vDrawTextArea(x0, y, pszDate, bCursor ? 12 : 14);
    if (pszTime) vDrawTextArea(x0 + 5 * F / 2, y, pszTime, bCursor ? 12 : 14);
    for (int c = 0; c < 5; ++c) {
        const int x = x0 + 6 * F + 5 * F * c + (c < 4 ? F / 2 : 0), w = c < 4 ? 4 * F : 5 * F;
        N_Frame::vFillBox(x, y, x + w - 1, y + F - 1, bCursor && c == iColumn ? 2 : 8);
        vTextOut(x, y, N_HisFloatEdit::sFormatFloatCell(pValues[c], c, m_iDecimals), 15);  // on the fill
    }
}

// 1 when a value was typed, 0 when the entry stored nothing, KEY_REDRAW when
// a redraw request ended it.
int C_HisFloatEditor::iKeyInCell(int iLine, int iColumn, int iFirstKey, float& fOut) {
    const int F = iGetFontSize(), W = iGetScreenWidth();
    const int x0 = (W - 31 * F) / 2, y = 3 * F + iLine * F;
    const int x = x0 + 6 * F + 5 * F * iColumn + (iColumn < 4 ? F / 2 : 0);
    N_HisFloatEdit::C_FloatEntry entry(iColumn == 4 ? 10 : 8);
    // The digit that opened the cell is fed in first, so it begins the new text and the old value
    // is replaced rather than extended.
    auto st = entry.eKey(iFirstKey);
    while (st == N_HisFloatEdit::C_FloatEntry::Typing) {
        N_Frame::vFillBox(x, y, x + (iColumn < 4 ? 4 : 5) * F - 1, y + F - 1, 1);
        vDrawTextArea(x, y, entry.sText(), 15);
        st = entry.eKey(iNextKey());
    }
    // Tested before the state, since a redraw also arrives as Cancelled and would otherwise be
    // reported as 0.
    if (entry.bRedraw()) return KEY_REDRAW;
    if (st != N_HisFloatEdit::C_FloatEntry::Confirmed) return 0;
    fOut = entry.fValue();
    return 1;
}

// Runs the day page until Esc, the closing code or a redraw and returns that key. Edits go into v
// and vChanged only; saving is left to iEdit, so edits made before a redraw are kept as well.
int C_HisFloatEditor::iEditDays(std::vector<N_HisFloatEdit::T_FloatDay>& v, std::vector<char>& vChanged) {
    const int F = iGetFontSize(), H = iGetScreenHeight();
    // Three F above and one below are not rows: a height of 600 with F at 16 gives 33 lines. The
    // check on F avoids a division by zero.
    N_HisFloatEdit::C_FloatDayPager pager(static_cast<int>(v.size()), (H - 4 * F) / (F > 0 ? F : 1));
    // Values are edited on a LAN client too.
    const bool bCellKeys = true;
    auto vDrawPage = [&] {
        // Clears just the row area, so the title and headings drawn by the other vDrawPage stay.
        N_Frame::vFillBox(0, 3 * F, iGetScreenWidth() - 1, H - F - 1, 0);
        for (int i = 0; i < pager.iLines(); ++i) {
            const N_HisFloatEdit::T_FloatDay& r = v[static_cast<size_t>(pager.m_iTop - 1 - i)];
            const auto a = KIV::aValuesOf(r);
            const float af[5] = {a[0], a[1], a[2], a[3], a[6]};
            const std::string sDate = N_HisFloatEdit::sFloatDate(r.m_Key, false);
            vDrawCells(i, i == pager.m_iLine, pager.m_iColumn, sDate.c_str(), nullptr, af);
        }
    };
    vDrawPage();
    for (;;) {
        const int iKey = iNextKey();
        if (iKey == KEY_ESC || iKey == KEY_CLOSING || iKey == KEY_REDRAW) return iKey;
        // The pager sees the key first. What it refuses opens an entry only if it is a digit on a
        // value cell of a page that has rows; a point does not open one.
        if (pager.bKey(iKey, bCellKeys)) {
            vDrawPage();
            continue;
        }
        if (!bCellKeys || iKey < '0' || iKey > '9' || pager.m_iColumn > 4 || pager.iLines() == 0) continue;
        float f = 0;
        const int iGot = iKeyInFloatDayValue(pager.m_iLine, pager.m_iColumn, iKey, f);
        if (iGot == KEY_REDRAW) return KEY_REDRAW;
        if (iGot == 1) {
            const size_t u = static_cast<size_t>(pager.iRowAtCursor());
            v[u].m_aValue[N_HisFloatEdit::iFieldOfColumn(pager.m_iColumn)] = f;
            vChanged[u] = 1;
        }
        vDrawPage();
    }
}

int C_HisFloatEditor::llEditMinutes(std::vector<N_HisFloatEdit::T_FloatMinute>& v, std::vector<char>& vChanged) {
    const int F = iGetFontSize(), H = iGetScreenHeight();
    std::map<int, std::vector<size_t>> mDays;
    N_HisFloatEdit::iGroupMinutesByDay(v, mDays);
    // These pointers refer to the vectors inside mDays, so the map must outlive the loop and stay
    // unmodified. vCounts is filled in the same order, which makes the pager's block number an
    // index into vDays.
    std::vector<const std::vector<size_t>*> vDays;
    std::vector<size_t> vCounts;
    for (const auto& [iDay, vIdx] : mDays) {
        vDays.push_back(&vIdx);
        vCounts.push_back(vIdx.size());
    }
    N_HisEdit::C_MinutePager pager(vCounts, (H - 4 * F) / (F > 0 ? F : 1), true);
    // Values are edited on a LAN client too.
    const bool bCellKeys = true;
    // Turns a page line into an index into v: the block picks the day, and m_iFirst plus the line
    // picks the entry in it. Valid for lines below iLines(), hence the check for zero lines before
    // an entry opens.
    auto uRecord = [&](int iLine) {
        return (*vDays[static_cast<size_t>(pager.m_iBlock)])[static_cast<size_t>(pager.m_iFirst + iLine)];
    };
    auto vDrawPage = [&] {
        N_Frame::vFillBox(0, 3 * F, iGetScreenWidth() - 1, H - F - 1, 0);
        for (int i = 0; i < pager.iLines(); ++i) {
            const N_HisFloatEdit::T_FloatMinute& r = v[uRecord(i)];
            const auto a = KIV::aValuesOf(r);
            const float af[5] = {a[0], a[1], a[2], a[3], a[6]};
            const std::string sDate = N_HisFloatEdit::sFloatDate(N_HisFloatEdit::iShiftedDay(r.m_Key), true);
            const std::string sTime = N_HisFloatEdit::sFloatTime(r.m_Key);
            vDrawCells(i, i == pager.m_iLine, pager.m_iColumn, sDate.c_str(), sTime.c_str(), af);
        }
    };
    vDrawPage();
    for (;;) {
        const int iKey = iNextKey();
        if (iKey == KEY_ESC || iKey == KEY_CLOSING || iKey == KEY_REDRAW) return iKey;
        if (pager.bKey(iKey, bCellKeys)) {
            vDrawPage();
            continue;
        }
        if (!bCellKeys || iKey < '0' || iKey > '9' || pager.m_iColumn > 4 || pager.iLines() == 0) continue;
        float f = 0;
        const int iGot = iKeyInFloatMinuteValue(pager.m_iLine, pager.m_iColumn, iKey, f);
        if (iGot == KEY_REDRAW) return KEY_REDRAW;
        if (iGot == 1) {
            const size_t u = uRecord(pager.m_iLine);
            v[u].m_aValue[N_HisFloatEdit::iFieldOfColumn(pager.m_iColumn)] = f;
            vChanged[u] = 1;
        }
        vDrawPage();
    }
}

int C_HisFloatEditor::iEdit(const C_Commodity& oCommodity, bool bMulti, char cKind) {
    m_cKind = cKind;
    const std::string sSymbol = oCommodity.sGetCode();
    const int iKind = oCommodity.rNameID().iID;
    // A redraw in multi mode saves, then reads the file again and starts with a new pager sized to
    // the current screen. All other endings leave the loop.
    for (;;) {
        bLoadCommodity(oCommodity);
        const bool bFive = cKind == '5';
        int iEnd = KEY_ESC;
        if (cKind == 'D') {
            auto fnOpen = fnFloatFile<KIV::DayFloatHisFile>(
                [sSymbol, iKind](KIV::DayFloatHisFile& f) { return f.bOpen(sSymbol.c_str(), iKind); });
            std::vector<N_HisFloatEdit::T_FloatDay> v;
            // A file that is missing, damaged or empty ends the editor with KEY_ESC before a page
            // is drawn.
            if (!N_HisEdit::bReadWholeFile(fnOpen, sSymbol + " float day", v)) return iEnd;
            std::vector<char> vChanged(v.size(), 0);
            vDrawPage(cKind);
            iBugOut(0, "[HisEdit] IN %s float day bars %zu decimals %d", sSymbol.c_str(), v.size(), m_iDecimals);
            iEnd = iEditDays(v, vChanged);
            // Reached after every ending key, the closing code included. Without changed rows no
            // file is opened, bOpened stays false and no trace is written.
            const auto t = N_HisFloatEdit::tSaveFloatDays(fnOpen, sSymbol + " float day", v, vChanged);
            if (t.bOpened)
                iBugOut(0, "[HisEdit] %s saved %d bars, %d dropped", sSymbol.c_str(), t.iWritten, t.iDropped);
        } else {
            auto fnOpen = fnFloatFile<KIV::MinFloatHisFile>([sSymbol, iKind, bFive](KIV::MinFloatHisFile& f) {
                return f.bOpen(sSymbol.c_str(), iKind, bFive);
            });
            std::vector<N_HisFloatEdit::T_FloatMinute> v;
            if (!N_HisEdit::bReadWholeFile(fnOpen, sSymbol + " float minute", v)) return iEnd;
            std::vector<char> vChanged(v.size(), 0);
            vDrawPage(cKind);
            iBugOut(0, "[HisEdit] IN %s float minute bars %zu decimals %d", sSymbol.c_str(), v.size(), m_iDecimals);
            iEnd = llEditMinutes(v, vChanged);
            const auto t = N_HisFloatEdit::tSaveFloatMinutes(fnOpen, sSymbol + " float minute", v, vChanged);
            if (t.bOpened)
                iBugOut(0, "[HisEdit] %s saved %d bars, %d dropped", sSymbol.c_str(), t.iWritten, t.iDropped);
        }
        if (!(bMulti && iEnd == KEY_REDRAW)) return iEnd;
    }
}
