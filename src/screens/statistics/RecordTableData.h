#pragma once
// What the statistics tables' row sources share: the caller's array of
// result records, the display order a sort by a column gives (larger values
// first), the position last asked for; and the two marks of an item subtotal.
#include "gui/GridView.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

template <class T_Record>
class C_RecordTableData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    // New results (the array stays the caller's): the sort index is
    // emptied and the sort column forgotten; no array, no rows.
    void vSetData(int32_t nCount, T_Record* pArray, int iKind) {
        m_vSortIndex.clear();
        m_sSortColumn.clear();
        m_nCount = pArray ? std::max<int32_t>(nCount, 0) : 0;
        m_pArray = pArray;
        m_iKind = iKind;
        m_iCurrent = 0;
    }
    // Records the position as the current one; the record shown there, or
    // null past the rows (or past a non-empty sort index).
    void* pGetRow(int32_t iPosition) override {
        m_iCurrent = iPosition;
        if (iPosition < 0 || iPosition >= m_nCount || !m_pArray) return nullptr;
        if (m_vSortIndex.empty()) return m_pArray + iPosition;
        if (iPosition >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
        const int32_t i = m_vSortIndex[static_cast<size_t>(iPosition)];
        return i >= 0 && i < m_nCount ? m_pArray + i : nullptr;
    }
    int32_t iGetRowCount() override { return m_nCount; }
    // The code of the record at display position p; false past the rows.
    bool bCodeAt(int32_t p, uint16_t& wCode) {
        const void* pRow = pGetRow(p);
        if (!pRow) return false;
        wCode = static_cast<const T_Record*>(pRow)->wCode;
        return true;
    }
    // The display position of the stock's record, -1 without one.
    int32_t iFindCode(uint16_t wCode) const {
        for (int32_t i = 0; i < m_nCount; ++i) {
            if (m_pArray[i].wCode != wCode) continue;
            if (m_vSortIndex.empty()) return i;
            const auto it = std::find(m_vSortIndex.begin(), m_vSortIndex.end(), i);
            return it == m_vSortIndex.end() ? -1 : static_cast<int32_t>(it - m_vSortIndex.begin());
        }
        return -1;
    }

    int32_t m_iCurrent = 0;
    int32_t m_nCount = 0;
    T_Record* m_pArray = nullptr;
    int m_iKind = 0;
    std::vector<int32_t> m_vSortIndex;  // array indexes in display order; empty: natural order
    std::string m_sSortColumn;

protected:
    // The display order by fnValue(record), larger values first; equal
    // values keep the order of the array. Remembered as sColumn.
    template <class F>
    void vSortByValue(const std::string& sColumn, F fnValue) {
        m_vSortIndex.clear();
        std::vector<std::pair<int32_t, double>> v;
        for (int32_t i = 0; i < m_nCount && m_pArray; ++i) v.emplace_back(i, fnValue(m_pArray[i]));
        if (v.empty()) return;
        std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        m_sSortColumn = sColumn;
        for (const auto& p : v) m_vSortIndex.push_back(p.first);
    }
};

// The item subtotal's line at the screen's foot: its box drawn in the
// 20-pixel font, which stays set until the line's end; the font size before
// it, the font's size and the line's width and top.
int iOpenSubtotalLine(int& iFontSize, int& iWidth, int& y);

// A cell's text and colour on the row's background.
void vSetTableCell(N_GUI::N_Controls::T_CellInfo* pInfo, const std::string& s, int iColor);

// The name column of a table: "rank name" of the row's stock in yellow,
// the rank the position last asked for; empty for a stock the name table
// does not know.
class C_RankNameItem : public N_GUI::N_Controls::C_GridView::I_Item {
public:
    explicit C_RankNameItem(const int32_t* piCurrent) : I_Item("名稱"), m_piCurrent(piCurrent) {}
    void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;

protected:
    // The kind and code of the row's stock.
    virtual void vLocate(const void* pRow, int& iKind, uint16_t& wCode) const = 0;

private:
    const int32_t* m_piCurrent;
};

// The name column of a record table: the stock of the record's code in the table's kind.
template <class T_Record>
class C_RecordNameItem : public C_RankNameItem {
public:
    explicit C_RecordNameItem(C_RecordTableData<T_Record>* p) : C_RankNameItem(&p->m_iCurrent), m_pTable(p) {}

protected:
    void vLocate(const void* pRow, int& iKind, uint16_t& wCode) const override {
        iKind = m_pTable->m_iKind;
        wCode = static_cast<const T_Record*>(pRow)->wCode;
    }

private:
    const C_RecordTableData<T_Record>* m_pTable;
};

// A grid's view of a table's rows: row p, or (bReversed) row n - 1 - p of
// all n rows.
class C_RecordTableView : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    C_RecordTableView(N_GUI::N_Controls::C_GridView::I_Data* pRows, bool bReversed) : m_pRows(pRows), m_bReversed(bReversed) {}
    void* pGetRow(int32_t iPosition) override {
        if (!m_bReversed) return m_pRows->pGetRow(iPosition);
        const int32_t n = m_pRows->iGetRowCount();
        return iPosition < 0 || iPosition >= n ? nullptr : m_pRows->pGetRow(n - 1 - iPosition);
    }
    int32_t iGetRowCount() override { return m_pRows->iGetRowCount(); }

private:
    N_GUI::N_Controls::C_GridView::I_Data* m_pRows;
    bool m_bReversed;
};

// The marks of an item subtotal: INS on its first row, INS on its last.
struct T_SubtotalMarks {
    int32_t iFromMark = -1;
    int32_t iToMark = -1;

    bool bComplete() const { return iFromMark >= 0 && iToMark >= 0; }
    // fnAdd of each record of a complete range (T_Record of tData's rows).
    template <class T_Record, class T_Data, class F>
    void vEachMarked(T_Data& tData, F fnAdd) const {
        if (!bComplete()) return;
        for (int32_t i = iFromMark; i <= iToMark; ++i)
            if (const void* pRow = tData.pGetRow(i)) fnAdd(*static_cast<const T_Record*>(pRow));
    }
    void vClearMarks() { iFromMark = iToMark = -1; }
    // INS at display position p: a first mark (none or a complete range
    // before), or the end mark after a first one (true: the sums are due).
    bool bInsertMark(int32_t p) {
        const bool bFrom = iFromMark >= 0, bTo = iToMark >= 0;
        if (bFrom == bTo) {
            iFromMark = p;
            iToMark = -1;
            return false;
        }
        if (bFrom) {
            vEndMarkAt(p);
            return true;
        }
        vClearMarks();
        return false;
    }
    // The second mark at p; the marks swap when p is before the first.
    void vEndMarkAt(int32_t p) {
        if (p >= iFromMark) {
            iToMark = p;
        } else {
            iToMark = iFromMark;
            iFromMark = p;
        }
    }
};

// An item subtotal with its sums (T's vReset clears marks and sums).
template <class T>
struct T_SubtotalSums : T_SubtotalMarks {
    // A cursor move: a completed subtotal is cleared (true), a first mark alone stays.
    bool bClearOnMove() {
        if (!bComplete()) return false;
        static_cast<T*>(this)->vReset();
        return true;
    }
};
