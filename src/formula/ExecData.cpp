#include "formula/ExecData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>

#include "formula/RawData.h"
#include "formula/Template.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetStream.h"

namespace {

bool bExecReadTag(std::istream& s, std::string& t) {
    vReadPackedString(s, t);
    return static_cast<bool>(s);
}

bool bExecExpect(std::istream& s, const char* pszTag) {
    std::string t;
    if (!bExecReadTag(s, t) || t != pszTag) {
        s.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

void vExecWriteDouble(std::ostream& s, double d) {
    char b[9];
    b[0] = 8;
    std::memcpy(b + 1, &d, 8);
    s.write(b, 9);
}

// A size byte, then a single (widened) or a double.
bool bExecReadDouble(std::istream& s, double& d) {
    char c = 0;
    if (!s.get(c)) return false;
    if (c == 8) {
        char b[8];
        if (!s.read(b, 8)) return false;
        std::memcpy(&d, b, 8);
        return true;
    }
    if (c == 4) {
        char b[4];
        if (!s.read(b, 4)) return false;
        float f;
        std::memcpy(&f, b, 4);
        d = f;
        return true;
    }
    s.setstate(std::ios::failbit);
    return false;
}

bool bExecReadFlag(std::istream& s, uint8_t& c) {
    int32_t i = 0;
    ReadCompactInt(s, i);
    if (!s || (i != 0 && i != 1)) {
        s.setstate(std::ios::failbit);
        return false;
    }
    c = static_cast<uint8_t>(i);
    return true;
}

bool bExecIsCall(const TNode& t) { return t.cKind == kNodeCall || t.cKind == kNodeCallArgs; }

// Period kind 0 (never given one) runs on day bars, a multiplier 0 as 1.
int32_t iExecKind(uint8_t k) { return k == 0 ? 3 : k; }
int32_t iExecMult(uint8_t m) { return m == 0 ? 1 : m; }

// "<" and ">" compare at four decimals, truncated, as doubles (no 32-bit overflow).
double dExecScaled(double d) { return std::trunc(d * 10000.0); }

// A two-operand operator's value; false for a code that is no operator (its
// operands are dropped and nothing is pushed). ':' takes three and is the
// caller's.
inline bool bExecOperator(uint8_t cOp, double l, double r, double& v) {
    switch (cOp) {
        case kOpEq: v = l == r; return true;
        case kOpLe: v = l <= r; return true;
        case kOpGe: v = l >= r; return true;
        case kOpNe: v = l != r; return true;
        case kOpAnd: v = l != 0 && r != 0; return true;
        case kOpOr: v = !(l == 0 && r == 0); return true;
        case '%': {
            // fmod of the truncated values: no conversion overflow, no INT_MIN % -1 trap.
            const double tl = std::trunc(l), tr = std::trunc(r);
            v = tr == 0 || !std::isfinite(tl) || !std::isfinite(tr) ? 0.0 : std::fmod(tl, tr);
            if (v == 0) v = 0.0;
            return true;
        }
        case '*': v = l * r; return true;
        case '+': v = l + r; return true;
        case '-': v = l - r; return true;
        case '/': v = r == 0 ? 0.0 : l / r; return true;
        case '<': v = dExecScaled(l) < dExecScaled(r); return true;
        case '>': v = dExecScaled(l) > dExecScaled(r); return true;
        default: return false;
    }
}

// Ranges at least this long run their solo entries a range at a time.
constexpr int32_t kSpanMinBars = 8;

}  // namespace

void vWriteOneData(std::ostream& s, const TOneData& d) {
    if (!s) return;
    vWritePackedString(s, "TOneData");
    vWritePackedString(s, "AssignBeginIndex");
    WriteCompactInt(s, d.AssignBeginIndex);
    vWritePackedString(s, "SignEraseIndex");
    WriteCompactUInt(s, static_cast<uint32_t>(d.SignEraseIndex));
    vWritePackedString(s, "Data");
    WriteCompactUInt(s, static_cast<uint32_t>(d.Data.size()));
    for (double v : d.Data) vExecWriteDouble(s, v);
    vWritePackedString(s, "TempData[6]");
    for (double v : d.TempData) vExecWriteDouble(s, v);
    vWritePackedString(s, "BackupTempData[6]");
    for (double v : d.BackupTempData) vExecWriteDouble(s, v);
}

void vReadOneData(std::istream& s, TOneData& d) {
    d = TOneData();
    auto fail = [&] {
        s.setstate(std::ios::failbit);
        d = TOneData();
    };
    if (!bExecExpect(s, "TOneData") || !bExecExpect(s, "AssignBeginIndex")) return fail();
    ReadCompactInt(s, d.AssignBeginIndex);
    if (!s || d.AssignBeginIndex < -1 || !bExecExpect(s, "SignEraseIndex")) return fail();
    uint32_t u = 0;
    ReadCompactInt(s, u);
    d.SignEraseIndex = static_cast<int32_t>(u);
    if (!s || !bExecExpect(s, "Data")) return fail();
    ReadCompactInt(s, u);
    for (uint32_t i = 0; i < u && s; ++i) {
        double v = 0;
        if (!bExecReadDouble(s, v)) return fail();
        d.Data.push_back(v);
    }
    double* apTargets[2] = {d.TempData, d.BackupTempData};
    const char* apszTags[2][2] = {{"TempData[6]", "TempData[5]"}, {"BackupTempData[6]", "BackupTempData[5]"}};
    for (int k = 0; k < 2; ++k) {
        std::string t;
        if (!s || !bExecReadTag(s, t)) return fail();
        const int n = t == apszTags[k][0] ? 6 : t == apszTags[k][1] ? 5 : 0;
        if (n == 0) return fail();
        for (int i = 0; i < 6; ++i) apTargets[k][i] = 0;
        for (int i = 0; i < n; ++i)
            if (!bExecReadDouble(s, apTargets[k][i])) return fail();
    }
}

CData::CData() = default;
CData::~CData() = default;

void CData::vResetResults() {
    m_vOneDatas.assign(m_pTemplate ? m_pTemplate->vFunTable().size() : 0, TOneData());
    m_vEmpty.clear();
    m_cExecHistory = 0;
    m_cSignErase = 0;
}

void CData::vSetStockID(const char* pszStockID) {
    if (pszStockID) {
        m_tStockData.vSetStockIDText(pszStockID);
        m_tStockData.vSetUpdateAllData(false);
    }
    vResetResults();
}

bool CData::bAttachTemplate(CTemplate* pTemplate) {
    m_pTemplate = pTemplate;
    if (!pTemplate) return false;
    if (pTemplate->bNeedPrepare()) {
        pTemplate->vPrepareFunTable();
        pTemplate->vAddBaseSeries();
    }
    vResetResults();
    m_vEntries.clear();
    for (const auto& e : pTemplate->vFunTable()) {
        TFmaEntry t;
        t.tRef = e.tRef;
        t.iKind = e.iKind;
        t.iCode = e.iCode;
        m_vEntries.push_back(t);
    }
    // Requests go in while the stock data is not loaded; a new template reloads it.
    m_tStockData.vSetUpdateAllData(false);
    m_vStockRequest.clear();
    for (const auto& r : pTemplate->vStockTable())
        m_vStockRequest.push_back(
            m_tStockData.iAddRequest(r.szStock, r.szName, iExecKind(r.cPeriodKind), iExecMult(r.cPeriodCount), r.atArgs));
    vFindSoloEntries();
    return true;
}

uint32_t CData::uRequestOf(uint32_t uStockIndex) const {
    return uStockIndex < m_vStockRequest.size() ? m_vStockRequest[uStockIndex] : CStockData::kRefused;
}

const std::vector<double>& CData::pGetSeries(int32_t iKind, int32_t iIndex) {
    if (iKind < 0 || iIndex < 0) return m_vEmpty;
    if (iKind == kEntryRaw) return m_tStockData.vValuesOf(uRequestOf(static_cast<uint32_t>(iIndex)));
    if (iKind <= kEntryTek && static_cast<size_t>(iIndex) < m_vOneDatas.size())
        return m_vOneDatas[static_cast<size_t>(iIndex)].Data;
    return m_vEmpty;
}

const std::vector<int32_t>& CData::pGetTimes(int32_t iKind, int32_t iIndex) {
    N_User_RW_Interface::IRawData* p = m_tStockData.pRaw();
    if (!p || !m_pTemplate || iIndex < 0) return m_vEmptyTimes;
    const TFunctionRef* pRef = nullptr;
    if (iKind == kEntryRaw && static_cast<size_t>(iIndex) < m_pTemplate->vStockTable().size())
        pRef = &m_pTemplate->vStockTable()[static_cast<size_t>(iIndex)];
    else if (iKind >= 0 && iKind <= kEntryTek && static_cast<size_t>(iIndex) < m_vEntries.size())
        pRef = &m_vEntries[static_cast<size_t>(iIndex)].tRef;
    if (!pRef) return m_vEmptyTimes;
    const std::vector<int32_t>* pT = p->pTimesOf(iExecKind(pRef->cPeriodKind), iExecMult(pRef->cPeriodCount));
    return pT ? *pT : m_vEmptyTimes;
}

const std::vector<double>& CData::vResult() {
    return m_pTemplate ? pGetSeries(m_pTemplate->iResultKind(), m_pTemplate->iResultIndex()) : m_vEmpty;
}

const std::vector<int32_t>& CData::vResultTimes() {
    return m_pTemplate ? pGetTimes(m_pTemplate->iResultKind(), m_pTemplate->iResultIndex()) : m_vEmptyTimes;
}

int32_t CData::iPeriodBar(int32_t iFun, int32_t b) {
    N_User_RW_Interface::IRawData* p = m_tStockData.pRaw();
    if (!p || iFun < 0 || static_cast<size_t>(iFun) >= m_vEntries.size()) return b;
    const TFunctionRef& r = m_vEntries[static_cast<size_t>(iFun)].tRef;
    const int32_t m = p->iMapToPeriod(iExecKind(r.cPeriodKind), iExecMult(r.cPeriodCount), b);
    return m < 0 ? b : m;
}

double CData::dValueAt(int32_t iFun, int32_t iBaseBar, int32_t iBack) {
    if (iFun < 0 || static_cast<size_t>(iFun) >= m_vOneDatas.size()) return 0.0;
    TOneData& d = m_vOneDatas[static_cast<size_t>(iFun)];
    if (d.AssignBeginIndex < 0) return 0.0;
    const int64_t pos = static_cast<int64_t>(iPeriodBar(iFun, iBaseBar)) - iBack - d.AssignBeginIndex;
    if (pos < 0 || pos >= static_cast<int64_t>(d.Data.size())) return 0.0;
    if (m_cSignErase && (d.SignEraseIndex == -1 || pos < d.SignEraseIndex)) d.SignEraseIndex = static_cast<int32_t>(pos);
    return d.Data[static_cast<size_t>(pos)];
}

double CData::dReadSlot(const TNode& t, int32_t b, int32_t iBack) {
    if (t.ab[0] == 1) return m_tStockData.dValueAt(uRequestOf(t.wIndex()), b, iBack, m_cSignErase != 0);
    return dValueAt(t.wIndex(), b, iBack);
}

bool CData::bEvaluate(int32_t iFun, int32_t p, int32_t b) {
    const TFmaEntry& e = m_vEntries[static_cast<size_t>(iFun)];
    const auto& vx = m_pTemplate->vExpressions();
    if (e.iCode < 0 || static_cast<size_t>(e.iCode) >= vx.size()) return false;
    const std::vector<TNode>& x = vx[static_cast<size_t>(e.iCode)];
    // Each element pushes at most one value: the stack never outgrows the code.
    if (m_vStack.size() < x.size() + 1) m_vStack.resize(x.size() + 1);
    double* const st = m_vStack.data();
    size_t n = 0;
    int32_t iBack = 0;
    for (const TNode& t : x) {
        switch (t.cKind) {
            case kNodeNumber: st[n++] = t.dNumber(); break;
            case kNodeBarOffset: iBack = t.sBars(); break;
            case kNodeCall:
            case kNodeCallArgs:
                st[n++] = dReadSlot(t, b, iBack);
                iBack = 0;
                break;
            case kNodeParam: {
                const TNode& a = e.tRef.atArgs[t.ab[0] & 7];
                if (a.cKind == kNodeNumber) {
                    st[n++] = a.dNumber();
                } else if (bExecIsCall(a)) {
                    st[n++] = dReadSlot(a, b, iBack);
                    iBack = 0;
                } else {
                    st[n++] = 0.0;  // bound to neither a number nor a reference
                }
                break;
            }
            case kNodeOperator: {
                if (n < 2) break;
                const double r = st[--n];
                const double l = st[--n];
                double v = 0;
                if (t.ab[0] == ':') {
                    if (n != 0) {
                        const double c = st[--n];
                        v = c != 0 ? l : r;
                    }
                } else if (!bExecOperator(t.ab[0], l, r, v)) {
                    continue;
                }
                st[n++] = v;
                break;
            }
            default: break;
        }
    }
    if (n == 0) return false;
    m_vOneDatas[static_cast<size_t>(iFun)].vSetValue(p, st[n - 1]);
    return true;
}

void CData::vFindSoloEntries() {
    m_vSolo.assign(m_vEntries.size(), 0);
    if (!m_pTemplate) return;
    const auto& vp = m_pTemplate->vPriorityTable();
    const auto& vx = m_pTemplate->vExpressions();
    const size_t nFun = m_vEntries.size();
    // A short priority table makes the run repeat entry 0 with a trace at
    // every bar: such a template runs as it always did.
    if (vp.size() < nFun) return;
    std::vector<int> vRuns(nFun, 0), vReadBy(nFun, 0);
    for (size_t i = 0; i < nFun; ++i) {
        const int32_t f = vp[i].iFunIndex;
        if (f < 0 || static_cast<size_t>(f) >= nFun) return;
        ++vRuns[static_cast<size_t>(f)];
    }
    auto vNoteReads = [&](const TNode& t) {
        if (bExecIsCall(t) && t.cTable() != 1 && t.wIndex() < nFun) ++vReadBy[t.wIndex()];
    };
    for (const TFmaEntry& e : m_vEntries) {
        for (const TNode& a : e.tRef.atArgs) vNoteReads(a);
        if (e.iCode >= 0 && static_cast<size_t>(e.iCode) < vx.size())
            for (const TNode& t : vx[static_cast<size_t>(e.iCode)]) vNoteReads(t);
    }
    for (size_t f = 0; f < nFun; ++f) {
        const TFmaEntry& e = m_vEntries[f];
        if (e.iKind != kEntryFormula || vRuns[f] != 1 || vReadBy[f] != 0) continue;
        if (e.iCode < 0 || static_cast<size_t>(e.iCode) >= vx.size()) continue;
        // Only constants, raw series and operators; the stack's depth is the
        // scalar run's, and a run that would leave nothing stays scalar.
        bool bPure = true;
        size_t n = 0;
        for (const TNode& t : vx[static_cast<size_t>(e.iCode)]) {
            switch (t.cKind) {
                case kNodeNumber: ++n; break;
                case kNodeCall:
                case kNodeCallArgs:
                    bPure = bPure && t.cTable() == 1;
                    ++n;
                    break;
                case kNodeParam: {
                    const TNode& a = e.tRef.atArgs[t.ab[0] & 7];
                    if (bExecIsCall(a)) bPure = bPure && a.cTable() == 1;
                    ++n;
                    break;
                }
                case kNodeOperator: {
                    if (n < 2) break;
                    n -= 2;
                    double v = 0;
                    if (t.ab[0] == ':') {
                        if (n != 0) --n;
                    } else if (!bExecOperator(t.ab[0], 0, 0, v)) {
                        break;
                    }
                    ++n;
                    break;
                }
                default: break;
            }
        }
        m_vSolo[f] = bPure && n != 0;
    }
}

// The scalar run's steps for every bar of the range, one node at a time over
// all bars: raw reads unmarked (the marked last bar of a history run is
// always evaluated by bEvaluate), outputs set in bar order.
bool CData::bEvaluateSpan(int32_t iFun, int32_t iFrom, int32_t iTo) {
    const TFmaEntry& e = m_vEntries[static_cast<size_t>(iFun)];
    const auto& vx = m_pTemplate->vExpressions();
    if (iTo < iFrom || e.iCode < 0 || static_cast<size_t>(e.iCode) >= vx.size()) return false;
    const std::vector<TNode>& x = vx[static_cast<size_t>(e.iCode)];
    const size_t nBars = static_cast<size_t>(iTo - iFrom) + 1;
    // One scratch a thread: a state per commodity keeps none of its own.
    thread_local std::vector<std::vector<double>> vSpanStack;
    if (vSpanStack.size() < x.size() + 1) vSpanStack.resize(x.size() + 1);
    size_t n = 0;
    int32_t iBack = 0;
    auto pPush = [&]() {
        std::vector<double>& v = vSpanStack[n++];
        v.resize(nBars);
        return v.data();
    };
    auto vConstant = [&](double d) {
        double* o = pPush();
        std::fill(o, o + nBars, d);
    };
    auto vRaw = [&](const TNode& a) {
        double* o = pPush();
        m_tStockData.vValuesAcross(uRequestOf(a.wIndex()), iFrom, static_cast<int32_t>(nBars), iBack, o);
        iBack = 0;
    };
    for (const TNode& t : x) {
        switch (t.cKind) {
            case kNodeNumber: vConstant(t.dNumber()); break;
            case kNodeBarOffset: iBack = t.sBars(); break;
            case kNodeCall:
            case kNodeCallArgs: vRaw(t); break;
            case kNodeParam: {
                const TNode& a = e.tRef.atArgs[t.ab[0] & 7];
                if (a.cKind == kNodeNumber) vConstant(a.dNumber());
                else if (bExecIsCall(a)) vRaw(a);
                else vConstant(0.0);
                break;
            }
            case kNodeOperator: {
                if (n < 2) break;
                const double* r = vSpanStack[--n].data();
                double* l = vSpanStack[--n].data();
                const uint8_t cOp = t.ab[0];
                if (cOp == ':') {
                    if (n == 0) {
                        std::fill(l, l + nBars, 0.0);
                    } else {
                        double* c = vSpanStack[--n].data();
                        for (size_t i = 0; i < nBars; ++i) c[i] = c[i] != 0 ? l[i] : r[i];
                    }
                    ++n;
                    break;
                }
                double v = 0;
                if (!bExecOperator(cOp, 0, 0, v)) break;  // dropped, nothing pushed
                switch (cOp) {
                    case '+': for (size_t i = 0; i < nBars; ++i) l[i] += r[i]; break;
                    case '-': for (size_t i = 0; i < nBars; ++i) l[i] -= r[i]; break;
                    case '*': for (size_t i = 0; i < nBars; ++i) l[i] *= r[i]; break;
                    case '/': for (size_t i = 0; i < nBars; ++i) l[i] = r[i] == 0 ? 0.0 : l[i] / r[i]; break;
                    case kOpAnd: for (size_t i = 0; i < nBars; ++i) l[i] = l[i] != 0 && r[i] != 0; break;
                    case kOpOr: for (size_t i = 0; i < nBars; ++i) l[i] = !(l[i] == 0 && r[i] == 0); break;
                    default: for (size_t i = 0; i < nBars; ++i) bExecOperator(cOp, l[i], r[i], l[i]); break;
                }
                ++n;
                break;
            }
            default: break;
        }
    }
    if (n == 0) return false;
    const double* pOut = vSpanStack[n - 1].data();
    TOneData& d = m_vOneDatas[static_cast<size_t>(iFun)];
    for (size_t i = 0; i < nBars; ++i) d.vSetValue(iPeriodBar(iFun, iFrom + static_cast<int32_t>(i)), pOut[i]);
    return true;
}

bool CData::bRange(int32_t iFrom, int32_t iTo, bool bMark) {
    const auto& vp = m_pTemplate->vPriorityTable();
    const size_t nFun = m_vEntries.size();
    if (m_vOneDatas.size() != nFun) return false;
    // The marked last bar is read bar by bar: its reads are what the trim keeps.
    m_tRun = {uFmaNewRun(), bMark ? iTo - 1 : iTo};
    // Solo entries (nothing reads them) wait for the rest of each bar and run
    // over the range at once; where the run stops, they are brought to the
    // same bar and entry as the scalar run would have left them.
    const bool bSpans = iTo - iFrom + 1 >= kSpanMinBars && m_vSolo.size() == nFun;
    auto bSolo = [&](int32_t f) { return bSpans && m_vSolo[static_cast<size_t>(f)] != 0; };
    auto bRunSolo = [&](int32_t iSpanTo, int32_t iBar, size_t iBefore) {
        bool bOk = true;
        for (size_t i = 0; i < nFun && i < vp.size(); ++i) {
            const int32_t f = vp[i].iFunIndex;
            if (f < 0 || static_cast<size_t>(f) >= nFun || !bSolo(f)) continue;
            if (iSpanTo >= iFrom) bOk = bEvaluateSpan(f, iFrom, iSpanTo) && bOk;
            if (iBar >= 0 && i < iBefore) bOk = bEvaluate(f, iPeriodBar(f, iBar), iBar) && bOk;
        }
        return bOk;
    };
    for (int32_t b = iFrom; b <= iTo; ++b) {
        if (bMark && b == iTo) {
            for (auto& d : m_vOneDatas) d.SignEraseIndex = -1;
            m_cSignErase = 1;
        } else {
            m_cSignErase = 0;
        }
        for (size_t i = 0; i < nFun; ++i) {
            int32_t f = 0;
            if (i < vp.size()) {
                f = vp[i].iFunIndex;
            } else {
                iBugOut(0, "iCount >= m_vPriorityTable.size()");
            }
            if (f < 0 || static_cast<size_t>(f) >= nFun) {
                if (bSpans) bRunSolo(b - 1, b, i);
                return false;
            }
            if (bSolo(f)) continue;
            const TFmaEntry& e = m_vEntries[static_cast<size_t>(f)];
            const int32_t p = iPeriodBar(f, b);
            bool bOk = true;
            switch (e.iKind) {
                case kEntryUtl: bOk = bUtlExecute(&e, this, f, p, b); break;
                case kEntryTek: bOk = bTekExecute(&e, this, f, p, b); break;
                case kEntryFormula: bOk = bEvaluate(f, p, b); break;
                default: break;
            }
            if (!bOk) {
                if (bSpans) bRunSolo(b - 1, b, i);
                return false;
            }
        }
    }
    return !bSpans || bRunSolo(bMark ? iTo - 1 : iTo, bMark ? iTo : -1, nFun);
}

void CData::vLoad() {
    m_tStockData.vSetUpdateAllData(true);
    if (m_tStockData.pRaw()) {
        m_tStockData.bRegister();
        m_tStockData.pRaw()->bLoad();
    }
}

bool CData::bExecute(bool bRealtime) {
    if (!m_pTemplate) return false;
    if (!m_tStockData.bIsUpdateAllData()) vLoad();
    vResetResults();
    N_User_RW_Interface::IRawData* p = m_tStockData.pRaw();
    int32_t iLast = p ? p->iLastBar() : 0, iLastHistory = p ? p->iLastHistoryBar() : 0;
    if (iLast < 0) iLast = 0;
    for (auto& d : m_vOneDatas) d.Data.reserve(static_cast<size_t>(iLast) + 1);
    const bool bLive = iLastHistory < iLast && iLastHistory != -1;
    if (!bRange(0, bLive ? iLastHistory : iLast, true)) return false;
    m_cExecHistory = 1;
    for (auto& d : m_vOneDatas) d.vBackup();
    if (bLive && bRealtime) return bExecuteRealtime();
    return true;
}

bool CData::bExecuteRealtime() {
    if (!m_pTemplate) return false;
    if (!m_cExecHistory && !bExecute(false)) return false;
    N_User_RW_Interface::IRawData* p = m_tStockData.pRaw();
    if (m_tStockData.bIsUpdateAllData()) {
        if (p) p->bRefreshAll();
    } else {
        vLoad();
    }
    for (auto& d : m_vOneDatas) d.vRestore();
    int32_t iLast = p ? p->iLastBar() : 0, iLastHistory = p ? p->iLastHistoryBar() : 0;
    if (iLast < 0) iLast = 0;
    const int32_t iFrom = iLastHistory <= 0 ? 0 : iLastHistory + 1;
    return bRange(iFrom, iLast, false);
}

void CData::vSaveState() {
    for (auto& d : m_vOneDatas) d.vBackup();
}

void CData::vTrim() {
    for (auto& d : m_vOneDatas) {
        if (d.Data.empty()) continue;
        const size_t n = d.Data.size();
        if (d.SignEraseIndex == -1) {
            d.Data.erase(d.Data.begin(), d.Data.begin() + static_cast<std::ptrdiff_t>(n - 1));
            d.AssignBeginIndex += static_cast<int32_t>(n - 1);
            d.SignEraseIndex = 0;
        } else if (d.SignEraseIndex > 0 && static_cast<size_t>(d.SignEraseIndex) < n) {
            d.Data.erase(d.Data.begin(), d.Data.begin() + d.SignEraseIndex);
            d.AssignBeginIndex += d.SignEraseIndex;
            d.SignEraseIndex = 0;
        }
    }
    // Positions are of the values held now, so a second trim drops nothing more.
    N_User_RW_Interface::IRawData* p = m_tStockData.pRaw();
    if (!p) return;
    std::vector<int32_t> v;
    for (int32_t& i : m_tStockData.rSignEraseIndex()) {
        v.push_back(i > 0 ? i : 0);
        i = i > 0 ? 0 : i;
    }
    p->bTrim(v);
}

TOneData& CData::rOneData(int iEntry) {
    if (iEntry < 0 || static_cast<size_t>(iEntry) >= m_vOneDatas.size()) return m_tNone = TOneData();
    return m_vOneDatas[static_cast<size_t>(iEntry)];
}

double CData::dEntryValueAtBase(int iEntry, int iBaseBar, int iBack) { return dValueAt(iEntry, iBaseBar, iBack); }

int CData::iEntryIndexAtBase(int iEntry, int iBaseBar) { return iPeriodBar(iEntry, iBaseBar); }

double CData::dSeriesValueAtBase(int iSeries, int iBaseBar, int iBack) {
    return m_tStockData.dValueAt(uRequestOf(static_cast<uint32_t>(iSeries)), iBaseBar, iBack, m_cSignErase != 0);
}

double CData::dSeriesValueAt(int iSeries, int iIndex) {
    return m_tStockData.dValueAtBar(uRequestOf(static_cast<uint32_t>(iSeries)), iIndex, m_cSignErase != 0);
}

int CData::iSeriesIndex(int iSeries, int iBaseBar) {
    return m_tStockData.iMapToBar(uRequestOf(static_cast<uint32_t>(iSeries)), iBaseBar);
}

TFmaColumn CData::tSeriesColumn(int iSeries) {
    TFmaColumn c;
    if (!m_tStockData.bHeldValues(uRequestOf(static_cast<uint32_t>(iSeries)), c.p, c.iFirst, c.n)) c = TFmaColumn{};
    return c;
}

const TNode* CData::pTekInputs(int iEntry) {
    if (!m_pTemplate || iEntry < 0 || static_cast<size_t>(iEntry) >= m_vEntries.size()) return nullptr;
    const int32_t c = m_vEntries[static_cast<size_t>(iEntry)].iCode;
    const auto& vx = m_pTemplate->vExpressions();
    if (c < 0 || static_cast<size_t>(c) >= vx.size() || vx[static_cast<size_t>(c)].size() != 4) return nullptr;
    return vx[static_cast<size_t>(c)].data();
}

void CData::vWriteArchive(std::ostream& s) const {
    if (!s) return;
    vWritePackedString(s, "CData");
    vWritePackedString(s, "StockData");
    m_tStockData.vWriteArchive(s);
    if (!s) return;
    vWritePackedString(s, "OneDatas");
    WriteCompactUInt(s, static_cast<uint32_t>(m_vOneDatas.size()));
    for (const auto& d : m_vOneDatas) vWriteOneData(s, d);
    vWritePackedString(s, "IsExecHistory");
    WriteCompactInt(s, m_cExecHistory ? 1 : 0);
    vWritePackedString(s, "IsSignEraseIndex");
    WriteCompactInt(s, m_cSignErase ? 1 : 0);
}

void CData::vReadArchive(std::istream& s) {
    m_vOneDatas.clear();
    m_cExecHistory = m_cSignErase = 0;
    auto fail = [&] {
        s.setstate(std::ios::failbit);
        m_vOneDatas.clear();
        m_cExecHistory = m_cSignErase = 0;
    };
    if (!bExecExpect(s, "CData") || !bExecExpect(s, "StockData")) return fail();
    m_tStockData.vReadArchive(s);
    if (!s || !bExecExpect(s, "OneDatas")) return fail();
    uint32_t n = 0;
    ReadCompactInt(s, n);
    for (uint32_t i = 0; i < n && s; ++i) {
        TOneData d;
        vReadOneData(s, d);
        if (!s) return fail();
        m_vOneDatas.push_back(std::move(d));
    }
    if (!s || !bExecExpect(s, "IsExecHistory") || !bExecReadFlag(s, m_cExecHistory) ||
        !bExecExpect(s, "IsSignEraseIndex") || !bExecReadFlag(s, m_cSignErase))
        return fail();
    // Outputs that do not match the attached template's functions are not kept.
    if (m_pTemplate && m_vOneDatas.size() != m_vEntries.size()) {
        iBugOut(0, "CData: archive holds %zu outputs for %zu functions", m_vOneDatas.size(), m_vEntries.size());
        return fail();
    }
}
