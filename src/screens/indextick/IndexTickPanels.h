#pragma once
// The title strip and the current-status panel around the index tick
// charts: screen 492 (international indexes, NationalTick) and screen 542
// (Taiwan market and sector indexes, N_STKIDXTick). The twins share one
// implementation; the screen kind chooses how the commodity is named, the
// tick fields, the time display and the amount scaling.
#include "gui/Control.h"
#include "screens/tick/TickFieldAccess.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

struct T_NameID;
namespace N_GUI::N_Controls {
class C_Lable;
class C_KivMark;
}  // namespace N_GUI::N_Controls

// The value with its last `decimals` digits as compact digits (no point),
// zero-padded to decimals + 1 digits; the colour: 15 equal to the
// reference, 12 above, 11 below.
std::string szFormatPrice(int64_t iValue, int64_t iReference, int iDecimals, int& iColor);
// "%f" of the amount, its fraction without trailing zeros as compact digits
// (nothing after the integer part when the fraction is 0). The text is
// bounded: a huge double prints as it is, without a fraction to cut.
std::string sAmountText(double dValue);
// The change percentage ("+%.2f%%" above 0, else "%.2f%%") with its two
// decimals as compact digits in the place of the point.
std::string sPercentText(double dPercent, bool bPositive);
// The calendar time of a world-index tick time, a seconds count of the
// market clock: split as the program splits those counts (the market's wall
// clock, whatever zone the machine runs in), weekday and day of the year
// filled in.
struct tm tmOfSecondsCount(int64_t llCount);

namespace N_IndexTick {

enum E_Screen { S_NATIONAL = 492, S_TAIWAN = 542 };

class C_TickTitleBase : public N_GUI::C_Control {
public:
    explicit C_TickTitleBase(E_Screen eScreen);
    ~C_TickTitleBase() override;
    C_TickTitleBase(const C_TickTitleBase&) = delete;
    C_TickTitleBase& operator=(const C_TickTitleBase&) = delete;

    void vBind(const T_NameID& tNameID, const std::string& sDayMode);
    void vBind(const T_StockInfoKeys& tKey, const std::string& sDayMode);
    void vSetFontSize(int iSize);
    void vSetCursor(int i);
    void vOnTickUpdate();
    void vShowCursorTick();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    void vShowAmount(double dValue);

    E_Screen m_eScreen;
    T_TickSource m_tSource;
    std::unique_ptr<N_GUI::N_Controls::C_KivMark> m_pMark;
    enum { L_NAME, L_DATE, L_TIME, L_PRICE, L_AMOUNT, L_COUNT };
    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, L_COUNT> m_apLabel;
    int m_iFontSize = 16;
    int m_iCursor = -1;
    int64_t m_iReference = 0;
    int m_iDecimals = 0;
    uint8_t m_bVolume = 0;
    int m_iLastTick = -1;

private:
    void vAfterBind(const std::string& sDayMode);
    void vReadReference(bool bAlways);
};

class C_TickCurStatusBase : public N_GUI::C_Control {
public:
    explicit C_TickCurStatusBase(E_Screen eScreen);
    ~C_TickCurStatusBase() override;
    C_TickCurStatusBase(const C_TickCurStatusBase&) = delete;
    C_TickCurStatusBase& operator=(const C_TickCurStatusBase&) = delete;

    void vBind(const T_NameID& tNameID);
    void vBind(const T_StockInfoKeys& tKey);
    void vSetFontSize(int iSize);
    void vUpdate(bool bFull);
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vShowAmount(double dValue);

    E_Screen m_eScreen;
    T_TickSource m_tSource;
    // Caption and value of 昨收, 開盤, 最高, 最低, 成交, 金額, 漲跌, 漲跌幅.
    enum { P_REFERENCE, P_OPEN, P_HIGH, P_LOW, P_LAST, P_AMOUNT, P_CHANGE, P_PERCENT, P_COUNT };
    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, 2 * P_COUNT> m_apLabel;
    N_GUI::N_Controls::C_Lable& rCaption(int i) { return *m_apLabel[size_t(2 * i)]; }
    N_GUI::N_Controls::C_Lable& rValue(int i) { return *m_apLabel[size_t(2 * i + 1)]; }
    int m_iFontSize = 16;
    int64_t m_iReference = 0;
    int m_iDecimals = 0;
    uint8_t m_bVolume = 0;

    // The 金額 value as the panel shows it (scaled for the screen).
    double dPanelAmount();

private:
    void vAfterBind();
    void vPriceLabel(int iPart, int iField);
    bool bChanged(int iField, bool bFull);
};

}  // namespace N_IndexTick

namespace NationalTick {
class C_TickTitle : public N_IndexTick::C_TickTitleBase {
public:
    C_TickTitle() : C_TickTitleBase(N_IndexTick::S_NATIONAL) {}
};
class C_TickCurStatus : public N_IndexTick::C_TickCurStatusBase {
public:
    C_TickCurStatus() : C_TickCurStatusBase(N_IndexTick::S_NATIONAL) {}
};
}  // namespace NationalTick

namespace N_STKIDXTick {
class C_TickTitle : public N_IndexTick::C_TickTitleBase {
public:
    C_TickTitle() : C_TickTitleBase(N_IndexTick::S_TAIWAN) {}
};
class C_TickCurStatus : public N_IndexTick::C_TickCurStatusBase {
public:
    C_TickCurStatus() : C_TickCurStatusBase(N_IndexTick::S_TAIWAN) {}
};
}  // namespace N_STKIDXTick
