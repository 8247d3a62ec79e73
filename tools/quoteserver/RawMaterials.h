#pragma once
// The simulated market's international stocks and raw materials: a fixed
// list (IDs "code;market" for the stocks, a name for a material), each
// with a day walk over the history's trading days and the trade date.
// The raw-materials kind of the history download serves a day of them as
// "<yyyymmdd>.IMD" (a zlib data set of the tables ISTKDLYData and
// MTDLYData); mkhistory writes their last day as the daily data file
// CUR_IMD.DAT, which lists them for the screens.
#include <cstdint>
#include <string>
#include <vector>

namespace N_QuoteServer {

// Request code of the raw-materials kind.
constexpr int kTeleCodeRawMaterials = 152;

struct T_RawMaterialDay {
    int iDay = 0;
    double dOpen = 0, dHigh = 0, dLow = 0, dClose = 0, dVolume = 0, dCount = 0;
};

struct T_RawMaterial {
    bool bStock = false;       // ISTKDLYData ("code;market"), else MTDLYData
    std::string sId, sName;    // sName: FULLNAME, Big5
    std::vector<T_RawMaterialDay> vDays;  // oldest first
};

// A symbol's day walk over the trading days (oldest first), back from its
// last close dReference at a day's volatility dVolatility, volumes around
// dVolume (none when 0).
std::vector<T_RawMaterialDay> vSymbolDayWalk(uint32_t dwSeed, const std::string& sId, double dReference,
                                             double dVolatility, double dVolume, const std::vector<int>& vDays);

// The world index "YDX" (美元指數), the day file the international index
// kind's converted day is read back from: not played live, its days in
// mkhistory's history and in the kind's day files (2 decimals, no volume).
constexpr const char* kDollarIndexId = "YDX";
std::vector<T_RawMaterialDay> vDollarIndexDays(uint32_t dwSeed, const std::vector<int>& vDays);

class C_RawMaterials {
public:
    // vDays: the trading days (oldest first) the walk covers; the last
    // close is each symbol's fixed reference.
    C_RawMaterials(uint32_t dwSeed, const std::vector<int>& vDays);
    const std::vector<T_RawMaterial>& vSymbols() const { return m_vSymbols; }
    // The day's ".IMD" bytes; empty when no symbol has the day.
    std::string sImdDay(int iDay) const;
    // The daily data file of a day (CUR_IMD.DAT: the two tables with the
    // day's bars and the markets' aliases).
    std::string sCurrentFile(int iDay) const;

private:
    std::vector<T_RawMaterial> m_vSymbols;
};

}  // namespace N_QuoteServer
