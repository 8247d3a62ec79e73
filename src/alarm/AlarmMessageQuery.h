#pragma once
// The alarm history query of an alarm-manager session over the day's log.
namespace N_FormulaData {
class I_StockKeySources;
}
class C_DataSetTableBody;

namespace N_Alarm {

class C_AlarmMessage;
class C_RealTimeDataMap;

// For each live row of the filter table: its "股票" (StockID texts
// separated by ","), "開始時間", "結束時間", "條件名稱" and "群組名稱"; each
// text that gives a key of a commodity the hub knows enters the registry
// and adds the view's code to the query. Rows of every filter row are
// appended to the output table. Called with the kernel lock held.
void vQueryAlarmMessages(const C_DataSetTableBody& rFilter, C_DataSetTableBody& rOut, C_AlarmMessage& rLog,
                         C_RealTimeDataMap* pCommodities, N_FormulaData::I_StockKeySources* pSources = nullptr);

}  // namespace N_Alarm
