#pragma once
// The three data sources of the self-select group settings screen's tables:
// the list being edited (C_SelectedBlock), the kinds of the chosen market
// (C_KindBlock) and the stocks of the chosen kind (C_StockBlock), over
// vectors of item values the screen owns; and T_ViewBlock, which ties a
// block to its table view and the frame drawn around it.
//
// Items: a row of the stock name table, or in emerging-stock mode (the mode
// byte 31) the code word of an emerging stock (kind 112); in the kind list
// a category index, or as the only item -p: the stocks whose code begins
// with the two digits p ("%d類股").
#include "lists/TableView.h"
#include "lists/UserListModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_StockBlocks {

constexpr uint8_t kEmergingMode = 31;

class R_DataBlock : public C_DateBlocks {
public:
    R_DataBlock(N_GridViewSetSelf::I_UserListSources& rSources, const std::vector<int>* pItems, const uint8_t* pMode,
                const bool* pEmerging);
    virtual ~R_DataBlock() = default;

    int iGetCount() override;
    void vDrawCursorItem(int iItem, int x, int y, int iRow, int iColumn) override;
    void vDrawNormalItem(int iItem, int x, int y, int iRow, int iColumn) override;
    void vDrawInactiveItem(int iItem, int x, int y, int iRow, int iColumn) override;
    int iGetColumnWidth(int) override { return m_iColumnWidth; }
    int iGetRowHeight(int) override { return m_iRowHeight; }
    virtual void vRecomputeWidth() {}
    virtual int iGetItem(int iIndex);

    int m_iColumnWidth = 0;
    int m_iRowHeight = 0;
    const std::vector<int>* m_pItems;
    const uint8_t* m_pMode;
    const bool* m_pEmerging;

protected:
    bool bEmergingMode() const { return m_pMode && *m_pMode == kEmergingMode; }
    // Fills the cell in the form's colour, then the block's texts.
    void vDrawForm(int iItem, int x, int y, int iFill);
    virtual void vDrawTexts(int iItem, int x, int y) = 0;
    // Whether the block draws anything at all.
    virtual bool bDrawsAnything() { return true; }
    // Texts at the cell's corner; a second one after the first and a space.
    void vText(int x, int y, const std::string& s, int iColor);
    void vSecondText(int x, int y, const std::string& sFirst, const std::string& s, int iColor);
    // The code of a row in its display form, and its name.
    std::string sRowCode(int iRow);
    std::string sRowName(int iRow);
    int iRowMarket(int iRow);

    N_GridViewSetSelf::I_UserListSources& m_rSources;
};

class C_SelectedBlock : public R_DataBlock {
public:
    using R_DataBlock::R_DataBlock;
    C_SelectedBlock(N_GridViewSetSelf::I_UserListSources& rSources, const std::vector<int>* pItems,
                    const uint8_t* pMode, const bool* pEmerging, int iFontSize);
    // The items and the empty cell where a new one is appended.
    int iGetCount() override;

protected:
    void vDrawTexts(int iItem, int x, int y) override;
    bool bDrawsAnything() override;
};

class C_StockBlock : public R_DataBlock {
public:
    using R_DataBlock::R_DataBlock;
    void vRecomputeWidth() override;

protected:
    void vDrawTexts(int iItem, int x, int y) override;
};

// A kind item below 0 is the code-prefix group "-item類股"; the group of
// prefix 00 is this one.
constexpr int kPrefixGroupZero = -0x7FFFFFFF;

class C_KindBlock : public R_DataBlock {
public:
    using R_DataBlock::R_DataBlock;
    void vRecomputeWidth() override;

protected:
    void vDrawTexts(int iItem, int x, int y) override;
    bool bDrawsAnything() override { return !bEmergingMode(); }
};

// A view, its block and the frame around it (screen pixels).
struct T_ViewBlock {
    R_DataBlock* pBlock = nullptr;   // not owned
    std::unique_ptr<C_TableView> pView;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    C_TableView* pCreateView(int iX1, int iY1, int iX2, int iY2);
    void vReset();
    void vRedraw();
};

// The shown form of a stored code (at most 9 bytes): the "." form of an
// index code, else the letter form undone.
std::string sDisplayCode(const std::string& sCode);

}  // namespace N_StockBlocks
