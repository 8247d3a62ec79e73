#pragma once
// The condition language of decisions: a scanner and a precedence parser
// over an in-memory copy of the text (no temporary file, no state shared
// between parsers, so each screen's thread may compile on its own).
#include "formula/Decision.h"
#include "foundation/Exception.h"

#include <map>
#include <string>
#include <vector>

enum : int {
    kTokEnd = 0, kTokNumber = 258, kTokIdent = 259, kTokVar = 260, kTokString = 261,
    kTokEq = 262, kTokLe = 263, kTokGe = 264, kTokNe = 265, kTokAnd = 266, kTokOr = 267
};

// What a parse builds.
struct C_ConditionParseResult {
    std::vector<std::vector<T_DecisionCode>> vExpressions;
    std::vector<T_DecisionCode> vCurrent;
    std::vector<T_DecisionCode> vParamCode;
    std::vector<T_DecisionFunction> vFunctions;
    std::vector<T_DecisionVariable> vVariables;
    std::map<std::string, int> mVariables;
    int iAnonymous = 0;
};

class TokenScanner {
public:
    // Longer token texts are refused (the scan answers -1).
    static constexpr size_t kMaxToken = 123;

    void vSetInput(const std::string& sText);
    // One token: its number, 0 at ";" or the end; -1 for a token too long.
    int iScan(std::string& sValue);
    int iLine() const { return m_iLine; }
    int iColumn() const { return m_iColumn; }
    size_t uPosition() const { return m_uPos; }

private:
    std::string m_sInput;
    size_t m_uPos = 0;
    int m_iLine = 1;
    int m_iColumn = 0;
};

namespace N_Analyser {

class C_Editor_Parser {
public:
    // Parse steps nested beyond this depth fail the statement (result 2).
    static constexpr int kMaxDepth = 10000;
    static constexpr size_t kMaxDetail = 127;

    C_Editor_Parser() = default;
    virtual ~C_Editor_Parser() = default;

    bool bSetVariables(const std::vector<T_DecisionVariable>& v);
    bool bWriteText(const std::string& sText);
    bool bParseFile();
    int iParse();

    virtual void vReportSyntaxError();
    virtual int iReadToken();
    virtual void vReportError(const std::string& sDetail);
    virtual const NPlatform::ESyntaxError* pGetSyntaxError() const { return &m_tError; }

    bool bError() const { return m_bError; }
    int iErrorCount() const { return m_iErrors; }
    const C_ConditionParseResult& rResult() const { return m_tResult; }

private:
    struct T_Stop {
        int iCode;
    };
    void vNext();
    void vSyntax();
    void vAction(const std::string& sDetail);
    struct T_DepthGuard;
    void vExpr(int iLevel);
    void vUnary();
    void vPrimary();
    void vCall(const std::string& sName);
    void vFinishCall(const std::string& sGroup, const std::string& sFunction);
    void vArgs();
    void vArg();
    void vATerm();
    void vAFactor();
    void vArgCallError(const std::string& sFirst);
    bool bVariable(const std::string& sName, uint16_t& wPos);
    void vInsertSeparator(size_t uArgStart);
    void vEmit(const T_DecisionCode& c) { m_tResult.vCurrent.push_back(c); }

    TokenScanner m_tScanner;
    C_ConditionParseResult m_tResult;
    NPlatform::ESyntaxError m_tError;
    int m_iToken = 0;
    std::string m_sValue;
    int m_iStartLine = 1;
    int m_iStartColumn = 0;
    int m_iErrors = 0;
    int m_iDepth = 0;
    bool m_bError = false;
    bool m_bMore = true;
};

}  // namespace N_Analyser
