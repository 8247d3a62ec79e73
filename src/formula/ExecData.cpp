/*
 * Runs a formula template's functions over the bars of the stock data and keeps one output series
 * for each function. Attaching a template copies its function table, turns its stock table into
 * data requests and works out which functions may run over a whole range at once. A full run loads
 * the data if needed, clears the outputs, runs the history bars with the last one marked, and
 * backs the outputs up; a realtime run restores that backup and runs the bars after the history.
 * Reads made on the marked bar record the oldest value still needed, and trimming drops what lies
 * before it. The range runs must leave the same outputs as the bar-by-bar run, which stays the
 * reference and the fallback.
 */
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

// A wrong tag sets failbit as well as returning false, so a caller further up that tests only the
// stream still sees the failure.
bool bExecExpect(std::istream& s, const char* pszTag) {
    std::string t;
    if (!bExecReadTag(s, t) || t != pszTag) {
        s.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

// Writes the size byte 8 and then the double's eight bytes in the machine's own byte order, the
// form bExecReadDouble takes back.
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
    // Any other size byte means the stream is not at a number, so it is failed here instead of
    // reading on out of step.
    s.setstate(std::ios::failbit);
    return false;
}

// The value is checked as a 32-bit integer before it is narrowed; narrowed first, 256 would pass
// as 0.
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
        // Written as "not both zero", so a NaN operand counts as true, as it does in the && case.
        case kOpOr: v = !(l == 0 && r == 0); return true;
        case '%': {
            // fmod of the truncated values: no conversion overflow, no INT_MIN % -1 trap.
            const double tl = std::trunc(l), tr = std::trunc(r);
            // The zero test is on the truncated divisor, so 0.5 counts as zero and gives 0. For
            // example -7.9 % 3.2 is fmod(-7, 3) = -1, the sign following the left operand.
            v = tr == 0 || !std::isfinite(tl) || !std::isfinite(tr) ? 0.0 : std::fmod(tl, tr);
            // fmod(-4, 2) is -0.0; this turns it into plain 0.
            if (v == 0) v = 0.0;
            return true;
        }
        case '*': v = l * r; return true;
        case '+': v = l + r; return true;
        case '-': v = l - r; return true;
        // Division by zero gives 0 instead of an infinity or NaN that would spread into later
        // bars.
        case '/': v = r == 0 ? 0.0 : l / r; return true;
        // 1.00001 and 1.00004 both scale to 10000, so neither is below the other here, although
        // the exact == above finds them different.
        case '<': v = dExecScaled(l) < dExecScaled(r); return true;
        case '>': v = dExecScaled(l) > dExecScaled(r); return true;
        default: return false;
    }
}

// Ranges at least this long run their solo entries a range at a time.
constexpr int32_t kSpanMinBars = 8;

}  // namespace

// The tags and their order are the format: vReadOneData expects each tag in just this sequence, so
// the two must change together.
void vWriteOneData(std::ostream& s, const TOneData& d) {
    if (!s) return;
    vWritePackedString(s, "TOneData");
    vWritePackedString(s, "AssignBeginIndex");
    WriteCompactInt(s, d.AssignBeginIndex);
    vWritePackedString(s, "SignEraseIndex");
    // An index of -1 goes out as the largest unsigned value and comes back as -1 through the cast
    // in vReadOneData.
    WriteCompactUInt(s, static_cast<uint32_t>(d.SignEraseIndex));
    vWritePackedString(s, "Data");
    WriteCompactUInt(s, static_cast<uint32_t>(d.Data.size()));
    for (double v : d.Data) vExecWriteDouble(s, v);
    vWritePackedString(s, "TempData[6]");
    for (double v : d.TempData) vExecWriteDouble(s, v);
    vWritePackedString(s, "BackupTempData[6]");
    for (double v : d.BackupTempData) vExecWriteDouble(s, v);
}

// Either fills d completely or leaves it at its defaults with failbit set; a half-read output is
// never handed back.
void vReadOneData(std::istream& s, TOneData& d) {
    d = TOneData();
    auto fail = [&] {
        s.setstate(std::ios::failbit);
        d = TOneData();
    };
    if (!bExecExpect(s, "TOneData") || !bExecExpect(s, "AssignBeginIndex")) return fail();
    ReadCompactInt(s, d.AssignBeginIndex);
    // -1 is the lowest valid begin index and stands for an output with no value yet; anything
    // below it is rejected.
    if (!s || d.AssignBeginIndex < -1 || !bExecExpect(s, "SignEraseIndex")) return fail();
    uint32_t u = 0;
    ReadCompactInt(s, u);
    d.SignEraseIndex = static_cast<int32_t>(u);
    if (!s || !bExecExpect(s, "Data")) return fail();
    ReadCompactInt(s, u);
    // Values are appended as they arrive with nothing reserved from the count, so a count larger
    // than the stream holds ends at the first failed read and not in one huge allocation.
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
        // The tag itself tells how many values follow, six or five. With five, the sixth keeps the
        // zero set just below.
        const int n = t == apszTags[k][0] ? 6 : t == apszTags[k][1] ? 5 : 0;
        if (n == 0) return fail();
        for (int i = 0; i < 6; ++i) apTargets[k][i] = 0;
        for (int i = 0; i < n; ++i)
            if (!bExecReadDouble(s, apTargets[k][i])) return fail();
    }
}

CData::CData() = default;
CData::~CData() = default;

// Gives every function a fresh output, or none without a template. Clearing the history flag makes
// the next realtime run do the history again first.
void CData::vResetResults() {
    m_vOneDatas.assign(m_pTemplate ? m_pTemplate->vFunTable().size() : 0, TOneData());
    m_vEmpty.clear();
    m_cExecHistory = 0;
    m_cSignErase = 0;
}

// Dropping the loaded flag makes the next bExecute load the data for the new stock. A null ID
// keeps the present stock and its loaded data but still discards the outputs.
void CData::vSetStockID(const char* pszStockID) {
    if (pszStockID) {
        m_tStockData.vSetStockIDText(pszStockID);
        m_tStockData.vSetUpdateAllData(false);
    }
    vResetResults();
}

// The order matters: the function table is prepared first, since the outputs, entries and plans
// are all sized from it. A null template is stored too, and bExecute then refuses to run.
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
    // Position i holds the request number for the template's stock table row i; nodes carry the
    // row, and uRequestOf turns it into the request.
    m_vStockRequest.clear();
    for (const auto& r : pTemplate->vStockTable())
        m_vStockRequest.push_back(
            m_tStockData.iAddRequest(r.szStock, r.szName, iExecKind(r.cPeriodKind), iExecMult(r.cPeriodCount), r.atArgs));
    // Both searches read m_vEntries and so have to come after it is filled. Their results hold
    // until the next attach.
    vFindSoloEntries();
    vFindColumnPlan();
    return true;
}

// A row outside the table gives kRefused. Callers cast signed indexes to unsigned, so a negative
// one becomes very large and ends here as well.
uint32_t CData::uRequestOf(uint32_t uStockIndex) const {
    return uStockIndex < m_vStockRequest.size() ? m_vStockRequest[uStockIndex] : CStockData::kRefused;
}

// Returns a reference to the stored series, or to the empty vector for an unknown kind or index.
// The next run replaces the outputs, so the reference should not be kept across one.
const std::vector<double>& CData::pGetSeries(int32_t iKind, int32_t iIndex) {
    if (iKind < 0 || iIndex < 0) return m_vEmpty;
    if (iKind == kEntryRaw) return m_tStockData.vValuesOf(uRequestOf(static_cast<uint32_t>(iIndex)));
    if (iKind <= kEntryTek && static_cast<size_t>(iIndex) < m_vOneDatas.size())
        return m_vOneDatas[static_cast<size_t>(iIndex)].Data;
    return m_vEmpty;
}

// The times belong to the period of the entry or stock row, not to its values, so the list can be
// longer than a series that starts late or was trimmed.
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

// Turns base bar b into the bar index of the function's own period. Without data, with a bad
// index, or where no period bar is found, b itself is used.
int32_t CData::iPeriodBar(int32_t iFun, int32_t b) {
    N_User_RW_Interface::IRawData* p = m_tStockData.pRaw();
    if (!p || iFun < 0 || static_cast<size_t>(iFun) >= m_vEntries.size()) return b;
    const TFunctionRef& r = m_vEntries[static_cast<size_t>(iFun)].tRef;
    const int32_t m = p->iMapToPeriod(iExecKind(r.cPeriodKind), iExecMult(r.cPeriodCount), b);
    return m < 0 ? b : m;
}

// Reads a function's output iBack period bars before the one that holds iBaseBar. Anything not
// held, such as a bar before the first value or one not computed yet, reads as 0.
double CData::dValueAt(int32_t iFun, int32_t iBaseBar, int32_t iBack) {
    if (iFun < 0 || static_cast<size_t>(iFun) >= m_vOneDatas.size()) return 0.0;
    TOneData& d = m_vOneDatas[static_cast<size_t>(iFun)];
    if (d.AssignBeginIndex < 0) return 0.0;
    // The position is relative to the first held value: period bar 12, 2 back, first value at 3
    // gives position 7. The sum is done in 64 bits so that a large offset cannot overflow.
    const int64_t pos = static_cast<int64_t>(iPeriodBar(iFun, iBaseBar)) - iBack - d.AssignBeginIndex;
    if (pos < 0 || pos >= static_cast<int64_t>(d.Data.size())) return 0.0;
    // On the marked bar this keeps the lowest position read so far, -1 meaning none yet. vTrim
    // drops the values before it.
    if (m_cSignErase && (d.SignEraseIndex == -1 || pos < d.SignEraseIndex)) d.SignEraseIndex = static_cast<int32_t>(pos);
    return d.Data[static_cast<size_t>(pos)];
}

// Table 1 means a raw stock series, any other table another function's output. Both reads pass on
// the mark.
double CData::dReadSlot(const TNode& t, int32_t b, int32_t iBack) {
    if (t.ab[0] == 1) return m_tStockData.dValueAt(uRequestOf(t.wIndex()), b, iBack, m_cSignErase != 0);
    return dValueAt(t.wIndex(), b, iBack);
}

// Runs the function's postfix code on a value stack for base bar b and stores the top of the stack
// at period bar p. The nodes 5, 3, '-' push 5 and 3, pop r = 3 and l = 5, and leave 2. iFun must
// be a valid entry and a template must be attached.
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
            // The offset waits for the next series read, which uses it up. Numbers and operators
            // in between leave it pending.
            case kNodeBarOffset: iBack = t.sBars(); break;
            case kNodeCall:
            case kNodeCallArgs:
                st[n++] = dReadSlot(t, b, iBack);
                iBack = 0;
                break;
            case kNodeParam: {
                // The parameter number is masked to 0..7 before it picks an argument of this
                // entry.
                const TNode& a = e.tRef.atArgs[t.ab[0] & 7];
                if (a.cKind == kNodeNumber) {
                    st[n++] = a.dNumber();
                } else if (bExecIsCall(a)) {
                    // An offset in front of a parameter applies to the series bound to it; a
                    // parameter bound to a number leaves the offset for a later read.
                    st[n++] = dReadSlot(a, b, iBack);
                    iBack = 0;
                } else {
                    st[n++] = 0.0;  // bound to neither a number nor a reference
                }
                break;
            }
            case kNodeOperator: {
                // With fewer than two operands the operator is skipped and the stack stays as it
                // was.
                if (n < 2) break;
                const double r = st[--n];
                const double l = st[--n];
                double v = 0;
                // The condition lies deepest: 1, 10, 20, ':' gives 10, and 0, 10, 20, ':' gives
                // 20. With no condition on the stack the result is 0.
                if (t.ab[0] == ':') {
                    if (n != 0) {
                        const double c = st[--n];
                        v = c != 0 ? l : r;
                    }
                } else if (!bExecOperator(t.ab[0], l, r, v)) {
                    // Both operands are already popped at this point, so an unknown code shrinks
                    // the stack by two. The span run and the solo search copy this.
                    continue;
                }
                st[n++] = v;
                break;
            }
            default: break;
        }
    }
    // Code that leaves nothing makes the function fail, which stops the whole bar-by-bar run.
    if (n == 0) return false;
    m_vOneDatas[static_cast<size_t>(iFun)].vSetValue(p, st[n - 1]);
    return true;
}

// Marks the formula entries that run once, that no entry refers to and that read only constants
// and raw series. Since nothing depends on them, bRangeByBars may put them off and run each over
// the range in one go.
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
        // All marks are still 0 here, so a bad index in the order leaves the template with no solo
        // entries.
        if (f < 0 || static_cast<size_t>(f) >= nFun) return;
        ++vRuns[static_cast<size_t>(f)];
    }
    // Counts references to function outputs; those to table 1 are raw series and do not tie
    // functions together.
    auto vNoteReads = [&](const TNode& t) {
        if (bExecIsCall(t) && t.cTable() != 1 && t.wIndex() < nFun) ++vReadBy[t.wIndex()];
    };
    for (const TFmaEntry& e : m_vEntries) {
        // Arguments count even when the code never uses them. This can only cost a mark, never
        // give a wrong one.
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
        // Only the stack depth is followed, through the same pushes and pops as bEvaluate. If that
        // changes, this count must change with it.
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
                    // The call with zeros only asks whether the code is an operator. If it is not,
                    // the break skips the push below and the two operands stay dropped.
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

// Fills pOut with the period index of each base bar and returns its shape: 4, 5, 6 gives 2 (in a
// row), 4, 6, 7 gives 1 (rising), 4, 4, 5 gives 0 (a repeat or a step back). A single bar counts
// as in a row.
int CData::iPeriodBars(int32_t iFun, int32_t iFrom, int32_t nBars, int32_t* pOut) {
    N_User_RW_Interface::IRawData* p = m_tStockData.pRaw();
    if (p && iFun >= 0 && static_cast<size_t>(iFun) < m_vEntries.size()) {
        const TFunctionRef& r = m_vEntries[static_cast<size_t>(iFun)].tRef;
        p->vMapToPeriodAcross(iExecKind(r.cPeriodKind), iExecMult(r.cPeriodCount), iFrom, nBars, pOut);
    } else {
        // The -1 marks become the base bars themselves in the loop below, the same fallback as for
        // one bar.
        std::fill(pOut, pOut + nBars, -1);
    }
    // As iPeriodBar; and how the indexes rise.
    bool bRise = true, bRow = true;
    for (int32_t i = 0; i < nBars; ++i) {
        if (pOut[i] < 0) pOut[i] = iFrom + i;
        if (i > 0) {
            const int32_t d = pOut[i] - pOut[i - 1];
            bRise = bRise && d > 0;
            bRow = bRow && d == 1;
        }
    }
    return bRow ? 2 : bRise ? 1 : 0;
}

namespace {

// What a range run works out once and its functions share, one set a
// thread (a state per commodity keeps none of its own): the period index of
// each bar, and per stock request how its bars map onto the series.
struct TSpanScratch {
    // Owner, first bar and bar count are the key of the stored mappings. bRange clears the owner
    // at its start, as the same range can map differently once the series have changed.
    const CData* pOwner = nullptr;
    int32_t iFrom = 0, nBars = 0;
    // Filled by bColumnsFit and used by bRunColumns right after it on the same thread.
    std::vector<int32_t> vPeriod;
    bool bPeriodInARow = false;
    std::vector<uint8_t> vState;  // per request: 0 not asked, 1 mapped in vMaps, 2 in a row from vFirst
    std::vector<int32_t> vFirst;
    std::vector<std::vector<int32_t>> vMaps;
};
thread_local TSpanScratch t_tSpan;

}  // namespace

// Gives nBars values of a raw series, read iBack bars back. The result points into the series
// where it can and otherwise to pBuf, so callers must use the returned pointer and must not write
// through it or keep it past a change of the series.
const double* CData::pRawSpan(uint32_t uRequest, int32_t iFrom, int32_t nBars, int32_t iBack, double* pBuf) {
    const size_t nRequests = m_tStockData.vRequests().size();
    const double* p = nullptr;
    int32_t iFirst = 0, nHeld = 0;
    // Where the request is refused or holds no values in one block, the stock data fills the
    // buffer itself.
    if (uRequest >= nRequests || !m_tStockData.bHeldValues(uRequest, p, iFirst, nHeld) || nHeld <= 0) {
        m_tStockData.vValuesAcross(uRequest, iFrom, nBars, iBack, pBuf);
        return pBuf;
    }
    // A bar of the series iBack bars back: where it lies, else as the bar-by-bar read gives it.
    auto dAt = [&](int64_t j) {
        const int64_t k = j - iFirst;
        if (k >= 0 && k < nHeld) return p[k];
        // A bar outside the held block is still asked for one by one, unmarked, since only the
        // marked bar's reads may move the trim position.
        return j < 0 || j > INT32_MAX ? 0.0 : m_tStockData.dValueAtBar(uRequest, static_cast<int32_t>(j), false);
    };
    TSpanScratch& t = t_tSpan;
    if (t.pOwner != this || t.iFrom != iFrom || t.nBars != nBars || t.vState.size() != nRequests) {
        t.pOwner = this, t.iFrom = iFrom, t.nBars = nBars;
        t.vState.assign(nRequests, 0);
        t.vFirst.resize(nRequests);
        // The maps are never shrunk, so their memory serves later ranges on this thread.
        if (t.vMaps.size() < nRequests) t.vMaps.resize(nRequests);
    }
    // Each request is mapped once per range however many functions read it; the offset is not part
    // of the mapping and is taken off afterwards.
    uint8_t& rState = t.vState[uRequest];
    if (rState == 0) {
        if (m_tStockData.bMapsInARow(uRequest, iFrom, nBars, t.vFirst[uRequest])) {
            rState = 2;
        } else {
            std::vector<int32_t>& m = t.vMaps[uRequest];
            m.resize(static_cast<size_t>(nBars));
            m_tStockData.vMapAcross(uRequest, iFrom, nBars, m.data());
            rState = 1;
        }
    }
    if (rState == 2) {
        const int64_t j0 = int64_t{t.vFirst[uRequest]} - iBack;
        // The whole stretch is held, so the series is used where it lies, without a copy.
        if (j0 >= 0 && j0 >= iFirst && j0 - iFirst + nBars <= nHeld) return p + (j0 - iFirst);
        // The held part in one copy, the bars before and past it one by one.
        const int64_t lo = std::clamp<int64_t>(std::max<int64_t>(iFirst, 0) - j0, 0, nBars);
        // Bars lo to hi - 1 are held. With values held from index 2, ten of them, j0 = 1 and eight
        // bars, lo is 1 and hi is 8: bar 0 is read singly and the other seven are copied from the
        // start of the block.
        const int64_t hi = std::clamp<int64_t>(int64_t{iFirst} + nHeld - j0, lo, nBars);
        for (int64_t i = 0; i < lo; ++i) pBuf[i] = dAt(j0 + i);
        if (hi > lo) std::memcpy(pBuf + lo, p + (j0 + lo - iFirst), static_cast<size_t>(hi - lo) * sizeof(double));
        for (int64_t i = hi; i < nBars; ++i) pBuf[i] = dAt(j0 + i);
        return pBuf;
    }
    const std::vector<int32_t>& m = t.vMaps[uRequest];
    for (int32_t i = 0; i < nBars; ++i) {
        // A negative map value means that no bar of the series belongs to this base bar, which
        // reads as 0.
        const int32_t b = m[static_cast<size_t>(i)];
        pBuf[i] = b < 0 ? 0.0 : dAt(int64_t{b} - iBack);
    }
    return pBuf;
}

namespace {

// One value of a range run's stack: a row of bar values (where a series lies
// or in the stack's own row) or one value for every bar.
struct TSpanSlot {
    // When set, p has a value for every bar of the range and d is ignored; when null, d stands for
    // all bars.
    const double* p = nullptr;
    double d = 0;
    double dAt(size_t i) const { return p ? p[i] : d; }
};

// Two bars at a time (SSE2's width, the baseline's): the same IEEE
// operations as the scalar run, lane by lane.
typedef double TV2 __attribute__((vector_size(16)));
// Comparing two TV2 gives this type, with all bits of a lane set for true and none for false,
// which is what the select and truth helpers rely on.
typedef int64_t TM2 __attribute__((vector_size(16)));

// The copy allows any address: a series used in place may start at an odd element and so not on a
// 16-byte boundary.
inline TV2 v2Load(const double* p) {
    TV2 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void v2Store(double* p, TV2 v) { std::memcpy(p, &v, sizeof v); }
inline TV2 v2Of(double d) { return TV2{d, d}; }
// Takes over the bits unchanged; this is no numeric conversion.
inline TM2 m2Bits(TV2 v) {
    TM2 m;
    std::memcpy(&m, &v, sizeof m);
    return m;
}
inline TV2 v2Bits(TM2 m) {
    TV2 v;
    std::memcpy(&v, &m, sizeof v);
    return v;
}
// a where the mask is set, else b.
inline TV2 v2Select(TM2 m, TV2 a, TV2 b) { return v2Bits((m2Bits(a) & m) | (m2Bits(b) & ~m)); }
// Masking the bits of 1.0 gives exactly 1.0 or 0.0, the values the scalar comparisons store.
inline TV2 v2Truth(TM2 m) { return v2Bits(m2Bits(v2Of(1.0)) & m); }
// std::trunc lane by lane: below 2^52 the magnitude rounded to an integer by
// adding and taking off 2^52, one less where that rounded up, the sign put
// back; from 2^52 on (and infinities, NaN) the value is whole already.
inline TV2 v2Trunc(TV2 x) {
    const TV2 kTwo52 = v2Of(4503599627370496.0);
    const TM2 kSign = m2Bits(v2Of(-0.0));
    const TV2 ax = v2Bits(m2Bits(x) & ~kSign);
    // For 2.7 the sum rounds to 2^52 + 3, which leaves 3; as 3 is above 2.7 the next step makes it
    // 2. A build that lets the compiler regroup floating-point sums would fold this to ax and
    // break it.
    TV2 t = (ax + kTwo52) - kTwo52;
    t = v2Select(t > ax, t - v2Of(1.0), t);
    // Putting the sign back makes -0.3 into -0.0, as std::trunc does. NaN fails the comparison and
    // comes through as x.
    return v2Select(ax < kTwo52, v2Bits(m2Bits(t) | (m2Bits(x) & kSign)), x);
}
inline TV2 v2Scaled(TV2 x) { return v2Trunc(x * v2Of(10000.0)); }

// An operator over a range's rows or single values into o: f for one bar,
// fv for two.
template <class F, class FV>
void vSpanBinary(const double* l, double dl, const double* r, double dr, double* o, size_t nb, F f, FV fv) {
    size_t i = 0;
    // At least one side must be a row: with l null, r is read without a test. The output may be
    // the same row as an operand, because each step loads its bars before it stores to the same
    // places.
    if (!l) {
        const TV2 lv = v2Of(dl);
        for (; i + 2 <= nb; i += 2) v2Store(o + i, fv(lv, v2Load(r + i)));
        // An odd count leaves one bar for f: nine bars are four pairs and one single, so f and fv
        // must agree exactly.
        for (; i < nb; ++i) o[i] = f(dl, r[i]);
    } else if (!r) {
        const TV2 rv = v2Of(dr);
        for (; i + 2 <= nb; i += 2) v2Store(o + i, fv(v2Load(l + i), rv));
        for (; i < nb; ++i) o[i] = f(l[i], dr);
    } else {
        for (; i + 2 <= nb; i += 2) v2Store(o + i, fv(v2Load(l + i), v2Load(r + i)));
        for (; i < nb; ++i) o[i] = f(l[i], r[i]);
    }
}


}  // namespace

// The scalar run's steps for every bar of the range, one node at a time over
// all bars: reads unmarked (the marked last bar of a history run is always
// evaluated by bEvaluate), outputs set in bar order. Another entry is read on
// pPeriod's indexes: the range runs only where all share them.
bool CData::bEvaluateSpan(int32_t iFun, int32_t iFrom, int32_t iTo, const int32_t* pPeriod, bool bInARow) {
    const TFmaEntry& e = m_vEntries[static_cast<size_t>(iFun)];
    const auto& vx = m_pTemplate->vExpressions();
    if (iTo < iFrom || e.iCode < 0 || static_cast<size_t>(e.iCode) >= vx.size()) return false;
    const std::vector<TNode>& x = vx[static_cast<size_t>(e.iCode)];
    const int32_t nBars = iTo - iFrom + 1;
    const size_t nb = static_cast<size_t>(nBars);
    const bool bStraight = bInARow;
    // One scratch a thread: a state per commodity keeps none of its own.
    thread_local std::vector<std::vector<double>> vRows;
    thread_local std::vector<TSpanSlot> vSlots;
    // One slot and one row per node is enough, since a node pushes at most one value. Sizing them
    // before the loop keeps the row pointers valid while it runs.
    if (vRows.size() < x.size() + 1) vRows.resize(x.size() + 1);
    if (vSlots.size() < x.size() + 1) vSlots.resize(x.size() + 1);
    size_t n = 0;
    int32_t iBack = 0;
    // The row of stack position k. It is only ever enlarged, so a pointer given out earlier in
    // this range is not moved by a later call.
    auto pRow = [&](size_t k) {
        std::vector<double>& v = vRows[k];
        if (v.size() < nb) v.resize(nb);
        return v.data();
    };
    auto vConstant = [&](double d) { vSlots[n++] = TSpanSlot{nullptr, d}; };
    auto vRaw = [&](const TNode& a) {
        // The row is only a place to put the values; the slot may end up pointing into the series
        // instead.
        vSlots[n] = TSpanSlot{pRawSpan(uRequestOf(a.wIndex()), iFrom, nBars, iBack, pRow(n)), 0};
        ++n;
        iBack = 0;
    };
    auto vEntry = [&](const TNode& a) {
        const size_t w = a.wIndex();
        const int32_t k = iBack;
        iBack = 0;
        // A function with no output yet reads as 0 on every bar, as in dValueAt.
        if (w >= m_vOneDatas.size() || m_vOneDatas[w].AssignBeginIndex < 0) return vConstant(0.0);
        const TOneData& y = m_vOneDatas[w];
        const int64_t nHeld = static_cast<int64_t>(y.Data.size());
        const int64_t pos0 = int64_t{pPeriod[0]} - k - y.AssignBeginIndex;
        // With period indexes in a row and all bars held, the other function's values are used in
        // place. That function must not be written to while this one runs.
        if (bStraight && pos0 >= 0 && pos0 + nBars <= nHeld) {
            vSlots[n++] = TSpanSlot{y.Data.data() + pos0, 0};
            return;
        }
        double* o = pRow(n);
        for (size_t i = 0; i < nb; ++i) {
            const int64_t pos = int64_t{pPeriod[i]} - k - y.AssignBeginIndex;
            // The same bounds as dValueAt: outside the held values the bar reads as 0.
            o[i] = pos < 0 || pos >= nHeld ? 0.0 : y.Data[static_cast<size_t>(pos)];
        }
        vSlots[n++] = TSpanSlot{o, 0};
    };
    auto vRead = [&](const TNode& a) {
        if (a.cTable() == 1) vRaw(a);
        else vEntry(a);
    };
    for (const TNode& t : x) {
        switch (t.cKind) {
            case kNodeNumber: vConstant(t.dNumber()); break;
            case kNodeBarOffset: iBack = t.sBars(); break;
            case kNodeCall:
            case kNodeCallArgs: vRead(t); break;
            case kNodeParam: {
                const TNode& a = e.tRef.atArgs[t.ab[0] & 7];
                if (a.cKind == kNodeNumber) vConstant(a.dNumber());
                else if (bExecIsCall(a)) vRead(a);
                else vConstant(0.0);
                break;
            }
            case kNodeOperator: {
                if (n < 2) break;
                // The slots are copied, because the result goes back into one of the positions
                // just popped.
                const TSpanSlot r = vSlots[--n];
                const TSpanSlot l = vSlots[--n];
                const uint8_t cOp = t.ab[0];
                if (cOp == ':') {
                    if (n == 0) {
                        vConstant(0.0);
                    } else {
                        const TSpanSlot c = vSlots[--n];
                        double* o = pRow(n);
                        // The output row may be the condition's own row; each bar is read before
                        // it is overwritten.
                        for (size_t i = 0; i < nb; ++i) o[i] = c.dAt(i) != 0 ? l.dAt(i) : r.dAt(i);
                        vSlots[n++] = TSpanSlot{o, 0};
                    }
                    break;
                }
                double v = 0;
                if (!bExecOperator(cOp, 0, 0, v)) break;  // dropped, nothing pushed
                double* o = pRow(n);
                // The operator on rows or single values: the scalar run's arithmetic, bar by bar.
                auto vBinary = [&](auto f, auto fv) {
                    // Two single values give a single value, worked out once for the whole range.
                    if (!l.p && !r.p) {
                        vSlots[n++] = TSpanSlot{nullptr, f(l.d, r.d)};
                        return;
                    }
                    vSpanBinary(l.p, l.d, r.p, r.d, o, nb, f, fv);
                    vSlots[n++] = TSpanSlot{o, 0};
                };
                switch (cOp) {
                    case '+': vBinary([](double a, double b) { return a + b; }, [](TV2 a, TV2 b) { return a + b; }); break;
                    case '-': vBinary([](double a, double b) { return a - b; }, [](TV2 a, TV2 b) { return a - b; }); break;
                    case '*': vBinary([](double a, double b) { return a * b; }, [](TV2 a, TV2 b) { return a * b; }); break;
                    case '/':
                        // The lane form divides first and then replaces the lanes with a zero
                        // divisor by 0, so the infinity or NaN from them never gets out.
                        vBinary([](double a, double b) { return b == 0 ? 0.0 : a / b; },
                                [](TV2 a, TV2 b) { return v2Select(b == v2Of(0.0), v2Of(0.0), a / b); });
                        break;
                    case '<':
                        vBinary([](double a, double b) { return double(dExecScaled(a) < dExecScaled(b)); },
                                [](TV2 a, TV2 b) { return v2Truth(v2Scaled(a) < v2Scaled(b)); });
                        break;
                    case '>':
                        vBinary([](double a, double b) { return double(dExecScaled(a) > dExecScaled(b)); },
                                [](TV2 a, TV2 b) { return v2Truth(v2Scaled(a) > v2Scaled(b)); });
                        break;
                    case kOpEq:
                        vBinary([](double a, double b) { return double(a == b); }, [](TV2 a, TV2 b) { return v2Truth(a == b); });
                        break;
                    case kOpNe:
                        vBinary([](double a, double b) { return double(a != b); }, [](TV2 a, TV2 b) { return v2Truth(a != b); });
                        break;
                    case kOpLe:
                        vBinary([](double a, double b) { return double(a <= b); }, [](TV2 a, TV2 b) { return v2Truth(a <= b); });
                        break;
                    case kOpGe:
                        vBinary([](double a, double b) { return double(a >= b); }, [](TV2 a, TV2 b) { return v2Truth(a >= b); });
                        break;
                    case kOpAnd:
                        vBinary([](double a, double b) { return double(a != 0 && b != 0); },
                                [](TV2 a, TV2 b) { return v2Truth((a != v2Of(0.0)) & (b != v2Of(0.0))); });
                        break;
                    case kOpOr:
                        vBinary([](double a, double b) { return double(!(a == 0 && b == 0)); },
                                [](TV2 a, TV2 b) { return v2Truth(~((a == v2Of(0.0)) & (b == v2Of(0.0)))); });
                        break;
                    // Takes the operators without a lane form, which is '%', by calling the scalar
                    // function for each bar, so both runs share one definition.
                    default: {
                        auto f = [cOp](double a, double b) {
                            double d = 0;
                            bExecOperator(cOp, a, b, d);
                            return d;
                        };
                        vBinary(f, [&f](TV2 a, TV2 b) { return TV2{f(a[0], b[0]), f(a[1], b[1])}; });
                        break;
                    }
                }
                break;
            }
            default: break;
        }
    }
    if (n == 0) return false;
    const TSpanSlot out = vSlots[n - 1];
    TOneData& d = m_vOneDatas[static_cast<size_t>(iFun)];
    // Only an untouched output with indexes in a row can be filled by plain assignment; one that
    // already holds values, or has gaps, goes through vSetValue below.
    if (bStraight && d.AssignBeginIndex < 0 && d.Data.empty()) {
        // What vSetValue bar by bar leaves: the first index, then every value in turn.
        d.AssignBeginIndex = pPeriod[0];
        if (out.p) d.Data.assign(out.p, out.p + nb);
        else d.Data.assign(nb, out.d);
        return true;
    }
    for (size_t i = 0; i < nb; ++i) d.vSetValue(pPeriod[i], out.dAt(i));
    return true;
}

// Decides whether each function may finish the whole range before the next one starts. That holds
// only if what it reads of other functions comes from functions earlier in the order and never
// from a later bar. Any early return leaves the plan off and the template runs bar by bar.
void CData::vFindColumnPlan() {
    m_cColumnPlan = 0;
    if (!m_pTemplate) return;
    const auto& vp = m_pTemplate->vPriorityTable();
    const auto& vx = m_pTemplate->vExpressions();
    const size_t nFun = m_vEntries.size();
    if (nFun == 0 || vp.size() != nFun) return;
    // Each function once in the order; what each reads of another comes
    // before it in the order, at its own bar or earlier ones.
    std::vector<int32_t> vPos(nFun, -1);
    for (size_t i = 0; i < nFun; ++i) {
        const int32_t f = vp[i].iFunIndex;
        // A position already set means the function stands twice in the order, which one column
        // per function could not repeat.
        if (f < 0 || static_cast<size_t>(f) >= nFun || vPos[static_cast<size_t>(f)] >= 0) return;
        vPos[static_cast<size_t>(f)] = static_cast<int32_t>(i);
    }
    // A function second in the order may read the first one at offset 0 or 1 back. Reading the
    // third would find it empty for the whole range, where the bar-by-bar run would find its
    // earlier bars. Raw series, and indexes beyond the table, which read as 0, do not matter.
    auto bReadsEarlier = [&](const TNode& t, int32_t iPos, int32_t iBack) {
        if (!bExecIsCall(t) || t.cTable() == 1 || t.wIndex() >= nFun) return true;
        return vPos[t.wIndex()] < iPos && iBack >= 0;
    };
    for (size_t f = 0; f < nFun; ++f) {
        const TFmaEntry& e = m_vEntries[f];
        const int32_t iPos = vPos[f];
        // Arguments are checked for every kind of entry, at offset 0.
        for (const TNode& a : e.tRef.atArgs)
            if (!bReadsEarlier(a, iPos, 0)) return;
        if (e.iCode < 0 || static_cast<size_t>(e.iCode) >= vx.size()) continue;
        if (e.iKind == kEntryFormula) {
            int32_t iBack = 0;
            // Follows the pending offset just as bEvaluate does: it lasts until the next series
            // read and is then cleared.
            for (const TNode& t : vx[static_cast<size_t>(e.iCode)]) {
                const TNode* pRead = bExecIsCall(t) ? &t : nullptr;
                if (t.cKind == kNodeBarOffset) iBack = t.sBars();
                if (t.cKind == kNodeParam && bExecIsCall(e.tRef.atArgs[t.ab[0] & 7])) pRead = &e.tRef.atArgs[t.ab[0] & 7];
                if (!pRead) continue;
                if (!bReadsEarlier(*pRead, iPos, iBack)) return;
                iBack = 0;
            }
        } else if (e.iKind == kEntryTek) {
            // The code of these entries holds their inputs, so each node is checked as a read.
            for (const TNode& t : vx[static_cast<size_t>(e.iCode)])
                if (!bReadsEarlier(t, iPos, 0)) return;
        }
    }
    m_cColumnPlan = 1;
}

// Tests what depends on this range and not on the template alone. On success the shared period
// indexes are ready in t_tSpan for bRunColumns, so the two calls belong together.
bool CData::bColumnsFit(int32_t iFrom, int32_t iTo) {
    if (!m_cColumnPlan || m_cBarByBar || iTo - iFrom + 1 < kSpanMinBars || !m_tStockData.pRaw()) return false;
    // Outputs must be empty, because a refused column run is undone by clearing them. A realtime
    // run on top of history values therefore goes bar by bar.
    for (const TOneData& d : m_vOneDatas)
        if (d.AssignBeginIndex >= 0 || !d.Data.empty()) return false;
    // Every function that runs on the same period indexes, one period bar a
    // base bar: then each reads the others' bars as the bar-by-bar order leaves them.
    const int32_t nBars = iTo - iFrom + 1;
    std::vector<int32_t>& v = t_tSpan.vPeriod;
    thread_local std::vector<int32_t> vOther;
    bool bFirst = true;
    uint32_t uPair = 0;
    for (size_t f = 0; f < m_vEntries.size(); ++f) {
        const TFunctionRef& r = m_vEntries[f].tRef;
        if (m_vEntries[f].iKind == kEntryRaw) continue;
        // Packs kind and multiplier into one number for a quick comparison: kind 3 with multiplier
        // 1 is 3 * 65536 + 1 = 196609.
        const uint32_t u = static_cast<uint32_t>(iExecKind(r.cPeriodKind)) << 16 | static_cast<uint32_t>(iExecMult(r.cPeriodCount));
        if (bFirst) {
            v.resize(static_cast<size_t>(nBars));
            const int iShape = iPeriodBars(static_cast<int32_t>(f), iFrom, nBars, v.data());
            // Shape 0 means that some base bars share a period bar. Later bars would then
            // overwrite values that earlier bars must still see, so columns cannot be used.
            if (iShape == 0) return false;
            t_tSpan.bPeriodInARow = iShape == 2;
            bFirst = false, uPair = u;
        } else if (u != uPair) {
            vOther.resize(static_cast<size_t>(nBars));
            // A different period is still accepted if it maps every bar of this range to the same
            // indexes.
            iPeriodBars(static_cast<int32_t>(f), iFrom, nBars, vOther.data());
            if (!std::equal(vOther.begin(), vOther.end(), v.begin())) return false;
        }
    }
    // False also when no entry but raw ones was found, as vPeriod was then never filled.
    return !bFirst;
}

// Runs the functions in priority order, each over all bars. It may be called only after
// bColumnsFit accepted the same range; the order then holds every function exactly once. A false
// return leaves partial outputs for bRange to clear.
bool CData::bRunColumns(int32_t iFrom, int32_t iTo) {
    const auto& vp = m_pTemplate->vPriorityTable();
    const int32_t nBars = iTo - iFrom + 1;
    const int32_t* p = t_tSpan.vPeriod.data();
    m_cSignErase = 0;
    m_tRun = {uFmaNewRun(), iTo};
    for (size_t i = 0; i < m_vEntries.size(); ++i) {
        const int32_t f = vp[i].iFunIndex;
        const TFmaEntry& e = m_vEntries[static_cast<size_t>(f)];
        bool bOk = true;
        switch (e.iKind) {
            case kEntryUtl: bOk = bUtlExecuteAcross(&e, this, f, iFrom, nBars, p); break;
            case kEntryTek:
                // These functions have no call for a range, so their column is still made bar by
                // bar, stopping at the first failure.
                for (int32_t k = 0; k < nBars && bOk; ++k) bOk = bTekExecute(&e, this, f, p[k], iFrom + k);
                break;
            case kEntryFormula: bOk = bEvaluateSpan(f, iFrom, iTo, p, t_tSpan.bPeriodInARow); break;
            default: break;
        }
        if (!bOk) return false;
    }
    return true;
}

// Runs all functions over iFrom to iTo, by columns if possible. With bMark, the reads of bar iTo
// set what vTrim may drop.
bool CData::bRange(int32_t iFrom, int32_t iTo, bool bMark) {
    // Outputs taken from an archive without a template may not match the entries, and every index
    // below relies on the two being equally long.
    if (m_vOneDatas.size() != m_vEntries.size()) return false;
    t_tSpan.pOwner = nullptr;  // the series may have changed since the last range
    // Where every function reads the others only at their own bars and
    // earlier ones, and only after the others ran, a function can run over
    // the whole range before the next: each then reads what the bar-by-bar
    // order would have left it. The marked last bar runs as before.
    const int32_t iSpanTo = bMark ? iTo - 1 : iTo;
    if (bColumnsFit(iFrom, iSpanTo)) {
        // For a marked range 0 to 99 the columns cover 0 to 98, and bar 99 then runs alone through
        // the scalar path, which records its reads.
        if (bRunColumns(iFrom, iSpanTo)) return iSpanTo == iTo || bRangeByBars(iTo, iTo, true);
        // A function refused: bar by bar from fresh outputs, which stops where it refuses.
        for (auto& d : m_vOneDatas) {
            // The capacity is taken over so that the second attempt does not have to grow the
            // vectors again.
            const size_t nKept = d.Data.capacity();
            d = TOneData();
            d.Data.reserve(nKept);
        }
    }
    return bRangeByBars(iFrom, iTo, bMark);
}

// The reference order: for each bar, every function by priority. Only solo entries leave it, and
// they are caught up at each way out.
bool CData::bRangeByBars(int32_t iFrom, int32_t iTo, bool bMark) {
    const auto& vp = m_pTemplate->vPriorityTable();
    const size_t nFun = m_vEntries.size();
    // The marked last bar is read bar by bar: its reads are what the trim keeps.
    m_tRun = {uFmaNewRun(), bMark ? iTo - 1 : iTo};
    // Solo entries (nothing reads them) wait for the rest of each bar and run
    // over the range at once; where the run stops, they are brought to the
    // same bar and entry as the scalar run would have left them.
    const bool bSpans = !m_cBarByBar && iTo - iFrom + 1 >= kSpanMinBars && m_vSolo.size() == nFun;
    // Without spans no entry counts as solo, so all of them run in the loop below.
    auto bSolo = [&](int32_t f) { return bSpans && m_vSolo[static_cast<size_t>(f)] != 0; };
    std::vector<int32_t> vPeriod;
    // Runs the solo entries over iFrom to iSpanTo, then on bar iBar alone those standing before
    // iBefore in the order. An iBar of -1 leaves the second step out.
    auto bRunSolo = [&](int32_t iSpanTo, int32_t iBar, size_t iBefore) {
        bool bOk = true;
        for (size_t i = 0; i < nFun && i < vp.size(); ++i) {
            const int32_t f = vp[i].iFunIndex;
            if (f < 0 || static_cast<size_t>(f) >= nFun || !bSolo(f)) continue;
            if (iSpanTo >= iFrom) {
                vPeriod.resize(static_cast<size_t>(iSpanTo - iFrom + 1));
                const int iShape = iPeriodBars(f, iFrom, iSpanTo - iFrom + 1, vPeriod.data());
                bOk = bEvaluateSpan(f, iFrom, iSpanTo, vPeriod.data(), iShape == 2) && bOk;
            }
            if (iBar >= 0 && i < iBefore) bOk = bEvaluate(f, iPeriodBar(f, iBar), iBar) && bOk;
        }
        return bOk;
    };
    for (int32_t b = iFrom; b <= iTo; ++b) {
        if (bMark && b == iTo) {
            // Marks of an earlier run are cleared first, so only the reads of this bar decide what
            // is kept.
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
                // Beyond the end of the priority table f stays 0: the trace is written and entry 0
                // runs again.
                iBugOut(0, "iCount >= m_vectPriorityTable.size()");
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
                // The solo entries are brought to where this run stopped. A failure on bar 5 at
                // place 2 gives them bars 0 to 4 when iFrom is 0, and bar 5 only for those at
                // places 0 and 1.
                if (bSpans) bRunSolo(b - 1, b, i);
                return false;
            }
        }
    }
    // The marked bar goes one by one through bEvaluate with m_cSignErase still set from the loop,
    // so the raw reads of the solo entries are recorded too.
    return !bSpans || bRunSolo(bMark ? iTo - 1 : iTo, bMark ? iTo : -1, nFun);
}

// The loaded flag is set even without raw data. Requests are registered before the load, which is
// the step that fetches for them.
void CData::vLoad() {
    m_tStockData.vSetUpdateAllData(true);
    if (m_tStockData.pRaw()) {
        m_tStockData.bRegister();
        m_tStockData.pRaw()->bLoad();
    }
}

// The full run from fresh outputs. It returns false without a template or when a function fails,
// and the history flag then stays 0.
bool CData::bExecute(bool bRealtime) {
    if (!m_pTemplate) return false;
    if (!m_tStockData.bIsUpdateAllData()) vLoad();
    vResetResults();
    N_User_RW_Interface::IRawData* p = m_tStockData.pRaw();
    int32_t iLast = p ? p->iLastBar() : 0, iLastHistory = p ? p->iLastHistoryBar() : 0;
    // With no bars at all, bar 0 is still evaluated.
    if (iLast < 0) iLast = 0;
    for (auto& d : m_vOneDatas) d.Data.reserve(static_cast<size_t>(iLast) + 1);
    // With last bar 120 and last history bar 118, the history run covers 0 to 118 and the realtime
    // run 119 to 120. A last history bar of -1 means no split, and all bars run here.
    const bool bLive = iLastHistory < iLast && iLastHistory != -1;
    if (!bRange(0, bLive ? iLastHistory : iLast, true)) return false;
    m_cExecHistory = 1;
    // The backup is taken at the end of the history, the point from which every later realtime run
    // starts again.
    for (auto& d : m_vOneDatas) d.vBackup();
    if (bLive && bRealtime) return bExecuteRealtime();
    return true;
}

// Runs the bars after the history again from the backed-up state, so it can be called on every
// update without adding to what the previous call left.
bool CData::bExecuteRealtime() {
    if (!m_pTemplate) return false;
    // False keeps bExecute from calling back into this method before the history is done.
    if (!m_cExecHistory && !bExecute(false)) return false;
    N_User_RW_Interface::IRawData* p = m_tStockData.pRaw();
    if (m_tStockData.bIsUpdateAllData()) {
        if (p) p->bRefreshAll();
    } else {
        vLoad();
    }
    // Must come before the run, or the new bars would build on the outputs of the last realtime
    // run.
    for (auto& d : m_vOneDatas) d.vRestore();
    int32_t iLast = p ? p->iLastBar() : 0, iLastHistory = p ? p->iLastHistoryBar() : 0;
    if (iLast < 0) iLast = 0;
    const int32_t iFrom = iLastHistory <= 0 ? 0 : iLastHistory + 1;
    // Not marked, so the trim positions from the history run stay as they are.
    return bRange(iFrom, iLast, false);
}

// Makes the present outputs the starting point for the next realtime run.
void CData::vSaveState() {
    for (auto& d : m_vOneDatas) d.vBackup();
}

// Drops the values that the marked bar did not reach back to. The begin index rises by the number
// dropped, so bar indexes still find the same values.
void CData::vTrim() {
    for (auto& d : m_vOneDatas) {
        if (d.Data.empty()) continue;
        const size_t n = d.Data.size();
        // Nothing read this output on the marked bar, so only its last value stays: ten values
        // from index 3 become one value at index 12.
        if (d.SignEraseIndex == -1) {
            d.Data.erase(d.Data.begin(), d.Data.begin() + static_cast<std::ptrdiff_t>(n - 1));
            d.AssignBeginIndex += static_cast<int32_t>(n - 1);
            d.SignEraseIndex = 0;
        } else if (d.SignEraseIndex > 0 && static_cast<size_t>(d.SignEraseIndex) < n) {
            // With position 4 of ten values from index 3, four are dropped and the first value is
            // then at index 7.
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
        // Collects one count per request for the raw data, 0 where nothing is to go. Positive
        // positions become 0 because the series will start there; -1 is left alone.
        v.push_back(i > 0 ? i : 0);
        i = i > 0 ? 0 : i;
    }
    p->bTrim(v);
}

// A bad index gets a spare output, reset on every call, so nothing written to it is seen by the
// next caller.
TOneData& CData::rOneData(int iEntry) {
    if (iEntry < 0 || static_cast<size_t>(iEntry) >= m_vOneDatas.size()) return m_tNone = TOneData();
    return m_vOneDatas[static_cast<size_t>(iEntry)];
}

double CData::dEntryValueAtBase(int iEntry, int iBaseBar, int iBack) { return dValueAt(iEntry, iBaseBar, iBack); }

int CData::iEntryIndexAtBase(int iEntry, int iBaseBar) { return iPeriodBar(iEntry, iBaseBar); }

// Like a table 1 read in a formula, including the mark, so a function's raw reads on the last bar
// are also kept by the trim.
double CData::dSeriesValueAtBase(int iSeries, int iBaseBar, int iBack) {
    return m_tStockData.dValueAt(uRequestOf(static_cast<uint32_t>(iSeries)), iBaseBar, iBack, m_cSignErase != 0);
}

// iIndex counts bars of the series itself; no mapping from base bars takes place.
double CData::dSeriesValueAt(int iSeries, int iIndex) {
    return m_tStockData.dValueAtBar(uRequestOf(static_cast<uint32_t>(iSeries)), iIndex, m_cSignErase != 0);
}

int CData::iSeriesIndex(int iSeries, int iBaseBar) {
    return m_tStockData.iMapToBar(uRequestOf(static_cast<uint32_t>(iSeries)), iBaseBar);
}

// Gives the entry's four input nodes, or null unless its code has exactly four, so callers may
// index 0 to 3 after a null check. The nodes belong to the template.
const TNode* CData::pTekInputs(int iEntry) {
    if (!m_pTemplate || iEntry < 0 || static_cast<size_t>(iEntry) >= m_vEntries.size()) return nullptr;
    const int32_t c = m_vEntries[static_cast<size_t>(iEntry)].iCode;
    const auto& vx = m_pTemplate->vExpressions();
    if (c < 0 || static_cast<size_t>(c) >= vx.size() || vx[static_cast<size_t>(c)].size() != 4) return nullptr;
    return vx[static_cast<size_t>(c)].data();
}

TFmaColumn CData::tSeriesColumn(int iSeries) {
    TFmaColumn c;
    // Reset as a whole on failure, since the call may have filled some of the fields.
    if (!m_tStockData.bHeldValues(uRequestOf(static_cast<uint32_t>(iSeries)), c.p, c.iFirst, c.n)) c = TFmaColumn{};
    return c;
}

void CData::vSeriesIndexes(int iSeries, int iFromBase, int n, int32_t* pOut) {
    m_tStockData.vMapAcross(uRequestOf(static_cast<uint32_t>(iSeries)), iFromBase, n, pOut);
}

void CData::vEntryIndexes(int iEntry, int iFromBase, int n, int32_t* pOut) { iPeriodBars(iEntry, iFromBase, n, pOut); }

// Stops early on a failed stream. The tag order must match vReadArchive.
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
    // Reduced to 0 or 1, the only values bExecReadFlag accepts.
    WriteCompactInt(s, m_cExecHistory ? 1 : 0);
    vWritePackedString(s, "IsSignEraseIndex");
    WriteCompactInt(s, m_cSignErase ? 1 : 0);
}

// Replaces the outputs and flags with those of the stream. On failure there are no outputs, both
// flags are 0 and failbit is set; the stock data may already have been read by then.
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
    // As with the values of one output, the count only bounds the loop, and the first failed read
    // ends it.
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
        // The sizes can be compared only while a template is attached; without one the outputs are
        // kept as read, and bRange compares them before a run.
        iBugOut(0, "CData: archive holds %zu outputs for %zu functions", m_vOneDatas.size(), m_vEntries.size());
        return fail();
    }
}
