#pragma once
// The state of the single-stock combined information page (margin trading,
// depository and foreign investment): the page's bottom line, its commodity
// and its screen frame. The frame, the name-table rows and the screen height
// belong to folders above the shell; the page reaches them through
// I_StockInfoPageServices, which the program installs.
#include <cstdint>
#include <memory>

#include "foundation/StockInfoKeys.h"

// The page's screen frame, owned by the page state.
class I_PageScreenFrame {
public:
    virtual ~I_PageScreenFrame() = default;
    // One of the frame's layout modes 1-5; other values show no frame.
    virtual void vSetMode(int32_t iMode) = 0;
    virtual void vLayout() = 0;
    // Periodic refresh; with bRedraw a full redraw first.
    virtual int bUpdate(int bRedraw) = 0;
    // The screen a click opens, 0 for the marquee row, -1 elsewhere.
    virtual int iHitTest(int32_t x, int32_t y) const = 0;
    // The page lays its content out above this line.
    virtual int32_t iFrameTop() const = 0;
};

class I_StockInfoPageServices {
public:
    virtual ~I_StockInfoPageServices() = default;
    virtual std::unique_ptr<I_PageScreenFrame> pNewScreenFrame() = 0;
    // The row of an old kind and code word in the name table; -1 when absent.
    virtual int32_t iFindStockRow(int32_t iKind, uint16_t wCode) = 0;
    // The locator's row found again from its key through the sorted table.
    virtual int32_t iGetRowInfo(const T_CommodityLocator& t) = 0;
    // Height in pixels of the calling thread's screen.
    virtual int32_t iScreenHeight() = 0;
};

// Null restores the stand-in: a frame that draws nothing, no rows (-1) and
// a 480-pixel screen; it traces once when first used.
void vSetStockInfoPageServices(I_StockInfoPageServices* p);
I_StockInfoPageServices& rStockInfoPageServices();
bool bStockInfoPageServicesInstalled();

class C_StockInfoPageState {
public:
    static constexpr uint16_t kInitialMode = 0x0F01;

    C_StockInfoPageState();
    ~C_StockInfoPageState();
    C_StockInfoPageState(const C_StockInfoPageState&) = delete;
    C_StockInfoPageState& operator=(const C_StockInfoPageState&) = delete;

    I_PageScreenFrame& rFrame() { return *m_pFrame; }

    int32_t m_iBottom = 0;  // screen height - 1
    int32_t m_iSecond = 0;
    T_CommodityLocator m_tLocator;
    uint16_t m_wMode = kInitialMode;

private:
    // The page starts on code word 0 of kind 0 (the first listed stock).
    void vSetStart();

    std::unique_ptr<I_PageScreenFrame> m_pFrame;
};
