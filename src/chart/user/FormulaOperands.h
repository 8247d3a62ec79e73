#pragma once
// The operands of the user formula chart: each word of a formula stands for
// one series over the chart's document, held by a chart object whose exposed
// line (pGetSeries) the evaluator reads. Document fields, windowed highs and
// lows of prices and volumes, constants and the formula's own result are
// small charts of their own; the indicator words build the indicator chart
// with the parameters the word carries and expose one of its lines.
#include "chart/framework/TekChart.h"

#include <cstdint>
#include <string>
#include <vector>

namespace C_UCHART0 {

// A line read straight from the K records: one value per record, appended
// from the line's length on.
class C_FIELD_LINE : public C_TEKCHART {
public:
    C_FIELD_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    // Cuts the line to iFirst values and appends the bars up to the last record.
    void vCompute(int iFirst) override;
    // The value of bar i; i lies inside the document.
    virtual float fBarValue(int i) const = 0;

protected:
    float fVolumeOf(int i) const;
    float fFieldOf(int i, int iField) const;
};

class C_C : public C_FIELD_LINE {
public:
    using C_FIELD_LINE::C_FIELD_LINE;
    float fBarValue(int i) const override { return fFieldOf(i, 0); }
};
class C_O : public C_FIELD_LINE {
public:
    using C_FIELD_LINE::C_FIELD_LINE;
    float fBarValue(int i) const override { return fFieldOf(i, 1); }
};
class C_H : public C_FIELD_LINE {
public:
    using C_FIELD_LINE::C_FIELD_LINE;
    float fBarValue(int i) const override { return fFieldOf(i, 2); }
};
class C_L : public C_FIELD_LINE {
public:
    using C_FIELD_LINE::C_FIELD_LINE;
    float fBarValue(int i) const override { return fFieldOf(i, 3); }
};
// The document's volume field (the second measure on the weighted sector indexes).
class C_V : public C_FIELD_LINE {
public:
    using C_FIELD_LINE::C_FIELD_LINE;
    float fBarValue(int i) const override { return fVolumeOf(i); }
};

// The extreme of the last N bars (bar i and at most N - 1 before it).
class C_WINDOW_LINE : public C_FIELD_LINE {
public:
    enum : int { HIGHEST_HIGH, LOWEST_LOW, HIGHEST_VOLUME, LOWEST_VOLUME };
    C_WINDOW_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int32_t iBars, int iWhat);
    float fBarValue(int i) const override;
    int32_t iBars() const { return m_iBars; }

private:
    int32_t m_iBars;
    int m_iWhat;
};
class C_LC_H : public C_WINDOW_LINE {
public:
    C_LC_H(C_TEK_DOC* p, const T_IniSectionRef& r, int32_t n) : C_WINDOW_LINE(p, r, n, HIGHEST_HIGH) {}
};
class C_LC_L : public C_WINDOW_LINE {
public:
    C_LC_L(C_TEK_DOC* p, const T_IniSectionRef& r, int32_t n) : C_WINDOW_LINE(p, r, n, LOWEST_LOW) {}
};
class C_LC_M : public C_WINDOW_LINE {
public:
    C_LC_M(C_TEK_DOC* p, const T_IniSectionRef& r, int32_t n) : C_WINDOW_LINE(p, r, n, HIGHEST_VOLUME) {}
};
class C_LC_N : public C_WINDOW_LINE {
public:
    C_LC_N(C_TEK_DOC* p, const T_IniSectionRef& r, int32_t n) : C_WINDOW_LINE(p, r, n, LOWEST_VOLUME) {}
};

class C_DIGIT : public C_FIELD_LINE {
public:
    C_DIGIT(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, float fValue);
    float fBarValue(int) const override { return m_fValue; }
    float fValue() const { return m_fValue; }

private:
    float m_fValue;
};

// The formula's own result line, which the evaluator is filling: at bar i
// it holds bars 0 to i - 1. It computes nothing and owns nothing.
class C_ARR : public C_TEKCHART {
public:
    C_ARR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, std::vector<float>* pResult);
    void vCompute(int) override {}
    std::vector<float>* pGetSeries() override { return m_pResult; }

private:
    std::vector<float>* m_pResult;
};

// An indicator chart exposing its line L instead of line 0; its
// construction, parameters and computation stay the indicator's.
template <class T, int L>
class C_LINE_OF : public T {
public:
    using T::T;
    std::vector<float>* pGetSeries() override {
        return this->m_iSeriesCount > L ? &this->m_pSeries[L] : nullptr;
    }
};

}  // namespace C_UCHART0

// The parameter value forms of an operand word (exposed for the tests).
namespace N_FormulaOperand {
// The word cut to iCut characters without its last iKeyword characters.
std::string sOneValue(const std::string& sName, size_t uCut, size_t uKeyword);
// "9,3,3K": the digit runs at the start, after one more character, and after
// one more again.
void vThreeValues(const std::string& sName, std::string& p, std::string& q, std::string& r);
// The word cut and stripped as for one value, "," read as blanks, then up to
// n words of at most 3 characters each (a longer word continues as the next).
std::vector<std::string> vWords(const std::string& sName, size_t uCut, size_t uKeyword, size_t n);
// Every character a digit or "." (the empty word counts).
bool bIsNumberText(const std::string& sName);
}  // namespace N_FormulaOperand

// A new operand object for the word, or null when it binds to no series.
// Indicator words first write their parameter text into the scratch section
// under the indicator's own parameter key. pResult is the formula's result
// line (for "arr").
C_TEKCHART* pNewFormulaOperand(const std::string& sName, C_TEK_DOC* pDoc, const T_IniSectionRef& rScratch,
                               std::vector<float>* pResult);
