/*
 * Puts the template and its execution state behind the strategy runtime's interfaces. The adapters
 * own their objects and mostly forward calls, converting types where the two sides differ. The
 * maker hands out new adapters, and a template must come from this maker for its state to
 * recognise it on attaching.
 */
#include "formula/TemplateEngine.h"

#include <algorithm>

#include "formula/DecisionRuntime.h"
#include "formula/ExecData.h"
#include "formula/Template.h"

namespace {

class C_TemplateDecisionAdapter : public I_DecisionTemplate {
public:
    void vSetSearchPath(const std::string& sFolder) override { m_t.rResolver().vSetSearchPath(sFolder); }
    void vAddSearchPath(const std::string& sFolder) override { m_t.rResolver().vAddSearchPath(sFolder); }
    bool bAddFunction(const std::string& sGroup, const std::string& sFunction, uint8_t cPeriodKind,
                      uint16_t wPeriodCount, const TNode* pSlots, T_FunctionHandle& rHandle) override {
        // The template keeps the period count in 8 bits, so larger counts are held at 255 instead
        // of wrapping: 300 gives 255, not 44.
        const uint8_t cCount = static_cast<uint8_t>(std::min<uint16_t>(wPeriodCount, 255));
        if (!m_t.bAddFunction(sGroup.c_str(), sFunction.c_str(), cPeriodKind, cCount, pSlots)) return false;
        // The handle is the call's result reference: (kind, index).
        rHandle = {static_cast<uint32_t>(m_t.iResultKind()), static_cast<uint32_t>(m_t.iResultIndex())};
        return true;
    }
    // The cast is needed because formatting writes the template's own buffer. Returning a string
    // copies the text out before a later call overwrites it.
    std::string szGetErrorText() const override { return const_cast<CTemplate&>(m_t).szGetErrorText(); }
    void vClear() override { m_t.vClear(); }
    void vWriteArchive(std::ostream& s) const override { m_t.vWriteArchive(s); }
    void vReadArchive(std::istream& s) override { m_t.vReadArchive(s); }
    CTemplate& rTemplate() { return m_t; }

private:
    CTemplate m_t;
};

class C_DataDecisionAdapter : public I_DecisionExecState {
public:
    bool bAttachTemplate(I_DecisionTemplate& t) override {
        // A template of another implementation fails the cast and is passed on as null.
        auto* p = dynamic_cast<C_TemplateDecisionAdapter*>(&t);
        return m_d.bAttachTemplate(p ? &p->rTemplate() : nullptr);
    }
    void vSetStockID(const std::string& sStockID) override { m_d.vSetStockID(sStockID.c_str()); }
    bool bExecute() override { return m_d.bExecute(false); }
    bool bExecuteRealtime() override { return m_d.bExecuteRealtime(); }
    // Undoes the unsigned casts made in bAddFunction, giving back the signed kind and index.
    std::vector<double> vSeries(const T_FunctionHandle& h) override {
        return m_d.pGetSeries(static_cast<int32_t>(h.first), static_cast<int32_t>(h.second));
    }
    void vSaveState() override { m_d.vSaveState(); }
    void vWriteArchive(std::ostream& s) const override { m_d.vWriteArchive(s); }
    void vReadArchive(std::istream& s) override { m_d.vReadArchive(s); }

private:
    CData m_d;
};

class C_TemplateEngineMaker : public I_DecisionEngineMaker {
public:
    std::unique_ptr<I_DecisionTemplate> pMakeTemplate() override {
        return std::make_unique<C_TemplateDecisionAdapter>();
    }
    std::unique_ptr<I_DecisionExecState> pMakeExecState() override {
        return std::make_unique<C_DataDecisionAdapter>();
    }
};

}  // namespace

I_DecisionEngineMaker& rTemplateEngineMaker() {
    // Built on first use and kept until the program ends, so callers hold a reference and do not
    // own it.
    static C_TemplateEngineMaker s_maker;
    return s_maker;
}

void vInstallTemplateEngine(bool bInstall) { vSetDecisionEngineMaker(bInstall ? &rTemplateEngineMaker() : nullptr); }
