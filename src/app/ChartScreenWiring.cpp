#include "app/ChartScreenWiring.h"

#include "chart/datasource/DataArray.h"
#include "chart/datasource/DataSourceCharts.h"
#include "download/FileArrReader.h"
#include "chart/framework/StockCapital.h"
#include "chart/indicators/IndicatorCharts.h"
#include "fundamentals/StockCapitalTable.h"
#include "chart/view/DayTekScreen.h"
#include "chart/view/TekScreen.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteBlockServices.h"
#include "shell/ScreenEntries.h"
#include "foundation/BugOut.h"

#include <atomic>
#include <memory>
#include <string>

namespace {

class C_ProgramTekScreenServices : public I_TekScreenServices {
public:
    int iKeyInCommodity(int iKey, C_SHUTTLE& rNavigator) override {
        int32_t iKind = 0;
        return N_Quote::rQuoteBlockServices().iKeyInCommodity(iKey, rNavigator, iKind);
    }
    // The screen loop keeps the task state over its own navigator record;
    // the chart screen's navigator position is not handed to it yet.
    void vSaveTaskState(C_SHUTTLE&) override {
        static std::atomic<bool> s_bTraced{false};
        if (!s_bTraced.exchange(true)) iBugOut(0, "[Tek] not attached: the chart screens' place in the task state");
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

}  // namespace

void vRegisterChartScreens() {
    static C_ProgramTekScreenServices s_services;
    vSetTekScreenServices(&s_services);
    vRegisterIndicatorCharts();
    vRegisterDataSourceCharts();
    vSetFileArrReader([](const std::string& sPath, int iRecordSize, int iHeaderSize) -> std::unique_ptr<I_FileArrReader> {
        return std::make_unique<C_FileArrAdapter>(sPath, iRecordSize, iHeaderSize);
    });
    vRegisterTekScreens();
    static C_TableCapitalSource s_capital;
    vSetStockCapitalSource(&s_capital);
}
