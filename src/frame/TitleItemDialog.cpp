/*
 * Runs a modal, key-driven editor for the column groups of a title table. The ten user groups and
 * the default group are copied into memory; the bar edits one copy at a time, the item list
 * supplies ids to insert, and the action table chooses how to leave. The bar holds the current
 * edits until they are stored back, so each change of group and each exit stores the bar first.
 * Changed copies are written to the title object only on leaving.
 */
#include "frame/TitleItemDialog.h"

#include "display/DrawApi.h"
#include "display/FontSizeDialog.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N_Frame {

namespace {

// The limit counts the fixed column too, because the check uses vIds() and not m_vIds.
constexpr int kMaxBarItems = 31;
// Must differ from 0, since the key loop runs for as long as the result is 0.
constexpr int kEnded = 421;

// The title field may fill its array without a terminating zero, hence the bounded length. An
// unknown id gives an empty text.
std::string sTitleOf(C_QuoTitle& t, int32_t iId) {
    const T_TitleItem* p = t.pItem(iId);
    return p ? std::string(p->sTitle, strnlen(p->sTitle, sizeof p->sTitle)) : std::string();
}

void vCentred(int x1, int x2, int y, const std::string& s, int iColor, int iCharWidth) {
    // A byte takes half a character width: 4 bytes at width 24 make 48 pixels, so between 0 and 99
    // the text starts at 25.
    const int w = static_cast<int>(s.size()) * iCharWidth / 2;
    vTextOutSecondFont((x1 + x2 - w) / 2, y, s, iColor);
}

// A popup's chosen key, 0 when none.
int iPopup(const std::string& sItems) {
    N_PopMenu::T_PopMenuCall call("<Menu>" + sItems + "</Menu>");
    return call.bRun(0, 0, nullptr) ? call.m_iKeyCode : 0;
}

std::string sGroupPopup() {
    std::string s;
    for (int i = 1; i <= 10; ++i) {
        char ac[96];
        // Group 10 answers to key 0, as i % 10 gives; the key loop turns '0' back into index 9.
        std::snprintf(ac, sizeof ac, "    <Item Return='%d' HotKey='%d'>自定第%02d組</Item>", i % 10, i % 10, i);
        s += ac;
    }
    s += "    <Item Return='A' HotKey='A'>內      定</Item>";
    return s;
}

}  // namespace

// ---- bar -------------------------------------------------------------------

bool C_UserTitle::bInsert(int32_t iId) {
    if (m_bDefaultGroup || static_cast<int>(vIds().size()) >= kMaxBarItems) return false;
    // The fixed column lives outside m_vIds, so it needs its own test for duplicates.
    const bool bAlready = std::find(m_vIds.begin(), m_vIds.end(), iId) != m_vIds.end() || (m_bFixed && iId == m_iFixedId);
    // An item titled 履約價 may stand in the bar more than once; other items are refused when already
    // present.
    if (bAlready && !(m_pTitle && sTitleOf(*m_pTitle, iId) == "履約價")) return false;
    // The cursor must lie within the list before it becomes an iterator offset. The position just
    // past the last item is valid and appends.
    m_iCursor = std::clamp(m_iCursor, 0, static_cast<int>(m_vIds.size()));
    m_vIds.insert(m_vIds.begin() + m_iCursor, iId);
    // Stepping past the new item keeps repeated insertions in the order they were made.
    ++m_iCursor;
    return true;
}

bool C_UserTitle::bDeleteAtCursor() {
    // With the cursor on the empty box after the last item there is nothing to delete. After a
    // deletion the cursor stays put and so points at the item that followed.
    if (m_bDefaultGroup || m_iCursor < 0 || m_iCursor >= static_cast<int>(m_vIds.size())) return false;
    m_vIds.erase(m_vIds.begin() + m_iCursor);
    return true;
}

void C_UserTitle::vLeft() {
    if (m_iCursor > 0) --m_iCursor;
    if (m_iCursor < m_iFirst) m_iFirst = m_iCursor;
}

void C_UserTitle::vRight() {
    if (m_iCursor < static_cast<int>(m_vIds.size())) ++m_iCursor;
}

std::vector<int32_t> C_UserTitle::vIds() const {
    std::vector<int32_t> v;
    // Puts the fixed id back in front, undoing the split made when the group was loaded, so the
    // result is a complete group again.
    if (m_bFixed) v.push_back(m_iFixedId);
    v.insert(v.end(), m_vIds.begin(), m_vIds.end());
    return v;
}

void C_UserTitle::vDraw(bool bFocused) const {
    vFillBox(m_x1, m_y1, m_x2, m_y2, 0);
    // Item widths count half characters: an item of width 10 at character width 24 takes 120
    // pixels, and the next box starts 8 pixels after it.
    const int h = m_iCharWidth / 2, y = m_y1 + 2;
    int x = m_x1 + 2;
    auto vBox = [&](int iWidth, const std::string& s, int iBack) {
        const int w = iWidth * h;
        vFillBox(x, y, x + w - 1, m_y2 - 2, iBack);
        vCentred(x, x + w - 1, y, s, 15, m_iCharWidth);
        x += w + 8;
    };
    // The fixed column is drawn before the scrolled part and never takes the cursor colour, as the
    // cursor indexes m_vIds only.
    if (m_bFixed && m_pTitle) {
        const T_TitleItem* p = m_pTitle->pItem(m_iFixedId);
        vBox(p ? p->iWidth : 5, sTitleOf(*m_pTitle, m_iFixedId), 6);
    }
    // The boxes from the first shown one; the cursor stays visible.
    int iFirst = std::min(m_iFirst, m_iCursor);
    // The loop runs one past the last id to draw the empty box, which marks the place for
    // appending. Only that index may skip the lookup in m_vIds.
    for (int i = iFirst; i <= static_cast<int>(m_vIds.size()); ++i) {
        const bool bEmpty = i == static_cast<int>(m_vIds.size());
        const T_TitleItem* p = bEmpty || !m_pTitle ? nullptr : m_pTitle->pItem(m_vIds[static_cast<size_t>(i)]);
        const int iWidth = bEmpty ? 5 : (p ? p->iWidth : 5);
        // Stops at the first box that would cross the right edge, so no box is drawn cut off.
        if (x + iWidth * h > m_x2) break;
        const int iBack = i == m_iCursor ? (bFocused ? 5 : 7) : 1;
        vBox(iWidth, bEmpty || !m_pTitle ? std::string() : sTitleOf(*m_pTitle, m_vIds[static_cast<size_t>(i)]), iBack);
    }
}

// ---- tables ------------------------------------------------------------------

void C_TitleTable::vLayout(int x1, int y1, int x2, int y2, int iItemWidth, int iItemHeight, int iCount) {
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    m_iItemWidth = std::max(1, iItemWidth);
    m_iItemHeight = std::max(1, iItemHeight);
    // The last column needs no gap after it, so one gap is added to the width: 396 pixels with
    // items of 96 and a gap of 4 give 400 / 100 = 4 columns. The minimum of 1 keeps later
    // divisions by the column count valid.
    m_iColumns = std::max(1, (x2 - x1 + 1 + m_iGap) / (m_iItemWidth + m_iGap));
    m_iRows = std::max(1, (y2 - y1 + 1 + m_iGap) / (m_iItemHeight + m_iGap));
    m_iCount = iCount;
    m_iCursor = std::clamp(m_iCursor, 0, std::max(0, iCount - 1));
    // The first shown item is always the start of a page: with 20 per page, cursor 47 gives 40.
    m_iFirst = iPerPage() * (m_iCursor / iPerPage());
}

void C_TitleTable::vDraw(bool bActive, const std::vector<std::string>& vTexts, int iColor) const {
    vFillBox(m_x1, m_y1, m_x2, m_y2, 0);
    for (int k = 0; k < iPerPage() && m_iFirst + k < m_iCount; ++k) {
        const int i = m_iFirst + k;
        const int x = m_x1 + (k % m_iColumns) * (m_iItemWidth + m_iGap);
        const int y = m_y1 + (k / m_iColumns) * (m_iItemHeight + m_iGap);
        const int iBack = i == m_iCursor ? (bActive ? 5 : 7) : 0;
        vFillBox(x, y, x + m_iItemWidth - 1, y + m_iItemHeight - 1, iBack);
        // The caller must pass at least m_iCount texts; the index is not checked here.
        const std::string& s = vTexts[static_cast<size_t>(i)];
        const int w = static_cast<int>(s.size()) * iGetSecondFontSize() / 2;
        vTextOutSecondFont(x + (m_iItemWidth - w) / 2, y, s, iColor);
    }
}

void C_TitleTable::vOnKey(int iKey) {
    if (m_iCount <= 0) return;
    const int P = iPerPage();
    switch (iKey) {
        case KEY_PGUP: m_iCursor = std::max(0, m_iCursor - P); break;
        case KEY_PGDN: m_iCursor = std::min(m_iCount - 1, m_iCursor + P); break;
        case KEY_HOME: m_iCursor = 0; break;
        case KEY_END: m_iCursor = m_iCount - 1; break;
        case KEY_LEFT: m_iCursor = std::max(0, m_iCursor - 1); break;
        case KEY_RIGHT: m_iCursor = std::min(m_iCount - 1, m_iCursor + 1); break;
        // Near the top or bottom the move ends on the first or last item and does not keep its
        // column: with 4 columns, up from item 2 goes to item 0.
        case KEY_UP: m_iCursor = std::max(0, m_iCursor - m_iColumns); break;
        case KEY_DOWN: m_iCursor = std::min(m_iCount - 1, m_iCursor + m_iColumns); break;
        default: return;
    }
    m_iFirst = P * (m_iCursor / P);
}

// ---- the dialog ----------------------------------------------------------------

int iRunTitleItemDialog(int x1, int y1, int x2, int y2, int iCharWidth, int iRowHeight, int iFont1, int iFont2,
                        C_QuoTitle& title) {
    // Without a current group the dialog doesn't open, and 0 is returned before the font is
    // touched.
    if (title.iCurrentGroup() < 0) return 0;
    const int iSavedSecond = iGetSecondFontSize();
    if (iSavedSecond != iFont1 || iSavedSecond != iFont2) bSetSecondFontSize(iFont1);
    const int b = 2, R = iRowHeight, S = iFont2;

    // Copies of the ten groups and the default group (index 10).
    std::vector<std::vector<int32_t>> vGroups(11);
    for (int g = 0; g <= 10; ++g) {
        int32_t a[kMaxShownColumns];
        const int n = title.iLoadGroup(a, kMaxShownColumns, g == 10 ? kDefaultTitleGroup : g);
        vGroups[static_cast<size_t>(g)].assign(a, a + n);
    }
    // Any group number above 9 is edited as index 10, the default group.
    int iEdited = title.iCurrentGroup() > 9 ? 10 : title.iCurrentGroup();
    const bool bFixed = title.bFixedFirstColumn();
    C_UserTitle bar;
    bar.m_pTitle = &title;
    bar.m_bFixed = bFixed;
    bar.m_iCharWidth = iCharWidth;
    bar.m_x1 = x1;
    bar.m_y1 = y1 + 2 * b + 2 * R;
    bar.m_x2 = x2;
    bar.m_y2 = y1 + 6 * b + 2 * R + S;
    // Splits a group into its fixed first id and the editable rest. It overwrites the bar, so
    // vStoreBar must run first, while iEdited still names the old group.
    auto vLoadBar = [&] {
        const auto& v = vGroups[static_cast<size_t>(iEdited)];
        bar.m_vIds.assign(v.begin() + (bFixed && !v.empty() ? 1 : 0), v.end());
        bar.m_iFixedId = bFixed && !v.empty() ? v[0] : 0;
        bar.m_iCursor = bar.m_iFirst = 0;
        bar.m_bDefaultGroup = iEdited == 10;
    };
    auto vStoreBar = [&] { vGroups[static_cast<size_t>(iEdited)] = bar.vIds(); };
    vLoadBar();

    // The item list: every item but the fixed first one.
    std::vector<std::string> vItemTexts;
    // Starting at 1 keeps the item width above zero even when all titles are empty.
    size_t uLongest = 1;
    // With a fixed column the list starts at id 1, so a list position is one less than its item
    // id.
    for (int i = bFixed ? 1 : 0; i < title.iGroupCount(21); ++i) {
        vItemTexts.push_back(sTitleOf(title, i));
        uLongest = std::max(uLongest, vItemTexts.back().size());
    }
    const std::vector<std::string> vActions = {"顯示自定項目", "顯示內定項目", "選擇自定組別"};
    C_TitleTable items, actions;
    auto vLayout = [&] {
        // The width is rounded up to whole characters: a longest title of 9 bytes takes 5. The
        // bottom three rows are left to the actions.
        const int f = iGetFontSize();
        items.vLayout(x1 + b, bar.m_y2 + b, x2 - b, y2 - b - 3 * R, static_cast<int>((uLongest + 1) / 2) * f, R,
                      static_cast<int>(vItemTexts.size()));
        actions.vLayout(x1 + b, y2 + b - 3 * R, x2 - b, y2 - b, 6 * iCharWidth, R, 3);
    };
    vLayout();
    int iFocus = 2;
    bool bChanged = false;
    auto vDrawAll = [&] {
        vFillBox(x1, y1, x2, y2, 0);
        for (int i = 0; i < b; ++i) vDrawRectangleColor(x1 + i, y1 + i, x2 - i, y2 - i, 1);
        const int yh = y1 + b + R / 2;
        vCentred(x1, x2, yh, "顯 示 項 目 設 定", 12, iCharWidth);
        char ac[32];
        if (iEdited == 10)
            std::snprintf(ac, sizeof ac, "  內  定  ");
        else
            std::snprintf(ac, sizeof ac, "自定第%02d組", iEdited + 1);
        const int wl = static_cast<int>(std::strlen(ac)) * iCharWidth / 2;
        vFillBox(x1 + b, yh, x1 + b + wl, yh + R - 1, 4);
        vTextOutSecondFont(x1 + b, yh, ac, 15);
        char acFont[32];
        std::snprintf(acFont, sizeof acFont, "%2d 字 型 ", iGetSecondFontSize());
        const int wf = static_cast<int>(std::strlen(acFont)) * iCharWidth / 2;
        vTextOutSecondFont(x2 - b - wf, yh, acFont, 11);
        bar.vDraw(iFocus == 0);
        items.vDraw(iFocus == 1, vItemTexts, 14);
        vDrawThickLine(x1 + b, y2 - 3 * R, x2 - b, y2 - 3 * R, b);
        actions.vDraw(iFocus == 2, vActions, 11);
    };
    auto vSaveWhenChanged = [&] {
        if (!bChanged) return;
        // One change writes all ten user groups. The default group at index 10 is never written.
        for (int g = 0; g <= 9; ++g) {
            const auto& v = vGroups[static_cast<size_t>(g)];
            title.iSaveGroup(v.data(), static_cast<int>(v.size()), g);
        }
    };
    // Saves in both cases; bSelect only decides whether the edited group also becomes the current
    // one. Leaving with ESC therefore keeps the edits.
    auto iEnd = [&](bool bSelect) {
        vStoreBar();
        vSaveWhenChanged();
        if (bSelect) title.bSelectGroup(iEdited == 10 ? kDefaultTitleGroup : iEdited);
        return kEnded;
    };
    vDrawAll();
    int iPending = 0, iResult = 0;
    while (iResult == 0) {
        // A popup's choice is handled as if it had been typed, on the next pass. A dismissed popup
        // yields 0, and the loop polls the keyboard again.
        int k = iPending ? iPending : iPollKey();
        iPending = 0;
        if (k == 0) continue;
        if (k == KEY_ESC || k == KEY_CLOSING) {
            iResult = iEnd(false);
            break;
        }
        // Tested before the focus, so these keys change the group from any part of the dialog. '3'
        // gives index 2 and '0' gives index 9.
        if ((k >= '0' && k <= '9') || k == 'A' || k == 'a') {
            vStoreBar();
            iEdited = (k == 'A' || k == 'a') ? 10 : (k == '0' ? 9 : k - '1');
            vLoadBar();
        } else if (k == 'U') {
            const int iBefore = iGetSecondFontSize();
            iRunFontSizeDialog(5, 2, 1);
            // The item width depends on the font size, so a new size needs new columns and a new
            // page start.
            if (iGetSecondFontSize() != iBefore) vLayout();
        } else if (k == KEY_TAB) {
            iFocus = (iFocus + 1) % 3;
        } else if (k == KEY_ENTER && iFocus == 1) {
            if (!bar.m_bDefaultGroup && items.m_iCount > 0) {
                const int32_t iId = items.m_iCursor + (bFixed ? 1 : 0);
                if (bar.bInsert(iId)) bChanged = true;
                // The list moves on even when the bar refused the item, so repeated ENTER walks
                // through the items.
                items.vOnKey(KEY_RIGHT);
            }
        } else if (k == KEY_ENTER && iFocus == 2) {
            if (actions.m_iCursor == 0) iResult = iEnd(true);
            else if (actions.m_iCursor == 1) {
                // The default group is selected whichever group was being edited, but that group's
                // edits are stored and saved first.
                vStoreBar();
                vSaveWhenChanged();
                title.bSelectGroup(kDefaultTitleGroup);
                iResult = kEnded;
            } else {
                iPending = iPopup(sGroupPopup());
            }
        } else if (k == KEY_F1) {
            iPending = iPopup(
                "    <Item Return='C_S' HotKey='C_S'>選擇自定項目1~10組</Item>"
                "    <Item Return='C_U' HotKey='C_U'>顯示自定項目</Item>"
                "    <Item Return='C_D' HotKey='C_D'>顯示內定項目</Item>");
        } else if (k == 595) {
            iPending = iPopup(sGroupPopup());
        } else if (k == 597) {
            // Same exit as the first action: save, then select the edited group.
            iResult = iEnd(true);
        } else if (k == 580) {
            vStoreBar();
            vSaveWhenChanged();
            title.bSelectGroup(kDefaultTitleGroup);
            iResult = kEnded;
        } else if (iFocus == 0) {
            if (k == KEY_LEFT) bar.vLeft();
            if (k == KEY_RIGHT) bar.vRight();
            if (k == KEY_DEL && bar.bDeleteAtCursor()) bChanged = true;
        } else {
            (iFocus == 1 ? items : actions).vOnKey(k);
        }
        // No redraw once a result is set, as the dialog is about to close.
        if (iResult == 0) vDrawAll();
    }
    // Puts back the size found on entry, also when the font size dialog changed it meanwhile.
    if (iGetSecondFontSize() != iSavedSecond) bSetSecondFontSize(iSavedSecond);
    return iResult;
}

}  // namespace N_Frame
