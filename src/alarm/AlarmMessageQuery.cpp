/*
 * Runs one search of the alarm log per row of a filter table and gathers the matches in a single
 * output table. The stock texts of a row first go through the commodity registry, because the
 * search takes the code that the registry's view reports and not the text itself.
 */
#include "alarm/AlarmMessageQuery.h"

#include "alarm/AlarmGroupEntry.h"
#include "alarm/AlarmMessage.h"
#include "alarm/RealTimeData.h"
#include "foundation/DataSetTableBody.h"
#include "gui/TextSearch.h"

#include <string>
#include <vector>

namespace N_Alarm {

namespace {
// A column that was not found and a null cell both give an empty text, which the log query takes
// as no filter.
std::string sFilterText(const C_DataSetTableBody& t, const char* pszColumn, int iRow) {
    const int iColumn = t.iFindColumn(pszColumn);
    if (iColumn < 0) return {};
    const std::string* p = t.pText(iColumn, iRow);
    return p ? *p : std::string();
}
}  // namespace

void vQueryAlarmMessages(const C_DataSetTableBody& rFilter, C_DataSetTableBody& rOut, C_AlarmMessage& rLog,
                         C_RealTimeDataMap* pCommodities, N_FormulaData::I_StockKeySources* pSources) {
    for (int iRow = rFilter.iFirstRow(); iRow >= 0; iRow = rFilter.iNextRow(iRow)) {
        T_AlarmMessageQuery q;
        q.sStartTime = sFilterText(rFilter, "開始時間", iRow);
        q.sEndTime = sFilterText(rFilter, "結束時間", iRow);
        q.sConditionText = sFilterText(rFilter, "條件名稱", iRow);
        q.sGroupName = sFilterText(rFilter, "群組名稱", iRow);
        std::vector<std::string> vTexts;
        N_GUI::vSplitString(sFilterText(rFilter, "股票", iRow), ",", vTexts);
        for (const std::string& s : vTexts) {
            T_StockInfoKeys tKey;
            if (!pCommodities || !bAlarmStockKey(s, tKey, pSources)) continue;
            pCommodities->vAddCommodity(tKey);
            // The lookup comes after the add, so a commodity named here for the first time can be
            // found too.
            if (const C_RealTimeData* pView = pCommodities->pFind(tKey)) q.vCodes.push_back(pView->sGetCode());
        }
        rLog.bQueryMessages(q, rOut);
    }
}

}  // namespace N_Alarm
