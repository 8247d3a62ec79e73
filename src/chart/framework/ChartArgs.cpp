/*
 * Keeps a chart's parameters in one flat vector, four values to a line with an extra value behind
 * the last record, and turns them into text and back. Every access by line number goes through a
 * multiplication by the stride and a range check that throws, so the line count is derived from
 * the vector's size and never stored. Reading checks the stored counts against what was parsed and
 * falls back on the virtual defaults when the lines don't match. The free functions at the end tie
 * that text to an INI key and step a line's period through the trend line codes.
 */
#include "chart/framework/ChartArgs.h"

#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

namespace {
constexpr int kPeriods[6] = {5, 22, 65, 130, 260, 432};
constexpr int kColours[7] = {14, 10, 11, 9, 6, 12, 4};

// The run time's decimal conversion: a word that is no number counts as 0.
int32_t iWordValue(const std::string& s) { return static_cast<int32_t>(std::atoi(s.c_str())); }

// The next word when it begins as a decimal integer.
bool bReadInteger(std::istream& is, int32_t& i) {
    // The whole word is consumed even when only its start is numeric, so "12ab" yields 12. A word
    // without leading digits is put back by seeking to the saved position; clear() comes first
    // because reading the last word may have left the end-of-file bit set.
    std::string s;
    const std::streampos p = is.tellg();
    if (!(is >> s)) return false;
    char* pEnd = nullptr;
    const long l = std::strtol(s.c_str(), &pEnd, 10);
    if (pEnd == s.c_str()) {
        is.clear();
        if (p != std::streampos(-1)) is.seekg(p);
        return false;
    }
    i = static_cast<int32_t>(l);
    return true;
}
}  // namespace

C_CHART_ARGS::C_CHART_ARGS() { m_vValues.reserve(20); }
C_CHART_ARGS::~C_CHART_ARGS() = default;

// Takes 64 bits so that a large line number times the stride is judged before it can wrap around
// into a valid index.
size_t C_CHART_ARGS::uChecked(int64_t ll) const {
    if (ll < 0 || ll >= static_cast<int64_t>(m_vValues.size())) throw EXP_CHART_ARGS{};
    return static_cast<size_t>(ll);
}

size_t C_CHART_ARGS::uIndex(int n, int iField) const {
    return uChecked((static_cast<int64_t>(n) << m_byStrideShift) + iField);
}

int C_CHART_ARGS::iGetLineCount() const {
    // The extra value is taken off before the division: 9 values with one extra are 8 >> 2 = 2
    // lines.
    const int64_t ll = static_cast<int64_t>(m_vValues.size()) - m_iExtraCount;
    return ll <= 0 ? 0 : static_cast<int>(ll >> m_byStrideShift);
}

void C_CHART_ARGS::vSetPeriod(int n, int v) { m_vValues[uIndex(n, 0)] = v; m_bChanged = true; }
void C_CHART_ARGS::vSetColour(int n, int v) { m_vValues[uIndex(n, 1)] = v; m_bChanged = true; }
void C_CHART_ARGS::vSetKind(int n, int v) { m_vValues[uIndex(n, 2)] = v; m_bChanged = true; }
void C_CHART_ARGS::vSetWidth(int n, int v) { m_vValues[uIndex(n, 3)] = v; m_bChanged = true; }

// Extra values are addressed from the end of the last line record: with 2 lines, extra 0 is value
// 8.
void C_CHART_ARGS::vSetExtra(int n, int v) {
    m_vValues[uChecked((static_cast<int64_t>(iGetLineCount()) << m_byStrideShift) + n)] = v;
    m_bChanged = true;
}

int C_CHART_ARGS::iGetExtra(int n) {
    // An empty parameter set answers 0, but once there are lines, asking for an extra that isn't
    // there throws.
    if (iGetRowCount() == 0) return 0;
    return m_vValues[uChecked((static_cast<int64_t>(iGetLineCount()) << m_byStrideShift) + n)];
}

// Wraps in both directions, so any line number has a default: 7 gives index 1 (22), and -1 gives
// index 5 (432).
int C_CHART_ARGS::iDefaultPeriod(int n) { return kPeriods[((n % 6) + 6) % 6]; }
int C_CHART_ARGS::iDefaultExtra(int n) {
    // Unlike the line defaults this one doesn't wrap; a number outside 0 to 5 throws.
    if (n < 0 || n > 5) throw EXP_CHART_ARGS{};
    return kPeriods[n];
}
int C_CHART_ARGS::iDefaultColour(int n) { return kColours[((n % 7) + 7) % 7]; }
int C_CHART_ARGS::iDefaultKind(int) { return 0; }
int C_CHART_ARGS::iDefaultWidth(int) { return 1; }
// vReadText calls this for text it can't accept, so a class that keeps this version throws there,
// after its old values have been cleared.
void C_CHART_ARGS::vSetDefaults() { throw EXP_CHART_ARGS{}; }

void C_CHART_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (!psz || uSize == 0) return;
    const int iLines = iGetLineCount();
    const int v = iRow < iLines ? iGetPeriod(iRow) : iGetExtra(iRow - iLines);
    // The average set is keyed by row, extras included. Period 5 reads "   5EMA" when its row is
    // in the set and "   5 MA" otherwise.
    std::snprintf(psz, uSize, "%4d%s", v, m_sAverages.count(iRow) ? "EMA" : " MA");
}

int C_CHART_ARGS::iGetExtraCount() { return m_iExtraCount; }
int C_CHART_ARGS::iGetRowCount() { return iGetLineCount() + iGetExtraCount(); }

void C_CHART_ARGS::vAddExtra(int v) {
    // A second extra is ignored without an error, and the changed flag then stays as it was.
    if (m_iExtraCount != 0) return;
    m_vValues.push_back(v);
    m_iExtraCount = 1;
    m_bChanged = true;
}

int C_CHART_ARGS::iRemoveExtra() {
    const int iBefore = m_iExtraCount;
    if (m_iExtraCount > 0) {
        // The extra is the last value of the vector, so dropping the tail can't touch a line
        // record.
        m_vValues.pop_back();
        --m_iExtraCount;
        m_bChanged = true;
    }
    return iBefore;
}

int C_CHART_ARGS::iGetPanelValue(int) { return 0; }
int C_CHART_ARGS::iGetChoiceCount() { return 0; }
int C_CHART_ARGS::iGetChoice() { return 0; }
int C_CHART_ARGS::iIsItemMarked(int, int) { return -1; }
void C_CHART_ARGS::vSetItemMark(int, int) {}

int C_CHART_ARGS::iGetAverageCount() { return static_cast<int>(m_sAverages.size()); }

void C_CHART_ARGS::vCheckAverageNumber(int n) {
    if (n < 0 || n > iGetRowCount()) throw EXP_CHART_ARGS{};
}
bool C_CHART_ARGS::bIsAverageLine(int n) {
    vCheckAverageNumber(n);
    return m_sAverages.count(n) != 0;
}
void C_CHART_ARGS::vSetAverageLine(int n) {
    vCheckAverageNumber(n);
    m_sAverages.insert(n);
    m_bChanged = true;
}
void C_CHART_ARGS::vClearAverageLine(int n) {
    vCheckAverageNumber(n);
    m_sAverages.erase(n);
    m_bChanged = true;
}

void C_CHART_ARGS::vDeleteLine(int n) {
    const size_t uFirst = uIndex(n, 0);
    // Called only for its throw: the record's last field must exist too, or the erase below would
    // run past the end.
    uIndex(n, m_wStride - 1);
    m_vValues.erase(m_vValues.begin() + static_cast<std::ptrdiff_t>(uFirst),
                    m_vValues.begin() + static_cast<std::ptrdiff_t>(uFirst + m_wStride));
    // Later lines keep their numbers in the set: the stored text says so.
    m_sAverages.erase(n);
    m_bChanged = true;
}

void C_CHART_ARGS::vInsertLine(int n, int iPeriod, int iColour, int iKind, int iWidth) {
    const int64_t ll = static_cast<int64_t>(n) << m_byStrideShift;
    if (n < 0 || ll > static_cast<int64_t>(m_vValues.size())) throw EXP_CHART_ARGS{};
    const int32_t a[4] = {iPeriod, iColour, iKind, iWidth};
    m_vValues.insert(m_vValues.begin() + static_cast<std::ptrdiff_t>(ll), a, a + 4);
    m_bChanged = true;
}

// Appends at the very end, so it must run before any extra value is pushed. The changed flag is
// left to the caller.
void C_CHART_ARGS::vAppendRecord(int iPeriod, int iColour, int iKind, int iWidth) {
    m_vValues.insert(m_vValues.end(), {iPeriod, iColour, iKind, iWidth});
}

void C_CHART_ARGS::vWriteText(std::ostream& os) {
    os << "$ " << iGetLineCount();
    for (int32_t v : m_vValues) os << ' ' << v;
    if (!m_sAverages.empty()) {
        os << " * " << m_sAverages.size();
        for (int32_t v : m_sAverages) os << ' ' << v;
    }
    m_bChanged = false;
}

void C_CHART_ARGS::vReadText(std::istream& is) {
    // The text doesn't say how many extras it holds, so the count from before the read is used to
    // check the number of lines.
    const int32_t iExtraBefore = m_iExtraCount;
    m_vValues.clear();
    std::string sWord;
    int32_t iExpected = 0;
    if (!(is >> sWord)) sWord.clear();
    bool bStar = false;
    if (sWord == "$") {
        if (!bReadInteger(is, iExpected)) {
            vSetDefaults();
            m_bChanged = false;
            return;
        }
        while (is >> sWord) {
            if (sWord == "*") {
                bStar = true;
                break;
            }
            m_vValues.push_back(iWordValue(sWord));
        }
    } else {
        iExpected = iWordValue(sWord);
        // A text with no word at all, or one starting with a word that is no number, ends here and
        // gets the defaults.
        if (iExpected == 0) {
            vSetDefaults();
            m_bChanged = false;
            return;
        }
        // The older form kept two values a line: kind 0 and width 1 follow.
        int iWords = 0;
        // "2 5 14 22 10" becomes 5 14 0 1 22 10 0 1. Once the expected lines are full, further
        // words are taken as they are, which lets an extra value follow.
        while (is >> sWord) {
            if (sWord == "*") {
                bStar = true;
                break;
            }
            m_vValues.push_back(iWordValue(sWord));
            if (++iWords % 2 == 0 &&
                static_cast<int64_t>(m_vValues.size()) < static_cast<int64_t>(m_wStride) * iExpected) {
                m_vValues.push_back(0);
                m_vValues.push_back(1);
            }
        }
    }
    const int64_t llLines = (static_cast<int64_t>(m_vValues.size()) - iExtraBefore) >> m_byStrideShift;
    if (llLines != iExpected) vSetDefaults();
    int32_t iAverages = 0;
    if (bStar) {
        if (!bReadInteger(is, iAverages)) iAverages = 0;
        while (is >> sWord) m_sAverages.insert(iWordValue(sWord));
    }
    // The announced count must equal the size of the set. Into an empty set, "* 2 1 1" puts one
    // number only, so the averages are dropped; without a star the count is 0 and the set ends up
    // empty.
    if (static_cast<int64_t>(m_sAverages.size()) != iAverages) m_sAverages.clear();
    // A remainder after whole records means an extra value is present: 9 values leave 1.
    m_iExtraCount = (m_vValues.size() % m_wStride) != 0 ? 1 : 0;
    m_bChanged = false;
}

std::string C_CHART_ARGS::sText() {
    std::ostringstream os;
    vWriteText(os);
    return os.str();
}

void C_CHART_ARGS::vSetText(const std::string& s) {
    std::istringstream is(s);
    vReadText(is);
}

// Only stores the settings; there are no lines until vSetDefaults or a read fills them.
C_AVGLINE_ARGS::C_AVGLINE_ARGS(int iDefaultLines, const char* pszLabel, int iMode)
    : m_iMode(iMode), m_iDefaultLines(iDefaultLines), m_sLabel(pszLabel ? pszLabel : "") {}
C_AVGLINE_ARGS::~C_AVGLINE_ARGS() = default;

void C_AVGLINE_ARGS::vSetDefaults() {
    m_vValues.clear();
    m_iExtraCount = 0;
    for (int i = 0; i < m_iDefaultLines; ++i) {
        int iPeriod = iDefaultPeriod(i);
        int iColour = iDefaultColour(i);
        // Only the first line depends on the mode here. Mode 1 with two lines gives periods 20 and
        // 22; mode 5 keeps 5 and 22 but starts the colours one step later, at 10 and 11.
        if (i == 0 && (m_iMode == 1 || m_iMode == 2)) iPeriod = 20;
        if (i == 0 && (m_iMode == 3 || m_iMode == 4)) iPeriod = 10;
        if (m_iMode == 5) iColour = iDefaultColour(i + 1);
        vAppendRecord(iPeriod, iColour, iDefaultKind(i), iDefaultWidth(i));
    }
    const int iExtras = iGetExtraCount();
    for (int i = 0; i < iExtras; ++i) {
        int v;
        switch (m_iMode) {
            case 1: case 2: case 3: v = i == 0 ? 20 : iDefaultPeriod(i); break;
            case 4: v = i == 0 ? 10 : iDefaultPeriod(i); break;
            default: v = iDefaultExtra(i); break;
        }
        m_vValues.push_back(v);
    }
    m_iExtraCount = iExtras;
    m_bChanged = false;
}

void C_AVGLINE_ARGS::vRowText(int iRow, char* psz, size_t uSize) {
    if (m_sLabel.empty()) {
        C_CHART_ARGS::vRowText(iRow, psz, uSize);
        return;
    }
    if (!psz || uSize == 0) return;
    const int iLines = iGetLineCount();
    int v;
    if (iRow < iLines) {
        v = iGetPeriod(iRow);
    } else {
        const int e = iRow - iLines;
        // A row past the extras shows 0 here, where the base version would throw.
        v = e < iGetExtraCount() ? iGetExtra(e) : 0;
    }
    std::snprintf(psz, uSize, "%4d%s", v, m_sLabel.c_str());
}

std::string sChartArgsKey(const char* pszChartName) {
    // The key holds at most 19 bytes, cut at a character boundary.
    std::string s = std::string("參數 ") + (pszChartName ? pszChartName : "");
    // Names that agree up to the cut share one key and therefore one set of parameters.
    s.resize(N_Platform::uBig5CutPos(s, 19));
    return s;
}

bool bReadChartArgs(const C_IniSection& rSection, const char* pszChartName, C_CHART_ARGS& rArgs) {
    if (!rSection.rRef().bUsable()) return false;
    const std::string sKey = sChartArgsKey(pszChartName);
    const C_IniKey oKey(rSection, sKey.c_str());
    // The result stays true when the text was unusable and defaults were set instead.
    rArgs.vSetText(sIniGetText(oKey, ""));
    return true;
}

bool bWriteChartArgs(const C_IniSection& rSection, const char* pszChartName, C_CHART_ARGS& rArgs) {
    const std::string sText = rArgs.sText();
    const std::string sKey = sChartArgsKey(pszChartName);
    const C_IniKey oKey(rSection, sKey.c_str());
    // The base vWriteText puts out at least "$ 0", so the key is removed only for a class whose
    // override writes nothing.
    return bIniSetValue(oKey, sText.empty() ? nullptr : sText.c_str());
}

bool bSwitchesTrendLines(const std::string& sChartName) { return sChartName == "日燭線" || sChartName == "三陽線"; }

bool bCycleTrendLine(C_CHART_ARGS& rArgs, int iRow) {
    if (iRow < 0 || iRow >= rArgs.iGetLineCount()) return false;
    const int p = rArgs.iGetPeriod(iRow);
    int iNext;
    if (p > 0) iNext = kLongTrendLine;
    else if (p == kLongTrendLine) iNext = kShortTrendLine;
    else if (p == kShortTrendLine) iNext = iRow == 0 ? 5 : iRow == 1 ? 22 : rArgs.iDefaultPeriod(iRow);
    else return false;
    rArgs.vSetPeriod(iRow, iNext);
    return true;
}
