// Storage and editing core of the text engine: lines of Big5 text held as
// three-byte cells (byte, style index, flags), named colour styles and one
// selection. Positions are (column, line) in byte cells; a double-byte
// character is never split by insertion or deletion.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace N_GUI {
namespace N_Controls {

struct T_TextCell {
    uint8_t cChar = 0;
    uint8_t cStyle = 0;
    uint8_t cFlags = 0;  // bits 0-1: 0 single, 1 lead, 2/3 trail; bit 2 selected
};
static_assert(sizeof(T_TextCell) == 3, "a text cell is three bytes");

enum : uint8_t {
    TEXTCELL_SINGLE = 0,
    TEXTCELL_LEAD = 1,
    TEXTCELL_TRAIL_TYPED = 2,
    TEXTCELL_TRAIL_SPLIT = 3,
    TEXTCELL_KIND_MASK = 3,
    TEXTCELL_SELECTED = 4,
};

inline bool bIsTrailCell(const T_TextCell& c) { return (c.cFlags & TEXTCELL_KIND_MASK) >= 2; }
inline bool bIsLeadCell(const T_TextCell& c) { return (c.cFlags & TEXTCELL_KIND_MASK) == 1; }

// Colour kinds: 0 palette index, 1 RGB; 0xFFFF not set.
constexpr int32_t TEXTSTYLE_UNSET = 0xFFFF;

struct T_TextStyle {
    int32_t iTextColor = 15;
    int32_t iTextColorKind = 0;
    int32_t iBkColor = 0;
    int32_t iBkColorKind = 0;
};

using T_TextLine = std::vector<T_TextCell>;

struct T_TextSelection {
    int32_t iAnchorCol = 0;
    int32_t iAnchorLine = 0;
    int32_t iEndCol = 0;
    int32_t iEndLine = 0;
};

// Cut a text into lines at CR and LF (CR LF, lone LF and lone CR each end a
// line; every LF of a break after the first adds an empty line).
void vSplitLines(std::string_view sText, std::vector<std::string>& vOut);

// Cut one line into cells: TAB to spaces up to the next multiple of 4, a
// double-byte character to a lead cell and a trail cell (flags 3), a lone
// lead byte at the end dropped.
void vSplitToCells(std::string_view sText, uint8_t cStyle, T_TextLine& vOut);

class C_TextDocument {
public:
    C_TextDocument();

    // Styles.
    void vDefineStyle(const std::string& sName, int32_t iTextColor, int32_t iTextKind,
                      int32_t iBkColor, int32_t iBkKind);
    int iFindStyle(const std::string& sName) const;
    T_TextStyle tGetStyle(const std::string& sName) const;
    // The style of an index; an index outside the table gives
    // "document.default" (or white on white when that is missing too).
    T_TextStyle tStyleAt(int iIndex) const;

    // Text.
    void vSetText(std::string_view sText, int iStyle);
    std::string sGetText() const;
    std::string sGetLine(int i) const;
    std::string sGetSelectedText() const;
    const T_TextLine& pGetLine(int i) const;
    T_TextLine* pLineForWrite(int i);
    int iLineCount() const { return static_cast<int>(m_vLines.size()); }
    int iLineLength(int i) const;

    // Editing primitives; positions move with the edit.
    int iInsertChar(int& iCol, int& iLine, const char* pBytes, int iCount, int iStyle);
    bool bInsertTextAt(int& iCol, int& iLine, std::string_view sText, int iStyle);
    bool bDeleteSelection(int& iCol, int& iLine);
    bool bBackspace(int& iCol, int& iLine);
    bool bDeleteForward(int& iCol, int& iLine);
    bool bSplitLine(int& iCol, int& iLine);

    // Selection.
    void vStartSelection(int iCol, int iLine);
    void vMarkRange(int iCol1, int iLine1, int iCol2, int iLine2, bool bOn);
    void vExtendSelection(int iCol, int iLine);
    void vEndSelection();
    bool bHasSelection() const { return m_bSelActive != 0; }
    const T_TextSelection& tSelection() const { return m_tSel; }

    // Start of the character holding column iCol (steps back over trail cells).
    int iCharStart(int iLine, int iCol) const;
    // iCol moved forward past a trail cell.
    int iSkipTrail(int iLine, int iCol) const;

    std::vector<T_TextStyle> m_vStyles;
    std::map<std::string, int> m_mStyleIndex;
    std::vector<T_TextLine> m_vLines;
    mutable T_TextLine m_vEmptyLine;
    uint8_t m_bSelActive = 0;
    T_TextSelection m_tSel;
    uint8_t m_bMultiLine = 1;

private:
    void vEnsureLine(int iLine);
    void vDeleteRange(int iCol1, int iLine1, int iCol2, int iLine2);
};

}  // namespace N_Controls
}  // namespace N_GUI
