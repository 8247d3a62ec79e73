#pragma once
// What the pages of the fundamentals home page draw from and with: the
// stock's buffer, code and name, the screen's geometry and row positions,
// and the painter their texts, lines and bars go through (the screen by
// default; tests record). Rows that do not fit the screen are never drawn
// and lines stop at the screen's bottom.
#include <functional>
#include <string>

class C_BAS_HOMEPAGE_BUFFER;
class C_ROW_BLOCK;

class I_HOME_PAINTER {
public:
    virtual ~I_HOME_PAINTER() = default;
    // iSize 0 is the main font, else a bitmap font of that size.
    virtual void vText(int x, int y, const std::string& s, int iColor, int iSize) = 0;
    virtual void vLine(int x1, int y1, int x2, int y2, int iColor, int iThickness) = 0;
    virtual void vBar(int x1, int y1, int x2, int y2, int iColor) = 0;
    virtual void vStatusBox(const std::string& s) = 0;
};
// Null restores the screen painter.
void vSetHomePainter(I_HOME_PAINTER* p);
I_HOME_PAINTER& rHomePainter();

struct T_HomePageView {
    const C_BAS_HOMEPAGE_BUFFER* pBuffer = nullptr;
    C_ROW_BLOCK* pProfile = nullptr;
    std::string sCode;   // no trailing blank
    std::string sName;
    int F = 0, W = 0, H = 0, R = 0, iRows = 0;
    std::function<void()> fnStockHeader;

    int iRowY(int n) const { return n < 0 || n >= iRows ? -1 : n * R; }
    // The last pixel row of row n, or the screen height for a row that
    // does not fit.
    int iRowBottom(int n) const { return iRowY(n) < 0 ? H : R * (n + 1) - 1; }

    // A text on row n; nothing for a row that does not fit.
    void vRowText(int n, int x, const std::string& s, int iColor, int iSize = 0) const;
    // A text at a pixel row (the overview's rows of F pixels); nothing
    // below the screen.
    void vTextAt(int x, int y, const std::string& s, int iColor) const;
    // One-pixel lines in a colour: a horizontal one below the screen is not
    // drawn, a vertical one ends at the screen's last row.
    void vHLine(int x1, int x2, int y, int iColor) const;
    void vVLine(int x, int y1, int y2, int iColor) const;
    void vClear() const;
    void vStatusBox(const std::string& s) const;
};

// 9.999999 to 9.9999999, both included: the readers' mark of a missing
// figure.
bool bHomeNoValue(double d);
// A stored figure truncated towards zero; 0 for a NaN and held within
// ±1e18 (the cast of a larger double is undefined).
long long llHomeWhole(double d);
// Which of the newest stock and cash dividends belong to the latest
// dividend year: 0 stock only, 1 cash only, 2 both, 3 none.
int iHomeDividendKind(const C_BAS_HOMEPAGE_BUFFER& b);
// "NULL" in any case.
bool bHomeNullText(const std::string& s);
// A fixed text field up to its first zero byte.
std::string sHomeFieldText(const char* p, size_t uSize);
// The column of a field code among its record's figures; -1 without the
// field-name table.
int iHomeFieldColumn(int iCode);
// The field-name table's name of a code; empty without the table.
std::string sHomeFieldName(int iCode);
