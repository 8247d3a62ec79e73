/*
 * Ties chart ids to the code that builds their charts, and makes the data arrays a day document
 * carries. vRegisterDataSourceCharts is the entry: it installs the two array makers, then
 * registers a builder per id, directly or through the group functions. A builder here runs later,
 * when a chart is wanted: it checks the document, settles who owns b.pArgs and returns a new chart
 * or null. The group functions keep their ids in lists or static tables that the builders go on
 * using after registration. vTraceMissingChartStores stands apart and only reports which history
 * files are absent.
 */
#include "chart/datasource/DataSourceCharts.h"

#include "chart/datasource/AdlCharts.h"
#include "chart/datasource/BasicData.h"
#include "chart/datasource/BrokerCharts.h"
#include "chart/datasource/BrokerData.h"
#include "chart/datasource/FundamentalCharts.h"
#include "chart/datasource/JpCharts.h"
#include "chart/datasource/LendingCharts.h"
#include "chart/datasource/MarginCharts.h"
#include "chart/datasource/TwfCharts.h"
#include "chart/datasource/ShareholdingCharts.h"
#include "chart/datasource/TopJpCharts.h"
#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/view/BlankChart.h"
#include "chart/view/DayTekScreen.h"
#include "foundation/BugOut.h"
#include "platform/WinPath.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <new>

namespace {

// The data-source charts read the arrays of a day chart document: on any
// other document the factory answers null (the box stays empty).
bool bDayDoc(const T_ChartBuild& b) {
    // The cast tests the real type, so a null document fails it as well. On false the parameters
    // are already deleted: the builder must return at once and not touch b.pArgs again. On true
    // they are still alive, and the builder has to pass them on or delete them.
    if (dynamic_cast<C_DAY_TEK_DOC*>(b.pDoc)) return true;
    delete b.pArgs;
    return false;
}

// Running out of memory for the array object gives a null pointer instead of an exception, so a
// document's array pointer can be null. What the constructor of T throws still gets through.
template <class T>
std::unique_ptr<C_DOC_DATA_ARRAY> pNew(C_DAY_TEK_DOC& rDoc) {
    return std::unique_ptr<C_DOC_DATA_ARRAY>(new (std::nothrow) T(&rDoc));
}

// The paths of the list that do not exist, comma-separated.
std::string sMissing(std::initializer_list<const char*> l) {
    // Empty when every path exists. The separator goes before each name but the first, so two
    // missing files give "a, b".
    std::string s;
    for (const char* p : l)
        if (!N_Platform::bPathExists(p)) s += (s.empty() ? "" : ", ") + std::string(p);
    return s;
}

// Any "JP\<code>.JP" (or ".<digit>" of a commodity with a year); the folder
// itself is made at start.
bool bHoldsJpFile() {
    std::error_code ec;
    // With ec a folder that cannot be opened yields the end iterator instead of throwing: the loop
    // is skipped and the answer is false.
    for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath("JP"), ec)) {
        // extension() keeps the dot, so ".jp" has length 3 and ".5" length 2; the tests below
        // index from 1 to step over it.
        const std::string s = e.path().extension().string();
        if (s.size() == 3 && (s[1] == 'J' || s[1] == 'j') && (s[2] == 'P' || s[2] == 'p')) return true;
        if (s.size() == 2 && s[1] >= '0' && s[1] <= '9') return true;
    }
    return false;
}

}  // namespace

void vTraceMissingChartStores() {
    const std::string sNew = sMissing({"HIS\\MISC\\ADL\\1000.ADL", "HIS\\MISC\\ADL\\4000.ADL"});
    // One absent file is enough to make a list non-empty. If only 4000.ADL is missing and both
    // DATA files exist, the fallback is traced; if OTCADL.DAT is missing too, the message about
    // zeros is. With both newer files present, gaps among the older ones go unreported.
    const std::string sOld = sMissing({"DATA\\ADL.DAT", "DATA\\OTCADL.DAT"});
    // The charts take the newer files only when both exist.
    if (!sNew.empty() && sOld.empty())
        iBugOut(0, "[Tek] breadth history missing: %s: the breadth charts read DATA\\ADL.DAT and DATA\\OTCADL.DAT",
                sNew.c_str());
    else if (!sNew.empty())
        iBugOut(0, "[Tek] breadth stores missing: %s, %s: the breadth charts of a market without its file read zeros",
                sNew.c_str(), sOld.c_str());
    if (!bHoldsJpFile())
        iBugOut(0, "[Tek] institutional store missing: JP\\<code>.JP: 法人買賣超 and 法人累計 read zeros");
}

// Runs as the callback given to vSetDocArrayMaker. pNew hands each array the address of rDoc, so
// the document must stay in place for as long as an array keeps that pointer.
void vMakeDocArrays(C_DAY_TEK_DOC& rDoc) {
    rDoc.m_pNewAdlArray = pNew<C_NEW_ADL_AUTO_ARRAY>(rDoc);
    rDoc.m_pAdlArray = pNew<C_ADL_AUTO_ARRAY>(rDoc);
    rDoc.m_pJpArray = pNew<C_JP_AUTO_ARRAY>(rDoc);
    vMakeBasicArrays(rDoc);
    vMakeLendingArrays(rDoc);
    vMakeMarginArrays(rDoc);
    vMakeTwfArrays(rDoc);
    vMakeBrokerArrays(rDoc);
    vMakeShareholdingArrays(rDoc);
}

void vRegisterDataSourceCharts() {
    vSetDocArrayMaker(&vMakeDocArrays);
    vSetBrokerArrayMaker(&pNewBrkArray);
    const F_NewChart fnJp = [](const T_ChartBuild& b) -> C_TEKCHART* {
        if (!bDayDoc(b)) return nullptr;
        // The last argument splits the eight ids that share this builder: 58 to 61 give false, 234
        // to 237 true. b.pArgs goes to the chart here, so it is not deleted as in the builders
        // further down.
        return new C_TEKCHART_JP(b.pDoc, *b.pSection, b.pArgs, b.iVariant, b.iChartId >= 234);
    };
    for (int iId : {58, 59, 60, 61, 234, 235, 236, 237}) vRegisterChartClass(iId, fnJp);
    const F_NewChart fnJpLine = [](const T_ChartBuild& b) -> C_TEKCHART* {
        if (!bDayDoc(b)) return nullptr;
        // Same split with its own boundary: 78 to 81 give false, 238 to 241 true. An id added to
        // the list below must fall on the right side of 238.
        return new C_TEKCHART_JP_LINE(b.pDoc, *b.pSection, b.pArgs, b.iVariant, b.iChartId >= 238);
    };
    for (int iId : {78, 79, 80, 81, 238, 239, 240, 241}) vRegisterChartClass(iId, fnJpLine);
    vRegisterChartClass(232, [](const T_ChartBuild& b) -> C_TEKCHART* {
        if (!bDayDoc(b)) return nullptr;
        return new C_TEKCHART_TOP_JP_OI(b.pDoc, *b.pSection, b.pArgs);
    });
    vRegisterChartClass(233, [](const T_ChartBuild& b) -> C_TEKCHART* {
        if (!bDayDoc(b)) return nullptr;
        return new C_TEKCHART_TOP_JP_BS(b.pDoc, *b.pSection, b.pArgs);
    });
    // The breadth charts make their own parameters.
    auto breadth = [](int iId, C_TEKCHART* (*pfn)(const T_ChartBuild&)) {
        // Only the function pointer is captured, by value, so the registered builder stays valid
        // after the local helper is gone.
        vRegisterChartClass(iId, [pfn](const T_ChartBuild& b) -> C_TEKCHART* {
            if (!bDayDoc(b)) return nullptr;
            // b still holds the old pointer after this, so a function given as pfn may read the
            // document and the section but not pArgs.
            delete b.pArgs;
            return pfn(b);
        });
    };
    breadth(26, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_ADL(b.pDoc, *b.pSection); });
    breadth(27, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_ADR(b.pDoc, *b.pSection); });
    breadth(28, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_OBOS(b.pDoc, *b.pSection); });
    breadth(219, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_RISEFALL(b.pDoc, *b.pSection); });
    breadth(222, [](const T_ChartBuild& b) -> C_TEKCHART* { return new C_TREND(b.pDoc, *b.pSection); });
    vRegisterFundamentalCharts();
    vRegisterLendingCharts();
    vRegisterBrokerCharts();
    vRegisterShareholdingCharts();
    vRegisterMarginCharts();
}

void vRegisterMarginCharts() {
    // iId is captured by value because the loop variable no longer exists when a chart is built.
    // The id is all that tells pNewMarginChart which chart to make, so a new id must be known
    // there too.
    for (int iId : {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 201, 202})
        vRegisterChartClass(iId, [iId](const T_ChartBuild& b) -> C_TEKCHART* {
            if (!bDayDoc(b)) return nullptr;
            // The charts make their own parameters.
            delete b.pArgs;
            return pNewMarginChart(iId, b.pDoc, *b.pSection);
        });
    // These four ids go to a different factory, pNewTwfChart, under the same rules for the
    // document and the parameters.
    for (int iId : {49, 50, 51, 52})
        vRegisterChartClass(iId, [iId](const T_ChartBuild& b) -> C_TEKCHART* {
            if (!bDayDoc(b)) return nullptr;
            delete b.pArgs;
            return pNewTwfChart(iId, b.pDoc, *b.pSection);
        });
}

void vRegisterLendingCharts() {
    // They make their own parameters (a vector the factory passes is deleted).
    struct T_Entry {
        int iId;
        // The signature leaves out the parameters, so an entry cannot reach the vector that is
        // deleted before it is called. The lambdas capture nothing, which is what lets them
        // convert to this plain pointer.
        C_TEKCHART* (*pfn)(C_TEK_DOC*, const T_IniSectionRef&);
    };
    // Must stay static: the builders registered below keep references to these entries and use
    // them long after this function has returned. Entries 250 to 252 share a class and differ in
    // the last argument, 0 to 2; 270 and 271 differ in a flag.
    static const T_Entry a[] = {
        {249, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_TEKCHART_OI_REMAIN(d, s); }},
        {250, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_TEKCHART_OI_SoldBalShareMoney(d, s, 0); }},
        {251, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_TEKCHART_OI_SoldBalShareMoney(d, s, 1); }},
        {252, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_TEKCHART_OI_SoldBalShareMoney(d, s, 2); }},
        // 253 builds the chart of 254.
        {253, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_CHART_OI_BORROW_STOCK_REMAIN(d, s); }},
        {254, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_CHART_OI_BORROW_STOCK_REMAIN(d, s); }},
        {255, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_CHART_OI_BORROW_STOCK_SADD(d, s); }},
        {270, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_CHART_DAY_TRADE(d, s, false); }},
        {271, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_CHART_DAY_TRADE(d, s, true); }},
    };
    // e refers to the table element itself, so capturing it by reference is valid beyond the loop;
    // a loop over copies would leave the builders with dangling references.
    for (const T_Entry& e : a)
        vRegisterChartClass(e.iId, [&e](const T_ChartBuild& b) -> C_TEKCHART* {
            if (!bDayDoc(b)) return nullptr;
            delete b.pArgs;
            return e.pfn(b.pDoc, *b.pSection);
        });
}

void vRegisterFundamentalCharts() {
    // The fundamentals charts make their own parameters; on a month-based
    // document whose months per bar their rule refuses the box gets the
    // blank chart with the refusal text.
    struct T_Entry {
        int iId;
        const char* pszRefusal;  // null: built for every document
        // Passed to sMonthlyRefusal together with the text. kB goes with the monthly revenue
        // charts 261, 263 and 264, kA with the rest; for 66 and 262 it stands beside a null text.
        E_MonthlyRule eRule;
        C_TEKCHART* (*pfn)(C_TEK_DOC*, const T_IniSectionRef&);
    };
    using R = E_MonthlyRule;
    // Static for the same reason as the lending table: the builders hold references into it. Each
    // refusal text carries one %d and is handed over as it stands, so a new text should keep that
    // form.
    static const T_Entry a[] = {
        {66, nullptr, R::kA, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_PE(d, s); }},
        {262, nullptr, R::kA, [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_PEC(d, s); }},
        {258, "淨值比不支援 %d 月線", R::kA,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_PBR(d, s); }},
        {259, "淨值流不支援 %d 月線", R::kA,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_PBC(d, s); }},
        {260, "每股純益不支援 %d 月線", R::kA,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BAS_FIGURE_CHART(d, s, E_BasFigure::kEps); }},
        {261, "月營收年成長率不支援 %d 月線", R::kB,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BAS_FIGURE_CHART(d, s, E_BasFigure::kYoY); }},
        {263, "月營收月成長率不支援 %d 月線", R::kB,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BAS_FIGURE_CHART(d, s, E_BasFigure::kMoM); }},
        {264, "月營收金額指標不支援 %d 月線", R::kB,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BAS_FIGURE_CHART(d, s, E_BasFigure::kRevenue); }},
        {265, "毛利率不支援 %d 月線", R::kA,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BAS_FIGURE_CHART(d, s, E_BasFigure::kGross); }},
        {266, "季營益率指標不支援 %d 月線", R::kA,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BAS_FIGURE_CHART(d, s, E_BasFigure::kOperating); }},
        {267, "業外營收比率指標不支援 %d 月線", R::kA,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BAS_FIGURE_CHART(d, s, E_BasFigure::kNonOperating); }},
        {268, "股東權益報酬率不支援 %d 月線", R::kA,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BAS_FIGURE_CHART(d, s, E_BasFigure::kRoe); }},
        {269, "資產報酬率不支援 %d 月線", R::kA,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_BAS_FIGURE_CHART(d, s, E_BasFigure::kRoa); }},
        {274, "殖利率 %d 月線", R::kA,
         [](C_TEK_DOC* d, const T_IniSectionRef& s) -> C_TEKCHART* { return new C_DIVIDEND_YIELD(d, s); }},
    };
    for (const T_Entry& e : a) {
        vRegisterChartClass(e.iId, [&e](const T_ChartBuild& b) -> C_TEKCHART* {
            if (!bDayDoc(b)) return nullptr;
            // Deleted before the refusal is checked, so neither the blank chart nor the real one
            // leaves the parameters behind.
            delete b.pArgs;
            // Asked at each build and not at registration, because the answer depends on the
            // document at hand. An empty text means the chart may be built.
            const std::string sRefusal = sMonthlyRefusal(b.pDoc, e.eRule, e.pszRefusal);
            // The blank chart takes the box in place of the refused one and shows why. If memory
            // for it runs out the result is null, the same answer as for a document of another
            // type.
            if (!sRefusal.empty()) return new (std::nothrow) C_BLANK(b.pDoc, *b.pSection, sRefusal);
            return e.pfn(b.pDoc, *b.pSection);
        });
    }
}
