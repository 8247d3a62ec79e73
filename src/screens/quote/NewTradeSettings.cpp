// The newly-traded-stock settings dialog "撮 合 成 交 條件設定": the two
// conditions (a trade volume, a rise) with their input fields, the five
// stock universes and "設定完成(ENTER)". The dialog edits a copy of the
// store's conditions and hands them back under the store's lock, so the
// packet thread never waits on the user.
#include "screens/quote/NewTradeRegistry.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"
#include "foundation/BugOut.h"
#include "gui/FixedPointText.h"
#include "lists/SectorChooser.h"
#include "platform/Clock.h"

#include <cstdio>
#include <vector>

// The index in this array is the item number that the cursor, the drawing loop and iUniverseOfItem
// share, so a text can move only together with its constant and with kItemUniverse.
const char* const T_NewTradeSettings::kItemTexts[kItems] = {
    "現量設定", "漲幅設定", "全部股票(不含權證)", "全部股票(含權證)", "自  選  股  票",
    "權  值  股  票", "潛  力  股", "設定完成(ENTER)"};

namespace {

// Items 2-6 in order stand for these universes.
const int32_t kItemUniverse[5] = {0, 3, 1, 2, 4};

int32_t iChooseSectorRow() {
    int32_t iRow = -1;
    // Kind 0 and kinds 301 to 400 give -1, which bToggle takes as no choice and so leaves the
    // universe and the sector as they were.
    const int32_t k = iChooseKind(iRow);
    // Only a row of the category table is a sector of the name table.
    return k == 0 || (k >= 301 && k <= 400) ? -1 : iRow;
}

// The dialog's geometry for font size F.
struct T_Geometry {
    int F, H, T, W, Hgt, x, y;
    // Members are initialised in the order they are declared, so F must stay before H, and both
    // before T, W and Hgt. Size 16 gives H 8, T 32, W 196 and Hgt 238, and items (238 - 32 - 6) /
    // 8 = 25 pixels apart.
    explicit T_Geometry(int f) : F(f > 0 ? f : 16), H(F / 2), T(F + 2 * H), W(12 * F + 4),
                                 Hgt(9 * F + 11 * H + 6) {
        x = (iGetScreenWidth() - W) / 2;
        y = (iGetScreenHeight() - Hgt) / 2;
    }
    // The items stand in eight rows of the item box below the title.
    int iItemTop(int i) const { return y + T + 4 + i * ((Hgt - T - 6) / T_NewTradeSettings::kItems); }
    int iItemLeft() const { return x + 2 + 2 * F; }
    int iFieldX() const { return x + W / 2 + F; }
    int iFieldY(int i) const { return i == 0 ? y + T + H + 4 : y + 2 * T + 4; }
};

void vDrawField(const T_Geometry& g, const T_NewTradeSettings& s, int i) {
    char sz[32];
    // nRise counts in 0.01 %, so 350 splits into 3 and 50 and is shown as 3.50%.
    if (i == 0) std::snprintf(sz, sizeof sz, "%5d", s.nVolume);
    else std::snprintf(sz, sizeof sz, "%2d.%02d%%", s.nRise / 100, s.nRise % 100);
    const int x = g.iFieldX(), y = g.iFieldY(i);
    vSetFillStyle(1, 8);
    vDrawBar(x, y, x + 5 * g.H - 1, y + g.F - 1);
    vDrawRectangleColor(x, y, x + 5 * g.H - 1, y + g.F - 1, 8);
    vTextOut(x, y, sz, 12);
}

void vDrawMark(const T_Geometry& g, int i, bool bOn) {
    const int x = g.iItemLeft() - g.F, y = g.iItemTop(i);
    vSetFillStyle(1, 0);
    vDrawBar(x, y, x + g.H - 1, y + g.F - 1);
    vDrawRectangleColor(x, y, x + g.H - 1, y + g.F - 1, 0);
    if (bOn) vTextOut(x, y, "o", 12);
}

void vDrawDialog(const T_Geometry& g, const T_NewTradeSettings& s) {
    // The geometry counts from the corner of the screen, so the viewport has to be the whole
    // screen before the first bar is drawn.
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(g.x, g.y, g.x + g.W - 1, g.y + g.Hgt - 1);
    vDrawRectangleColor(g.x, g.y, g.x + g.W - 1, g.y + g.Hgt - 1, 15);
    vDrawRectangleColor(g.x + 1, g.y + 1, g.x + g.W - 2, g.y + g.Hgt - 2, 15);
    vDrawRectangleColor(g.x, g.y + g.T + 2, g.x + g.W - 1, g.y + g.T + 3, 15);
    vTextOut(g.x + (g.W - 20 * g.H) / 2, g.y + 2 + (g.T - g.F) / 2, "撮 合 成 交 條件設定", 15);
    for (int i = 0; i < T_NewTradeSettings::kItems; ++i) {
        const int y = g.iItemTop(i);
        if (i == s.iCursor) {
            vSetFillStyle(1, 1);
            vDrawBar(g.iItemLeft(), y, g.iItemLeft() + 9 * g.F - 1, y + g.F - 1);
        }
        // The text comes after the cursor bar, which would otherwise paint over it.
        vTextOut(g.iItemLeft(), y, T_NewTradeSettings::kItemTexts[i], i == s.iCursor ? 15 : 7);
        if (i < T_NewTradeSettings::kDoneItem) {
            const bool bOn = i < 2 ? s.bConditionChosen(i)
                                   : i == T_NewTradeSettings::iItemOfUniverse(s.nUniverse);
            vDrawMark(g, i, bOn);
        }
    }
    // The fields come after the loop because the cursor bar of items 0 and 1 reaches into them: at
    // size 16 it runs to x + 177 while a field starts at x + 114.
    vDrawField(g, s, 0);
    vDrawField(g, s, 1);
}

}  // namespace

// Searches the table that iUniverseOfItem indexes: universe 3 stands at index 1 and gives item 3.
// A universe that isn't in the table falls to item 6.
int32_t T_NewTradeSettings::iItemOfUniverse(int32_t iUniverse) {
    for (int i = 0; i < 5; ++i)
        if (kItemUniverse[i] == iUniverse) return 2 + i;
    return kDoneItem - 1;   // 5 marks the last universe item
}

int32_t T_NewTradeSettings::iUniverseOfItem(int32_t iItem) {
    return iItem >= 2 && iItem <= 6 ? kItemUniverse[iItem - 2] : -1;
}

// nCondition holds the item number of a condition chosen alone (0 volume, 1 rise) or 2 for both,
// which is why it can be compared with the item directly.
bool T_NewTradeSettings::bConditionChosen(int32_t iItem) const {
    return nCondition == 2 || nCondition == iItem;
}

bool T_NewTradeSettings::bToggle(int32_t (*pfnChooseSector)()) {
    if (iCursor == kVolumeItem || iCursor == kRiseItem) {
        // With both on, SPACE on the volume leaves 1, the rise alone; SPACE there again gives 2.
        // With the volume alone on, SPACE on it changes nothing, so one condition always remains.
        const int32_t iOther = 1 - iCursor;
        // Both: the other stays alone; this one alone stays; the other alone: both.
        if (nCondition == 2) nCondition = static_cast<int16_t>(iOther);
        else if (nCondition == iOther) nCondition = 2;
        return true;
    }
    if (iCursor == kDoneItem) {
        bReset = true;
        return false;
    }
    const int32_t u = iUniverseOfItem(iCursor);
    if (u == 2) {
        // The chooser is asked before anything is stored. A null chooser or a negative row keeps
        // the old universe and sector, and the dialog stays open.
        const int32_t iRow = pfnChooseSector ? pfnChooseSector() : -1;
        if (iRow < 0) return true;
        iSector = iRow;
    }
    if (u >= 0) nUniverse = static_cast<int16_t>(u);
    return true;
}

bool T_NewTradeSettings::bSetVolume(int32_t v) {
    // The limit also keeps the value within 16 bits; a refused value leaves nVolume as it was.
    if (v < 1 || v > 10000) return false;
    nVolume = static_cast<int16_t>(v);
    return true;
}

bool T_NewTradeSettings::bSetRise(int32_t v) {
    // Zero is allowed here, unlike for the volume. With the default limit 700 (7.00 %) is taken
    // and 701 refused.
    if (v < 0 || v > iLimitPercent) return false;
    nRise = static_cast<int16_t>(v);
    return true;
}

void vRunNewTradeSettings() {
    T_NewTradeSettings s;
    if (!bTakeNewTradeSettings(s)) {
        iBugOut(0, "[C_NewTradeRegistry] 成交股設定: 尚未建立");
        return;
    }
    // The cursor starts on the condition chosen alone, or on the first universe item when both are
    // on.
    s.iCursor = s.nCondition == 2 ? 2 : s.nCondition;
    const T_Geometry g(iGetFontSize());
    const int32_t lSize = lImageSize(g.x, g.y, g.x + g.W - 1, g.y + g.Hgt - 1);
    std::vector<uint8_t> vSaved(lSize > 0 ? static_cast<size_t>(lSize) : 0);
    // Taken before the first drawing, since it is what the end of the function puts back. A size
    // of zero or less leaves the buffer empty and skips both steps.
    if (!vSaved.empty()) vGetImage(g.x, g.y, g.x + g.W - 1, g.y + g.Hgt - 1, vSaved.data());
    // The push goes off while the store still holds the old conditions, and on again only after
    // the new ones are handed back.
    vPushNewTradeLists(false);
    for (bool bOpen = true; bOpen;) {
        vDrawDialog(g, s);
        const int k = iWaitKey();
        switch (k) {
        case KEY_SPACE:
        case MOUSE_LBUTTON_DBLCLK: bOpen = s.bToggle(&iChooseSectorRow); break;
        case KEY_ENTER:
            if (s.iCursor == T_NewTradeSettings::kVolumeItem || s.iCursor == T_NewTradeSettings::kRiseItem) {
                // Items 0 and 1 return before bToggle reaches the chooser, so null is enough.
                s.bToggle(nullptr);
            } else {
                // ENTER on a universe item doesn't choose it, as SPACE or a double click would; it
                // closes with the universe marked before.
                s.bReset = true;
                bOpen = false;
            }
            break;
        case KEY_ESC:
        case MOUSE_RBUTTON_DOWN:
        case KEY_CLOSING: bOpen = false; break;
        case KEY_HOME: s.iCursor = 0; break;
        case KEY_END: s.iCursor = T_NewTradeSettings::kItems - 1; break;
        case KEY_LEFT:
        // Adding kItems - 1 steps back without a negative remainder: from item 0 it is 7 % 8 = 7,
        // the last item.
        case KEY_UP: s.iCursor = (s.iCursor + T_NewTradeSettings::kItems - 1) % T_NewTradeSettings::kItems; break;
        case KEY_RIGHT:
        case KEY_DOWN: s.iCursor = (s.iCursor + 1) % T_NewTradeSettings::kItems; break;
        case MOUSE_LBUTTON_DOWN: {
            int mx = 0, my = 0;
            if (bGetMousePos(mx, my))
                for (int i = 0; i < T_NewTradeSettings::kItems; ++i)
                    if (my >= g.iItemTop(i) && my < g.iItemTop(i) + g.F && mx >= g.x && mx < g.x + g.W) s.iCursor = i;
            break;
        }
        default:
            if (k >= '0' && k <= '9' && s.iCursor <= T_NewTradeSettings::kRiseItem) {
                const int i = s.iCursor;
                // The digit that was typed goes along as the first key of the input. The integer
                // call passes x before y, the number call y before x.
                const int32_t v = i == 0 ? N_GUI::lKeyInInteger(g.iFieldX(), g.iFieldY(0), 5, k)
                                         : N_GUI::lKeyInNumber(g.iFieldY(1), g.iFieldX(), 5, k, 2);
                if (!(i == 0 ? s.bSetVolume(v) : s.bSetRise(v))) {
                    N_Frame::vBeep(1000, 200);
                    iBugOut(0, "[C_NewTradeRegistry] 成交股設定值超出範圍[%d]", static_cast<int>(v));
                    N_Platform::vSleep(300);
                }
            }
            break;
        }
        if (rKeyFilterHooks().bCheckExitRequest()) bOpen = false;
    }
    // Reached on every way out of the loop, so ESC hands back the edited conditions too; it
    // differs from ENTER on the last item in leaving bReset false.
    vGiveNewTradeSettings(s);
    vPushNewTradeLists(true);
    if (!vSaved.empty()) vPutImage(g.x, g.y, vSaved.data());
}
