/*
 * Turns formula source text into numbered items for a CFmaBuilder. The scanner takes the longest
 * pattern that matches at the current position, in a normal or a bracket state, and the
 * recursive-descent parser keeps one token of look-ahead and sends the operands of a binary
 * operator before the operator itself. bOpenSource or vOpenText must supply the text before bRun,
 * which parses statement after statement on a worker thread with a large stack until m_bRunning is
 * cleared. Errors go to m_error: a syntax error also unwinds its statement by exception, while a
 * refused item lets the statement parse on.
 */
#include "formula/FmaCompiler.h"

#include <pthread.h>

#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>

#include "formula/FmaBuilder.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

namespace NPlatform {

namespace {

bool bFcDigit(char c) { return c >= '0' && c <= '9'; }
bool bFcAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool bFcAlnum(char c) { return bFcAlpha(c) || bFcDigit(c); }

// Lengths of the shared patterns at position p (0 when they do not match).
size_t uFcDigits(const std::string& s, size_t p) {
    // p may equal s.size(): the bound is tested before the character is read, so a caller can pass
    // the position just past a matched character and gets 0 at the end of the text.
    size_t n = 0;
    while (p + n < s.size() && bFcDigit(s[p + n])) ++n;
    return n;
}
size_t uFcString(const std::string& s, size_t p) {
    // The length counts both quotes, so "MA" gives 4 and the quotes stay in the token text. A line
    // break or the end of the text before the closing quote gives 0, and no character escapes a
    // quote.
    if (s[p] != '"') return 0;
    for (size_t i = p + 1; i < s.size(); ++i) {
        if (s[i] == '\n') return 0;
        if (s[i] == '"') return i - p + 1;
    }
    return 0;
}
size_t uFcLineBreak(const std::string& s, size_t p) {
    // Any run of \r before a \n belongs to one break, so \r\r\n gives 3. A \r with no \n behind
    // the run gives 0.
    size_t i = p;
    while (i < s.size() && s[i] == '\r') ++i;
    return i < s.size() && s[i] == '\n' ? i - p + 1 : 0;
}
size_t uFcBlanks(const std::string& s, size_t p) {
    size_t i = p;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return i - p;
}
// digits; digits "." digits; "." digits
size_t uFcNumber(const std::string& s, size_t p) {
    // "12.5" gives 2 + 1 + 1 = 4 and ".5" gives 2. "12." gives only 2, because a point without
    // digits after it is left for the next token.
    const size_t d = uFcDigits(s, p);
    if (d > 0) {
        if (p + d < s.size() && s[p + d] == '.') {
            const size_t f = uFcDigits(s, p + d + 1);
            if (f > 0) return d + 1 + f;
        }
        return d;
    }
    if (s[p] == '.') {
        const size_t f = uFcDigits(s, p + 1);
        if (f > 0) return 1 + f;
    }
    return 0;
}

// Longest match, the earlier row on a tie.
int iFcPick(const size_t* pLen, int n) {
    // The result is -1 only when every length is 0. Both scanner states set len[kAny] to 1, so
    // they get a valid row and each pass moves on by at least one byte.
    int best = -1;
    for (int i = 0; i < n; ++i)
        if (pLen[i] > 0 && (best < 0 || pLen[i] > pLen[best])) best = i;
    return best;
}

// The exception that unwinds a parse after its error was recorded.
struct SFcAbort {};

}  // namespace

void MyScanner::vAdvance(size_t n, bool bColumn) {
    // The column counts bytes, so a two-byte Big5 character moves it by two. Line breaks pass
    // false because their caller sets the column to 0 itself.
    m_uPos += n;
    if (bColumn) m_iColumn += static_cast<int>(n);
}

void MyScanner::vToken(size_t n) {
    // Reads the text at m_uPos, so it must run before vAdvance. Only the stored text is cut to
    // kMaxText; the position later moves by the full n, so the rest of a long token is not scanned
    // again.
    std::string_view t(m_sText.data() + m_uPos, n);
    m_sToken.assign(t.substr(0, N_Platform::uBig5CutPos(t, kMaxText)));
}

int MyScanner::iNext() {
    for (;;) {
        // Once the text is used up, every further call lands here and returns kEnd again. m_bAtEnd
        // tells this end from the kEnd of a ";".
        if (m_uPos >= m_sText.size()) {
            m_bAtEnd = true;
            m_sToken.clear();
            return kEnd;
        }
        // The state is chosen anew on each pass. Skipped text loops here instead of recursing, so
        // a long run of blanks or comments costs no stack.
        const int t = m_bBracket ? iBracket() : iNormal();
        if (t >= 0) return t;
    }
}

// Normal state; -1 for skipped text.
int MyScanner::iNormal() {
    const std::string& s = m_sText;
    const size_t p = m_uPos;
    const char c = s[p];
    const char d = p + 1 < s.size() ? s[p + 1] : '\0';
    // The order ranks ties. kAny has to stay last: a one-character row such as kSemi has the same
    // length and wins only by standing earlier.
    enum { kSemi, kBlank, kOpen, kId, kStr, kPar, kDollar, kPct2, kSingle, kTwo, kNum, kComment, kBreak, kAny, kRows };
    size_t len[kRows] = {};
    len[kSemi] = c == ';';
    len[kBlank] = uFcBlanks(s, p);
    len[kOpen] = c == '[';
    if (bFcAlpha(c)) {
        size_t i = p + 1;
        while (i < s.size() && bFcAlnum(s[i])) ++i;
        len[kId] = i - p;
    }
    len[kStr] = uFcString(s, p);
    // "$1" to "$8" are parameters of exactly two characters, so "$12" scans as "$1" followed by
    // the number 2. The second character also separates this row from the dollar words below, so
    // the two cannot both match.
    if (c == '$' && d >= '1' && d <= '8') len[kPar] = 2;
    if (c == '$' && (d == '0' || d == '9' || bFcAlpha(d))) {
        size_t i = p + 2;
        while (i < s.size() && bFcAlnum(s[i])) ++i;
        len[kDollar] = i - p;
    }
    if (c == '%' && d == '%') len[kPct2] = 2;
    // strchr also finds the terminating zero of its string, so without the first test a zero byte
    // in the source would become a token.
    if (c != '\0' && std::strchr("#*+-,%/():?.<=>", c)) len[kSingle] = 1;
    static const char* const s_apszTwo[] = {"==", ">=", "<=", "!=", "&&", "||"};
    static const int s_aiTwo[] = {kEq, kGe, kLe, kNe, kAnd, kOr};
    int iTwo = -1;
    // At length 2 these beat the one-character row, so ">=" is not read as ">" and "=". A lone
    // "!", "&" or "|" matches only kAny and is skipped.
    for (int i = 0; i < 6; ++i)
        if (c == s_apszTwo[i][0] && d == s_apszTwo[i][1]) len[kTwo] = 2, iTwo = s_aiTwo[i];
    len[kNum] = uFcNumber(s, p);
    if (c == '/' && d == '/') {
        // Stops in front of the \n, so the break is matched by its own row on the next pass and
        // the line is still counted.
        size_t i = p;
        while (i < s.size() && s[i] != '\n') ++i;
        len[kComment] = i - p;
    }
    len[kBreak] = uFcLineBreak(s, p);
    len[kAny] = 1;
    const int r = iFcPick(len, kRows);
    const size_t n = len[r];
    vToken(n);
    switch (r) {
        case kSemi: vAdvance(n); return kEnd;
        case kOpen: vAdvance(n); m_bBracket = true; return '[';
        case kId: vAdvance(n); return kIdent;
        case kStr: vAdvance(n); return kString;
        case kPar: vAdvance(n); return kParam;
        // A dollar word ends the statement as ";" does, but leaves the column where it was.
        case kDollar: vAdvance(n, false); return kEnd;
        case kPct2: vAdvance(n); m_sToken.clear(); return kPctPct;
        case kSingle: vAdvance(n); return static_cast<unsigned char>(c);
        case kTwo: vAdvance(n); return iTwo;
        case kNum: vAdvance(n); return kNumber;
        // A line break is skipped text in this state, so a definition can run over several lines
        // until its ";".
        case kBreak: vAdvance(n, false); ++m_iLine, m_iColumn = 0; return -1;
        default: vAdvance(n); return -1;
    }
}

// Bracket state; -1 for skipped text.
int MyScanner::iBracket() {
    const std::string& s = m_sText;
    const size_t p = m_uPos;
    const char c = s[p];
    enum { kBlank, kPer, kStr, kCode, kAt, kDate, kTime, kBars, kSep, kClose, kBreak, kAny, kRows };
    size_t len[kRows] = {};
    len[kBlank] = uFcBlanks(s, p);
    // The words match in any letter case and the count is optional: "day" gives 3 and "MIN5" gives
    // 3 + 1 = 4.
    for (const char* w : {"min", "day", "week", "month"}) {
        const size_t l = std::strlen(w);
        if (s.size() - p >= l && strncasecmp(s.data() + p, w, l) == 0) {
            const size_t n = l + uFcDigits(s, p + l);
            if (n > len[kPer]) len[kPer] = n;
        }
    }
    len[kStr] = uFcString(s, p);
    // The leading digits are shared by the code, date, time and bar count rows. What follows them
    // decides, because the longer row wins.
    const size_t dg = uFcDigits(s, p);
    {
        // A code is digits (or a point and digits), then capitals, then "*" or "?" wildcards:
        // "0050A*" gives 6. If nothing numeric starts here, i stays at p and the row does not
        // match.
        size_t i = p + dg;
        if (dg == 0 && c == '.') {
            const size_t f = uFcDigits(s, p + 1);
            i = f > 0 ? p + 1 + f : p;
        }
        if (i > p) {
            while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z') ++i;
            while (i < s.size() && (s[i] == '*' || s[i] == '?')) ++i;
            len[kCode] = i - p;
        }
    }
    if (c == '@') {
        const size_t n = uFcDigits(s, p + 1);
        if (n > 0) len[kAt] = 1 + n;
    }
    // "3/15/2020" has dg 1, m 2 and y 4, so its length is 1 + 2 + 2 + 4 = 9, and "9:30" gives 4.
    // Only the shape is tested here; the builder can still refuse the value, which vPoint reports.
    if (dg > 0 && p + dg < s.size()) {
        const size_t q = p + dg;
        if (s[q] == '/') {
            const size_t m = uFcDigits(s, q + 1);
            if (m > 0 && q + 1 + m < s.size() && s[q + 1 + m] == '/') {
                const size_t y = uFcDigits(s, q + 2 + m);
                if (y > 0) len[kDate] = dg + 2 + m + y;
            }
        }
        if (s[q] == ':') {
            const size_t m = uFcDigits(s, q + 1);
            if (m > 0) len[kTime] = dg + 1 + m;
        }
        // "5#" gives 2 and so beats the code "5". A "#" without digits is accepted below with
        // length 1.
        if (s[q] == '#') len[kBars] = dg + 1;
    }
    if (c == '#') len[kBars] = 1;
    len[kSep] = c == ',' || c == '~';
    len[kClose] = c == ']';
    len[kBreak] = uFcLineBreak(s, p);
    len[kAny] = 1;
    const int r = iFcPick(len, kRows);
    const size_t n = len[r];
    vToken(n);
    switch (r) {
        case kPer: vAdvance(n); return kBPeriod;
        case kStr: vAdvance(n); return kString;
        case kCode: vAdvance(n); return kBNumber;
        case kAt: vAdvance(n); return kBAt;
        case kDate: vAdvance(n); return kBDate;
        case kTime: vAdvance(n); return kBTime;
        case kBars: vAdvance(n); return kBBars;
        case kSep: vAdvance(n); return static_cast<unsigned char>(c);
        case kClose: vAdvance(n); m_bBracket = false; return ']';
        case kBreak:
            // An unclosed bracket ends with its line. The parser then gets kEnd where it needs an
            // entry or "]" and reports a syntax error, and the scanner is back in its normal
            // state.
            vAdvance(n, false);
            ++m_iLine, m_iColumn = 0;
            m_bBracket = false;
            return kEnd;
        default: vAdvance(n); return -1;
    }
}

// One statement: the grammar's rules in the order of their reductions.
class MyParserImpl {
public:
    explicit MyParserImpl(MyCompiler& c) : m_c(c) {}

    // Starts by reading a token, so each branch must leave nothing read ahead. A header or "%%"
    // therefore needs no ";" after it, and an empty statement sends no item.
    void vStatement() {
        vNext();
        switch (m_iTok) {
            case MyScanner::kEnd: return;
            case MyScanner::kPctPct: vItem(CFmaBuilder::kPeriodBound, ""); return;
            case '#': vHeader(); return;
            // Falls through because vTags has already read the token after "]", which is the one
            // vDefinition expects to find.
            case '[': vTags(); [[fallthrough]];
            default: vDefinition();
        }
    }

private:
    // Overwrites m_sVal, so a caller that needs the text of the current token copies it before
    // reading on.
    void vNext() {
        m_iTok = m_c.iReadToken();
        m_sVal = m_c.m_scanner.sText();
    }
    // Recording the error clears m_bRunning, so the loop that catches SFcAbort starts no further
    // statement.
    [[noreturn]] void vSyntax() {
        m_c.vSyntaxError();
        throw SFcAbort{};
    }
    void vExpect(int t) {
        if (m_iTok != t) vSyntax();
    }
    // A refusal is recorded but not thrown. The rest of the statement is still parsed and its
    // items still reach the builder; no new statement follows.
    void vItem(int k, const std::string& s) {
        if (!m_c.bItem(k, s)) m_c.vSemanticError(m_c.rBuilder().sError());
    }
    // An item that may refuse: its message names the symbol's text.
    void vItemOr(int k, const std::string& s, const char* pszBefore, const char* pszAfter) {
        if (!m_c.bItem(k, s)) m_c.vSemanticError(std::string(pszBefore) + s + pszAfter);
    }
    bool bName() const { return m_iTok == MyScanner::kIdent || m_iTok == MyScanner::kString; }
    // Counts the open levels of expressions and signs and bounds the recursion at kMaxDepth. The
    // callers lower the count on their normal way out; after a throw it stays raised, which does
    // not matter because the run is over.
    void vEnter() {
        if (++m_iDepth > MyCompiler::kMaxDepth) vSyntax();
    }

    // Accepts #key: as a visibility item and #key = "text" as a name item followed by a value
    // item.
    void vHeader() {
        vNext();
        vExpect(MyScanner::kIdent);
        const std::string key = m_sVal;
        vNext();
        if (m_iTok == ':') {
            if (!m_c.bItem(CFmaBuilder::kVisibility, key)) m_c.vSemanticError("[ #" + key + ": ]沒有定義");
            return;
        }
        vExpect('=');
        vNext();
        // A numeric directive is accepted without sending any item.
        if (m_iTok == MyScanner::kNumber) return;
        vExpect(MyScanner::kString);
        vItem(CFmaBuilder::kDirectiveName, key);
        vItem(CFmaBuilder::kDirectiveValue, m_sVal);
    }

    void vTags() {
        for (;;) {
            vNext();
            // Each rule is reduced once its look-ahead has been read.
            const int t = m_iTok;
            const std::string v = m_sVal;
            // Only strings and periods may stand in front of a definition; a code, date or bar
            // count there is a syntax error.
            if (t != MyScanner::kString && t != MyScanner::kBPeriod) vSyntax();
            vNext();
            if (t == MyScanner::kString) vItem(CFmaBuilder::kDefPetName, v);
            else vItemOr(CFmaBuilder::kDefPeriod, v, "[ ", " ]這個時間區間不合法");
            if (m_iTok == ',') continue;
            vExpect(']');
            break;
        }
        vNext();
    }

    // The name is kept back until the whole expression has been sent. "A = 1 + 2;" sends 1, 2,
    // "+", then kDefName with A, then kDefEnd.
    void vDefinition() {
        if (!bName()) vSyntax();
        const std::string name = m_sVal;
        vNext();
        vExpect('=');
        vNext();
        vExpr();
        vExpect(MyScanner::kEnd);
        vItem(CFmaBuilder::kDefName, name);
        if (!m_c.bItem(CFmaBuilder::kDefEnd, "")) m_c.vSemanticError("[ " + name + " ]這個函式名稱重複出現");
    }

    // "a ? b : c" sends a, b, c and then one ":" operator; the "?" itself sends nothing. Recursing
    // for the last part makes "a ? b : c ? d : e" group to the right.
    void vExpr() {
        vEnter();
        vBinary(1);
        if (m_iTok == '?') {
            vNext();
            vExpr();
            vExpect(':');
            const std::string colon = m_sVal;
            vNext();
            vExpr();
            vItem(CFmaBuilder::kOperator, colon);
        }
        --m_iDepth;
    }

    // Binding strength of a binary operator, 0 for none; its item text.
    static int iLevel(int t, std::string& sOp, const std::string& sVal) {
        // A higher number binds tighter. Two-character operators travel as one control byte and
        // the others as their own text; sOp is left alone when the token is no operator.
        switch (t) {
            case MyScanner::kOr: sOp = std::string(1, '\x12'); return 1;
            case MyScanner::kAnd: sOp = std::string(1, '\x11'); return 2;
            case MyScanner::kEq: sOp = std::string(1, '\x0d'); return 3;
            case MyScanner::kNe: sOp = std::string(1, '\x10'); return 3;
            case MyScanner::kLe: sOp = std::string(1, '\x0e'); return 4;
            case MyScanner::kGe: sOp = std::string(1, '\x0f'); return 4;
            case '<': case '>': sOp = sVal; return 4;
            case '+': case '-': sOp = sVal; return 5;
            case '*': case '/': case '%': sOp = sVal; return 6;
            default: return 0;
        }
    }

    // Left-associative layers: operands, then their operator.
    void vBinary(int iMin) {
        vUnary();
        std::string op;
        // The right operand takes only tighter operators (l + 1), so "1-2-3" sends 1 2 - 3 -. In
        // "1+2*3" the call made for "+" takes in "2*3" and sends 1 2 3 * +.
        for (int l; (l = iLevel(m_iTok, op, m_sVal)) >= iMin && l > 0;) {
            const std::string o = op;
            vNext();
            vBinary(l + 1);
            vItem(CFmaBuilder::kOperator, o);
        }
    }

    // Unlike a binary operator, the minus is sent before its operand, and a plus sends nothing.
    // The sign binds tighter than any binary operator: "-2*3" sends the minus, 2, 3 and "*". Each
    // sign counts as a level, so a long row of them is bounded too.
    void vUnary() {
        if (m_iTok == '+' || m_iTok == '-') {
            if (m_iTok == '-') vItem(CFmaBuilder::kUnaryMinus, "");
            vEnter();
            vNext();
            vUnary();
            --m_iDepth;
            return;
        }
        vPrimary();
    }

    // Each branch returns with the token after the operand in m_iTok, which vBinary then tests for
    // an operator.
    void vPrimary() {
        switch (m_iTok) {
            case MyScanner::kNumber:
            case MyScanner::kParam: {
                const int t = m_iTok;
                const std::string v = m_sVal;
                vNext();
                vItem(t == MyScanner::kNumber ? CFmaBuilder::kNumber : CFmaBuilder::kParam, v);
                return;
            }
            case '(':
                vItem(CFmaBuilder::kGroupOpen, "(");
                vNext();
                vExpr();
                vExpect(')');
                vItem(CFmaBuilder::kGroupClose, ")");
                vNext();
                return;
            case '[':
                vSpec();
                // After brackets only a parameter or a reference may follow; a number or "(" is a
                // syntax error.
                if (m_iTok == MyScanner::kParam) {
                    vItem(CFmaBuilder::kParamAfterBrackets, m_sVal);
                    vNext();
                    return;
                }
                if (!bName()) vSyntax();
                vReference(true);
                return;
            default:
                if (!bName()) vSyntax();
                vReference(false);
        }
    }

    // "x.F(5)" sends 5, the namespace x, the name F and then kCallArgsEnd. The namespace item is
    // sent even when empty. With brackets, their items come first, so those of a bracketed
    // argument arrive between the outer brackets and the end of the outer call.
    void vReference(bool bSpec) {
        std::string ns, name = m_sVal;
        vNext();
        if (m_iTok == '.') {
            vNext();
            if (!bName()) vSyntax();
            ns = name, name = m_sVal;
            vNext();
        }
        const bool bArgs = m_iTok == '(';
        if (bArgs) vArgs();
        vItem(CFmaBuilder::kCallNamespace, ns);
        vItem(CFmaBuilder::kCallName, name);
        if (bArgs) vItem(bSpec ? CFmaBuilder::kCallArgsEndAfterBrackets : CFmaBuilder::kCallArgsEnd, "");
        else vItem(bSpec ? CFmaBuilder::kCallEndAfterBrackets : CFmaBuilder::kCallEnd, "");
    }

    // At least one expression is needed, so "F()" is a syntax error. Commas are sent like
    // left-associative operators: "a,b,c" gives a b "," c ",".
    void vArgs() {
        vNext();
        vExpr();
        while (m_iTok == ',') {
            const std::string comma = m_sVal;
            vNext();
            vExpr();
            vItem(CFmaBuilder::kOperator, comma);
        }
        vExpect(')');
        vNext();
    }

    // Entries may come in any order, separated by commas. An "@" entry is accepted without an
    // item, and of a "~" range only the two ends are sent.
    void vSpec() {
        for (;;) {
            vNext();
            switch (m_iTok) {
                case MyScanner::kBNumber: {
                    const std::string v = m_sVal;
                    vNext();
                    vItem(CFmaBuilder::kBracketStock, v);
                    break;
                }
                case MyScanner::kBAt: vNext(); break;
                case MyScanner::kBPeriod: {
                    const std::string v = m_sVal;
                    vNext();
                    vItemOr(CFmaBuilder::kBracketPeriod, v, "[ ", " ]這個時間區間不合法");
                    break;
                }
                default:
                    vPoint();
                    if (m_iTok == '~') {
                        vNext();
                        vPoint();
                    }
            }
            if (m_iTok == ',') continue;
            vExpect(']');
            break;
        }
        vItem(CFmaBuilder::kBracketClose, "");
        vNext();
    }

    void vPoint() {
        // The kind is tested before reading on, so a syntax error is placed at the wrong token
        // itself. A bar count keeps its "#": the item text is "5#" or just "#".
        const int t = m_iTok;
        const std::string v = m_sVal;
        if (t != MyScanner::kBDate && t != MyScanner::kBTime && t != MyScanner::kBBars) vSyntax();
        vNext();
        if (t == MyScanner::kBDate) vItemOr(CFmaBuilder::kBracketDate, v, "[ ", " ]這個日期不合法");
        else if (t == MyScanner::kBTime) vItemOr(CFmaBuilder::kBracketTime, v, "[ ", " ]這個時間不合法");
        else vItem(CFmaBuilder::kBarCount, v);
    }

    MyCompiler& m_c;
    int m_iTok = MyScanner::kEnd;
    std::string m_sVal;
    int m_iDepth = 0;
};

MyCompiler::MyCompiler() : MyCompiler(std::make_unique<CFmaBuilder>()) {}

// A null builder is replaced by a default one, so rBuilder() has an object to return.
MyCompiler::MyCompiler(std::unique_ptr<CFmaBuilder> pBuilder)
    : m_pBuilder(pBuilder ? std::move(pBuilder) : std::make_unique<CFmaBuilder>()) {}

// bReadSource closes the file itself, so this covers a source that was opened but never run.
MyCompiler::~MyCompiler() {
    if (m_pSource) std::fclose(m_pSource);
}

bool MyCompiler::bOpenSource(const std::string& sPath) {
    // The new file is opened before the old one is closed, so a failed open leaves the current
    // source in place.
    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    if (m_pSource) std::fclose(m_pSource);
    m_pSource = f;
    m_bHaveText = false;
    m_bRunning = true;
    return true;
}

void MyCompiler::vOpenText(std::string sText) {
    m_scanner.vSetText(std::move(sText));
    m_bHaveText = true;
    m_bRunning = true;
}

bool MyCompiler::bReadSource() {
    std::string s;
    char buf[16384];
    for (;;) {
        const size_t n = std::fread(buf, 1, sizeof buf, m_pSource);
        s.append(buf, n);
        // A short read means the end of the file or an error, and only ferror tells which. It has
        // to be asked before fclose.
        if (n < sizeof buf) break;
    }
    const bool bOk = !std::ferror(m_pSource);
    std::fclose(m_pSource);
    m_pSource = nullptr;
    if (!bOk) return false;
    m_scanner.vSetText(std::move(s));
    m_bHaveText = true;
    return true;
}

int MyCompiler::iReadToken() {
    // Taken before scanning, so the first position is where the previous token ended, ahead of any
    // blanks, comments and breaks skipped on the way.
    m_iFirstLine = m_scanner.iLine();
    m_iFirstColumn = m_scanner.iColumn();
    const int t = m_scanner.iNext();
    m_iLastLine = m_scanner.iLine();
    m_iLastColumn = m_scanner.iColumn();
    m_sLocText = m_scanner.sText();
    // The loop ends at the true end of the text, not where a token left the
    // position unchanged (a dollar word right after ";" would end it early).
    if (m_scanner.bAtEnd()) m_bRunning = false;
    return t;
}

// The error object's second field is the column for this compiler.
void MyCompiler::vSyntaxError() {
    // A syntax error carries the token text but an empty message.
    m_error.vSet(m_iFirstLine, m_iLastColumn, m_sLocText, "");
    m_bRunning = false;
    m_bFailed = true;
}

void MyCompiler::vSemanticError(const std::string& sMessage) {
    // Cuts the message to at most 31 bytes for the error object. The caller goes on, because
    // nothing is thrown here.
    const std::string d = sMessage.substr(0, N_Platform::uBig5CutPos(sMessage, 31));
    m_error.vSet(m_iFirstLine, m_iLastColumn, m_sLocText, d);
    m_bRunning = false;
    m_bFailed = true;
}

bool MyCompiler::bItem(int iKind, const std::string& sText) { return m_pBuilder->bAction(iKind, sText); }

namespace {

// What one run hands to the worker thread, and the way an exception comes back from it.
struct SFcRun {
    MyCompiler* pCompiler;
    MyParserImpl* pParser;
    bool* pRunning;
    std::exception_ptr error;
};

void* pFcRunLoop(void* p) {
    auto* r = static_cast<SFcRun*>(p);
    try {
        while (*r->pRunning) {
            try {
                r->pParser->vStatement();
            } catch (const SFcAbort&) {
            }
        }
    } catch (...) {
        // An exception leaving a thread's start function would end the process, so it is stored
        // here and bRun throws it again on the caller's thread.
        r->error = std::current_exception();
    }
    return nullptr;
}

// The thread the compile loop runs on, with a stack large enough for the
// deepest nesting allowed. A thread's compiles share one, made at its first
// compile, instead of mapping, faulting in and freeing such a stack for
// each; what it keeps of the stack is what the deepest nesting allowed
// takes (about 2 MB).
class C_FcWorker {
public:
    C_FcWorker() {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        // 256 << 20 is 268435456 bytes (256 MB). std::thread has no way to choose a stack size,
        // hence the pthread calls.
        pthread_attr_setstacksize(&attr, size_t(256) << 20);
        m_bStarted = pthread_create(&m_thread, &attr, pLoop, this) == 0;
        pthread_attr_destroy(&attr);
    }
    ~C_FcWorker() {
        if (!m_bStarted) return;
        {
            // m_bQuit is set under the mutex so that the worker cannot miss the wake-up between
            // testing its condition and going to sleep.
            std::lock_guard<std::mutex> l(m_mutex);
            m_bQuit = true;
        }
        m_cv.notify_all();
        pthread_join(m_thread, nullptr);
    }
    C_FcWorker(const C_FcWorker&) = delete;
    C_FcWorker& operator=(const C_FcWorker&) = delete;

    bool bStarted() const { return m_bStarted; }
    // The loop of RUN on the worker, back when it ends.
    void vRun(SFcRun* pRun) {
        // Returns only when the worker has cleared m_pJob, so pRun may point to the caller's
        // stack. There is one slot, which is enough because bRun keeps the worker thread_local and
        // only one thread posts to it.
        std::unique_lock<std::mutex> l(m_mutex);
        m_pJob = pRun;
        m_cv.notify_all();
        m_cv.wait(l, [this] { return m_pJob == nullptr; });
    }

private:
    static void* pLoop(void* p) {
        auto* w = static_cast<C_FcWorker*>(p);
        std::unique_lock<std::mutex> l(w->m_mutex);
        for (;;) {
            w->m_cv.wait(l, [w] { return w->m_bQuit || w->m_pJob; });
            if (!w->m_pJob) return nullptr;
            SFcRun* pRun = w->m_pJob;
            // The job runs without the mutex. Its caller sleeps in vRun meanwhile, so only one
            // thread at a time touches the compiler.
            l.unlock();
            pFcRunLoop(pRun);
            l.lock();
            w->m_pJob = nullptr;
            w->m_cv.notify_all();
        }
    }

    pthread_t m_thread{};
    bool m_bStarted = false;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    SFcRun* m_pJob = nullptr;
    bool m_bQuit = false;
};

}  // namespace

bool MyCompiler::bRun() {
    if (!m_bHaveText) {
        if (!m_pSource) return false;
        if (!bReadSource()) {
            m_error.vSet(m_scanner.iLine(), m_scanner.iColumn(), "", "讀取失敗");
            m_bRunning = false;
            m_bFailed = true;
            return false;
        }
    }
    MyParserImpl parser(*this);
    // run and parser live in this frame; both ways of running the loop return only after it has
    // ended.
    SFcRun run{this, &parser, &m_bRunning, nullptr};
    // Nesting up to the stack limit recurses deeply: the loop runs on a
    // thread of its own with a stack large enough for it.
    thread_local std::unique_ptr<C_FcWorker> t_pWorker;
    if (!t_pWorker) t_pWorker = std::make_unique<C_FcWorker>();
    if (t_pWorker->bStarted()) {
        t_pWorker->vRun(&run);
    } else {
        // Dropping the worker lets this thread's next compile try again to start one. This compile
        // runs on the caller's own stack.
        t_pWorker.reset();
        pFcRunLoop(&run);
    }
    if (run.error) std::rethrow_exception(run.error);
    return !m_bFailed;
}

}  // namespace NPlatform

// Owns the compiler it was given; deleting a null pointer is harmless.
CCompiler::~CCompiler() { delete m_pCompiler; }

NPlatform::ESyntaxError& CCompiler::rException() {
    if (!m_pCompiler) throw NPlatform::ERuntimeError::NoCompiler();
    return m_pCompiler->rError();
}
