/*
 * Edits the ten user-defined broker groups in three lists: the current group's brokers, the
 * groups, and the brokers to pick from. C_BrkGroupEdit holds the state: a working copy of one
 * group, its cursor and the insert mode, written back to the ten groups by vStore. iBrkDefMain
 * runs the event loop, where a list moves its own cursor first, the edit object takes that
 * position over, and draw then sets the lists from the edit object again. Nothing reaches the disk
 * until the user leaves the screen and confirms.
 */
#include "broker/BrkDefScreen.h"

#include "broker/BrkFrame.h"
#include "broker/BrkStkScreen.h"
#include "broker/BrokerNameMap.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenHelpers.h"
#include "gui/Application.h"
#include "lists/TableView.h"

#include <algorithm>
#include <cstdio>

// Edits go to m_vCurrent, a copy of the group shown; m_aGroups does not see them until vStore.
C_BrkGroupEdit::C_BrkGroupEdit(const T_BrokerGroups& aGroups) : m_aGroups(aGroups), m_vCurrent(aGroups[0]) {}

void C_BrkGroupEdit::vStore() { m_aGroups[static_cast<size_t>(m_iGroup)] = m_vCurrent; }

// The group being left is stored first, or its edits would be lost when m_vCurrent is overwritten.
// Showing the same group again keeps its edits and only sends the cursor to the top. Numbers
// outside 0 to 9 are ignored.
void C_BrkGroupEdit::vShowGroup(int iGroup) {
    if (iGroup < 0 || iGroup > 9) return;
    vStore();
    m_iGroup = iGroup;
    m_vCurrent = m_aGroups[static_cast<size_t>(iGroup)];
    m_iCursor = 0;
}

// Keeps a code from standing twice in a group: one already present is moved, after a question.
// Without a way to ask, or on a no, nothing changes and the result is false.
bool C_BrkGroupEdit::bAdd(int32_t lCode, const std::function<bool(const std::string&)>& fnAsk) {
    bool bMoved = false;
    const auto it = std::find(m_vCurrent.begin(), m_vCurrent.end(), lCode);
    if (it != m_vCurrent.end()) {
        if (!fnAsk || !fnAsk("取代現有券商?")) return false;
        m_vCurrent.erase(it);
        bMoved = true;
    }
    // The size is taken after the erase above, but the cursor is not shifted: with A, B, C and the
    // cursor at 2, moving A leaves B, C, so A is appended at the end.
    const int i = m_iCursor;
    const int n = static_cast<int>(m_vCurrent.size());
    // In insert mode the cursor stays put, so a later code lands before the earlier one: adding D
    // and then E at place 1 of A, B gives A, E, D, B.
    if (m_bInsert) {
        if (i >= n) m_vCurrent.push_back(lCode);
        else m_vCurrent.insert(m_vCurrent.begin() + i, lCode);
        return true;
    }
    if (i >= n) {
        m_vCurrent.push_back(lCode);
        // n is the size before the append, so n + 1 is the new empty slot and the next code is
        // appended too. With 39 codes before the append the cursor stays at 39, and the next code
        // replaces the one there.
        m_iCursor = std::min(n + 1, kLastCursor);
    } else if (bMoved || n == 0) {
        // A moved code is inserted, not written over another: with A, B, C and the cursor at 1,
        // moving C gives A, C, B and no broker is lost.
        m_vCurrent.insert(m_vCurrent.begin() + i, lCode);
    } else {
        // A new code replaces the one under the cursor: D at place 1 of A, B, C gives A, D, C.
        m_vCurrent[static_cast<size_t>(i)] = lCode;
    }
    return true;
}

// On the empty slot there is nothing to delete. Otherwise the cursor keeps its place and so stands
// on the next code, or on the empty slot after the last one.
void C_BrkGroupEdit::vDelete() {
    if (m_iCursor >= 0 && m_iCursor < static_cast<int>(m_vCurrent.size()))
        m_vCurrent.erase(m_vCurrent.begin() + m_iCursor);
}

void C_BrkGroupEdit::vBackspace() {
    if (m_iCursor > 0 && m_iCursor - 1 < static_cast<int>(m_vCurrent.size()))
        m_vCurrent.erase(m_vCurrent.begin() + (m_iCursor - 1));
    // Erasing shortens the list, so a cursor on the empty slot has to follow: with three codes and
    // the cursor at 3, the last code goes and the cursor becomes 2.
    m_iCursor = std::min(m_iCursor, static_cast<int>(m_vCurrent.size()));
}

void C_BrkGroupEdit::vMoveCursor(int iTo) {
    // The empty slot after the list is the last place; never past 39.
    m_iCursor = std::clamp(iTo, 0, std::min(static_cast<int>(m_vCurrent.size()), kLastCursor));
}

namespace N_BRKDEF {

namespace {

// The three lists' item sources: the current group (its codes and an empty
// slot to append to), the ten groups, all brokers.
class R_BrkDataBlock : public C_DateBlocks {
public:
    // The names are kept as a pointer, so the map must outlive the block.
    R_BrkDataBlock(const std::map<int32_t, std::string>* pNames, int iFont) : m_pNames(pNames), m_iFont(iFont) {}
    virtual ~R_BrkDataBlock() = default;
    int iGetRowHeight(int) override { return m_iFont; }
    // The cursor of the list that has the keys on blue, the others' on grey,
    // as in the self-select group editor.
    void vDrawCursorItem(int i, int x, int y, int, int) override { vItem(i, x, y, 1); }
    void vDrawNormalItem(int i, int x, int y, int, int) override { vItem(i, x, y, 0); }
    void vDrawInactiveItem(int i, int x, int y, int, int) override { vItem(i, x, y, 7); }
    virtual std::string sText(int i, int& iColor) = 0;

protected:
    // A code without a known name gives empty text, so its row is drawn as a bare bar.
    std::string sName(int32_t l) const {
        const auto it = m_pNames->find(l);
        return it == m_pNames->end() ? std::string() : it->second;
    }
    // Cuts to 19 bytes without splitting a two-byte character, whose first byte is 0x81 or higher.
    // Ten such characters are 20 bytes: after nine the count is 18, the tenth would reach 20, so
    // 18 bytes are kept.
    static std::string sCut19(const std::string& s) {
        size_t i = 0;
        while (i < s.size()) {
            const size_t k = static_cast<unsigned char>(s[i]) >= 0x81 ? 2 : 1;
            if (i + k > 19) break;
            i += k;
        }
        return s.substr(0, i);
    }
    // The bar is filled first, also for an empty text, so it covers what the row showed before and
    // makes the cursor visible on the empty slot.
    void vItem(int i, int x, int y, int iBack) {
        vSetFillStyle(1, static_cast<uint32_t>(iBack), 0, 0);
        vDrawBar(x, y, x + iGetColumnWidth(0) - 1, y + m_iFont - 1);
        int iColor = 15;
        const std::string s = sCut19(sText(i, iColor));
        if (!s.empty()) vTextOut(x, y, s, static_cast<uint32_t>(iColor));
    }
    const std::map<int32_t, std::string>* m_pNames;
    int m_iFont;
};

class C_BrkSelectedBlock : public R_BrkDataBlock {
public:
    C_BrkSelectedBlock(const std::map<int32_t, std::string>* p, int f, const std::vector<int32_t>* pCodes)
        : R_BrkDataBlock(p, f), m_pCodes(pCodes) {}
    // One more than the codes, for the empty slot; sText must therefore accept an index equal to
    // the size.
    int iGetCount() override { return static_cast<int>(m_pCodes->size()) + 1; }
    int iGetColumnWidth(int) override { return static_cast<int>(5.5 * m_iFont); }
    std::string sText(int i, int& c) override {
        c = 12;
        return i < static_cast<int>(m_pCodes->size()) ? sName((*m_pCodes)[static_cast<size_t>(i)]) : std::string();
    }
    const std::vector<int32_t>* m_pCodes;
};

class C_BrkKindBlock : public R_BrkDataBlock {
public:
    using R_BrkDataBlock::R_BrkDataBlock;
    int iGetCount() override { return 10; }
    // Label lengths are in bytes and a byte takes half the font size, so a two-byte character gets
    // a full one: a longest label of 10 bytes at font size 24 needs 120 pixels.
    int iGetColumnWidth(int) override {
        size_t n = 0;
        for (int i = 0; i < 10; ++i) n = std::max(n, sBrokerGroupLabel(i).size());
        return static_cast<int>(n) * (m_iFont / 2);
    }
    std::string sText(int i, int& c) override {
        c = 10;
        return sBrokerGroupLabel(i);
    }
};

class C_BrkStockBlock : public R_BrkDataBlock {
public:
    C_BrkStockBlock(const std::map<int32_t, std::string>* p, int f, const std::vector<int32_t>* pCodes)
        : R_BrkDataBlock(p, f), m_pCodes(pCodes) {}
    int iGetCount() override { return static_cast<int>(m_pCodes->size()); }
    int iGetColumnWidth(int) override { return 19 * (m_iFont / 2); }
    // Codes are numbers read from hexadecimal text, so they are shown with "%X": 2457 appears as
    // 999.
    std::string sText(int i, int& c) override {
        c = 15;
        if (i < 0 || i >= static_cast<int>(m_pCodes->size())) return std::string();
        const int32_t l = (*m_pCodes)[static_cast<size_t>(i)];
        char sz[16];
        std::snprintf(sz, sizeof sz, "%X ", static_cast<unsigned>(l));
        return sz + sName(l);
    }
    const std::vector<int32_t>* m_pCodes;
};

}  // namespace

std::string sBrkDefMenuText() {
    using N_BRKBRK::oBrkMenuRow;
    static const N_Frame::T_HelpMenuRow kRows[] = {
        oBrkMenuRow("ESC", "返回"),
        N_Frame::oHelpRows(N_BRKBRK::kBrkStatsMenu),
        oBrkMenuRow("TAB", "作用視窗切換"),
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

// Returns the code of the next screen: 101 for ESC or closing, 212 to 215 for the letters a to d.
int iBrkDefMain() {
    const int F = iGetFontSize(), W = iGetScreenWidth(), H = iGetScreenHeight();
    // All head-office brokers (pseudo-brokers left out) in code-text order.
    C_BrokerNameMap tNames;
    tNames.vLoad(false);
    std::map<int32_t, std::string> mNames;
    std::vector<int32_t> vAll;
    for (const auto& [sId, sName] : tNames.mNames()) {
        int32_t l = 0;
        if (iParseHexNumber(sId, l) != 1 || sId.empty() || (l >= 990 && l <= 999)) continue;
        // Names and codes are filled in step, so a row number in the broker list is also the index
        // into vAll.
        mNames[l] = sName;
        vAll.push_back(l);
    }
    T_BrokerGroups aGroups;
    bLoadBrokerGroupsForEdit(aGroups);
    C_BrkGroupEdit tEdit(aGroups);

    // Points at the edit object's own vector. vShowGroup assigns into that vector and does not
    // replace it, so the list follows a change of group.
    C_BrkSelectedBlock tSelected(&mNames, F, &tEdit.m_vCurrent);
    C_BrkKindBlock tKinds(&mNames, F);
    C_BrkStockBlock tStocks(&mNames, F, &vAll);
    // The group's list spans the top; the other two begin where it ends, at 6 * F + 40, and meet
    // at x = 8 * F + 18.
    C_TableView vCurrent(10, 2 * F, W - 10, 6 * F + 40, &tSelected);
    C_TableView vKinds(10, 6 * F + 40, 8 * F + 18, H - 10, &tKinds);
    C_TableView vBrokers(8 * F + 18, 6 * F + 40, W - 10, H - 10, &tStocks);
    C_TableView* apViews[3] = {&vCurrent, &vKinds, &vBrokers};
    int iFocus = 0;

    // Repaints everything and sets the first two lists' cursors from the edit object, so a change
    // to that object shows after the next draw.
    auto draw = [&] {
        N_Frame::vClearToTVModeArea();
        // The title in its box, as the other settings screens have it.
        N_Frame::vDrawBoxWithFill(W / 2 - 4 * F - F / 2, 0, W / 2 + 3 * F + F / 2, F + 4, 1, true);
        vTextOut(W / 2 - 4 * F, 2, "自  定  券  商", 15);
        N_Frame::vDrawLogoFrame();
        vTextOut(W - 4 * F, F, tEdit.pszModeLabel(), 14);
        vCurrent.vGotoItem(tEdit.m_iCursor);
        vKinds.vGotoItem(tEdit.m_iGroup);
        for (int i = 0; i < 3; ++i) {
            C_TableView* v = apViews[i];
            // Drawn first, then made active or not: a list without the keys
            // keeps its cursor in the grey form.
            v->vDraw();
            v->vSetActive(i == iFocus);
            vDrawRectangleColor(v->iLeft(), v->iTop(), v->iRight(), v->iBottom(), 15);
        }
    };
    auto ask = [](const std::string& s) { return N_BRKBRK::rBrkScreenEnv().fnAskYesNo(s); };
    // Takes the place from the group's list, as that is where the code goes. A row number outside
    // vAll, as with an empty broker list, does nothing.
    auto add = [&](int iItem) {
        if (iItem < 0 || iItem >= static_cast<int>(vAll.size())) return;
        tEdit.m_iCursor = vCurrent.m_iCursor;
        tEdit.bAdd(vAll[static_cast<size_t>(iItem)], ask);
        draw();
    };
    draw();
    int iResult = 0;
    while (iResult <= 0) {
        N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
        if (ev.iCode == 0) continue;
        const int c = ev.iCode;
        if (ev.iKind == N_GUI::GUI_EVENT_MOUSE) {
            if (c == MOUSE_RBUTTON_DOWN) {
                N_PopMenu::T_PopMenuCall call(sBrkDefMenuText());
                // The choice is posted as a key and comes back through the loop like a typed one.
                if (call.bRun(1, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
            } else if (c == MOUSE_LBUTTON_DOWN && ev.iX >= W - 4 * F && ev.iX < W - 4 * F + 5 * F / 2 &&
                       ev.iY >= F && ev.iY < 2 * F) {
                // A click on the mode label switches it as INS does.
                tEdit.vToggleInsert();
                draw();
            } else if (c == MOUSE_LBUTTON_DOWN || c == MOUSE_LBUTTON_DBLCLK) {
                for (int i = 0; i < 3; ++i) {
                    if (!apViews[i]->bContains(ev.iX, ev.iY)) continue;
                    iFocus = i;
                    // The click has to move the list's cursor before it is read below. That is why
                    // a double click adds the broker clicked on, or deletes the one clicked on in
                    // the group.
                    apViews[i]->vClickAt(ev.iX, ev.iY);
                    if (i == 0) tEdit.vMoveCursor(vCurrent.m_iCursor);
                    if (i == 1) tEdit.vShowGroup(vKinds.m_iCursor);
                    if (c == MOUSE_LBUTTON_DBLCLK && i == 2) add(vBrokers.m_iCursor);
                    if (c == MOUSE_LBUTTON_DBLCLK && i == 0) tEdit.vDelete();
                    draw();
                    break;
                }
            } else if (c == MOUSE_WHEEL_UP || c == MOUSE_WHEEL_DOWN) {
                // The wheel becomes a page key and so moves the list that has the keys, not the
                // one under the pointer.
                bPostKey(c == MOUSE_WHEEL_UP ? KEY_PGUP : KEY_PGDN, 0);
            }
            continue;
        }
        // The tests that follow set bit 0x20 to fold capitals into small letters, so "B" and "b"
        // both give 213.
        if (c == KEY_ESC || c == KEY_CLOSING) iResult = 101;
        else if ((c | 0x20) >= 'a' && (c | 0x20) <= 'd') iResult = 212 + ((c | 0x20) - 'a');
        else if ((c | 0x20) >= 'e' && (c | 0x20) <= 'j') {
            // The letters e to j pick groups 4 to 9: "g" is 4 + 2 = 6.
            tEdit.vShowGroup(4 + ((c | 0x20) - 'e'));
            draw();
        } else if (c == KEY_TAB || c == (KEY_SHIFT | KEY_TAB)) {
            // Adding 2 modulo 3 is one step back without going negative: from list 0 to 2, from 1
            // to 0.
            iFocus = (iFocus + (c == KEY_TAB ? 1 : 2)) % 3;
            draw();
        } else if (c == KEY_ENTER) {
            if (iFocus == 2) add(vBrokers.m_iCursor);
        } else if (c == KEY_INS) {
            tEdit.vToggleInsert();
            draw();
        } else if (c == KEY_DEL || c == KEY_BACKSPACE) {
            // Deleting works only while the group's list has the keys; in the other lists these
            // keys do nothing.
            if (iFocus == 0) {
                if (c == KEY_DEL) tEdit.vDelete();
                else tEdit.vBackspace();
                draw();
            }
        } else if (c == KEY_F1) {
            N_PopMenu::T_PopMenuCall call(sBrkDefMenuText());
            if (call.bRun(2, 0, nullptr) && call.m_iKeyCode != 0) bPostKey(call.m_iKeyCode, 0);
        } else if (c == KEY_PGUP || c == KEY_PGDN || c == KEY_HOME || c == KEY_END || c == KEY_UP || c == KEY_DOWN ||
                   c == KEY_LEFT || c == KEY_RIGHT) {
            C_TableView* v = apViews[iFocus];
            // The list handles the key first; its new cursor is then taken over, and in the group
            // list moving the cursor already switches the group shown.
            v->iOnKey(c);
            if (iFocus == 0) tEdit.vMoveCursor(v->m_iCursor);
            if (iFocus == 1) tEdit.vShowGroup(v->m_iCursor);
            draw();
        }
    }
    // The group on show is still only in the working copy, so it has to be stored before saving.
    // The question comes whichever way the screen is left; on a no the file is not written, and
    // the next screen code is the same.
    tEdit.vStore();
    if (ask("確定儲存嗎?") && !bSaveBrokerGroups(tEdit.m_aGroups)) iBugOut(0, "[自定券商] BRKDEF.DAT not saved");
    return iResult;
}

}  // namespace N_BRKDEF
