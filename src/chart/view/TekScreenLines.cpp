// The line-drawing keys of the chart screens: the key that starts each
// edit mode, what ENTER and the movement keys do in a mode, and the keys
// that add a mark at once.
#include "chart/view/TekScreen.h"

#include "chart/framework/PriceIndexedChart.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekLineManager.h"
#include "chart/view/TekView.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "lists/Shuttle.h"

namespace {
int K(const char* pszName) { return iKeyNameToCodeSafe(pszName); }
}  // namespace

// Looks at the chart of the current box only. A box without a chart gives false too, since
// dynamic_cast of a null pointer yields null.
bool FO_TEK_SCREEN::bCurrentChartIsPriceIndexed() const {
    return dynamic_cast<const C_PRICE_INDEXED_CHART*>(m_pView->rBox(m_pView->iCurrentBox()).pChart()) != nullptr;
}

// Mode keys are asked before movement keys, so a key that starts a mode works inside another mode
// as well and switches to it directly. None of these keys leaves the screen, hence the unused
// next-screen parameter. Key 0 is passed on as not handled.
int FO_TEK_SCREEN::iOnLineKey(int* pKey, int*, C_SHUTTLE& rNavigator) {
    const int k = *pKey;
    if (k == 0) return -1;
    if (k == KEY_ENTER) return iOnLineEnter(rNavigator);
    if (const int r = iOnLineModeKey(k, rNavigator); r >= 0) return r;
    return iOnLineMoveKey(k, rNavigator);
}

// ENTER in each mode: the line or mark made, chosen or deleted; the mode ends.
int FO_TEK_SCREEN::iOnLineEnter(C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    // The mode is read once on entry, so endWhenEmpty checks the list of the mode in which ENTER
    // was pressed, whatever is changed afterwards.
    const int m = v.m_iEditMode;
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    // The end of a deletion mode once its list is empty.
    auto endWhenEmpty = [&] {
        if (v.bModeListEmpty(m)) v.vSetEditMode(0);
    };
    switch (m) {
        // ENTER outside any mode starts a new line in mode 1; the next ENTER finishes that line
        // and returns to mode 0.
        case 0: v.vSetEditMode(1); break;
        case 1: case 13: case 14: case 15: case 16: case 21: case 22: case 23: case 30: case 32: case 35:
            v.vFinishNewLine();
            v.vSetEditMode(0);
            break;
        case 2: v.iAddParallel(); v.vSetEditMode(0); break;
        case 3: v.vAddSegment(); v.vSetEditMode(0); break;
        case 4: case 5: v.vAddCircleOrEllipse(); v.vSetEditMode(0); break;
        case 6:
            // While bAddArc answers false the mode stays 6, so the following ENTER calls it again.
            if (v.bAddArc()) v.vSetEditMode(0);
            break;
        case 7: case 34:
            if (m == 7) v.vAddFibonacciRight();
            else v.vAddFibonacciLeft();
            v.vSet(VIEW_LINES);
            v.vSetEditMode(0);
            break;
        // The deletion modes stay on while their list still has entries, so repeated ENTER presses
        // go on deleting; an empty list ends the mode.
        case 8: v.bDeleteGannLine(); endWhenEmpty(); break;
        case 9: v.bDeleteStraightLine(); endWhenEmpty(); break;
        case 10: v.bDeleteShape(); endWhenEmpty(); break;
        // Returns before save() and leaves ENTER to the caller; the other modes end with 0.
        case 11: return -1;  // the range statistics
        case 12: v.iAddParallelGroup(); v.vSetEditMode(0); break;
        case 17: v.bDeleteGoldenLinear(); endWhenEmpty(); break;
        case 24: v.bDeleteGoldenLog(); endWhenEmpty(); break;
        case 31: v.bDeleteHalfLinear(); endWhenEmpty(); break;
        case 33: v.bDeleteHalfLog(); endWhenEmpty(); break;
        // Choosing leads to moving: 18 becomes 19 on a linear scale and 25 becomes 26 on a
        // logarithmic one. A second ENTER then ends the move with mode 0.
        case 18: case 25: v.vSetEditMode(m + 1); break;
        case 19: case 26: v.vSetEditMode(0); break;
        case 20:
            // With no trend line there is nothing to toggle, and ENTER just ends the mode.
            if (!v.bModeListEmpty(20)) {
                v.bToggleTrendLineAlarm();
                v.vSet(VIEW_LINES);
            }
            v.vSetEditMode(0);
            break;
        case 27: v.iSetStraightLineColour(); v.vSetEditMode(0); break;
        case 28: v.iSetShapeColour(); v.vSetEditMode(0); break;
        case 29: v.iSetGannColour(); v.vSetEditMode(0); break;
        default: v.vSetEditMode(0); break;
    }
    save();
    return 0;
}

// The keys that start a mode, and the keys that add a line or mark at once.
int FO_TEK_SCREEN::iOnLineModeKey(int k, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    const int m = v.m_iEditMode;
    // Golden-section and half lines have separate modes for the two scales. The scale in force at
    // the key press picks the mode, so a log chart works on the log list.
    const bool bLog = v.bIsSet(MGR_LOG_SCALE);
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    // Returns 0 so that a branch can start a mode and report the key as handled in one statement.
    // bSave tells whether the settings are written at once.
    auto start = [&](int iMode, bool bSave) {
        v.vSetEditMode(iMode);
        if (bSave) save();
        return 0;
    };
    // The end of a deletion mode once its list is empty.
    auto endWhenEmpty = [&] {
        if (v.bModeListEmpty(m)) v.vSetEditMode(0);
    };
    if (k == KEY_DEL) {
        // The first press only enters mode 9; each further press there deletes, as ENTER does,
        // until the list is empty and the mode ends.
        if (m != 9) return start(9, true);
        v.bDeleteStraightLine();
        endWhenEmpty();
        save();
        return 0;
    }

    // The keys that start a mode.
    struct T_ModeKey {
        const char* pszKey;
        int iMode;
    };
    static const T_ModeKey kModes[] = {{",", 2},      {"CA_K", 3},  {"CA_O", 4},   {"CA_N", 5},  {"CA_P", 6},
                                       {"CA_R", 7},   {"S_DEL", 8}, {"CA_Q", 10},  {"CA_T", 12}, {"CA_V", 13},
                                       {"[", 20},     {"CA_B", 34}, {"CA_W", 35}};
    for (const T_ModeKey& t : kModes) {
        // A one-character name stands for the character itself, and longer ones go through the
        // key-name table: "," compares with 44, while "CA_K" is looked up. The cast keeps a
        // character above 127 from turning negative.
        const int c = t.pszKey[1] == 0 ? static_cast<unsigned char>(t.pszKey[0]) : K(t.pszKey);
        if (k == c) return start(t.iMode, true);
    }
    struct T_ColourKey {
        const char* pszKey;
        int iMode;
    };
    for (const T_ColourKey& t : {T_ColourKey{"HIDE_KEY_LineColor", 27}, T_ColourKey{"HIDE_KEY_OtherColor", 28},
                                 T_ColourKey{"HIDE_KEY_GannColor", 29}}) {
        if (k != K(t.pszKey)) continue;
        // The first press starts the selection and a second press of the same key colours the
        // selected item, as ENTER would. Another colour key changes to its own mode instead.
        if (m == t.iMode) {
            // Pressed again: the colour at once.
            if (m == 27) v.iSetStraightLineColour();
            else if (m == 28) v.iSetShapeColour();
            else v.iSetGannColour();
            v.vSetEditMode(0);
            save();
            return 0;
        }
        return start(t.iMode, true);
    }
    if (k == K("C_BACKSPACE")) return start(bLog ? 24 : 17, true);
    if (k == K("CA_D") || k == K("HIDE_KEY_HALF_DEL")) return start(bLog ? 33 : 31, false);
    // The golden-section and half lines belong to price charts.
    const bool bPrice = bCurrentChartIsPriceIndexed();
    // CA_E has no test of its own below; it is what remains after the other branches. A key added
    // to this condition therefore needs its own return there, or it would act as CA_E.
    if (k == '$' || k == K("CS_4") || k == '^' || k == K("CA_E") || k == K("CA_H") || k == K("HIDE_KEY_HALF_ADD") ||
        k == ';' || k == '\'') {
        // On other charts these keys are used up, so they don't reach the later handlers.
        if (!bPrice) return 0;
        if (k == '$') return start(bLog ? 21 : 14, false);
        if (k == K("CS_4")) return start(bLog ? 22 : 15, false);
        if (k == '^') return start(bLog ? 23 : 16, false);
        if (k == K("CA_H") || k == K("HIDE_KEY_HALF_ADD")) return start(bLog ? 32 : 30, false);
        if (k == ';' || k == '\'') {
            v.iAddGannLine(k == ';');
            return 0;
        }
        // CA_E: one line is moved at once, several are chosen first.
        C_LINEMAN_NODE* L = v.pCurrentLines();
        // Counts the lines of the current scale's list, a missing list as 0. One linear line
        // starts mode 19 at once; three logarithmic lines start mode 25, and ENTER leads on to 26.
        const size_t n = !L ? 0 : bLog ? L->m_tGoldenLog.v.size() : L->m_tGolden.v.size();
        return start(n == 1 ? (bLog ? 26 : 19) : (bLog ? 25 : 18), false);
    }
    if (k == K("CA_J") || k == K("CA_U") || k == K("CA_L") || k == K("CA_M")) {
        if (k == K("CA_J")) v.iAddBarHorizontalLine();
        else if (k == K("CA_U")) v.iAddPriceHorizontalLine();
        else v.iAddNumberMark(k == K("CA_L"));
        v.vSet(VIEW_LINES);
        save();
        return 0;
    }
    if (k == K("CA_C")) {
        std::string s;
        // The tests run left to right, so a cancelled dialog or an empty text never reaches
        // bAddTextMark.
        if (rLineEditDialogs().bAskMarkText(s) && !s.empty() && v.bAddTextMark(s)) v.vSet(VIEW_LINES);
        v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        save();
        return 0;
    }
    return -1;
}

// The movement keys of the modes that choose or move a line.
int FO_TEK_SCREEN::iOnLineMoveKey(int k, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    const int m = v.m_iEditMode;
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    // Outside a mode the arrows and page keys belong to the chart, so they are passed on.
    if (m == 0) return -1;
    // The movement keys of the modes.
    const bool bArrowsSelect = m == 9 || m == 20 || m == 27 || m == 8 || m == 29 || m == 17 || m == 18 || m == 24 ||
                               m == 25 || m == 31 || m == 33 || m == 10 || m == 28;
    // Modes 2 and 12 select by page keys only, so the arrows pass through there. Modes such as 10
    // and 28 are the reverse: they answer to arrows, and page keys are passed on.
    const bool bPagesSelect = m == 9 || m == 20 || m == 27 || m == 2 || m == 12 || m == 8 || m == 29 || m == 17;
    const bool bMoving = m == 19 || m == 26;
    if (bArrowsSelect && (k == KEY_LEFT || k == KEY_RIGHT || k == KEY_UP || k == KEY_DOWN)) {
        v.vStepModeSelection(k == KEY_LEFT || k == KEY_UP ? -1 : 1);
        if (k == KEY_LEFT || k == KEY_RIGHT) {
            v.vSaveOptions(true);
            save();
        }
        return 0;
    }
    if (bPagesSelect && (k == KEY_PGUP || k == KEY_PGDN)) {
        v.vStepModeSelection(k == KEY_PGUP ? -1 : 1);
        save();
        return 0;
    }
    if (bMoving) {
        C_TEKCHART* p = v.rBox(v.iCurrentBox()).pChart();
        // On the mirrored chart the up and down steps change sign: S_UP gives 10 * -1 = -10. A box
        // without a chart counts as not mirrored.
        const int iMirror = p && p->sGetName() == "鏡射K" ? -1 : 1;
        // Only modes 19 and 26 get here, so the else branch is the logarithmic line.
        auto shift = [&](int n, bool bScaled) {
            if (m == 19) v.vShiftGoldenLinear(n, bScaled);
            else v.vShiftGoldenLog(n, bScaled);
        };
        if (k == KEY_LEFT || k == KEY_RIGHT) {
            if (m == 19) v.iMoveGoldenLinear(k == KEY_LEFT ? -1 : 1);
            else v.iMoveGoldenLog(k == KEY_LEFT ? -1 : 1);
            v.vSaveOptions(true);
            save();
            return 0;
        }
        // These steps are not saved one by one; the ENTER that ends the mode writes the settings.
        if (k == KEY_UP || k == KEY_DOWN) {
            shift((k == KEY_UP ? 1 : -1) * iMirror, true);
            return 0;
        }
        if (k == K("S_UP") || k == K("S_DOWN")) {
            shift((k == K("S_UP") ? 10 : -10) * iMirror, true);
            return 0;
        }
        if (k == K("A_UP") || k == K("A_DOWN")) {
            shift(k == K("A_UP") ? 1 : -1, false);
            return 0;
        }
    }
    // Within a mode, A_UP and A_DOWN are used up even where they move nothing, so they cannot
    // trigger another handler in the middle of an edit.
    if (k == K("A_UP") || k == K("A_DOWN")) return 0;
    return -1;
}
