#pragma once
// The columns of the grids that list fired messages (the price-volume alert
// board, the big-trade list): each row is one record that already holds the
// quote values of the moment the message fired. The row source hands the
// grid the list itself as every row, with the list's current index moved to
// the row asked for; one column (the driver) consumes the list's
// new-message marks, the others follow its answer.
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_Quote {

struct T_AlertRecord {
    T_StockInfoKeys tKey;
    int32_t iTime = 0;  // seconds since midnight
    int32_t iBid = 0, iAsk = 0, iTrade = 0;
    int32_t iTradeVolume = 0, iTotalVolume = 0;
    int32_t iHigh = 0, iLow = 0;
    int32_t iLimitUp = 0, iLimitDown = 0;
    uint8_t byAtLimitUp = 0, byAtLimitDown = 0;
    uint8_t byAtAsk = 0;
    int32_t iMarket = 0;
    int32_t iCondition = 0, iCount = 0;
    int32_t iReference = 0, iDecimals = 0;
    char szCode[21] = {};
    char szName[31] = {};
    int32_t iInner = 0, iOuter = 0, iOpen = 0, iYesterdayVolume = 0;

    // Code word 0 and a kind word below 256.
    bool bEmpty() const { return tKey.wCode() == 0 && tKey.wKind() < 256; }
};

struct T_AlertList {
    std::string sDriverTitle;
    int32_t iCurrent = 0;
    bool bChanged = false;
    int32_t iNewest = -1;
    int32_t iCount = 0;
    std::vector<T_AlertRecord> vRecords;
    std::map<int32_t, uint8_t> mMarks;  // record index -> new-message mark
};

namespace C_Quote_AlarmField {

class C_AlarmField_Base : public N_GUI::N_Controls::C_GridView::I_Item {
public:
    explicit C_AlarmField_Base(std::string sTitle) : I_Item(std::move(sTitle)) {}
    // The refresh test: the driver consumes the current record's mark.
    bool bIsChanged(void* pList, int32_t iIndex) override;
    void vGetCellInfo(void* pList, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    virtual void vFormat(T_AlertRecord& r, N_GUI::N_Controls::T_CellInfo& c) = 0;
    virtual void vSetParam(int32_t iParam) { m_iData = iParam; }
};

// The column of a title, or null (traced) for a title without one.
C_AlarmField_Base* pNewItem(const std::string& sTitle, int32_t iParam);
// The titles in registry order.
const std::vector<std::string>& vTitles();
// The "訊息" text of a condition code.
std::string sConditionText(int32_t iCondition, int32_t iCount);

}  // namespace C_Quote_AlarmField

class C_Quote_AlarmData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    explicit C_Quote_AlarmData(T_AlertList* pList = nullptr) : m_pList(pList) {}
    ~C_Quote_AlarmData() override { m_pList = nullptr; }
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override;

    T_AlertList* m_pList;
};

}  // namespace N_Quote
