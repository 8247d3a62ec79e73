/*
 * Loads a chart definition from a .cht XML document into formula lines, conditions and settings,
 * lays a stored preference over them and writes edited views back. bLoad drives the reading: the
 * groups, the Setting element, the preference entry, then bFinish, which brings the counts and the
 * view into agreement. vSave writes a view into the definition file, while vWritePreference
 * changes just the preference document in memory. Both work on the path, period and preference
 * pointer that bLoad stored, so the preference document must outlive their use. A LastModify stamp
 * ties a preference entry to the definition it was made for.
 */
#include "chart/user/CustomChartDef.h"

#include "formula/FmaGroup.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/XmlDocument.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

constexpr const char* kChtDeclaration = "<?xml version=\"1.0\" ?>\r\n";

// The index is the colour number kept in lines and conditions, and the name is what the file
// holds, so the order must not change.
const char* const kChtColorNames[16] = {"BLACK",    "BLUE",      "GREEN",      "CYAN",      "RED",      "MAGENTA",
                                     "BROWN",    "LIGHTGRAY", "DARKGRAY",   "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN",
                                     "LIGHTRED", "LIGHTMAGENTA", "YELLOW",  "WHITE"};
const char* const kChtLineStyleNames[4] = {"直線", "點線", "中央線", "虛線"};

// Folds ASCII letters alone; the bytes of multi-byte names are compared as they are, so the
// Chinese line style names must match exactly.
bool bChtSameNoCase(const std::string& a, const char* b) {
    const size_t n = std::strlen(b);
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// Attribute reads need a current element; reading never moves the document
// otherwise, so one placement serves the whole read.
std::string sChtAttr(C_XmlDocument& doc, int iElem, const char* pszName) {
    if (doc.iNodeKind() != 1) {
        doc.vResetPos();
        doc.bFindElement();
    }
    return doc.sGetElementAttribute(iElem, pszName);
}

// Parent 0 stands for the document itself, and a result of 0 means there is no such child, which
// is how the callers test it.
int iChtChild(const C_XmlDocument& doc, int iParent, const char* pszName) {
    return doc.iFindElement(iParent, 0, pszName);
}

// The document placed inside the element reached by the names from the
// root, on no child, so that a search or an add starts at the first child.
bool bChtEnter(C_XmlDocument& doc, std::initializer_list<const char*> names) {
    doc.vResetPos();
    for (const char* p : names)
        if (!doc.bFindElement(p) || !doc.bIntoElement()) return false;
    return true;
}

// Writes to the current element, so the caller must have added or found the right one just before.
void vChtSet(C_XmlDocument& doc, const char* pszName, const std::string& sValue) {
    doc.bSetAttribute(doc.iElement(), pszName, sValue);
}

// The default covers a missing or empty attribute alone. With default 6, an empty text gives 6,
// but an unknown name gives 15 through iColorFromName.
int16_t nChtUpDownColor(const std::string& s, int iDefault) {
    return static_cast<int16_t>(s.empty() ? iDefault : C_CustomChartDef::iColorFromName(s));
}

// A missing width counts as 1, a text without a number as 0, and 70000 is cut to 32767 so that the
// narrowing cast keeps its sign.
int16_t nChtLineWidth(const std::string& s) {
    if (s.empty()) return 1;
    const long l = std::strtol(s.c_str(), nullptr, 10);
    return static_cast<int16_t>(std::clamp<long>(l, INT16_MIN, INT16_MAX));
}

float fChtNumber(const std::string& s) {
    const double d = std::strtod(s.c_str(), nullptr);
    // Only NaN differs from itself. It becomes 0 here because the clamp below would let it
    // through; an infinity is cut to the largest float.
    if (!(d == d)) return 0;
    return static_cast<float>(std::clamp<double>(d, -FLT_MAX, FLT_MAX));
}

// The whole part of a value read from a file, which may be anything a
// decimal text can say.
long lChtWholePart(float f) {
    // Written as a negated range test so that NaN also ends up at 0. The bounds keep the cast
    // within 32 bits, where a long may be no wider; inside them the fraction is dropped, so -2.7
    // gives -2.
    if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
    return static_cast<long>(f);
}

std::string sChtDecimal(long l) { return std::to_string(l); }

std::string sChtNowStamp() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    char sz[40];
    std::snprintf(sz, sizeof sz, "%04d/%02d/%02d %02d:%02d:%02d", t.iYear, t.iMonth, t.iDay, t.iHour, t.iMinute,
                  t.iSecond);
    return sz;
}

// Element names of the preference entry come from paths and period words;
// one that would break the document's markup is not used.
bool bChtElementName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c == '<' || c == '>' || c == '&' || c == '"' || c == '\'' || c == '/' || c == '=' || c == ' ' ||
            c == '\t' || c == '\r' || c == '\n' || c == '[')
            return false;
    return true;
}

// bNames is false for preference entries: they store no group or function, because
// vApplyPreference takes both from the definition's line at the same place.
void vChtWriteFormula(C_XmlDocument& doc, const T_FormulaLine& l, bool bNames) {
    if (bNames) {
        vChtSet(doc, "group", l.tRef.sGroup);
        vChtSet(doc, "function", l.tRef.sFunction);
    }
    vChtSet(doc, "color", C_CustomChartDef::pszColorName(l.nColor));
    vChtSet(doc, "parameter", l.tRef.sParameter);
    vChtSet(doc, "suffix", l.sSuffix);
    vChtSet(doc, "LineEffect", l.sLineEffect);
    vChtSet(doc, "upcolor", C_CustomChartDef::pszColorName(l.nUpColor));
    vChtSet(doc, "negcolor", C_CustomChartDef::pszColorName(l.nDownColor));
    vChtSet(doc, "invert_value", sChtDecimal(lChtWholePart(l.fInvert)));
    vChtSet(doc, "LineStyle", C_CustomChartDef::pszLineStyleName(l.nLineStyle));
    vChtSet(doc, "LineWidth", sChtDecimal(l.nLineWidth));
}

// The fresh file and the updated one order the condition attributes
// differently; both orders are kept.
void vChtWriteCondition(C_XmlDocument& doc, const T_ChartCondition& c, bool bFresh) {
    vChtSet(doc, "group", c.tRef.sGroup);
    if (bFresh) vChtSet(doc, "parameter", c.tRef.sParameter);
    vChtSet(doc, "function", c.tRef.sFunction);
    vChtSet(doc, "color", C_CustomChartDef::pszColorName(c.nColor));
    if (!bFresh) vChtSet(doc, "parameter", c.tRef.sParameter);
    vChtSet(doc, "position", c.iPosition == 1 ? "up" : "down");
    vChtSet(doc, "Sign", c.sSign);
    vChtSet(doc, "trace", c.sTrace);
    vChtSet(doc, "TraceGroup", c.tTrace.sGroup);
    vChtSet(doc, "TraceFunction", c.tTrace.sFunction);
    vChtSet(doc, "TraceColor", c.sTraceColor);
    vChtSet(doc, "TraceParameter", c.tTrace.sParameter);
}

// Adds the group below the current element and steps out again, so that the next element added
// becomes its sibling and not its child. bFresh matters for conditions alone, where it picks the
// attribute order.
void vChtAddGroups(C_XmlDocument& doc, const T_CustomChartView& view, bool bFresh, bool bLines) {
    doc.bAddElement(bLines ? "FormulaGroup" : "ConditionGroup");
    doc.bIntoElement();
    if (bLines) {
        for (const T_FormulaLine& l : view.vLines) {
            doc.bAddElement("Formula");
            vChtWriteFormula(doc, l, true);
        }
    } else {
        for (const T_ChartCondition& c : view.vConditions) {
            doc.bAddElement("Condition");
            vChtWriteCondition(doc, c, bFresh);
        }
    }
    doc.bOutOfElement();
}

}  // namespace

// Splits at commas and stops at the first empty piece or after n values; the result is the count
// stored. "5,10,,20" gives 5 and 10 and returns 2, and a trailing comma adds nothing. A piece that
// is no number still counts, as 0.
int T_FormulaRef::iParseParameters(double* adValues, int n) const {
    if (sParameter.empty() || !adValues) return 0;
    int k = 0;
    size_t uFrom = 0;
    while (k < n && uFrom <= sParameter.size()) {
        size_t uComma = sParameter.find(',', uFrom);
        if (uComma == std::string::npos) uComma = sParameter.size();
        const std::string sPiece = sParameter.substr(uFrom, uComma - uFrom);
        if (sPiece.empty()) break;
        adValues[k++] = std::strtod(sPiece.c_str(), nullptr);
        uFrom = uComma + 1;
    }
    return k;
}

void T_CustomChartView::vClear() {
    cKOverlap = 0;
    // 255 stands for "no bar formula" throughout the settings, the view and the file.
    iBarFormula = 255;
    iShiftDay = 0;
    vRefs.clear();
    vLines.clear();
    vConditions.clear();
}

C_CustomChartDef::C_CustomChartDef() {
    // The placeholder stays as the name until a ChartName element or vSetChartName replaces it.
    m_tSetting.sName = kNamePlaceholder;
    m_tSetting.sCName = kNamePlaceholder;
}

C_CustomChartDef::~C_CustomChartDef() = default;

// The dot must belong to the last path part: "a\b.cht" gives "cht", while "a.b\c" gives none. A
// name ending in a dot gives an empty extension, which is not the same as none.
std::optional<std::string> C_CustomChartDef::oGetExtension(const std::string& sPath) {
    const size_t uDot = sPath.rfind('.');
    const size_t uSep = sPath.find_last_of("\\/");
    if (uDot == std::string::npos || uDot == 0 || (uSep != std::string::npos && uDot < uSep)) return std::nullopt;
    return sPath.substr(uDot + 1);
}

// "/" counts as "\": absolute native paths reach here in tests and tools.
std::optional<std::string> C_CustomChartDef::oGetFileName(const std::string& sPath) {
    const size_t uSep = sPath.find_last_of("\\/");
    if (uSep == std::string::npos) return sPath;
    // A path ending in a separator names a folder, so there is no file name and the callers leave
    // the preference alone. An empty path takes the branch above and returns an empty name, which
    // bChtElementName then refuses.
    if (uSep + 1 == sPath.size()) return std::nullopt;
    return sPath.substr(uSep + 1);
}

// An unknown or empty name becomes 15, WHITE. pszColorName answers WHITE for a number outside 0 to
// 15, so both directions share one fallback.
int C_CustomChartDef::iColorFromName(const std::string& sName) {
    for (int i = 0; i < 16; ++i)
        if (bChtSameNoCase(sName, kChtColorNames[i])) return i;
    return 15;
}

const char* C_CustomChartDef::pszColorName(int iColor) {
    return iColor >= 0 && iColor <= 15 ? kChtColorNames[iColor] : kChtColorNames[15];
}

int C_CustomChartDef::iLineStyleFromName(const std::string& sName) {
    for (int i = 0; i < 4; ++i)
        if (bChtSameNoCase(sName, kChtLineStyleNames[i])) return i;
    return 0;
}

// Clamps to the nearest end, unlike the colours: -2 gives the first style and 9 the last. Reading
// an unknown style name gives the first one.
const char* C_CustomChartDef::pszLineStyleName(int iStyle) {
    return kChtLineStyleNames[iStyle < 0 ? 0 : iStyle > 3 ? 3 : iStyle];
}

// Accepts just the text that std::to_string would produce, so "+5", "007", " 5" and "-0" are
// refused. Eleven characters is the length of the lowest 32-bit value, -2147483648. On false
// iValue is left untouched, and the callers rely on that to keep the value they had set before.
bool C_CustomChartDef::bParseStrictInt(const std::string& s, int32_t& iValue) {
    if (s.empty() || s.size() > 11) return false;
    char* pEnd = nullptr;
    const long long ll = std::strtoll(s.c_str(), &pEnd, 10);
    if (*pEnd || ll < INT32_MIN || ll > INT32_MAX || std::to_string(ll) != s) return false;
    iValue = static_cast<int32_t>(ll);
    return true;
}

// The group name becomes part of a path, so separators, the drive colon and any ".." are refused.
// This also refuses a name such as "a..b", which has no separator.
bool C_CustomChartDef::bPlainGroupName(const std::string& sGroup) {
    if (sGroup.empty() || sGroup == "." || sGroup.find("..") != std::string::npos) return false;
    return sGroup.find_first_of("\\/:") == std::string::npos;
}

void C_CustomChartDef::vSetChartName(const std::string& sName, const std::string& sCName) {
    m_tSetting.sName = sName;
    m_tSetting.sCName = sCName;
}

// A group name that names anything but a file of the two formula folders
// leaves the reference unresolved: the definitions are shared files.
void C_CustomChartDef::vResolveFormulaRef(T_FormulaRef& ref, const std::string& sGroup,
                                          const std::string& sFunction) const {
    ref.sGroup = sGroup;
    ref.sFunction = sFunction;
    if (!sGroup.empty()) {
        if (!bPlainGroupName(sGroup)) {
            iBugOut(0, "[UserChart] group name \"%s\" is not a plain file name: the reference stays unresolved",
                    sGroup.c_str());
            ref.sPath.clear();
        } else {
            const std::string sUser = sDataRootFolder() + "userfma\\" + sGroup + ".fma";
            const std::string sShipped = ".\\formula\\" + sGroup + ".fma";
            // The user's folder is asked first, so a user group hides a shipped one of the same
            // name.
            if (bPathExists(sUser)) ref.sPath = sUser;
            else if (bPathExists(sShipped)) ref.sPath = sShipped;
        }
    }
    // The function name is the display text until a header with a non-empty pet name is found; a
    // file that does not load or lacks the function leaves it in place.
    ref.sDisplay = sFunction;
    if (ref.sPath.empty() || sFunction.empty()) return;
    CFmaGroup group;
    TFmaHeader h;
    if (group.bLoadFile(ref.sPath) && group.bGetFormulaHeader(sFunction.c_str(), h)) {
        // The length is bounded by the field, since a pet name that fills it may have no
        // terminating zero.
        const std::string sPet(h.szPetName, strnlen(h.szPetName, sizeof h.szPetName));
        if (!sPet.empty()) ref.sDisplay = sPet;
    }
}

// An empty sPeriod keeps the period of an earlier call. The path is stored before the document is
// read because iPreferenceEntry takes the file name from it. Any failure clears it again, after
// which vSave would build a path from the chart name and vWritePreference does nothing.
bool C_CustomChartDef::bLoad(const std::string& sPath, const std::string& sPeriod, C_XmlDocument* pPreference) {
    if (!sPeriod.empty()) m_sPeriod = sPeriod;
    m_pPreference = pPreference;
    m_sPath = sPath;
    const std::optional<std::string> oExt = oGetExtension(sPath);
    if (!oExt || !bChtSameNoCase(*oExt, "cht")) {
        m_sPath.clear();
        return false;
    }
    C_XmlDocument doc;
    if (!doc.bLoad(sPath) || !bReadDocument(doc)) {
        m_sPath.clear();
        return false;
    }
    return true;
}

// The order matters: the number of lines read is the default for MaxFormulaNo, so the groups come
// before Setting. The preference comes after Setting because it is checked against the LastModify
// read there and starts from its values. An absent group is accepted, but a document with neither
// lines nor conditions fails in bFinish.
bool C_CustomChartDef::bReadDocument(C_XmlDocument& doc) {
    m_vLines.clear();
    m_vConditions.clear();
    m_pView.reset();
    const int iRoot = doc.bHasRoot() ? iChtChild(doc, 0, "CustomChart") : 0;
    if (!iRoot) return false;
    if (const int e = iChtChild(doc, iRoot, "FormulaGroup"); e && !bReadFormulaGroup(doc, e)) return false;
    if (const int e = iChtChild(doc, iRoot, "ConditionGroup"); e && !bReadConditionGroup(doc, e)) return false;
    if (const int e = iChtChild(doc, iRoot, "Setting")) vReadSetting(doc, e);
    if (m_pPreference)
        if (const int iEntry = iPreferenceEntry(*m_pPreference)) vApplyPreference(*m_pPreference, iEntry);
    return bFinish();
}

bool C_CustomChartDef::bReadFormulaGroup(C_XmlDocument& doc, int iGroup) {
    T_FormulaLine l;
    for (int e = doc.iFindElement(iGroup, 0, "Formula"); e; e = doc.iFindElement(iGroup, e, "Formula")) {
        const std::string sGroup = sChtAttr(doc, e, "group"), sFunction = sChtAttr(doc, e, "function");
        // One formula without a group or a function makes the whole load fail; the later
        // attributes have fallbacks instead.
        if (sGroup.empty() || sFunction.empty()) return false;
        vResolveFormulaRef(l.tRef, sGroup, sFunction);
        l.nColor = static_cast<int16_t>(iColorFromName(sChtAttr(doc, e, "color")));
        l.sSuffix = sChtAttr(doc, e, "suffix");
        l.tRef.sParameter = sChtAttr(doc, e, "parameter");
        l.sLineEffect = sChtAttr(doc, e, "LineEffect");
        l.nUpColor = nChtUpDownColor(sChtAttr(doc, e, "upcolor"), 6);
        l.nDownColor = nChtUpDownColor(sChtAttr(doc, e, "negcolor"), 7);
        l.fInvert = fChtNumber(sChtAttr(doc, e, "invert_value"));
        l.nLineStyle = static_cast<int16_t>(iLineStyleFromName(sChtAttr(doc, e, "LineStyle")));
        l.nLineWidth = nChtLineWidth(sChtAttr(doc, e, "LineWidth"));
        m_vLines.push_back(l);
    }
    return true;
}

bool C_CustomChartDef::bReadConditionGroup(C_XmlDocument& doc, int iGroup) {
    T_ChartCondition c;
    for (int e = doc.iFindElement(iGroup, 0, "Condition"); e; e = doc.iFindElement(iGroup, e, "Condition")) {
        const std::string sGroup = sChtAttr(doc, e, "group"), sFunction = sChtAttr(doc, e, "function");
        if (sGroup.empty() || sFunction.empty()) return false;
        vResolveFormulaRef(c.tRef, sGroup, sFunction);
        c.nColor = static_cast<int16_t>(iColorFromName(sChtAttr(doc, e, "color")));
        c.tRef.sParameter = sChtAttr(doc, e, "parameter");
        // The comparison is exact, so "UP" or a missing position also means -1, which is written
        // back as "down".
        c.iPosition = sChtAttr(doc, e, "position") == "up" ? 1 : -1;
        c.sSign = sChtAttr(doc, e, "Sign");
        c.sTrace = sChtAttr(doc, e, "trace");
        // The trace reference is read even when the trace is off and may be empty; bFinish decides
        // by sTrace whether it joins vRefs.
        vResolveFormulaRef(c.tTrace, sChtAttr(doc, e, "TraceGroup"), sChtAttr(doc, e, "TraceFunction"));
        c.sTraceColor = sChtAttr(doc, e, "TraceColor");
        c.tTrace.sParameter = sChtAttr(doc, e, "TraceParameter");
        m_vConditions.push_back(c);
    }
    return true;
}

void C_CustomChartDef::vReadSetting(C_XmlDocument& doc, int iSetting) {
    T_CustomChartSetting& s = m_tSetting;
    if (const int e = iChtChild(doc, iSetting, "ChartName")) {
        s.sName = sChtAttr(doc, e, "name");
        s.sCName = sChtAttr(doc, e, "cname");
    }
    // These switches are on unless the option is exactly "n": a missing element, an empty option
    // and "N" all leave them on. KChartOverlap below works the other way round and needs an exact
    // "y".
    auto bSwitch = [&](const char* pszName) {
        const int e = iChtChild(doc, iSetting, pszName);
        return static_cast<uint8_t>(!(e && sChtAttr(doc, e, "option") == "n"));
    };
    s.cShowIndexText = bSwitch("ShowIndexText");
    s.cShowIndexValue = bSwitch("ShowIndexValue");
    s.cHasPreference = bSwitch("HasPreference");
    s.cShowParameter = bSwitch("ShowParameter");
    // An element that is there with a text of another form leaves the field.
    auto vCount = [&](const char* pszName, const char* pszAttr, int32_t& iField, std::optional<int32_t> oAbsent) {
        if (const int e = iChtChild(doc, iSetting, pszName)) bParseStrictInt(sChtAttr(doc, e, pszAttr), iField);
        else if (oAbsent) iField = *oAbsent;
    };
    // With four lines and none of these elements the counts become 0, 4 and -1; bFinish then
    // raises the -1 to 4, so all four lines are shown.
    vCount("MinFormulaNo", "option", s.iMinFormulaNo, 0);
    vCount("MaxFormulaNo", "option", s.iMaxFormulaNo, static_cast<int32_t>(m_vLines.size()));
    vCount("DefaultFormulaNo", "option", s.iDefaultFormulaNo, -1);
    vCount("BarChart", "formulaNo", s.iBarFormula, 255);
    {
        const int e = iChtChild(doc, iSetting, "KChartOverlap");
        s.cKOverlap = static_cast<uint8_t>(e && sChtAttr(doc, e, "option") == "y");
    }
    vCount("ShiftDay", "option", s.iShiftDay, std::nullopt);
    if (const int e = iChtChild(doc, iSetting, "UserDefineSign")) s.sUserDefineSign = sChtAttr(doc, e, "option");
    if (const int e = iChtChild(doc, iSetting, "IndexComment")) s.sIndexComment = sChtAttr(doc, e, "option");
    if (const int e = iChtChild(doc, iSetting, "LastModify")) s.sLastModify = sChtAttr(doc, e, "Date");
}

// Looks up Preference, then the file name, then the period, and returns 0 when a step is missing
// or a name cannot serve as an element name.
int C_CustomChartDef::iPreferenceEntry(C_XmlDocument& doc) const {
    const std::optional<std::string> oFile = oGetFileName(m_sPath);
    if (!oFile || !bChtElementName(*oFile) || !bChtElementName(m_sPeriod) || !doc.bHasRoot()) return 0;
    const int iPref = iChtChild(doc, 0, "Preference");
    const int iFile = iPref ? iChtChild(doc, iPref, oFile->c_str()) : 0;
    const int iEntry = iFile ? iChtChild(doc, iFile, m_sPeriod.c_str()) : 0;
    if (!iEntry) return 0;
    // A definition without a stamp accepts whatever entry is there. With a stamp, the entry's must
    // be the same text, so an entry made for an earlier state of the definition is ignored.
    if (m_tSetting.sLastModify.empty()) return iEntry;
    const int iStamp = iChtChild(doc, iEntry, "LastModify");
    const std::string sDate = iStamp ? sChtAttr(doc, iStamp, "Date") : std::string();
    return !sDate.empty() && sDate == m_tSetting.sLastModify ? iEntry : 0;
}

// Builds the view from the entry in place of vCopyToView. The number of Formula elements in the
// entry sets the number of lines shown, whatever DefaultFormulaNo says.
void C_CustomChartDef::vApplyPreference(C_XmlDocument& doc, int iEntry) {
    m_pView = std::make_unique<T_CustomChartView>();
    T_CustomChartView& v = *m_pView;
    v.cKOverlap = m_tSetting.cKOverlap;
    v.iBarFormula = m_tSetting.iBarFormula;
    v.iShiftDay = m_tSetting.iShiftDay;
    int iAfter = 0;
    if (!m_vLines.empty()) {
        size_t i = 0;
        for (int e = doc.iFindElement(iEntry, 0, "Formula"); e; e = doc.iFindElement(iEntry, e, "Formula"), ++i) {
            // The line at the same place supplies what the entry does not store, such as group,
            // function and suffix. Surplus entries reuse the last line: with two lines, a third
            // Formula starts from a copy of the second.
            T_FormulaLine l = m_vLines[std::min(i, m_vLines.size() - 1)];
            l.nColor = static_cast<int16_t>(iColorFromName(sChtAttr(doc, e, "color")));
            l.tRef.sParameter = sChtAttr(doc, e, "parameter");
            l.sLineEffect = sChtAttr(doc, e, "LineEffect");
            l.nUpColor = nChtUpDownColor(sChtAttr(doc, e, "upcolor"), 6);
            l.nDownColor = nChtUpDownColor(sChtAttr(doc, e, "negcolor"), 7);
            l.fInvert = fChtNumber(sChtAttr(doc, e, "invert_value"));
            l.nLineStyle = static_cast<int16_t>(iLineStyleFromName(sChtAttr(doc, e, "LineStyle")));
            l.nLineWidth = nChtLineWidth(sChtAttr(doc, e, "LineWidth"));
            v.vLines.push_back(l);
            iAfter = e;
        }
    }
    if (!m_vConditions.empty()) {
        size_t i = 0;
        // The search starts behind the last Formula that was used, which fits the order in which
        // vWritePreference writes them.
        for (int e = doc.iFindElement(iEntry, iAfter, "Condition"); e;
             e = doc.iFindElement(iEntry, e, "Condition"), ++i) {
            T_ChartCondition c = m_vConditions[std::min(i, m_vConditions.size() - 1)];
            c.nColor = static_cast<int16_t>(iColorFromName(sChtAttr(doc, e, "color")));
            c.tRef.sParameter = sChtAttr(doc, e, "parameter");
            c.iPosition = sChtAttr(doc, e, "position") == "up" ? 1 : -1;
            c.sSign = sChtAttr(doc, e, "Sign");
            c.sTrace = sChtAttr(doc, e, "trace");
            c.sTraceColor = sChtAttr(doc, e, "TraceColor");
            c.tTrace.sParameter = sChtAttr(doc, e, "TraceParameter");
            v.vConditions.push_back(c);
        }
    }
    const int iBar = iChtChild(doc, iEntry, "BarChart");
    // An entry without BarChart means no bar formula, not the definition's one, and KChartOverlap
    // is treated alike. A missing ShiftDay, in contrast, keeps the definition's value copied
    // above.
    v.iBarFormula = 255;
    if (iBar) bParseStrictInt(sChtAttr(doc, iBar, "formulaNo"), v.iBarFormula);
    const int iK = iChtChild(doc, iEntry, "KChartOverlap");
    v.cKOverlap = static_cast<uint8_t>(iK && sChtAttr(doc, iK, "option") == "y");
    if (const int e = iChtChild(doc, iEntry, "ShiftDay")) bParseStrictInt(sChtAttr(doc, e, "option"), v.iShiftDay);
}

void C_CustomChartDef::vCopyToView(T_CustomChartView& view) const {
    view.cKOverlap = m_tSetting.cKOverlap;
    view.iBarFormula = m_tSetting.iBarFormula;
    view.iShiftDay = m_tSetting.iShiftDay;
    const size_t n = m_tSetting.iDefaultFormulaNo > 0 ? static_cast<size_t>(m_tSetting.iDefaultFormulaNo) : 0;
    for (size_t i = 0; i < n && i < m_vLines.size(); ++i) view.vLines.push_back(m_vLines[i]);
    view.vConditions.insert(view.vConditions.end(), m_vConditions.begin(), m_vConditions.end());
}

bool C_CustomChartDef::bFinish() {
    if (m_vLines.empty() && m_vConditions.empty()) return false;
    T_CustomChartSetting& s = m_tSetting;
    // The three corrections build on each other. Eight lines with a maximum of 0 give 5; a minimum
    // of 6 then drops to 5, and a default of 2, being below the minimum, becomes 5.
    if (s.iMaxFormulaNo == 0) s.iMaxFormulaNo = std::min<int32_t>(static_cast<int32_t>(m_vLines.size()), 5);
    if (s.iMaxFormulaNo < s.iMinFormulaNo) s.iMinFormulaNo = s.iMaxFormulaNo;
    if (s.iDefaultFormulaNo < s.iMinFormulaNo) s.iDefaultFormulaNo = s.iMaxFormulaNo;
    // A view exists at this point when a preference entry was applied; it must not be overwritten
    // with the definition's lines.
    if (!m_pView) {
        m_pView = std::make_unique<T_CustomChartView>();
        vCopyToView(*m_pView);
    }
    T_CustomChartView& v = *m_pView;
    // vRefs is rebuilt in a fixed order: the lines, the conditions, then the traces that are on.
    // With three lines, the second condition is at index 4.
    v.vRefs.clear();
    for (size_t i = 0; i < v.vLines.size(); ++i) {
        // The bar formula's index is turned into a line effect and then cleared in both the
        // settings and the view, so the choice lives on in the line alone.
        if (static_cast<int32_t>(i) == v.iBarFormula) {
            v.vLines[i].sLineEffect = "BARline";
            s.iBarFormula = 255;
            v.iBarFormula = 255;
        }
        v.vRefs.push_back(v.vLines[i].tRef);
    }
    for (const T_ChartCondition& c : v.vConditions) v.vRefs.push_back(c.tRef);
    for (const T_ChartCondition& c : v.vConditions)
        if (bChtSameNoCase(c.sTrace, "on")) v.vRefs.push_back(c.tTrace);
    // The definition has the last word: a preference cannot turn on an overlap that the definition
    // does not have.
    if (s.cKOverlap == 0) v.cKOverlap = 0;
    // A valid index has been turned into a line effect by now, so this clears one beyond the
    // lines, such as 7 with three lines.
    if (v.cKOverlap == 1 || v.iBarFormula >= static_cast<int32_t>(v.vLines.size())) v.iBarFormula = 255;
    return true;
}

// Writes the view as the whole definition. MinFormulaNo, MaxFormulaNo and DefaultFormulaNo are
// left out, and their defaults on reading make all the written lines visible again. Empty groups
// are left out too.
void C_CustomChartDef::vWriteFresh(C_XmlDocument& doc, const T_CustomChartView& view) const {
    doc.bParseText(kChtDeclaration);
    doc.vResetPos();
    doc.bAddElement("CustomChart");
    doc.bIntoElement();
    if (!view.vLines.empty()) vChtAddGroups(doc, view, true, true);
    if (!view.vConditions.empty()) vChtAddGroups(doc, view, true, false);
    doc.bAddElement("Setting");
    doc.bIntoElement();
    doc.bAddElement("ChartName");
    vChtSet(doc, "name", m_tSetting.sName);
    vChtSet(doc, "cname", m_tSetting.sCName);
    doc.bAddElement("KChartOverlap");
    vChtSet(doc, "option", view.cKOverlap ? "y" : "n");
    doc.bAddElement("BarChart");
    vChtSet(doc, "formulaNo", sChtDecimal(view.iBarFormula));
    if (view.iShiftDay != 0) {
        doc.bAddElement("ShiftDay");
        vChtSet(doc, "option", sChtDecimal(view.iShiftDay));
    }
    doc.bAddElement("LastModify");
    vChtSet(doc, "Date", sChtNowStamp());
}

// Replaces both groups and touches four elements of Setting; what else the file holds stays as it
// is. It returns false when the document has no CustomChart element, and vSave then writes
// nothing.
bool C_CustomChartDef::bWriteUpdate(C_XmlDocument& doc, const T_CustomChartView& view) const {
    for (bool bLines : {true, false}) {
        if (!bChtEnter(doc, {"CustomChart"})) return false;
        // The old group is removed whole, so lines deleted from the view do not linger in the
        // file; an empty view leaves an empty group.
        if (doc.bFindElement(bLines ? "FormulaGroup" : "ConditionGroup")) doc.iRemoveElement(doc.iElement());
        vChtAddGroups(doc, view, false, bLines);
    }
    if (!bChtEnter(doc, {"CustomChart"})) return false;
    if (!doc.bFindElement("Setting")) doc.bAddElement("Setting");
    // Each search enters Setting afresh, because the previous one may have stopped on a later
    // element or removed one. After a miss the document is still inside Setting, so the
    // bAddElement that follows adds there.
    auto bFindInSetting = [&](const char* pszName) {
        return bChtEnter(doc, {"CustomChart", "Setting"}) && doc.bFindElement(pszName);
    };
    if (bFindInSetting("KChartOverlap")) vChtSet(doc, "option", view.cKOverlap ? "y" : "n");
    else if (view.cKOverlap && doc.bAddElement("KChartOverlap")) vChtSet(doc, "option", "y");
    if (bFindInSetting("BarChart")) {
        // A missing BarChart reads as 255, so the element is removed instead of storing that
        // value.
        if (view.iBarFormula == 255) doc.iRemoveElement(doc.iElement());
        else vChtSet(doc, "formulaNo", sChtDecimal(view.iBarFormula));
    } else if (view.iBarFormula != 255 && doc.bAddElement("BarChart")) {
        vChtSet(doc, "formulaNo", sChtDecimal(view.iBarFormula));
    }
    // An existing element is updated even to 0, since leaving it would bring the old shift back on
    // the next load.
    if (bFindInSetting("ShiftDay")) vChtSet(doc, "option", sChtDecimal(view.iShiftDay));
    else if (view.iShiftDay != 0 && doc.bAddElement("ShiftDay")) vChtSet(doc, "option", sChtDecimal(view.iShiftDay));
    if (bFindInSetting("LastModify") || doc.bAddElement("LastModify")) vChtSet(doc, "Date", sChtNowStamp());
    return true;
}

// Removes the file's element with the entries of all periods, in memory alone.
void C_CustomChartDef::vDropPreferenceOfFile() {
    const std::optional<std::string> oFile = oGetFileName(m_sPath);
    if (!m_pPreference || !oFile || !bChtElementName(*oFile)) return;
    C_XmlDocument& doc = *m_pPreference;
    if (bChtEnter(doc, {"Preference"}) && doc.bFindElement(*oFile)) doc.iRemoveElement(doc.iElement());
}

// The result is reported through m_bSaved, which is cleared first so that each early return counts
// as not saved.
void C_CustomChartDef::vSave(const T_CustomChartView& view) {
    m_bSaved = false;
    // Without a path the chart name makes the file name: "abc" becomes csmabc.cht in the user's
    // cht folder. The path is kept for later calls.
    if (m_sPath.empty()) {
        if (m_tSetting.sName.empty()) return;
        m_sPath = sDataRootFolder() + "userfma\\cht\\csm" + m_tSetting.sName + ".cht";
    }
    const std::optional<std::string> oExt = oGetExtension(m_sPath);
    if (!oExt || !bChtSameNoCase(*oExt, "cht")) return;
    C_XmlDocument doc;
    // A missing file and one that does not parse are both written fresh; a file that loads is
    // updated in place, which keeps the elements this class does not handle.
    const bool bExists = bPathExists(m_sPath);
    const bool bLoaded = bExists && doc.bLoad(m_sPath);
    if (!bLoaded) {
        // Nothing of a damaged file is read; the fresh text replaces it in
        // one step, so a failed write leaves it as it was.
        if (view.vLines.empty() && view.vConditions.empty()) return;
        if (bExists) iBugOut(0, "[UserChart] %s does not parse: it is written anew", m_sPath.c_str());
        vWriteFresh(doc, view);
    } else if (!bWriteUpdate(doc, view)) {
        iBugOut(0, "[UserChart] %s has no CustomChart element: not saved", m_sPath.c_str());
        return;
    }
    const size_t uSep = m_sPath.find_last_of("\\/");
    // The folder is created first, as it may not exist on the first save; uSep + 1 keeps the
    // separator at the end of the path passed on.
    if (uSep != std::string::npos) bMakeDirectoryTree(m_sPath.substr(0, uSep + 1));
    m_bSaved = bWriteFileAtomic(m_sPath, doc.sGetText());
    if (!m_bSaved) {
        iBugOut(0, "[UserChart] %s could not be written", m_sPath.c_str());
        return;
    }
    // Runs after the write has succeeded, so a failed save leaves the preference in place. The
    // saved view now is the definition, and an older entry must not be laid over it.
    if (bLoaded) vDropPreferenceOfFile();
}

// Stores the view for this file and period; entries of other files and other periods stay. It does
// nothing when a name cannot serve as an element name, which includes the empty path left by a
// failed load.
void C_CustomChartDef::vWritePreference(const T_CustomChartView& view) {
    const std::optional<std::string> oFile = oGetFileName(m_sPath);
    if (!m_pPreference || !oFile || !bChtElementName(*oFile) || !bChtElementName(m_sPeriod)) return;
    C_XmlDocument& doc = *m_pPreference;
    doc.vResetPos();
    if (!doc.bFindElement("Preference")) {
        // A document that already has another root is not a preference document, so nothing is
        // added to it.
        if (doc.bHasRoot()) {
            iBugOut(0, "[UserChart] the chart document's root is not Preference: the preference is not kept");
            return;
        }
        doc.bAddElement("Preference");
    }
    doc.bIntoElement();
    if (!doc.bFindElement(*oFile)) doc.bAddElement(*oFile);
    doc.bIntoElement();
    // The old entry is removed before the new one is added; otherwise its elements would mix with
    // the new ones.
    if (doc.bFindElement(m_sPeriod)) doc.iRemoveElement(doc.iElement());
    doc.bAddElement(m_sPeriod);
    doc.bIntoElement();
    // Formulas come before conditions because vApplyPreference looks for conditions behind the
    // last formula. Neither stores group or function, so an entry fits its definition by position.
    for (const T_FormulaLine& l : view.vLines) {
        doc.bAddElement("Formula");
        vChtWriteFormula(doc, l, false);
    }
    for (const T_ChartCondition& c : view.vConditions) {
        doc.bAddElement("Condition");
        vChtSet(doc, "color", pszColorName(c.nColor));
        vChtSet(doc, "parameter", c.tRef.sParameter);
        vChtSet(doc, "position", c.iPosition == 1 ? "up" : "down");
        vChtSet(doc, "Sign", c.sSign);
        vChtSet(doc, "trace", c.sTrace);
        vChtSet(doc, "TraceColor", c.sTraceColor);
        vChtSet(doc, "TraceParameter", c.tTrace.sParameter);
    }
    // Written even when it is 255, which reads back the same as a missing element.
    doc.bAddElement("BarChart");
    vChtSet(doc, "formulaNo", sChtDecimal(view.iBarFormula));
    doc.bAddElement("KChartOverlap");
    vChtSet(doc, "option", view.cKOverlap ? "y" : "n");
    doc.bAddElement("ShiftDay");
    vChtSet(doc, "option", sChtDecimal(view.iShiftDay));
    doc.bAddElement("LastModify");
    // This is the stamp read from the definition, not the present time: iPreferenceEntry accepts
    // the entry while the two are equal.
    vChtSet(doc, "Date", m_tSetting.sLastModify);
    doc.vResetPos();
}
