// The two dialogs of the broker filter conditions: the kind chooser with its
// value entry, and the condition list editor. Plain key loops drawn with the
// drawing calls; each saves the screen under its box and puts it back.
#include "broker/BrkFilter.h"

#include "broker/BrkStkScreen.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "display/MessageBoxes.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "frame/ScreenHelpers.h"

#include <cstdlib>
#include <vector>

namespace N_BRKFILTER {

namespace {

// The screen under a box; put back unless the screen's depth changed.
class C_FilterSavedArea {
public:
    // Must run before the box is drawn, since it copies what is on the screen now. A size of zero
    // or less leaves the buffer empty, which vRestore takes as nothing to put back.
    void vSave(int x1, int y1, int x2, int y2) {
        m_x = x1;
        m_y = y1;
        m_iDepth = iGetBytesPerPixel();
        const int32_t l = lImageSize(x1, y1, x2, y2);
        m_v.assign(l > 0 ? static_cast<size_t>(l) : 0, 0);
        if (!m_v.empty()) vGetImage(x1, y1, x2, y2, m_v.data());
    }
    // The buffer is emptied even when nothing was drawn, so a second call does nothing. That lets
    // a dialog restore early while the destructor still covers the other ways out.
    void vRestore() {
        if (!m_v.empty() && m_iDepth == iGetBytesPerPixel()) vPutImage(m_x, m_y, m_v.data());
        m_v.clear();
    }
    ~C_FilterSavedArea() { vRestore(); }

private:
    std::vector<unsigned char> m_v;
    int m_x = 0, m_y = 0, m_iDepth = 0;
};

void vFilterFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, 0);
    vDrawBar(x1, y1, x2, y2);
}

void vFilterHLine(int x1, int x2, int y, int iColor) {
    vSetColor(iColor);
    vDrawLine(x1, y, x2, y);
}

bool bFilterMouse(int& x, int& y) { return bGetMousePos(x, y); }

// A filter file there but unreadable (a folder, no read right) keeps no
// condition chosen here: said once a run for each file, before the choice.
void vSayUnreadFilterFile(const std::string& sPath) {
    const std::string sSaid = sUnreadFileMessageOnce(sPath);
    if (sSaid.empty()) return;
    iBugOut(0, "[券商過濾] %s", sSaid.c_str());
    vShowErrorMessage(0, sSaid, 2.0f);
}

// ---- the kind chooser -------------------------------------------------------------------

class C_FilterKindBox {
public:
    // The three values are held as decimal text, since both the display and the entry work on
    // text; nValue turns them back into numbers.
    C_FilterKindBox(int x, int y, const std::string& sDefaults) : m_x(x), m_y(y), m_sDefaults(sDefaults) {
        m_F = iGetFontSize();
        const T_FilterDefaults a = tLoadFilterDefaults(sDefaults);
        // Five characters hold any non-negative int16_t, up to 32767, and match the limit of the
        // value entry.
        for (size_t i = 0; i < 3; ++i) m_asText[i] = std::to_string(a[i]).substr(0, 5);
        vSayUnreadFilterFile(sDefaults);
    }

    // Returns the chosen row, which is also the kind, or -1 when cancelled. The saved area
    // includes the six pixels around the rows where the two frames are drawn.
    int iRun(int iStart) {
        // The chart chooser passes a kind read from a file, so one outside 0-2 falls back to the
        // first row.
        m_iRow = (iStart >= 0 && iStart <= 2) ? iStart : 0;
        const int W = 9 * m_F, H = 3 * m_F;
        m_area.vSave(m_x - 6, m_y - 6, m_x + W + 6, m_y + H + 6);
        vFilterFill(m_x - 6, m_y - 6, m_x + W + 6, m_y + H + 6, 0);
        vDrawRectangleColor(m_x - 5, m_y - 5, m_x + W + 5, m_y + H + 5, 15);
        vDrawRectangleColor(m_x - 2, m_y - 2, m_x + W + 2, m_y + H + 2, 15);
        for (int r = 0; r < 3; ++r) vDrawRow(r, 14);
        // Colour 12 marks the current row and 14 the others; vMoveTo keeps this by redrawing just
        // the row left and the row entered.
        vDrawRow(m_iRow, 12);
        const int iResult = iLoop();
        m_area.vRestore();
        return iResult;
    }

    // The text comes from a stored default or from bAcceptFilterEntry, both of which stay within
    // int16_t.
    int16_t nValue(int r) const { return static_cast<int16_t>(std::atoi(m_asText[static_cast<size_t>(r)].c_str())); }

private:
    // The right and bottom edges are excluded so that (y - m_y) / m_F stays within 0-2: with m_y
    // 100 and a font of 16, y 147 gives row 2 and 148 is outside.
    bool bInside(int x, int y) const { return x >= m_x && x < m_x + 9 * m_F && y >= m_y && y < m_y + 3 * m_F; }
    int iValueX() const { return m_x + 11 * (m_F / 2); }

    void vDrawRow(int r, int iColor) {
        const int y = m_y + r * m_F;
        // The whole row is cleared first, because a new value can be shorter than the one it
        // replaces.
        vFilterFill(m_x, y, m_x + 9 * m_F - 1, y + m_F - 1, 0);
        vTextOut(m_x + 6, y, kFilterKindNames[r], static_cast<uint32_t>(iColor));
        vTextOut(iValueX(), y, sFilterValueText(r, m_asText[static_cast<size_t>(r)]), static_cast<uint32_t>(iColor));
    }

    void vMoveTo(int r) {
        if (r == m_iRow) return;
        vDrawRow(m_iRow, 14);
        m_iRow = r;
        vDrawRow(m_iRow, 12);
    }

    // Saves all three values, so a value typed on another row becomes a default too. Cancelling
    // skips this and drops whatever was typed.
    int iChoose() {
        T_FilterDefaults a;
        for (int r = 0; r < 3; ++r) a[static_cast<size_t>(r)] = nValue(r);
        bSaveFilterDefaults(m_sDefaults, a);   // a failed write is silent; the choice stands
        return m_iRow;
    }

    // The value entry on the current row, its first character typed already.
    void vEditValue(char cFirst) {
        const int y = m_y + m_iRow * m_F, x = iValueX(), w = 5 * (m_F / 2);
        std::string s(1, cFirst);
        auto echo = [&]() {
            // Clears from the value to the row's right edge: with a font of 16 the value starts at
            // 88, and 40 + 16 pixels more reach 144, the nine characters of the row.
            vFilterFill(x, y, x + w + m_F - 1, y + m_F - 1, 0);
            vTextOut(x, y, s, 15);
        };
        echo();
        for (;;) {
            const int k = iWaitKey();
            // Leaves the entry with the row's old value; the kind box itself stays open.
            if (k == KEY_ESC || k == KEY_CLOSING) return;
            if (k == KEY_ENTER) {
                // The result can be ignored: a refused entry leaves the old text in place, and
                // iLoop redraws the row from it.
                bAcceptFilterEntry(m_iRow, s, m_asText[static_cast<size_t>(m_iRow)]);
                return;
            }
            // The entry may be emptied completely; Enter then keeps the old value, since an empty
            // text is refused.
            if (k == KEY_BACKSPACE) {
                if (!s.empty()) s.pop_back();
            } else if (s.size() < 5 && ((k >= '0' && k <= '9') || (k == '.' && s.find('.') == std::string::npos))) {
                // Only digits and a first point get here, up to five characters; other codes
                // merely redraw the same text.
                s.push_back(static_cast<char>(k));
            }
            echo();
        }
    }

    // Up and Down wrap around the three rows. A click inside only moves the mark, while Enter or a
    // double click chooses.
    int iLoop() {
        for (;;) {
            const int k = iWaitKey();
            int mx = 0, my = 0;
            switch (k) {
            case KEY_UP: vMoveTo(m_iRow == 0 ? 2 : m_iRow - 1); break;
            case KEY_DOWN: vMoveTo(m_iRow == 2 ? 0 : m_iRow + 1); break;
            case KEY_ENTER: return iChoose();
            case KEY_ESC:
            case KEY_CLOSING: return -1;
            case MOUSE_LBUTTON_DOWN:
                // A position that cannot be read counts as a click outside and cancels.
                if (!bFilterMouse(mx, my) || !bInside(mx, my)) return -1;
                vMoveTo((my - m_y) / m_F);
                break;
            case MOUSE_LBUTTON_DBLCLK:
                if (bFilterMouse(mx, my) && bInside(mx, my)) {
                    vMoveTo((my - m_y) / m_F);
                    return iChoose();
                }
                break;
            default:
                // A digit opens the entry but a point does not, so half a percent is typed as
                // "0.5", kept as 50 and shown as "0.50%".
                if (k >= '0' && k <= '9') {
                    vEditValue(static_cast<char>(k));
                    // Puts the formatted value with its unit back over the raw typed text, whether
                    // it was accepted or not.
                    vDrawRow(m_iRow, 12);
                } else if (!bIsMouseCode(static_cast<uint32_t>(k))) {
                    // Mouse codes are left out, otherwise mouse events without a case of their own
                    // would beep.
                    N_Frame::vBeep(1000, 200);
                    rInputHost().vSleep(20);
                }
                break;
            }
        }
    }

    int m_x, m_y, m_F = 16;
    std::string m_sDefaults;
    std::array<std::string, 3> m_asText;
    int m_iRow = 0;
    C_FilterSavedArea m_area;
};

// ---- the condition list -------------------------------------------------------------------

const char* const kFilterHelpLines[3] = {"INS  增加或修改條件", "DEL    刪除過濾條件", "ENTER  選擇過濾條件"};

// Edits the caller's vector in place through a reference, so that vector must outlive the box. The
// height depends on the number of rows, so each change to the list is followed by vOpen, which
// rebuilds the whole box.
class C_FilterListBox {
public:
    C_FilterListBox(int x, int y, std::vector<T_BrkFilterEntry>& v, int iSelected)
        : m_x(x), m_y(y), m_v(v), m_iSel(iSelected) {
        m_F = iGetFontSize();
    }

    // Returns a condition's file number, not its row, or -1 when cancelled. The cancelling
    // branches restore the screen themselves; iEnter does it for a chosen row.
    int iRun(T_BrokerFilter& tOut) {
        vOpen();
        for (;;) {
            const int k = iWaitKey();
            int mx = 0, my = 0;
            switch (k) {
            case KEY_ENTER:
                // With no row selected, as after the last one was deleted, iEnter gives -1 and the
                // loop goes on.
                if (int r = iEnter(tOut); r >= 0) return r;
                break;
            case KEY_ESC:
            case KEY_CLOSING:
            case MOUSE_RBUTTON_DOWN: m_area.vRestore(); return -1;
            case KEY_UP:
            case KEY_DOWN: vStep(k == KEY_UP ? -1 : 1); break;
            case KEY_INS: vInsert(); break;
            case KEY_DEL: vDelete(); break;
            case MOUSE_LBUTTON_DOWN:
            case MOUSE_LBUTTON_DBLCLK: {
                if (!bFilterMouse(mx, my)) break;
                if (!bInside(mx, my)) {
                    // Only the single press closes the box from outside; a double click there is
                    // ignored.
                    if (k == MOUSE_LBUTTON_DOWN) {
                        m_area.vRestore();
                        return -1;
                    }
                    break;
                }
                // Three help lines lie above the list and work as buttons on a double click. The
                // margin just above them counts as the first line, because the division truncates
                // toward zero.
                const int iHelp = my < m_y + 3 * m_F ? (my - m_y) / m_F : -1;
                if (iHelp >= 0) {
                    vHover(iHelp);
                    if (k == MOUSE_LBUTTON_DBLCLK) {
                        if (iHelp == 0) vInsert();
                        else if (iHelp == 1) vDelete();
                        else if (int r = iEnter(tOut); r >= 0) return r;
                    }
                    break;
                }
                const int iRow = (my - (m_y + 3 * m_F + 5)) / m_F;
                // The five pixels holding the two rules need their own test: with m_y 100 and a
                // font of 16 the rows start at 153, and y 150 would give -3 / 16 = 0, the first
                // row.
                if (my < m_y + 3 * m_F + 5 || iRow >= static_cast<int>(m_v.size())) break;
                vSelect(iRow);
                if (k == MOUSE_LBUTTON_DBLCLK)
                    if (int r = iEnter(tOut); r >= 0) return r;
                break;
            }
            default: break;
            }
        }
    }

private:
    int iRows() const { return static_cast<int>(m_v.size()); }
    // Three help lines, the rows, and 12 pixels for the rules and the frame; two rows with a font
    // of 16 end at m_y + 92.
    int iBottom() const { return m_y + (iRows() + 3) * m_F + 12; }
    bool bInside(int x, int y) const { return x >= m_x - 6 && x <= m_x + 10 * m_F + 6 && y >= m_y - 6 && y <= iBottom(); }

    void vOpen() {
        const int x1 = m_x - 6, y1 = m_y - 6, x2 = m_x + 10 * m_F + 6, y2 = iBottom();
        // The old box goes first, otherwise it would be saved as background and stay on the screen
        // when a deletion makes the box shorter. On the first call there is nothing to restore.
        m_area.vRestore();
        m_area.vSave(x1, y1, x2, y2);
        vFilterFill(x1, y1, x2, y2, 0);
        vDrawRectangleColor(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 15);
        vDrawRectangleColor(x1 + 4, y1 + 4, x2 - 4, y2 - 4, 15);
        for (int i = 0; i < 3; ++i) vDrawHelp(i);
        vFilterHLine(m_x, m_x + 10 * m_F, m_y + 3 * m_F + 1, 15);
        vFilterHLine(m_x, m_x + 10 * m_F, m_y + 3 * m_F + 3, 15);
        for (int i = 0; i < iRows(); ++i) vDrawRow(i);
    }

    void vDrawHelp(int i) {
        const int y = m_y + i * m_F;
        vFilterFill(m_x, y, m_x + 10 * m_F - 1, y + m_F - 1, 0);
        vTextOut(m_x + 3, y, kFilterHelpLines[i], i == m_iHover ? 12u : 15u);
    }

    void vHover(int i) {
        const int iOld = m_iHover;
        // Set before drawing, since vDrawHelp picks the colour by comparing with it; the old line
        // then loses its mark and the new one gains it.
        m_iHover = i;
        vDrawHelp(iOld);
        vDrawHelp(i);
    }

    void vDrawRow(int i) {
        // The range test lets vSelect pass the old selection unchecked, even when it is -1.
        if (i < 0 || i >= iRows()) return;
        const T_BrkFilterEntry& e = m_v[static_cast<size_t>(i)];
        const int y = m_y + 3 * m_F + 5 + i * m_F;
        const uint32_t c = i == m_iSel ? 12 : 14;
        vFilterFill(m_x, y, m_x + 10 * m_F - 1, y + m_F - 1, 0);
        vTextOutThirdFont(m_x + 2, y + 6, std::to_string(i + 1), 7);
        // A kind the program never writes is listed without name or value.
        if (e.nKind >= 0 && e.nKind <= 2) {
            vTextOut(m_x + m_F / 2 + 6, y, kFilterKindNames[e.nKind], c);
            vTextOut(m_x + 6 * m_F, y, sFilterValueText(e.nKind, std::to_string(e.nValue)), c);
        }
    }

    // The selection changes before both rows are drawn, because vDrawRow takes the colour from
    // m_iSel.
    void vSelect(int i) {
        const int iOld = m_iSel;
        m_iSel = i;
        vDrawRow(iOld);
        vDrawRow(i);
    }

    void vStep(int d) {
        const int n = iRows();
        if (n == 0) return;
        // Adding n keeps the sum from going negative: with four rows, Up from row 0 gives (0 - 1 +
        // 4) % 4 = 3. With nothing selected either key goes to the first row.
        vSelect(m_iSel < 0 ? 0 : (m_iSel + d + n) % n);
    }

    int iEnter(T_BrokerFilter& tOut) {
        if (m_iSel < 0 || m_iSel >= iRows()) return -1;
        const T_BrkFilterEntry& e = m_v[static_cast<size_t>(m_iSel)];
        tOut.nKind = e.nKind;
        tOut.nValue = e.nValue;
        // The box is taken down here, so a caller that gets a file number can return at once.
        m_area.vRestore();
        return e.nFile;
    }

    void vInsert() {
        T_BrokerFilter t;
        // The kind box opens over the right edge of the list and has put those pixels back by the
        // time it returns, so the list can then be redrawn cleanly.
        if (!bAskFilterKind(m_x + 10 * m_F - m_F / 4, m_y + 3 * m_F + 5, t, sSystemFile("FILTER.CFG"))) return;
        // A condition already listed changes nothing, so neither the file nor the box is touched.
        if (!bAddFilterCondition(m_v, m_iSel, t)) return;
        bSaveFilterList(sSystemFile("FILTER.GRP"), m_v);
        vOpen();
    }

    void vDelete() {
        if (m_iSel < 0 || m_iSel >= iRows()) return;
        const auto& fnAsk = N_BRKBRK::rBrkScreenEnv().fnAskYesNo;
        // Without a question function nothing is deleted; a missing answer counts as no.
        if (!fnAsk || !fnAsk("確定刪除嗎?")) return;
        // Moves m_iSel as well, so vOpen must come after it to draw the right row as selected.
        bDeleteFilterCondition(m_v, m_iSel);
        bSaveFilterList(sSystemFile("FILTER.GRP"), m_v);
        vOpen();
    }

    int m_x, m_y, m_F = 16;
    std::vector<T_BrkFilterEntry>& m_v;
    int m_iSel;
    int m_iHover = 0;
    C_FilterSavedArea m_area;
};

}  // namespace

// tOut is written only after a choice, so a cancelled call leaves the caller's condition as it
// was.
bool bAskFilterKind(int x, int y, T_BrokerFilter& tOut, const std::string& sDefaults, int iStart) {
    C_FilterKindBox box(x, y, sDefaults);
    const int r = box.iRun(iStart);
    if (r < 0) return false;
    tOut.nKind = static_cast<int16_t>(r);
    tOut.nValue = box.nValue(r);
    return true;
}

int iRunFilterList(int x, int y, std::vector<T_BrkFilterEntry>& v, int iSelected, T_BrokerFilter& tOut) {
    C_FilterListBox box(x, y, v, iSelected);
    return box.iRun(tOut);
}

// t works both ways: the incoming condition selects the matching row, or the first row when none
// matches, and the chosen one replaces it.
int iChooseBrkFilter(T_BrokerFilter& t) {
    const int F = iGetFontSize();
    const int x0 = iGetScreenWidth() / 2 - (10 * F) / 2, y0 = 9 * F;
    std::vector<T_BrkFilterEntry> v = vLoadFilterList(sSystemFile("FILTER.GRP"));
    vSayUnreadFilterFile(sSystemFile("FILTER.GRP"));
    if (!v.empty()) {
        int iSel = 0;
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].nKind == t.nKind && v[i].nValue == t.nValue) {
                iSel = static_cast<int>(i);
                break;
            }
        return iRunFilterList(x0, y0, v, iSel, t);
    }
    // A separate variable, so that t keeps its value when the kind box is cancelled.
    T_BrokerFilter c;
    if (!bAskFilterKind(x0, y0, c, sSystemFile("FILTER.CFG"))) return -1;
    // The first condition of a new list gets file number 0, which is why 0 is returned below.
    bSaveFilterList(sSystemFile("FILTER.GRP"), {{c.nKind, c.nValue, 0}});
    t = c;
    return 0;
}

bool bChooseChartFilter(const std::string& sDefaults, const std::string& sCondition) {
    T_BrokerFilter t;   // {0, 200} when the file is missing or short
    if (!bReadBrkFilter(sCondition, t)) t = T_BrokerFilter{};
    vSayUnreadFilterFile(sCondition);
    const int F = iGetFontSize();
    // Three rows above the three-quarter line: with a height of 480 and a font of 16, y0 is 312
    // and the rows end at 360.
    const int x0 = iGetScreenWidth() / 2 - (10 * F) / 2, y0 = 3 * iGetScreenHeight() / 4 - 3 * F;
    T_BrokerFilter c;
    // Only the kind of the stored condition is used, to pick the starting row; the values shown
    // come from sDefaults.
    if (!bAskFilterKind(x0, y0, c, sDefaults, t.nKind)) return false;
    return bWriteBrkFilter(c, sCondition);
}

}  // namespace N_BRKFILTER
