#include "app/ChartScreenWiring.h"

#include "app/AlarmSessionWiring.h"
#include "app/UserChartWiring.h"
#include "broker/BrkStkScreen.h"
#include "chart/datasource/AdlCharts.h"
#include "chart/datasource/BasicData.h"
#include "chart/datasource/BrokerData.h"
#include "chart/datasource/DataArray.h"
#include "chart/datasource/DataSourceCharts.h"
#include "chart/datasource/LendingData.h"
#include "chart/datasource/OptionOICharts.h"
#include "chart/datasource/ShareholdingData.h"
#include "decode/IntlDailyData.h"
#include "download/FileArrReader.h"
#include "formula/data/CommodityTicks.h"
#include "chart/framework/ChartManager.h"
#include "chart/framework/ChartSetup.h"
#include "chart/framework/PeriodKeys.h"
#include "frame/FrameServices.h"
#include "frame/KeyinID.h"
#include "platform/Clock.h"
#include "chart/framework/StockCapital.h"
#include "chart/framework/LineStores.h"
#include "chart/framework/TrendLineAlarm.h"
#include "chart/user/CustomChartDef.h"
#include "chart/user/EditKBar.h"
#include "chart/user/FormulaChart.h"
#include "chart/user/IndicatorList.h"
#include "chart/user/LineIniNode.h"
#include "chart/indicators/IndicatorCharts.h"
#include "chart/indicators/MdiffChart.h"
#include "chart/view/DayDoc.h"
#include "chart/view/IndicatorMenu.h"
#include "chart/view/MinDoc.h"
#include "fundamentals/BasicSql.h"
#include "fundamentals/StockCapitalTable.h"
#include "chart/view/DayTekScreen.h"
#include "chart/view/TekScreen.h"
#include "convert/FuOpJPDB.h"
#include "convert/HisBarEditorScreen.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "lists/Shuttle.h"
#include "lists/UserGroupEdit.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/TickScreenCommon.h"
#include "frame/TaskState.h"
#include "shell/ScreenEntries.h"
#include "foundation/BugOut.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>

namespace {

class C_ProgramTekScreenServices : public I_TekScreenServices {
public:
    // The chart's own entry: category, index and weighted-index codes, then
    // whatever commodity the code names, a futures contract included (the
    // list screens' entry takes only commodities of the stock name table).
    int iKeyInCommodity(int iKey, C_SHUTTLE& rNavigator) override {
        C_ShuttleKeyinNavigator nav(rNavigator);
        int iLength = 0;
        N_Frame::C_KeyinID box;
        return N_Frame::iKeyInForChart(box, iKey, nav, iLength);
    }
    void vSaveTaskState(C_SHUTTLE& rNavigator) override {
        C_ShuttleKeyinNavigator nav(rNavigator);
        N_Frame::vSaveCurrentTaskState(nav);
    }
    void vQuoteScreenOnUserList(C_SHUTTLE&) override { iSelfSelectQuoteScreen(); }
    void vEditHistory(const C_Commodity& oCommodity, bool bWeekMonth, int iFlag, int iSecondFlag) override {
        if (bWeekMonth) vEditWeekMonthBars(oCommodity, false, iFlag != 0);
        else vEditHistoryBars(oCommodity, false, iFlag != 0, iSecondFlag != 0);
    }
    void vQuoteScreenOnListed(C_SHUTTLE&) override {
        C_ReadWrite_SCREEN rw;
        rw.bReadSetting();
        rw.bSetQuoType(1);
        rw.bSaveSetting();
    }
    bool bQuickSaveToUserList(const T_StockInfoKeys& tKey, bool bOtcList) override {
        if (bOtcList) {
            C_UserGroupEdit oEdit;
            return bAddToOtcSelfList(oEdit, tKey);
        }
        return N_Quote::rQuoteBlockServices().bAddToUserStockGroup(tKey, -1);
    }
    bool bOpenPriceVolumeTable(C_SHUTTLE& rNavigator) override {
        return N_Quote::rQuoteBlockServices().bOpenPriceVolumeTable(rNavigator);
    }
    int iRunStockNewsScreen(C_SHUTTLE& rNavigator) override {
        return N_Quote::rQuoteBlockServices().iRunStockNewsScreen(rNavigator);
    }
    void vOpenBasicAnalysis(const std::string& sCode) override {
        N_Quote::rQuoteBlockServices().vOpenBasicAnalysis(sCode);
    }
    void vRaiseLayoutSwitch() override { N_Quote::rQuoteBlockServices().vRaiseLayoutSwitch(); }
    // Z picks among the user's definitions, the hidden keys take a published one by number.
    bool bChooseUserChart(int iIndex, std::string& sFile) override {
        return bPickIndicatorDefinition(sFile, iIndex, iIndex >= 0);
    }
    bool bLoadUserChartDefinition(const std::string& sFile, std::string& sName) override {
        C_CustomChartDef def;
        if (!def.bLoad(sFile)) return false;
        sName = def.tSetting().sCName;
        return true;
    }
    void vEditSimulatedBars(const std::string& sCode, const std::string& sName, const std::string& sSection) override {
        N_EditKBar::iRunSimKBarEditor(sSection, sName, sCode);
    }
    // The title row follows the commodity's stored current record in the kernels' tables.
    bool bGetCommodityInfoRecord(const C_Commodity& oCommodity, uint8_t* pRecord30) override {
        std::array<uint8_t, 30> a;
        std::memcpy(a.data(), pRecord30, a.size());
        if (!N_FormulaData::bGetCommodityInfoRecord(oCommodity, a)) return false;
        std::memcpy(pRecord30, a.data(), a.size());
        return true;
    }
    bool bChooseBroker(const int* piBrokers, int iCount, int& iBrokerId) override {
        return N_BRKBRK::iChooseChartBroker(piBrokers, iCount, iBrokerId) == 1;
    }
};

// The charts read the fundamentals data's share-capital table (0 until it is loaded).
class C_TableCapitalSource : public I_StockCapitalSource {
public:
    double dCapital(const std::string& sCode) override { return N_Fundamentals::iGetStockCapital(sCode); }
};

// The record-array files the data arrays read, through the history
// download's reader.
class C_FileArrAdapter : public I_FileArrReader {
public:
    C_FileArrAdapter(const std::string& sPath, int iRecordSize, int iHeaderSize)
        : m_oReader(sPath, iRecordSize, iHeaderSize) {}
    bool bReadNext(void* p) override { return m_oReader.bReadNext(p); }

private:
    C_FileArrReaderBase<short> m_oReader;
};

// Today's breadth from the market indexes' status fields (those of the
// frame's breadth strip), dated with today's day number.
class C_StatusBreadthSource : public I_BreadthLiveSource {
public:
    bool bGetBreadth(const std::string& sMarket, int32_t& iRise, int32_t& iFall, int32_t& iFlat, int& iDay) override {
        std::unique_ptr<N_Frame::I_FrameCommodity>& p = sMarket == "4000" ? m_pOtc : m_pListed;
        if (!p) p = N_Frame::rFrameServices().pMakeCommodity(sMarket);
        if (!p) return false;
        const int a = p->iFieldIndex("上漲家數"), b = p->iFieldIndex("下跌家數"), c = p->iFieldIndex("平盤家數");
        if (a < 0 || b < 0 || !p->bHasValue(a) || !p->bHasValue(b)) return false;
        auto v = [&](int i) { return i < 0 ? 0 : static_cast<int32_t>(std::clamp<int64_t>(p->lGetValue(i), 0, 1000000)); };
        iRise = v(a);
        iFall = v(b);
        iFlat = v(c);
        const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
        iDay = static_cast<int>(N_Tek::llDaysFromCivil(t.iYear, t.iMonth, t.iDay));
        return true;
    }

private:
    std::unique_ptr<N_Frame::I_FrameCommodity> m_pListed, m_pOtc;
};

// The international daily-data name tables: a code ("market;code" of a
// stock, else a raw material) that they hold.
class C_ProgramIntlDailyNames : public I_IntlDailyNames {
public:
    bool bKnownCode(const std::string& sCode) override {
        T_IdText t;
        return bParseIntlCode(sCode, t);
    }
};

}  // namespace

// The option table's rows of a product and trader type for the option
// open-interest charts; a row marked deleted is skipped.
static bool bQueryOptionOIRows(const std::string& sProduct, const std::string& sIdentity, std::vector<T_OptOIRow>& vRows) {
    vRows.clear();
    C_FuOpJPDB oDb;
    oDb.m_iTable = 1;
    if (!oDb.bOpen()) return false;
    C_DataSetTable oTable;
    if (!oDb.bQueryProductIdentity(sProduct, sIdentity, &oTable) || !oTable.pBody()) return true;
    const C_DataSetTableBody& rBody = *oTable.pBody();
    const int iDay = rBody.iFindColumn("日期"), iNum = rBody.iFindColumn("多空未平倉口數淨額"),
              iValue = rBody.iFindColumn("多空未平倉契約金額淨額(千元)");
    if (iDay < 0 || iNum < 0 || iValue < 0) return true;
    for (int i = rBody.iFirstRow(); i >= 0; i = rBody.iNextRow(i)) {
        if (!rBody.bIsRowValid(i)) continue;
        T_OptOIRow r;
        r.iDay = C_DataSetCell(&oTable, iDay, i).lGetInt32();
        r.lContracts = C_DataSetCell(&oTable, iNum, i).lGetInt32();
        r.lValue = C_DataSetCell(&oTable, iValue, i).lGetInt32();
        vRows.push_back(r);
    }
    return true;
}

void vRegisterChartScreens() {
    static C_ProgramTekScreenServices s_services;
    vSetTekScreenServices(&s_services);
    vRegisterIndicatorCharts();
    vRegisterFormulaChart();
    vRegisterUserChartScreens();
    // Box commodities named by the international daily data.
    static C_ProgramIntlDailyNames s_intlNames;
    vSetIntlDailyNames(&s_intlNames);
    // The indicator menus' formula charts: the published definitions.
    vSetFormulaChartNames([] {
        std::vector<std::string> v;
        vListFormulaCharts(v);
        return v;
    });
    // The multi-period DIF chart's documents of other periods: day, week and
    // month documents, five- and one-minute documents of the same commodity.
    vSetMdiffDocMaker([](const C_Commodity& o, int iUnit, int iN) -> std::unique_ptr<C_TEK_DOC> {
        if (iUnit >= 0 && iUnit <= 2) return std::make_unique<C_DAY_DOC_MILD>(o, iUnit, iN);
        if (iUnit == 3 || iUnit == 4) return std::make_unique<C_MIN5_TEK_DOC>(o, iUnit, iN, &iDayKey);
        return nullptr;
    });
    vRegisterDataSourceCharts();
    vRegisterOptionOICharts();
    vSetOptOIQuery(&bQueryOptionOIRows);
    static C_StatusBreadthSource s_breadth;
    vSetBreadthLiveSource(&s_breadth);
    vSetFileArrReader([](const std::string& sPath, int iRecordSize, int iHeaderSize) -> std::unique_ptr<I_FileArrReader> {
        return std::make_unique<C_FileArrAdapter>(sPath, iRecordSize, iHeaderSize);
    });
    vTraceMissingChartStores();
    // The fundamentals arrays' loaders open the database once per run.
    vSetBasicStoreOpener([]() -> std::unique_ptr<I_BAS_STOCK_READER> { return C_BAS_SQL::pOpenExisting(); });
    // No lending store yet: its charts read zeros.
    vTraceAbsentOIBroStore();
    // No broker statistics (history length, groups, names, float shares,
    // filter editor) and no distribution store yet: their defaults answer.
    vTraceAbsentBrokerStatistics();
    vTraceAbsentEquityStore();
    vRegisterTekScreens();
    static C_TableCapitalSource s_capital;
    vSetStockCapitalSource(&s_capital);
    static C_ChartSetupPanel s_setup;
    vSetChartSetupPanel(&s_setup);
    // The boxes' user lines kept in the window's LINE.INI; their trend-line
    // alarms written into ALARM.SET through an alarm-manager session.
    vSetLineStoreMaker(pMakeLineIniNode);
    vInstallTrendLineAlarmSession();
}
