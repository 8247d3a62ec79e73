#pragma once
// The row source of the real-time message list: today's day log sorted by
// time, then the records that arrive on "成交回報警示" in arrival order;
// nine columns turn a record into cell texts and colours. Kinds '3' and '5'
// read the futures fields, every other kind the stock fields.
#include "foundation/Channel.h"
#include "gui/GridView.h"
#include "tradereport/TdReportFormat.h"

#include <cstdio>
#include <string>
#include <vector>

namespace N_TradeReport {

// One hhmmss number per record, from the stock text "hh:mm:ss" or the
// futures digits, so that records of both kinds order by one rule (the
// same bytes compared at one place would mix unrelated fields). Records of
// other kinds and unreadable times get kTdNoTime and go after all others.
constexpr uint32_t kTdNoTime = 0xFFFFFFFFu;
uint32_t uTdTimeKey(const T_TdReportRecord& r);
// Whether a goes before b: a strict weak order on the time key.
bool bTimeTextLess(const T_TdReportRecord& a, const T_TdReportRecord& b);
// Sorts by the time key; equal times keep their order.
void vSortTdRecords(std::vector<T_TdReportRecord>& v);

// "hh:mm:ss" of a futures time field's six characters; "--:--:--" without a record.
std::string szFormatFutureTime(const T_TdReportRecord* p);
// The futures price rule: hundredths shown with 1-3 decimals by size, as
// an integer for names with "台指" or prices of 1,000,000 hundredths on.
std::string sTdFuturePriceText(const T_TdReportRecord& r);

class C_DataProcess : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    class C_TimeItem;
    class C_AccountItem;
    class C_StockIdItem;
    class C_StockNameItem;
    class C_DealPriceItem;
    class C_DealVolincItem;
    class C_BuySellItem;
    class C_KidItem;
    class C_TotalMoneyItem;

    C_DataProcess();
    ~C_DataProcess() override;

    void vLoadToday();
    // Reloads the rows from today's day log.
    void vWriteTDRealTimeData();
    bool bOpenDayLog();
    // Appends the records waiting on the channel; messages of another size
    // are dropped.
    void vReceiveReports();

    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }

    const std::vector<T_TdReportRecord>& vRows() const { return m_vRows; }
    const std::string& sLogName() const { return m_sLogName; }

private:
    std::vector<T_TdReportRecord> m_vRows;
    N_System::N_Channel::C_Channel m_oListener;
    int m_iMessageSize = kTdRecordSize;
    FILE* m_pFile = nullptr;
    std::string m_sLogName;
};

}  // namespace N_TradeReport
