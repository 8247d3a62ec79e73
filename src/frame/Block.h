#pragma once
// The blocks of the older list screens: small objects that own a pixel
// rectangle (both corners included) and draw themselves: an info line, a
// column title and a display cell.
#include "frame/QuoTitle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace N_Frame {

// One row of a list screen's data source.
class I_Stock_Info {
public:
    virtual ~I_Stock_Info() = default;
    // The text (text columns) or the value (number columns) of a column id;
    // the colour word: text colour in the high byte, background in the low.
    virtual int iColumnValue(int iId, std::string& sText, int32_t& lValue) = 0;
    virtual bool bColumnChanged(int iId) = 0;
    virtual int iColumnDecimals(int iId) = 0;
    virtual void vResetChangeMarks() = 0;
    virtual int iReserved() { return 0; }
};

using PFN_BlockTextOut = void (*)(int x, int y, std::string_view sText, uint32_t dwColor, int, int);

class C_Block {
public:
    virtual ~C_Block() = default;
    virtual void vDraw() {}
    virtual bool bReady() { return true; }

    void vSetRect(int x1, int y1, int x2, int y2);
    int iLeft() const { return static_cast<int16_t>(m_uTopLeft & 0xFFFF); }
    int iTop() const { return static_cast<int16_t>(m_uTopLeft >> 16); }
    int iRight() const { return static_cast<int16_t>(m_uBottomRight & 0xFFFF); }
    int iBottom() const { return static_cast<int16_t>(m_uBottomRight >> 16); }
    bool bContains(int x, int y) const { return x >= iLeft() && x <= iRight() && y >= iTop() && y <= iBottom(); }

    uint32_t m_uTopLeft = 0;
    uint32_t m_uBottomRight = 0;
};

class C_FontBlock : public C_Block {
public:
    void vText(int x, int y, std::string_view s, int iColor) const;

    int m_iCharWidth = 8;
    int m_iCharHeight = 16;
    PFN_BlockTextOut m_pfnTextOut = nullptr;  // null: the second font
};

class C_InfoBlock : public C_Block {
public:
    void vDraw() override;
    void vShowText(const std::string& sText);

    std::string m_sText;
    int m_iColour = 15;
    int m_iBackColour = 1;
    PFN_BlockTextOut m_pfnTextOut = nullptr;
};

class C_TitleBlock : public C_FontBlock {
public:
    void vDraw() override;
    // The right edge, -1 without an item.
    int iPlace(int x, int y);

    const T_TitleItem* m_pItem = nullptr;
    bool m_bSelected = false;
};

class C_QuoViewStock : public C_FontBlock {
public:
    I_Stock_Info* m_pRow = nullptr;
};

class C_DisplayBlock : public C_FontBlock {
public:
    void vDraw() override;

    C_TitleBlock* m_pTitle = nullptr;
    C_QuoViewStock* m_pRow = nullptr;
    int m_iColour = 14;
    int m_iBackColour = 0;
    int m_iFlash = 0;
    bool m_bMark = false;
};

// A number cell's text: mode 0 plain, 1 signed, 2 percent; the last d
// characters are compact digits; cut to the width (percent: width - 1 and "%").
std::string sQuoNumberText(int32_t lValue, int iDecimals, int iMode, int iWidth);

}  // namespace N_Frame
