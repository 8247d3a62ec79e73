/*
 * Turns Big5 text into lines of byte cells and back, and edits those lines in place. vSplitLines
 * cuts the text and vSplitToCells marks bytes as single, lead or trail; deletion relies on these
 * marks instead of decoding bytes again. The editing methods take column and line by reference and
 * move them with the edit. A selection is held twice, as anchor and end in m_tSel and as a flag on
 * the covered cells, so both must change together. Every editing method except iInsertChar removes
 * an active selection first.
 */
#include "gui/TextDocument.h"

#include <algorithm>

namespace N_GUI {
namespace N_Controls {

void vSplitLines(std::string_view sText, std::vector<std::string>& vOut) {
    vOut.clear();
    const size_t n = sText.size();
    size_t i = 0;
    bool bSeenRun = false;
    while (i < n) {
        // A stretch of line-break bytes.
        size_t iLf = 0;
        while (i < n && (sText[i] == '\r' || sText[i] == '\n')) {
            if (sText[i] == '\n') ++iLf;
            ++i;
        }
        // Before any text has been seen, each LF stands for an empty line: "\n\na" gives "", ""
        // and "a".
        if (!bSeenRun) {
            for (size_t k = 0; k < iLf; ++k) vOut.emplace_back();
        } else if (i < n) {
            // Between two texts the first LF only ends the line before it: "a\r\n\r\nb" holds two
            // LFs and gives "a", "" and "b".
            for (size_t k = 1; k < iLf; ++k) vOut.emplace_back();
        }
        if (i >= n) break;
        const size_t iStart = i;
        while (i < n && sText[i] != '\r' && sText[i] != '\n') ++i;
        vOut.emplace_back(sText.substr(iStart, i - iStart));
        bSeenRun = true;
    }
    // A final LF leaves an empty line behind it, so "a\n" gives "a" and "". A final lone CR adds
    // none, and empty text gives no lines.
    if (n > 0 && sText[n - 1] == '\n') vOut.emplace_back();
}

void vSplitToCells(std::string_view sText, uint8_t cStyle, T_TextLine& vOut) {
    vOut.clear();
    for (size_t i = 0; i < sText.size(); ++i) {
        const uint8_t c = static_cast<uint8_t>(sText[i]);
        if (c < 0x80) {
            if (c == '\t') {
                // The column is the count of cells so far: after 5 cells a TAB adds 3 spaces,
                // after 4 it adds a full 4.
                const size_t iPad = 4 - vOut.size() % 4;
                for (size_t k = 0; k < iPad; ++k) vOut.push_back({' ', cStyle, TEXTCELL_SINGLE});
            } else {
                vOut.push_back({c, cStyle, TEXTCELL_SINGLE});
            }
            continue;
        }
        if (i + 1 >= sText.size()) break;  // a lone lead byte at the end
        vOut.push_back({c, cStyle, TEXTCELL_LEAD});
        // The byte after a lead byte is its trail whatever its value, so a trail byte below 0x80
        // is not read as an ASCII character.
        vOut.push_back({static_cast<uint8_t>(sText[i + 1]), cStyle, TEXTCELL_TRAIL_SPLIT});
        ++i;
    }
}

C_TextDocument::C_TextDocument() {
    // Indexes follow the order of definition: default is 0, mark 1 and activeLine 2. Cells carry
    // such an index, so reordering these calls recolours text.
    vDefineStyle("document.default", 15, 0, 0, 0);
    vDefineStyle("document.mark", 15, 0, 9, 0);
    vDefineStyle("document.activeLine", 14, 0, 1, 0);
}

void C_TextDocument::vDefineStyle(const std::string& sName, int32_t iTextColor,
                                  int32_t iTextKind, int32_t iBkColor, int32_t iBkKind) {
    const T_TextStyle t{iTextColor, iTextKind, iBkColor, iBkKind};
    auto it = m_mStyleIndex.find(sName);
    if (it != m_mStyleIndex.end()) {
        // A known name is overwritten in its slot, so cells that hold its index take the new
        // colours without being touched.
        m_vStyles[it->second] = t;
        return;
    }
    // The size is read before the push, which makes it the index of the new entry.
    m_mStyleIndex[sName] = static_cast<int>(m_vStyles.size());
    m_vStyles.push_back(t);
}

int C_TextDocument::iFindStyle(const std::string& sName) const {
    auto it = m_mStyleIndex.find(sName);
    return it == m_mStyleIndex.end() ? -1 : it->second;
}

T_TextStyle C_TextDocument::tGetStyle(const std::string& sName) const {
    int i = iFindStyle(sName);
    if (i < 0) i = iFindStyle("document.default");
    if (i < 0) return T_TextStyle{15, 0, 15, 0};
    return m_vStyles[i];
}

T_TextStyle C_TextDocument::tStyleAt(int iIndex) const {
    if (iIndex >= 0 && iIndex < static_cast<int>(m_vStyles.size())) return m_vStyles[iIndex];
    return tGetStyle("document.default");
}

void C_TextDocument::vSetText(std::string_view sText, int iStyle) {
    std::vector<std::string> vParts;
    vSplitLines(sText, vParts);
    if (!m_bMultiLine && vParts.size() > 1) {
        // Single-line mode glues the parts together with nothing between them: "ab\ncd" becomes
        // "abcd". Joining before the cut into cells lets TAB stops count over the whole joined
        // line.
        std::string sJoined;
        for (const auto& s : vParts) sJoined += s;
        vParts.assign(1, sJoined);
    }
    // Empty text leaves no lines at all, so iLineCount can be 0; vEnsureLine creates the first
    // line when something is inserted.
    m_vLines.assign(vParts.size(), T_TextLine());
    for (size_t i = 0; i < vParts.size(); ++i)
        vSplitToCells(vParts[i], static_cast<uint8_t>(iStyle), m_vLines[i]);
}

static std::string sCellsText(const T_TextLine& v) {
    std::string s;
    s.reserve(v.size());
    // Bytes come back as stored, so a TAB that was widened into spaces stays spaces.
    for (const auto& c : v) s.push_back(static_cast<char>(c.cChar));
    return s;
}

std::string C_TextDocument::sGetText() const {
    std::string s;
    for (size_t i = 0; i < m_vLines.size(); ++i) {
        // Lines are joined with CR LF whichever break the text came in with.
        if (i > 0) s += "\r\n";
        s += sCellsText(m_vLines[i]);
    }
    return s;
}

std::string C_TextDocument::sGetLine(int i) const { return sCellsText(pGetLine(i)); }

std::string C_TextDocument::sGetSelectedText() const {
    if (!m_bSelActive) return std::string();
    int l1 = m_tSel.iAnchorLine, l2 = m_tSel.iEndLine;
    // Ordering the lines is enough, since the cell flags and not the columns decide which bytes
    // are taken.
    if (l1 > l2) std::swap(l1, l2);
    std::string s;
    for (int l = l1; l <= l2; ++l) {
        if (l > l1) s += "\r\n";
        for (const auto& c : pGetLine(l))
            if (c.cFlags & TEXTCELL_SELECTED) s.push_back(static_cast<char>(c.cChar));
    }
    if (l1 == l2 && s.empty()) return std::string();
    return s;
}

const T_TextLine& C_TextDocument::pGetLine(int i) const {
    if (i >= 0 && i < iLineCount()) return m_vLines[i];
    // Callers get a reference in either case, so a line outside the text is answered with one
    // shared empty line. A reference to a real line holds only until lines are added or removed.
    m_vEmptyLine.clear();
    return m_vEmptyLine;
}

T_TextLine* C_TextDocument::pLineForWrite(int i) {
    return (i >= 0 && i < iLineCount()) ? &m_vLines[i] : nullptr;
}

int C_TextDocument::iLineLength(int i) const {
    return (i >= 0 && i < iLineCount()) ? static_cast<int>(m_vLines[i].size()) : 0;
}

int C_TextDocument::iCharStart(int iLine, int iCol) const {
    const T_TextLine& v = pGetLine(iLine);
    // The length of the line is a valid column, the place after the last cell; the loop leaves it
    // alone because no cell stands there.
    iCol = std::clamp(iCol, 0, static_cast<int>(v.size()));
    while (iCol > 0 && iCol < static_cast<int>(v.size()) && bIsTrailCell(v[iCol])) --iCol;
    return iCol;
}

int C_TextDocument::iSkipTrail(int iLine, int iCol) const {
    const T_TextLine& v = pGetLine(iLine);
    iCol = std::clamp(iCol, 0, static_cast<int>(v.size()));
    while (iCol < static_cast<int>(v.size()) && bIsTrailCell(v[iCol])) ++iCol;
    return iCol;
}

void C_TextDocument::vEnsureLine(int iLine) {
    // A gap up to iLine is filled with empty lines; a negative index does nothing.
    if (iLine >= iLineCount()) m_vLines.resize(static_cast<size_t>(iLine) + 1);
}

int C_TextDocument::iInsertChar(int& iCol, int& iLine, const char* pBytes, int iCount,
                                int iStyle) {
    if (iLine < 0) iLine = 0;
    vEnsureLine(iLine);
    T_TextLine& v = m_vLines[iLine];
    iCol = std::clamp(iCol, 0, static_cast<int>(v.size()));
    const uint8_t cStyle = static_cast<uint8_t>(iStyle);
    T_TextLine vNew;
    const uint8_t c0 = static_cast<uint8_t>(pBytes[0]);
    if (iCount >= 2) {
        vNew.push_back({c0, cStyle, TEXTCELL_LEAD});
        vNew.push_back({static_cast<uint8_t>(pBytes[1]), cStyle, TEXTCELL_TRAIL_TYPED});
    } else if (c0 == '\t') {
        // A typed TAB becomes spaces up to the next stop: at column 6, two spaces reach column 8.
        vNew.assign(4 - iCol % 4, T_TextCell{' ', cStyle, TEXTCELL_SINGLE});
    } else {
        vNew.push_back({c0, cStyle, TEXTCELL_SINGLE});
    }
    v.insert(v.begin() + iCol, vNew.begin(), vNew.end());
    // The position ends after the new cells, so repeated calls from bInsertTextAt write characters
    // in order.
    iCol += static_cast<int>(vNew.size());
    return iCol;
}

bool C_TextDocument::bInsertTextAt(int& iCol, int& iLine, std::string_view sText, int iStyle) {
    // This comes before the check for empty text, so inserting nothing still removes the
    // selection.
    bDeleteSelection(iCol, iLine);
    std::vector<std::string> vParts;
    vSplitLines(sText, vParts);
    if (vParts.empty()) return false;
    if (!m_bMultiLine && vParts.size() > 1) {
        std::string sJoined;
        for (const auto& s : vParts) sJoined += s;
        vParts.assign(1, sJoined);
    }
    if (iLine < 0) iLine = 0;
    vEnsureLine(iLine);
    iCol = std::clamp(iCol, 0, iLineLength(iLine));
    // The rest of the line is held back while the parts are written, then put after the last one:
    // "x\ny" inserted at column 1 of "ab" gives "ax" and "yb".
    T_TextLine vTail(m_vLines[iLine].begin() + iCol, m_vLines[iLine].end());
    m_vLines[iLine].resize(iCol);
    for (size_t p = 0; p < vParts.size(); ++p) {
        if (p > 0) {
            m_vLines.insert(m_vLines.begin() + iLine + 1, T_TextLine());
            ++iLine;
            iCol = 0;
        }
        const std::string& s = vParts[p];
        for (size_t i = 0; i < s.size(); ++i) {
            if (static_cast<uint8_t>(s[i]) >= 0x80) {
                if (i + 1 >= s.size()) break;  // lone lead byte dropped
                iInsertChar(iCol, iLine, s.data() + i, 2, iStyle);
                ++i;
            } else {
                iInsertChar(iCol, iLine, s.data() + i, 1, iStyle);
            }
        }
    }
    T_TextLine& v = m_vLines[iLine];
    // iCol is not moved here, so the position stays between the inserted text and the old rest of
    // the line.
    v.insert(v.end(), vTail.begin(), vTail.end());
    return vParts.size() > 1;
}

// The ends must come in order, as bDeleteSelection arranges. The end position itself is not
// deleted.
void C_TextDocument::vDeleteRange(int iCol1, int iLine1, int iCol2, int iLine2) {
    if (iLine1 >= iLineCount()) return;
    T_TextLine& vFirst = m_vLines[iLine1];
    // Both ends move forward off a trail cell. With a double-byte character in cells 0 and 1, a
    // start at 1 becomes 2 and keeps it whole, while an end at 1 becomes 2 and removes it whole.
    const int c1 = iSkipTrail(iLine1, iCol1);
    if (iLine1 == iLine2) {
        const int c2 = std::max(c1, iSkipTrail(iLine1, iCol2));
        vFirst.erase(vFirst.begin() + c1, vFirst.begin() + c2);
        return;
    }
    T_TextLine vRest;
    if (iLine2 < iLineCount()) {
        const int c2 = iSkipTrail(iLine2, iCol2);
        vRest.assign(m_vLines[iLine2].begin() + c2, m_vLines[iLine2].end());
    }
    vFirst.resize(c1);
    vFirst.insert(vFirst.end(), vRest.begin(), vRest.end());
    const int iLast = std::min(iLine2, iLineCount() - 1);
    // What remains of the last line has already been joined to the first, so the last line goes
    // too. iLast is capped for a range that ends below the text.
    if (iLast > iLine1) m_vLines.erase(m_vLines.begin() + iLine1 + 1, m_vLines.begin() + iLast + 1);
}

static bool bBefore(int c1, int l1, int c2, int l2) { return l1 < l2 || (l1 == l2 && c1 < c2); }

bool C_TextDocument::bDeleteSelection(int& iCol, int& iLine) {
    if (!m_bSelActive) return false;
    int c1 = m_tSel.iAnchorCol, l1 = m_tSel.iAnchorLine;
    int c2 = m_tSel.iEndCol, l2 = m_tSel.iEndLine;
    // The user may select backwards, with the end before the anchor; the calls below need the
    // earlier position first.
    if (bBefore(c2, l2, c1, l1)) {
        std::swap(c1, c2);
        std::swap(l1, l2);
    }
    // Marks are cleared before the cells go, because vDeleteRange keeps a character whose trail
    // cell was the start, and that cell would stay marked.
    vMarkRange(c1, l1, c2, l2, false);
    vDeleteRange(c1, l1, c2, l2);
    iCol = c1;
    iLine = l1;
    m_bSelActive = 0;
    return true;
}

bool C_TextDocument::bBackspace(int& iCol, int& iLine) {
    // True means the change may reach past the current line: a selection removed or two lines
    // joined. Removing one character gives false, as does having nothing to remove.
    if (bDeleteSelection(iCol, iLine)) return true;
    if (iCol > 0) {
        iCol = std::min(iCol, iLineLength(iLine));
        T_TextLine* p = pLineForWrite(iLine);
        if (!p || iCol == 0) return false;
        // Stepping back over trail cells takes a double-byte character whole: from column 2,
        // iStart goes from 1 to 0 and both cells are erased.
        int iStart = iCol - 1;
        while (iStart > 0 && bIsTrailCell((*p)[iStart])) --iStart;
        p->erase(p->begin() + iStart, p->begin() + iCol);
        iCol = iStart;
        return false;
    }
    if (iLine <= 0) return false;
    const int iPrev = iLine - 1;
    // The length is taken before the lines are joined, so the position lands on the seam. If iLine
    // lies below the text, only the position moves.
    iCol = iLineLength(iPrev);
    if (iLine < iLineCount()) {
        T_TextLine vMoved = std::move(m_vLines[iLine]);
        m_vLines.erase(m_vLines.begin() + iLine);
        vEnsureLine(iPrev);
        m_vLines[iPrev].insert(m_vLines[iPrev].end(), vMoved.begin(), vMoved.end());
    }
    iLine = iPrev;
    return true;
}

bool C_TextDocument::bDeleteForward(int& iCol, int& iLine) {
    if (bDeleteSelection(iCol, iLine)) return true;
    T_TextLine* p = pLineForWrite(iLine);
    if (!p) return false;
    if (iCol < 0) iCol = 0;
    if (iCol < static_cast<int>(p->size())) {
        // The erased span grows over the trail cell, so a lead cell never goes without it.
        int iEnd = iCol + 1;
        while (iEnd < static_cast<int>(p->size()) && bIsTrailCell((*p)[iEnd])) ++iEnd;
        p->erase(p->begin() + iCol, p->begin() + iEnd);
        return false;
    }
    if (iLine + 1 >= iLineCount()) return false;
    T_TextLine vNext = std::move(m_vLines[iLine + 1]);
    m_vLines.erase(m_vLines.begin() + iLine + 1);
    m_vLines[iLine].insert(m_vLines[iLine].end(), vNext.begin(), vNext.end());
    return true;
}

bool C_TextDocument::bSplitLine(int& iCol, int& iLine) {
    bDeleteSelection(iCol, iLine);
    if (iLine < 0) iLine = 0;
    vEnsureLine(iLine);
    iCol = std::clamp(iCol, 0, iLineLength(iLine));
    // The tail is copied with its styles before the line is cut, then becomes the next line.
    T_TextLine vTail(m_vLines[iLine].begin() + iCol, m_vLines[iLine].end());
    m_vLines[iLine].resize(iCol);
    m_vLines.insert(m_vLines.begin() + iLine + 1, std::move(vTail));
    ++iLine;
    iCol = 0;
    return true;
}

void C_TextDocument::vStartSelection(int iCol, int iLine) {
    m_bSelActive = 1;
    // The selection starts empty and no cell is marked. Marks of an earlier selection are not
    // cleared here, so vEndSelection has to come first.
    m_tSel = T_TextSelection{iCol, iLine, iCol, iLine};
}

void C_TextDocument::vMarkRange(int iCol1, int iLine1, int iCol2, int iLine2, bool bOn) {
    if (bBefore(iCol2, iLine2, iCol1, iLine1)) {
        std::swap(iCol1, iCol2);
        std::swap(iLine1, iLine2);
    }
    for (int l = std::max(0, iLine1); l <= iLine2 && l < iLineCount(); ++l) {
        T_TextLine& v = m_vLines[l];
        const int n = static_cast<int>(v.size());
        const int iFrom = std::clamp(l == iLine1 ? iCol1 : 0, 0, n);
        const int iTo = std::clamp(l == iLine2 ? iCol2 : n, 0, n);
        for (int c = iFrom; c < iTo; ++c) {
            if (bOn)
                v[c].cFlags |= TEXTCELL_SELECTED;
            else
                v[c].cFlags &= static_cast<uint8_t>(~TEXTCELL_SELECTED);
        }
    }
}

void C_TextDocument::vExtendSelection(int iCol, int iLine) {
    if (!m_bSelActive) return;
    // The old range is unmarked before the new one is marked, so cells drop out when the selection
    // shrinks or crosses the anchor, which stays fixed.
    vMarkRange(m_tSel.iAnchorCol, m_tSel.iAnchorLine, m_tSel.iEndCol, m_tSel.iEndLine, false);
    m_tSel.iEndCol = iCol;
    m_tSel.iEndLine = iLine;
    vMarkRange(m_tSel.iAnchorCol, m_tSel.iAnchorLine, iCol, iLine, true);
}

void C_TextDocument::vEndSelection() {
    if (m_bSelActive)
        vMarkRange(m_tSel.iAnchorCol, m_tSel.iAnchorLine, m_tSel.iEndCol, m_tSel.iEndLine, false);
    // m_tSel keeps its last positions; this flag alone tells whether they count.
    m_bSelActive = 0;
}

}  // namespace N_Controls
}  // namespace N_GUI
