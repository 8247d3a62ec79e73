#include "app/Subsystems.h"

#include "app/AlarmMaintenanceWiring.h"
#include "app/AlarmSessionWiring.h"
#include "app/AlarmSetupWiring.h"
#include "app/AlarmWiring.h"
#include "app/ChartScreenWiring.h"
#include "app/ConfigCopies.h"
#include "app/DownloadWiring.h"
#include "app/FormulaConversionWiring.h"
#include "app/FormulaSelectorWiring.h"
#include "app/FundamentalsWiring.h"
#include "app/LendingStoreWiring.h"
#include "app/ListSectorSource.h"
#include "app/MenuEntries.h"
#include "app/RecommendSet.h"
#include "app/ScreenLoopEntries.h"
#include "app/SettingsWiring.h"
#include "app/TaskStateWiring.h"
#include "app/TdQuoMixingWiring.h"
#include "app/TrackingWiring.h"
#include "alarm/PriceVolumeBoard.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/indicators/NewHighLowChart.h"
#include "display/ShellBoxEntries.h"
#include "screens/fundamentals/BasTableEntry.h"
#include "fundamentals/BasicSql.h"
#include "fundamentals/StockCapitalTable.h"
#include "history/RingFile.h"
#include "screens/fundamentals/HomePage.h"
#include "screens/statistics/TableJP.h"
#include "tradereport/TradeReportSubsystem.h"

void vInstallStartupReads() {
    vInstallConfigCopies();
    vInstallDownloadWiring();
    vInstallSettingsWiring();
    vInstallRecommendSet();
    vInstallFundamentalsDatabase();
    vInstallLendingStores();
    // The list screens' sectors from the stock name table once it is read.
    vInstallListSectorSource(true);
}

void vRegisterShellEntries() {
    vRegisterDisplayEntries();
    vRegisterMenuEntries();
    vRegisterTaskStateEntries();
    vInstallTaskFileWriteGate();
    vRegisterScreenLoopEntries();
}

void vInstallAlarmSubsystem() {
    vInstallTracking();
    vInstallAlarmConditions();
    vInstallAlarmSettingsSessions();
    vInstallAlarmMaintenance();
    vInstallAlarmSetup();
    N_ALARMPV_QUO::vRegisterPriceVolumeBoard();
}

void vInstallChartSubsystem() {
    vRegisterChartScreens();
    vTraceUnservedChartIds();
    vTraceHlyReaderAbsence();
}

void vInstallFundamentalsSubsystem() {
    N_TableBAS::vRegisterFundamentalsTables();
    vRegisterFundamentalsHomePage();
    vRegisterFundamentalsWiring();
    vSetJpCapitalLookup(&N_Fundamentals::iGetStockCapital);
    vTraceStockCapitalTable();
}

void vInstallFormulaSubsystem() {
    vInstallFormulaConversion();
    vInstallFormulaSelector();
}

void vInstallTradeReportSubsystem() {
    vRegisterTradeReportSubsystem();
    vInstallTdQuoMixingServices();
}
