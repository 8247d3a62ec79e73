#pragma once
// The formula and condition editor: items are picked from a palette of the
// keyword table by hot keys, numbers typed, and a syntax guide refuses every
// key that cannot follow the tokens before the cursor.
#include <string>
#include <vector>

// Which classes of token may come next.
class C_FsSyntaxGuide {
public:
    enum E_Class { Operand, Open, Close, Question, Colon, Arithmetic, Comparison, Logical, CondRef, ClassCount };
    C_FsSyntaxGuide() { vResetSyntaxGuide(); }
    void vResetSyntaxGuide();
    // Classifies the token and steps; iIsFormula 1 refuses comparisons
    // outside parentheses.
    void vFeedSyntaxGuide(const std::string& sToken, int iIsFormula);
    // "(" and "?" are refused once 20 are open.
    bool bAllows(E_Class e) const;
    int iDepth() const { return m_iDepth; }
    static E_Class eClassOf(const std::string& sToken, bool& bConditionOperand);

private:
    void vStepSyntaxGuide(E_Class e, bool bConditionOperand, int iIsFormula);
    void vResetSyntaxFlags();
    bool m_abAllow[ClassCount] = {};
    int m_iDepth = 0, m_iQuestions = 0;
    bool m_bLogical = false, m_bLastComparison = false;
    std::vector<int> m_vQuestionsAtOpen, m_vComparisonAtOpen, m_vDepthAtQuestion;
};

// [digits "#"] "COND" (any case) and a number 1-99.
bool bIsConditionRef(const std::string& sToken);

// The expression as tokens and a cursor (the tokens before it).
class C_FsEditText {
public:
    static constexpr size_t MAX_TEXT = 508;
    void vSetText(const std::string& sText);
    std::string sText() const;
    const std::vector<std::string>& vTokens() const { return m_vTokens; }
    int iCountTokens() const { return static_cast<int>(m_vTokens.size()); }
    // The cursor: the number of tokens before it.
    int iTokensBefore() const { return m_iCursor; }
    bool bAtEnd() const { return m_iCursor == iCountTokens(); }
    // At the end the token is appended; in the middle it replaces the token
    // after the cursor, and the cursor moves past it. False (nothing
    // changed) when the text would pass 508 bytes.
    bool bPlace(const std::string& sToken);
    void vDeleteBefore(); // BACKSPACE
    void vDeleteAfter();  // DEL
    void vHome() { m_iCursor = 0; }
    void vEnd() { m_iCursor = iCountTokens(); }
    void vLeft() { if (m_iCursor > 0) --m_iCursor; }
    void vRight() { if (!bAtEnd()) ++m_iCursor; }
    // One completion code of token entry applied to the text: a completed
    // token (0, 8855, or an operator key that completed a number) placed at
    // the cursor, a token deleted before (8) or after (142) it, the cursor
    // moved (HOME, END, Ctrl+LEFT, Ctrl+RIGHT). Answers the operator key that
    // token entry must take again, else 0.
    int iEditTokens(int iCode, const std::string& sToken);
    // The guide fed with the tokens before the cursor.
    void vFeedGuide(C_FsSyntaxGuide& rGuide, int iIsFormula) const;

private:
    std::vector<std::string> m_vTokens;
    int m_iCursor = 0;
};

// What token entry asks of the screen; the editor's screen implements it,
// tests fake it.
class I_FsEditorUi {
public:
    virtual ~I_FsEditorUi() = default;
    virtual int iReadKey() = 0;
    virtual int iAskBarsAgo() = 0;                                   // -1 none
    virtual bool bParameterDialog(int iKeywordRow, std::string& sNumbers) = 0;
    virtual int iPickReference(int iKind) = 0;                       // index or -1
    virtual bool bAskYesNo(const std::string& sQuestion) = 0;
    virtual bool bAskAbandon() = 0;
    virtual void vShowHelp() = 0;
    virtual void vPaletteMoved(int iOld, int iNew) = 0;
    virtual void vBufferChanged(const std::string& sBuffer) = 0;
    virtual int iPaletteColumns() = 0;
};

// Completion codes of token entry besides an operator key.
constexpr int FS_TOKEN_DONE = 0;
constexpr int FS_TOKEN_DIALOG = 8855;
constexpr int FS_TOKEN_FINISH = 13;
constexpr int FS_TOKEN_ABANDON = 27;
constexpr int FS_TOKEN_RESTART = 145;
constexpr int FS_TOKEN_DELETE_BEFORE = 8;
constexpr int FS_TOKEN_DELETE_AFTER = 142;

// The palette cursor, kept for the run.
int iFsPaletteCursor();
void vSetFsPaletteCursor(int i);

// Reads keys into the token buffer until a completion code; a pending key
// (an operator that completed a number) is handled first.
int iKeyInToken(I_FsEditorUi& rUi, const C_FsSyntaxGuide& rGuide, int iPendingKey, std::string& sBuffer);

// The editing loop over a text with its period code; true when saved.
// iIndex 0-99, iKind 1 formulas, 0 conditions.
bool bRunFormulaEdit(I_FsEditorUi& rUi, int iIndex, int iKind, const std::string& sPeriod, C_FsEditText& rText,
                     bool& bRestart);

// Writes the line and clears the REG flags it invalidates: this index's
// flag of the kind and both flags of every later index, in both days'
// tables; then the formula platform's conversion runs.
bool bSaveEditedFormula(int iIndex, int iKind, const std::string& sLine);

// The editor on the calling screen.
void vEditFormula(int iIndex, int iKind);
