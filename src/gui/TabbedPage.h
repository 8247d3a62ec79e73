// The tabbed page: a strip of tabs along the top or down the side, one of
// them current.
#pragma once

#include "gui/Lable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_GUI {
namespace N_Controls {

struct T_Rect4 {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool bHit(int32_t px, int32_t py) const { return w > 0 && h > 0 && px >= x && px < x + w && py >= y && py < y + h; }
};

struct T_Tab {
    T_Rect4 tRect;
    T_Rect4 tCorner;
    C_Lable tLabel;
    std::string sTitle;
    uint8_t bSelected = 0;
    uint8_t bPlaced = 0;  // laid out inside the strip
};

class C_TabbedPage : public C_Control {
public:
    C_TabbedPage();
    ~C_TabbedPage() override;

    void vSetStyle(const std::string& sWord);
    void vAddPage(const std::string& sTitle);
    void vClearPages();
    void vSelectPage(int32_t iIndex);
    int32_t iCurrentPage() const;
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vLayout();
    // The title as a label of that width shows it.
    static std::string sFitTitle(const std::string& sTitle, int32_t iLabelWidth, int32_t iFontSize);

    std::vector<std::unique_ptr<T_Tab>> m_vTabs;
    T_Rect4 m_tStrip;
    int32_t m_iFontSize = 20;
    int32_t m_iHoverTab = -1;
    int32_t m_iFixedLen = 6;
    uint8_t m_bDirty = 1;
    uint8_t m_bVertical = 0;
    uint8_t m_bPart = 0;
    uint8_t m_bFixedLen = 0;
    T_Rect4 m_tPage;

private:
    void vDrawTab(T_Tab& t);
    void vFillCorner(const T_Tab& t, int iColor);
    int32_t iTabAt(int32_t x, int32_t y) const;
    static void vOnButtonDown(void* pData, T_GuiEvent* pEvent);
    static void vOnMouseMove(void* pData, T_GuiEvent* pEvent);
};

}  // namespace N_Controls
}  // namespace N_GUI
