/*
 * Makes the series object behind an operand word of a formula. Plain words become small line
 * classes that read the document's indicator records; the others become indicator charts, whose
 * parameters are cut from the word and written to the scratch section just before the chart is
 * constructed. The choice runs through substring tests from top to bottom and the first match
 * wins, so the order of the tests is part of the word syntax. A word that matches nothing gives
 * null, and the caller then rejects the formula.
 */
#include "chart/user/FormulaOperands.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/GridRec.h"
#include "chart/framework/TekDoc.h"
#include "chart/indicators/DiffLineCharts.h"
#include "chart/indicators/DmiChart.h"
#include "chart/indicators/FourAverageChart.h"
#include "chart/indicators/KdChart.h"
#include "chart/indicators/KdjChart.h"
#include "chart/indicators/MacdChart.h"
#include "chart/indicators/MomentumCharts.h"
#include "chart/indicators/ObvChart.h"
#include "chart/indicators/PriceOverlayCharts.h"
#include "chart/indicators/RatioCharts.h"
#include "chart/indicators/RsiChart.h"
#include "chart/indicators/TapiPsyBiasCharts.h"
#include "chart/indicators/VolumeChart.h"
#include "chart/indicators/WmsChart.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace C_UCHART0 {

namespace {
// The records the indicators compute from, so that every operand of a
// formula reads the same (adjusted) bars.
const std::vector<T_GRID_REC>* pOperandRecords(const C_TEK_DOC* pDoc) {
    return pDoc ? &pDoc->rIndicatorRecords() : nullptr;
}
}  // namespace

C_FIELD_LINE::C_FIELD_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection)
    : C_TEKCHART(pDoc, rSection, nullptr, "") {
    vSetSeries(pNewSeriesArray(1), 1);
}

// Checks neither the document nor the index; vCompute calls down to here only for bars within a
// non-empty record list.
float C_FIELD_LINE::fFieldOf(int i, int iField) const {
    return (*pOperandRecords(m_pDoc))[static_cast<size_t>(i)].fField(iField);
}

// The document's flag chooses which of the two volume fields a formula sees.
float C_FIELD_LINE::fVolumeOf(int i) const { return fFieldOf(i, m_pDoc->m_tFlags.bSecondVolume ? 5 : 4); }

// Keeps the values before iFirst and appends the rest up to the record count, so an update of the
// last bar computes one value.
void C_FIELD_LINE::vCompute(int iFirst) {
    const std::vector<T_GRID_REC>* pRecords = pOperandRecords(m_pDoc);
    if (!pRecords || pRecords->empty() || m_iSeriesCount < 1) return;
    std::vector<float>& v = m_pSeries[0];
    if (iFirst < 0) iFirst = 0;
    if (v.size() > static_cast<size_t>(iFirst)) v.resize(static_cast<size_t>(iFirst));
    for (int i = static_cast<int>(v.size()); i < static_cast<int>(pRecords->size()); ++i) v.push_back(fBarValue(i));
}

C_WINDOW_LINE::C_WINDOW_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int32_t iBars, int iWhat)
    : C_FIELD_LINE(pDoc, rSection), m_iBars(iBars), m_iWhat(iWhat) {}

// Looks through the window again for each bar. With m_iBars 3, bar 10 covers bars 10, 9 and 8,
// while bar 1 has only bars 1 and 0. A length of 0 or 1 gives the bar's own value.
float C_WINDOW_LINE::fBarValue(int i) const {
    auto fOf = [&](int k) {
        return m_iWhat == HIGHEST_HIGH ? fFieldOf(k, 2) : m_iWhat == LOWEST_LOW ? fFieldOf(k, 3) : fVolumeOf(k);
    };
    const bool bHighest = m_iWhat == HIGHEST_HIGH || m_iWhat == HIGHEST_VOLUME;
    float f = fOf(i);
    for (int j = 1; j < m_iBars && j <= i; ++j) {
        const float g = fOf(i - j);
        if (bHighest ? g > f : g < f) f = g;
    }
    return f;
}

C_DIGIT::C_DIGIT(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, float fValue)
    : C_FIELD_LINE(pDoc, rSection), m_fValue(fValue) {}

// Holds a pointer to the formula's own result line and creates no series for itself.
C_ARR::C_ARR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, std::vector<float>* pResult)
    : C_TEKCHART(pDoc, rSection, nullptr, ""), m_pResult(pResult) {}

using C_K = C_LINE_OF<C_KD, C_KD::K>;
using C_D = C_LINE_OF<C_KD, C_KD::D>;
using C_RSV = C_LINE_OF<C_KD, C_KD::RSV>;
using C_J = C_LINE_OF<C_KDJ, C_KDJ::J>;
using C_DIFF = C_LINE_OF<C_MACD, C_MACD::DIF>;
using C_MAC = C_LINE_OF<C_MACD, C_MACD::SIGNAL>;
using C_DI_P = C_LINE_OF<C_DMI, C_DMI::PLUS_DI>;
using C_DI_M = C_LINE_OF<C_DMI, C_DMI::MINUS_DI>;
using C_ADX = C_LINE_OF<C_DMI, C_DMI::ADX>;
using C_ADXR = C_LINE_OF<C_DMI, C_DMI::ADXR>;
using C_SAR_M = C_LINE_OF<C_SAR, 1>;
using C_FMAV = C_LINE_OF<C_FOURMAV, C_FOURMAV::FMA>;

}  // namespace C_UCHART0

namespace N_FormulaOperand {

// Cuts the word to uCut characters and then drops the keyword from its end: "12MA" with a keyword
// length of 2 gives "12". A word no longer than the keyword gives an empty text.
std::string sOneValue(const std::string& sName, size_t uCut, size_t uKeyword) {
    std::string s = sName.substr(0, uCut);
    s.resize(s.size() > uKeyword ? s.size() - uKeyword : 0);
    return s;
}

// Reads three runs of digits with one character of any kind between them: "12,26,9MACD" gives 12,
// 26 and 9. Missing runs come back empty.
void vThreeValues(const std::string& sName, std::string& p, std::string& q, std::string& r) {
    const std::string s = sName.substr(0, 14);
    size_t i = 0;
    auto run = [&](std::string& sOut) {
        sOut.clear();
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) sOut += s[i++];
    };
    run(p);
    if (i < s.size()) ++i;
    run(q);
    if (i < s.size()) ++i;
    run(r);
}

// Returns exactly n entries, empty where the word has too few. A number is cut after three
// characters and its rest starts the next entry, so "1234,5" gives "123" and then "4".
std::vector<std::string> vWords(const std::string& sName, size_t uCut, size_t uKeyword, size_t n) {
    std::string s = sOneValue(sName, uCut, uKeyword);
    for (char& c : s)
        if (c == ',') c = ' ';
    std::vector<std::string> v(n);
    size_t i = 0;
    for (size_t w = 0; w < n; ++w) {
        while (i < s.size() && s[i] == ' ') ++i;
        while (i < s.size() && s[i] != ' ' && v[w].size() < 3) v[w] += s[i++];
    }
    return v;
}

// An empty name passes as well, and the factory then makes it the constant 0.
bool bIsNumberText(const std::string& sName) {
    for (char c : sName)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
    return true;
}

}  // namespace N_FormulaOperand

namespace {

using namespace N_FormulaOperand;

bool bContains(const std::string& s, const char* psz) { return s.find(psz) != std::string::npos; }

// Formats a parameter text. The texts stay whole: cut to the old fixed
// buffers (9, 14, 23 or 24 bytes) "10,20TWOBIAS" would lose its second
// period; the word itself is cut, so the text stays short.
std::string sCutText(size_t, const char* pszFormat, const std::vector<std::string>& v) {
    char sz[64];
    // Empty defaults let a format with up to six fields be used with fewer values.
    const char* a[6] = {"", "", "", "", "", ""};
    for (size_t i = 0; i < v.size() && i < 6; ++i) a[i] = v[i].c_str();
    std::snprintf(sz, sizeof sz, pszFormat, a[0], a[1], a[2], a[3], a[4], a[5]);
    return sz;
}

// Writes the indicator's parameter text under its key of the scratch section.
void vWriteOperandArgs(const T_IniSectionRef& rScratch, const char* pszKey, const std::string& sText) {
    const C_IniKey oKey(rScratch, pszKey);
    bIniSetValue(oKey, sText.c_str());
}

bool bEndsWith(const std::string& s, char c) { return !s.empty() && s.back() == c; }

}  // namespace

// Operands of the same indicator share one key in the scratch section, so the written text belongs
// to an operand only until the next one is made. Keep each write directly before its construction.
// The returned object belongs to the caller.
C_TEKCHART* pNewFormulaOperand(const std::string& sName, C_TEK_DOC* pDoc, const T_IniSectionRef& rScratch,
                               std::vector<float>* pResult) {
    using namespace C_UCHART0;
    const T_IniSectionRef& s = rScratch;
    // Tested first, so the tests below see only names with some character other than digits and
    // points.
    if (bIsNumberText(sName)) return new C_DIGIT(pDoc, s, std::strtof(sName.c_str(), nullptr));
    if (sName == "arr") return new C_ARR(pDoc, s, pResult);
    if (sName == "C") return new C_C(pDoc, s);
    if (sName == "O") return new C_O(pDoc, s);
    if (sName == "H") return new C_H(pDoc, s);
    if (sName == "L") return new C_L(pDoc, s);
    if (sName == "V") return new C_V(pDoc, s);

    auto one = [&](size_t k) { return std::vector<std::string>{sOneValue(sName, 9, k)}; };
    // Both forms put the second number first. For MACD, "12,26,9MACD" gives "3 26 0 12 0 9"; for
    // the KD family, "9,3,5K" gives "3 3 0 5 0 9 0 0".
    auto three = [&](bool bMacd) {
        std::string p, q, r;
        vThreeValues(sName, p, q, r);
        return bMacd ? sCutText(24, "3 %s 0 %s 0 %s", {q, p, r}) : sCutText(24, "3 %s 0 %s 0 %s 0 0", {q, r, p});
    };
    // The window length: the number the word starts with (held below a
    // million bars), 0 without one.
    const int iN = std::isdigit(static_cast<unsigned char>(sName[0]))
                       ? static_cast<int>(std::min(std::strtol(sName.c_str(), nullptr, 10), 1000000L))
                       : 0;

    // The name must also end in A, or MACD, TWOMAV and FOURMAV would be taken here. "10MA" writes
    // "1 10 0".
    if (bContains(sName, "MA") && bEndsWith(sName, 'A')) {
        vWriteOperandArgs(s, "參數 CLOSE", sCutText(9, "1 %s 0", one(2)));
        return new C_CLOSE(pDoc, s);
    }
    if (bContains(sName, "MV")) {
        vWriteOperandArgs(s, "參數 VOL", sCutText(9, "1 %s 0", one(2)));
        return new C_VOLUME(pDoc, s, new C_AVGLINE_ARGS(1, " MV", 0), -1, "VOL");
    }
    // The four LC_ words get their window length through the constructor and write nothing to the
    // scratch section.
    if (bContains(sName, "LC_H")) return new C_LC_H(pDoc, s, iN);
    if (bContains(sName, "LC_L")) return new C_LC_L(pDoc, s, iN);
    if (bContains(sName, "LC_M")) return new C_LC_M(pDoc, s, iN);
    if (bContains(sName, "LC_N")) return new C_LC_N(pDoc, s, iN);
    if (bContains(sName, "RSI")) {
        // Here the keyword comes off before the cut, so up to six characters of the period are
        // kept.
        std::string p = sName.size() > 3 ? sName.substr(0, sName.size() - 3) : std::string();
        if (p.size() > 6) p.resize(6);
        vWriteOperandArgs(s, "參數 RSI", sCutText(9, "1 %s 0", {p}));
        return new C_RSI(pDoc, s);
    }
    if (bContains(sName, "RSV")) {
        vWriteOperandArgs(s, "參數 KD", three(false));
        return new C_RSV(pDoc, s);
    }
    // A single letter is enough to match, so a new keyword containing K has to be tested above
    // this line.
    if (bContains(sName, "K")) {
        vWriteOperandArgs(s, "參數 KD", three(false));
        return new C_K(pDoc, s);
    }
    // The digit before the last character separates "9,3,3D" from longer words with a D: in MACD,
    // DIFF, DI+ and ADX that place holds a letter.
    if (bContains(sName, "D") && sName.size() >= 2 &&
        std::isdigit(static_cast<unsigned char>(sName[sName.size() - 2]))) {
        vWriteOperandArgs(s, "參數 KD", three(false));
        return new C_D(pDoc, s);
    }
    if (bContains(sName, "J")) {
        // J2 uses a key of its own and passes false to the constructor, where a plain J passes
        // true.
        const bool bJ2 = bContains(sName, "J2");
        vWriteOperandArgs(s, bJ2 ? "參數 KDJ2" : "參數 KDJ", three(false));
        return new C_J(pDoc, s, !bJ2);
    }
    if (bContains(sName, "DIFF")) {
        vWriteOperandArgs(s, "參數 MACD", three(true));
        return new C_DIFF(pDoc, s);
    }
    if (bContains(sName, "MACD")) {
        vWriteOperandArgs(s, "參數 MACD", three(true));
        return new C_MAC(pDoc, s);
    }
    if (bContains(sName, "MTM")) {
        vWriteOperandArgs(s, "參數 MTM", sCutText(9, "1 %s 14", one(3)));
        return new C_MTM(pDoc, s);
    }
    if (bContains(sName, "DI+")) {
        vWriteOperandArgs(s, "參數 DMI", sCutText(9, "0 %s", one(3)));
        return new C_DI_P(pDoc, s);
    }
    if (bContains(sName, "DI-")) {
        vWriteOperandArgs(s, "參數 DMI", sCutText(9, "0 %s", one(3)));
        return new C_DI_M(pDoc, s);
    }
    // The final X leaves ADXR to the next test, which drops four characters instead of three.
    if (bContains(sName, "ADX") && bEndsWith(sName, 'X')) {
        vWriteOperandArgs(s, "參數 DMI", sCutText(9, "0 %s", one(3)));
        return new C_ADX(pDoc, s);
    }
    if (bContains(sName, "ADXR")) {
        vWriteOperandArgs(s, "參數 DMI", sCutText(9, "0 %s", one(4)));
        return new C_ADXR(pDoc, s);
    }
    if (bContains(sName, "PSY")) {
        vWriteOperandArgs(s, "參數 PSY", sCutText(9, "1 %s 0", one(3)));
        return new C_PSY(pDoc, s);
    }
    if (bContains(sName, "OBV")) {
        vWriteOperandArgs(s, "參數 OBV", sCutText(9, "1 %s 0", one(3)));
        return new C_OBV(pDoc, s);
    }
    if (bContains(sName, "OSC")) {
        vWriteOperandArgs(s, "參數 OSC", sCutText(9, "0 %s", one(3)));
        return new C_OSC(pDoc, s);
    }
    const bool bSarPlus = bContains(sName, "0SAR+");
    // The 0 in the pattern is the last digit of the fourth number, so that number has to end in 0.
    // "4,5,20,10SAR+" splits into 4, 5, 20 and 10 and is written in another order, as "2 5 0 10 0
    // 20 4".
    if (bSarPlus || bContains(sName, "0SAR-")) {
        const std::vector<std::string> w = vWords(sName, 17, 4, 4);
        vWriteOperandArgs(s, "參數 SAR", sCutText(23, "2 %s 0 %s 0 %s %s", {w[1], w[3], w[2], w[0]}));
        if (bSarPlus) return new C_SAR(pDoc, s);
        return new C_SAR_M(pDoc, s);
    }
    // TAPI takes no parameter from the word.
    if (bContains(sName, "TAPI")) return new C_TAPI(pDoc, s);
    if (bContains(sName, "VR")) {
        vWriteOperandArgs(s, "參數 VR", sCutText(9, "1 %s 0", one(2)));
        return new C_VR(pDoc, s);
    }
    if (bContains(sName, "WMS")) {
        vWriteOperandArgs(s, "參數 WMS", sCutText(9, "1 %s 0", one(3)));
        return new C_WMS(pDoc, s);
    }
    // TWOBIAS contains BIAS too; the O five characters from its end sends it on to the next test.
    if (bContains(sName, "BIAS") && (sName.size() < 5 || sName[sName.size() - 5] != 'O')) {
        vWriteOperandArgs(s, "參數 BIAS", sCutText(9, "1 %s 0", one(4)));
        return new C_BIAS(pDoc, s);
    }
    if (bContains(sName, "TWOBIAS")) {
        const std::vector<std::string> w = vWords(sName, 14, 7, 2);
        // Each period is written twice: "10,20TWOBIAS" gives "2 10 0 10 0 20 20".
        vWriteOperandArgs(s, "參數 乖離", sCutText(14, "2 %s 0 %s 0 %s %s", {w[0], w[0], w[1], w[1]}));
        return new C_TWOBIAS(pDoc, s);
    }
    if (bContains(sName, "TWOMAV")) {
        const std::vector<std::string> w = vWords(sName, 14, 6, 2);
        // "5,10TWOMAV" gives "2 5 10 5 10 10 10", the second period filling the last two fields.
        vWriteOperandArgs(s, "參數 背離", sCutText(14, "2 %s %s %s %s %s %s", {w[0], w[1], w[0], w[1], w[1], w[1]}));
        return new C_TWOMAV(pDoc, s);
    }
    if (bContains(sName, "FOURMAV")) {
        const std::vector<std::string> w = vWords(sName, 24, 7, 4);
        // The four periods keep their order: "3,6,12,24FOURMAV" gives "0 3 6 12 24".
        vWriteOperandArgs(s, "參數 多空", sCutText(24, "0 %s %s %s %s", w));
        return new C_FMAV(pDoc, s);
    }
    // On null C_EXPRESSION reports failure, and the chart shows its error text instead of lines.
    return nullptr;
}
