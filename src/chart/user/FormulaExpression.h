#pragma once
// The evaluator of a user formula: the formula's tokens in postfix order,
// each operand bound to its series object, run on a stack of floats for
// every bar and appended to the chart's result line. It recomputes from any
// first bar, so a live update of the last bar evaluates one bar.
#include "shell/IniRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_TEK_DOC;
class C_TEKCHART;

class C_EXPRESSION_DATA_BASE {
public:
    virtual ~C_EXPRESSION_DATA_BASE() = default;
};

// One postfix item: an operator (its text) or an operand (its object, read
// iOffset bars back). It owns neither.
class C_EXPRESSION_DATA : public C_EXPRESSION_DATA_BASE {
public:
    int32_t iOffset = 0;
    int32_t iCurrentBar = 0;
    const char* pszOperator = nullptr;
    C_TEKCHART* pOperand = nullptr;
};

// One of "(", "?", ":", ">", "<", "=", ">=", "<=", "&", "|", "+", "-", "*", "/", ")".
bool bIsOperatorText(const char* psz);
// The value of a binary operator; x / 0 is 0, an unknown operator 0.
float fApplyOperator(float fLeft, const char* pszOperator, float fRight);

class C_EXPRESSION {
public:
    // Binds every operand token; bFailed is set (and the item list left
    // empty) when a token binds to no series. The tokens' texts must outlive
    // the evaluator.
    C_EXPRESSION(C_TEK_DOC* pDoc, const T_IniSectionRef& rScratch, const std::vector<const char*>& vPostfix,
                 std::vector<float>* pResult, bool& bFailed);
    ~C_EXPRESSION();
    C_EXPRESSION(const C_EXPRESSION&) = delete;
    C_EXPRESSION& operator=(const C_EXPRESSION&) = delete;

    // Recomputes the result line from bar iFirst (from its length when it is
    // shorter); the document's record count.
    int iCalculate(int iFirst);
    // The series object of an operand word, or null.
    C_TEKCHART* pNewOperand(const std::string& sName);

    const std::vector<C_EXPRESSION_DATA>& rItems() const { return m_vItems; }
    size_t uObjectCount() const { return m_vpObjects.size(); }

private:
    float fEvaluateBar(int i);

    C_TEK_DOC* m_pDoc;
    const T_IniSectionRef& m_rScratch;
    std::vector<float>* m_pResult;
    std::vector<C_EXPRESSION_DATA> m_vItems;
    std::vector<C_TEKCHART*> m_vpObjects;
};
