/*
 * Edits the simulated K bars stored for one section and code: the stored value becomes a list of
 * rows, the rows are shown and changed on a full screen, and they are written back to LINE.INI on
 * a confirmed exit. C_SimKBarRows holds the data and keeps a placeholder row at its end.
 * C_EditKBarApplication mirrors those rows in six list columns that share one cursor, and refills
 * the columns after a change. New and changed entries come from C_KeyInDialog, which closes with a
 * confirmation only when iValidateEntry accepts its five texts. The stores do not check the texts
 * again.
 */
#include "chart/user/EditKBar.h"

#include "chart/view/SimulatedBars.h"
#include "decode/SecondsCount.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyScript.h"
#include "display/MessageBoxes.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "frame/HelpMenus.h"
#include "frame/PopMenuWindow.h"
#include "gui/TextBase.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace N_EditKBar {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::T_ListItem;

namespace {

// The empty test is needed because std::all_of is true for an empty range. Comparing with '0' and
// '9' also stays defined for negative char values, which the isdigit family does not accept.
bool bKBarDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A price: 1 to 9 characters of digits with at most one point.
int iKBarPrice(const std::string& s) {
    // Ten or more characters give the general format code -1 even when they are all digits; the
    // digit count codes below are reached only with nine or fewer.
    if (s.empty() || s.size() > 9) return -1;
    const size_t uPoint = s.find('.');
    const size_t uPoints = static_cast<size_t>(std::count(s.begin(), s.end(), '.'));
    if (uPoints > 1) return -1;
    size_t uDigits = 0;
    for (char c : s) {
        if (c == '.') continue;
        if (c < '0' || c > '9') return -1;
        ++uDigits;
    }
    if (uDigits == 0) return -1;
    // Without a point up to seven digits pass: "1234567" gives 1 and "12345678" gives -5.
    if (uPoint == std::string::npos) return uDigits > 7 ? -5 : 1;
    // Nine characters with one point hold eight digits, one over the limit, so "123456.78" gives
    // -5 before its integer part is looked at.
    if (s.size() == 9) return -5;
    // By now only digits and one point remain, so the point's index is the number of integer
    // digits: "123456.7" gives -6, while "12345.67" passes. ".5" and "5." pass too.
    if (uPoint > 5) return -6;
    return 1;
}

}  // namespace

// Removes spaces and tabs anywhere in the text, not just at the ends: "2024 01 05" becomes
// "20240105". The stored value separates its fields with spaces, so a blank left inside a field
// would shift the ones after it.
std::string sRemoveBlanks(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '\t') r += c;
    return r;
}

// Returns 1 for a usable entry, otherwise the code of the first failed check, which
// pszEntryMessage turns into text. The date is checked before the prices. For example "20230230"
// gives -4, since February 2023 has 28 days.
int iValidateEntry(const T_EntryTexts& t) {
    const std::string sTime = sRemoveBlanks(t[0]);
    if (sTime.size() != 8 || !bKBarDigits(sTime)) return -1;
    const int iYear = std::atoi(sTime.substr(0, 4).c_str());
    const int iMonth = std::atoi(sTime.substr(4, 2).c_str());
    const int iDay = std::atoi(sTime.substr(6, 2).c_str());
    if (iYear < 1980 || iYear > 2037) return -2;
    if (iMonth < 1 || iMonth > 12) return -3;
    // A day past the month's end is refused (it would count on into the next month).
    if (iDay < 1 || iDay > 31 || iDay > iDaysInMonth(iYear, iMonth)) return -4;
    // Prices follow the date in the order close, open, high, low. An empty price fails with -1, so
    // all four must be filled in.
    for (size_t i = 1; i < t.size(); ++i)
        if (const int r = iKBarPrice(sRemoveBlanks(t[i])); r != 1) return r;
    return 1;
}

// bClicked changes only the wording of -5. A code without a text, such as 1, gives an empty
// string, never a null pointer.
const char* pszEntryMessage(int iCode, bool bClicked) {
    switch (iCode) {
    case -1: return "請輸入正確格式數字!!";
    case -2: return "年份請介於1980~2037";
    case -3: return "月份請介於1~12";
    case -4: return "日期請介於1~31";
    case -5: return bClicked ? "整數+小數位數不得超過7位" : "價格整數+小數位數不得超過7位";
    case -6: return "有小數時整數位數不得超過5位";
    default: return "";
    }
}

// Needs at least six characters, because substr throws std::out_of_range when its start lies past
// the end. Dates that passed iValidateEntry have eight. The 46800 taken off here is added back by
// sSecondsDate; change both together, or stored dates will no longer read back as they were
// entered.
int32_t lDateSeconds(const std::string& sDate) {
    T_PacketDate d{};
    d.iYear = std::atoi(sDate.substr(0, 4).c_str());
    d.byMonth = static_cast<uint8_t>(std::atoi(sDate.substr(4, 2).c_str()));
    d.byDay = static_cast<uint8_t>(std::atoi(sDate.substr(6, 2).c_str()));
    T_PacketTime t{};
    return static_cast<int32_t>(lDateTimeToSeconds(d, t) - 46800);
}

// Inverse of lDateSeconds. The offset is added in 64 bits, so a value near the int32_t maximum
// does not overflow. Month and day are padded with zeros to keep the eight character form that
// iValidateEntry expects.
std::string sSecondsDate(int32_t lSeconds) {
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(static_cast<int64_t>(lSeconds) + 46800, d, t);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%4d%02d%02d", static_cast<int>(d.iYear), d.byMonth, d.byDay);
    return sz;
}

// ---------------------------------------------------------------- rows

C_SimKBarRows::C_SimKBarRows() { m_vRows.push_back(T_SimKBarRow{kInvalid, kPlaceholder, "", "", "", "", 1}); }

void C_SimKBarRows::vLoad(const std::string& sValue, const std::string& sCode) {
    // A stored value that does not read whole is not opened: the editor's
    // save would write back only the rows before the damage. The caller's
    // screen ends on the error and the value stays as it is.
    bool bDamaged = false;
    const std::vector<N_Tek::T_SimStoredRow> vStored = N_Tek::vReadSimulatedRows(sValue, sCode, &bDamaged);
    if (bDamaged) throw std::runtime_error("模擬K線 of " + sCode + " cannot be read");
    // Cleared only after the damage check, so the throw above leaves the rows as they were. The
    // placeholder is appended again last, because the other methods rely on it being there.
    m_vRows.clear();
    for (const N_Tek::T_SimStoredRow& r : vStored)
        m_vRows.push_back(T_SimKBarRow{r.sMarker, sSecondsDate(r.lSeconds), r.asPrice[0], r.asPrice[1], r.asPrice[2],
                                       r.asPrice[3], 1});
    m_vRows.push_back(T_SimKBarRow{kInvalid, kPlaceholder, "", "", "", "", 1});
}

// Writes the row count and then six fields per row, each followed by a space: marker, seconds,
// close, open, high, low. Two real rows give "2 " and twelve fields. The placeholder at the end is
// left out, so an empty list gives "0 ".
std::string C_SimKBarRows::sValue() const {
    const int32_t n = iCount() - 1;
    std::string s = std::to_string(std::max(n, 0)) + " ";
    for (int32_t i = 0; i < n; ++i) {
        const T_SimKBarRow& r = m_vRows[static_cast<size_t>(i)];
        for (const std::string& f : {r.sMarker, std::to_string(lDateSeconds(r.sDate)), r.sClose, r.sOpen, r.sHigh, r.sLow})
            s += f + " ";
    }
    return s;
}

// A marker other than kValid becomes kValid, so an unknown stored marker turns valid on the first
// toggle. False means nothing changed and the columns need no refill.
bool C_SimKBarRows::bToggle(int32_t i) {
    if (i < 0 || i >= iCount() || bPlaceholder(i)) return false;
    std::string& m = m_vRows[static_cast<size_t>(i)].sMarker;
    m = m == kValid ? kInvalid : kValid;
    return true;
}

bool C_SimKBarRows::bDelete(int32_t i) {
    if (i < 0 || i >= iCount() || bPlaceholder(i)) return false;
    m_vRows.erase(m_vRows.begin() + i);
    return true;
}

// Replaces the five texts of row i. An existing row keeps its marker; writing into the placeholder
// makes it a real, valid row and adds a new placeholder behind it.
bool C_SimKBarRows::bStoreEdit(int32_t i, const T_EntryTexts& t) {
    if (i < 0 || i >= iCount() || !m_vRows[static_cast<size_t>(i)].byEditable) return false;
    const bool bNew = bPlaceholder(i);
    T_SimKBarRow& r = m_vRows[static_cast<size_t>(i)];
    r.sDate = sRemoveBlanks(t[0]);
    r.sClose = sRemoveBlanks(t[1]);
    r.sOpen = sRemoveBlanks(t[2]);
    r.sHigh = sRemoveBlanks(t[3]);
    r.sLow = sRemoveBlanks(t[4]);
    if (bNew) {
        // Must come before the push_back, which may reallocate the vector and leave r dangling.
        r.sMarker = kValid;
        m_vRows.push_back(T_SimKBarRow{kInvalid, kPlaceholder, "", "", "", "", 1});
    }
    return true;
}

// Goes directly before the placeholder, not at the cursor. Relies on the vector never being empty,
// since end() - 1 must exist.
void C_SimKBarRows::vInsert(const T_EntryTexts& t) {
    T_SimKBarRow r{kValid, sRemoveBlanks(t[0]), sRemoveBlanks(t[1]), sRemoveBlanks(t[2]),
                   sRemoveBlanks(t[3]), sRemoveBlanks(t[4]), 1};
    m_vRows.insert(m_vRows.end() - 1, r);
}

// The order date, close, open, high, low is the one bStoreEdit, vInsert and the dialog's boxes
// use. The placeholder gives empty texts, so the dialog opens blank for a new entry.
T_EntryTexts C_SimKBarRows::tTexts(int32_t i) const {
    if (i < 0 || i >= iCount() || bPlaceholder(i)) return T_EntryTexts{};
    const T_SimKBarRow& r = m_vRows[static_cast<size_t>(i)];
    return T_EntryTexts{r.sDate, r.sClose, r.sOpen, r.sHigh, r.sLow};
}

// ---------------------------------------------------------------- the entry dialog

C_KeyInDialog::C_KeyInDialog() {
    const char* kLabels[5] = {"設定  時間：", "設定收盤價：", "設定開盤價：", "設定最高價：", "設定最低價："};
    for (int i = 0; i < 5; ++i) {
        m_aoLabels[i].vSetText(kLabels[i]);
        if (N_GUI::N_Controls::C_TextBase* p = m_aoBoxes[i].pText()) p->vSetMode("不允許用TAB");
        m_oApp.vAddControl(&m_aoBoxes[i]);
    }
    m_oHint.vSetText("  時間格式：");
    m_oHintFormat.vSetText("YYYYMMDD");
    m_oConfirm.vSetText("確認(ENTER)");
    m_oCancel.vSetText("取消(ESC)");
    // The dialog is passed as the handler's data and cast back there. The handlers only set
    // m_iClick; iRun reads it after dispatching and decides.
    m_oConfirm.vSetEventHandler(0xFFDC, this, vOnConfirm);
    m_oCancel.vSetEventHandler(0xFFDC, this, vOnCancel);
    N_GUI::N_Controls::vEnableLabelHover(m_oConfirm);
    N_GUI::N_Controls::vEnableLabelHover(m_oCancel);
    m_oApp.vAddControl(&m_oConfirm);
    m_oApp.vAddControl(&m_oCancel);
}

void C_KeyInDialog::vOnConfirm(void* pData, T_GuiEvent*) { static_cast<C_KeyInDialog*>(pData)->m_iClick = 1; }
void C_KeyInDialog::vOnCancel(void* pData, T_GuiEvent*) { static_cast<C_KeyInDialog*>(pData)->m_iClick = 2; }

// m_iFont must be set first, as iRun does. With font 24 and height 384 the gap g is (384 - 168) /
// 8 = 27, so the rows start at 54, 129, 180, 231 and 282, the hint at 78 and the buttons at 346.
void C_KeyInDialog::vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) {
    C_Control::vSetRect(x, y, iWidth, iHeight);
    const int32_t f = m_iFont, g = std::max((iHeight - 7 * f) / 8, 1), half = f / 2;
    auto row = [&](N_GUI::N_Controls::C_Lable& l, int32_t yRow) {
        // Counts bytes, not characters, and gives each byte half a font width. The returned right
        // edge is where the edit box begins.
        const int32_t w = static_cast<int32_t>(l.m_sText.size()) * half;
        l.vSetRect(x + half, y + yRow, w, f);
        return x + half + w;
    };
    m_oMessage.vSetRect(x + half, y + g, iWidth - f, f);
    int32_t yRow = 2 * g;
    for (int i = 0; i < 5; ++i) {
        const int32_t xBox = row(m_aoLabels[i], yRow);
        m_aoBoxes[i].vSetRect(xBox, y + yRow, x + iWidth - half - xBox, f);
        // The first step is one font height larger, which leaves room for the date format hint
        // directly under the date box.
        yRow += i == 0 ? g + 2 * f : g + f;
        if (i == 0) {
            row(m_oHint, 2 * g + f);
            m_oHintFormat.vSetRect(x + iWidth - half - 8 * half, y + 2 * g + f, 8 * half, f);
        }
    }
    const int32_t yButtons = 7 * g + (iHeight - 7 * f) / 16 + 6 * f;
    const int32_t w1 = static_cast<int32_t>(m_oConfirm.m_sText.size()) * half;
    const int32_t w2 = static_cast<int32_t>(m_oCancel.m_sText.size()) * half;
    const int32_t x1 = x + (iWidth - w1 - w2 - half) / 2;
    m_oConfirm.vSetRect(x1, y + yButtons, w1, f);
    m_oCancel.vSetRect(x1 + w1 + half, y + yButtons, w2, f);
}

void C_KeyInDialog::vOnKey(T_GuiEvent* pEvent) { m_oApp.bDispatchEvent(pEvent); }

// Labels, hints and the message are drawn here by hand, since only the boxes and the two buttons
// are added to m_oApp.
void C_KeyInDialog::vDraw() {
    N_GUI::vFillScreenRect(m_iX, m_iY, iRight(), iBottom(), 0);
    N_GUI::vFrameScreenRect(m_iX, m_iY, iRight(), iBottom(), 14);
    m_oMessage.vDraw();
    for (int i = 0; i < 5; ++i) {
        m_aoLabels[i].vDraw();
        m_aoBoxes[i].vDraw();
    }
    m_oHint.vDraw();
    m_oHintFormat.vDraw();
    m_oConfirm.vDraw();
    m_oCancel.vDraw();
}

void C_KeyInDialog::vSetTexts(const T_EntryTexts& t) {
    for (int i = 0; i < 5; ++i) m_aoBoxes[i].vSetTextOfEdit(t[static_cast<size_t>(i)]);
}

T_EntryTexts C_KeyInDialog::tTexts() const {
    T_EntryTexts t;
    for (int i = 0; i < 5; ++i) t[static_cast<size_t>(i)] = m_aoBoxes[i].sGetText();
    return t;
}

// Shows and logs the reason when the entry is refused, and leaves the boxes untouched so that the
// user can correct them.
bool C_KeyInDialog::bCheck(bool bClicked) {
    const int r = iValidateEntry(tTexts());
    if (r == 1) return true;
    m_oMessage.vSetText(pszEntryMessage(r, bClicked));
    m_oMessage.vSetTextColor(12);
    m_oMessage.vDraw();
    iBugOut(0, "[EditKBar] 輸入有誤[%d]%s", r, pszEntryMessage(r, bClicked));
    return false;
}

// Wraps from the fifth box to the first. When no box has the focus nothing happens. The return
// keeps the loop from matching the newly focused box and moving on again.
void C_KeyInDialog::vFocusNext() {
    for (int i = 0; i < 5; ++i)
        if (m_oApp.m_pFocus == &m_aoBoxes[i]) {
            m_aoBoxes[i].vSetFocus(false);
            m_aoBoxes[(i + 1) % 5].vSetFocus(true);
            return;
        }
}

// Runs until confirmed (1) or left (0). On closing it also returns 0 but sets m_bClosing, so that
// bAskEntry can tell the two apart. iResult stays -1 while the dialog is open, including after a
// refused entry.
int32_t C_KeyInDialog::iRun() {
    m_iFont = m_aoBoxes[0].pText() ? std::max(m_aoBoxes[0].pText()->iFontSize(), 16) : 24;
    const int32_t w = 15 * m_iFont, h = 16 * m_iFont;
    vSetRect((iGetScreenWidth() - w) / 2, (iGetScreenHeight() - h) / 2, w, h);
    // Comes after the rectangle is set and before the first drawing, so that the restore at the
    // end puts back what the dialog covers.
    vSaveBackground();
    m_aoBoxes[0].vSetFocus(true);
    vDraw();
    int32_t iResult = -1;
    while (iResult < 0) {
        T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iCode == 0) bOfferScriptedKey();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == KEY_CLOSING) {
            m_bClosing = true;
            iResult = 0;
            break;
        }
        bool bPassed = false;
        if (ev.iKind == N_GUI::GUI_EVENT_KEY) {
            if (ev.iCode == KEY_ESC) {
                iResult = 0;
                break;
            }
            if (ev.iCode == KEY_ENTER) {
                if (bCheck(false)) {
                    iResult = 1;
                    break;
                }
                bPassed = true;  // the controls still see it
            }
            if (ev.iCode == KEY_TAB) {
                vFocusNext();
                continue;
            }
        }
        // Reset before each dispatch, so that a click from an earlier event, such as a refused
        // confirmation, is not acted on twice.
        m_iClick = 0;
        m_oApp.bDispatchEvent(&ev);
        (void)bPassed;
        if (m_iClick == 1 && bCheck(true)) iResult = 1;
        else if (m_iClick == 2) iResult = 0;
    }
    vRestoreBackground();
    return iResult;
}

// ---------------------------------------------------------------- the editor

C_EditKBarApplication::C_EditKBarApplication(const std::string& sSection, const std::string& sName,
                                             const std::string& sCode)
    : m_sSection(sSection), m_sCode(sCode) {
    char sz[256];
    std::snprintf(sz, sizeof sz, "編輯模擬K線<%s>     %s      %s", sSection.c_str(), sName.c_str(), sCode.c_str());
    m_sTitle = sz;
    // Read first, so that a damaged value leaves before anything is shown.
    m_oRows.vLoad(N_Tek::sReadSimulatedValue(sSection, sCode), sCode);
    m_oTitle.vSetText(m_sTitle);
    m_oHeader.vSetText("     時間        收盤      開盤      最高     最低                   ");
    m_oHeader.m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
    // Added only after vLoad has succeeded: when a constructor throws, its destructor does not
    // run, so vRemoveControl would not be called for these columns.
    for (auto& c : m_aoColumns) vAddControl(&c);
    vLayout();
    vFill();
    vSelect(0);
    m_aoColumns[0].vSetFocus(true);
    iBugOut(0, "[EditKBar] IN %s %d rows", sCode.c_str(), m_oRows.iCount() - 1);
}

C_EditKBarApplication::~C_EditKBarApplication() {
    for (auto& c : m_aoColumns) vRemoveControl(&c);
}

// The font based offsets must match the frames in vDraw, which works them out again from the same
// f.
void C_EditKBarApplication::vLayout() {
    const int32_t W = iGetScreenWidth(), H = iGetScreenHeight();
    const int32_t f = std::max(m_aoColumns[0].iFontSize(), 16);
    m_oTitle.vSetRect(0, 0, W, f + 4);
    m_oHeader.vSetRect(4, f + 8, W - 8, f + 4);
    const int32_t yArea = 2 * f + 18, hArea = H - yArea - 4;
    const int32_t w = W - 8 - 2;
    // Shares of the width for marker, date, close, open, high and low. With W 1010, w is 1000 and
    // the columns take 50, 190 and four times 152, together 848; the rest on the right stays free.
    const int32_t aw[6] = {
        static_cast<int32_t>(std::lround(w * 0.05)),       static_cast<int32_t>(std::lround(w * 0.95 * 0.2)),
        static_cast<int32_t>(std::lround(w * 0.95 * 0.8 * 0.2)), static_cast<int32_t>(std::lround(w * 0.95 * 0.8 * 0.8 * 0.25)),
        static_cast<int32_t>(std::lround(w * 0.95 * 0.8 * 0.8 * 0.25)), static_cast<int32_t>(std::lround(w * 0.95 * 0.8 * 0.8 * 0.25))};
    int32_t x = 4 + 2 + 1;
    for (int i = 0; i < 6; ++i) {
        m_aoColumns[i].vSetRect(x, yArea + 2 + 5, aw[i], hArea - 4 - 10);
        x += aw[i];
    }
}

// Rebuilds the six columns from the rows and keeps the cursor's index. Call it after each change
// of the rows, since drawing and vSynchronise use the column items.
void C_EditKBarApplication::vFill() {
    const int32_t iKeep = iCurrent();
    for (auto& c : m_aoColumns) c.m_vItems.clear();
    for (int32_t i = 0; i < m_oRows.iCount(); ++i) {
        const T_SimKBarRow& r = m_oRows.m_vRows[static_cast<size_t>(i)];
        const bool bValid = r.sMarker == kValid;
        const int32_t iColour = m_oRows.bPlaceholder(i) ? 15 : bValid ? 14 : 7;
        T_ListItem m;
        if (bValid) {
            m.sText = kValid;
            m.iColor = 12;
        }
        // Pushed for invalid rows too, with an empty text, so that index i means the same row in
        // each column.
        m_aoColumns[0].m_vItems.push_back(m);
        const std::string* as[5] = {&r.sDate, &r.sClose, &r.sOpen, &r.sHigh, &r.sLow};
        for (int k = 0; k < 5; ++k) {
            T_ListItem t;
            t.sText = *as[k];
            t.iColor = iColour;
            m_aoColumns[k + 1].m_vItems.push_back(t);
        }
    }
    // After a deletion the old index may lie past the end, hence the clamp. The placeholder keeps
    // the count at one or more, which std::clamp needs for a valid range.
    vSelect(std::clamp(iKeep, 0, m_oRows.iCount() - 1));
}

int32_t C_EditKBarApplication::iCurrent() const { return m_aoColumns[0].iGetCurSel(); }

// Moves the six columns together. iCurrent asks only the first one, so selecting in a single
// column would split the highlighted row from the edited one.
void C_EditKBarApplication::vSelect(int32_t i) {
    for (auto& c : m_aoColumns) c.iSetCurSel(i);
}

void C_EditKBarApplication::vDraw() {
    N_GUI::vFillScreenRect(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 0);
    const int32_t f = std::max(m_aoColumns[0].iFontSize(), 16);
    N_GUI::vFrameScreenRect(2, f + 6, iGetScreenWidth() - 3, 2 * f + 14, 14);
    N_GUI::vFrameScreenRect(2, 2 * f + 16, iGetScreenWidth() - 3, iGetScreenHeight() - 3, 14);
    m_oTitle.vDraw();
    m_oHeader.vDraw();
    for (auto& c : m_aoColumns) c.vDraw();
}

// Copies date texts that differ from column 1 back into the rows; the other columns are not read.
// It needs one item per row, and on a count mismatch it logs and changes nothing.
void C_EditKBarApplication::vSynchronise() {
    const auto& items = m_aoColumns[1].m_vItems;
    if (static_cast<int32_t>(items.size()) != m_oRows.iCount()) {
        iBugOut(0, "[%d][%d]邏輯有誤[%s][%d]", static_cast<int>(items.size()), m_oRows.iCount(), "Function\\EditKBar",
                1247);
        return;
    }
    for (int32_t i = 0; i < m_oRows.iCount(); ++i) {
        T_SimKBarRow& r = m_oRows.m_vRows[static_cast<size_t>(i)];
        const std::string& s = items[static_cast<size_t>(i)].sText;
        if (s == r.sDate) continue;
        iBugOut(0, "[設定異動]Name[%s] Value[%s]=>[%s]", s.c_str(), r.sDate.c_str(), s.c_str());
        r.sDate = s;
    }
    m_iSynchronised = iCurrent();
    vFill();
}

// Writes under the same section and code the constructor read from. A failed write is only logged;
// the caller gets no result.
void C_EditKBarApplication::vSave() {
    const std::string sValue = m_oRows.sValue();
    {
        C_IniRef oLine(sTaskFile("LINE.INI").c_str(), true);
        const C_IniSection oSection(oLine, N_Tek::kSimBarsSection);
        const std::string sKey = N_Tek::sSimBarsKey(m_sSection, m_sCode);
        if (!bIniSetValue(C_IniKey(oSection, sKey.c_str()), sValue.c_str()))
            iBugOut(0, "[EditKBar] %s 無法寫入LINE.INI", m_sCode.c_str());
    }
    iBugOut(0, "[EditKBar] %s saved %d rows [%s]", m_sCode.c_str(), m_oRows.iCount() - 1, sValue.c_str());
}

// Changes t only when the dialog is confirmed. When m_pfnAsk is set it answers in place of the
// dialog.
bool C_EditKBarApplication::bAskEntry(T_EntryTexts& t) {
    if (m_pfnAsk) return m_pfnAsk(t, m_pAskData);
    C_KeyInDialog d;
    d.vSetTexts(t);
    const int32_t r = d.iRun();
    // The dialog has already taken the closing key from the queue, so it is posted again for the
    // editor's own loop to end on.
    if (d.m_bClosing) bPostKey(KEY_CLOSING, 0);
    if (r != 1) return false;
    t = d.tTexts();
    return true;
}

// Result codes for iRun: 1 ends after saving, -1 ends without saving, -2 means handled, and -3
// passes the event on to the controls.
int32_t C_EditKBarApplication::iOnKey(int32_t k) {
    const int32_t i = iCurrent();
    switch (k) {
    case KEY_ESC:
        if ((m_pfnConfirmSave ? m_pfnConfirmSave() : bConfirmSave()) != 1) return -1;  // left without saving
        // The order matters: vSave builds its value from the rows, so the column dates must be
        // copied back first.
        vSynchronise();
        vSave();
        return 1;
    case KEY_ENTER: {
        if (i < 0 || i >= m_oRows.iCount() || !m_oRows.m_vRows[static_cast<size_t>(i)].byEditable) return -2;
        T_EntryTexts t = m_oRows.tTexts(i);
        if (bAskEntry(t)) {
            m_oRows.bStoreEdit(i, t);
            vFill();
        }
        vDraw();
        return -2;
    }
    case KEY_SPACE:
        if (m_oRows.bToggle(i)) vFill();
        vDraw();
        return -2;
    // The cursor keeps its index. With three real rows and the cursor on the placeholder at index
    // 3, the new row takes index 3 and is the current one; with the cursor higher up, it stays on
    // its old row.
    case KEY_INS: {
        T_EntryTexts t{};
        if (bAskEntry(t)) {
            m_oRows.vInsert(t);
            vFill();
        }
        vDraw();
        return -2;
    }
    case KEY_DEL:
        // The index is kept, so the cursor lands on the row that followed, or on the placeholder
        // when the last real row went.
        if (m_oRows.bDelete(i)) vFill();
        vDraw();
        return -2;
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_END:
    case KEY_HOME:
    case KEY_UP:
    case KEY_DOWN:
    case KEY_CTRL | KEY_UP:
    case KEY_CTRL | KEY_DOWN:
        // Each column gets the key so that they scroll alike; the first column's selection is then
        // applied to all six.
        for (auto& c : m_aoColumns) c.vSendKey(k);
        vSelect(m_aoColumns[0].iGetCurSel());
        vDraw();
        return -2;
    case KEY_LEFT:
        for (auto& c : m_aoColumns) c.vSetFocus(false);
        vSelect(0);
        vDraw();
        return -2;
    case KEY_F1: vShowMenu(false); return -2;
    default: return -3;  // not the editor's
    }
}

void C_EditKBarApplication::vShowMenu(bool bMouse) {
    constexpr auto row = [](const char* pszKey, const char* pszGap, const char* pszText) {
        return N_Frame::T_HelpMenuRow{pszKey, pszKey, pszText, "    ", pszGap};
    };
    static const N_Frame::T_HelpMenuRow kRows[] = {
        row("ESC", "    ", "返回"),
        row("SPACE", "  ", "切換資料有效/無效"),
        row("DEL", " \t ", "刪除游標所在資料"),
        row("INS", " \t ", "新增一筆資料"),
        row("PGUP", " \t ", "上一頁"),
        row("PGDN", " \t ", "下一頁"),
        row("HOME", " \t ", "第一筆資料"),
        row("END", " \t ", "最後一筆資料"),
    };
    const std::string s = N_Frame::sHelpMenuText(kRows, false);
    N_PopMenu::T_PopMenuCall call(s);
    // The chosen entry's key is posted to the queue, so it comes back through iRun and iOnKey as
    // if it had been pressed. A cancelled menu posts nothing.
    if (call.bRun(bMouse ? 1 : 2, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
}

// Returns the same codes as iOnKey. iRow stays -1 when the pointer is outside the columns, and
// such a click selects nothing.
int32_t C_EditKBarApplication::iOnMouse(const T_GuiEvent& ev) {
    int32_t iRow = -1;
    for (auto& c : m_aoColumns)
        if (ev.iX >= c.m_iX && ev.iX <= c.iRight() && ev.iY >= c.m_iY && ev.iY <= c.iBottom()) iRow = c.iItemAt(ev.iX, ev.iY);
    switch (ev.iCode) {
    case MOUSE_LBUTTON_DOWN:
        // The clicked row in all six columns.
        if (iRow >= 0 && iRow < m_oRows.iCount()) {
            vSelect(iRow);
            vDraw();
        }
        return -2;
    case MOUSE_LBUTTON_DBLCLK:
        if (iRow < 0 || iRow >= m_oRows.iCount()) return -2;
        vSelect(iRow);
        // Selecting first matters, because iOnKey edits the row that iCurrent reports.
        return iOnKey(KEY_ENTER);
    case MOUSE_RBUTTON_DOWN: vShowMenu(true); return -2;
    default: return -3;
    }
}

// Returns 0 when the user leaves without saving, and 1 after the save or on closing. The closing
// key returns before iOnKey is reached, so that path neither asks nor writes.
int32_t C_EditKBarApplication::iRun() {
    vDraw();
    for (;;) {
        T_GuiEvent ev = vGetEvent();
        if (ev.iCode == 0) bOfferScriptedKey();
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == KEY_CLOSING) return 1;
        if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == KEY_REDRAW) {
            // Positions come from the screen size, so they are worked out again before redrawing.
            vLayout();
            vDraw();
            continue;
        }
        if ((ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode != 0) || ev.iKind == N_GUI::GUI_EVENT_MOUSE) {
            const int32_t r = ev.iKind == N_GUI::GUI_EVENT_MOUSE ? iOnMouse(ev) : iOnKey(ev.iCode);
            if (r == 1) return 1;
            if (r == -1) return 0;
            if (r == -2) continue;
        }
        bDispatchEvent(&ev);
    }
}

// An exception from the constructor, such as a damaged value, passes through to the caller, and
// then no OUT line is logged.
int32_t iRunSimKBarEditor(const std::string& sSection, const std::string& sName, const std::string& sCode) {
    C_EditKBarApplication app(sSection, sName, sCode);
    const int32_t r = app.iRun();
    iBugOut(0, "[EditKBar] OUT %s [%d]", sCode.c_str(), r);
    return r;
}

}  // namespace N_EditKBar
