#pragma once
// The foot-line subtotal of the one-stock broker ranking: the popup that
// asks for the first N rows or the brokers over X lots, the window's
// "subtotal.cfg" that keeps N and X, and the header-only grid laid over the
// foot line whose column titles show the totals.
#include "broker/BrkOneStkData.h"
#include "gui/Application.h"
#include "gui/GridView.h"

#include <string>

namespace N_BRKONESTK {

// Slot 0 N ("NO="), slot 1 the threshold ("SHEET="), decimal digits.
extern char g_aSubtotalValue[2][14];

// The two slots from the bytes of a subtotal.cfg (CR LF or LF); false when
// not even a first line can be read.
bool bParseSubtotalCfg(const std::string& sBytes, char aSlots[2][14]);
// The file's bytes for the slots: "NO=..." and "SHEET=..." with CR LF.
std::string sSubtotalCfgBytes(const char aSlots[2][14]);
// Fills the slots from the window's subtotal.cfg, writing the defaults 10
// and 1000 when it cannot be read; false when it can neither be read nor
// written.
bool bLoadSubtotalCfg();
void vSaveSubtotalCfg();

// The popup's top left corner for the screen's size and font.
void vSubtotalPopupOrigin(int& x, int& y);
void vDrawSubtotalFrame(int x, int y);
void vDrawSubtotalRow(int x, int y, int iRow, int iColor);
// The chosen row (0 or 1), -1 when left.
int iRunSubtotalLoop(int x, int y);
// The entry of one slot's digits; true when a value was stored.
bool bEditSubtotalValue(int iSlot, int x, int y, int iFirstKey);

// The subtotal grid's row source: no rows, only the binding names.
class C_BottomSubData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    C_BottomSubData();
    void* pGetRow(int32_t) override { return nullptr; }
    int32_t iGetRowCount() override { return 0; }
    class C_Item : public N_GUI::N_Controls::C_GridView::I_Item {
    public:
        explicit C_Item(const char* pszName) : I_Item(pszName) {}
        void vGetCellInfo(void*, N_GUI::N_Controls::T_CellInfo*, bool) override {}
        int m_iSpare = 0;
    };
};

class C_BrkSubtotalBar {
public:
    C_BrkSubtotalBar();
    ~C_BrkSubtotalBar();
    C_BrkSubtotalBar(const C_BrkSubtotalBar&) = delete;
    C_BrkSubtotalBar& operator=(const C_BrkSubtotalBar&) = delete;
    void vSetup();
    void vSetColumns();
    void vShow(const T_BrkStkRecord& r, const T_SubtotalChoice& t);

    N_GUI::N_Controls::C_GridView m_oGrid;
    N_GUI::N_Controls::C_GridView m_oSpare;   // not placed
    C_BottomSubData m_tData;
    N_GUI::C_Application m_oApp;
    int m_iHeight = 24;
};

// The header text of a subtotal column by its binding.
std::string sSubtotalTitle(const std::string& sBinding, const T_BrkStkRecord& r, const T_SubtotalChoice& t,
                           const std::string& sUnchanged);

}  // namespace N_BRKONESTK
