#pragma once
// Screen 477's title line and its three text panels (the five-level book,
// the ten current values, the order statistics). Each of them, and the
// screen itself, binds its own source: a spread commodity with its
// current-status and tick handles and the indexes of the fields read, so
// that every panel tracks its own field changes. Spread prices may be zero
// or negative: every price shows an explicit sign and its sign's colour.
#include "foundation/StockInfoKeys.h"
#include "gui/Control.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class C_Commodity;
namespace N_ApKernel {
class C_CurStatus;
class C_Tick;
class C_TickRow;
}  // namespace N_ApKernel
namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Lable;
class C_KivMark;
class C_Marquee;
}  // namespace N_Controls
}  // namespace N_GUI

// A price field holding this has no value.
constexpr int32_t kSpreadNoValue = -100000000;

struct T_SpreadTickSource {
    enum E_Cur {
        C_NAME, C_REFERENCE, C_UP, C_DOWN, C_OPEN, C_HIGH, C_LOW, C_PRICE, C_VOLUME, C_OPEN_INTEREST,
        C_BID1, C_BIDVOL1 = C_BID1 + 5, C_ASK1 = C_BIDVOL1 + 5, C_ASKVOL1 = C_ASK1 + 5,
        C_DECIMALS = C_ASKVOL1 + 5, C_BID_ORDERS, C_BID_LOTS, C_ASK_ORDERS, C_ASK_LOTS, C_BUY_TRADES,
        C_SELL_TRADES, C_PERIOD_HIGH, C_PERIOD_LOW, C_COUNT
    };
    enum E_Tick { T_TIME, T_BID, T_ASK, T_PRICE, T_VOLUME, T_COUNT };

    T_SpreadTickSource();
    ~T_SpreadTickSource();
    T_SpreadTickSource(const T_SpreadTickSource&) = delete;
    T_SpreadTickSource& operator=(const T_SpreadTickSource&) = delete;

    // Releases what it held, then builds the commodity of the key, copies
    // its handles and looks the fields up (-1 without a layout or field).
    void vBind(const T_StockInfoKeys& tKey);
    void vRelease();
    static const char* pszCurName(int i);
    static const char* pszTickName(int i);
    // 0 without a handle or when the field cannot be read.
    int32_t iCur(int iField) const;
    // One field of an open tick row; 0 when it cannot be read.
    int32_t iTick(const N_ApKernel::C_TickRow& r, int iField) const;
    // The handle's change test of one field (consumed once per handle).
    bool bChanged(int iField);

    std::unique_ptr<C_Commodity> m_pCommodity;
    std::unique_ptr<N_ApKernel::C_CurStatus> m_pCur;
    std::unique_ptr<N_ApKernel::C_Tick> m_pTick;
    std::array<int, C_COUNT> m_aiCur;
    std::array<int, T_COUNT> m_aiTick;
};

// The signed price text: "+" and colour 12 above 0, colour 11 below, 15 at
// 0; zero-padded to decimals + 1 digits, the last `decimals` digits as the
// font's compact digits (no point). The no-value mark gives "" and leaves
// the colour alone. A decimal count outside 0..9 counts as 0.
std::string szSpreadPriceText(int32_t iValue, int iDecimals, int& iColour);

// The change of a trade price against the reference (both above 0, else
// 0): the compact change text ("" for 0), colour 12 above 0, else 11.
// False (the label left as it was) when the change is the no-value mark.
bool bSpreadChangeText(int32_t iPrice, int32_t iReference, int iDecimals, std::string& sText, int& iColour);

// "%02d:%02d:%02d" of a tick time in seconds, taken modulo a day.
std::string sSpreadTickTime(int32_t iTime);

// Outer (true) or inner volume of one tick: the first matching rule of the
// trade price against its bid and ask quotes and the reference. A price or
// quote of kSpreadNoValue is missing; zero and below are spreads like any.
bool bSpreadTickIsOuter(int32_t iBid, int32_t iAsk, int32_t iPrice, int32_t iReference);

namespace N_PriceSpreadTick {

// Shared by the panels: the reference and decimal caches.
class C_SpreadPanel : public N_GUI::C_Control {
public:
    C_SpreadPanel();
    ~C_SpreadPanel() override;

    T_SpreadTickSource m_tSource;
    int m_iFontSize = 16;
    int32_t m_iReference = 0;
    int m_iDecimals = 0;

protected:
    void vReadCaches();
    // Refreshes each cache whose field changed.
    void vRefreshCaches();
    // One price cell: nothing for the no-value mark, else the caches
    // refreshed and the signed text drawn in its colour.
    void vShowPrice(N_GUI::N_Controls::C_Lable& l, int32_t v);
    void vFillBack();
};

class C_TickTitle : public C_SpreadPanel {
public:
    C_TickTitle();
    ~C_TickTitle() override;
    C_TickTitle(const C_TickTitle&) = delete;
    C_TickTitle& operator=(const C_TickTitle&) = delete;

    void vBind(const T_StockInfoKeys& tKey);
    void vSetFontSize(int iSize);
    void vRedraw();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    void vSetName();
    void vPlaceName(int32_t x, int32_t y, int32_t w, int32_t h);
    void vShowCursorTick();
    void vShowTime(int32_t iTime);
    void vShowTickPrice(int32_t iPrice);
    void vShowVolume(int32_t iVolume);
    bool bHitMark(const N_GUI::T_GuiEvent* pEvent);

    std::unique_ptr<N_GUI::N_Controls::C_KivMark> m_pMark;
    enum { L_NAME, L_TIME, L_PRICE, L_VOLUME, L_COUNT };
    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, L_COUNT> m_apLabel;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    bool m_bMarkHit = false;
    int m_iCursorTick = -1;
    bool m_bMarquee = false;
    char m_szName[30] = "";
};

class C_TickBest5 : public C_SpreadPanel {
public:
    C_TickBest5();
    ~C_TickBest5() override;
    C_TickBest5(const C_TickBest5&) = delete;
    C_TickBest5& operator=(const C_TickBest5&) = delete;

    void vBind(const T_StockInfoKeys& tKey);
    void vSetFontSize(int iSize);
    void vRedraw();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    void vInitStyles();
    void vDrawHeaders();
    void vUpdateLevel(int iLevel, bool bForce);

    // Headers (bid, its volume, ask, its volume), then five of each column.
    enum { H_BID, H_BIDVOL, H_ASK, H_ASKVOL, V_BID = 4, V_BIDVOL = 9, V_ASK = 14, V_ASKVOL = 19, L_COUNT = 24 };
    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, L_COUNT> m_apLabel;
    N_GUI::N_Controls::C_Lable& rCell(int iColumn, int iLevel) { return *m_apLabel[size_t(iColumn + iLevel - 1)]; }
};

class C_TickCurStatus : public C_SpreadPanel {
public:
    C_TickCurStatus();
    ~C_TickCurStatus() override;
    C_TickCurStatus(const C_TickCurStatus&) = delete;
    C_TickCurStatus& operator=(const C_TickCurStatus&) = delete;

    void vBind(const T_StockInfoKeys& tKey);
    void vSetFontSize(int iSize);
    void vRedraw();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    void vInitStyles();
    void vDrawCaptions();
    void vUpdateValues(bool bForce);

    // 漲停 跌停 成交 漲跌 總量 / 開盤 最高 最低 昨收 未平
    enum { P_UP, P_DOWN, P_PRICE, P_CHANGE, P_VOLUME, P_OPEN, P_HIGH, P_LOW, P_REFERENCE, P_OPEN_INTEREST, P_COUNT };
    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, 2 * P_COUNT> m_apLabel;
    N_GUI::N_Controls::C_Lable& rCaption(int i) { return *m_apLabel[size_t(i)]; }
    N_GUI::N_Controls::C_Lable& rValue(int i) { return *m_apLabel[size_t(P_COUNT + i)]; }

private:
    void vPriceStep(int iPart, int iField, bool bForce);
};

class C_TickOther : public C_SpreadPanel {
public:
    static constexpr int kRows = 16;

    C_TickOther();
    ~C_TickOther() override;
    C_TickOther(const C_TickOther&) = delete;
    C_TickOther& operator=(const C_TickOther&) = delete;

    void vBind(const T_StockInfoKeys& tKey);
    void vSetFontSize(int iSize);
    void vRedraw();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    void vInitStyles();
    void vDrawCaptions();
    void vUpdateValues(bool bForce);
    // Row 13 over the tick list; its ratio (0 without inner volume).
    float fOuterInnerRatio();

    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, 2 * kRows> m_apLabel;
    N_GUI::N_Controls::C_Lable& rCaption(int i) { return *m_apLabel[size_t(i)]; }
    N_GUI::N_Controls::C_Lable& rValue(int i) { return *m_apLabel[size_t(kRows + i)]; }
    // How many tick walks ran (a full redraw or new ticks).
    int m_iTickWalks = 0;

private:
    void vSet(int iRow, const std::string& s, int iColour);
};

}  // namespace N_PriceSpreadTick
