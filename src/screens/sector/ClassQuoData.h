#pragma once
// The category grid of the sector quote screen: one row per sector (the
// market's own sectors from the stock name table, or the user's own from
// USERKIND.DAT) with the members' average change, change rate, amplitude,
// strength and estimate ratio, their summed volume, and the day's highest
// and lowest average change rate, kept across restarts in a small file per
// screen ("SYSCURFILE<n>.DAT" / "USERCURFILE<n>.DAT" in the data root).
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_ClassQuo {

struct T_ClassQuoRow {
    char code[10] = {};
    char name[20] = {};
    int32_t change = 0;
    int32_t changeRate = 0;   // hundredths of a percent
    int32_t amplitude = 0;
    int32_t volume = 0;
    int32_t dayHigh = -10000;
    int32_t dayLow = 10000;
    double strength = 0;
    double guessRatio = 0;
    // change, changeRate, amplitude, volume, dayHigh, dayLow, strength, guessRatio
    uint8_t changed[8] = {};
    uint8_t atNewHigh = 0;
    uint8_t atNewLow = 0;
};

enum E_ClassChange : int32_t {
    kChgChange = 0, kChgRate, kChgAmplitude, kChgVolume, kChgHigh, kChgLow, kChgStrength, kChgGuess
};

#pragma pack(push, 1)
struct T_ClassHighLowRecord {
    char code[10];
    int32_t dayHigh;
    int32_t dayLow;
};
#pragma pack(pop)
static_assert(sizeof(T_ClassHighLowRecord) == 18);

// Where the sectors and their members come from; the default reads the
// global stock name table.
class I_ClassMembers {
public:
    virtual ~I_ClassMembers() = default;
    // The listed sectors: the fixed category range, then market "01", then "02".
    virtual void vCollectSectors(std::vector<int32_t>& aSectors) = 0;
    // A category's member stocks as hub keys (code word, kind word).
    virtual void vCollectMembers(int32_t iCategory, std::vector<T_StockInfoKeys>& aMembers) = 0;
    virtual std::string sCategoryCode(int32_t iCategory) = 0;
    virtual std::string sCategoryName(int32_t iCategory) = 0;
};
I_ClassMembers& rNameTableClassMembers();
// The user's own sectors: the groups of USERKIND.DAT (the first window
// folder) that hold stocks, coded "%d" of 301 + the group number, named by
// KINDNAME.DAT; the category number of a user sector is its group number.
I_ClassMembers& rUserSectorMembers();
// A stored user sector name without its first four bytes ("301 "), at most
// 19 bytes cut at a Big5 boundary; empty when it is not longer than four.
std::string sUserSectorName(const std::string& sStored);

// The values the columns and marks read of the configuration.
struct T_ClassQuoSettings {
    int32_t iClassTotalVol = 0;   // "ClassTotalVol"
    int32_t iInOutVolRate = -1;   // "InOutVolRate"
    int32_t iGuessRate = -1;      // "GuessRate"
    bool bHigherHint = false;     // "HigherHint"
    bool bLowerHint = false;      // "LowerHint"
};
// From the program's configuration.
T_ClassQuoSettings tClassQuoSettingsFromConfig();

// The day's average over the members into one row; members without a hub
// record are left out of the sums and the count, and no members (or none
// with a record) leave the row as it was.
void vAggregateClassRow(const std::vector<T_StockInfoKeys>& aMembers, T_ClassQuoRow& row);

class C_ClassQuoData;
// Sorts the category rows by a column title into the source's sort index:
// 代碼 by code (ascending either way), 創今高/破今低 the sectors at a new
// high (low) first, highest (lowest) first, then the others; 漲跌, 漲跌幅,
// 振幅 and 總量 by value. Another title turns the manual sort off. 名稱 or
// no rows: nothing changes.
void vSortClassRows(C_ClassQuoData& d, const std::string& sTitle, uint8_t& byManualOn, uint8_t byAscending);

// v hundredths zero-padded (width 3, 4 when negative), the last two digits compact.
std::string sFormatCompactHundredths(int32_t v);

class C_ClassQuoData : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    // sFolder: where the day high/low file lies (native, empty: the data root).
    C_ClassQuoData(int32_t iScreenIndex, const T_ClassQuoSettings& tSettings, std::string sFolder);
    ~C_ClassQuoData() override;

    bool bIsRowMarked(int32_t iPosition);
    // With HigherHint or LowerHint on, a marked row repaints on its own and
    // is underlined: 14 selected, 15 at a new high, 3 at a new low.
    bool bIsRowDirty(int32_t iPosition) override { return bIsRowMarked(iPosition); }
    void vDrawRowBackground(N_GUI::N_Controls::T_RowColours* pColours, int32_t iPosition,
                            N_GUI::N_Controls::T_GridRowStrip* pStrip, bool bSelected) override;
    void* pGetRow(int32_t iPosition) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_aRows.size()); }

    virtual void vLoadClassRows() {}
    virtual void vRefreshClassRows() {}
    virtual void vReloadClassNames() {}
    virtual void vReadClassHighLow() = 0;
    virtual void vResetHighLowIfIdle() = 0;

    const T_ClassQuoSettings& tSettings() const { return m_tSettings; }
    std::string sHighLowPath(const char* pszPrefix) const;

    std::vector<T_ClassQuoRow> m_aRows;
    std::vector<T_ClassHighLowRecord> m_aSaved;
    int32_t m_iDataDay = 0;
    std::vector<int32_t> m_aSortIndex;

protected:
    void vReadHighLow(const char* pszPrefix);
    void vResetIfIdle(const char* pszPrefix);
    // Written at destruction by the variants (their prefix).
    void vWriteHighLow(const char* pszPrefix);

    int32_t m_iScreenIndex;
    T_ClassQuoSettings m_tSettings;
    std::string m_sFolder;
};

class C_SystemClassQuoData : public C_ClassQuoData {
public:
    static constexpr const char* kFilePrefix = "SYSCURFILE";
    // pMembers null: the global stock name table.
    C_SystemClassQuoData(int32_t iScreenIndex, const T_ClassQuoSettings& tSettings, std::string sFolder = {},
                         I_ClassMembers* pMembers = nullptr, const char* pszPrefix = kFilePrefix);
    ~C_SystemClassQuoData() override;
    void vLoadClassRows() override;
    void vRefreshClassRows() override;
    void vReloadClassNames() override;
    void vReadClassHighLow() override { vReadHighLow(m_pszPrefix); }
    void vResetHighLowIfIdle() override { vResetIfIdle(m_pszPrefix); }

    std::vector<int32_t> m_aSectors;   // category number of each row

protected:
    I_ClassMembers* m_pMembers;
    const char* m_pszPrefix;
};

// The user's sectors (rows coded 301 + group number, day high/low file
// "USERCURFILE<n>.DAT").
class C_UserClassQuoData : public C_SystemClassQuoData {
public:
    static constexpr const char* kUserFilePrefix = "USERCURFILE";
    // pMembers null: USERKIND.DAT.
    C_UserClassQuoData(int32_t iScreenIndex, const T_ClassQuoSettings& tSettings, std::string sFolder = {},
                       I_ClassMembers* pMembers = nullptr)
        : C_SystemClassQuoData(iScreenIndex, tSettings, std::move(sFolder), pMembers ? pMembers : &rUserSectorMembers(),
                               kUserFilePrefix) {}
    // The groups are read again first: another window may have changed them.
    void vRefreshClassRows() override;
};

}  // namespace N_ClassQuo
