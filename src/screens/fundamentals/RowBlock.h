#pragma once
// The profile block of the fundamentals home page: framed text rows of one
// to four cells, each cell a "label:value" text whose label is drawn in
// yellow. C_ROW_BLOCK lays up to ten rows out from top to bottom and
// reaches their cells by one running cell number.
#include <cstdint>
#include <string>

// What the rows draw with; the default draws on the screen.
class I_ROW_PAINTER {
public:
    virtual ~I_ROW_PAINTER() = default;
    virtual int iFontSize() = 0;
    virtual void vText(int x, int y, const std::string& s, int iColor) = 0;
    virtual void vRectangle(int x1, int y1, int x2, int y2, int iColor) = 0;
    virtual void vLine(int x1, int y1, int x2, int y2, int iColor) = 0;
    // Fill pattern p of the drawing layer in a colour.
    virtual void vFill(int x1, int y1, int x2, int y2, int iPattern, int iColor) = 0;
};
// Null restores the screen painter.
void vSetRowPainter(I_ROW_PAINTER* p);

class C_ONE_ROW {
public:
    static constexpr int kCellBytes = 150;
    C_ONE_ROW();
    ~C_ONE_ROW();
    C_ONE_ROW(const C_ONE_ROW&) = delete;
    C_ONE_ROW& operator=(const C_ONE_ROW&) = delete;

    virtual int iClear();
    virtual bool bSetPosition(int16_t x, int16_t y);
    virtual bool bSetSize(int16_t w, int16_t h);
    // The frame colour when nothing is drawn, else 0.
    virtual int iDrawFrame();
    virtual void vDrawTexts();

    bool bInit(int16_t x, int16_t y, int16_t w, int16_t h, int16_t n);
    bool bAllocCells();
    void vFreeCells();
    // Null for a cell outside the row; else its text copied to pszOut (when
    // given, 150 bytes) and the cell.
    char* pCellText(char* pszOut, int i);

    int16_t x = -1, y = -1, w = -1, h = -1;
    int16_t iCells = 0;
    char** ppCells = nullptr;
    int16_t iTextColor = 14;
    int16_t iFillColor = 0;
    int16_t iFrameColor = -1;

private:
    int iCellX(int i) const { return x + i * ((w + 2) / iCells); }
};

class C_ROW_BLOCK {
public:
    static constexpr int kMaxRows = 10;
    C_ROW_BLOCK();
    ~C_ROW_BLOCK();
    C_ROW_BLOCK(const C_ROW_BLOCK&) = delete;
    C_ROW_BLOCK& operator=(const C_ROW_BLOCK&) = delete;

    void vReset();
    // Cell counts one byte per row (null: one cell each). The number of
    // cells, 0 (and an empty block) on a failure.
    int iBuild(int16_t iRowHeight, const uint8_t* pCounts, int16_t iTop);
    void vSetCellText(const char* psz, int k);
    void vAppendCellText(const char* psz, int k);
    void vWhiteTexts();
    void vDraw();

    int16_t iRows() const { return m_iRows; }
    int16_t iCellCount() const { return m_iCellCount; }
    int16_t iRowsThatFit() const { return m_iRowsFit; }
    const char* pszCell(int k) const { return k >= 0 && k < m_iCellCount ? m_ppCells[k] : nullptr; }
    C_ONE_ROW* pRow(int i) { return i >= 0 && i < m_iRows ? &m_pRows[i] : nullptr; }

private:
    int16_t m_x = 0, m_iTop = 0, m_w = 0, m_h = 0;
    C_ONE_ROW* m_pRows = nullptr;
    char** m_ppCells = nullptr;
    int16_t m_iRows = 0;
    int16_t m_iCellCount = 0;
    int16_t m_iRowsFit = 0;
};
