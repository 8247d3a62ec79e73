// The choose-one-stock window: a tall list of every stock of the name
// table (code and name per line) with a search line under it; typing
// narrows the list, ENTER or a double click takes the row.
#pragma once

#include "foundation/StockInfoKeys.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/ListBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace N_GUI {

// One record of the stock name table as this window reads it.
struct T_ChooseRecord {
    int32_t iKind = 0;        // kind byte
    int32_t iCodeWord = 0;    // 16-bit code word
    std::string sCode;
    std::string sShortName;
    std::string sFullName;
};

// What the window needs of the name table, the display forms of codes, the
// commodity registry and the locator; the name-table code installs it.
class I_ChooseStockSource {
public:
    virtual ~I_ChooseStockSource() = default;
    virtual bool bNameTableLoaded() = 0;
    virtual int32_t iRecordCount() = 0;
    virtual bool bGetRecord(int32_t i, T_ChooseRecord& tOut) = 0;
    // The commodities of the registry's further group: code and name.
    virtual std::vector<std::pair<std::string, std::string>> vRegistryOther() = 0;
    // Sets the locator from an old kind and a code word and answers its code text.
    virtual std::string sSetLocator(T_CommodityLocator& tLocator, int32_t iKind, int32_t iCodeWord) = 0;
};
// Null restores the built-in stand-in: no name table (traced once).
void vSetChooseStockSource(I_ChooseStockSource* p);

// The display form of a stock code: ".10..", ".40..", ".70..", ".90.." for
// codes that begin so, else a leading "B-", "E-", "H-", "J-" becomes "10",
// "40", "70", "90".
std::string sDisplayStockCode(const std::string& sCode);

struct T_ChooseRow {
    std::string sDisplay;
    std::string sSearch;
    int32_t iKind = 0;
    int32_t iCodeWord = 0;
};

class C_ChooseOneStockDialog : public C_Control {
public:
    C_ChooseOneStockDialog();
    ~C_ChooseOneStockDialog() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(T_GuiEvent* pEvent) override;
    void vDraw() override;
    void vCollectRows();
    void vBuildList();
    void vTakeRow();
    const std::string& sGetChoice() const { return m_sChoice; }

    T_CommodityLocator m_tChosen;
    N_Controls::C_ListBox m_oList;
    N_Controls::C_EditBox m_oEdit;
    std::vector<T_ChooseRow> m_vRows;
    std::vector<int32_t> m_vShown;
    uint8_t m_bChosen = 0;
    uint8_t m_bWithIndexes = 0;
    uint8_t m_bWithRegistry = 0;
    std::string m_sChoice;

private:
    static void vOnListDoubleClick(void* pData, T_GuiEvent* pEvent);
    static void vOnListWheel(void* pData, T_GuiEvent* pEvent);
    static void vOnEditChanged(void* pData, T_GuiEvent* pEvent);
};

struct T_ChooseOneStockHolder {
    T_ChooseOneStockHolder();
    bool bRun();
    std::string sGetChoice() const { return m_bValid ? m_pDialog->sGetChoice() : std::string(); }

    std::unique_ptr<C_ChooseOneStockDialog> m_pDialog;
    uint8_t m_bValid = 0;
};

}  // namespace N_GUI
