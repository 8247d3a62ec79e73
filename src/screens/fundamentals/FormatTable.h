#pragma once
// The small tables under the home page's bar charts: a header row and a
// value row framed by a grid, centred on the screen. C_BAS_FORMAT_TABLE
// shows two-decimal figures; C_BAS_ADVANCED_FORMAT_TABLE adds a title
// line with the unit ("單位: 千") and shows large figures scaled into it.
#include <cstdint>
#include <vector>

class C_BAS_FORMAT_TABLE {
public:
    static constexpr int kHeaderBytes = 50;
    C_BAS_FORMAT_TABLE();
    virtual ~C_BAS_FORMAT_TABLE();
    C_BAS_FORMAT_TABLE(const C_BAS_FORMAT_TABLE&) = delete;
    C_BAS_FORMAT_TABLE& operator=(const C_BAS_FORMAT_TABLE&) = delete;

    virtual int iClear();
    virtual void vDrawCell(int i);
    virtual void vSetDefaultColors();

    // False for n <= 0, w <= 0 or w wider than the screen; the width is
    // trimmed so that the columns divide it.
    bool bSetup(int n, int w);
    bool bAllocate();
    void vFree();
    // False outside the columns, for a null text or one of 50 bytes or more.
    bool bSetHeader(int i, const char* psz);
    // The value row's text position of column i; x and y untouched outside.
    void vCellPosition(int i, int& x, int& y) const;
    void vDrawGrid();
    void vDrawCells();

    int16_t iColumns() const { return m_iCount; }
    const char* pszHeader(int i) const { return i >= 0 && i < m_iCount ? m_vHeaders[i].data() : nullptr; }
    // The values the owner writes.
    double* pValues() { return m_vValues.empty() ? nullptr : m_vValues.data(); }

    int16_t m_x = 0, m_y = 0;
    int16_t m_iWidth = 0;
    int16_t m_iColumnWidth = 0;
    int16_t m_iHeight = 0;
    int16_t m_iHeaderColor = 14;
    int16_t m_iValueColor = 15;
    int16_t m_iBackColor = 0;
    int16_t m_iGridColor = 11;

protected:
    int16_t m_iCount = 0;
    std::vector<std::vector<char>> m_vHeaders;
    std::vector<double> m_vValues;
};

class C_BAS_ADVANCED_FORMAT_TABLE : public C_BAS_FORMAT_TABLE {
public:
    static constexpr int kTitleBytes = 50;
    C_BAS_ADVANCED_FORMAT_TABLE();
    ~C_BAS_ADVANCED_FORMAT_TABLE() override;

    int iClear() override;
    void vDrawCell(int i) override;
    void vSetDefaultColors() override;

    // False for y < 0, a width past the screen or a bottom below it.
    bool bSetTop(int y);
    // The exponent that keeps the largest value m within a column.
    void vSetScale(double m);
    bool bSetTitle(const char* psz);
    void vDrawTitleLine();
    void vDraw();

    // The unit index of the exponent and the multiplier (13 too large).
    int iUnitIndex() const;
    const char* pszTitle() const { return m_szTitle; }

    int16_t m_iExponent = 0;
    int32_t m_lMultiplier = 1;
    int16_t m_iTitleColor = 15;
    int16_t m_iTitleBackColor = 0;
    int16_t m_iContinuation = 0;

private:
    char m_szTitle[kTitleBytes] = {};
};

// The unit names by index, 0 "個" to 13 "過大"; "過大" outside.
const char* pszBasUnitName(int iIndex);
// Figures from 9.999999 to 9.9999999 mark a missing value.
inline bool bInBasNoValueBand(double d) { return d >= 9.999999 && d <= 9.9999999; }
