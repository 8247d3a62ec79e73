#pragma once
// The grid control that quote grids, list screens, popup menus and search
// dialogs show their rows through, with its two roles: the row source
// (I_Data) and the column (I_Item). Visible columns are T_GridColumn
// records bound by name to the columns of the row source.
#include "gui/Control.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_GUI::N_Controls {

class C_GridViewEntity;
struct T_GridViewState;
struct T_GridRowStrip;
struct T_GridCell;

// Colour kind meaning "no colour of its own".
constexpr int32_t GRID_NO_COLOR = 0xFFFF;

// The background of one displayed row, as the row source painted it.
struct T_RowColours {
    int32_t iColor = 0;
    int32_t iKind = 0;   // GRID_NO_COLOR: none
};

// What a column gives for one cell.
struct T_CellInfo {
    std::string strData;             // Big5; 0x10-0x19 are compact digits
    int32_t iTextColor = 15;
    int32_t iTextColorKind = 0;
    int32_t iBackColor = 15;
    int32_t iBackColorKind = 0;      // GRID_NO_COLOR: the row's background
};

class C_GridView;

// One column definition; the named fields are the keys of the saved settings.
struct T_GridColumn {
    T_GridColumn() = default;
    void vSet(const std::string& headerText, const std::string& dataBinding, int32_t widthByAsciiNumber,
              int32_t horizontalStyle);

    std::string HeaderText;          // rows joined by "," for a header of several rows
    std::string DataBinding;         // name of the column object that fills it
    int32_t WidthByAsciiNumber = 1;  // half-width characters
    int32_t HorizontalStyle = 1;     // 0 left, 2 centred, else right
    int32_t ColorFront1 = 10;
    int32_t ColorFront2 = 0;
    int32_t ColorBack1 = 0;
    int32_t ColorBack2 = 0;
    int32_t iHeaderCursorColor = 1;  // palette index
    int32_t iReserved = 0;
    void* pItem = nullptr;           // the bound C_GridView::I_Item, set at each layout
    std::string strMax;
    std::string strMin;
    int32_t SelectState = 0;
    uint8_t bMarked = 0;
};

class C_GridView : public N_GUI::C_Control {
public:
    class I_Item;

    // The row source: owns its columns, answers by data index.
    class I_Data {
    public:
        I_Data() = default;
        I_Data(const I_Data&) = delete;
        I_Data& operator=(const I_Data&) = delete;
        virtual ~I_Data();
        virtual bool bIsRowDirty(int32_t iIndex);
        virtual void vDrawRowBackground(T_RowColours* pColours, int32_t iIndex, T_GridRowStrip* pStrip,
                                        bool bSelected);
        virtual bool bIsRowSelectable(int32_t iIndex);
        virtual void vDrawUnselectableRow(int32_t iIndex, T_GridRowStrip* pStrip);
        virtual void* pGetRow(int32_t iIndex) = 0;
        virtual int32_t iGetRowCount() = 0;
        virtual void vOnTimer();
        virtual bool bOnRowShown(void* pRow);
        virtual void vOnRowsShown();

        // The first item whose name has the same bytes, else null.
        I_Item* pFindItem(const std::string& sName) const;

        std::vector<I_Item*> m_vItems;   // owned
    };

    // One column of a row source.
    class I_Item {
    public:
        explicit I_Item(std::string sName = std::string()) : m_sName(std::move(sName)) {}
        I_Item(const I_Item&) = delete;
        I_Item& operator=(const I_Item&) = delete;
        virtual ~I_Item();
        virtual bool bIsChanged(void* pRow, int32_t iIndex);
        virtual void vDrawCell(void* pRow, T_GridCell* pCell, bool bSelected, T_GridViewState* pState,
                               T_RowColours* pRowColours, int32_t iHorizontalStyle, bool bFlashing);
        virtual bool bIsDoubleByte(uint8_t cLead, uint8_t cTrail);
        virtual void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool bSelected) = 0;
        virtual void vAuxiliary(int32_t, int32_t) {}
        virtual int32_t iGetIntValue(void* pRow);
        virtual double dGetValue(void* pRow);
        virtual std::string sGetText(void* pRow);

        std::string m_sName;
        int32_t m_iData = 0;
    };

    C_GridView();
    ~C_GridView() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    std::vector<T_GridColumn>* pGetColumns();
    // 0 on a data row, 1 on a header cell, -1 elsewhere.
    int iHitTest(int32_t x, int32_t y);
    void vSetLeaderColumn(const T_GridColumn& column);
    T_GridViewState* pResetCursorState();

    // Made with the grid view and added as its only child.
    std::unique_ptr<C_GridViewEntity> m_pEntity;
};

// How many bytes of a cell text fit n half-width columns without cutting a
// double-byte character; traces and stops at a byte pair that is not one.
size_t uFitCellText(C_GridView::I_Item& item, const std::string& sText, int32_t n);

}  // namespace N_GUI::N_Controls
