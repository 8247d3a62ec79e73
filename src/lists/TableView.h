#pragma once
// A paged table of equal cells in row-major order inside a rectangle of the
// screen: a block of the older block framework over a data source that
// tells the number of items and the cell size and draws one item in one of
// three forms (cursor, normal, inactive cursor). Page and cursor keys,
// mouse selection and an optional upper limit on the number of items.
#include "frame/Block.h"

#include <climits>
#include <cstdint>
#include <string>

// The data source of a table view.
class C_DateBlocks {
public:
    virtual int iGetCount() = 0;
    // item: the absolute item index; (x, y): its cell's top-left pixel;
    // row = item / columns, column = item % columns.
    virtual void vDrawCursorItem(int iItem, int x, int y, int iRow, int iColumn) = 0;
    virtual void vDrawNormalItem(int iItem, int x, int y, int iRow, int iColumn) = 0;
    virtual void vDrawInactiveItem(int iItem, int x, int y, int iRow, int iColumn) = 0;
    virtual int iGetColumnWidth(int iIndex) = 0;
    virtual int iGetRowHeight(int iIndex) = 0;
    // No view enables headers: the sources draw nothing and size them 0.
    virtual void vDrawHeader(int, int, int, int, int) {}
    virtual void vDrawHeaderCursor(int, int, int, int, int) {}
    virtual void vDrawCorner(int, int) {}
    virtual int iGetHeaderSize(int) { return 0; }

protected:
    ~C_DateBlocks() = default;
};

class C_TableView : public N_Frame::C_Block {
public:
    enum : uint16_t {
        TV_GRID_LINES = 0x100,
        TV_KEEP_GAPS = 0x200,
        TV_KEEP_MARGINS = 0x400,
        TV_NO_SPREAD = 0x800,
        TV_ACTIVE = 0x1000,
        TV_DIRTY = 0x8000,
    };

    C_TableView(int iLeft, int iTop, int iRight, int iBottom, C_DateBlocks* pSource);

    void vDraw() override;
    void vLayoutIfDirty();
    void vLayout();
    void iItemPos(int iCell, int& x, int& y);
    void vDrawItem(int iCell);
    void vDrawPlainItem(int iCell);
    void vDrawCursor(int iCell);
    void vSetActive(bool bOn);
    void vGotoItem(int iItem);
    void vGotoLast();
    bool bIsOnPage(int iCell) const;
    void iOnKey(int iCode);
    void vClickAt(int x, int y);

    void iPageUp();
    void iPageDown();
    void iKeyHome();
    void iKeyEnd();
    void iCursorLeft();
    void iCursorRight();
    void iCursorUp();
    void iCursorDown();

    bool bActive() const { return (m_wFlags & TV_ACTIVE) != 0; }
    // The owners' reset after refilling the source.
    void vReset();
    // The message shown when the limit is reached, with the limit in force.
    static std::string sLimitMessage(int iLimit);

    C_DateBlocks* m_pSource;
    int m_iBeginIdx = 0;
    int m_iCursor = 0;
    int m_iColumnGap = 10, m_iRowGap = 10;
    int m_iHMargin = 10, m_iVMargin = 10;
    int m_iX0 = 0, m_iY0 = 0;
    int m_iColumns = 0, m_iRows = 0;
    int m_iBackColor = 0;
    bool m_bHit = false;
    int m_iLimit = INT_MAX;
    bool m_bLimit = false;
    uint16_t m_wFlags = TV_DIRTY;

private:
    int iPage() const { return m_iRows * m_iColumns; }
    int iCappedCount();
    void vMoveWithinPage(int iCell);
    void vShowLimit();
};

// A centred rectangle of an area that a source's items fit.
class C_TableViewSizer {
public:
    C_TableViewSizer();
    bool bGetRect(int& x1, int& y1, int& x2, int& y2);

    int m_iAreaLeft = 0, m_iAreaTop = 0, m_iAreaWidth = 0, m_iAreaHeight = 0;
    int m_iColumnGap = 10, m_iRowGap = 10, m_iVMargin = 10, m_iHMargin = 10;
    int m_iMaxHeight = 0, m_iMaxWidth = 0;
    int m_iFixedColumns = 0;
    bool m_bRowHeader = false, m_bColumnHeader = false;
    int m_iMaxColumns = INT_MAX;
    C_DateBlocks* m_pSource = nullptr;
};
