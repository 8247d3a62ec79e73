/*
 * Compiles the text of a decision's conditions into postfix code. C_Decision::bSetConditionText
 * feeds the conditions in turn to one parser; TokenScanner cuts the text into tokens, and the
 * recursive descent under iParse reads them with one token of lookahead in m_iToken and its text
 * in m_sValue. Code of the condition itself goes through vEmit, while call arguments collect in
 * vParamCode until vFinishCall attaches them to a function entry. Syntax errors and refusals are
 * recorded in m_tError and leave the descent as a thrown T_Stop, which iParse catches.
 * bSetVariables comes first, since it resets the whole result.
 */
#include "formula/ConditionParser.h"

#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// ---- scanner ------------------------------------------------------------

namespace {
bool bCondDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool bCondLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool bCondEqualNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}
}  // namespace

void TokenScanner::vSetInput(const std::string& sText) {
    m_sInput = sText;
    m_uPos = 0;
    m_iLine = 1;
    m_iColumn = 0;
}

// Returns the next token with its text in sValue, kTokEnd at a ';' or the end of the input, and -1
// for a token longer than kMaxToken. Inside the loop, -2 means that nothing was recognised and the
// scan goes on.
int TokenScanner::iScan(std::string& sValue) {
    sValue.clear();
    const std::string& s = m_sInput;
    const size_t n = s.size();
    // Reads past the end give 0, which is in no character class, so the lookaheads below need no
    // bounds check of their own.
    auto at = [&](size_t i) -> unsigned char { return i < n ? static_cast<unsigned char>(s[i]) : 0; };
    while (m_uPos < n) {
        const size_t p = m_uPos;
        const unsigned char c = at(p);
        size_t uLen = 0;
        int iTok = -2;
        if (c == '\r' || c == '\n') {
            size_t q = p;
            while (at(q) == '\r') ++q;
            if (at(q) == '\n' && q < n) {
                m_uPos = q + 1;
                ++m_iLine;
                m_iColumn = 0;
                continue;
            }
            uLen = 1;  // a lone carriage return: skipped
        } else if (c == ' ' || c == '\t') {
            uLen = 1;
        } else if (bCondDigit(c) || ((c == '-' || c == '.') && (bCondDigit(at(p + 1)) || (c == '-' && at(p + 1) == '.' && bCondDigit(at(p + 2)))))) {
            // A minus sign directly before the digits belongs to the number: "-1.5" and "-.5" are
            // one token each, "- 1.5" is two. The point is taken only with a digit after it, so
            // "12." gives 12 and then '.'.
            size_t q = p;
            if (at(q) == '-') ++q;
            while (bCondDigit(at(q))) ++q;
            if (at(q) == '.' && bCondDigit(at(q + 1))) {
                ++q;
                while (bCondDigit(at(q))) ++q;
            }
            uLen = q - p;
            iTok = kTokNumber;
        } else if (bCondLetter(c) || c == '_') {
            size_t q = p + 1;
            while (bCondLetter(at(q)) || bCondDigit(at(q)) || at(q) == '_') ++q;
            uLen = q - p;
            iTok = kTokIdent;
        } else if (c == '$' && (bCondLetter(at(p + 1)) || bCondDigit(at(p + 1)))) {
            // An underscore ends the name here, unlike in an identifier, so text cannot spell the
            // "$V_0000" names that vAFactor makes.
            size_t q = p + 1;
            while (bCondLetter(at(q)) || bCondDigit(at(q))) ++q;
            uLen = q - p;
            iTok = kTokVar;
        } else if (c == '"') {
            size_t q = p + 1;
            while (q < n && at(q) != '"' && at(q) != '\n' && at(q) != 0) ++q;
            if (q < n && at(q) == '"' && q > p + 1) {
                // The token text keeps both quotes; an empty or unclosed string does not get here.
                uLen = q + 1 - p;
                iTok = kTokString;
            } else {
                uLen = 1;  // no string here: the quote is skipped
            }
        } else {
            static const struct { char a, b; int iTok; } kPairs[] = {
                {'=', '=', kTokEq}, {'<', '=', kTokLe}, {'>', '=', kTokGe},
                {'!', '=', kTokNe}, {'&', '&', kTokAnd}, {'|', '|', kTokOr}};
            for (const auto& k : kPairs)
                if (c == static_cast<unsigned char>(k.a) && at(p + 1) == static_cast<unsigned char>(k.b)) {
                    uLen = 2;
                    iTok = k.iTok;
                    break;
                }
            if (iTok == -2) {
                uLen = 1;
                // strchr also finds the terminating zero of its list, hence the test for a zero
                // byte.
                if (std::strchr("!%()*+,-./<>", c) && c != 0) iTok = c;
                else if (c == ';') iTok = kTokEnd;
            }
        }
        m_uPos = p + uLen;
        m_iColumn += static_cast<int>(uLen);
        if (iTok == -2) continue;
        if (uLen > kMaxToken) return -1;
        sValue.assign(s, p, uLen);
        return iTok;
    }
    return kTokEnd;
}

// ---- parser -------------------------------------------------------------

namespace N_Analyser {

bool C_Editor_Parser::bSetVariables(const std::vector<T_DecisionVariable>& v) {
    m_tResult = C_ConditionParseResult();
    m_tResult.vVariables = v;
    for (size_t i = 0; i < v.size(); ++i) m_tResult.mVariables.emplace(v[i].sName, static_cast<int>(i));
    return true;
}

bool C_Editor_Parser::bWriteText(const std::string& sText) {
    m_bError = false;
    m_bMore = true;
    // The variables and the counter for anonymous ones stay, so texts compiled in turn share one
    // variable list.
    m_tResult.vExpressions.clear();
    m_tResult.vCurrent.clear();
    m_tResult.vParamCode.clear();
    m_tResult.vFunctions.clear();
    // The added ';' closes the last statement even when the text lacks one; an empty statement
    // adds no expression.
    m_tScanner.vSetInput(sText + ";\r\n");
    return true;
}

bool C_Editor_Parser::bParseFile() {
    try {
        while (m_bMore) iParse();
    } catch (const std::bad_alloc&) {
        // Out of memory ends this compile, not the process.
        m_sValue.clear();
        vReportError("記憶體不足");
        m_bMore = false;
    }
    // m_bError is not cleared between statements, so one bad statement fails the whole text.
    return !m_bError;
}

int C_Editor_Parser::iReadToken() {
    m_iStartLine = m_tScanner.iLine();
    m_iStartColumn = m_tScanner.iColumn();
    const size_t uBefore = m_tScanner.uPosition();
    int iTok = m_tScanner.iScan(m_sValue);
    // An unmoved position means the input is used up; this is the normal end of the loop in
    // bParseFile.
    if (m_tScanner.uPosition() == uBefore) m_bMore = false;
    if (iTok < 0) {
        // A token too long for the value: refused, and the rest of the text with it.
        m_sValue.resize(TokenScanner::kMaxToken);
        vReportError("符號太長");
        m_bMore = false;
        iTok = kTokEnd;
    }
    return iTok;
}

void C_Editor_Parser::vReportSyntaxError() {
    m_tError.vSet(m_iStartLine, m_iStartColumn, m_sValue, "");
    m_bError = true;
}

void C_Editor_Parser::vReportError(const std::string& sDetail) {
    std::string s = sDetail;
    if (s.size() > kMaxDetail) s.resize(kMaxDetail);
    m_tError.vSet(m_iStartLine, m_iStartColumn, m_sValue, s);
    m_bError = true;
}

void C_Editor_Parser::vNext() { m_iToken = iReadToken(); }

void C_Editor_Parser::vSyntax() {
    ++m_iErrors;
    vReportSyntaxError();
    throw T_Stop{1};
}

void C_Editor_Parser::vAction(const std::string& sDetail) {
    vReportError(sDetail);
    throw T_Stop{0};
}

// Compiles one statement. The return value is the stop code, and a refusal by vAction gives 0 just
// like success, so the outcome has to be read from m_bError.
int C_Editor_Parser::iParse() {
    m_iDepth = 0;
    m_tResult.vCurrent.clear();
    m_tResult.vParamCode.clear();
    try {
        vNext();
        if (m_iToken == kTokEnd) return 0;
        vExpr(0);
        if (m_iToken != kTokEnd) vSyntax();
        m_tResult.vExpressions.push_back(m_tResult.vCurrent);
        m_tResult.vCurrent.clear();
        return 0;
    } catch (const T_Stop& s) {
        // The rest of a statement that an action refused is dropped, so the
        // message names that refusal rather than what follows it.
        if (s.iCode == 0)
            while (m_bMore && m_iToken != kTokEnd) m_iToken = iReadToken();
        return s.iCode;
    }
}

namespace {
// A higher iLevel binds tighter; cCode is what goes into the compiled operator.
struct T_CondBinary {
    int iToken;
    int iLevel;
    uint8_t cCode;
};
constexpr T_CondBinary kCondBinaries[] = {
    {kTokOr, 0, kDecOpOr},   {kTokAnd, 1, kDecOpAnd}, {kTokEq, 2, kDecOpEq}, {kTokNe, 2, kDecOpNe},
    {'<', 3, '<'},           {'>', 3, '>'},           {kTokLe, 3, kDecOpLe}, {kTokGe, 3, kDecOpGe},
    {'+', 4, '+'},           {'-', 4, '-'},           {'*', 5, '*'},         {'/', 5, '/'},
    {'%', 5, '%'}};
const T_CondBinary* pCondBinary(int iToken) {
    for (const T_CondBinary& b : kCondBinaries)
        if (b.iToken == iToken) return &b;
    return nullptr;
}
}  // namespace

// Every nested parse step counts against the depth limit, so a deep text
// fails the statement instead of the stack.
struct C_Editor_Parser::T_DepthGuard {
    explicit T_DepthGuard(C_Editor_Parser& p) : m_p(p) {
        if (++m_p.m_iDepth > kMaxDepth) {
            // A constructor that throws gets no destructor call, so the count is taken back here.
            --m_p.m_iDepth;
            ++m_p.m_iErrors;
            m_p.vReportSyntaxError();
            throw T_Stop{2};
        }
    }
    ~T_DepthGuard() { --m_p.m_iDepth; }
    C_Editor_Parser& m_p;
};

// Precedence climbing over left-associative levels, "||" lowest.
void C_Editor_Parser::vExpr(int iLevel) {
    T_DepthGuard g(*this);
    vUnary();
    for (;;) {
        const T_CondBinary* b = pCondBinary(m_iToken);
        if (!b || b->iLevel < iLevel) return;
        vNext();
        // The right side takes only tighter operators, which makes equal levels group to the left:
        // 8 - 3 - 2 becomes 8 3 - 2 -, and 1 + 2 * 3 becomes 1 2 3 * +.
        vExpr(b->iLevel + 1);
        vEmit(T_DecisionCode::tOperator(b->cCode));
    }
}

// A "-" sign negates its operand; a "+" sign is nothing.
void C_Editor_Parser::vUnary() {
    T_DepthGuard g(*this);
    if (m_iToken == '+' || m_iToken == '-') {
        const bool bMinus = m_iToken == '-';
        vNext();
        vUnary();
        // The operand is already emitted, so -$A becomes $A -1 *. A signed literal such as -5
        // comes from the scanner as one number and does not pass here.
        if (bMinus) {
            vEmit(T_DecisionCode::tNumber(-1.0));
            vEmit(T_DecisionCode::tOperator('*'));
        }
        return;
    }
    vPrimary();
}

bool C_Editor_Parser::bVariable(const std::string& sName, uint16_t& wPos) {
    auto it = m_tResult.mVariables.find(sName);
    if (it == m_tResult.mVariables.end()) return false;
    wPos = static_cast<uint16_t>(it->second);
    return true;
}

void C_Editor_Parser::vPrimary() {
    switch (m_iToken) {
    case kTokNumber:
        vEmit(T_DecisionCode::tNumber(std::atof(m_sValue.c_str())));
        vNext();
        return;
    case kTokVar: {
        uint16_t w = 0;
        if (!bVariable(m_sValue, w)) vAction("此變數名稱未定義[" + m_sValue + "]!!");
        vEmit(T_DecisionCode::tVariable(w));
        vNext();
        return;
    }
    case '(':
        vNext();
        vExpr(0);
        if (m_iToken != ')') vSyntax();
        vNext();
        return;
    case kTokIdent:
    case kTokString: {
        // Copied, because vNext overwrites m_sValue.
        const std::string sName = m_sValue;
        vNext();
        vCall(sName);
        return;
    }
    default:
        vSyntax();
    }
}

// Handles what follows a name: group.function, with or without an argument list, compiles to a
// call, while a name without a function is refused at the end. Without parentheses dec.amount and
// dec.fund become builtins 0 and 1; dec.amount() takes the ordinary call path.
void C_Editor_Parser::vCall(const std::string& sName) {
    if (m_iToken == '.') {
        vNext();
        if (m_iToken != kTokIdent && m_iToken != kTokString) vSyntax();
        const std::string sFunction = m_sValue;
        vNext();
        if (m_iToken == '(') {
            vNext();
            if (m_iToken != ')') vArgs();
            if (m_iToken != ')') vSyntax();
            vFinishCall(sName, sFunction);
            vNext();
            return;
        }
        if (bCondEqualNoCase(sName, "dec")) {
            if (bCondEqualNoCase(sFunction, "amount")) vEmit(T_DecisionCode::tBuiltin(0));
            else if (bCondEqualNoCase(sFunction, "fund")) vEmit(T_DecisionCode::tBuiltin(1));
            else vAction("公用群組[" + sName + "] 沒有[" + sFunction + "]函式!!");
            return;
        }
        vFinishCall(sName, sFunction);
        return;
    }
    if (m_iToken == '(') {
        vNext();
        if (m_iToken != ')') vArgs();
        if (m_iToken != ')') vSyntax();
        vNext();
    }
    vAction("[" + sName + "]不屬於任何FMA!!");
}

// The emitted index counts within vFunctions of the current text, so a condition's code and its
// function list belong together. Clearing vParamCode lets the next call start empty; one buffer is
// enough because vAFactor refuses calls inside arguments.
void C_Editor_Parser::vFinishCall(const std::string& sGroup, const std::string& sFunction) {
    T_DecisionFunction f;
    f.GroupName = sGroup;
    f.Function = sFunction;
    f.vParamCode = m_tResult.vParamCode;
    m_tResult.vFunctions.push_back(std::move(f));
    vEmit(T_DecisionCode::tFunction(static_cast<uint16_t>(m_tResult.vFunctions.size() - 1)));
    m_tResult.vParamCode.clear();
}

void C_Editor_Parser::vArgs() {
    T_DepthGuard g(*this);
    vArg();
    while (m_iToken == ',') {
        vNext();
        const size_t uStart = m_tResult.vParamCode.size();
        vArg();
        vInsertSeparator(uStart);
    }
}

// The separator goes before the shortest tail that is one whole operand:
// the code of the argument just read.
void C_Editor_Parser::vInsertSeparator(size_t uArgStart) {
    // Walks back counting the operands still needed: an operator asks for one more, an operand
    // settles one. For $A, $B + 1 the code is $A $B $V_0000 +; the need goes 2, 1, 0 and stops at
    // $B, giving $A separator $B $V_0000 +.
    std::vector<T_DecisionCode>& v = m_tResult.vParamCode;
    size_t i = v.size();
    int iNeed = 1;
    while (i > 0 && iNeed > 0) {
        --i;
        if (v[i].cKind == kDecCodeOperator) ++iNeed;
        else if (v[i].cKind != kDecCodeSeparator) --iNeed;
    }
    if (iNeed > 0) i = uArgStart;
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(i), T_DecisionCode::tSeparator());
}

// Arguments have their own small grammar: arithmetic only, written to vParamCode. A comparison or
// logical operator ends the argument and then fails the caller's check for ')'.
void C_Editor_Parser::vArg() {
    vATerm();
    while (m_iToken == '+' || m_iToken == '-') {
        const uint8_t c = static_cast<uint8_t>(m_iToken);
        vNext();
        vATerm();
        m_tResult.vParamCode.push_back(T_DecisionCode::tOperator(c));
    }
}

void C_Editor_Parser::vATerm() {
    vAFactor();
    while (m_iToken == '*' || m_iToken == '/' || m_iToken == '%') {
        const uint8_t c = static_cast<uint8_t>(m_iToken);
        vNext();
        vAFactor();
        m_tResult.vParamCode.push_back(T_DecisionCode::tOperator(c));
    }
}

void C_Editor_Parser::vAFactor() {
    T_DepthGuard g(*this);
    switch (m_iToken) {
    case kTokNumber: {
        char sz[16];
        // A literal in an argument becomes a variable: with the counter at 0, the arguments 5, 10
        // become $V_0000 = 5 and $V_0001 = 10. If the list already holds the name from an earlier
        // compile, its slot just gets the new value.
        std::snprintf(sz, sizeof sz, "$V_%04d", m_tResult.iAnonymous++);
        const double d = std::atof(m_sValue.c_str());
        uint16_t w = 0;
        if (bVariable(sz, w)) {
            m_tResult.vVariables[w].dValue = d;
        } else {
            w = static_cast<uint16_t>(m_tResult.vVariables.size());
            m_tResult.vVariables.push_back({sz, d});
            m_tResult.mVariables.emplace(sz, w);
        }
        m_tResult.vParamCode.push_back(T_DecisionCode::tVariable(w));
        vNext();
        return;
    }
    case kTokVar: {
        uint16_t w = 0;
        if (!bVariable(m_sValue, w)) vAction("此變數名稱未定義[" + m_sValue + "]!!");
        m_tResult.vParamCode.push_back(T_DecisionCode::tVariable(w));
        vNext();
        return;
    }
    case '(':
        vNext();
        vArgs();
        if (m_iToken != ')') vSyntax();
        vNext();
        return;
    case kTokIdent: {
        const std::string sFirst = m_sValue;
        vNext();
        vArgCallError(sFirst);
        return;
    }
    default:
        vSyntax();
    }
}

// Reads the whole call before refusing it, so the message can name both parts, as in [a.b]. It
// leaves by a throw on every path.
void C_Editor_Parser::vArgCallError(const std::string& sFirst) {
    std::string sDetail = "[" + sFirst + "]錯誤的定義!!";
    if (m_iToken == '.') {
        vNext();
        if (m_iToken != kTokIdent) vSyntax();
        sDetail = "[" + sFirst + "." + m_sValue + "]錯誤的定義!!";
        vNext();
    }
    if (m_iToken == '(') {
        vNext();
        if (m_iToken != ')') vArgs();
        if (m_iToken != ')') vSyntax();
        vNext();
    }
    vAction(sDetail);
}

}  // namespace N_Analyser

// ---- compiling a decision's conditions ------------------------------------

bool C_Decision::bSetConditionText(int iPos, const std::string& sText) {
    if (iPos < 0 || iPos >= static_cast<int>(vConditions.size())) return false;
    m_sLastError.clear();
    // One parser serves all conditions, since they share the variable list and the numbering of
    // literals. A change in one text can shift the $V_ numbers of the later ones, so every
    // condition is compiled again, not just the one at iPos.
    N_Analyser::C_Editor_Parser parser;
    parser.bSetVariables(vVariables);
    vConditions[static_cast<size_t>(iPos)].Text = sText;
    for (T_DecisionCondition& c : vConditions) {
        parser.bWriteText(c.Text);
        if (!parser.bParseFile()) {
            m_sLastError = parser.pGetSyntaxError()->what();
            return false;
        }
        // A condition is exactly one statement: "$A > 1; $B > 2" yields two expressions and empty
        // text yields none, and either fails the whole call.
        if (parser.rResult().vExpressions.size() != 1) {
            m_sLastError = parser.rResult().vExpressions.empty() ? "沒有條件式" : "條件式多於一個";
            return false;
        }
        c.vLogical = parser.rResult().vExpressions[0];
        c.vFunctions = parser.rResult().vFunctions;
    }
    vVariables = parser.rResult().vVariables;
    // Second of the UTC day. The second modulo keeps a time before 1970 in range: -1 gives 86399.
    const long lSeconds = static_cast<long>(((N_Platform::llGetUnixTime() % 86400) + 86400) % 86400);
    char sz[32];
    // Position in hex, then the second in decimal: position 10 at second 3661 gives "C0A03661".
    std::snprintf(sz, sizeof sz, "C%02X%05ld", static_cast<unsigned>(iPos), lSeconds);
    T_DecisionCondition& c = vConditions[static_cast<size_t>(iPos)];
    c.Function_ID = sz;
    c.Name = "條件" + std::to_string(iPos + 1);
    c.Modify_Time = static_cast<int32_t>(lSeconds);
    return true;
}
