#pragma once
// The big-trade list: the quote block that lists, as they happen, the
// trades the newly-traded-stock store accepted ("NewTradeToQuote"). Its rows
// are a ring as long as the grid shows rows: the newest trade overwrites the
// oldest slot in place. A window's rows stay for the day in its own
// NEWTRADE.DAT, its layout in NQUOSCRN.SET ("成交股(385R02)"); beside two
// blocks it can show the order-size panel in its lower third.
#include "foundation/Channel.h"
#include "gui/GridView.h"
#include "quotefields/AlarmFields.h"
#include "screens/quote/QuoteBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_ReadWrite_SCREEN;
struct T_NewTradeMessage;

namespace N_Quote {

// A row of the list: the alarm-list record (its time and condition fields
// stay unused here), so the alarm-list columns draw it as they are.
using T_BigTradeRow = T_AlertRecord;

// The order-size panel of the list's lower third (price trend, order size
// or net value of one commodity). Without a maker the list shows none.
class I_OrderSizePanel {
public:
    virtual ~I_OrderSizePanel() = default;
    virtual void vSetCommodity(const std::string& sCode) = 0;
    // False when the code named no commodity.
    virtual bool bHasCommodity() const = 0;
    virtual void vSetArea(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight, int32_t iView) = 0;
    // Before a full repaint: the next vDraw draws the whole panel.
    virtual void vForceRedraw() = 0;
    // Draws only what changed since the last call.
    virtual void vDraw() = 0;
};
using PFN_MakeOrderSizePanel = std::unique_ptr<I_OrderSizePanel> (*)();
// Null (the default) leaves the lists without a panel.
void vSetOrderSizePanelMaker(PFN_MakeOrderSizePanel pfn);
bool bOrderSizePanelAttached();
// The program's panel: C_OrderSizePanel over a commodity resolved from its code.
std::unique_ptr<I_OrderSizePanel> pMakeCommodityOrderSizePanel();

class C_Quote_BigTrade : public N_Base::C_Base_View {
public:
    static constexpr const char* kLayoutTable = "成交股(385R02)";
    static constexpr const char* kDataFile = "NEWTRADE.DAT";
    static constexpr const char* kDataTable = "大單成交商品";
    static constexpr const char* kRowsTable = "BTDATA";

    C_Quote_BigTrade();
    ~C_Quote_BigTrade() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override { vOnEvent(pEvent); }
    virtual void vOnEvent(N_GUI::T_GuiEvent* pEvent);
    void vDraw() override;

    bool bInit(C_SHUTTLE* pShuttle, C_ReadWrite_SCREEN* pRecord, int32_t iBlock);
    void vCreateColumns();
    void vInitGrid();
    void vSetCursorHandler(void* pObject, PFN_QuoteCursor pfn);
    void vApplyTitle();
    void vDefaultColumns();
    // bUser: the user-defined layout "(用戶自訂)".
    void vReadQuoteSettingFile(bool bUser);
    void vSaveQuoteSettingFile(bool bUser);

    // The timer's step: the panel, then the queued trades.
    void vOnTimer();
    void vDrainChannel();
    // The row of a message; false when the list takes no row for it.
    bool bMakeRow(const T_NewTradeMessage& m, T_BigTradeRow& r);
    // Into the ring as the newest row (nothing with capacity 0).
    void vInsertRow(const T_BigTradeRow& r);
    // The ring follows the grid's "資料顯示數量"; the newest rows stay.
    void vCheckRowCount();
    void vResizeRing(int32_t iCapacity);
    int32_t iCapacity() const { return m_tRing.iCount; }
    // The set rows, oldest first.
    std::vector<T_BigTradeRow> vRowsOldestFirst() const;

    void vSaveBTVDataSetFile();
    void vLoadBTVDataSetFile();
    void vDeleteOldDataFile();

    // Keys while the list is the active block; 0 leaves the key to the screen.
    int32_t iOnKey(N_GUI::T_GuiEvent* pEvent);
    void vOpenSettings();
    void vSetFontSize();
    // The shown columns and rows as tab-separated text (Big5).
    void vDumpCells(const std::string& sPath);

    N_GUI::N_Controls::C_GridView m_oGrid;
    T_AlertList m_tRing;   // iNewest is the write index; mMarks the changed slots
    C_Quote_AlarmData m_oRows{&m_tRing};
    int32_t m_iNameWidth = 6;
    int32_t m_iNamePos = 0;
    C_ReadWrite_SCREEN* m_pRecord = nullptr;   // not owned
    int32_t m_iBlock = 0;
    bool m_bRise = false;
    N_System::N_Channel::C_Channel m_oTrades;
    bool m_bShowPanel = true;
    std::unique_ptr<I_OrderSizePanel> m_pPanel;
    std::vector<T_StockInfoKeys> m_vSelfKeys;
    std::vector<T_StockInfoKeys> m_vPotentialKeys;
    bool m_bRegistered = false;
    uint32_t m_dwCellDump = 0;
    void* m_pCursorObject = nullptr;
    PFN_QuoteCursor m_pfnCursor = nullptr;

private:
    bool bTwoBlocks() const;
    bool bPanelShown() const;
    void vLayOut();
    void vDrawFrame(int32_t iColor);
    T_BigTradeRow* pCursorRow();
    int32_t iListType() const;
    bool bMakeCursorCurrent(T_BigTradeRow*& pRow);
    static void vOnTimerTick(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent* pEvent);
    static void vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridFocus(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridCursor(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnGridActivate(void* pData, N_GUI::T_GuiEvent* pEvent);
};

}  // namespace N_Quote
