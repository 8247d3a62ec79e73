#pragma once
// The statistics table screen over a record table: its row source, the two
// views, the item subtotal, and the frame's row, code, sort and subtotal
// calls answered from them. The depository and foreign investor tables
// derive from it and add their columns, printout and result file.
#include "screens/statistics/StatTableScreen.h"

#include <cstdint>
#include <string>

namespace N_StatTable {

template <class T_Data, class T_One, class T_Two, class T_Subtotal>
class C_RecordTableScreen : public C_StatTableScreen {
public:
    T_Data m_tData;
    T_One m_tOne{&m_tData};
    T_Two m_tTwo{&m_tData};
    T_Subtotal m_tSubtotal;

    int32_t iRowCount() const override { return m_tData.m_nCount; }
    bool bCodeAt(int32_t p, uint16_t& wCode) override { return m_tData.bCodeAt(p, wCode); }
    int32_t iFindCode(uint16_t wCode) override { return m_tData.iFindCode(wCode); }
    void vSortByColumn(const std::string& sBinding) override { m_tData.vSortByColumn(sBinding); }
    void vSubtotalInsert(int32_t p) override { m_tSubtotal.vInsert(p, m_tData); }
    void vSubtotalReset() override { m_tSubtotal.bClearOnMove(); }

protected:
    // New result records into the row source and both views (fnColumns
    // builds a view's columns); false without rows.
    template <class T_Record, class F_Columns>
    bool bSetTableRecords(int32_t nCount, T_Record* pArray, int iKind, F_Columns fnColumns) {
        return bSetRecords(m_tData, m_tOne, m_tTwo, nCount, pArray, iKind, fnColumns);
    }
};

}  // namespace N_StatTable
