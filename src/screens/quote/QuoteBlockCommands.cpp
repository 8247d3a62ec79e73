/*
 * Translates key and mouse codes into calls on a C_Quote_Base block; the block does the work and
 * the two switches here keep no state of their own. Both entry points first filter the event
 * through bKeyOrMouse. vOnBlockEvent ends with the block's quote-type handler for codes it doesn't
 * list, while iOnQuoteKey answers 0 for them and otherwise passes the block's own answer back to
 * the caller.
 */
#include "foundation/KeyCode.h"
#include "screens/quote/QuoteBlockCommands.h"

namespace N_Quote {

namespace {

// A null event and code 0 are both refused here, so the callers may read iCode without further
// checks. Mouse events pass as well, because their iCode is matched against the same case labels
// as a key.
bool bKeyOrMouse(const N_GUI::T_GuiEvent* p) {
    return p && p->iCode != 0 && (p->iKind == N_GUI::GUI_EVENT_KEY || p->iKind == N_GUI::GUI_EVENT_MOUSE);
}

// Self-select group keys: "HIDE_KEY_A_F10_SELF1" ... "HIDE_KEY_A_F10_SELF10".
constexpr int32_t kSelfGroupFirst = 50576, kSelfGroupLast = 50585;

}  // namespace

// Modifiers are ORed into the code, so DEL and Shift+DEL are separate cases. Letters match by
// exact case: 'E' and 'e' share a case, but 's' isn't listed and goes on to vOnQuoteTypeKey.
void C_QuoteBlockCommands::vOnBlockEvent(C_Quote_Base& b, N_GUI::T_GuiEvent* pEvent) {
    if (!bKeyOrMouse(pEvent)) return;
    const int32_t k = pEvent->iCode;
    switch (k) {
    case '-': b.vEditColumns(); return;
    case 'E': case 'e': b.vEditNote(1); return;
    case 'F': case 'f': b.vEditNote(2); return;
    case 'H': case 'h': b.vEditNote(3); return;
    case 'I': case 'i': b.vEditNote(4); return;
    case 'J': case 'j': b.vEditNote(5); return;
    case 'K': case 'k': b.vEditNote(6); return;
    case 'S':
        // The state must change before the save, or the file would keep the old setting.
        b.vToggleAutoSort();
        b.vSaveQuoteSettingFile(false);
        return;
    case KEY_DEL:  // DEL
        b.vToggleAutoPage();
        b.vSaveQuoteSettingFile(false);
        return;
    case KEY_SHIFT | KEY_DEL: b.vSetAutoPage(); return;        // S_DEL
    case KEY_SHIFT | KEY_F11: b.vOpenBasicAnalysis(); return;  // S_F11
    case KEY_CTRL | KEY_TAB: b.vNextQuoteTab(); return;       // C_TAB
    case KEY_CTRL | 'D': b.vToggleSpecial(); return;      // C_D
    case KEY_CTRL | 'S':                                  // C_S
        // The save follows whatever the menu did, since no result is checked here.
        b.vAutoSortMenu();
        b.vSaveQuoteSettingFile(false);
        return;
    case KEY_CTRL | 'T':  // C_T
        b.vSetAutoSortTime();
        b.vSaveQuoteSettingFile(false);
        return;
    case KEY_ALT | KEY_F10: b.vAddToUserGroup(-1); return;  // A_F10
    case 61186: b.vSaveShownStocks(); return;  // HIDE_KEY_SAVEPORT
    default: break;
    }
    if (k >= kSelfGroupFirst && k <= kSelfGroupLast) {
        // Group numbers start at 0: code 50576 gives 0, 50578 gives 2 and 50585 gives 9.
        b.vAddToUserGroup(k - kSelfGroupFirst);
        return;
    }
    b.vOnQuoteTypeKey(k);
}

// The result goes to the caller unchanged, so 0 can mean an unlisted key or a command that
// answered 0.
int32_t C_QuoteBlockCommands::iOnQuoteKey(C_Quote_Base& b, N_GUI::T_GuiEvent* pEvent) {
    if (!bKeyOrMouse(pEvent)) return 0;
    const int32_t k = pEvent->iCode;
    switch (k) {
    // These keys share one command, which tells them apart by k.
    case KEY_ENTER: case KEY_F8: case KEY_F9: case KEY_CTRL | KEY_F5: case KEY_CTRL | KEY_F6: return b.iJumpWithCursor(k);  // ENTER F8 F9 C_F5 C_F6
    case '+': case 'O': case 'o': return b.iShowStockOptions();
    case '.': case '0': case '1': case '2': case '3': case '4':
    case '5': case '6': case '7': case '8': case '9': return b.iTypedCode(k);
    case 'Z': return b.iShowStockGroups();
    case KEY_INS: case KEY_SHIFT | KEY_INS: return b.iToggleBlockCount(k);  // INS S_INS
    case KEY_F11: return b.iShowFundamentals();             // F11
    case KEY_SHIFT | KEY_F10: return b.iToggleQuoteTabs();              // S_F10
    case KEY_CTRL | 'J': return b.iToggleNearFar();                // C_J
    case KEY_CTRL | KEY_F11: return b.iShowStockSummary();             // C_F11
    case KEY_ALT | 'L': return b.iPickIndexOption();             // A_L
    case KEY_ALT | KEY_DEL: return b.iDeleteCursorStock();           // A_DEL
    case KEY_ALT | KEY_F2: return b.iSlot18();                      // A_F2
    case KEY_ALT | KEY_F6: return b.iSaveRowsToGroup();             // A_F6
    case KEY_ALT | KEY_F11: return b.iShowStockNews();               // A_F11
    default: return 0;
    }
}

C_QuoteBlockCommands& rQuoteBlockCommands() {
    static C_QuoteBlockCommands s_tCommands;
    return s_tCommands;
}

}  // namespace N_Quote
