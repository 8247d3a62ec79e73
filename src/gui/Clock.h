// Small display controls: the clock (the market clock, redrawn every second),
// the product mark, the progress bar and the marquee (a text scrolling
// leftwards through a one-row box).
#pragma once

#include "display/TextOut.h"
#include "gui/Control.h"
#include "gui/TextDocument.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_GUI {
namespace N_Controls {

class C_Clock : public C_Control {
public:
    C_Clock();
    ~C_Clock() override;
    void vSetFontSize(int iSize);
    void vDraw() override;
    // "%2d:%02d:%02d" of the market clock: the local time moved by the
    // offset source's seconds (none set: the local time).
    static std::string sTimeText();
    // The seconds the market clock runs ahead of the local time (the quote
    // server's calibration), set by the program; null for none.
    static void vSetOffsetSource(int32_t (*pfnOffset)());

    std::unique_ptr<C_TextPen> m_pPen;
    int32_t m_iBkColor = 1;
    int32_t m_iBkColorKind = 0;

private:
    static void vOnTimer(C_Control* p, T_GuiEvent* pEvent);
};

class C_KivMark : public C_Control {
public:
    C_KivMark();
    void vDraw() override;
    std::unique_ptr<C_TextPen> m_pPen;
};

class C_ProgressBar : public C_Control {
public:
    C_ProgressBar();
    ~C_ProgressBar() override;
    void vDraw() override;
    void vSetFontSize(int iSize);

    std::unique_ptr<C_TextPen> m_pPen;
    int32_t m_iBkColor = 0;
    int32_t m_iBkColorKind = 0;
    int32_t m_iBarColor = 1;
    int32_t m_iBarColorKind = 0;
    int32_t m_iTotal = 0;
    int32_t m_iDone = 0;
    uint8_t m_bDirty = 0;

private:
    static void vOnTimer(C_Control* p, T_GuiEvent* pEvent);
};

class C_Marquee : public C_Control {
public:
    C_Marquee();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vSetFontSize(int iSize);
    void vSetColors(int32_t iText, int32_t iTextKind, int32_t iBk, int32_t iBkKind);
    void vSetTextColor(int32_t iText, int32_t iTextKind);
    void vSetText(const std::string& sText);
    // One step of the scroll (the timer's callback).
    void vTick();
    // The scrolling string vSetText built.
    std::string sScrollText() const;

    uint8_t m_bReady = 0;
    std::unique_ptr<T_TextLine> m_pCells;
    int32_t m_iStep = 1;
    int32_t m_iPeriod = 54;
    int32_t m_iMode = 2;
    int32_t m_iTextColor = 15;
    int32_t m_iTextColorKind = 0;
    int32_t m_iBkColor = 0;
    int32_t m_iBkColorKind = 0;
    std::unique_ptr<C_TextPen> m_pPen;
    int32_t m_iCellWidth = 0;
    int32_t m_iFontSize = 0;
    int32_t m_iLastColX = 0;
    int32_t m_iRemain = 0;
    int32_t m_iNext = 0;

private:
    void vWriteCells(int32_t iFrom, int32_t iCount, int32_t x);
    static void vOnTimer(C_Control* p, T_GuiEvent* pEvent);
};

}  // namespace N_Controls
}  // namespace N_GUI
