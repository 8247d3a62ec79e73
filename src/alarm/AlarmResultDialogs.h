#pragma once
// The two result lists of the alarm manager: the commodities that meet a
// group's conditions (or one condition) now, and the alarm history of the
// message log. Both take a data-set table the session filled.
#include "foundation/StockInfoKeys.h"
#include "gui/Control.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class C_DataSetTableBody;

namespace N_TarnAlarm {

// A commodity named by a key text of the session's tables.
struct T_AlarmHitCommodity {
    std::string sCode;
    std::string sName;
    T_StockInfoKeys tKey;      // its own key: bytes 2-3 give the kind word
    T_StockInfoKeys tListKey;  // the key the lists store
};

// What the result dialogs need of the commodity layer and the lists; the
// program's goes to C_Commodity, the own-stock groups and the potential-stock
// list picker. Tests put in their own.
class I_AlarmResultServices {
public:
    virtual ~I_AlarmResultServices() = default;
    // False when the key text names no known commodity.
    virtual bool bResolve(const std::string& sKeyText, T_AlarmHitCommodity& t) = 0;
    // The name of a commodity code; false when the code is not known.
    virtual bool bNameOfCode(const std::string& sCode, std::string& sName) = 0;
    // Lets the user pick an own-stock group and appends the key there.
    virtual void vAddToUserStockGroup(const T_StockInfoKeys& tListKey) = 0;
    // The potential-stock list picked, negative when cancelled.
    virtual int32_t iChoosePotentialList() = 0;
    // Resolves every alarm condition's commodities again, with a message.
    virtual void vRefreshAlarmSettings(const char* pszMessage) = 0;
};
void vSetAlarmResultServices(I_AlarmResultServices* p);  // null: the program's
I_AlarmResultServices& rAlarmResultServices();

// The colour of a listed commodity by the kind word of its key.
int32_t iAlarmKindColor(const T_StockInfoKeys& tKey);
// "FS_STK.DAT" for list 0, "FS_STK%02d.dat" for the others.
std::string sPotentialListFile(int32_t iList);

class C_TestConditionDialog : public N_GUI::C_Dialog {
public:
    C_TestConditionDialog();
    ~C_TestConditionDialog() override;

    // Rows from a table with "商品Key" and "條件名稱"; the title counts every
    // row of the table, also those whose commodity is not known.
    void vSetResult(const C_DataSetTableBody& rTable);
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    // 'S' stores all hits as potential stocks, Alt+F10 adds the highlighted one.
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    // Placed in 90 % of the screen, 25 font heights wide. Returns false.
    bool bDoModal() override;

    void vAddToUserStockGroup();
    void vSaveAllAsPotential();

    N_GUI::N_Controls::C_Lable m_oTitle;
    N_GUI::N_Controls::C_Lable m_oAdd;
    N_GUI::N_Controls::C_Lable m_oSave;
    N_GUI::N_Controls::C_ListBox m_oList;
    std::vector<std::string> m_vKeys;
};

class C_HistoryMessageDialog : public N_GUI::C_Dialog {
public:
    struct T_Record {
        std::string sTime;  // at least 9 characters
        std::string sCode;
        std::string sName;
        std::string sItem;  // group "." condition
        int32_t iColor = 15;
    };

    C_HistoryMessageDialog();
    ~C_HistoryMessageDialog() override;

    void vSetHistory(const C_DataSetTableBody& rTable);
    // The list in the order of the sort key: 0 time, 1 commodity, 2 item,
    // each then by time; equal texts keep the table's order.
    void vSortHistory();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    // Placed in 98 % of the screen, 30 font heights wide. Returns false.
    bool bDoModal() override;
    void vSortBy(int32_t iKey);

    N_GUI::N_Controls::C_Lable m_oTitle;
    N_GUI::N_Controls::C_Lable m_aColumns[3];
    N_GUI::N_Controls::C_ListBox m_oList;
    std::vector<T_Record> m_vRecords;
    int32_t m_iSortKey = 0;
};

}  // namespace N_TarnAlarm
