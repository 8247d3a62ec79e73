/*
 * Lays out up to twelve chart boxes in one view, builds a chart for each from an id kept in the
 * ini section of the document, and passes drawing, cursor and line-selection calls on to the
 * boxes. Attaching a document through doc() reads the display flags first, then arrange() computes
 * the rectangles and builds the charts, then the overlays are loaded. C_BOX_WITH_LINES::driver
 * pairs a chart with its store of user lines, so charts normally enter and leave a box through it.
 * Trend-line alarms are held in a map in the manager and mirrored to stored conditions.
 */
#include "chart/framework/ChartManager.h"
#include "chart/framework/LineStores.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "display/DisplayTypes.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/IniFile.h"
#include "foundation/XmlDocument.h"
#include "platform/WinPath.h"
#include "frame/LayoutScenario.h"
#include "frame/MenuEngine.h"
#include "frame/ScreenHelpers.h"
#include "kernel/Commodity.h"
#include "platform/Big5.h"
#include "shell/AppAccessors.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {
constexpr int kDefaultIds[12] = {0, 2, 6, 5, 4, 8, 14, 3, 0, 0, 0, 0};  // box 11: "K", as boxes 8-10
// Both tables are indexed by the layout number 0 to 11. Layout 8 is one column of five rows and
// layout 11 is two columns of six, which gives the maximum of twelve boxes.
constexpr int kColumns[12] = {1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 2, 2};
constexpr int kRows[12] = {1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 5, 6};

// A whole integer of the text in the base (0: from the text); false otherwise.
bool bParseInt(const std::string& s, int iBase, long& l) {
    if (s.empty()) return false;
    // strtol reports overflow only through errno and does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    char* p = nullptr;
    // With base 0 the prefix decides: "0x1F" gives 31, "010" is octal and gives 8, "10" gives 10.
    l = std::strtol(s.c_str(), &p, iBase);
    while (p && (*p == ' ' || *p == '\t')) ++p;
    // Trailing blanks and tabs are accepted, but "12a", a text without digits and a number outside
    // the range of long are not.
    return errno == 0 && p && *p == 0 && p != s.c_str();
}

}  // namespace

// Falls back to lDefault for a null or unusable ini, an empty or missing value and a text that is
// not a whole number. Callers cannot tell these cases apart, and they still have to check the
// range of what they get.
long lReadInt(C_IniRef* pRef, const std::string& sSection, const char* pszKey, int iBase, long lDefault) {
    if (!pRef || !pRef->bUsable()) return lDefault;
    const C_IniSection oSection(*pRef, sSection.c_str());
    long l;
    return bParseInt(sIniGetText(C_IniKey(oSection, pszKey), ""), iBase, l) ? l : lDefault;
}

// Sets the value in the ini object only. The file is written where bSave is called, in vSetChartId
// and vSaveSettings, so a caller that needs the value on disk has to see to that. Without a usable
// ini the value is dropped silently.
void vWriteInt(C_IniRef* pRef, const std::string& sSection, const char* pszKey, long l) {
    if (!pRef || !pRef->bUsable()) return;
    const C_IniSection oSection(*pRef, sSection.c_str());
    bIniSetValue(C_IniKey(oSection, pszKey), std::to_string(l).c_str());
}

namespace {

// The variant arguments of the factory's table.
struct T_Variant {
    // pNewChart tests for >= 0, so 0 still creates a parameter object, as for ids 247 and 248.
    int iArgsLines = -1;  // -1: no parameter object
    const char* pszLabel = "";
    int iArgsMode = 0;
    int iField = 0;
    int iVariant = 0;
    const char* pszName = "";
};

// Besides naming the charts, this map decides which ids can be built at all: bVariantOf refuses an
// id that is not in it. Names repeat (247 and 248 are both "BS-T"), so a name cannot be mapped
// back to an id.
const std::map<int, const char*>& rNames() {
    static const std::map<int, const char*> m{
        {0, "K"}, {1, "BAR"}, {2, "VOL"}, {3, "OBV"}, {4, "MACD"}, {5, "RSI"}, {6, "KD"}, {7, "TAPI"}, {8, "PSY"},
        {9, "BIAS"}, {10, "VR"}, {11, "AR"}, {12, "BR"}, {13, "CR"}, {14, "DMI"}, {15, "MTM"}, {16, "WMS"},
        {17, "SAR"}, {18, "背離"}, {19, "乖離"}, {20, "多空"}, {21, "寶塔"}, {22, "CLOSE"}, {23, "軌道"},
        {24, "KDJ"}, {25, "CDP"}, {29, "OSC"}, {57, "MDIF"}, {62, "指數R"}, {63, "金額R"}, {64, "未平倉"},
        {65, "自定"}, {68, "周轉"}, {69, "力道"}, {70, "BLASH"}, {71, "AVG"}, {72, "CMO"}, {73, "QSTICK"},
        {74, "RTM"}, {75, "新三價"}, {76, "寶塔修"}, {77, "寶塔％"}, {82, "期貨線"}, {83, "價差線"},
        {84, "強度線"}, {85, "鏡射K"}, {90, "外選額"}, {91, "外選口"}, {92, "投選額"}, {93, "投選口"},
        {94, "自選額"}, {95, "自選口"}, {96, "買賣差"}, {97, "買賣筆"}, {98, "均買賣"}, {208, "布林"},
        {220, "KDJ2"}, {221, "自設"}, {226, "日燭線"}, {227, "雙多空"}, {228, "三陽線"}, {229, "金手指"},
        {230, "雙遊龍"}, {231, "含鉅量"}, {242, "買賣差"}, {243, "買賣筆"}, {244, "均買"}, {245, "均賣"},
        {246, "均差"}, {247, "BS-T"}, {248, "BS-T"}, {225, "丙式引"}, {256, "多方量"}, {257, "空方量"},
        {272, "多空量"},
        // The day view's data-source charts (a day chart document only).
        {26, "ADL"}, {27, "ADR"}, {28, "OBOS"}, {58, "法人S"}, {59, "外資S"}, {60, "投信S"}, {61, "自營S"},
        {78, "法人T"}, {79, "外資T"}, {80, "投信T"}, {81, "自營T"}, {219, "漲跌數"}, {222, "丙式勢"}, {223, "創新高"},
        {224, "創新低"},
        {232, "大額OI"}, {233, "大額BS"}, {234, "法人BS"}, {235, "外資BS"}, {236, "投信BS"}, {237, "自營BS"},
        {238, "法人OI"}, {239, "外資OI"}, {240, "投信OI"}, {241, "自營OI"},
        {66, "本益比"}, {258, "淨值比"}, {259, "淨值流"}, {260, "EPS"}, {261, "營收Yo"}, {262, "本益流"},
        {263, "營收Mo"}, {264, "月營收"}, {265, "毛利率"}, {266, "營益率"}, {267, "FRR"}, {268, "ROE"},
        {269, "ROA"}, {274, "殖利率"}, {249, "資維率"}, {250, "借餘額"}, {251, "借餘額"}, {252, "借金額"},
        {253, "借餘額"}, {254, "借餘額"}, {255, "借增減"}, {270, "當沖M"}, {271, "當沖R"},
        {30, "融資M"}, {31, "融資R"}, {32, "融券M"}, {33, "融券R"}, {34, "券資R"}, {35, "資增M"}, {36, "資增R"},
        {37, "券增M"}, {38, "券增R"}, {39, "資餘M"}, {40, "資餘R"}, {41, "券餘M"}, {42, "券餘R"}, {201, "資沖M"},
        {202, "資沖R"}, {49, "資率"}, {50, "外資"}, {51, "增減"}, {52, "全體"},
        {43, "進出"}, {44, "買賣S"}, {45, "庫存V"}, {275, "買賣家"}, {54, "集保V"}, {56, "集保S"}, {86, "散戶張"},
        {87, "大戶張"}, {88, "散戶數"}, {89, "大戶數"}};
    return m;
}

// Fills v from the name table and then from the switch. An id that has a name but no case succeeds
// too and keeps the defaults of T_Variant, which means no parameter object. A false return leaves
// v untouched.
bool bVariantOf(int iId, T_Variant& v) {
    const auto it = rNames().find(iId);
    if (it == rNames().end()) return false;
    v = T_Variant{};
    v.pszName = it->second;
    switch (iId) {
        case 2: case 231: v.iArgsLines = 1; v.pszLabel = " MV"; v.iField = -1; break;
        case 64: v.iArgsLines = 1; v.pszLabel = " MV"; v.iField = 6; break;
        case 24: v.iVariant = 1; break;
        case 220: v.iVariant = 0; break;
        case 62: v.iArgsLines = 1; v.pszLabel = " MA"; v.iArgsMode = 2; v.iVariant = 0; break;
        case 63: v.iArgsLines = 1; v.pszLabel = " MA"; v.iArgsMode = 2; v.iVariant = 5; break;
        case 82: v.iVariant = 1; break;
        case 83: v.iVariant = 0; break;
        // The offset from the first id of the group is the variant: 242 gives 0 and 243 gives 1.
        // The groups below from 244 and 247 count the same way.
        case 242: case 243: v.iArgsLines = 1; v.pszLabel = " MA"; v.iArgsMode = 1; v.iVariant = iId - 242; break;
        case 244: case 245: case 246: v.iArgsLines = 1; v.pszLabel = " MA"; v.iArgsMode = 2; v.iVariant = iId - 244; break;
        case 247: case 248: v.iArgsLines = 0; v.pszLabel = " MA"; v.iArgsMode = 1; v.iVariant = iId - 247; break;
        // The institutional charts: the investor mask 7, 1, 2, 4 of the id's place.
        case 58: case 59: case 60: case 61:
            // Id 60 gives 1 << 1 = 2, while the group's first id gets 7, the three single bits
            // together. The three groups that follow use the same scheme and differ in iArgsMode.
            v.iArgsLines = 1; v.pszLabel = " MA"; v.iArgsMode = 1; v.iVariant = iId == 58 ? 7 : 1 << (iId - 59); break;
        case 78: case 79: case 80: case 81:
            v.iArgsLines = 1; v.pszLabel = " MA"; v.iArgsMode = 2; v.iVariant = iId == 78 ? 7 : 1 << (iId - 79); break;
        case 234: case 235: case 236: case 237:
            v.iArgsLines = 1; v.pszLabel = " MA"; v.iArgsMode = 3; v.iVariant = iId == 234 ? 7 : 1 << (iId - 235); break;
        case 238: case 239: case 240: case 241:
            v.iArgsLines = 1; v.pszLabel = " MA"; v.iArgsMode = 4; v.iVariant = iId == 238 ? 7 : 1 << (iId - 239); break;
        case 232: case 233: v.iArgsLines = 1; v.pszLabel = " MA"; v.iArgsMode = 3; break;
        default: break;
    }
    return true;
}
}  // namespace

// ---- the box with its user lines ----------------------------------------

C_TEK_CHART_MANAGER::C_BOX_WITH_LINES::~C_BOX_WITH_LINES() {
    closeLineManager(m_pLines);
    m_pLines = nullptr;
}

// Replaces the chart of the box and takes ownership of the new one; a null pChart leaves the box
// without chart and without line store. The line store goes first, while the old chart it was
// opened for still exists. Exceptions end here and are only logged, with iLine telling which step
// failed, so callers get no sign of a failure.
void C_TEK_CHART_MANAGER::C_BOX_WITH_LINES::driver(std::unique_ptr<C_TEKCHART> pChart, C_TEK_CHART_MANAGER& rManager) {
    int iLine = __LINE__;
    try {
        vReleaseLineManager(m_pLines);
        m_pLines = nullptr;
        iLine = __LINE__;
        std::unique_ptr<C_TEKCHART> pOld = pSetChart(std::move(pChart));
        // pSetChart hands the old chart back, which is the last chance to save parameters the user
        // changed before reset() destroys it.
        if (pOld && pOld->pArgs() && pOld->pArgs()->bChanged()) pOld->bSaveArgs();
        pOld.reset();
        iLine = __LINE__;
        if (C_TEKCHART* p = this->pChart()) {
            m_pLines = openLineManager(&rManager, p);
            const int h = std::max(rManager.iBoxTextSize(), 8);
            // Characters are half as wide as high, for example 24 by 12, except at the smallest
            // size, which is 8 by 8.
            p->vSetCharSize(h, h == 8 ? 8 : h / 2);
        }
    } catch (...) {
        iBugOut(0, "C_TEK_CHART_MANAGER::C_BOX_WITH_LINES::driver 出錯囉！, LINE[%d]", iLine);
    }
}

// Converts a time and value anchor to a pixel position, with x counted from the left edge of the
// plot. It throws EXP_BAD_COORD when there is no chart or document or when x does not fit 32 bits,
// and EXP_BAD_CHART_POS when the time maps to no bar. A bar outside the visible range is no error
// and gives an x outside the plot.
T_LPOINT C_TEK_CHART_MANAGER::C_BOX_WITH_LINES::coord(const T_CHART_POINT& t) {
    C_TEKCHART* p = pChart();
    if (!p || !p->pDoc()) throw EXP_BAD_COORD{};
    const T_GRID_TIME g = t.tGridTime();
    const int iBar = p->pDoc()->iTimeToPos(g.iTime, g.iOvershoot);
    if (iBar == -1) throw EXP_BAD_CHART_POS{};
    const int n = p->iViewCount() == 0 ? 1 : p->iViewCount();
    // Whole pixels per bar; the rest of the division stays unused at the right. For a plot from
    // 100 to 701 and 120 bars this is 600 / 120 = 5, and the third bar after the first visible one
    // has its middle at 3 * 5 + 2 = 17.
    const int ppb = (m_rcPlot.right - m_rcPlot.left - 1) / n;
    // Computed in 64 bits because a bar far from the view could overflow the product before the
    // range check sees it.
    const int64_t x = static_cast<int64_t>(iBar - p->iViewFirst()) * ppb + ppb / 2;
    if (x < INT32_MIN || x > INT32_MAX) throw EXP_BAD_COORD{};
    return {static_cast<int32_t>(x), p->iValueToYRounded(t.fValue)};
}

T_ScaledValue C_TEK_CHART_MANAGER::C_BOX_WITH_LINES::oGridStep() const {
    const C_TEKCHART* p = pChart();
    return p ? p->tGridStep().oNormalized() : T_ScaledValue{100, 0};
}

void C_TEK_CHART_MANAGER::C_BOX_WITH_LINES::vDrawWithLines() {
    vDraw();
    if (!m_pLines || !pChart()) return;
    try {
        m_pLines->vDrawLines(*this);
    } catch (...) {
        // A line the box cannot place ends the drawing of the others.
        iBugOut(0, "[Tek] the user lines of a box could not all be drawn");
    }
    // The whole screen again, 40 pixels lower in the TV display mode.
    N_Frame::vSetViewPortTV(0, 0, iGetMaxX(), iGetScreenHeight() - 1, 0);
    // Reached even when a line threw, since the catch above ends there, so the line style and
    // write mode are put back in both cases.
    vSetLineStyle(0, 0xFFFF, 1);
    vSetWriteMode(0);
}

// ---- the manager ----------------------------------------------------------

C_TEK_CHART_MANAGER::C_TEK_CHART_MANAGER(C_IniRef* pTekIni, C_IniRef* pLineIni, const T_BoxRect& r)
    : m_pTekIni(pTekIni), m_rcView(r), m_pLineIni(pLineIni) {
    const int fs = iGetFontSize();
    // The label column is at least 72 pixels wide: font size 16 gives 7 * 8 = 56 and so 72, font
    // size 24 gives 84.
    m_iChartLeft = r.left + std::max(72, 7 * (fs / 2));
    m_iTitleHeight = fs + 3;
    m_iMiddleX = (r.right - r.left) / 2 + r.left - 1;
    // Mirrors the left label column at the right edge. With left 0, right 1023 and a chart left of
    // 72 this is 950, so the right labels span 951 to 1022, again 72 pixels.
    m_iRightLabelX = r.right + r.left - m_iChartLeft - 1;
}

C_TEK_CHART_MANAGER::~C_TEK_CHART_MANAGER() {
    vReleaseBoxPushes();
    // The user charts are written only if they were loaded, may be written and differ from the
    // text taken after loading. An unchanged document therefore never touches the file.
    if (!m_pUserCharts || !m_bUserChartsWritable || m_pUserCharts->sGetText() == m_sUserChartsRead) return;
    const std::string sPath = sTaskFile("usrChart.cfg");
    if (!bWriteFileAtomic(sPath, m_pUserCharts->sGetText()))
        iBugOut(0, "[Tek] the user charts could not be saved to %s", sPath.c_str());
}

// Loads the user charts on the first call and returns the same document afterwards. The manager
// owns it, so the pointer must not outlive the manager. The result is never null: a missing or
// unreadable file gives a document with nothing but the XML declaration.
C_XmlDocument* C_TEK_CHART_MANAGER::pGetUserChartDocument() {
    if (m_pUserCharts) return m_pUserCharts.get();
    m_pUserCharts = std::make_unique<C_XmlDocument>();
    const std::string sPath = sTaskFile("usrChart.cfg");
    bool bExists = false;
    // Opened only to tell a missing file from one that does not parse, because just the latter has
    // to be set aside.
    if (FILE* f = N_Platform::pOpenFile(sPath, "rb")) {
        bExists = true;
        std::fclose(f);
    }
    if (bExists && m_pUserCharts->bLoad(sPath)) {
        m_bUserChartsWritable = true;
    } else {
        // A file that does not parse is set aside with the user's bytes, so
        // that the window's preferences can be saved again.
        bool bAside = !bExists;
        if (bExists) {
            const std::string sBad = sPath + ".bad";
            // On Windows rename fails if the target exists, so an older .bad file has to go first.
            std::remove(N_Platform::sNativePath(sBad).c_str());
            bAside = std::rename(N_Platform::sNativePath(sPath).c_str(), N_Platform::sNativePath(sBad).c_str()) == 0;
            if (bAside) iBugOut(0, "[Tek] %s cannot be read: set aside as %s, the user charts start empty", sPath.c_str(), sBad.c_str());
            else iBugOut(0, "[Tek] %s cannot be read: the user charts start empty and the file is kept", sPath.c_str());
        }
        m_pUserCharts = std::make_unique<C_XmlDocument>();
        m_pUserCharts->bParseText("<?xml version=\"1.0\" ?>\r\n");
        // If the unreadable file could not be renamed, the empty document can still be used in
        // memory, but the destructor will not write it over the user's bytes. With no file at all
        // there is nothing to protect and writing is allowed.
        m_bUserChartsWritable = bAside;
    }
    // The text is taken from the document, not from the file, so the comparison in the destructor
    // sees real changes and not differences in formatting between file and output.
    m_sUserChartsRead = m_pUserCharts->sGetText();
    return m_pUserCharts.get();
}

std::string C_TEK_CHART_MANAGER::sDocSection() const { return m_pDoc ? m_pDoc->sGetIniSection() : std::string(); }

void C_TEK_CHART_MANAGER::vSetSectionOverride(const std::string& s) {
    // A Big5 character can take two bytes, so the limit of 31 goes through uBig5CutPos and is not
    // used as a bare cut position.
    m_sSectionOverride = s.substr(0, N_Platform::uBig5CutPos(s, 31));
}

int C_TEK_CHART_MANAGER::iGetDefaultChartId(int iBox) { return iBox >= 0 && iBox < 12 ? kDefaultIds[iBox] : 0; }

C_TEKCHART* C_TEK_CHART_MANAGER::pBuildChart(int iBox, int iChartId, C_TEK_DOC* pDoc) {
    return pNewChart(iBox, iChartId, "", pDoc);
}

// Returns a new chart that the caller owns, or null for a negative id, a null document, an id
// without a name or an id without a registered maker. Callers pass the null on to driver(), which
// leaves the box empty.
C_TEKCHART* C_TEK_CHART_MANAGER::pNewChart(int iBox, int iChartId, const char*, C_TEK_DOC* pDoc) {
    T_Variant v;
    if (iChartId < 0 || !pDoc || !bVariantOf(iChartId, v)) return nullptr;
    const F_NewChart fn = fnChartMaker(iChartId);
    if (!fn) {
        // The insert succeeds only once for each id, so a missing class is logged the first time
        // and not at every rebuild.
        if (m_setTracedIds.insert(iChartId).second)
            iBugOut(0, "[Tek] chart id %d has no registered chart class", iChartId);
        return nullptr;
    }
    // Each box has its own parameter section: box 0 of a document uses the document's section name
    // followed by "~圖1". An override replaces the whole name, so it is then the same for every
    // box.
    std::string sSection = !m_sSectionOverride.empty() ? m_sSectionOverride
                                                       : pDoc->sGetIniSection() + "~圖" + std::to_string(iBox + 1);
    sSection.resize(N_Platform::uBig5CutPos(sSection, 79));
    // The section object needs an ini to refer to even when the manager has none. It is static so
    // that the reference stays valid after the call.
    static C_IniRef s_oNoFile(nullptr);
    const T_IniSectionRef tSection(m_pTekIni ? *m_pTekIni : s_oNoFile, sSection.c_str());
    T_ChartBuild b;
    b.iChartId = iChartId;
    b.pDoc = pDoc;
    // Points to a local object, so it is valid only until this call returns.
    b.pSection = &tSection;
    b.pManager = this;
    if (v.iArgsLines >= 0) b.pArgs = new C_AVGLINE_ARGS(v.iArgsLines, v.pszLabel, v.iArgsMode);
    b.iField = v.iField;
    b.iVariant = v.iVariant;
    b.sName = v.pszName;
    C_TEKCHART* p = fn(b);
    if (p) p->vSetChartIdOf(iChartId);
    return p;
}

// The keys count from 1, so box 0 reads "視窗_1". A stored -1 is a valid number and does not bring
// the default back: pNewChart refuses it and the box stays empty.
int C_TEK_CHART_MANAGER::iGetBoxChartId(int iBox) {
    char szKey[32];
    std::snprintf(szKey, sizeof szKey, "視窗_%d", iBox + 1);
    return static_cast<int>(lReadInt(m_pTekIni, sDocSection(), szKey, 0, iGetDefaultChartId(iBox)));
}

// Puts another chart into the current box and stores its id at once. If the build throws, the box
// is emptied and -1 is stored, so the next start does not try the same chart again. A null from
// pBuildChart is no exception: the box is empty then too, but the requested id is stored.
void C_TEK_CHART_MANAGER::vSetChartId(int iChartId) {
    C_BOX_WITH_LINES& rB = rBox(m_iCurrentBox);
    // The old chart goes before the new one is built, so that its changed parameters are already
    // saved when the build receives the section. This matters most when the same id is built again
    // after a setup.
    rB.driver(nullptr, *this);
    int iStored = iChartId;
    try {
        C_TEK_DOC* pDoc = pGetBoxDocument(m_iCurrentBox);
        std::unique_ptr<C_TEKCHART> p(pBuildChart(m_iCurrentBox, iChartId, pDoc));
        rB.driver(std::move(p), *this);
    } catch (...) {
        iBugOut(0, "C_TEK_CHART_MANAGER::vSetChartId: chart id %d could not be built", iChartId);
        rB.driver(nullptr, *this);
        iStored = -1;
    }
    rB.vDrawTitle(true);
    char szKey[32];
    std::snprintf(szKey, sizeof szKey, "視窗_%d", m_iCurrentBox + 1);
    vWriteInt(m_pTekIni, sDocSection(), szKey, iStored);
    // Saved right away, without waiting for vSaveSettings.
    if (m_pTekIni && m_pTekIni->pFile() && m_pTekIni->pFile()->bDirty()) m_pTekIni->pFile()->bSave();
}

bool C_TEK_CHART_MANAGER::bChangeMargin(int n) {
    C_TEKCHART* p = rBox(m_iCurrentBox).pChart();
    return p ? p->bChangeMargin(n) : false;
}


void C_TEK_CHART_MANAGER::bOpenChartSetup() {
    C_BOX_WITH_LINES& rB = rBox(m_iCurrentBox);
    C_TEKCHART* p = nullptr;
    // The last overlay set wins: with overlays 0 and 2 present the setup opens for 2. The box's
    // own chart is used only when there is no overlay.
    for (int i = 0; i < 4; ++i)
        if (rB.pOverlay(i)) p = rB.pOverlay(i);
    if (!p) p = rB.pChart();
    if (!p) return;
    T_Rect r;
    r.left = rB.m_rcPlot.left;
    r.top = rB.m_rcPlot.top;
    r.right = rB.m_rcPlot.right + 1;
    r.bottom = rB.m_rcPlot.bottom + 1;
    bool bChanged = false;
    // The panel draws in screen coordinates, whichever box the last drawing clipped to.
    N_Frame::vSetViewPortTV(0, 0, iGetMaxX(), iGetScreenHeight() - 1, 0);
    try {
        bChanged = p->bOpenSetup(r);
    } catch (const EXP_JPTOP_CHANGED&) {
        // The large-trader chart switched its group: built again from the stored key.
        rB.driver(nullptr, *this);
        // vSetChartId destroys the chart that p may point to, so nothing may use p from here on.
        // The same holds for the other exception and for the rebuild after a change.
        vSetChartId(232);
        return;
    } catch (const EXP_JPTOP_LINE_CHANGED&) {
        rB.driver(nullptr, *this);
        vSetChartId(233);
        return;
    }
    if (bChanged) {
        vLoadOverlays();
        // Builds the same id again, read from the ini, so that the chart starts from its new
        // parameters.
        vSetChartId(iGetBoxChartId(m_iCurrentBox));
    }
}


// Attaches a document and sets up everything shown for it. The steps depend on each other:
// sDocSection() needs m_pDoc, and chartArrange() needs the MGR_WIDER flag for the plot margins.
// Exceptions are logged with the step and not passed on.
void C_TEK_CHART_MANAGER::doc(C_TEK_DOC* pDoc) {
    int iLine = __LINE__;
    try {
        m_pDoc = pDoc;
        // Forgets which stored alarms were read, so vLoadTrendAlarms reads them again for the new
        // document.
        m_setTrendAlarmsRead.clear();
        C_IniRef oOwn(sTaskFile("TEK.INI").c_str(), false);
        const std::string s = sDocSection();
        iLine = __LINE__;
        vClear(MGR_GRID_LINES | MGR_LOG_SCALE | MGR_PERCENT | MGR_WIDER);
        vSet(MGR_GRID_LINES);
        if (lReadInt(m_pTekIni, s, "對數座標", 10, 0) != 0) vSet(MGR_LOG_SCALE);
        // This key is the switch for the three settings below. It is set by
        // iSaveOptionsAndRelease, so before the first save the grid lines stay on and the other
        // two stay off; the logarithmic scale is read regardless.
        if (lReadInt(m_pTekIni, s, "使用原視窗、游標", 10, 0) != 0) {
            if (lReadInt(m_pTekIni, s, "顯示刻度線", 10, 1) == 0) vClear(MGR_GRID_LINES);
            if (lReadInt(m_pTekIni, s, "百分比座標", 10, 0) != 0) vSet(MGR_PERCENT);
            if (lReadInt(m_pTekIni, s, "較寬圖形", 10, 0) != 0) vSet(MGR_WIDER);
        }
        iLine = __LINE__;
        const int iLayout = iStoredLayout();
        // arrange() builds charts only for boxes from the old count upwards, so a count of zero
        // makes it build them all for the new document.
        m_iBoxCount = 0;
        arrange(iLayout);
        iLine = __LINE__;
        vLoadOverlays();
        const long lCurrent = N_Frame::bLayoutReloadPending() ? lReadInt(&oOwn, s, "目前視窗", 0, 0)
                                                     : lReadInt(m_pTekIni, s, "目前視窗", 0, 0);
        // The stored box may lie beyond the present layout, for example 5 with four boxes; the
        // first box is taken then.
        m_iCurrentBox = (lCurrent >= 0 && lCurrent < m_iBoxCount) ? static_cast<int>(lCurrent) : 0;
    } catch (...) {
        iBugOut(0, "C_TEK_CHART_MANAGER::doc 出事啦！, LINE[%d]", iLine);
    }
}

// Any value outside 0 to 11 becomes 3, one column of four boxes, so the result can be given to
// chartArrange without making it throw.
int C_TEK_CHART_MANAGER::iStoredLayout() {
    const long l = lReadInt(m_pTekIni, sDocSection(), "視窗格局", 10, 3);
    return l < 0 || l > 11 ? 3 : static_cast<int>(l);
}

// Applies a layout and returns the number of boxes, or 0 after an exception. Going from four boxes
// to six builds charts for boxes 4 and 5 only; going back to four keeps those charts in their
// boxes, unseen, until a later growth replaces them.
int C_TEK_CHART_MANAGER::arrange(int iLayout) {
    const int iOld = m_iBoxCount;
    int iLine = __LINE__;
    try {
        const int iType = lReadInt(m_pTekIni, sDocSection(), "顯示型式", 10, 0) == 1 ? 1 : 0;
        iLine = __LINE__;
        chartArrange(iType, iLayout);
        if (m_iCurrentBox >= m_iBoxCount) m_iCurrentBox = 0;
        const int fs = iGetFontSize();
        // Takes three text lines, 48 pixels at font size 16, off the top of the first box's
        // labels. This and the cuts below do not add up over repeated calls, because chartArrange
        // has just set all the rectangles anew.
        m_rcLeftColumn = m_aBoxes[0].m_rcLabel;
        m_rcLeftColumn.bottom = m_rcLeftColumn.top + 3 * fs;
        m_aBoxes[0].m_rcLabel.top = m_rcLeftColumn.bottom;
        for (int c = 0; c < 2; ++c) {
            const int t = m_aiTopBoxes[c];
            // The second entry is -1 when there is only one column.
            if (t < 0) continue;
            m_aBoxes[t].m_rcPlot.bottom -= 9;
            m_aBoxes[t].m_rcLabel.bottom -= 9;
        }
        for (int i = 0; i < m_iBoxCount; ++i) m_aBoxes[i].m_rcLabel.bottom -= 1;
        iLine = __LINE__;
        for (int i = iOld; i < m_iBoxCount && i < 12; ++i) {
            C_TEK_DOC* pDoc = pGetBoxDocument(i);
            std::unique_ptr<C_TEKCHART> p(pBuildChart(i, iGetBoxChartId(i), pDoc));
            m_aBoxes[i].driver(std::move(p), *this);
        }
        const int h = std::max(m_iBoxTextSize, 8);
        // Boxes that kept their chart need this as well, since the text size depends on the
        // layout; driver() set it only for the new charts.
        for (int i = 0; i < m_iBoxCount; ++i)
            if (C_TEKCHART* p = m_aBoxes[i].pChart()) p->vSetCharSize(h, h == 8 ? 8 : h / 2);
        return m_iBoxCount;
    } catch (...) {
        iBugOut(0, "C_TEK_CHART_MANAGER::arrange 出事啦!! LINE[%d], oldTotalCharts[%d], iMonitor[%d]", iLine, iOld,
                iGetCurrentScreenIndex());
        return 0;
    }
}

// Computes the rectangles of all boxes in a layout, without touching the charts. Boxes are
// numbered down the columns, so with two columns of three rows the right column starts at box 3. A
// bad layout throws before any member is changed.
void C_TEK_CHART_MANAGER::chartArrange(int iType, int iLayout) {
    if (iLayout < 0 || iLayout > 11) throw EXP_BAD_DISTRIBUTION{};
    const int cols = kColumns[iLayout], rows = kRows[iLayout];
    m_iBoxCount = cols * rows;
    m_aiTopBoxes[0] = 0;
    m_aiTopBoxes[1] = cols == 2 ? rows : -1;
    const int fs = iGetFontSize();
    const int L = m_rcView.left, T = m_rcView.top, R = m_rcView.right, B = m_rcView.bottom;
    const int A = m_iChartLeft, M = m_iMiddleX, X = m_iRightLabelX;
    const int y0 = T + fs + 3;
    const int H = B - T - (fs + 3);
    // Display type 1 gives equal rows. Otherwise the top row gets four shares and the height is
    // divided by rows + 4: with H = 600 and four rows the top row gets 2400 / 8 = 300 and the
    // others 300 / 3 = 100 each.
    const int first = iType == 1 ? H / rows : (rows > 1 ? 4 * H / (rows + 4) : H);
    const int other = rows > 1 ? (H - first) / (rows - 1) : 0;

    int cap = fs > 32 ? 24 : fs > 24 ? 20 : 16;
    // Limits the text so that five lines fit into the lowest box: a row of 100 pixels at font size
    // 16 allows (100 - 16 - 2) / 5 = 16.
    cap = rows > 1 ? std::min(cap, (other - fs - 2) / 5) : std::min(cap, (first - 4 * fs - 2) / 5);
    int s = std::min(A / 10, ((R - L + 1) / cols) / 100);
    s = std::max(s, 8) * 2;
    s = std::min(s, cap);
    // Rounds down to a size in use: below 16 becomes 8, 16 to 19 becomes 16, 20 to 23 becomes 20.
    m_iBoxTextSize = s < 16 ? 8 : s + 1 > 32 ? 32 : s + 1 > 24 ? 24 : s + 1 > 20 ? 20 : 16;
    // Leaves room for eight characters and 2 pixels to the right of the plot. Size 8 is 8 wide and
    // larger sizes are half as wide as high, so both 8 and 16 give 66 and size 24 gives 98. The
    // wider display gives this room up.
    const int m = bIsSet(MGR_WIDER) ? 1 : (m_iBoxTextSize == 8 ? 8 * 8 + 2 : 4 * m_iBoxTextSize + 2);

    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            C_BOX_WITH_LINES& b = m_aBoxes[c * rows + r];
            const int top = r == 0 ? y0 : y0 + first + (r - 1) * other;
            // The last row runs to the bottom of the view and so takes up what the divisions
            // dropped: H = 601 with four equal rows gives 150 each and one pixel over.
            const int bottom = r == rows - 1 ? B - 1 : top + (r == 0 ? first : other);
            b.m_rcPlot.top = b.m_rcLabel.top = top;
            b.m_rcPlot.bottom = b.m_rcLabel.bottom = bottom;
            // The labels stand on the outer sides, left of the left column and right of the right
            // column, so that in two columns the plots face each other at the middle.
            if (c == 0) {
                b.m_rcPlot.left = A;
                b.m_rcPlot.right = (cols == 2 ? M : R) - m - 1;
                b.m_rcLabel.left = L;
                b.m_rcLabel.right = A - 1;
            } else {
                b.m_rcPlot.left = M;
                b.m_rcPlot.right = X - m - 1;
                b.m_rcLabel.left = X + 1;
                b.m_rcLabel.right = R - 1;
            }
        }
    }
}

void C_TEK_CHART_MANAGER::vToggleDisplayType() {
    const long l = lReadInt(m_pTekIni, sDocSection(), "顯示型式", 10, 0);
    // Written before arrange(), which reads the type from this key. The layout itself does not
    // change, so no chart is built again.
    vWriteInt(m_pTekIni, sDocSection(), "顯示型式", 1 - (l == 1 ? 1 : 0));
    arrange(iStoredLayout());
}

void C_TEK_CHART_MANAGER::vToggleWiderChart() {
    // The flag has to change first, as chartArrange derives the right margin from it. It reaches
    // the ini only in iSaveOptionsAndRelease.
    vToggle(MGR_WIDER);
    arrange(iStoredLayout());
}

// The menu lists the one-column layouts first, while the layout numbers put five and six rows
// behind the two-column ones. Menu item 4 is therefore layout 8, one column of five. Any other
// index, such as that of a cancelled menu, gives -1.
int C_TEK_CHART_MANAGER::iLayoutOfMenuItem(int i) {
    static const int a[12] = {0, 1, 2, 3, 8, 9, 4, 5, 6, 7, 10, 11};
    return i >= 0 && i < 12 ? a[i] : -1;
}

bool C_TEK_CHART_MANAGER::bChooseLayout() {
    static const char* const apsz[12] = {"單一圖", "單二圖", "單三圖", "單四圖", "單五圖", "單六圖",
                                         "雙一圖", "雙二圖", "雙三圖", "雙四圖", "雙五圖", "雙六圖"};
    char* ap[12];
    for (int i = 0; i < 12; ++i) ap[i] = const_cast<char*>(apsz[i]);
    const int iItem = N_Frame::iShowStringListMenu(ap, "123456ABCDEF", 12, nullptr, 0);
    const int iLayout = iLayoutOfMenuItem(iItem);
    if (iLayout < 0) return false;
    arrange(iLayout);
    vWriteInt(m_pTekIni, sDocSection(), "視窗格局", iLayout);
    vSaveSettings();
    return true;
}

// Moves the selection by n boxes in either direction and wraps around at both ends.
void C_TEK_CHART_MANAGER::vMoveCurrentBox(int n) {
    if (m_iBoxCount <= 0) return;
    m_aBoxes[m_iCurrentBox].vDrawTitle(false);
    int c = m_iCurrentBox + n;
    if (c < 0) c = m_iBoxCount + c;
    c %= m_iBoxCount;
    // In C++ the remainder keeps the sign of the dividend, so a large step back needs this: from
    // box 0 of four with n = -6, c becomes -2, stays -2 after the modulo and ends as 2.
    if (c < 0) c += m_iBoxCount;
    m_iCurrentBox = c;
    m_aBoxes[m_iCurrentBox].vDrawTitle(true);
    vWriteInt(m_pTekIni, sDocSection(), "目前視窗", m_iCurrentBox);
}

void C_TEK_CHART_MANAGER::vDropCharts() {
    // Goes over the whole array and not only up to m_iBoxCount, because a smaller layout leaves
    // charts in the boxes beyond the count.
    for (auto& b : m_aBoxes) {
        // Nothing is saved: the stores forget what changed before they go.
        if (b.m_pLines) b.m_pLines->m_dwChanged = 0;
        closeLineManager(b.m_pLines);
        b.m_pLines = nullptr;
        // Bypasses driver() on purpose of the rule above: driver() would save the changed
        // parameters of the old chart.
        b.pSetChart(nullptr);
    }
    for (int i = 0; i < 4; ++i) m_aBoxes[0].vSetOverlay(i, nullptr);
}

// Detaches the document and returns 1, or 0 if none was attached. Charts go through driver(), so
// their changed parameters are saved, and m_pDoc is cleared last because sDocSection() still needs
// it for the writes. The display settings are only set in the ini object here; with
// MGR_KEEP_OPTIONS the stored ones stay as they were.
int C_TEK_CHART_MANAGER::iSaveOptionsAndRelease() {
    if (!m_pDoc) return 0;
    for (auto& b : m_aBoxes) b.driver(nullptr, *this);
    for (int i = 0; i < 4; ++i) m_aBoxes[0].vSetOverlay(i, nullptr);
    if (!bIsSet(MGR_KEEP_OPTIONS)) {
        const std::string s = sDocSection();
        vWriteInt(m_pTekIni, s, "目前視窗", m_iCurrentBox);
        vWriteInt(m_pTekIni, s, "顯示刻度線", bIsSet(MGR_GRID_LINES));
        vWriteInt(m_pTekIni, s, "對數座標", bIsSet(MGR_LOG_SCALE));
        vWriteInt(m_pTekIni, s, "百分比座標", bIsSet(MGR_PERCENT));
        vWriteInt(m_pTekIni, s, "較寬圖形", bIsSet(MGR_WIDER));
        vWriteInt(m_pTekIni, s, "使用原視窗、游標", 1);
    }
    m_pDoc = nullptr;
    m_iBoxCount = 0;
    return 1;
}

void C_TEK_CHART_MANAGER::vSaveSettings() {
    // The lines drawn so far reach the file now, not only when their store
    // goes: a program that ends in the chart keeps them.
    for (int i = 0; i < m_iBoxCount; ++i)
        if (m_aBoxes[i].m_pLines) m_aBoxes[i].m_pLines->vWriteChanges();
    // Follows the loop over the line stores, so that whatever they have just written counts as
    // unsaved here.
    for (C_IniRef* p : {m_pTekIni, m_pLineIni})
        if (p && p->pFile() && p->pFile()->bDirty()) p->pFile()->bSave();
}

void C_TEK_CHART_MANAGER::vSetWindowAll(int iFirst, int iCount) {
    for (int i = 0; i < m_iBoxCount; ++i)
        m_aBoxes[i].vSetWindow(iFirst, iCount, bIsSet(MGR_GRID_LINES), !bIsSet(MGR_WIDER),
                               i == m_aiTopBoxes[0] || i == m_aiTopBoxes[1], bIsSet(MGR_PERCENT), bIsSet(MGR_LOG_SCALE));
    // Cleared only after the last box is done. Boxes can share a document, and clearing the flag
    // inside the loop would hide it from the later ones.
    for (C_TEK_DOC* p = m_pDoc; p; p = p->pNextDoc()) p->m_dwFlags &= ~kDocRecompute;
}

void C_TEK_CHART_MANAGER::vComputeFrom(int iRecord) {
    for (int i = 0; i < m_iBoxCount; ++i) {
        if (C_TEKCHART* p = m_aBoxes[i].pChart()) p->vCompute(iRecord);
        for (int k = 0; k < 4; ++k)
            if (C_TEKCHART* o = m_aBoxes[i].pOverlay(k)) o->vCompute(iRecord);
    }
}

void C_TEK_CHART_MANAGER::vDrawBoxes() {
    for (int i = 0; i < m_iBoxCount; ++i) m_aBoxes[i].vDrawWithLines();
}

void C_TEK_CHART_MANAGER::vRedrawTitles() {
    for (int i = 0; i < m_iBoxCount; ++i) m_aBoxes[i].vDrawTitle(i == m_iCurrentBox);
    if (m_iBoxCount > 0) m_aBoxes[m_iCurrentBox].vDrawTitle(true);
}

void C_TEK_CHART_MANAGER::vDrawCaptionsAll(int iRecord, bool bTextMode) {
    for (int i = 0; i < m_iBoxCount; ++i)
        m_aBoxes[i].vDrawCaptions(iRecord, bTextMode, (i == m_iCurrentBox && bIsSet(MGR_WIDER)) ? 8 : 0);
}

void C_TEK_CHART_MANAGER::vXorCursorLines(int iFirst, int iCount, int iCursor, float fValue, bool bShown) {
    // An empty view would otherwise divide by zero below.
    const int n = iCount == 0 ? 1 : iCount;
    for (int i = 0; i < m_iBoxCount; ++i) {
        C_BOX_WITH_LINES& b = m_aBoxes[i];
        // Worked out for each box, since the plots of the two columns can differ in width. The
        // position matches coord(): bar 105 with first bar 100 and 6 pixels per bar is at 5 * 6 +
        // 3 = 33.
        const int ppb = (b.m_rcPlot.right - b.m_rcPlot.left - 1) / n;
        b.vXorBarLine((iCursor - iFirst) * ppb + ppb / 2, bShown ? (i == m_iCurrentBox ? 13 : 5) : 3);
    }
    // Drawn in the current box alone, as the value belongs to the scale of that box's chart.
    if (m_iBoxCount > 0) m_aBoxes[m_iCurrentBox].vXorValueLine(fValue, bShown ? 13 : 3);
}

void C_TEK_CHART_MANAGER::vDrawDeductionMarksAll(int iFirst, int iCount, int iCursor) {
    const int n = iCount == 0 ? 1 : iCount;
    for (int i = 0; i < m_iBoxCount; ++i) {
        C_BOX_WITH_LINES& b = m_aBoxes[i];
        if (!b.pChart()) continue;
        const int ppb = (b.m_rcPlot.right - b.m_rcPlot.left - 1) / n;
        // Caught inside the loop, so a box with unfitting parameters does not keep the others from
        // getting their marks. Other exceptions still leave the method.
        try {
            b.vDrawDeductionMarks(ppb * (iCursor - iFirst) + ppb / 2, ppb, iCursor);
        } catch (const EXP_CHART_ARGS&) {
            iBugOut(0, "[Tek] deduction marks of box %d: a line outside the parameters", i);
        }
    }
}

void C_TEK_CHART_MANAGER::vDrawRangeOutline(int iCount, int iFrom, int iTo) {
    const int n = iCount == 0 ? 1 : iCount;
    for (int i = 0; i < m_iBoxCount; ++i) {
        C_BOX_WITH_LINES& b = m_aBoxes[i];
        const int ppb = (b.m_rcPlot.right - b.m_rcPlot.left - 1) / n;
        N_Frame::vSetViewPortTV(b.m_rcPlot.left + 1, b.m_rcPlot.top + 1, b.m_rcPlot.right - 1, b.m_rcPlot.bottom - 1, 1);
        vSetLineStyle(4, 0x1111, 1);
        // The bars count from the first visible one. A range that starts before the view gets its
        // left edge one bar outside the plot, so that no false start shows.
        const int x1 = iFrom < 0 ? -ppb : ppb * iFrom;
        // The right edge is the last pixel of bar iTo: with 6 pixels per bar, bars 2 to 4 span 12
        // to 29. A range that ends beyond the view is held at iCount, which puts the edge past the
        // last visible bar.
        const int x2 = ppb * (std::min(iTo, iCount) + 1) - 1;
        const int h = b.m_rcPlot.bottom - b.m_rcPlot.top - 2;
        // Happens when a range of one bar is drawn at one pixel per bar.
        if (x1 == x2) vDrawLine(x1, 0, x2, h);
        else vDrawRectangle(x1, 0, x2, h);
        N_Frame::vSetViewPortTV(0, 0, iGetMaxX(), iGetScreenHeight() - 1, 0);
        vSetLineStyle(0, 0, 1);
    }
}

// Appends the text of the charts for the bars iFrom to iTo, both included. Boxes that show the
// same chart class on the same document are asked once.
void C_TEK_CHART_MANAGER::vCollectRangeInfo(std::vector<std::string>& vLines, int iFrom, int iTo) {
    std::vector<std::pair<std::string, const C_TEK_DOC*>> vAsked;
    const C_TEK_DOC* pPrevDoc = m_pDoc;
    for (int i = 0; i < m_iBoxCount; ++i) {
        C_TEKCHART* p = m_aBoxes[i].pChart();
        if (!p) continue;
        const std::pair<std::string, const C_TEK_DOC*> key{p->pszClassName(), p->pDoc()};
        if (std::find(vAsked.begin(), vAsked.end(), key) != vAsked.end()) continue;
        vAsked.push_back(key);
        // The charts take the range as [first, end).
        std::unique_ptr<C_RANGE_TEXT> pInfo = p->pGetRangeInfo(iFrom, iTo + 1);
        if (!pInfo) continue;
        // A blank line and the name of the commodity are put in when it differs from that of the
        // chart reported before. The comparison starts with m_pDoc, so the main commodity gets no
        // heading unless another one came in between.
        if (p->pDoc() && pPrevDoc && p->pDoc() != pPrevDoc &&
            !p->pDoc()->m_oCommodity.bSameCommodity(pPrevDoc->m_oCommodity)) {
            vLines.emplace_back();
            vLines.push_back(p->pDoc()->m_oCommodity.sGetName());
        }
        pPrevDoc = p->pDoc();
        std::string s;
        for (int k = 0; pInfo->bGetItem(k, s); ++k) vLines.push_back(s);
    }
}

T_ScaledValue C_TEK_CHART_MANAGER::oMaxValue() {
    const C_TEKCHART* p = rBox(m_iCurrentBox).pChart();
    return p ? p->tMax().oNormalized() : T_ScaledValue{100, 0};
}

T_ScaledValue C_TEK_CHART_MANAGER::oMinValue() {
    const C_TEKCHART* p = rBox(m_iCurrentBox).pChart();
    return p ? p->tMin().oNormalized() : T_ScaledValue{100, 0};
}

// The exceptions of coord() pass through, so the caller has to expect an anchor that cannot be
// placed.
T_LPOINT C_TEK_CHART_MANAGER::pAnchorToPoint(const T_CHART_POINT& t) { return rBox(m_iCurrentBox).coord(t); }

// ---- trend-line alarms ------------------------------------------------------

void C_TEK_CHART_MANAGER::vAddTrendAlarm(T_TREND_ALARM& t) {
    vBuildTrendAlarmText(t);
    // The map is keyed by this id, so an alarm with an id already present replaces the earlier
    // one. The computed id is also left in the caller's t, which vWriteTrendAlarm then writes out.
    if (t.sCondId.empty()) t.sCondId = sTrendAlarmKey(t);
    m_mTrendAlarms[t.sCondId] = t;
}

// Matches by code, kind, period and both points, not by id, and removes every match. Returns
// whether there was one.
bool C_TEK_CHART_MANAGER::bRemoveTrendAlarm(const T_TREND_ALARM& t, std::vector<T_TREND_ALARM>* pRemoved) {
    bool b = false;
    for (auto it = m_mTrendAlarms.begin(); it != m_mTrendAlarms.end();) {
        const T_TREND_ALARM& e = it->second;
        if (e.sCode == t.sCode && e.iAlarmKind == t.iAlarmKind && e.iPeriodKind == t.iPeriodKind &&
            e.iMultiplier == t.iMultiplier && bSameAlarmPoint(e.p1, t.p1) && bSameAlarmPoint(e.p2, t.p2)) {
            // Copied before the erase, because e refers into the map node that goes away.
            if (pRemoved) pRemoved->push_back(e);
            it = m_mTrendAlarms.erase(it);
            b = true;
        } else {
            ++it;
        }
    }
    return b;
}

void C_TEK_CHART_MANAGER::vWriteTrendAlarm(T_TREND_ALARM t, int iRemove) {
    if (!m_pDoc) return;
    // Fills the period fields of t from the section, and ends here for a section that has no alarm
    // period. This and the code below must be set before bRemoveTrendAlarm, which compares them.
    if (!bTrendAlarmPeriod(m_pDoc->sGetIniSection(), t.iPeriodKind, t.iMultiplier)) return;
    char sz[24];
    t.sCode = m_pDoc->m_oCommodity.szGetCodeText(sz, sizeof sz);
    const C_LINEMAN_NODE* pStore = rBox(m_iCurrentBox).m_pLines;
    t.sClassName = pStore ? pStore->m_sClassName : std::string();
    t.iScreen = iGetCurrentScreenIndex();
    t.iBox = m_iCurrentBox;
    // Only the value 1 removes; every other value adds the alarm.
    if (iRemove != 1) {
        vAddTrendAlarm(t);
        vWriteTrendLineCondition(t, false);
        return;
    }
    std::vector<T_TREND_ALARM> vGone;
    if (!bRemoveTrendAlarm(t, &vGone)) {
        // Nothing in memory matched, so the removal is written from the caller's own description
        // of the line.
        vWriteTrendLineCondition(t, true);
        return;
    }
    // Uses the records that were stored, as their ids may differ from one computed for t.
    for (const T_TREND_ALARM& e : vGone) vWriteTrendLineCondition(e, true);
}

void C_TEK_CHART_MANAGER::vLoadTrendAlarms(std::vector<T_LINE_ALARM>& vOut, const std::string& sClassName,
                                           const std::string& sCode) {
    int32_t iKind = 0, iMultiplier = 0;
    if (!m_pDoc || !bTrendAlarmPeriod(m_pDoc->sGetIniSection(), iKind, iMultiplier)) return;
    // The stored conditions are read once for each pair of code and section; doc() empties the
    // set. Later calls are answered from the map, which also holds the alarms added since.
    if (m_setTrendAlarmsRead.insert(sCode + "<" + m_pDoc->sGetIniSection() + ">").second) {
        for (T_TREND_ALARM& t : vReadTrendLineConditions(sCode, iKind, iMultiplier)) {
            t.sClassName = sClassName;
            vAddTrendAlarm(t);
        }
    }
    // Appends to vOut without clearing it, and takes only alarms of this code and period, since
    // the map holds those of every code read so far.
    for (const auto& [sName, t] : m_mTrendAlarms)
        if (t.sCode == sCode && t.iPeriodKind == iKind && t.iMultiplier == iMultiplier)
            vOut.push_back(T_LINE_ALARM{t.p1, t.p2, t.iAlarmKind, 0});
}

// ---- line-list selection ------------------------------------------------------------------

namespace {
// Moves to the next line and from the last back to the first. An index already past the end, as in
// an empty list, is left alone.
template <class T>
void vSelectNextIn(T_LINE_LIST<T>& t) {
    if (t.uCurrent >= t.v.size()) return;
    if (++t.uCurrent >= t.v.size()) t.uCurrent = 0;
}
// Moves back and from the first to the last. Unlike the step forward it also repairs an index past
// the end: with three lines, 7 is first held at 3 and becomes 2.
template <class T>
void vSelectPrevIn(T_LINE_LIST<T>& t) {
    if (t.v.empty()) return;
    t.uCurrent = t.uCurrent == 0 ? t.v.size() - 1 : std::min(t.uCurrent, t.v.size()) - 1;
}
}  // namespace

C_LINEMAN_NODE* C_TEK_CHART_MANAGER::pCurrentLines() {
    return m_iBoxCount > 0 ? rBox(m_iCurrentBox).m_pLines : nullptr;
}

// False also when there is no box or no line store, so false alone does not prove that lines
// exist. The bNo methods generated below follow the same rule.
bool C_TEK_CHART_MANAGER::bNoStraightLines() {
    C_LINEMAN_NODE* p = pCurrentLines();
    return p && p->m_tLines.bEmpty();
}

// Generates a pair of vNext and vPrev methods for one list of the current box's line store. They
// change the selected index only and draw nothing, and they do nothing without a store.
#define TQ_LINE_LIST_SELECTION(NAME, LIST)                                       \
    void C_TEK_CHART_MANAGER::vNext##NAME() {                                    \
        if (C_LINEMAN_NODE* p = pCurrentLines()) vSelectNextIn(p->LIST);         \
    }                                                                            \
    void C_TEK_CHART_MANAGER::vPrev##NAME() {                                    \
        if (C_LINEMAN_NODE* p = pCurrentLines()) vSelectPrevIn(p->LIST);         \
    }
TQ_LINE_LIST_SELECTION(GannLine, m_tGann)
TQ_LINE_LIST_SELECTION(Shape, m_tShapes)
TQ_LINE_LIST_SELECTION(GoldenLinear, m_tGolden)
TQ_LINE_LIST_SELECTION(GoldenLog, m_tGoldenLog)
TQ_LINE_LIST_SELECTION(HalfLinear, m_tHalf)
TQ_LINE_LIST_SELECTION(HalfLog, m_tHalfLog)
#undef TQ_LINE_LIST_SELECTION

#define TQ_LINE_LIST_EMPTY(NAME, LIST)                \
    bool C_TEK_CHART_MANAGER::bNo##NAME() {           \
        C_LINEMAN_NODE* p = pCurrentLines();          \
        return p && p->LIST.bEmpty();                 \
    }
TQ_LINE_LIST_EMPTY(GannLines, m_tGann)
TQ_LINE_LIST_EMPTY(Shapes, m_tShapes)
TQ_LINE_LIST_EMPTY(GoldenLinear, m_tGolden)
TQ_LINE_LIST_EMPTY(GoldenLog, m_tGoldenLog)
TQ_LINE_LIST_EMPTY(HalfLinear, m_tHalf)
TQ_LINE_LIST_EMPTY(HalfLog, m_tHalfLog)
#undef TQ_LINE_LIST_EMPTY
