#pragma once
// Strategy definitions (decisions): named conditions over formula calls, the
// numeric parameters they use, their actions, display formulas and two
// blocks of settings; the decision file (a data set through the zlib block
// stream holding the decision as XML beside its 9-byte code tables); and the
// handles through which the alarm screens read and edit a decision.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TNode;

enum : uint8_t {
    kDecCodeOperator = 0, kDecCodeNumber = 1, kDecCodeVariable = 2,
    kDecCodeFunction = 3, kDecCodeBuiltin = 4, kDecCodeSeparator = 5
};
enum : uint8_t {
    kDecOpEq = 7, kDecOpLe = 8, kDecOpGe = 9, kDecOpNe = 10, kDecOpAnd = 11, kDecOpOr = 12
};

// One item of compiled condition code: byte 0 the kind, bytes 1-8 by kind,
// unused bytes 0. Not the node encoding of formula groups.
struct T_DecisionCode {
    uint8_t cKind = 0;
    uint8_t ab[8] = {};

    static T_DecisionCode tOperator(uint8_t cCode);
    static T_DecisionCode tNumber(double d);
    static T_DecisionCode tVariable(uint16_t wPos);
    static T_DecisionCode tFunction(uint16_t wPos);
    static T_DecisionCode tBuiltin(uint16_t wWhich);
    static T_DecisionCode tSeparator();

    uint8_t cOperator() const { return ab[0]; }
    double dNumber() const;
    uint16_t wPosition() const { return static_cast<uint16_t>(ab[0] | (ab[1] << 8)); }
    bool operator==(const T_DecisionCode& o) const;
};
static_assert(sizeof(T_DecisionCode) == 9);

// The two code encodings meet only here. An operator or number converts
// both ways; the other kinds have no counterpart and answer false.
bool bDecisionCodeToNode(const T_DecisionCode& c, TNode& n);
bool bNodeToDecisionCode(const TNode& n, T_DecisionCode& c);

// A sound a decision names plays only from a relative path inside the data
// root; absolute and ".." paths are refused.
bool bDecisionSoundAllowed(const std::string& sSound);

struct T_DecisionVariable {
    std::string sName;
    double dValue = 0;
};

struct T_DecisionFunction {
    std::string GroupName;
    std::string Function;
    std::vector<T_DecisionCode> vParamCode;
    std::vector<double> vectCalculateData;  // run time only
};

struct T_IndexSign {
    std::string Sign;
    std::string Position;
    std::string Color;
    bool Trace = false;
    std::string TraceGroup;
    std::string TraceFunction;
    std::string TraceColor;
    std::vector<double> TraceParameter;
};

struct T_DecisionAction {
    std::string Alarm_Sound;
    std::string Alarm_Message;
    uint8_t Position = 0;
    uint8_t Action_Type = 0;
    uint16_t Amount = 1;
    T_IndexSign tSign;
};

struct T_DecisionCondition {
    std::string Function_ID;
    std::string Text;
    std::vector<T_DecisionCode> vLogical;
    std::vector<T_DecisionFunction> vFunctions;
    std::string Name;
    std::string Explain;
    int32_t Modify_Time = 0;
    std::vector<T_DecisionAction> vActions;
};

struct T_DecisionFormula {
    std::string Function_ID;
    std::string Text;
    std::vector<T_DecisionCode> vLogical;
    std::vector<T_DecisionFunction> vFunctions;
    std::string Name;
    std::string Explain;
    int32_t Modify_Time = 0;  // neither written nor read
    std::string Color;
    std::string Suffix;
    std::string LineEffect;
    float Invert_Value = 0;
    std::string UpColor;
    std::string NegColor;
};

struct T_DecisionSetting {
    std::string Version = "1.0a";
    uint8_t Operator_Type = 0;
    uint8_t Price_Type = 0;
    uint8_t Trade_Type = 0;
    float Broker_Fee = 0.1425f;
    float Exchange_Tax = 0.3f;
    uint8_t Broker_Fee_Type = 0;  // no default given elsewhere; 0 suits the others
    bool Used_Margin = false;
    float Margin_Deposit = 9.0f;
    float Margin_Fee = 0.065f;
    float Margin_Rate = 0.5f;
    bool Used_Finance = false;
    float Finance_Deposit = 6.0f;
    float Finance_Rate = 4.0f;
    int16_t Future_Deposit = 14;
    int16_t Future_Cost = 200;
};

struct T_IndexSetting {
    int32_t Modify_Time = 0;
    bool OverlapKChart = true;
    bool ShowValue = true;
    bool ShowText = true;
    bool UserPreference = true;
    bool ShowParameter = true;
    int32_t ShiftDay = 0;
    uint8_t MinFormulaNum = 0;
    uint8_t MaxFormulaNum = 0;
    uint8_t DefFormulaNum = 0;
    uint8_t BarChartFormulaNo = 255;
    std::string UserSign;
};

class C_Decision {
public:
    C_Decision() = default;
    virtual ~C_Decision() = default;

    bool bLoad(const std::string& sPath);
    bool bSave(const std::string& sPath) const;
    void vReset();

    int iFindCondition(const std::string& sID) const;
    int iAddCondition();
    T_DecisionCondition& rCondition(int iPos);
    T_DecisionVariable& rVariable(int iPos);

    // Sets the text of condition iPos and recompiles every condition; on a
    // syntax or action error the reason is in sLastError().
    bool bSetConditionText(int iPos, const std::string& sText);
    const std::string& sLastError() const { return m_sLastError; }

    std::string sName;
    std::string sExplain;
    T_DecisionSetting tSetting;
    T_IndexSetting tIndex;
    std::vector<T_DecisionVariable> vVariables;
    std::vector<T_DecisionCondition> vConditions;
    std::vector<T_DecisionFormula> vFormulas;

private:
    std::string m_sLastError;
};

class C_ActionHandle {
public:
    C_ActionHandle() = default;
    explicit C_ActionHandle(T_DecisionAction* p) : m_p(p) {}
    bool bValid() const { return m_p != nullptr; }
    std::string sAlarmMessage() const { return m_p ? m_p->Alarm_Message : std::string(); }
    std::string sAlarmSound() const { return m_p ? m_p->Alarm_Sound : std::string(); }
    void vSetAlarmMessage(const std::string& s) { if (m_p) m_p->Alarm_Message = s; }
    void vSetAlarmSound(const std::string& s) { if (m_p) m_p->Alarm_Sound = s; }

private:
    T_DecisionAction* m_p = nullptr;
};

class C_DecisionHandle;

class C_ConditionHandle {
public:
    C_ConditionHandle() = default;
    C_ConditionHandle(C_DecisionHandle* pDecision, int iPos, bool bValid)
        : m_pDecision(pDecision), m_iPos(iPos), m_bValid(bValid) {}

    bool bValid() const { return m_bValid; }
    int iPosition() const { return m_iPos; }
    std::string sText() const;
    std::string sName() const;
    std::string sFunctionID() const;
    void vSetName(const std::string& s);
    void vGetParameters(std::vector<std::pair<std::string, double>>& v) const;
    C_ActionHandle tAction(int iPos) const;

private:
    const T_DecisionCondition* pCondition() const;
    C_DecisionHandle* m_pDecision = nullptr;
    int m_iPos = -1;
    bool m_bValid = false;
};

class C_DecisionHandle {
public:
    C_DecisionHandle();
    virtual ~C_DecisionHandle();
    C_DecisionHandle(const C_DecisionHandle&) = delete;
    C_DecisionHandle& operator=(const C_DecisionHandle&) = delete;

    bool bValid() const { return m_pDecision != nullptr; }
    C_Decision* pDecision() const { return m_pDecision.get(); }
    int iConditionCount() const;
    std::string sName() const;
    C_ConditionHandle tAddCondition();
    C_ConditionHandle tCondition(int iPos);
    C_ConditionHandle tFindCondition(const std::string& sID);

private:
    std::unique_ptr<C_Decision> m_pDecision;
};
