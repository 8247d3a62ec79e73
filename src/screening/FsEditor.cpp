/*
 * Turns key presses into formula tokens and keeps an edited formula as a list of them.
 * bRunFormulaEdit drives the loop: iKeyInToken reads keys until a completion code, iEditTokens
 * applies that code to the token list, and vFeedGuide replays the tokens before the cursor into
 * the syntax guide, whose permissions decide what the next round accepts. That replay has to come
 * before the next key is judged, above all when an operator key is handed back as pending.
 * Finishing joins period and text and saves them, which also clears stored result flags. The
 * palette cursor is shared by the whole process, while guide and text belong to the caller.
 */
#include "screening/FsEditor.h"

#include "foundation/KeyCode.h"
#include "formula/FmaConverter.h"
#include "formula/firstgen/FsFiles.h"
#include "formula/firstgen/FsKeywords.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"

#include <atomic>
#include <cctype>
#include <cstring>

namespace {

// Both saved-state stacks of the guide are held to this depth by bAllows, parentheses and "?"
// counted apart. Text loaded from the store is replayed without that check.
constexpr size_t kFsGuideLevels = 20;

// An empty string answers false, which is what keeps "." from starting a number in iKeyInToken.
bool bFsAllDigits(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Process-wide, so the highlighted palette row survives from one editor call to the next.
// vSetFsPaletteCursor keeps it between 0 and FS_ROW_FINISH.
std::atomic<int> g_iFsPaletteCursor{0};

} // namespace

bool bIsConditionRef(const std::string& sToken) {
    // The general reference test comes first, so what remains is to tell the two kinds apart by
    // the first letter after an optional bars-ago part. In "3#COND12" the scan passes "3" and "#"
    // and finds "C", giving true; "FORM2" stops at "F" and gives false.
    if (!bIsFSFormulaRef(sToken.c_str())) return false;
    size_t i = 0;
    while (i < sToken.size() && std::isdigit(static_cast<unsigned char>(sToken[i]))) ++i;
    if (i < sToken.size() && sToken[i] == '#') ++i;
    return i < sToken.size() && std::toupper(static_cast<unsigned char>(sToken[i])) == 'C';
}

// The permissions wherever a value must come next: at the start and after "(", "?", ":" or an
// operator. Closing, ":" and operators stay refused until an operand has been fed.
void C_FsSyntaxGuide::vResetSyntaxFlags() {
    for (bool& b : m_abAllow) b = false;
    m_abAllow[Operand] = m_abAllow[Open] = m_abAllow[CondRef] = true;
}

void C_FsSyntaxGuide::vResetSyntaxGuide() {
    vResetSyntaxFlags();
    m_iDepth = m_iQuestions = 0;
    m_bLogical = m_bLastComparison = false;
    m_vQuestionsAtOpen.clear();
    m_vComparisonAtOpen.clear();
    m_vDepthAtQuestion.clear();
}

// CondRef is a permission and not an answer of this method: a condition reference comes back as
// Operand with bConditionOperand set, so the step can treat it as a finished logical value.
C_FsSyntaxGuide::E_Class C_FsSyntaxGuide::eClassOf(const std::string& s, bool& bConditionOperand) {
    bConditionOperand = false;
    if (bIsConditionRef(s)) {
        bConditionOperand = true;
        return Operand;
    }
    // Must come before the strchr test, because strchr also matches the terminating zero and would
    // make an empty token a comparison.
    if (s.empty()) return Operand;
    if (std::strchr("$%<=>", s[0])) return Comparison;
    if (s == "&" || s == "|") return Logical;
    if (s == "(") return Open;
    if (s == ")") return Close;
    if (s == "?") return Question;
    if (s == ":") return Colon;
    if (s == "*" || s == "+" || s == "-" || s == "/") return Arithmetic;
    return Operand;
}

void C_FsSyntaxGuide::vFeedSyntaxGuide(const std::string& sToken, int iIsFormula) {
    bool bCond = false;
    E_Class e = eClassOf(sToken, bCond);
    vStepSyntaxGuide(e, bCond, iIsFormula);
}

// Order matters: the switch updates depth, "?" count and m_bLogical, and the lines after it derive
// the remaining permissions from those. m_bLogical means that the text so far forms a truth value,
// which is what "?", "&" and "|" need before them.
void C_FsSyntaxGuide::vStepSyntaxGuide(E_Class e, bool bConditionOperand, int iIsFormula) {
    bool bRestoredComparison = false;
    switch (e) {
    case Operand:
        for (bool& b : m_abAllow) b = false;
        m_abAllow[Close] = m_iDepth > 0;
        m_abAllow[Colon] = m_iQuestions > 0;
        m_abAllow[Arithmetic] = m_abAllow[Comparison] = true;
        // An operand right after a comparison completes it: in "a > b" the step for b raises
        // m_bLogical, so "&" or "?" may follow. A condition reference is a truth value on its own.
        if (bConditionOperand || m_bLastComparison) m_bLogical = true;
        break;
    case Open:
        ++m_iDepth;
        // The enclosing level's "?" count and whether a comparison was waiting for its right side
        // are set aside, since the inside of the parentheses starts afresh. Both stacks are pushed
        // and popped together, so testing one for empty covers both.
        m_vQuestionsAtOpen.push_back(m_iQuestions);
        m_vComparisonAtOpen.push_back(m_bLastComparison ? 1 : 0);
        m_iQuestions = 0;
        m_bLastComparison = m_bLogical = false;
        vResetSyntaxFlags();
        break;
    case Close:
        --m_iDepth;
        for (bool& b : m_abAllow) b = false;
        m_abAllow[Close] = m_iDepth > 0;
        m_abAllow[Arithmetic] = m_abAllow[Comparison] = m_abAllow[CondRef] = true;
        // A stored text may close more than it opened: nothing saved then.
        if (!m_vQuestionsAtOpen.empty()) {
            m_iQuestions = m_vQuestionsAtOpen.back();
            bRestoredComparison = m_vComparisonAtOpen.back() != 0;
            m_vQuestionsAtOpen.pop_back();
            m_vComparisonAtOpen.pop_back();
        } else {
            m_iQuestions = 0;
        }
        m_bLastComparison = bRestoredComparison;
        // Either the inside was a truth value, as in "( a > b )", or the whole parenthesis is the
        // right side of a comparison opened before it. For "a > ( b + c )" the inside gives false
        // and the restored flag gives true, so "&" may follow.
        m_bLogical = m_bLogical || bRestoredComparison;
        // Set again because the earlier permissions were made before the outer "?" count came
        // back: a ":" belongs to a "?" of the same parenthesis level.
        m_abAllow[Colon] = m_iQuestions > 0;
        break;
    case Question:
        ++m_iQuestions;
        m_vDepthAtQuestion.push_back(m_iDepth);
        // Depth counts from zero inside the "?" arm, so a ")" cannot close a parenthesis opened
        // before the "?" until the ":" has restored the old depth.
        m_iDepth = 0;
        vResetSyntaxFlags();
        m_bLogical = false;
        break;
    case Colon:
        --m_iQuestions;
        if (!m_vDepthAtQuestion.empty()) {
            m_iDepth = m_vDepthAtQuestion.back();
            m_vDepthAtQuestion.pop_back();
        }
        vResetSyntaxFlags();
        m_bLogical = false;
        break;
    case Arithmetic: vResetSyntaxFlags(); break;
    case Comparison:
    case Logical:
        vResetSyntaxFlags();
        m_bLogical = false;
        break;
    default: break;
    }
    m_abAllow[Question] = m_abAllow[Logical] = m_bLogical;
    // Close is left out because its case has just restored the flag for the level it returns to;
    // overwriting it here would lose that.
    if (e == Comparison) m_bLastComparison = true;
    else if (e != Close) m_bLastComparison = false;
    // A formula yields a number, so comparisons need surrounding parentheses. As "?" sets the
    // depth to zero, its first arm needs parentheses of its own to compare.
    if (iIsFormula && m_iDepth <= 0) m_abAllow[Comparison] = false;
}

bool C_FsSyntaxGuide::bAllows(E_Class e) const {
    if (e == Open && m_vQuestionsAtOpen.size() >= kFsGuideLevels) return false;
    if (e == Question && m_vDepthAtQuestion.size() >= kFsGuideLevels) return false;
    return e >= 0 && e < ClassCount && m_abAllow[e];
}

void C_FsEditText::vSetText(const std::string& sText) {
    m_vTokens.clear();
    const char* p = sText.c_str();
    char szToken[FS_TOKEN_BUFFER];
    while ((p = pFSNextToken(p, szToken)) != nullptr) m_vTokens.emplace_back(szToken);
    // The cursor starts behind the last token, so new tokens are appended until the user moves it.
    m_iCursor = iCountTokens();
}

// Tokens are joined by single blanks whatever spacing the loaded text had. bPlace measures this
// joined form, so both must agree on the separator.
std::string C_FsEditText::sText() const {
    std::string s;
    for (const std::string& t : m_vTokens) {
        if (!s.empty()) s += ' ';
        s += t;
    }
    return s;
}

bool C_FsEditText::bPlace(const std::string& sToken) {
    if (sToken.empty()) return false;
    size_t uText = sText().size();
    if (bAtEnd()) {
        // The blank before the token counts, so a stored line stays within 512 bytes.
        if (uText + (m_vTokens.empty() ? 0 : 1) + sToken.size() > MAX_TEXT) return false;
        m_vTokens.push_back(sToken);
        m_iCursor = iCountTokens();
        return true;
    }
    std::string& rOld = m_vTokens[static_cast<size_t>(m_iCursor)];
    // Replacing leaves the number of blanks as it is, so just the token sizes differ. With 500
    // bytes of text, an old token of 5 and a new one of 9 give 504, which fits. The subtraction
    // cannot wrap, since the old token is part of the text.
    if (uText - rOld.size() + sToken.size() > MAX_TEXT) return false;
    rOld = sToken;
    ++m_iCursor;
    return true;
}

void C_FsEditText::vDeleteBefore() {
    if (m_vTokens.empty()) return;
    if (bAtEnd()) {
        m_vTokens.pop_back();
        m_iCursor = iCountTokens();
    } else if (m_iCursor == 0) {
        // With nothing before the cursor the first token goes instead, and the cursor stays at 0.
        m_vTokens.erase(m_vTokens.begin());
    } else {
        // For "a + b" with the cursor at 2 the "+" goes and the cursor becomes 1, so it still
        // stands before "b".
        m_vTokens.erase(m_vTokens.begin() + (m_iCursor - 1));
        --m_iCursor;
    }
}

void C_FsEditText::vDeleteAfter() {
    if (m_vTokens.empty()) return;
    // Nothing follows the cursor at the end, so the last token is removed, as vDeleteBefore does
    // there.
    if (bAtEnd()) {
        m_vTokens.pop_back();
        m_iCursor = iCountTokens();
    } else {
        m_vTokens.erase(m_vTokens.begin() + m_iCursor);
    }
}

int C_FsEditText::iEditTokens(int iCode, const std::string& sToken) {
    switch (iCode) {
    case FS_TOKEN_DELETE_BEFORE: vDeleteBefore(); return 0;
    case FS_TOKEN_DELETE_AFTER: vDeleteAfter(); return 0;
    case KEY_HOME: vHome(); return 0;
    case KEY_END: vEnd(); return 0;
    case KEY_CTRL | KEY_LEFT: vLeft(); return 0;
    case KEY_CTRL | KEY_RIGHT: vRight(); return 0;
    default:
        bPlace(sToken);
        // A code that is neither DONE nor DIALOG is the operator key that ended a typed number. It
        // goes back to the caller, which feeds it in again once the guide knows the number.
        return iCode != FS_TOKEN_DONE && iCode != FS_TOKEN_DIALOG ? iCode : 0;
    }
}

void C_FsEditText::vFeedGuide(C_FsSyntaxGuide& rGuide, int iIsFormula) const {
    // Rebuilt from the start after a change instead of stepped back, because the guide has no
    // undo. Tokens after the cursor have no say in what may be placed.
    rGuide.vResetSyntaxGuide();
    for (int i = 0; i < m_iCursor; ++i) rGuide.vFeedSyntaxGuide(m_vTokens[static_cast<size_t>(i)], iIsFormula);
}

int iFsPaletteCursor() { return g_iFsPaletteCursor.load(); }
void vSetFsPaletteCursor(int i) { g_iFsPaletteCursor.store(i < 0 ? 0 : i > FS_ROW_FINISH ? FS_ROW_FINISH : i); }

namespace {

// The palette row whose hot key the key is; -1 when none.
int iFsRowOfKey(int iKey) {
    if (iKey <= 0) return -1;
    // FS_ROW_FINISH is outside the loop, so finishing has no hot key and is reached by ENTER on
    // that row.
    for (int i = 0; i < FS_ROW_FINISH; ++i)
        if (pGetFSKeyword(i)->wKeyCode == iKey) return i;
    return -1;
}

// Classifies the keyword's own text through the guide's function, so a palette operator and the
// same operator in a loaded text fall under the same permission.
C_FsSyntaxGuide::E_Class eFsOperatorClass(int iRow) {
    bool bCond = false;
    return C_FsSyntaxGuide::eClassOf(pGetFSKeyword(iRow)->szKeyword, bCond);
}

} // namespace

// sBuffer must come in empty. It grows by digits, ".", "#" and ",", and an accepted keyword
// completes it. A key that does not fit is ignored and the loop reads the next one. The guide does
// not change during the call, as the token is not part of the text yet.
int iKeyInToken(I_FsEditorUi& rUi, const C_FsSyntaxGuide& rGuide, int iPendingKey, std::string& sBuffer) {
    for (;;) {
        int iKey = iPendingKey ? iPendingKey : rUi.iReadKey();
        iPendingKey = 0;
        if (iKey >= 'a' && iKey <= 'z') iKey -= 32;
        if (iKey == KEY_ENTER) {
            int iRow = iFsPaletteCursor();
            if (iRow == FS_ROW_FINISH) return FS_TOKEN_FINISH;
            // ENTER becomes the hot key of the highlighted row and runs through the same checks as
            // if that key had been pressed.
            iKey = pGetFSKeyword(iRow)->wKeyCode;
        }
        const bool bOperand = rGuide.bAllows(C_FsSyntaxGuide::Operand);
        switch (iKey) {
        case KEY_LEFT:
        case KEY_RIGHT:
        case KEY_UP:
        case KEY_DOWN: {
            int iOld = iFsPaletteCursor(), iNew = iOld;
            int iCols = rUi.iPaletteColumns() > 0 ? rUi.iPaletteColumns() : 1;
            // Rounds up so that a partly filled last row counts. With 10 columns and a last index
            // of 71, (10 + 71) / 10 gives 8 rows; UP from index 5 then leads to 75, which is cut
            // to 71 below.
            int iRows = (iCols + FS_ROW_FINISH) / iCols;
            if (iKey == KEY_LEFT) iNew = (iOld + FS_KEYWORD_COUNT - 1) % FS_KEYWORD_COUNT;
            else if (iKey == KEY_RIGHT) iNew = (iOld + 1) % FS_KEYWORD_COUNT;
            else {
                int iRow = iOld / iCols, iCol = iOld % iCols;
                iRow = iKey == KEY_UP ? (iRow + iRows - 1) % iRows : (iRow + 1) % iRows;
                iNew = iRow * iCols + iCol;
                if (iNew > FS_ROW_FINISH) iNew = FS_ROW_FINISH;
            }
            vSetFsPaletteCursor(iNew);
            rUi.vPaletteMoved(iOld, iNew);
            continue;
        }
        case KEY_TAB:
            if (bFSIsNumberText(sBuffer.c_str())) return FS_TOKEN_DONE;
            continue;
        case KEY_BACKSPACE:
            // Typed characters go first; with an empty buffer the key means the previous token,
            // and that needs a confirmation.
            if (!sBuffer.empty()) {
                sBuffer.pop_back();
                rUi.vBufferChanged(sBuffer);
                continue;
            }
            if (rUi.bAskYesNo("刪除前一項?")) return FS_TOKEN_DELETE_BEFORE;
            continue;
        case KEY_DEL:
            if (!rUi.bAskYesNo("刪除此項?")) continue;
            if (!sBuffer.empty()) {
                sBuffer.pop_back();
                rUi.vBufferChanged(sBuffer);
                continue;
            }
            return FS_TOKEN_DELETE_AFTER;
        case KEY_END:
        case KEY_HOME:
        case KEY_CTRL | KEY_LEFT:
        // A half-typed token is dropped when the cursor moves, since it has no place at the new
        // position.
        case KEY_CTRL | KEY_RIGHT: sBuffer.clear(); return iKey;
        case KEY_F1: rUi.vShowHelp(); sBuffer.clear(); return FS_TOKEN_RESTART;
        case KEY_F2: sBuffer.clear(); return FS_TOKEN_RESTART;
        case KEY_ESC:
        case KEY_CLOSING:
            if (rUi.bAskAbandon()) {
                sBuffer.clear();
                return FS_TOKEN_ABANDON;
            }
            continue;
        default: break;
        }
        if ((iKey >= '0' && iKey <= '9') || iKey == '.') {
            if (!bOperand || sBuffer.size() >= 29) continue;
            // The dot needs plain digits before it: "12" accepts it, while an empty buffer, "3.5",
            // "5#" and "5,3" do not.
            if (iKey == '.' && !bFsAllDigits(sBuffer)) continue;
            sBuffer += static_cast<char>(iKey);
            rUi.vBufferChanged(sBuffer);
            continue;
        }
        if (iKey == '#') {
            if (!bOperand) continue;
            if (sBuffer.empty()) {
                int n = rUi.iAskBarsAgo();
                if (n < 1) continue;
                // Without typed digits the count comes from a question; with "5" already typed the
                // "#" just follows it. Either way the buffer reads "5#", and the digits after it
                // are parameters.
                sBuffer = std::to_string(n);
            } else if (!bFsAllDigits(sBuffer)) {
                continue;
            }
            if (sBuffer.size() >= 29) continue;
            sBuffer += '#';
            rUi.vBufferChanged(sBuffer);
            continue;
        }
        if (iKey == ',') {
            // A comma must follow a digit and cannot share a token with a decimal point, so
            // "12,,26" and "5#," cannot arise.
            if (!bOperand || sBuffer.empty() || !std::isdigit(static_cast<unsigned char>(sBuffer.back())) ||
                sBuffer.find('.') != std::string::npos || sBuffer.size() > 28)
                continue;
            sBuffer += ',';
            rUi.vBufferChanged(sBuffer);
            continue;
        }
        int iRow = iFsRowOfKey(iKey);
        if (iRow < 0) continue;
        if (iRow < FS_INDICATOR_ROWS) {
            if (!bOperand) continue;
            if (!sBuffer.empty() && !std::isdigit(static_cast<unsigned char>(sBuffer.back())) && sBuffer.back() != '#')
                continue;
            if (sBuffer.find('.') != std::string::npos) continue;
            // Parameters are counted after the "#", so the bars-ago number is not taken for one.
            // "5#12,26" leaves "12,26", one comma and so 2 parameters; "5#" leaves none.
            size_t uHash = sBuffer.rfind('#');
            std::string sNumbers = uHash == std::string::npos ? sBuffer : sBuffer.substr(uHash + 1);
            int iTyped = sNumbers.empty() ? 0 : 1;
            for (char c : sNumbers) iTyped += c == ',';
            int iNeed = iFSRequiredParams(iFSIndicatorType(iRow));
            if (iNeed < 0) iNeed = 1;
            const char* pszWord = pGetFSKeyword(iRow)->szKeyword;
            if (iTyped < iNeed) {
                // The dialog works on a copy, so a cancelled one leaves the typed text as it was.
                std::string s = sBuffer;
                if (!rUi.bParameterDialog(iRow, s)) continue;
                if (s.size() + std::strlen(pszWord) >= FS_TOKEN_BUFFER) continue;
                sBuffer = s + pszWord;
                return FS_TOKEN_DIALOG;
            }
            // The size test keeps one byte for the terminating zero, because vSetText later reads
            // the token back into a buffer of FS_TOKEN_BUFFER bytes.
            if (sBuffer.size() + std::strlen(pszWord) >= FS_TOKEN_BUFFER) continue;
            sBuffer += pszWord;
            return FS_TOKEN_DONE;
        }
        if (iRow == FS_ROW_FORM || iRow == FS_ROW_COND) {
            bool bForm = iRow == FS_ROW_FORM;
            if (!rGuide.bAllows(bForm ? C_FsSyntaxGuide::Operand : C_FsSyntaxGuide::CondRef)) continue;
            // A reference takes at most a bars-ago part and no parameters. With "3#" typed and
            // index 4 picked the token becomes "3#COND5".
            if (!sBuffer.empty() && sBuffer.back() != '#') continue;
            if (sBuffer.size() > 23) continue;
            int iPicked = rUi.iPickReference(bForm ? 1 : 0);
            if (iPicked < 0) continue;
            sBuffer += bForm ? "FORM" : "COND";
            sBuffer += std::to_string(iPicked + 1);
            return FS_TOKEN_DONE;
        }
        if (iRow >= FS_ROW_FIRST_OPERATOR && iRow <= FS_ROW_LAST_OPERATOR) {
            if (!sBuffer.empty()) {
                // The number has to enter the text before the operator can be judged, so the key
                // itself is the completion code. It returns as iPendingKey on the next call, with
                // the buffer empty, and is then tested against the new guide.
                if (bFSIsNumberText(sBuffer.c_str())) return iKey;
                continue;
            }
            if (!rGuide.bAllows(eFsOperatorClass(iRow))) continue;
            sBuffer = pGetFSKeyword(iRow)->szKeyword;
            return FS_TOKEN_DONE;
        }
    }
}

bool bRunFormulaEdit(I_FsEditorUi& rUi, int iIndex, int iKind, const std::string& sPeriod, C_FsEditText& rText,
                     bool& bRestart) {
    bRestart = false;
    C_FsSyntaxGuide tGuide;
    rText.vFeedGuide(tGuide, iKind);
    int iPending = 0;
    for (;;) {
        std::string sBuffer;
        int iCode = iKeyInToken(rUi, tGuide, iPending, sBuffer);
        iPending = 0;
        switch (iCode) {
        case FS_TOKEN_FINISH:
            // A token still being typed is added first; when it does not fit, editing goes on.
            if (!sBuffer.empty() && !rText.bPlace(sBuffer)) break;
            return bSaveEditedFormula(iIndex, iKind, sPeriod + rText.sText());
        case FS_TOKEN_ABANDON: return false;
        case FS_TOKEN_RESTART: bRestart = true; return false;
        default: iPending = rText.iEditTokens(iCode, sBuffer); break;
        }
        rText.vFeedGuide(tGuide, iKind);
        // An empty buffer tells the screen that the text has changed and must be drawn again.
        rUi.vBufferChanged(std::string());
    }
}

bool bSaveEditedFormula(int iIndex, int iKind, const std::string& sLine) {
    if (iIndex < 0 || iIndex > 99) return false;
    // Nothing else is touched unless the line was written, so a failed write leaves the result
    // flags standing for the old formula.
    if (!bWriteFormulaLine(sLine, iIndex, iKind)) return false;
    for (int iDay = 0; iDay < 2; ++iDay) {
        vLoadRegFile(iDay);
        T_FSRegFile& r = rFSRegTable(iDay);
        // For index 4 and formulas, entry 4 loses its formula flag and keeps its condition flag,
        // while entries 5 to 99 lose both. For index 99 the loop below does not run.
        if (iKind) r.aEntries[iIndex].iFormula = 0;
        else r.aEntries[iIndex].iCondition = 0;
        for (int i = iIndex + 1; i < 100; ++i) r.aEntries[i].iFormula = r.aEntries[i].iCondition = 0;
        vWriteRegFile(iDay);
    }
    // Runs after the line and both tables are written. The line is stored by now, so the answer is
    // true whatever the conversion returns.
    bConvertAll(0);
    return true;
}
