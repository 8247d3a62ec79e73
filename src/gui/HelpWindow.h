// The key-help window: a centred pop-up list of short entries (key
// descriptions, categories) from which the user picks one with the
// cursor, a typed number, an entry's own hot key or the mouse. It reads
// keys with the screen's blocking key read and draws with the drawing API.
#pragma once

#include "gui/DigitAccumulator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct T_CommodityLocator;

namespace N_GUI {

struct T_HelpEntry {
    int32_t iKey = 0;
    char szText[200] = {};
    int32_t iResult = 0;
    int32_t iValue = 0;
    char szFile[514] = {};
};

// One choice of the quote menu, parallel to its entries: kind 0 a
// category code or a command word, 1 a commodity code, 2 a commodity key
// at text offset 10.
struct T_HelpChoice {
    int32_t iKind = 0;
    char szText[21] = {};
};

// What the quote menu needs of the name tables, the commodity lookup and
// the quote-screen record; the higher subsystems install it.
class I_QuoteMenuServices {
public:
    virtual ~I_QuoteMenuServices() = default;
    virtual int32_t iFindCategoryByCode(const std::string& sCode) = 0;   // -1 none
    virtual bool bListedIndexExists() = 0;
    virtual bool bFindCommodityByCode(const std::string& sCode, T_CommodityLocator& tOut) = 0;
    virtual bool bListedNameTableExists() = 0;
    // The calling window's quote-screen record: the active block's quote
    // type and category, saved.
    virtual void vStoreQuoteType(int32_t iType, int32_t iCategory) = 0;
};
// Null restores the built-in stand-in, which traces once and finds nothing.
void vSetQuoteMenuServices(I_QuoteMenuServices* p);

// The entries as the window's table shows them.
class C_HelpBlocks {
public:
    C_HelpBlocks(const T_HelpEntry* pEntries, int32_t iCount);
    void vMeasure();
    int32_t iGetCount() const { return m_iCount; }
    void vDrawItem(int32_t i, int32_t x, int32_t y, bool bCursor);

    int32_t m_iCount = 0;
    int32_t m_iItemWidth = 0;
    int32_t m_iItemHeight = 0;
    int32_t m_iBufferLength = 0;
    const T_HelpEntry* m_pEntries = nullptr;
    bool m_bNumbered = true;
    std::string m_sBuffer;
};

// A row-major paged table of equal cells with a cursor cell.
struct T_HelpTable {
    int32_t iLeft = 0, iTop = 0, iRight = 0, iBottom = 0;
    int32_t iColumnGap = 10, iRowGap = 10, iMargin = 5;
    int32_t iCols = 0, iRows = 0;   // shown
    int32_t iBegin = 0, iCursor = 0;
    C_HelpBlocks* pBlocks = nullptr;

    void vLayout();
    void vDraw();
    void vItemPos(int32_t iCell, int32_t& x, int32_t& y) const;
    int32_t iPage() const { return iCols * iRows; }
    int32_t iCurrent() const { return iBegin + iCursor; }
    void vGotoItem(int32_t i);
    void vGotoLast();
    void vPageUp();
    void vPageDown();
    void vHome();
    void vEnd();
    void vLeft();
    void vRight();
    void vUp();
    void vDown();
    // True when the point hit an item (the cursor is then on it).
    bool bClickAt(int32_t x, int32_t y);

private:
    void vRedrawCell(int32_t iCell);
};

class C_HelpWindow {
public:
    C_HelpWindow(const T_HelpEntry* pEntries, int32_t iCount);
    ~C_HelpWindow();
    C_HelpWindow(const C_HelpWindow&) = delete;
    C_HelpWindow& operator=(const C_HelpWindow&) = delete;

    void vSetUnnumbered();
    // The gaps between columns and rows, for sizing and for the table.
    void vSetGaps(int32_t iColumnGap, int32_t iRowGap);
    // The chosen entry's result; 0xFC18 ESC or closing, 0xFFB0 a click
    // outside or the right button, 0xFF69 the redraw key. The flag is the
    // caller's shown-before flag; a second run neither builds nor draws again.
    int32_t iRun(bool bShownBefore = false);
    // Keys that end the run as themselves though no entry shows them (the
    // start screen's Ctrl+F6 and Ctrl+F11, which its menu step turns into
    // screens but its list does not print).
    void vSetSilentKeys(std::vector<int32_t> v) { m_vSilentKeys = std::move(v); }
    int32_t iRunQuoteMenu(const T_HelpChoice* pChoices, T_CommodityLocator& tLocator);

    std::vector<uint8_t> m_vSavedArea;
    int32_t m_iBorder = 6;
    int32_t m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int32_t m_iChosenValue = 0;
    int32_t m_iColumnGap = 10;
    int32_t m_iRowGap = 10;
    std::unique_ptr<T_HelpTable> m_pView;
    std::unique_ptr<C_HelpBlocks> m_pBlocks;
    int32_t m_iCategory = -1;

private:
    void vBuild(bool bDraw);
    void vDrawFrame();
    bool bInside(int32_t x, int32_t y) const;
    // The cursor and page keys, the wheel and typed numbers; true when handled.
    bool bMoveKey(int32_t k, bool bWheelPages);
    void vStoreQuoteType(int32_t iType);
    T_DigitAccumulator m_tDigits{2};
    std::vector<int32_t> m_vSilentKeys;
};

}  // namespace N_GUI
