/*
 * Turns a stream of parser actions into formulas of a group. bAction appends operands and
 * operators to m_vNodes in postfix order, while calls being read wait on m_vCallStack and minus
 * signs to be applied later wait on m_vSignStack. When an argument list ends, bParseFunctionArg
 * takes the arguments back off the node list and moves an argument that is more than one plain
 * operand into a private helper formula. Finished calls are kept once each in m_vRefs, and nodes
 * refer to them by index. bFinishDefinition renumbers that table, hands the definition to m_group
 * and resets the per-definition state for the next one.
 */
#include "formula/FmaBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include <cstring>

#include "foundation/BugOut.h"
#include "platform/Big5.h"

namespace {

// The number printed in both messages is the iCheck of the test that failed, which leads back to
// one place in the argument walk. Only 0, a call end with no open call, is shared with the plain
// call end in bAction.
const char* const kMsgTNode = "(%d) vParseFunctionArg() 中 無法解釋的 TNode ";
const char* const kMsgArg = "(%d) vParseFunctionArg() 中 無法解釋的 ARG ";

std::string sBuilderMsg(const char* pszFormat, const std::string& s) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pszFormat, s.substr(0, 64).c_str());
    return buf;
}
std::string sWalkMsg(const char* pszFormat, int iCheck) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pszFormat, iCheck);
    return buf;
}

std::string sUnquoted(const std::string& s) {
    std::string t;
    for (char c : s)
        if (c != '"') t.push_back(c);
    return t;
}

// The text after its opening quote, one trailing quote removed, at most uMax bytes.
std::string sQuotedValue(const std::string& s, size_t uMax) {
    // The first byte is dropped whatever it is, so the text passed in must still have its opening
    // quote.
    std::string t = s.empty() ? s : s.substr(1);
    if (t.size() > uMax) t.resize(N_Platform::uBig5CutPos(t, uMax));
    if (!t.empty() && t.back() == '"') t.pop_back();
    return t;
}

bool bIsCallNode(const TNode& t) { return t.cKind == kNodeCall || t.cKind == kNodeCallArgs; }

}  // namespace

CFmaBuilder::CFmaBuilder() { vReset(); }

bool CFmaBuilder::bFail(const std::string& s) {
    // Callers also pass m_sError itself as s; assigning a std::string to itself leaves it
    // unchanged.
    m_sError = s;
    iBugOut(0, "[FmaBuilder] %s", s.c_str());
    return false;
}

// Clears what belongs to one definition. The visibility and period-bound flags, the current
// directive name and the helper counter are not touched, so they carry over to the definitions
// that follow.
void CFmaBuilder::vReset() {
    m_vNodes.clear();
    m_bPendingSign = false;
    m_vRefs.clear();
    m_mRefs.clear();
    m_vHelperRefs.clear();
    m_mHelperRefs.clear();
    m_vCallStack.clear();
    m_vSignStack.clear();
    m_tHeader = TFmaHeader{};
    // Unlike the assignment above, memset also zeroes any padding bytes in the header.
    std::memset(static_cast<void*>(&m_tHeader), 0, sizeof m_tHeader);
    m_tHeader.cPeriodKind = 3;
    m_tHeader.cPeriodCount = 1;
}

// Equal calls share one entry, so r must be complete, brackets applied, before it is added. The
// map and the vector must grow together, because the stored number is the position in m_vRefs.
int CFmaBuilder::iAddCallRef(const TFunctionRef& r) {
    auto it = m_mRefs.find(r);
    if (it != m_mRefs.end()) return it->second;
    const int i = static_cast<int>(m_vRefs.size());
    m_mRefs.emplace(r, i);
    m_vRefs.push_back(r);
    return i;
}

// Works as iAddCallRef does, but for the table of the helper formula being built, which starts
// empty for each expression argument.
int CFmaBuilder::iHelperRef(const TFunctionRef& r) {
    auto it = m_mHelperRefs.find(r);
    if (it != m_mHelperRefs.end()) return it->second;
    const int i = static_cast<int>(m_vHelperRefs.size());
    m_mHelperRefs.emplace(r, i);
    m_vHelperRefs.push_back(r);
    return i;
}

void CFmaBuilder::vPushNode(const TNode& t) { m_vNodes.push_back(t); }

// A unary minus in front of a parameter or a call negates it as a whole.
void CFmaBuilder::vEndOperand() {
    if (!m_bPendingSign) return;
    m_bPendingSign = false;
    // In postfix, minus parameter 1 becomes: parameter 1, -1, *. An argument negated this way ends
    // in an operator and so goes into a helper, whereas a negated number is folded into a single
    // node and stays a plain argument.
    vPushNode(TNode::tNumber(-1));
    vPushNode(TNode::tOperator('*'));
}

void CFmaBuilder::vApplySpec(TFunctionRef& r, const TBarSpec& s) const {
    if (!s.sStock.empty()) vCopyFmaName(r.szStock, 15, s.sStock);
    if (s.cPeriodKind) r.cPeriodKind = s.cPeriodKind, r.cPeriodCount = s.cPeriodCount;
    // Any one of day, month or year brings over the whole date and the time with it. A time given
    // without a date is not applied.
    if (s.cDay || s.cMonth || s.iYear) {
        r.cDay = s.cDay, r.cMonth = s.cMonth;
        r.vSetYear(s.iYear);
        r.cMinute = s.cMinute, r.cHour = s.cHour;
    }
}

void CFmaBuilder::vSetDirective(const std::string& sText) {
    // The name comes from an earlier kDirectiveName action, and without one the value is dropped.
    // Names that match nothing below are ignored. PetName and DefaultArgument write to the current
    // header, so they count for the definition that finishes next.
    if (m_sDirective.empty()) return;
    const std::string v = sQuotedValue(sText, 127);
    const char* n = m_sDirective.c_str();
    if (strcasecmp(n, "GroupName") == 0) m_group.vSetGroupName(v);
    else if (strcasecmp(n, "GroupComment") == 0) m_group.vSetGroupComment(v);
    else if (strcasecmp(n, "Comment") == 0) m_sComment = v;
    else if (strcasecmp(n, "PetName") == 0) vCopyFmaName(m_tHeader.szPetName, 32, v);
    else if (strcasecmp(n, "DefaultArgument") == 0) {
        for (double& d : m_tHeader.adDefaults) d = 0;
        int k = 0;
        size_t p = 0;
        while (k < 8 && p < v.size()) {
            const size_t e = v.find_first_of(" ,\t", p);
            const std::string word = v.substr(p, e == std::string::npos ? std::string::npos : e - p);
            // Neighbouring separators give empty words, which take no slot: "5, 10" yields 5, an
            // empty word and 10, stored as defaults 0 and 1. Text that is not a number reads as 0.
            if (!word.empty()) m_tHeader.adDefaults[k++] = std::strtod(word.c_str(), nullptr);
            if (e == std::string::npos) break;
            p = e + 1;
        }
    }
}

// A parameter of an expression argument becomes a parameter of the helper:
// one slot per distinct caller parameter, numbered in the order met.
bool CFmaBuilder::bParamSlot(TNode& t, std::vector<TNode>& C) {
    for (size_t k = 0; k < C.size(); ++k)
        if (C[k] == t) {
            t.ab[0] = static_cast<uint8_t>(k);
            return true;
        }
    if (C.size() >= 8)
        return bFail("an expression argument uses more than eight different parameters");
    // The caller's own node is stored before its number is overwritten, because C later becomes
    // the argument list of the call to the helper.
    C.push_back(t);
    t.ab[0] = static_cast<uint8_t>(C.size() - 1);
    return true;
}

// Walks m_vNodes from the end, so arguments are found last to first and pushed to the front of A.
// k is the number still to find: it starts at 1, each comma adds one and each finished argument
// takes one off. For a, b the nodes are a b and the comma, so k runs 1, 2, 1, 0.
bool CFmaBuilder::bParseFunctionArg(bool bBrackets) {
    if (m_vCallStack.empty()) return bFail(sWalkMsg(kMsgTNode, 0));
    TFunctionRef call = m_vCallStack.back();
    m_vCallStack.pop_back();
    const bool bSign = !m_vSignStack.empty() && m_vSignStack.back();
    if (!m_vSignStack.empty()) m_vSignStack.pop_back();

    std::deque<TNode> A;
    std::vector<TNode> C;
    bool bMarkerGone = false;
    int k = 1;
    while (k > 0 && !m_vNodes.empty()) {
        TNode t = m_vNodes.back();
        int pending = 0;
        if (t.cKind == kNodeOperator && t.cCode() == ',') {
            m_vNodes.pop_back();
            ++k;
            continue;
        }
        std::deque<TNode> B;
        if (t.cKind == kNodeNumber || bIsCallNode(t) || t.cKind == kNodeParam) {
            m_vNodes.pop_back();
            // A bar offset lies directly below its operand, so the operand must come off to look
            // for one. Without an offset it is an argument as it stands; with one it takes two
            // nodes, goes back on the list and is handled as an expression.
            if (m_vNodes.empty() || m_vNodes.back().cKind != kNodeBarOffset) {
                A.push_front(t);
                --k;
                continue;
            }
            m_vNodes.push_back(t);
            pending = 1;
        } else if (t.cKind == kNodeOperator) {
            B.push_front(t);
            m_vNodes.pop_back();
            // pending counts the operands still missing. The ':' operator takes three, the others
            // two.
            pending = t.cCode() == ':' ? 3 : 2;
        } else if (t.cKind == kNodeBracket && bBrackets && !bMarkerGone) {
            m_vNodes.pop_back();
            bMarkerGone = true;
            continue;
        } else {
            return bFail(sWalkMsg(kMsgTNode, 1));
        }
        // Expression mode: the argument's nodes down to its first operand.
        m_vHelperRefs.clear();
        m_mHelperRefs.clear();
        C.clear();
        // A bar offset below a finished operand belongs to it.
        while (pending > 0 || (!m_vNodes.empty() && m_vNodes.back().cKind == kNodeBarOffset)) {
            if (m_vNodes.empty()) return bFail(sWalkMsg(kMsgTNode, 2));
            TNode n = m_vNodes.back();
            if (n.cKind == kNodeOperator) {
                if (n.cCode() == ',') return bFail(sWalkMsg(kMsgTNode, 3));
                pending += n.cCode() == ':' ? 3 : 2;
            } else if (n.cKind == kNodeBarOffset) {
                // The offset adds one and is itself counted off below, so it leaves pending
                // unchanged.
                pending += 1;
            } else if (n.cKind == kNodeParam) {
                if (!bParamSlot(n, C)) return false;
            } else if (bIsCallNode(n)) {
                if (n.wIndex() >= m_vRefs.size()) return bFail(sWalkMsg(kMsgTNode, 4));
                // Works on a copy, since other nodes may share the entry in m_vRefs. Parameters in
                // the call's arguments must be renumbered to the helper's slots, just like those
                // standing directly in the expression.
                TFunctionRef copy = m_vRefs[n.wIndex()];
                for (TNode& s : copy.atArgs) {
                    if (s.cKind == kNodeNumber) continue;
                    if (s.cKind == kNodeParam) {
                        if (!bParamSlot(s, C)) return false;
                    } else if (bIsCallNode(s) && s.wIndex() < m_vRefs.size()) {
                        TFunctionRef inner = m_vRefs[s.wIndex()];
                        for (TNode& u : inner.atArgs) {
                            if (u.cKind == kNodeNumber) continue;
                            // Nesting is followed only this far: the arguments of a call that is
                            // itself an argument may be numbers or parameters, and a further call
                            // there fails with check 5.
                            if (u.cKind != kNodeParam) return bFail(sWalkMsg(kMsgArg, 5));
                            if (!bParamSlot(u, C)) return false;
                        }
                        s = TNode::tCall(s.cKind, 0, static_cast<uint16_t>(iHelperRef(inner)));
                    } else {
                        return bFail(sWalkMsg(kMsgArg, 6));
                    }
                }
                n = TNode::tCall(n.cKind, 0, static_cast<uint16_t>(iHelperRef(copy)));
            } else if (n.cKind != kNodeNumber) {
                return bFail(sWalkMsg(kMsgTNode, 7));
            }
            B.push_front(n);
            m_vNodes.pop_back();
            --pending;
        }
        char szName[16];
        // The counter runs on across definitions, so each helper gets its own name in the group.
        // The helper is added here, before the definition that calls it.
        std::snprintf(szName, sizeof szName, "___%u", m_uHelperCounter++);
        TFmaHeader h;
        std::memset(static_cast<void*>(&h), 0, sizeof h);
        vCopyFmaName(h.szName, 31, szName);
        h.cPrivate = 1;
        if (!m_group.bAddFormula(h, std::vector<TNode>(B.begin(), B.end()), m_vHelperRefs, ""))
            return bFail(sBuilderMsg("[ %s ]這個函式名稱重複出現", szName));
        TFunctionRef helper;
        vCopyFmaName(helper.szName, 32, szName);
        for (size_t x = 0; x < C.size(); ++x) helper.atArgs[x] = C[x];
        C.clear();
        A.push_front(TNode::tCall(kNodeCall, 0, static_cast<uint16_t>(iAddCallRef(helper))));
        --k;
        if (bBrackets && !bMarkerGone && !m_vNodes.empty() && m_vNodes.back().cKind == kNodeBracket) {
            m_vNodes.pop_back();
            bMarkerGone = true;
        }
    }
    // The nodes ran out before every argument was found.
    if (k > 0) return bFail(sWalkMsg(kMsgTNode, 8));
    for (size_t x = 0; x < 8 && x < A.size(); ++x) call.atArgs[x] = A[x];
    if (bBrackets) {
        // The marker separates the arguments from whatever was pushed before the brackets closed.
        // It kept the walk from taking a bar offset beneath it into the first argument; once it is
        // gone, that offset lies directly below the call node pushed next.
        if (!bMarkerGone && !m_vNodes.empty() && m_vNodes.back().cKind == kNodeBracket) m_vNodes.pop_back();
        if (!m_vSpecs.empty()) {
            vApplySpec(call, m_vSpecs.back());
            m_vSpecs.pop_back();
        }
    }
    vPushNode(TNode::tCall(kNodeCallArgs, 0, static_cast<uint16_t>(iAddCallRef(call))));
    m_bPendingSign = bSign;
    vEndOperand();
    return true;
}

// Keeps only the calls still reachable from the nodes, numbered by first use with a call ahead of
// its arguments. For F(G(1)+2) the table holds G, the helper and F as 0, 1 and 2; G now lives in
// the helper's table, so F becomes 0, the helper 1, and G is dropped. Afterwards m_mRefs no longer
// matches m_vRefs until vReset clears both.
void CFmaBuilder::vRenumberRefs() {
    std::map<int, int> mNew;
    std::vector<int> vOrder;
    auto visit = [&](auto& self, int iOld) -> void {
        if (iOld < 0 || iOld >= static_cast<int>(m_vRefs.size()) || mNew.count(iOld)) return;
        // The number is recorded before the arguments are visited, so a call met again is not
        // numbered twice.
        mNew[iOld] = static_cast<int>(vOrder.size());
        vOrder.push_back(iOld);
        for (const TNode& s : m_vRefs[static_cast<size_t>(iOld)].atArgs)
            if (bIsCallNode(s) && s.cTable() == 0) self(self, s.wIndex());
    };
    for (const TNode& t : m_vNodes)
        if (bIsCallNode(t) && t.cTable() == 0) visit(visit, t.wIndex());
    for (TNode& t : m_vNodes)
        if (bIsCallNode(t) && t.cTable() == 0 && mNew.count(t.wIndex())) t.vSetIndex(static_cast<uint16_t>(mNew[t.wIndex()]));
    std::vector<TFunctionRef> refs;
    for (int iOld : vOrder) {
        TFunctionRef r = m_vRefs[static_cast<size_t>(iOld)];
        for (TNode& s : r.atArgs)
            if (bIsCallNode(s) && s.cTable() == 0 && mNew.count(s.wIndex())) s.vSetIndex(static_cast<uint16_t>(mNew[s.wIndex()]));
        refs.push_back(r);
    }
    m_vRefs = std::move(refs);
}

bool CFmaBuilder::bFinishDefinition() {
    vRenumberRefs();
    m_tHeader.cPrivate = static_cast<uint8_t>(m_iPrivate ? 1 : 0);
    m_tHeader.cBinding = static_cast<uint8_t>(m_iPeriodBound ? 1 : 0);
    m_tHeader.cCondition = 0;
    // The last postfix node is the outermost operation. A > B ends in '>' and counts as a
    // condition, while (A > B) * 1 ends in '*' and does not. The range test relies on kOpEq to
    // kOpOr holding only comparison and logical operators.
    if (!m_vNodes.empty() && m_vNodes.back().cKind == kNodeOperator) {
        const uint8_t c = m_vNodes.back().cCode();
        m_tHeader.cCondition = (c >= kOpEq && c <= kOpOr) || c == '<' || c == '>';
    }
    if (!m_group.bAddFormula(m_tHeader, m_vNodes, m_vRefs, m_sComment))
        return bFail(sBuilderMsg("[ %s ]這個函式名稱重複出現", m_tHeader.szName));
    m_sComment.clear();
    vReset();
    return true;
}

bool CFmaBuilder::bAction(int iKind, const std::string& sText) {
    m_sError.clear();
    switch (iKind) {
        case kNumber: {
            double d = std::strtod(sText.c_str(), nullptr);
            if (m_bPendingSign) d = -d, m_bPendingSign = false;
            vPushNode(TNode::tNumber(d));
            return true;
        }
        case kOperator: {
            static const struct { const char* t; uint8_t c; } two[] = {
                {"==", kOpEq}, {"<=", kOpLe}, {">=", kOpGe}, {"!=", kOpNe}, {"&&", kOpAnd}, {"||", kOpOr}};
            // A one-character operator is its own code; the two-character ones get theirs from the
            // table.
            uint8_t c = sText.empty() ? 0 : static_cast<uint8_t>(sText[0]);
            for (const auto& x : two)
                if (sText == x.t) c = x.c;
            vPushNode(TNode::tOperator(c));
            m_bPendingSign = false;
            return true;
        }
        case kVisibility:
            if (strcasecmp(sText.c_str(), "public") == 0) m_iPrivate = 0;
            else if (strcasecmp(sText.c_str(), "private") == 0) m_iPrivate = 1;
            else return bFail(sBuilderMsg("[ #%s: ]沒有定義", sText));
            return true;
        case kDirectiveName: m_sDirective = sText; return true;
        case kDirectiveValue: vSetDirective(sText); return true;
        case kDefPeriod:
        case kBracketPeriod: {
            uint8_t k = 0, n = 0;
            if (!bParsePeriodWord(sText, k, n, m_sError)) return bFail(m_sError);
            if (iKind == kDefPeriod) m_tHeader.cPeriodKind = k, m_tHeader.cPeriodCount = n;
            else m_tSpec.cPeriodKind = k, m_tSpec.cPeriodCount = n;
            return true;
        }
        case kDefName: vCopyFmaName(m_tHeader.szName, 31, sUnquoted(sText)); return true;
        case kDefPetName: vCopyFmaName(m_tHeader.szPetName, 32, sQuotedValue(sText, 32)); return true;
        case kDefEnd: return bFinishDefinition();
        // Toggling makes two minus signs in a row cancel out.
        case kUnaryMinus: m_bPendingSign = !m_bPendingSign; return true;
        case kParamAfterBrackets:
            // Brackets in front of a parameter have no call to apply to, so marker and spec are
            // both dropped, which keeps the two in step. A bar offset pushed before the marker
            // stays and now lies directly below the parameter.
            if (!m_vNodes.empty() && m_vNodes.back().cKind == kNodeBracket) m_vNodes.pop_back();
            if (!m_vSpecs.empty()) m_vSpecs.pop_back();
            [[fallthrough]];
        case kParam: {
            const long n = sText.size() > 1 ? std::strtol(sText.c_str() + 1, nullptr, 10) : 0;
            if (n < 1 || n > 255) return bFail(sBuilderMsg("[ %s ]", sText));
            // Parameters count from 1 in the text and from 0 in the node, while cMaxParam keeps
            // the count from 1. Text without digits gives 0 and is refused above.
            vPushNode(TNode::tParam(static_cast<uint8_t>(n - 1)));
            if (n > m_tHeader.cMaxParam) m_tHeader.cMaxParam = static_cast<uint8_t>(n);
            vEndOperand();
            return true;
        }
        case kCallNamespace: {
            TFunctionRef r;
            vCopyFmaName(r.szNamespace, 31, sUnquoted(sText));
            m_vCallStack.push_back(r);
            // The sign is put aside until the call ends, because it applies to the call's result.
            // Left pending in -F(3), it would negate the 3 instead.
            m_vSignStack.push_back(m_bPendingSign);
            m_bPendingSign = false;
            return true;
        }
        case kCallName:
            if (m_vCallStack.empty()) m_vCallStack.emplace_back(), m_vSignStack.push_back(false);
            vCopyFmaName(m_vCallStack.back().szName, 31, sUnquoted(sText));
            return true;
        case kCallArgsEnd: return bParseFunctionArg(false);
        case kCallArgsEndAfterBrackets: return bParseFunctionArg(true);
        case kCallEndAfterBrackets:
        case kCallEnd: {
            if (m_vCallStack.empty()) return bFail(sWalkMsg(kMsgTNode, 0));
            TFunctionRef r = m_vCallStack.back();
            m_vCallStack.pop_back();
            // The sign saved when the call was opened replaces the current one, and vEndOperand
            // applies it once the call node is in place.
            m_bPendingSign = m_vSignStack.back();
            m_vSignStack.pop_back();
            if (iKind == kCallEndAfterBrackets) {
                if (!m_vNodes.empty() && m_vNodes.back().cKind == kNodeBracket) m_vNodes.pop_back();
                if (!m_vSpecs.empty()) vApplySpec(r, m_vSpecs.back()), m_vSpecs.pop_back();
            }
            vPushNode(TNode::tCall(kNodeCall, 0, static_cast<uint16_t>(iAddCallRef(r))));
            vEndOperand();
            return true;
        }
        case kBarCount: {
            // Only the part before a '#' is read, so "5#" gives 5. Text without a number gives 0,
            // and negative counts become 0.
            std::string t = sText.substr(0, sText.find('#'));
            if (t.size() > 31) t.resize(31);
            long n = std::strtol(t.c_str(), nullptr, 10);
            if (n < 0) n = 0;
            vPushNode(TNode::tBarOffset(static_cast<int16_t>(static_cast<uint16_t>(n))));
            return true;
        }
        case kBracketStock: m_tSpec.sStock = sText; return true;
        case kBracketDate: {
            int y, m, d;
            if (!bParseFmaDate(sText, y, m, d, m_sError)) return bFail(m_sError);
            m_tSpec.iYear = y, m_tSpec.cMonth = static_cast<uint8_t>(m), m_tSpec.cDay = static_cast<uint8_t>(d);
            return true;
        }
        case kBracketTime: {
            int h, mi;
            if (!bParseFmaTime(sText, h, mi, m_sError)) return bFail(m_sError);
            m_tSpec.cHour = static_cast<uint8_t>(h), m_tSpec.cMinute = static_cast<uint8_t>(mi);
            return true;
        }
        case kBracketClose:
            // Each marker has one entry in m_vSpecs, and whatever removes the one must remove the
            // other. A stack is needed because a call's arguments may hold brackets of their own,
            // closed and used before the outer call ends.
            vPushNode(TNode::tBracket());
            m_vSpecs.push_back(m_tSpec);
            m_tSpec = TBarSpec{};
            return true;
        case kPeriodBound: m_iPeriodBound = 1, m_iPrivate = 0; return true;
        case kGroupOpen:
            // A minus before a group waits here and applies to the whole result: -(a+b) becomes a,
            // b, +, -1, *. Groups and calls share this stack, so they must close in the reverse
            // order of opening.
            m_vSignStack.push_back(m_bPendingSign);
            m_bPendingSign = false;
            return true;
        case kGroupClose:
            if (m_vSignStack.empty()) return true;
            m_bPendingSign = m_vSignStack.back();
            m_vSignStack.pop_back();
            vEndOperand();
            return true;
        default: return true;
    }
}
