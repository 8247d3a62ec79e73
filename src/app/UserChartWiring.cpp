/*
 * Runs the formulas of a user-defined chart. Functions are added to the run's template, each
 * yielding a reference to its result; starting the run attaches the template to new execution data
 * and names the document's commodity; executing then fills the series, which are read back by
 * reference together with their times. The register function installs the maker of such runs and
 * registers the charts and the list screen.
 */
#include "app/UserChartWiring.h"

#include "chart/framework/TekDoc.h"
#include "chart/user/IndicatorList.h"
#include "chart/user/SelftChart.h"
#include "formula/ExecData.h"
#include "formula/FmaGroup.h"
#include "formula/RawData.h"
#include "formula/StockData.h"
#include "formula/Template.h"
#include "formula/data/FormulaStockKey.h"
#include "kernel/Commodity.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The StockID by which the formula data names the document's commodity.
std::string sUserChartStockID(const C_TEK_DOC& oDoc) {
    C_Commodity o = oDoc.m_oCommodity;
    // International indexes and exchange rates are named by their code.
    if (oDoc.m_tFlags.bDynamic) return o.sGetCode();
    const T_StockInfoKeys* pKey = o.pGetKey();
    if (!pKey) return {};
    N_FormulaData::C_StockIDKey k;
    // An old-form key is a stock by kind and code, and a first word of 0 means there is none. A
    // new-form key is a future while its fourth value and byte 8 are both 0, and an option as soon
    // as either is set.
    if (!pKey->bIsNewForm()) {
        if (pKey->wWord(0) == 0) return {};
        k.bSetStock(pKey->wKind(), pKey->wCode());
    } else if (pKey->dwValue4() == 0 && pKey->abyKey[8] == 0) {
        k.vSetFuture(pKey->abyKey[3], pKey->wIndex(), pKey->abyKey[0]);
    } else {
        k.vSetOption(pKey->abyKey[3], pKey->wIndex(), pKey->abyKey[0], pKey->dwValue4(), pKey->abyKey[8]);
    }
    return k.bValid() ? std::string(k.pszStockID()) : std::string();
}

// One chart's template and execution state.
class C_TemplateUserChartRun : public I_UserChartRun {
public:
    explicit C_TemplateUserChartRun(const std::string& sFolder) : m_oTemplate(sFolder) {}
    void vAddSearchPath(const std::string& sFolder) override { m_oTemplate.rResolver().vAddSearchPath(sFolder); }
    bool bAddFunction(const std::string& sGroup, const std::string& sFunction, uint8_t cPeriodCode,
                      uint8_t cMultiplier, const double adArgs[8], T_UserChartResultRef& rRef) override {
        TNode at[8];
        for (int k = 0; k < 8; ++k) at[k] = TNode::tNumber(adArgs[k]);
        // On failure rRef stays as it was. On success the template's result kind and index belong
        // to the function just added, so they are read before another is added.
        if (!m_oTemplate.bAddFunction(sGroup.c_str(), sFunction.c_str(), cPeriodCode, cMultiplier, at)) return false;
        rRef.iKind = m_oTemplate.iResultKind();
        rRef.iIndex = m_oTemplate.iResultIndex();
        return true;
    }
    std::string sErrorText() override { return m_oTemplate.szGetErrorText(); }
    bool bStart(const C_TEK_DOC& oDoc) override {
        // Each start makes new execution data, so results of an earlier start are gone and
        // references to them must not be kept.
        m_pData = std::make_unique<CData>();
        if (!m_pData->bAttachTemplate(&m_oTemplate)) return false;
        const std::string sID = sUserChartStockID(oDoc);
        // Without a StockID the run still starts, with none set.
        if (!sID.empty()) m_pData->vSetStockID(sID.c_str());
        return true;
    }
    // Returns false until bStart has made the data.
    bool bExecute(bool bRealtime) override { return m_pData && m_pData->bExecute(bRealtime); }
    bool bExecuteRealtime() override { return m_pData && m_pData->bExecuteRealtime(); }
    const std::vector<double>& rValues(const T_UserChartResultRef& r) override {
        // The method returns a reference, so a run not started needs an empty member to refer to.
        return m_pData ? m_pData->pGetSeries(r.iKind, r.iIndex) : m_vNoValues;
    }
    // A function's values start at its first bar written: its times from there.
    const std::vector<int32_t>& rTimes(const T_UserChartResultRef& r) override {
        // The list is rebuilt at every call, for whichever result is asked; a caller that needs
        // two of them at once must copy the first.
        m_vTimes.clear();
        if (!m_pData) return m_vTimes;
        const std::vector<int32_t>& v = m_pData->pGetTimes(r.iKind, r.iIndex);
        size_t uBegin = 0;
        // Raw entries, and an index outside the data, take the times from the start. A negative
        // begin index also counts as 0.
        if (r.iKind != kEntryRaw && r.iIndex >= 0 && static_cast<size_t>(r.iIndex) < m_pData->vOneDatas().size())
            uBegin = static_cast<size_t>(std::max(0, m_pData->vOneDatas()[static_cast<size_t>(r.iIndex)].AssignBeginIndex));
        // With 100 times and a begin index of 19, the 81 times from position 19 on are returned. A
        // begin at or past the end gives an empty list.
        if (uBegin < v.size()) m_vTimes.assign(v.begin() + static_cast<std::ptrdiff_t>(uBegin), v.end());
        return m_vTimes;
    }
    // The document's live refresh asks whether new real-time data reached
    // any series of the state's data.
    bool bRefreshData() override {
        N_User_RW_Interface::IRawData* p = m_pData ? m_pData->rStockData().pRaw() : nullptr;
        return p && p->bAnyNewData();
    }

private:
    // Declared before m_pData, so that the execution data is destroyed first, while the template
    // it is attached to still exists.
    CTemplate m_oTemplate;
    std::unique_ptr<CData> m_pData;
    std::vector<double> m_vNoValues;
    std::vector<int32_t> m_vTimes;
};

}  // namespace

std::unique_ptr<I_UserChartRun> pNewTemplateUserChartRun(const std::string& sFolder) {
    return std::make_unique<C_TemplateUserChartRun>(sFolder);
}

void vRegisterUserChartScreens() {
    // The maker goes in first, so that the charts have it from the moment they are registered.
    vSetUserChartRunMaker(&pNewTemplateUserChartRun);
    vRegisterUserCharts();
    vRegisterIndicatorListScreen();
}
