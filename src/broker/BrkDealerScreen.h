#pragma once
// The dealer ranking (screen 214) on the broker ranking frame: what the
// securities dealers bought and sold of every stock of a market over a
// range of days, ranked in the frame's two mirrored grids. Its keys, menus,
// sort, title cursor and print differ from the broker picks ranking where
// noted; everything else is the frame's.
#include "broker/BrkDealerData.h"
#include "broker/BrkStkPrint.h"
#include "broker/BrkStkScreen.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct T_Shuttle;

namespace N_BRKDEALER {

// The dealer's broker id; read as a hexadecimal number it is 2457.
constexpr const char* kDealerBrokerId = "999";
constexpr const char* kDealerName = "自營商";

// The two grids' row sources with the dealer's column items.
class C_DataLith : public N_BRKBRK::C_DataLith {
public:
    explicit C_DataLith(C_BrkDEALERData* p);
};
class C_DataRight : public N_BRKBRK::C_DataRight {
public:
    explicit C_DataRight(C_BrkDEALERData* p);
};

// The printout: the frame's lines, the lots as "%7.0f" of the dealers' lots
// (the screen cuts them, the paper rounds them: 2.7 lots print as 3),
// "差額" as "%7.0f" and 26 "─" after the half-screen rules' junction.
class C_BrkDLRPrn : public N_BRKBRK::C_BrkStkPrn {
public:
    C_BrkDLRPrn(const std::vector<std::string>* pRows, const std::map<std::string, T_BrkStkRecord>* pStocks,
                const std::map<std::string, std::string>* pNames);
};

class C_BrkDealerScreen : public N_BRKBRK::C_BrkStkScreen {
public:
    C_BrkDealerScreen();

    // Computes and lays out from the shuttle's broker date range; false
    // without a shuttle.
    bool bSetup(T_Shuttle* pNav, int iMarketKind);
    int32_t iOnKey(int32_t c) override;
    int32_t iOnMouse(int32_t c, int32_t x, int32_t y) override;
    int iSwapTitleStart(N_GUI::N_Controls::C_GridView& rFocused, N_GUI::N_Controls::C_GridView& rOther) override;
    void iSortBy(const std::string& sColumn) override;
    std::string sMenuText() const override;
    // The right button's menu: "返回" and "功能查詢鍵".
    static std::string sMouseMenuText();

    C_BrkDEALERData& m_rDealer;

protected:
    bool bAskDateRange(T_Shuttle& nav) override;
    void vCompute(const char* pszStart, const char* pszEnd) override;
    std::unique_ptr<N_BRKBRK::C_BrkStkPrn> pNewPrinter() override;
};

// The screen entry: the next screen code (102 without a date range).
int iBrkDealerMain(T_Shuttle& nav, int iMarketKind);

}  // namespace N_BRKDEALER
