#pragma once
// The stock grids' row source of the sector quote screen and the base of
// their columns. A column declares the hub fields and derived records it
// needs (its request maps), fetches them for one row at a time, formats the
// row's cell, keeps it in the row's cache, tells the grid whether it
// changed, and gives the int, double and text values rows are sorted by.
#include "gui/GridView.h"
#include "kernel/HisDataLookup.h"
#include "kernel/TEKDivTranslate.h"
#include "screens/sector/KindQuoRow.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_ClassQuo {

// The update hub's derived records of a stock (by code; J2 by key) in the
// hub's own record types: the program's hub unless a test installs its own.
class I_KindQuoRecords {
public:
    virtual ~I_KindQuoRecords() = default;
    virtual bool bGetRSV(int32_t iBoard, const std::string& sCode, std::map<std::string, N_ApKernel::T_RsvData>& m) = 0;
    virtual bool bGetMALine(int32_t iBoard, const std::string& sCode,
                            std::map<std::string, N_ApKernel::T_KBarValues>& m) = 0;
    virtual bool bGetDIF(int32_t iBoard, const std::string& sCode, std::map<std::string, N_ApKernel::T_DifData>& m) = 0;
    virtual bool bGetHisRecord(int32_t iBoard, const std::string& sCode,
                               std::map<std::string, N_ApKernel::T_BullIndexCache>& m) = 0;
    virtual bool bGetHisPair(int32_t iBoard, const std::string& sCode,
                             std::map<std::string, N_ApKernel::C_TEK_DivTranslate>& m) = 0;
    virtual bool bGetJ2(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<std::string, N_ApKernel::T_J2Data>& m) = 0;
};
I_KindQuoRecords& rKindQuoRecords();
// Null restores the program's hub.
void vSetKindQuoRecords(I_KindQuoRecords* p);

class C_ClassQuoData;

// A stock's stored trade state (kinds 0, 1, 2 and 5), as the status sort
// reads it: the state word, its two times (hhmmss), the trend and the
// after-hours flag.
struct T_StoredTradeState {
    int32_t lFirstTime = 0, lSecondTime = 0;
    int16_t nTrend = 0;
    uint8_t byState = 0, byAfterHours = 0;
};
// The state of the stock of a kind and code; false without its row.
using PFN_StoredTradeState = bool (*)(uint16_t wKind, uint16_t wCode, T_StoredTradeState& rOut);
// Null restores the program's status tables.
void vSetStoredTradeStateSource(PFN_StoredTradeState pfn);
// The text the status sort orders a stock by.
std::string sStoredStatusText(const T_StoredTradeState& t);

// One filter condition of a stock grid: the column's value must lie within
// the bounds (decimal texts, empty: none) and, by the colour mode, its cell
// be drawn in 15 (1), 12 (2) or 11 (3); 0 tests no colour.
struct T_KindFilter {
    std::string sTitle;
    std::string sUpper;
    std::string sLower;
    int32_t iColourMode = 0;
};

// One record of a sort: the row, its keys and text, the stock's kind and code words.
#pragma pack(push, 1)
struct T_KindSortRecord {
    int32_t row;
    int32_t key;
    int32_t key2;
    char text[30];
    int16_t kind;
    int16_t code;
};
#pragma pack(pop)

class C_KindQuoData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    C_KindQuoData() = default;
    ~C_KindQuoData() override;
    // Through the sort index when it holds rows; null past the end.
    void* pGetRow(int32_t iPosition) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }
    // The grid asks whether a shown row must be drawn again: its new-high or
    // new-low mark changed state.
    bool bIsRowDirty(int32_t iPosition) override { return bIsRowMarked(iPosition); }
    void vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iPosition,
                            N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) override;

    // The rows of the sector at a category grid position; -1 the sector shown.
    virtual void vLoadKindRows(int32_t) {}
    // True when a mark shows a change: a new high (low) seen at two checks in
    // a row, or gone at two checks in a row. False when both hints are off.
    bool bIsRowMarked(int32_t iPosition);
    // The filters over all rows, the passing ones shown, sorted by the
    // screen's sort and redrawn.
    void vApplyFilters();
    // A row's value in the column of a title, as the filters test it; 0 when
    // no such column exists.
    double dGetValueByTitle(T_KindQuoRow& row, const std::string& sTitle);
    static bool bIsBullIndexTitle(const std::string& sTitle);
    // The category source's data day from the first row's trading day.
    void vSetDataDay();
    // Sorts the rows by a column title; a title without a sort key turns the
    // sort off (bySortOn 0). "跌幅" is always ascending.
    void vSortByTitle(const std::string& sTitle, uint8_t& bySortOn, uint8_t& byAscending);
    bool bIsShownSector(int32_t iSector) const { return iSector < 0 || iSector == m_iSectorId; }

    std::vector<T_KindQuoRow> m_vRows;       // shown (after the filters)
    std::vector<T_KindQuoRow> m_vAllRows;    // every row of the sector
    std::vector<int32_t> m_vSortIndex;
    std::vector<T_KindFilter> m_vFilters;
    uint8_t m_byFiltering = 0;
    uint8_t m_byLeaderMode = 0;
    uint8_t m_bySecondGrid = 0;
    uint8_t m_byHighHint = 0;
    uint8_t m_byLowHint = 0;
    std::map<int32_t, uint8_t> m_mapHighMarks, m_mapLowMarks;
    int32_t m_iSectorId = -1;
    int32_t m_iSectorPosition = 0;
    C_ClassQuoData* m_pClassSource = nullptr;
    N_GUI::N_Controls::C_GridView* m_pGridView = nullptr;
    // The screen's sort of this grid: title, manual on, ascending.
    std::string* m_psSortTitle = nullptr;
    uint8_t* m_pbySortOn = nullptr;
    uint8_t* m_pbyAscending = nullptr;

    // When a column recomputes its cell on the grid's refresh pass: the
    // base rule (every pass, "項次" numbered), every pass, or only when the
    // row's change flags or change tests show what the column shows.
    enum class E_Gate { kBase, kUngated, kTrade, kChange, kTickVolume, kStatus };

    class C_Field_Base : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        // A concrete column declares its requests (vDeclareData) in its own
        // constructor, after this one.
        C_Field_Base(std::string sTitle, int32_t iWidth, E_Gate eGate = E_Gate::kBase);
        ~C_Field_Base() override;

        // The grid's column operations over a T_KindQuoRow.
        bool bIsChanged(void* pRow, int32_t iRowIndex) override;
        void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool bSelected) override;
        int32_t iGetIntValue(void* pRow) override;
        double dGetValue(void* pRow) override;
        std::string sGetText(void* pRow) override;

        // True when the row's cell changed (text or any of its four colour ints).
        virtual bool bRefresh(T_KindQuoRow& row, int32_t iRowIndex);
        void vGetCellInfo(T_KindQuoRow& row, T_CellInfo& cell);
        // The cell as the column makes it now, the row's cell cache left as it
        // is: a cell that is not on the screen is never refreshed, so a cached
        // one would keep the value of when it was made.
        void vFreshCellInfo(T_KindQuoRow& row, T_CellInfo& cell);
        // Fresh on every call; the cell cache is not touched. 0, 0.0, "" for an empty row.
        int32_t iGetSortInt(T_KindQuoRow& row);
        double dGetSortDouble(T_KindQuoRow& row);
        std::string sGetSortText(T_KindQuoRow& row);

        virtual void vDeclareData() = 0;
        virtual int32_t iValue() { return 0; }
        virtual double dValue() { return 0.0; }
        virtual void vTextValue(std::string& sOut) { sOut.clear(); }
        virtual void vFormatCell(T_KindQuoRow& row, T_CellInfo& cell) = 0;

        // Every non-empty request map filled for the row.
        void vFetchData(T_KindQuoRow& row);
        void vClearRequests();

        E_Gate eGate() const { return m_eGate; }

        std::map<int32_t, int32_t> m_mapIndexInt;
        std::map<int32_t, int32_t> m_mapInt;
        std::map<int32_t, std::string> m_mapText;
        std::map<int32_t, double> m_mapDouble;
        std::map<std::string, N_ApKernel::T_KBarValues> m_mapMaLine;
        std::map<std::string, N_ApKernel::T_RsvData> m_mapRsv;
        std::map<std::string, N_ApKernel::T_DifData> m_mapDif;
        std::map<std::string, N_ApKernel::T_BullIndexCache> m_mapBullIndex;
        std::map<std::string, N_ApKernel::T_J2Data> m_mapJ2;
        std::map<std::string, N_ApKernel::C_TEK_DivTranslate> m_mapDivTranslate;
        bool m_bRsvFound = false;
        bool m_bMaLineFound = false;
        bool m_bDifFound = false;
        bool m_bBullIndexFound = false;
        bool m_bJ2Found = false;
        T_KindQuoRow* m_pRow = nullptr;

    protected:
        // The fetched value of a declared field (0 or empty when not declared).
        int32_t I(int32_t iId) const;
        int32_t IndexI(int32_t iId) const;
        double D(int32_t iId) const;
        std::string S(int32_t iId) const;

    private:
        bool bGateOpen(T_KindQuoRow& row) const;

        E_Gate m_eGate;
    };

protected:
    // Both mark maps emptied, the filtering byte cleared, the hints taken
    // from the configuration.
    void vStartLoad();
    // The column's int value for a row, 0 when there is no such column.
    int32_t iColumnInt(const char* pszTitle, T_KindQuoRow& row);
};

}  // namespace N_ClassQuo
