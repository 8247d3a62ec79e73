#pragma once
// The small modal dialogs of the alarm editor: the list picker, the
// commodity kind dialog that makes a commodity selector text, and the
// group-name dialog.
//
// A commodity selector text names what a condition watches by its first
// character: "0" + a commodity code, "1" + a category name, "2所有上市股" or
// "2所有上櫃股", "3自選股n" or "3潛力股n" (n 1-9 or 0).
#include "gui/Control.h"
#include "gui/KeyInDialog.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <string>

struct T_NameCategory;

namespace N_TarnAlarm {

// What the commodity dialog opens; the default goes to the choose-one-stock
// window, the sector chooser and the name table. Tests put in their own.
class I_CommodityChoosers {
public:
    virtual ~I_CommodityChoosers() = default;
    // sFirst, when not empty, is typed into the code entry first.
    virtual bool bChooseOneStock(const std::string& sFirst, std::string& sCode) = 0;
    // As iChooseKind: 0 nothing, 1, 7 or 8 a category (its row in iRow),
    // 301 + n a user sector.
    virtual int32_t iChooseKind(int32_t& iRow) = 0;
    // The category record of a row; null when there is none.
    virtual const T_NameCategory* pGetCategory(int32_t iRow) = 0;
};
void vSetCommodityChoosers(I_CommodityChoosers* p);  // null: the default
I_CommodityChoosers& rCommodityChoosers();

// The whole name of a category record: the text after its number, up to 37
// bytes (a full name runs on into the fields after it).
std::string sCategoryRecordName(const T_NameCategory& tCategory);

// Rows and columns of a list picker of n items whose longest text has
// iLongest bytes, on a screen of iScreenW x iScreenH with font size h.
struct T_PickerSize {
    int32_t iRows = 1;
    int32_t iColumns = 1;
};
T_PickerSize tPickerSize(int32_t n, int32_t iLongest, int32_t iScreenW, int32_t iScreenH, int32_t h);

class C_SelectSomethingBox : public N_GUI::C_Control {
public:
    C_SelectSomethingBox();
    ~C_SelectSomethingBox() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    virtual int32_t iDoModal();

    void vAddItem(const std::string& sText);
    // Sizes and centres the box on the calling thread's screen.
    void vPlace();

    N_GUI::N_Controls::C_ListBox m_oList;
    uint8_t m_bDone = 0;
};

class C_SelectCommodityDialog : public N_GUI::C_Control {
public:
    C_SelectCommodityDialog();
    ~C_SelectCommodityDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}
    void vDraw() override;
    virtual int32_t iDoModal();

    // Acts on the row under the cursor; cFirst (when not 0) is typed into
    // the stock chooser first. Callable without a modal run.
    void vChooseKind(char cFirst = 0);
    const std::string& sGetSelector() const { return m_sSelector; }

    N_GUI::N_Controls::C_ListBox m_oList;
    std::string m_sSelector;
    uint8_t m_bDone = 0;
};

class C_GroupInfoDialog : public N_DialogBoxes::C_KeyInDialog {
public:
    C_GroupInfoDialog();
    ~C_GroupInfoDialog() override;
    void vOnKey(N_GUI::T_GuiEvent*) override {}

protected:
    int32_t iDialogUnit() override;
};

}  // namespace N_TarnAlarm
