#pragma once
// The statistics table screen over a record table: its row source, the two
// views, the item subtotal, and the frame's row, code, sort and subtotal
// calls answered from them; its printout (T_Printer over the shown
// records), its range's result file (T_ResultFile) and its date dialog.
// The depository and foreign investor tables derive from it and add their
// columns.
#include "foundation/BugOut.h"
#include "screens/statistics/StatTableScreen.h"

#include <cstdint>
#include <string>

namespace N_StatTable {

// What names a record table: its caption and settings table, its trace
// tag, the day its result file's range starts at from the dialog's start
// day (0 or -1), and its date dialog.
struct T_RecordTableNames {
    const char* pszCaption;
    const char* pszSettingsTable;
    const char* pszTag;
    int32_t iFileStartShift;
    bool (*pfnAskDates)(int32_t& iStartDay, int32_t& iEndDay);
};

template <class T_Data, class T_One, class T_Two, class T_Subtotal, class T_ResultFile, class T_Printer>
class C_RecordTableScreen : public C_StatTableScreen {
public:
    const char* pszCaption() const override { return m_tNames.pszCaption; }
    const char* pszSettingsTable() const override { return m_tNames.pszSettingsTable; }
    void vPrint() override {
        if (!m_pContext) return;
        T_Printer prn(m_iKind, m_tData.m_pArray, m_tData.m_nCount, m_pContext->iStartDay, m_pContext->iEndDay,
                      m_tData.m_vSortIndex);
        prn.vRunPrintJob();
    }
    void vDeleteRangeFile() override {
        if (!m_pContext) return;
        const std::string s =
            T_ResultFile(m_iKind).sDeleteRangeFile(m_pContext->iStartDay + m_tNames.iFileStartShift, m_pContext->iEndDay);
        if (!s.empty()) iBugOut(0, "%s 重新計算 %s", m_tNames.pszTag, s.c_str());
    }
    bool bAskDateRange(int32_t& iStartDay, int32_t& iEndDay) override {
        return m_tNames.pfnAskDates(iStartDay, iEndDay);
    }
    // New result records into the row source and both views; false
    // without rows. The array stays the caller's.
    template <class T_Record>
    bool bSetData(int32_t nCount, T_Record* pArray, int iKind) {
        return bSetRecords(m_tData, m_tOne, m_tTwo, nCount, pArray, iKind, m_fnColumns);
    }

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
    // fnColumns builds a view's columns over the row source.
    using F_Columns = void (*)(N_GUI::N_Controls::C_GridView::I_Data& tView, T_Data& tData);
    C_RecordTableScreen(const T_RecordTableNames& tNames, F_Columns fnColumns)
        : m_tNames(tNames), m_fnColumns(fnColumns) {}

    T_RecordTableNames m_tNames;
    F_Columns m_fnColumns;
};

}  // namespace N_StatTable
