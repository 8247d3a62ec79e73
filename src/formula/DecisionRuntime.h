#pragma once
// The strategy runtime: one condition of a decision file, its parameter
// values applied, compiled into a formula template (one template function
// per call, then the close and open series) and run per stock. The template
// and its per-stock execution state are reached through the two interfaces
// below; the program installs their maker.
#include "formula/Decision.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TNode;

using T_FunctionHandle = std::pair<uint32_t, uint32_t>;

class I_DecisionTemplate {
public:
    virtual ~I_DecisionTemplate() = default;
    virtual void vSetSearchPath(const std::string& sFolder) = 0;
    virtual void vAddSearchPath(const std::string& sFolder) = 0;
    // Adds one function with eight argument slots; rHandle is the handle the
    // template gives it.
    virtual bool bAddFunction(const std::string& sGroup, const std::string& sFunction, uint8_t cPeriodKind,
                              uint16_t wPeriodCount, const TNode* pSlots, T_FunctionHandle& rHandle) = 0;
    virtual std::string szGetErrorText() const = 0;
    virtual void vClear() = 0;
    virtual void vWriteArchive(std::ostream& s) const = 0;
    virtual void vReadArchive(std::istream& s) = 0;
};

class I_DecisionExecState {
public:
    virtual ~I_DecisionExecState() = default;
    virtual bool bAttachTemplate(I_DecisionTemplate& t) = 0;
    virtual void vSetStockID(const std::string& sStockID) = 0;
    virtual bool bExecute() = 0;
    // Recomputes only the bars after the history on the newest values; a
    // state that cannot run live answers false.
    virtual bool bExecuteRealtime() { return false; }
    // The series of a result reference (a handle of the template); empty
    // when it designates none.
    virtual std::vector<double> vSeries(const T_FunctionHandle&) { return {}; }
    virtual void vSaveState() = 0;
    virtual void vWriteArchive(std::ostream& s) const = 0;
    virtual void vReadArchive(std::istream& s) = 0;
};

class I_DecisionEngineMaker {
public:
    virtual ~I_DecisionEngineMaker() = default;
    virtual std::unique_ptr<I_DecisionTemplate> pMakeTemplate() = 0;
    virtual std::unique_ptr<I_DecisionExecState> pMakeExecState() = 0;
};

// Installs the maker of templates and execution states (null: none, every
// build then fails with kTemplateMissing). The caller keeps it alive.
void vSetDecisionEngineMaker(I_DecisionEngineMaker* pMaker);

class C_DecisionRuntime {
public:
    static constexpr const char* kTemplateMissing = "公式樣板無法使用 (not available)";
    static constexpr int kArgumentSlots = 8;

    struct T_LoadedAction {
        uint8_t Position = 0;
        uint8_t Action_Type = 0;
        uint16_t Amount = 1;
    };
    struct T_LoadedCondition {
        std::string Text;
        std::string Explain;
        std::map<uint8_t, T_LoadedAction> mActions;
    };

    C_DecisionRuntime();
    virtual ~C_DecisionRuntime();
    C_DecisionRuntime(const C_DecisionRuntime&) = delete;
    C_DecisionRuntime& operator=(const C_DecisionRuntime&) = delete;

    bool bLoadCondition(const std::string& sPath, const std::string& sID, const std::vector<double>& vValues);
    bool bComputeArguments();
    bool bBuild(uint8_t cPeriodKind, uint16_t wPeriodCount);
    void vReset();
    void vWriteArchive(std::ostream& s) const;
    void vReadArchive(std::istream& s);

    I_DecisionTemplate* pTemplate() const { return m_pTemplate.get(); }
    const std::vector<T_FunctionHandle>& vHandles() const { return m_vHandles; }
    const std::vector<T_DecisionFunction>& vFunctions() const { return m_vFunctions; }
    const std::vector<T_DecisionVariable>& vVariables() const { return m_vVariables; }
    const std::vector<T_DecisionCode>& vLogical() const { return m_vLogical; }
    const std::vector<T_LoadedCondition>& vLoaded() const { return m_vLoaded; }
    const std::string& sErrorText() const { return m_sError; }
    bool bIntraday() const { return m_bIntraday; }
    void vSetIntraday(bool b) { m_bIntraday = b; }

private:
    std::vector<T_LoadedCondition> m_vLoaded;
    std::vector<T_DecisionCode> m_vLogical;
    std::vector<T_DecisionVariable> m_vVariables;
    std::vector<T_DecisionFunction> m_vFunctions;
    std::vector<T_FunctionHandle> m_vHandles;
    std::unique_ptr<I_DecisionTemplate> m_pTemplate;
    bool m_bIntraday = false;
    std::string m_sError;
};

// The per-stock execution state of one runtime.
class C_DecisionStockData {
public:
    C_DecisionStockData();
    virtual ~C_DecisionStockData();

    bool bAttach(const std::string& sStockID, C_DecisionRuntime* pRuntime);
    bool bExecute();
    // The value of the runtime's condition on the newest bar: a live run,
    // then the last element of the series of the runtime's first result
    // reference; 0 when the run fails or the series is empty.
    double dRealtimeValue();
    void vWriteArchive(std::ostream& s) const;
    void vReadArchive(std::istream& s);

    const std::string& sStockID() const { return m_sStockID; }
    const std::string& sExtra() const { return m_sExtra; }
    C_DecisionRuntime* pRuntime() const { return m_pRuntime; }
    I_DecisionExecState* pState() const { return m_pState.get(); }

private:
    C_DecisionRuntime* m_pRuntime = nullptr;
    std::unique_ptr<I_DecisionExecState> m_pState;
    std::string m_sStockID;
    std::string m_sExtra;
};
