/*
 * Builds the template's tables by recursive descent. A top-level call is resolved according to its
 * namespace, its references are linked from positions in the formula's own list to table rows, and
 * its callees are then resolved the same way. Linking adds function and priority entries in pairs,
 * so both tables describe the same calls. When the top call succeeds, a walk over the linked
 * expressions adds up priorities; vPrepareFunTable must run afterwards to sort by them and fill in
 * the function codes. The archive methods store the tables as raw records and check the indexes on
 * the way back in.
 */
#include "formula/Template.h"

#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>

#include "formula/FmaExec.h"
#include "formula/RawData.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetStream.h"

namespace {

bool bTplIs(const char* pszNamespace, const char* pszLib) { return iCompareFmaName(pszNamespace, pszLib) == 0; }

bool bTplIsCall(const TNode& t) { return t.cKind == kNodeCall || t.cKind == kNodeCallArgs; }

// pszDest must have 33 bytes. At most 32 characters are copied over zeroed memory, so the name
// stays terminated and its unused tail is zero in the records that are archived byte for byte. A
// null psz gives an empty name.
void vTplCopyName(char* pszDest, const char* psz) {
    std::memset(pszDest, 0, 33);
    if (psz) std::strncpy(pszDest, psz, 32);
}

// Reads one marker string and sets failbit on a mismatch, so a stream that has lost its place
// stops the later reads as well.
bool bTplReadTag(std::istream& s, const char* pszTag) {
    std::string t;
    vReadPackedString(s, t);
    if (!s || t != pszTag) {
        s.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

// A counted block of fixed records, bounded by the bytes the stream holds.
template <class T>
bool bTplReadRecords(std::istream& s, std::vector<T>& v) {
    uint32_t n = 0;
    ReadCompactInt(s, n);
    if (!s) return false;
    std::string b;
    // The count is widened before the multiplication, so a large 32-bit count cannot wrap to a
    // small byte length. v is resized only after this read has succeeded.
    vReadBytes(s, static_cast<int64_t>(n) * static_cast<int64_t>(sizeof(T)), b);
    if (!s) return false;
    v.resize(n);
    if (n) std::memcpy(static_cast<void*>(v.data()), b.data(), b.size());
    return true;
}

template <class T>
void vTplWriteRecords(std::ostream& s, const std::vector<T>& v) {
    WriteCompactUInt(s, static_cast<uint32_t>(v.size()));
    if (!v.empty()) s.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size() * sizeof(T)));
}

// Archived records are copied in raw, so their text fields may lack a terminator; the last byte of
// the three fields is forced to zero before they are used as C strings.
void vTplTerminate(TFunctionRef& r) {
    r.szNamespace[32] = 0;
    r.szName[32] = 0;
    r.szStock[15] = 0;
}

}  // namespace

TFunctionRef tMakeFunctionRef(const char* pszNamespace, const char* pszName, uint8_t cPeriodKind, uint8_t cMultiplier,
                              const TNode* pArgs) {
    TFunctionRef r;
    vTplCopyName(r.szNamespace, pszNamespace);
    vTplCopyName(r.szName, pszName);
    r.cPeriodKind = cPeriodKind;
    r.cPeriodCount = cMultiplier;
    // pArgs is null or points at eight nodes; with null the slots keep their defaults.
    for (int k = 0; pArgs && k < 8; ++k) r.atArgs[k] = pArgs[k];
    return r;
}

CTemplate::CTemplate() = default;

CTemplate::CTemplate(const std::string& sFolder) { m_tResolver.vSetSearchPath(sFolder); }

// Resolves the call at level 1, which is what makes it the template's result. Tables from earlier
// calls are kept, so several calls can share rows, and a later call moves the result reference.
bool CTemplate::bAddFunction(const char* pszNamespace, const char* pszName, uint8_t cPeriodKind, uint8_t cMultiplier,
                             const TNode* pArgs) {
    m_vResolving.clear();
    return bResolve(tMakeFunctionRef(pszNamespace, pszName, cPeriodKind, cMultiplier, pArgs), 1);
}

// The error code and failed reference are left alone, so the reason for a failure can still be
// read after clearing.
void CTemplate::vClear() {
    m_vectFunTable.clear();
    m_vectPriorityTable.clear();
    m_vStockTable.clear();
    m_vExpressions.clear();
    m_vLinkMap.clear();
    m_vResolving.clear();
    m_tResolver.vEmptyCache();
    m_cNeedPrepare = 0;
    m_iResultKind = m_iResultIndex = -1;
}

void CTemplate::vFail(int iCode, const TFunctionRef& ref) {
    m_iError = iCode;
    m_tFailed = ref;
}

// Keeps ref on m_vResolving while its callees are resolved. Meeting it there again counts as
// success, which ends the recursion for formulas that call themselves directly or in a circle: for
// A calling B calling A, the second A returns true at once.
bool CTemplate::bResolve(TFunctionRef ref, int iLevel) {
    for (const auto& r : m_vResolving)
        if (r == ref) return true;
    m_vResolving.push_back(ref);
    m_cNeedPrepare = 1;
    const bool bStock = bTplIs(ref.szNamespace, "stk");
    bool bOk;
    // A namespace that is none of the three built-in ones is taken as the name of a formula group.
    if (bTplIs(ref.szNamespace, "utl")) bOk = bResolveUtl(ref, iLevel);
    else if (bStock) bOk = bResolveStock(ref, iLevel);
    else if (bTplIs(ref.szNamespace, "tek")) bOk = bResolveTek(ref, iLevel);
    else bOk = bResolveGroup(ref, iLevel);
    m_vResolving.pop_back();
    if (bOk && iLevel == 1) {
        // Linking is finished here, so m_vLinkMap is free to serve vRaise as its path. A raw
        // series at the top has no function row yet, and uFindOrAddFun gives it one.
        m_vLinkMap.clear();
        vRaise(static_cast<int32_t>(uFindOrAddFun(ref, bStock ? kEntryRaw : kEntryFormula)), 1);
    }
    return bOk;
}

bool CTemplate::bResolveStock(const TFunctionRef& ref, int iLevel) {
    std::unique_ptr<N_User_RW_Interface::IRawData> p = N_User_RW_Interface::pNewRawData();
    if (!p || !p->bIsSeriesName(ref.szName)) {
        vFail(CFmaResolver::kErrNoFormula, ref);
        return false;
    }
    // Below level 1 vLink has already added the stock row, so this is needed just for a series
    // that is itself the top-level call.
    if (iLevel == 1) m_iResultKind = kEntryRaw, m_iResultIndex = static_cast<int32_t>(uFindOrAddStock(ref));
    return true;
}

bool CTemplate::bResolveUtl(const TFunctionRef& ref, int iLevel) {
    const int iCode = iUtlFunctionCode(ref.szName);
    // An unknown library function reports as a function missing from its group.
    if (iCode == 0) {
        vFail(CFmaResolver::kErrNoFormula, ref);
        return false;
    }
    const uint32_t f = uFindOrAddFun(ref, kEntryUtl);
    if (iLevel == 1) m_iResultKind = kEntryUtl, m_iResultIndex = static_cast<int32_t>(f);
    // For a library call the code is the function number from iUtlFunctionCode, not an expression
    // index.
    m_vectPriorityTable[uFindOrAddPriority(ref)].iCode = iCode;
    return true;
}

bool CTemplate::bResolveTek(const TFunctionRef& ref, int iLevel) {
    if (iTekFunctionCode(ref.szName) == 0) {
        vFail(CFmaResolver::kErrNoFormula, ref);
        return false;
    }
    const uint32_t f = uFindOrAddFun(ref, kEntryTek);
    if (iLevel == 1) m_iResultKind = kEntryTek, m_iResultIndex = static_cast<int32_t>(f);
    // The inputs are written as a small expression whose calls start as positions 0 to 3 in refs.
    // vLink turns these into stock table rows and hands on szStock from the indicator's reference.
    std::vector<TFunctionRef> refs(4);
    std::vector<TNode> expr;
    const char* apsz[4] = {"c", "h", "l", "v"};
    for (int k = 0; k < 4; ++k) {
        refs[k] = tMakeFunctionRef("stk", apsz[k], ref.cPeriodKind, ref.cPeriodCount, nullptr);
        expr.push_back(TNode::tCall(kNodeCall, 1, static_cast<uint16_t>(k)));
    }
    m_vLinkMap.assign(4, -1);
    for (auto& t : expr) vLink(t, ref, refs, 0);
    const uint32_t e = uFindOrAddExpr(expr);
    m_vectPriorityTable[uFindOrAddPriority(ref)].iCode = static_cast<int32_t>(e);
    for (auto& r : refs)
        if (!bResolve(r, iLevel + 1)) return false;
    return true;
}

bool CTemplate::bResolveGroup(const TFunctionRef& ref, int iLevel) {
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    if (!m_tResolver.bResolveCode(ref, nodes, refs)) {
        vFail(m_tResolver.iErrorCode(), m_tResolver.tFailedRef());
        return false;
    }
    // On an empty template this puts the top-level formula in row 0, ahead of what it calls.
    // vReadArchive relies on that when it takes the first function as the result.
    const uint32_t f = uFindOrAddFun(ref, kEntryFormula);
    if (iLevel == 1) m_iResultKind = kEntryFormula, m_iResultIndex = static_cast<int32_t>(f);
    m_vLinkMap.assign(refs.size(), -1);
    for (auto& t : nodes)
        if (bTplIsCall(t)) vLink(t, ref, refs, 0);
    // Stored after linking, because the node indexes now mean table rows. Formulas whose linked
    // nodes are byte-equal share one expression.
    const uint32_t e = uFindOrAddExpr(nodes);
    m_vectPriorityTable[uFindOrAddPriority(ref)].iCode = static_cast<int32_t>(e);
    // Callees wait until the whole formula is linked, since a nested bResolve reassigns
    // m_vLinkMap. vLink completed the entries of refs in place, so resolving them finds the rows
    // it added.
    for (auto& r : refs) {
        if (!r.szNamespace[0]) std::memcpy(r.szNamespace, ref.szNamespace, sizeof r.szNamespace);
        if (!bResolve(r, iLevel + 1)) return false;
    }
    return true;
}

// Rewrites a call node from a position in refs to a table row and completes that reference in
// place. A missing namespace, stock or period comes from the caller: under a caller with period
// kind 2 and count 5, a reference of kind 0 becomes kind 2, count 5.
void CTemplate::vLink(TNode& element, const TFunctionRef& caller, std::vector<TFunctionRef>& refs, int iDepth) {
    const uint16_t w = element.wIndex();
    // A reference outside the formula's list, or args nested past any real formula, links to nothing.
    if (w >= refs.size() || w >= m_vLinkMap.size() || iDepth > 64) {
        element.ab[0] = 0;
        element.vSetIndex(0);
        return;
    }
    TFunctionRef& r = refs[w];
    if (!r.szNamespace[0]) std::memcpy(r.szNamespace, caller.szNamespace, sizeof r.szNamespace);
    if (!r.szStock[0] && caller.szStock[0]) std::memcpy(r.szStock, caller.szStock, sizeof r.szStock);
    if (r.cPeriodKind == 0) r.cPeriodKind = caller.cPeriodKind, r.cPeriodCount = caller.cPeriodCount;
    const bool bStock = bTplIs(r.szNamespace, "stk");
    // ab[0] says which table the node's index belongs to: 1 for the stock table, 0 for the
    // function table.
    element.ab[0] = bStock ? 1 : 0;
    // A reference used twice in one formula is completed once; later uses take the remembered row.
    if (m_vLinkMap[w] >= 0) {
        element.vSetIndex(static_cast<uint16_t>(m_vLinkMap[w]));
        return;
    }
    uint32_t uIndex;
    if (bStock) {
        for (auto& a : r.atArgs)
            if (a.cKind == kNodeParam && a.ab[0] < 8) a = caller.atArgs[a.ab[0]];
        uIndex = uFindOrAddStock(r);
    } else {
        // Call arguments must be linked before parameters are replaced. The caller's arguments
        // already hold table rows, and linking one of them would misread its row as a position in
        // refs.
        for (auto& a : r.atArgs)
            if (bTplIsCall(a)) vLink(a, caller, refs, iDepth + 1);
        for (auto& a : r.atArgs)
            if (a.cKind == kNodeParam && a.ab[0] < 8) a = caller.atArgs[a.ab[0]];
        // A priority entry goes in beside the function entry, which keeps the two tables equal in
        // size for vPrepareFunTable.
        uFindOrAddPriority(r);
        const int32_t iKind = bTplIs(r.szNamespace, "utl") ? kEntryUtl
                              : bTplIs(r.szNamespace, "tek") ? kEntryTek
                                                             : kEntryFormula;
        uIndex = uFindOrAddFun(r, iKind);
    }
    m_vLinkMap[w] = static_cast<int32_t>(uIndex);
    element.vSetIndex(static_cast<uint16_t>(uIndex));
}

// Adds iDepth to a function's priority and goes on to its callees one deeper, once per path.
// Starting from zero, if F calls G and H, and G calls H, then F gets 1, G gets 2 and H gets 2 + 3
// = 5, so a descending sort gives H, G, F.
void CTemplate::vRaise(int32_t iFun, int32_t iDepth) {
    if (iFun < 0 || static_cast<size_t>(iFun) >= m_vectFunTable.size()) return;
    // m_vLinkMap holds the functions on the current path, so a circular call stops here instead of
    // recursing without end.
    for (int32_t v : m_vLinkMap)
        if (v == iFun) return;
    m_vLinkMap.push_back(iFun);
    const TFunctionRef r = m_vectFunTable[static_cast<size_t>(iFun)].tRef;
    const int32_t iKind = m_vectFunTable[static_cast<size_t>(iFun)].iKind;
    const uint32_t p = uFindOrAddPriority(r);
    const int32_t iPriority = m_vectPriorityTable[p].iPriority + iDepth;
    m_vectPriorityTable[p].iPriority = iPriority;
    for (const auto& a : r.atArgs)
        if (bTplIsCall(a) && a.ab[0] == 0) vRaise(a.wIndex(), iDepth + 1);
    const int32_t iCode = m_vectPriorityTable[p].iCode;
    if (iKind == kEntryFormula && iCode >= 0 && static_cast<size_t>(iCode) < m_vExpressions.size()) {
        const std::vector<TNode> expr = m_vExpressions[static_cast<size_t>(iCode)];
        bool bDelayed = false;
        for (const auto& t : expr) {
            if (t.cKind == kNodeBarOffset) {
                // A call behind an offset of one or more bars need not be ranked before its
                // caller: it is raised by 0 and its own callees by 1. Brackets between the offset
                // and the call leave the flag standing.
                bDelayed = t.sBars() >= 1;
                continue;
            }
            if (t.cKind == kNodeBracket) continue;
            if (bTplIsCall(t) && t.ab[0] == 0) vRaise(t.wIndex(), bDelayed ? 0 : iDepth + 1);
            bDelayed = false;
        }
    }
    m_vLinkMap.pop_back();
}

// Rows are matched by the reference alone, so an existing row keeps its kind and iKind is ignored.
// iCode stays 0 until vPrepareFunTable fills it.
uint32_t CTemplate::uFindOrAddFun(const TFunctionRef& ref, int32_t iKind) {
    for (size_t i = 0; i < m_vectFunTable.size(); ++i)
        if (m_vectFunTable[i].tRef == ref) return static_cast<uint32_t>(i);
    TFunctionEntry e;
    e.tRef = ref;
    e.iKind = iKind;
    m_vectFunTable.push_back(e);
    return static_cast<uint32_t>(m_vectFunTable.size() - 1);
}

uint32_t CTemplate::uFindOrAddPriority(const TFunctionRef& ref) {
    for (size_t i = 0; i < m_vectPriorityTable.size(); ++i)
        if (m_vectPriorityTable[i].tRef == ref) return static_cast<uint32_t>(i);
    TPriorityEntry e;
    e.tRef = ref;
    m_vectPriorityTable.push_back(e);
    return static_cast<uint32_t>(m_vectPriorityTable.size() - 1);
}

uint32_t CTemplate::uFindOrAddStock(const TFunctionRef& ref) {
    for (size_t i = 0; i < m_vStockTable.size(); ++i)
        if (m_vStockTable[i] == ref) return static_cast<uint32_t>(i);
    m_vStockTable.push_back(ref);
    return static_cast<uint32_t>(m_vStockTable.size() - 1);
}

uint32_t CTemplate::uFindOrAddExpr(const std::vector<TNode>& expr) {
    for (size_t i = 0; i < m_vExpressions.size(); ++i) {
        const auto& x = m_vExpressions[i];
        if (x.size() != expr.size()) continue;
        bool bSame = true;
        for (size_t k = 0; k < x.size() && bSame; ++k) bSame = std::memcmp(&x[k], &expr[k], sizeof(TNode)) == 0;
        if (bSame) return static_cast<uint32_t>(i);
    }
    m_vExpressions.push_back(expr);
    return static_cast<uint32_t>(m_vExpressions.size() - 1);
}

void CTemplate::vPrepareFunTable() {
    std::vector<TPriorityEntry> vSorted;
    // An insertion sort by falling priority in which equal entries keep their order: 1, 2, 5, 2
    // becomes 5, 2, 2, 1 with the earlier 2 first.
    for (const auto& e : m_vectPriorityTable) {
        const int32_t p = e.iPriority;
        auto it = vSorted.begin();
        while (it != vSorted.end() && it->iPriority >= p) ++it;
        vSorted.insert(it, e);
    }
    m_vectPriorityTable = std::move(vSorted);
    if (m_vectFunTable.size() != m_vectPriorityTable.size()) {
        iBugOut(0, "Error m_vectFunTable.size() != m_vectPriorityTable.size()\n");
    } else {
        // The function table itself is not reordered, because linked nodes hold its row numbers.
        // The evaluation order lives in the priority table, which points back through iFunIndex.
        for (size_t i = 0; i < m_vectPriorityTable.size(); ++i) {
            size_t j = 0;
            while (j < m_vectFunTable.size() && !(m_vectFunTable[j].tRef == m_vectPriorityTable[i].tRef)) ++j;
            if (j == m_vectFunTable.size()) {
                iBugOut(0, "Error can't find m_vectFunTable[%u] in m_vectPriorityTable[%u]\n", static_cast<unsigned>(j),
                        static_cast<unsigned>(i));
                continue;
            }
            m_vectFunTable[j].iCode = m_vectPriorityTable[i].iCode;
            m_vectPriorityTable[i].iFunIndex = static_cast<int32_t>(j);
        }
    }
    m_tResolver.vEmptyCache();
    m_cNeedPrepare = 0;
}

// Gives each period used by a function at least one series. A match needs just the period kind and
// count, and new rows go to the end, so linked stock indexes stay valid.
void CTemplate::vAddBaseSeries() {
    for (size_t i = 0; i < m_vectFunTable.size(); ++i) {
        const uint8_t k = m_vectFunTable[i].tRef.cPeriodKind, m = m_vectFunTable[i].tRef.cPeriodCount;
        bool bHas = false;
        for (const auto& s : m_vStockTable) bHas = bHas || (s.cPeriodKind == k && s.cPeriodCount == m);
        if (!bHas) m_vStockTable.push_back(tMakeFunctionRef("stk", "c", k, m, nullptr));
    }
}

// Returns m_szError, which the next call overwrites. Codes 1 and 2 name just the group; code 3 and
// unlisted codes name the function too.
const char* CTemplate::szGetErrorText() {
    const char* g = m_tFailed.szNamespace;
    const char* f = m_tFailed.szName;
    switch (m_iError) {
        case 0: std::snprintf(m_szError, sizeof m_szError, "沒有錯誤\n"); break;
        case 1: std::snprintf(m_szError, sizeof m_szError, "找不到[ %s ]這個群組公式檔\n", g); break;
        case 2: std::snprintf(m_szError, sizeof m_szError, "讀取[ %s ]這個群組公式檔失敗\n", g); break;
        case 3: std::snprintf(m_szError, sizeof m_szError, "群組公式檔[ %s ]中找不到函式[ %s ]\n", g, f); break;
        default: std::snprintf(m_szError, sizeof m_szError, "設定公式[ %s.%s ]失敗\n", g, f); break;
    }
    return m_szError;
}

// The tag order and raw record layout are the format and must match vReadArchive. The result kind
// and index are not stored; the reader works them out again.
void CTemplate::vWriteArchive(std::ostream& s) const {
    if (!s) return;
    vWritePackedString(s, "CTemplate");
    vWritePackedString(s, "FunctionTable");
    vTplWriteRecords(s, m_vectFunTable);
    vWritePackedString(s, "PriorityTable");
    vTplWriteRecords(s, m_vectPriorityTable);
    vWritePackedString(s, "StockTable");
    vTplWriteRecords(s, m_vStockTable);
    vWritePackedString(s, "Expression");
    WriteCompactUInt(s, static_cast<uint32_t>(m_vExpressions.size()));
    for (const auto& x : m_vExpressions) {
        vWritePackedString(s, "Expr");
        vTplWriteRecords(s, x);
    }
    vWritePackedString(s, "IsNeedPrepareFunTable");
    WriteCompactInt(s, m_cNeedPrepare ? 1 : 0);
}

void CTemplate::vReadArchive(std::istream& s) {
    vClear();
    // A failed read leaves an empty template and a failed stream, not half-filled tables.
    auto fail = [&] {
        s.setstate(std::ios::failbit);
        vClear();
    };
    if (!bTplReadTag(s, "CTemplate") || !bTplReadTag(s, "FunctionTable") || !bTplReadRecords(s, m_vectFunTable) ||
        !bTplReadTag(s, "PriorityTable") || !bTplReadRecords(s, m_vectPriorityTable) ||
        !bTplReadTag(s, "StockTable") || !bTplReadRecords(s, m_vStockTable) || !bTplReadTag(s, "Expression"))
        return fail();
    uint32_t n = 0;
    ReadCompactInt(s, n);
    // Expressions are appended as they arrive, so a huge count in a short stream ends at the first
    // failed read, with nothing reserved for it.
    for (uint32_t i = 0; i < n && s; ++i) {
        std::vector<TNode> x;
        if (!bTplReadTag(s, "Expr") || !bTplReadRecords(s, x)) return fail();
        m_vExpressions.push_back(std::move(x));
    }
    if (!s || !bTplReadTag(s, "IsNeedPrepareFunTable")) return fail();
    int32_t iFlag = 0;
    ReadCompactInt(s, iFlag);
    if (!s || (iFlag != 0 && iFlag != 1)) return fail();
    m_cNeedPrepare = static_cast<uint8_t>(iFlag);
    for (auto& e : m_vectFunTable) vTplTerminate(e.tRef);
    for (auto& e : m_vectPriorityTable) vTplTerminate(e.tRef);
    for (auto& r : m_vStockTable) vTplTerminate(r);
    // Must follow the reading of the flag, since some of the checks apply just to a prepared
    // template.
    if (!bIndexesValid()) {
        iBugOut(0, "CTemplate: archive refused, an index lies outside its table");
        return fail();
    }
    // The result of a restored template is its first function.
    if (!m_vectFunTable.empty()) {
        const int32_t k = m_vectFunTable[0].iKind;
        m_iResultKind = k;
        m_iResultIndex = 0;
        // A raw result is indexed in the stock table, so its row is searched for there; without
        // one the template has no result.
        if (k == kEntryRaw) {
            m_iResultIndex = -1;
            for (size_t i = 0; i < m_vStockTable.size() && m_iResultIndex < 0; ++i)
                if (m_vStockTable[i] == m_vectFunTable[0].tRef) m_iResultIndex = static_cast<int32_t>(i);
            if (m_iResultIndex < 0) m_iResultKind = -1;
        }
    }
}

// Checks archived indexes before they address the tables. With two stock rows, a node whose ab[0]
// is 1 may carry index 0 or 1, and 2 is refused.
bool CTemplate::bIndexesValid() const {
    const size_t nFun = m_vectFunTable.size(), nStock = m_vStockTable.size(), nExpr = m_vExpressions.size();
    auto ok = [&](const TNode& t) {
        if (!bTplIsCall(t)) return true;
        if (t.ab[0] > 1) return false;
        return t.wIndex() < (t.ab[0] ? nStock : nFun);
    };
    for (const auto& x : m_vExpressions)
        for (const auto& t : x)
            if (!ok(t)) return false;
    // A reference has eight argument slots, so a parameter number above 7 would point beyond them.
    auto refOk = [&](const TFunctionRef& r) {
        for (const auto& a : r.atArgs)
            if (!ok(a) || (a.cKind == kNodeParam && a.ab[0] > 7)) return false;
        return true;
    };
    for (const auto& r : m_vStockTable)
        if (!refOk(r)) return false;
    for (const auto& e : m_vectFunTable) {
        const int32_t k = e.iKind, c = e.iCode;
        if (k < kEntryFormula || k > kEntryTek || !refOk(e.tRef)) return false;
        // Before vPrepareFunTable has run, iCode in this table is not filled in, so its range is
        // checked just for a prepared template.
        if ((k == kEntryFormula || k == kEntryTek) && !m_cNeedPrepare && (c < 0 || static_cast<size_t>(c) >= nExpr))
            return false;
        // bResolveTek builds exactly four stock calls, and a restored indicator must have that
        // shape. The check above has already put c in range.
        if (k == kEntryTek && !m_cNeedPrepare) {
            const auto& x = m_vExpressions[static_cast<size_t>(c)];
            if (x.size() != 4) return false;
            for (const auto& t : x)
                if (!bTplIsCall(t) || t.ab[0] != 1) return false;
        }
    }
    for (const auto& p : m_vectPriorityTable) {
        const int32_t f = p.iFunIndex, c = p.iCode;
        if (!refOk(p.tRef)) return false;
        if (!m_cNeedPrepare && (f < 0 || static_cast<size_t>(f) >= nFun)) return false;
        (void)c;
    }
    return true;
}
