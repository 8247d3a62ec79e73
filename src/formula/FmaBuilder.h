#pragma once
// Compile-time state of a group source: the parser hands every semantic
// action to bAction, and the builder turns them into postfix nodes,
// reference tables, helper formulas and finally the formulas of its group.
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "formula/FmaGroup.h"

struct TBarSpec {
    std::string sStock;
    uint8_t cPeriodKind = 0, cPeriodCount = 0;
    uint8_t cDay = 0, cMonth = 0;
    int iYear = 0;
    uint8_t cMinute = 0, cHour = 0;
};

class CFmaBuilder {
public:
    enum EAction {
        kNumber = 0, kOperator, kVisibility, kDirectiveName, kDirectiveValue, kDefPeriod, kDefName,
        kDefPetName, kDefEnd, kUnaryMinus, kParam, kParamAfterBrackets, kCallNamespace, kCallName,
        kCallArgsEnd, kCallEnd, kCallArgsEndAfterBrackets, kCallEndAfterBrackets, kBarCount,
        kBracketStock, kBracketPeriod, kBracketDate, kBracketTime, kBracketClose, kPeriodBound,
        // The "(" and ")" of a parenthesised operand: a unary minus in front
        // of it negates the whole value, not its first number.
        kGroupOpen, kGroupClose
    };

    CFmaBuilder();
    virtual ~CFmaBuilder() = default;
    // One semantic action; false with sError() set when it failed. Virtual so
    // that the compiler's tests can record the items it hands over.
    virtual bool bAction(int iKind, const std::string& sText);
    void vReset();
    void vSetDirective(const std::string& sText);

    CFmaGroup& rGroup() { return m_group; }
    const std::string& sError() const { return m_sError; }
    const std::vector<TNode>& vNodes() const { return m_vNodes; }

private:
    bool bFail(const std::string& s);
    int iAddCallRef(const TFunctionRef& r);
    void vPushNode(const TNode& t);
    void vEndOperand();
    bool bParseFunctionArg(bool bBrackets);
    bool bFinishDefinition();
    void vRenumberRefs();
    void vApplySpec(TFunctionRef& r, const TBarSpec& s) const;
    int iHelperRef(const TFunctionRef& r);
    bool bParamSlot(TNode& t, std::vector<TNode>& C);

    TFmaHeader m_tHeader;
    std::vector<TFunctionRef> m_vCallStack;  // calls being assembled, innermost last
    std::vector<bool> m_vSignStack;          // pending signs of the calls being assembled
    unsigned m_uHelperCounter = 0;
    int m_iPeriodBound = 0;
    int m_iPrivate = 0;
    CFmaGroup m_group;
    std::vector<TNode> m_vNodes;
    bool m_bPendingSign = false;
    std::vector<TFunctionRef> m_vRefs;
    std::map<TFunctionRef, int> m_mRefs;
    std::vector<TFunctionRef> m_vHelperRefs;
    std::map<TFunctionRef, int> m_mHelperRefs;
    TBarSpec m_tSpec;
    std::vector<TBarSpec> m_vSpecs;
    std::string m_sDirective;
    std::string m_sComment;
    std::string m_sError;
};
