/*
 * Keeps the lines drawn on a chart in the LINE.INI file, as texts of words between blanks, and
 * turns them back into lists of lines. The node builds one key from chart class, section and code,
 * loads its lists under that key when constructed and attaches the alarms afterwards. Changes are
 * collected as bits in m_dwChanged, and the write-back, which also runs on destruction, rewrites
 * just the lists whose bit is set. The writing functions and the reading methods mirror each other
 * field by field, so a change of format has to be made in both.
 */
#include "chart/user/LineIniNode.h"

#include "chart/framework/ChartManager.h"
#include "chart/framework/TekDoc.h"
#include "foundation/BugOut.h"
#include "foundation/IniFile.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Indexed by the shape's kind when writing and used as part of the key in the file. Changing a
// text or the order would leave lists already stored under keys that are no longer looked up, or
// file them under another kind.
const char* const kShapeNames[8] = {"線段", "圓", "橢圓", "曲線", "標記文字", "費波南希係數", "標記自定文字", "箱型"};

// ---- writing ----

std::string sPos(const T_CHART_POINT& p) {
    std::string s = std::to_string(p.iTime);
    // The count is glued to the time with its sign: time 1500 gives "1500+3" for 3, "1500-2" for
    // -2 and "1500" for 0. A negative number brings its own minus.
    if (p.iOvershoot > 0) s += "+" + std::to_string(p.iOvershoot);
    else if (p.iOvershoot < 0) s += std::to_string(p.iOvershoot);
    return s;
}
// The shortest text that reads back as the same float (an alarm set on the
// line is matched to it by its exact value after a reload).
std::string sVal(float f) {
    char sz[48];
    const std::to_chars_result r = std::to_chars(sz, sz + sizeof sz, f);
    // to_chars writes no terminating zero, so the end has to come from r.ptr.
    return std::string(sz, r.ptr);
}
std::string sPoint(const T_CHART_POINT& p) { return sPos(p) + " " + sVal(p.fValue); }
// Items each followed by a blank, and one more blank closing the entry.
std::string sEntry(std::initializer_list<std::string> l) {
    std::string s;
    for (const std::string& i : l) s += i + " ";
    return s + " ";
}
// A text mark's text as one word: blanks and the escape character written as codes.
std::string sWord(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == ' ') o += "%20";
        else if (c == '%') o += "%25";
        else o += c;
    }
    // An empty text needs a word of its own: the reader skips runs of blanks and would otherwise
    // take the colour that follows for the text. "A 5%" becomes "A%205%25".
    return o.empty() ? "%00" : o;
}
// Undoes sWord in one pass from left to right. Each code is consumed whole (two here, one by the
// loop), so "%2520" gives "%20" and is not decoded a second time. A percent sign without a known
// code stays as it is.
std::string sUnword(const std::string& s) {
    std::string o;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && s.compare(i, 3, "%20") == 0) {
            o += ' ';
            i += 2;
        } else if (s[i] == '%' && s.compare(i, 3, "%25") == 0) {
            o += '%';
            i += 2;
        } else if (s[i] == '%' && s.compare(i, 3, "%00") == 0) {
            i += 2;
        } else {
            o += s[i];
        }
    }
    return o;
}

// ---- reading ----

// The items of a list text are words between blanks, as they are written: a
// number is a whole word (a position's time may carry its signed beyond count
// glued to it), so numbers glued together or parted by other white space
// read as no item and end the list there.
class C_Reader {
public:
    // Only a reference to the text is kept, so the string must outlive the reader.
    explicit C_Reader(const std::string& s) : m_s(s) {}
    void vSkip() {
        while (m_i < m_s.size() && m_s[m_i] == ' ') ++m_i;
    }
    bool bEnd() {
        vSkip();
        return m_i >= m_s.size();
    }
    // The position moves on only after the word was accepted. After a failed count the callers can
    // therefore ask bEnd() whether the text was empty or held something unreadable.
    bool bInt(long long& v) {
        std::string w;
        if (!bNumberWord(w) || !bWholeInt(w.c_str(), v)) return false;
        m_i += w.size();
        return true;
    }
    bool bInt32(int32_t& v) {
        long long ll = 0;
        // A number outside 32 bits fails although its word is already consumed; the callers give
        // up the list then.
        if (!bInt(ll) || ll < INT32_MIN || ll > INT32_MAX) return false;
        v = static_cast<int32_t>(ll);
        return true;
    }
    bool bFloat(float& f) {
        std::string w;
        if (!bNumberWord(w)) return false;
        char* q = nullptr;
        const double d = std::strtod(w.c_str(), &q);
        // The whole word must be the number, so "12.5x" is refused rather than read as 12.5.
        if (q != w.c_str() + w.size()) return false;
        m_i += w.size();
        f = static_cast<float>(d);
        return true;
    }
    bool bWord(std::string& w) {
        vSkip();
        const size_t b = m_i;
        while (m_i < m_s.size() && m_s[m_i] != ' ') ++m_i;
        w = m_s.substr(b, m_i - b);
        return !w.empty();
    }
    // A position: the time, then directly its signed beyond count.
    bool bPos(T_CHART_POINT& p) {
        std::string w;
        if (!bNumberWord(w)) return false;
        const char* b = w.c_str();
        char* q = nullptr;
        errno = 0;
        // Stops at the sign of the beyond count: for "1500+3" the time is 1500 and q points at
        // "+3", which is then read as a number of its own.
        const long long t = std::strtoll(b, &q, 10);
        if (q == b || errno != 0) return false;
        long long o = 0;
        // After the time there may be nothing, or a sign directly followed by a digit; "1500+" and
        // "1500x" are refused.
        if (*q != 0 && !((*q == '+' || *q == '-') && q[1] >= '0' && q[1] <= '9' && bWholeInt(q, o))) return false;
        m_i += w.size();
        p.iTime = static_cast<int32_t>(t);
        p.iOvershoot = static_cast<int32_t>(o);
        return true;
    }
    bool bPoint(T_CHART_POINT& p) {
        if (!bPos(p)) return false;
        // A position with no value behind it is no point; its time and count are cleared so that
        // no half-read position remains.
        if (bEnd()) {
            p.iTime = p.iOvershoot = 0;
            return false;
        }
        return bFloat(p.fValue);
    }

private:
    // The next word, which must not start with other white space (the C
    // library's number readers would skip it).
    bool bNumberWord(std::string& w) {
        // Skips the blanks but leaves the position at the start of the word; the callers add its
        // length once they have accepted it.
        vSkip();
        size_t e = m_i;
        while (e < m_s.size() && m_s[e] != ' ') ++e;
        w = m_s.substr(m_i, e - m_i);
        return !w.empty() && !std::isspace(static_cast<unsigned char>(w[0]));
    }
    static bool bWholeInt(const char* p, long long& v) {
        char* q = nullptr;
        // strtoll sets errno on overflow but never clears it, so an older error would make a good
        // number fail.
        errno = 0;
        v = std::strtoll(p, &q, 10);
        return q != p && *q == 0 && errno == 0;
    }

    const std::string& m_s;
    size_t m_i = 0;
};

// A missing file and a missing key both give an empty text, which the readers take as an empty
// list without a report. At most 65534 bytes of a value are used.
std::string sRead(C_IniRef* pIni, const char* pszSection, const std::string& sKey) {
    C_IniFile* f = pIni ? pIni->pFile() : nullptr;
    if (!f) return {};
    const char* p = f->pGetValue(sKey.c_str(), pszSection);
    return p ? std::string(p).substr(0, 65534) : std::string();
}

void vStore(C_IniRef* pIni, const char* pszSection, const std::string& sKey, const std::string& sText) {
    C_IniFile* f = pIni ? pIni->pFile() : nullptr;
    if (!f) return;
    // An empty text is handed over as a null value, not as an empty string. The list writers
    // return empty text for an empty list, so this is the path taken when the last line was
    // removed.
    f->bSetValue(sKey.c_str(), sText.empty() ? nullptr : sText.c_str(), pszSection);
}

}  // namespace

// Builds the key under which a chart's lines are stored. Only for the class "C_SelftChart",
// compared without regard to case, does the chart name take part; charts of another class with the
// same section and code share their lines. Class "C_SelftChart", chart "My A", section "Day" and
// code "AB 12" give "C_SelftChartMyA<Day>AB12". The code is cut to 20 bytes before the blanks are
// dropped. Any change here makes stored lines unreachable.
std::string sLineStorageKey(const std::string& sClassName, const std::string& sChartName, const std::string& sSection,
                            const std::string& sCode) {
    std::string s = sClassName;
    if (strcasecmp(sClassName.c_str(), "C_SelftChart") == 0) s += sChartName;
    s += "<" + sSection + ">" + sCode.substr(0, 20);
    std::string o;
    for (char c : s)
        if (c != ' ') o += c;
    return o;
}

std::string sStraightLinesText(const T_LINE_LIST<T_STRAIGHT_LINE>& t) {
    if (t.v.empty()) return {};
    std::string s = std::to_string(t.v.size()) + " ";
    for (const T_STRAIGHT_LINE& l : t.v) {
        // A price line is stored with both positions 0, the mark by which the reader recognises it
        // and places it anew. At 12.5 in colour 14 and without parallels the whole list reads "1 0
        // 12.5 0 12.5 14 0" and closing blanks.
        if (l.byHorizontal) s += "0 " + sVal(l.p1.fValue) + " 0 " + sVal(l.p2.fValue) + " ";
        else s += sPoint(l.p1) + " " + sPoint(l.p2) + " ";
        s += std::to_string(l.iColour) + " " + std::to_string(l.vParallels.size()) + " ";
        for (const T_CHART_POINT& p : l.vParallels) s += sPoint(p) + " ";
        s += " ";
    }
    return s;
}

std::string sGannLinesText(const T_LINE_LIST<T_GANN_LINE>& t) {
    if (t.v.empty()) return {};
    std::string s = std::to_string(t.v.size()) + " ";
    // Colour comes last, as the older format has the same fields without it.
    for (const T_GANN_LINE& g : t.v) s += sEntry({sPoint(g.tOrigin), std::to_string(g.iRising), std::to_string(g.iColour)});
    return s;
}

std::string sGoldenLinesText(const T_LINE_LIST<T_GOLDEN_LINE>& t, int iKind) {
    if (t.v.empty()) return {};
    std::string s;
    size_t n = 0;
    for (const T_GOLDEN_LINE& g : t.v) {
        if (g.iKind != iKind) continue;
        ++n;
        s += sEntry({sPoint(g.p1), sPoint(g.p2), std::to_string(g.wExtended)});
    }
    // Both kinds share one list but have separate sections, so the count is only known after
    // filtering. If the list holds only lines of the other kind the text is "0 ", which reads back
    // as no lines; only a wholly empty list gives empty text.
    return std::to_string(n) + " " + s;
}

std::string sGoldenLogLinesText(const T_LINE_LIST<T_GOLDEN_LOG_LINE>& t, int iKind) {
    if (t.v.empty()) return {};
    std::string s;
    size_t n = 0;
    for (const T_GOLDEN_LOG_LINE& g : t.v) {
        if (g.iKind != iKind) continue;
        ++n;
        // The two extra values follow the extended flag, in the order in which vReadGoldenLines
        // asks for them.
        s += sEntry({sPoint(g.p1), sPoint(g.p2), std::to_string(g.wExtended), sVal(g.fValue1), sVal(g.fValue2)});
    }
    return std::to_string(n) + " " + s;
}

std::string sHalfLinesText(const T_LINE_LIST<T_HALF_LINE>& t) {
    if (t.v.empty()) return {};
    std::string s = std::to_string(t.v.size()) + " ";
    for (const T_HALF_LINE& h : t.v) s += sEntry({sPoint(h.p1), sPoint(h.p2)});
    return s;
}

std::string sShapesText(const T_LINE_LIST<T_SHAPE>& t, int iKind) {
    if (t.v.empty()) return {};
    std::string s;
    size_t n = 0;
    for (const T_SHAPE& h : t.v) {
        if (h.iKind != iKind) continue;
        ++n;
        // The kind opens each entry, and the reader goes by it rather than by the key. The order
        // of the remaining fields differs: a number mark has the colour before its option, a
        // vertical mark has its number before the colour.
        const std::string k = std::to_string(h.iKind), c = std::to_string(h.iColour);
        switch (h.iKind) {
            case SHAPE_ARC: s += sEntry({k, sPoint(h.p1), sPoint(h.p2), sPoint(h.p3), c}); break;
            case SHAPE_NUMBER_MARK: s += sEntry({k, sPoint(h.p1), c, std::to_string(h.iOption)}); break;
            case SHAPE_VERTICAL: s += sEntry({k, sPoint(h.p1), std::to_string(h.iNumber), c}); break;
            case SHAPE_TEXT_MARK: s += sEntry({k, sPoint(h.p1), sWord(h.sText), c}); break;
            case SHAPE_BOX: s += sEntry({k, sPoint(h.p1), sPoint(h.p2), c, h.byLabels ? "1" : "0"}); break;
            // Segments, circles and ellipses: two points and the colour.
            default: s += sEntry({k, sPoint(h.p1), sPoint(h.p2), c}); break;
        }
    }
    return std::to_string(n) + " " + s;
}

// ---- the node -----------------------------------------------------------------

C_LINE_INI_NODE::C_LINE_INI_NODE(C_TEK_CHART_MANAGER* pManager, const std::string& sClassName,
                                 const C_Commodity& oCommodity, const std::string& sChartName, const C_TEK_DOC* pDoc,
                                 C_IniRef* pLineIni)
    : C_LINEMAN_NODE(pManager, sClassName, oCommodity, sChartName, pDoc), m_pLineIni(pLineIni) {
    char sz[24];
    const std::string sCode = oCommodity.szGetCodeText(sz, sizeof sz);
    // The key must stand before vLoad(), which uses it for every section. Without a document the
    // section part stays empty.
    m_sKey = sLineStorageKey(sClassName, sChartName, pDoc ? pDoc->sGetIniSection() : std::string(), sCode);
    vLoad();
    if (!pManager) return;
    std::vector<T_LINE_ALARM> v;
    pManager->vLoadTrendAlarms(v, sClassName, sCode);
    // Has to follow vLoad(), because the alarms are attached to lines that are already in the
    // list.
    setLineAlarms(v, sClassName);
}

C_LINE_INI_NODE::~C_LINE_INI_NODE() {
    // An exception leaving a destructor would end the program, so a failed write-back is only
    // logged. The ini reference given to the constructor is used once more here and must still be
    // valid.
    try {
        vWriteBack();
    } catch (...) {
        iBugOut(0, "[Tek] the lines of %s could not be written back", m_sKey.c_str());
    }
}

void C_LINE_INI_NODE::vNoteUnread(const char* pszList, const std::string& s) {
    // Only the first 60 bytes of the text go into the log.
    iBugOut(0, "[Tek] LINE.INI %s 的%s讀不完整[%.60s]", m_sKey.c_str(), pszList, s.c_str());
    if (C_IniFile* p = m_pLineIni ? m_pLineIni->pFile() : nullptr) p->vNoteUnreadValue();
}

// Format 1 is the older one without a colour; such lines keep the default of T_STRAIGHT_LINE.
// Lines are appended, so the list has to be empty beforehand.
void C_LINE_INI_NODE::vReadStraightLines(const std::string& s, int iFormat) {
    C_Reader r(s);
    long long n = 0;
    if (!r.bInt(n) || n < 0) {
        // An empty text just means no lines; only text that does not start with a valid count is
        // reported.
        if (!r.bEnd()) vNoteUnread("直線", s);
        return;
    }
    for (long long i = 0; i < n; ++i) {
        T_STRAIGHT_LINE l;
        long long m = 0;
        bool bRead = r.bPoint(l.p1) && r.bPoint(l.p2) && (iFormat != 2 || r.bInt32(l.iColour)) && r.bInt(m) && m >= 0;
        std::vector<T_CHART_POINT> v;
        // Stops at the first point that cannot be read, so a count larger than the text holds ends
        // with the text.
        for (long long j = 0; bRead && j < m; ++j) {
            T_CHART_POINT p;
            bRead = r.bPoint(p);
            v.push_back(p);
        }
        if (!bRead) {
            // The lines before the broken entry stay loaded. The changed bit is not set here, so
            // reading alone does not cause the stored text to be rewritten.
            vNoteUnread("直線", s);
            return;
        }
        // Both positions zero is how sStraightLinesText marks a price line; only its values carry
        // meaning.
        if (l.p1.iTime == 0 && l.p1.iOvershoot == 0 && l.p2.iTime == 0 && l.p2.iOvershoot == 0) {
            // A price line: at the last bar of whatever document is open.
            if (!m_pDoc || m_pDoc->iGetRecordCount() == 0) continue;
            l.byHorizontal = 1;
            setToLastBar(l.p1);
            setToLastBar(l.p2);
            // One position further than the first point, so that the two points differ and the
            // line has a direction.
            l.p2.iOvershoot = 1;
        } else if (!isValidPoint(l.p1) || !isValidPoint(l.p2)) {
            continue;
        }
        for (const T_CHART_POINT& p : v) {
            if (isValidPoint(p)) l.vParallels.push_back(p);
            else m_dwChanged |= LINES_STRAIGHT;  // written back without the point
        }
        m_tLines.v.push_back(l);
    }
}

void C_LINE_INI_NODE::vReadGannLines(const std::string& s, int iFormat) {
    C_Reader r(s);
    long long n = 0;
    if (!r.bInt(n) || n < 0) {
        if (!r.bEnd()) vNoteUnread("甘氏線", s);
        return;
    }
    for (long long i = 0; i < n; ++i) {
        T_GANN_LINE g;
        // The colour is asked for only in format 2; an older entry ends after the rising flag.
        if (!r.bPoint(g.tOrigin) || !r.bInt32(g.iRising) || (iFormat == 2 && !r.bInt32(g.iColour))) {
            vNoteUnread("甘氏線", s);
            // With the bit set, the write-back replaces the stored text by the lines read up to
            // here.
            m_dwChanged |= LINES_GANN;
            return;
        }
        if (isValidPoint(g.tOrigin)) m_tGann.v.push_back(g);
    }
}

void C_LINE_INI_NODE::vReadGoldenLines(const std::string& s, int iKind, bool bLog) {
    C_Reader r(s);
    long long n = 0;
    if (!r.bInt(n) || n < 0) {
        if (!r.bEnd()) vNoteUnread("黃金切割線", s);
        return;
    }
    // One bit for each of the four sections, so that a broken text causes only its own section to
    // be rewritten.
    const uint32_t dwFlag = bLog ? (iKind == 1 ? LINES_GOLDEN_LOG_LR : LINES_GOLDEN_LOG)
                                 : (iKind == 1 ? LINES_GOLDEN_LR : LINES_GOLDEN);
    for (long long i = 0; i < n; ++i) {
        T_CHART_POINT p1, p2;
        long long ext = 0;
        bool bRead = r.bPoint(p1) && r.bPoint(p2) && r.bInt(ext);
        // The linear format has no separate values; the logarithmic one overwrites both with what
        // follows the flag.
        float f1 = p1.fValue, f2 = p2.fValue;
        if (bRead && bLog) bRead = r.bFloat(f1) && r.bFloat(f2);
        if (!bRead) {
            vNoteUnread("黃金切割線", s);
            m_dwChanged |= dwFlag;
            return;
        }
        if (!isValidPoint(p1) || !isValidPoint(p2)) continue;
        if (bLog) m_tGoldenLog.v.push_back(T_GOLDEN_LOG_LINE{p1, p2, static_cast<uint16_t>(ext), f1, f2, iKind});
        else m_tGolden.v.push_back(T_GOLDEN_LINE{p1, p2, static_cast<uint16_t>(ext), iKind});
    }
}

void C_LINE_INI_NODE::vReadHalfLines(const std::string& s, bool bLog) {
    C_Reader r(s);
    long long n = 0;
    if (!r.bInt(n) || n < 0) {
        if (!r.bEnd()) vNoteUnread("1/2分割線", s);
        return;
    }
    for (long long i = 0; i < n; ++i) {
        T_HALF_LINE h;
        if (!r.bPoint(h.p1) || !r.bPoint(h.p2)) {
            vNoteUnread("1/2分割線", s);
            // The bit must match the list being filled, since the two scales are written back
            // separately.
            m_dwChanged |= bLog ? LINES_HALF_LOG : LINES_HALF;
            return;
        }
        if (!isValidPoint(h.p1) || !isValidPoint(h.p2)) continue;
        (bLog ? m_tHalfLog : m_tHalf).v.push_back(h);
    }
}

// Called once for each of the eight shape keys; all entries go into the one list, whatever key
// they came from.
void C_LINE_INI_NODE::vReadShapes(const std::string& s) {
    C_Reader r(s);
    long long n = 0;
    if (!r.bInt(n) || n < 0) {
        if (!r.bEnd()) vNoteUnread("圖形", s);
        return;
    }
    for (long long i = 0; i < n; ++i) {
        T_SHAPE h;
        // Every stored kind, -1 too, is a kind: an unknown one reads as a curve
        // (and is written back under the curve's key, so none is lost).
        bool b = r.bInt32(h.iKind) && r.bPoint(h.p1);
        if (b) switch (h.iKind) {
            case SHAPE_SEGMENT: case SHAPE_CIRCLE: case SHAPE_ELLIPSE: b = r.bPoint(h.p2) && r.bInt32(h.iColour); break;
            case SHAPE_NUMBER_MARK: b = r.bInt32(h.iColour) && r.bInt32(h.iOption); break;
            case SHAPE_VERTICAL: b = r.bInt32(h.iNumber) && r.bInt32(h.iColour); break;
            case SHAPE_TEXT_MARK: {
                std::string w;
                b = r.bWord(w) && r.bInt32(h.iColour);
                h.sText = sUnword(w);
                // Limits the text to 40 bytes. A Big5 character can take two, so the cut position
                // is computed instead of cutting at a fixed byte, which could leave half a
                // character.
                h.sText.resize(N_Platform::uBig5CutPos(h.sText, 40));
                break;
            }
            case SHAPE_BOX: {
                int32_t iLabels = 0;
                b = r.bPoint(h.p2) && r.bInt32(h.iColour) && r.bInt32(iLabels);
                h.byLabels = iLabels != 0;
                break;
            }
            default:
                // The kind is replaced before the fields are read, so an entry of kind 9 must have
                // three points and a colour like any curve, or it counts as unreadable.
                h.iKind = SHAPE_ARC;
                b = r.bPoint(h.p2) && r.bPoint(h.p3) && r.bInt32(h.iColour);
                break;
        }
        if (!b) {
            vNoteUnread("圖形", s);
            m_dwChanged |= LINES_SHAPES;
            return;
        }
        // These marks are stored with one point; the second is set to the same place so that it
        // never holds a position of its own.
        if (h.iKind == SHAPE_NUMBER_MARK || h.iKind == SHAPE_VERTICAL || h.iKind == SHAPE_TEXT_MARK) h.p2 = h.p1;
        m_tShapes.v.push_back(h);
    }
}

void C_LINE_INI_NODE::vLoad() {
    if (!m_pLineIni || !m_pLineIni->pFile()) return;
    // The older straight and Gann sections are converted once.
    auto convert = [&](const char* pszNew, const char* pszOld, bool bStraight) {
        std::string s = sRead(m_pLineIni, pszNew, m_sKey);
        // The newer section wins: the older one is looked at only when the newer is empty.
        if (s.empty()) {
            const std::string sOld = sRead(m_pLineIni, pszOld, m_sKey);
            if (!sOld.empty()) {
                // Reading the older text may set changed bits, but the result is stored right
                // below, so the bits are put back to what they were. The file is then saved by
                // vWriteBack() because it is dirty.
                const uint32_t dw = m_dwChanged;
                if (bStraight) vReadStraightLines(sOld, 1);
                else vReadGannLines(sOld, 1);
                // The new section is written before the old one is emptied, and from the list just
                // read, so invalid lines are not carried over.
                vStore(m_pLineIni, pszNew, m_sKey, bStraight ? sStraightLinesText(m_tLines) : sGannLinesText(m_tGann));
                vStore(m_pLineIni, pszOld, m_sKey, std::string());
                m_dwChanged = dw;
                return;
            }
        }
        if (bStraight) vReadStraightLines(s, 2);
        else vReadGannLines(s, 2);
    };
    convert("直線二代", "直線", true);
    convert("甘氏線二代", "甘氏線", false);
    vReadGoldenLines(sRead(m_pLineIni, "黃金切割線LOG", m_sKey), 0, true);
    // The third argument is the line's kind: 0 and 1 come from different sections but land in the
    // same list, and the kind is what separates them again when writing.
    vReadGoldenLines(sRead(m_pLineIni, "黃金左右切割線LOG", m_sKey), 1, true);
    vReadGoldenLines(sRead(m_pLineIni, "黃金切割線", m_sKey), 0, false);
    vReadGoldenLines(sRead(m_pLineIni, "黃金左右切割線", m_sKey), 1, false);
    vReadHalfLines(sRead(m_pLineIni, "1/2分割線LOG", m_sKey), true);
    vReadHalfLines(sRead(m_pLineIni, "1/2分割線", m_sKey), false);
    for (const char* p : kShapeNames) vReadShapes(sRead(m_pLineIni, "SHAPE", m_sKey + "[" + p + "]"));
    // Nothing is selected after loading; every list starts at its first line.
    m_tLines.uCurrent = m_tGann.uCurrent = m_tShapes.uCurrent = 0;
    m_tGolden.uCurrent = m_tGoldenLog.uCurrent = m_tHalf.uCurrent = m_tHalfLog.uCurrent = 0;
    m_uCurrentPoint = 0;
}

// Writes the changed lists into the ini file's values first and saves the file once at the end,
// however many lists changed.
void C_LINE_INI_NODE::vWriteBack() {
    // A file changed by converting older sections is saved even when no list changed.
    if (!m_pLineIni || !m_pLineIni->pFile()) return;
    const uint32_t f = m_dwChanged;
    if (f & LINES_GOLDEN) vStore(m_pLineIni, "黃金切割線", m_sKey, sGoldenLinesText(m_tGolden, 0));
    if (f & LINES_GOLDEN_LR) vStore(m_pLineIni, "黃金左右切割線", m_sKey, sGoldenLinesText(m_tGolden, 1));
    if (f & LINES_GOLDEN_LOG) vStore(m_pLineIni, "黃金切割線LOG", m_sKey, sGoldenLogLinesText(m_tGoldenLog, 0));
    if (f & LINES_GOLDEN_LOG_LR) vStore(m_pLineIni, "黃金左右切割線LOG", m_sKey, sGoldenLogLinesText(m_tGoldenLog, 1));
    if (f & LINES_HALF) vStore(m_pLineIni, "1/2分割線", m_sKey, sHalfLinesText(m_tHalf));
    if (f & LINES_HALF_LOG) vStore(m_pLineIni, "1/2分割線LOG", m_sKey, sHalfLinesText(m_tHalfLog));
    if (f & LINES_STRAIGHT) vStore(m_pLineIni, "直線二代", m_sKey, sStraightLinesText(m_tLines));
    if (f & LINES_GANN) vStore(m_pLineIni, "甘氏線二代", m_sKey, sGannLinesText(m_tGann));
    // One bit covers all shapes, so all eight keys are rewritten together. An entry that was read
    // under another kind's key thereby moves to its own, and kinds with no shapes left lose their
    // old entries.
    if (f & LINES_SHAPES)
        for (int k = 0; k < 8; ++k)
            vStore(m_pLineIni, "SHAPE", m_sKey + "[" + kShapeNames[k] + "]", sShapesText(m_tShapes, k));
    // Cleared so that a second call, such as the one from the destructor, does not store the same
    // lists again.
    m_dwChanged = 0;
    C_IniFile* p = m_pLineIni->pFile();
    // An unchanged file is not written; a failed save is logged and otherwise ignored.
    if (p && p->bDirty() && !p->bSave()) iBugOut(0, "[Tek] LINE.INI could not be saved: the lines of %s", m_sKey.c_str());
}

std::unique_ptr<C_LINEMAN_NODE> pMakeLineIniNode(C_TEK_CHART_MANAGER* pManager, const std::string& sClassName,
                                                 const C_Commodity& oCommodity, const std::string& sChartName,
                                                 const C_TEK_DOC* pDoc) {
    // Without a manager there is no ini reference either: the node then starts with empty lists,
    // and vLoad() and vWriteBack() return at once.
    return std::make_unique<C_LINE_INI_NODE>(pManager, sClassName, oCommodity, sChartName, pDoc,
                                             pManager ? pManager->pLineIni() : nullptr);
}
