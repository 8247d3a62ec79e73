#pragma once
// "自  選  股  設  定": the text-mode editor of the tracking system's own
// list "USERPOP2.DAT" while no stock name table is loaded. It works on the
// old kinds (0 listed, 1 OTC, 2 to 7 the others) and their master stock
// table: a list window of 40 cells (10 columns, 4 rows) and a stock window
// of the current market's kind. TAB switches the active window, ENTER adds
// the stock under the stock cursor at the list cursor, INS toggles insert
// and overwrite, DEL deletes, Shift+DEL empties the list, F2 steps the
// market (the futures markets 3 and 4 skipped), typed codes add directly,
// ESC saves a changed list.
#include <cstdint>

class C_StockList;
struct T_CommodityLocator;

namespace N_StockBlocks {

class I_SelfGroupPrompts;

class C_FullSelfEditor {
public:
    static constexpr int kCells = 40;   // 10 columns, 4 rows

    C_FullSelfEditor(C_StockList& rList, I_SelfGroupPrompts& rPrompts);

    // Loads the list, draws the screen and runs its key loop; true when a
    // changed list was saved.
    bool bRun();

    // The steps of the run, for the tests.
    void vStart();
    // One key; true when the editor is to be left (a changed list saved).
    bool bOnKey(int iKey);
    // Adds a commodity at the list position as ENTER adds the stock under
    // the stock cursor.
    void vAdd(const T_CommodityLocator& t);
    void vSwitchMarket();
    // The market's row range (its kind's for the markets with kinds).
    void vSetMarket(int iMarket);
    int iListPos() const { return m_iOffset + m_iCursor; }
    int iStockRow() const { return m_iShown + m_iStockCursor; }
    int iEntries() const;

    // The stock page: C columns and R rows of the font size.
    static int iStockColumns(int iFont);
    static int iStockRows(int iFont);
    // The master stock table: the old kinds' rows one after the other.
    static int iMasterFirst(int iKind);
    static bool bMasterRow(int iRow, T_CommodityLocator& t);

    int m_iOffset = 0, m_iCursor = 0;     // list window
    int m_iMarket = 0, m_iKind = 0;       // the current kind of markets 0, 1, 6, 7
    int m_iFirst = -1, m_iCount = 0;      // the stock window's range
    int m_iShown = 0, m_iStockCursor = 0; // its first shown row and cursor cell
    bool m_bListActive = false;
    bool m_bInsert = false;
    bool m_bModified = false;
    bool m_bSaved = false;

private:
    int iPage() const;
    bool bHasKinds() const { return m_iMarket == 0 || m_iMarket == 1 || m_iMarket == 6 || m_iMarket == 7; }
    bool bKindRange(int iKind, int& iFirst, int& iCount) const;
    bool bStepKind(int iStep);
    void vListKey(int iKey);
    void vStockKey(int iKey);
    void vStockPageDown();
    void vStockPageUp();
    void vListStepForward();
    void vListPageUp();
    void vListPageDown();
    void vCursorBackIntoList();
    void vTypedCode(int iKey);
    void vShowPopMenu();
    bool bLeave();
    // Inserts at p (shifting the rest up); false when the list is full.
    bool bInsertAt(int p, const T_CommodityLocator& t);
    void vRemoveAt(int p);

    void vDrawAll();
    void vDrawList();
    void vDrawListCell(int iCell, int iFill);
    void vDrawKinds();
    void vDrawStocks();
    void vDrawStockCell(int iCell, int iFill);
    void vDrawMode();
    void vDrawCursors(bool bErase);

    C_StockList& m_rList;
    I_SelfGroupPrompts& m_rPrompts;
    int m_iFont = 16;
    int m_x0 = 0;
};

}  // namespace N_StockBlocks
