#pragma once
// Two process-wide reference stores for the screens: the international
// daily data (the last daily quote and full name of every international
// stock or index, kind 464, and raw material, kind 480, with the aliases
// that name the international markets) from CUR_IMD.DAT or CUR_OIMD.DAT,
// and the currency table (trading unit and currency of every commodity not
// traded in 1000 shares of TWD) from CVS_EINF.DAT. Both are read from the
// data root. A load builds the new content aside and swaps it in under a
// lock: readers on other threads see the old content or the new one.
#include "foundation/IdText.h"
#include "foundation/StockInfoKeys.h"

#include <map>
#include <string>
#include <vector>

constexpr int kIntlStocks = 464;     // table "ISTKDLYData", IDs "market;code"
constexpr int kIntlMaterials = 480;  // table "MTDLYData"

struct T_IntlDailyRecord {
    std::string sName;  // FULLNAME
    float fOpen = 0, fHigh = 0, fLow = 0, fClose = 0, fVolume = 0, fCount = 0, fValue = 0, fPE = 0;
};

// An international code is a T_IdText: its id the kind (464 or 480), its
// text the ID; its text form "%d,%s".

struct T_UnitCurrency {
    int iUnit = 1000;
    std::string sCurrency = "TWD";
};

// Adds the IDs that are new; those already held keep their values.
void vLoadIntlDailyData();
// International code text ("464,...") to display name: the alias of the
// ID's market part and "-" before the name (stocks), or the name alone.
void vBuildIntlMarketMap(std::map<std::string, std::string>& mOut, bool bStocks);
bool vListIntlCodes(std::vector<T_IdText>& vOut, bool bStocks);
bool bGetIntlDailyRecord(const T_IdText& tCode, T_IntlDailyRecord& rOut);
// An ID with ";" is looked up among the stocks, any other among the materials.
bool bParseIntlCode(const std::string& sID, T_IdText& tOut);
int iGetIntlKindOfTable(const std::string& sTable);

T_UnitCurrency GetStockUnitCurrency(const std::string& sCode);
// Whether the table holds the code of the commodity of a key.
bool bHasCurrencyEntry(const T_StockInfoKeys& tKey);
bool bCurrencyTableLoaded();
void vReloadCurrencyTable();
void vInitCurrencyTable();

// Both stores empty again (tests).
void vResetIntlDailyData();
