#pragma once
// Stored first-generation formula tokens in words, and the layout of a
// whole formula line: its period label, each token's display text and
// colour (parentheses coloured by nesting depth), wrapped to a width.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Item names of the chip indicators' numbered lists (0-based index; an index
// outside the table gives an empty text). The margin and short-sale items:
// row 0 the item, row 1 buy or sell; the broker: row 0 the side, 1 the
// measure, 3 buy or sell (row 2, the value, has no list).
std::string sMarginItemName(int iKeywordRow, int iParamRow, int iIndex);
std::string sForeignItemName(int iIndex);
std::string sDepositoryItemName(int iIndex);
std::string sBrokerItemName(int iParamRow, int iIndex);
// Copying forms of the above into a buffer of uSize bytes, cut on a
// character boundary; the margin form leaves the buffer unchanged for an
// index outside its table.
void vMarginItemName(int iKeywordRow, int iParamRow, int iIndex, char* pOut, size_t uSize);
void vForeignItemName(int iIndex, char* pOut, size_t uSize);
void vDepositoryItemName(int iIndex, char* pOut, size_t uSize);
void vBrokerItemName(int iParamRow, int iIndex, char* pOut, size_t uSize);

// The display text built so far (an optional bars-ago part ending in "日前",
// then the parameters as typed, joined by ",") with its parameters replaced
// by the chip item's words.
void vMarginItemText(int iKeywordRow, std::string& sText);
void vForeignItemText(std::string& sText);
void vDepositoryItemText(std::string& sText);
void vBrokerItemText(std::string& sText);

// Display text of one stored token; false when it cannot be shown (after the
// error box for a word that is no keyword or for too few parameters; a
// number followed by "." is refused without a message).
bool bTokenToDisplayText(const char* pszToken, std::string& sOut);
// The same into a buffer of uSize bytes, cut on a character boundary.
bool bTokenToDisplay(const char* pszToken, char* pOut, size_t uSize);

// Palette colour of a parenthesis depth (0-4, counted modulo 5).
int iFsDepthColor(int iDepth);

struct T_FSTextRun {
    int x = 0, y = 0;
    int iColor = 0;
    std::string sText;
};

// Names a bare one-digit reference: the formula (bFormula) or condition
// number 1-9, in an own entry or a published one.
using FsRefNamer = std::function<std::string(bool bFormula, int iNumber, bool bPublished)>;
// The names from the loaded store: own entries the padded name of the kind's
// name map, published ones the published map's name of the number plus 100.
std::string sFsStoreRefName(bool bFormula, int iNumber, bool bPublished);

// Lays a formula line out at (x, y) for a width and a bottom with font size
// f: the runs (period label first) and the y below the last line. A line
// that is no formula line gives no runs and y + f; so does a start with
// less than f above the bottom. iIndex 0-99 own, 100-199 published.
int iLayoutFormulaText(int x, int y, int iWidth, int iBottom, int f, const std::string& sLine, int iIndex,
                       const FsRefNamer& fnNamer, std::vector<T_FSTextRun>& vRuns);
// Draws the layout with the screen's font; the next free y.
int iDrawFormulaText(int x, int y, int iWidth, int iBottom, const std::string& sLine, int iIndex);
// Lines the formula takes at a width; one for a line that is no formula line.
int iFormulaLineCount(int iWidth, const std::string& sLine);
