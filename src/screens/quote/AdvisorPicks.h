#pragma once
// Screen 475, the advisor picks page: one pick list in a grid with live
// prices and volumes, three alarm thresholds per stock (price above, price
// below, volume above; a crossed row turns grey) and a remark. The list is
// one of the three user pick files "SELECT0.Q01" ... "SELECT2.Q01" or an
// advisor's list ".\NEWS\%04X.Q01" that the news service stores and
// announces on "更新精選報價"; the choice is kept in the window's
// SETTING.DAT (Alt+N chooses).
#include "foundation/DataSet.h"
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"
#include "kernel/CurStatus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;

namespace N_AdvisorPicks {

// What the cells read of a pick's commodity.
struct T_PickLive {
    bool bValid = false;
    int32_t iDecimals = 2;
    int32_t lRef = 0, lPrice = 0, lUpLimit = 0, lDownLimit = 0, lTickVolume = 0, lVolume = 0;
    std::string sName;
    T_StockInfoKeys tKey;
};

// One pick.
struct T_PickRow {
    std::string sCode;
    bool bHasCommodity = false;
    N_ApKernel::C_CurStatus oCur;
    // Layout indexes of 小數位數, 參考價, 成交價, 委買價一, 委賣價一, 漲停價,
    // 跌停價, then 現成交量, 總成交量 and 名稱; -1 until looked up.
    int32_t aiIndex[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t iFillColour = 0;
    int32_t iFillPattern = 0;
    int32_t lPriceAbove = 0, lPriceBelow = 0, lVolumeAbove = 0;
    std::string sRemark;
    bool bAlarm = false;
    // The values of the changed tests when they last ran.
    int32_t lSeenPrice = 0, lSeenTick = 0, lSeenVolume = 0;
    T_StockInfoKeys tKey;
};

// A threshold text in units of 10^-iDecimals: "12.35" with 2 is 1235,
// "500.5" with 0 is 501. A text that is no number, negative, or beyond the
// int32 range is 0 (no alarm).
int32_t lThresholdOf(const std::string& sText, int32_t iDecimals);
// The alarm test over the live price and volume (strict comparisons).
bool bPickAlarmHit(const T_PickRow& r, int32_t lPrice, int32_t lVolume);

// The file of a source: "SELECT%d.Q01" in the first window's folder for ids
// 0-2, ".\NEWS\%04X.Q01" for the others.
std::string sPicksFileName(uint16_t wSource);
// Empties the data set and reads the source's pick file into it (Base64,
// then LZO blocks, then one data set, each bounded); a missing, damaged or
// over-long file leaves it empty (traced).
void vReadPicksFile(C_DataSet& set, uint16_t wSource);
// The same over a file's bytes.
bool bDecodePicks(const std::string& sFileBytes, C_DataSet& set);
// The bytes of a pick file for a data set (the writer's side, for the
// news service's stand-in and the tests).
std::string sEncodePicks(const C_DataSet& set);

// The row source of the grid: the picks in file order.
class C_MyData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    C_MyData();
    ~C_MyData() override;
    // Replaces the rows by the picks of a data set named "20070920".
    void vLoad(const C_DataSet& set);
    bool bIsRowDirty(int32_t iIndex) override;
    void vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iIndex,
                            N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) override;
    bool bIsRowSelectable(int32_t) override { return true; }
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }

    // The live values of a row (false: no commodity). Tests give their own.
    virtual bool bReadLive(T_PickRow& r, T_PickLive& live);
    // The alarm test of a row over its live values.
    bool bAlarmOf(int32_t iIndex);

    std::vector<std::unique_ptr<T_PickRow>> m_vRows;
};

// The offered sources: the three user lists, then the TECHPF entries with an
// id below 1000 or from 2000 on whose days include today (yyyymmdd).
struct T_PickSource {
    uint16_t wId = 0;
    std::string sText;
};
std::vector<T_PickSource> vPickSources(int32_t iToday);
// The right-button menu of the page.
std::string sPicksPopupMenuText();
// The saved choice of the window (source 0 and "精選股" without one).
T_PickSource tSavedPickSource();
bool bSavePickSource(const T_PickSource& t);
// Alt+N: the source list; true when a source was chosen and saved.
bool bChangePicksSource();

// Screen 475 with the calling screen's navigator; the next screen code.
int32_t iAdvisorPicksScreen(C_SHUTTLE* pShuttle);
void vRegisterAdvisorPicksScreen();

}  // namespace N_AdvisorPicks
