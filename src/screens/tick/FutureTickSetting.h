#pragma once
// The futures tick trend screen's settings: its two areas' chart options,
// kinds, list values and commodities, and the screen's layout, kept in the
// typed data set RT_TTICK.SET of the window's settings folder.
#include "foundation/StockInfoKeys.h"

#include <cstdint>

class C_DataSet;

struct T_TickChartOption {
    int32_t iTickChartStyle = 0;  // 0 自動寬度, 3 交易盤寬度
    int32_t iTickChartViewBlockNumber = 0;
    uint8_t bShowData2 = 0;
    uint8_t bUpDownLimitScaleY = 0;  // pane 0 scaled by the limit prices
    int32_t iSecondChartStyle = 0;   // the lower pane's item, 0..8
    int32_t iData2Style = 0;         // 0 off, 1 two trade prices, 2 trade price and average
};

struct T_TTickSetting {
    T_TickChartOption atOption[2];
    int32_t aiFunctionType[2] = {};  // the area kind
    uint8_t cLowerFlag = 15;         // the frame's lower-strip flags
    int32_t iScreenNumber = 0;       // 0 one area, 1 two
    int32_t iActiveScreen = 0;
    int32_t aiMergeTime[2] = {60, 60};
    int32_t aiScreenCursor[2] = {};
    int32_t alCursorTickTime[2] = {};
    uint8_t abChartToStripFlag[2] = {};  // SPACE leads to the strip list, not the tick list
    T_StockInfoKeys atKey[2];            // month, index and route; the rest 0
    uint8_t abMultipleTickFlag[2] = {};  // two-day ticks
    uint8_t bIsShowInventTitle = 1;      // the derived best bid/ask row instead of the level sums
};

// The table names of the file.
inline constexpr const char* kTTickChartTable = "Tick走勢使用環境變數";
inline constexpr const char* kTTickAreaTable = "多工設定";
inline constexpr const char* kTTickCommonTable = "共用設定";
inline constexpr const char* kTTickSettingFile = "RT_TTICK.SET";

// Reads the set into the record (rows in order: area 0, then area 1; the
// common table's first row). An area without a row takes the defaults
// (its key stays), a common table without a row gives cLowerFlag 5; a
// missing table is created with its new rows. The set is written back
// every time. Always true. The record never takes a strip period other
// than 1, 2, 3, 5, 10, 15, 30 or 60 (60 instead), nor an active area that
// is not shown (0 instead); the file keeps what it holds.
bool bLoadTTickSetting(T_TTickSetting& r);
// Writes the record into the file's tables (adding absent tables, columns
// and rows, keeping everything else); nothing while a layout reload holds
// the settings (false then).
bool bSaveTTickSetting(const T_TTickSetting& r);

// The same on a data set in memory (no file).
void vReadTTickSetting(C_DataSet& ds, T_TTickSetting& r);
void vWriteTTickSetting(C_DataSet& ds, const T_TTickSetting& r);
