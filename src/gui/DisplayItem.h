#pragma once
// Small boxes of the older screens that lay short texts out in rows and
// columns inside a rectangle and paint them; the cursor box adds an item
// moved by the arrow keys and the mouse, painted in a highlight colour.
// They are no controls: the owning screen calls them directly.
#include <cstdint>

// Layout flags.
constexpr uint8_t ITEM_SPREAD_COLUMNS = 0x01;
constexpr uint8_t ITEM_SPREAD_ROWS = 0x02;
constexpr uint8_t ITEM_CENTRE_X = 0x04;
constexpr uint8_t ITEM_CENTRE_Y = 0x08;
constexpr uint8_t ITEM_EQUAL_WIDTH = 0x10;
constexpr uint8_t ITEM_RIGHT_ALIGN = 0x20;

class C_ITEM {
public:
    C_ITEM() = default;
    C_ITEM(const C_ITEM&) = delete;
    C_ITEM& operator=(const C_ITEM&) = delete;

    virtual int iItemWidth(int i);
    virtual void vSetColumns(int n);
    virtual void vSetRows(int n);
    virtual void vDraw(bool bClear, int iDivider);
    void vLayout();

    int16_t left = 0, top = 0, right = 0, bottom = 0;
    uint8_t flags = 0;
    int16_t iCount = 0;
    const char* const* items = nullptr;  // not owned
    int16_t iColumns = 0;
    int16_t iRows = 0;
    int16_t iBackColor = 0;
    int16_t iTextColor = 14;
    int16_t iMaxLength = 0;
    int16_t iLeftMargin = 0;
    int16_t iTopMargin = 0;
    int16_t iColumnGap = 0;
    int16_t iRowGap = 0;
    int16_t iFontKind = 0;

protected:
    int iFont() const;
    int iTextLength(int i) const;
    // L of the item width: the longest text with ITEM_EQUAL_WIDTH, else the item's own.
    int iWidthBytes(int i) const;
};

class C_CURSOR_ITEM : public C_ITEM {
public:
    C_CURSOR_ITEM() = default;
    ~C_CURSOR_ITEM() {
        iCursor = 0;
        iCursorColor = 1;
    }

    virtual void vDrawCursorItemAt(int x, int y, int iBack, int iText);
    virtual int iHitTest(int x, int y);
    virtual bool bGetItemPos(int i, int& x, int& y);
    virtual void vSetCursor(int i);
    virtual void vDrawCursor(int iBack, int iText);
    virtual void vOnKey(int iCode);

    int16_t iCursor = 0;
    int16_t iCursorColor = 1;
    uint8_t bMouseChosen = 0;

private:
    void vDrawItemAt(int i, int iBack, int iText);
};
