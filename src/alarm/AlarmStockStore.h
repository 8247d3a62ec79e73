#pragma once
// The first-generation alarm stocks: per commodity a fixed record of twenty
// price and volume thresholds, kept in UserAlam\1G_ALARM.DAT (a zlib block
// stream holding one data set) and mirrored into the basic group of
// ALARM.SET, where the alarm kernel evaluates them as built-in conditions.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_DataSet;

namespace N_Alarm {
class T_AlarmManagerSession;
}

namespace N_OldAlarmUserInterface {

#pragma pack(push, 1)
// One slot of the alarm-stock table; its bytes are the file's "資料" cell.
// A threshold holds -1 when it is not set; the four change fields may be
// zero or negative and carry set flags of their own (abySet, offsets 93-96:
// change below, change above, percent below, percent above).
struct T_AlarmStockData {
    T_StockInfoKeys tKey;              // 0: all zero = empty slot
    int32_t iBidBelow;                 // 11 委買價低於
    int32_t iBidAbove;                 // 15 委買價高於
    int32_t iAskBelow;                 // 19 委賣價低於
    int32_t iAskAbove;                 // 23 委賣價高於
    int32_t iTradeBelow;               // 27 成交價低於
    int32_t iTradeAbove;               // 31 成交價高於
    int32_t iChangeBelow;              // 35 漲跌低於
    int32_t iChangeAbove;              // 39 漲跌高於
    int32_t iChangePercentBelow;       // 43 漲跌幅低於
    int32_t iChangePercentAbove;       // 47 漲跌幅高於
    int32_t iTotalVolumeAbove;         // 51 總量大於
    int32_t iLastVolumeAbove;          // 55 現量大於
    int32_t iHighAbove;                // 59 最高價高於
    int32_t iLowLimit;                 // 63 the day-low threshold
    int32_t iVolumeRateAbove;          // 67 量增率大於
    int32_t iAmplitudeAbove;           // 71 振幅高於
    int32_t iPressureBelow;            // 75 買賣氣小於
    int32_t iPressureAbove;            // 79 買賣氣大於
    int32_t iBidVolumeAbove;           // 83 委買量大於
    int32_t iAskVolumeAbove;           // 87 委賣量大於
    uint16_t wReserved;                // 91: 0xFFFF when cleared, copied unchanged
    uint8_t abySet[4];                 // 93-96

    T_AlarmStockData() { vClear(); }
    T_AlarmStockData(const T_AlarmStockData& o) { *this = o; }
    T_AlarmStockData& operator=(const T_AlarmStockData& o);
    // Key zero, the twenty values and the reserved word 0xFF, the flags zero.
    void vClear();
    bool bEmpty() const;
};
#pragma pack(pop)
static_assert(sizeof(T_AlarmStockData) == 97);

// The kinds of key a slot may hold; only old and new forms go into the file.
enum class E_AlarmStockKey { kEmpty, kOld, kNew, kOption };
E_AlarmStockKey eAlarmStockKeyKind(const T_StockInfoKeys& k);

// One field of the record, reached by its label.
class T_StructInfo {
public:
    T_StructInfo(const char* pszLabel, int iOffset, int iFlag) : m_pszLabel(pszLabel), m_iOffset(iOffset), m_iFlag(iFlag) {}
    virtual ~T_StructInfo() = default;
    const char* pszLabel() const { return m_pszLabel; }
    int iOffset() const { return m_iOffset; }

    virtual void vSetValue(T_AlarmStockData& r, int32_t iValue) const;
    virtual int32_t iGetValue(const T_AlarmStockData& r) const;
    virtual void vSetReal(T_AlarmStockData& r, double dValue, int32_t iDecimals) const = 0;
    virtual double dGetReal(const T_AlarmStockData& r, int32_t iDecimals) const = 0;
    // Value above zero; the four change fields answer their set flag.
    virtual bool bIsSet(const T_AlarmStockData& r) const;

protected:
    const char* m_pszLabel;
    int m_iOffset;
    int m_iFlag;  // index into abySet, -1 for a field without one
};

class C_AlarmDataStructInfo {
public:
    static constexpr int kCount = 20;

    // Scaled by 10^decimals (truncated toward zero). Percent, rate and
    // pressure fields always carry two decimals, whatever the commodity's.
    class T_Decimal2Info : public T_StructInfo {
    public:
        T_Decimal2Info(const char* psz, int iOffset, int iFlag, bool bFixedTwo)
            : T_StructInfo(psz, iOffset, iFlag), m_bFixedTwo(bFixedTwo) {}
        void vSetReal(T_AlarmStockData& r, double dValue, int32_t iDecimals) const override;
        double dGetReal(const T_AlarmStockData& r, int32_t iDecimals) const override;

    private:
        bool m_bFixedTwo;
    };
    // Whole units; the decimals are ignored.
    class T_Decimal0Info : public T_StructInfo {
    public:
        T_Decimal0Info(const char* psz, int iOffset) : T_StructInfo(psz, iOffset, -1) {}
        void vSetReal(T_AlarmStockData& r, double dValue, int32_t iDecimals) const override;
        double dGetReal(const T_AlarmStockData& r, int32_t iDecimals) const override;
    };

    C_AlarmDataStructInfo();
    ~C_AlarmDataStructInfo();
    C_AlarmDataStructInfo(const C_AlarmDataStructInfo&) = delete;
    C_AlarmDataStructInfo& operator=(const C_AlarmDataStructInfo&) = delete;

    // The first descriptor of that exact label, null when none. The day-low
    // field also answers to "最低價高於", the name older files carry.
    const T_StructInfo* pFind(const std::string& sLabel) const;
    const T_StructInfo& rAt(int i) const { return *m_vInfo[static_cast<size_t>(i)]; }
    // True for the twenty labels and the old day-low name.
    bool bIsLabel(const std::string& sName) const { return pFind(sName) != nullptr; }

private:
    std::vector<std::unique_ptr<T_StructInfo>> m_vInfo;
};

// The day-low field writes the kernel's name; the older label is still read.
inline constexpr const char* kszOldDayLowLabel = "最低價高於";

inline constexpr const char* kszAlarmStockGroup = "警示股設定";
inline constexpr const char* kszAlarmStockConditions = "警示股條件";
inline constexpr const char* kszAlarmStockSettings = "警示股設定";

// ".\UserAlam\1G_ALARM.DAT", or the LAN node's own copy below its folder.
std::string sAlarmStockFilePath();

enum class E_AlarmStockRead { kMissing, kRead, kDamaged };
// Reads the file into the set; kDamaged when it exists but does not decode.
E_AlarmStockRead eReadAlarmStockFile(const std::string& sPath, C_DataSet& rSet);
E_AlarmStockRead eReadAlarmStockBytes(const std::string& sBytes, C_DataSet& rSet);
bool bLoadAlarmStockFile(const std::string& sPath, C_DataSet& rSet);
// Replaces the file in one step; false (traced) when it cannot be written.
bool bSaveAlarmStockFile(const std::string& sPath, const C_DataSet& rSet);

// The manager dialog's writes of the switch and of the display time into
// "警示股設定". Nothing is written for a missing file; a file that exists
// but cannot be read is left as it is (traced). True when written.
bool bSetAlarmStockSwitch(const std::string& sPath, bool bOn);
bool bSetAlarmStockTime(const std::string& sPath, int32_t iMilliseconds);

// What the store needs of the commodity layer.
class I_AlarmStockCommodities {
public:
    virtual ~I_AlarmStockCommodities() = default;
    // The code text (輸入碼) and price decimals of a key; false when the key
    // does not resolve.
    virtual bool bResolveKey(const T_StockInfoKeys& k, std::string& sCode, int32_t& iDecimals) = 0;
    // The key and decimals of a code; false when it does not resolve.
    virtual bool bResolveCode(const std::string& sCode, T_StockInfoKeys& k, int32_t& iDecimals) = 0;
};
// The program's, over C_Commodity and the name tables.
I_AlarmStockCommodities& rProgramAlarmStockCommodities();

// The price decimals the store uses: 2 when the commodity has none.
inline int32_t iAlarmStockDecimals(int32_t i) { return i > 0 ? i : 2; }

// The table of the alarm-stock screen with its screen-wide settings.
class C_AlarmStockTable {
public:
    static constexpr int kSlots = 200;

    C_AlarmStockTable();

    // From the file, or rebuilt from the session's basic group when the file
    // cannot be read. Always true.
    bool bLoadAlarmStocks(const std::string& sPath, N_Alarm::T_AlarmManagerSession& rSession,
                          I_AlarmStockCommodities& rCommodities);
    // From the file's bytes; false when they do not decode (nothing changed).
    bool bLoadFromSet(C_DataSet& rSet);
    void vRebuildFromSettings(N_Alarm::T_AlarmManagerSession& rSession, I_AlarmStockCommodities& rCommodities);

    // Writes the file and mirrors the table into the basic group; then the
    // save hook runs on the session (the save-and-recompute; the default
    // is the session's save sequence). False when the file was not written.
    using PFN_SaveSettings = std::function<bool(N_Alarm::T_AlarmManagerSession&)>;
    bool bSaveAlarmStocks(const std::string& sPath, N_Alarm::T_AlarmManagerSession& rSession,
                          I_AlarmStockCommodities& rCommodities, const PFN_SaveSettings& fnSave = {});
    // The data set the save writes: the file's other tables kept.
    void vFillSet(C_DataSet& rSet) const;
    // Moves resolving slots to the front in order and clears the rest.
    void vPackAlarmStocks(I_AlarmStockCommodities& rCommodities);

    T_AlarmStockData m_aSlots[kSlots];
    int32_t m_iCount = 0;
    uint8_t m_bySwitch = 1;
    int32_t m_iDisplaySeconds = 5;
    uint8_t m_byContinuous = 1;

    const C_AlarmDataStructInfo& rInfo() const { return m_tInfo; }

private:
    C_AlarmDataStructInfo m_tInfo;
};

// The stored forms of the display time: the 16-bit "時間" holds at most
// 32 767 ms for older readers, "時間毫秒" the whole value.
inline constexpr const char* kszAlarmStockTimeColumn = "時間";
inline constexpr const char* kszAlarmStockTimeMsColumn = "時間毫秒";
int16_t iAlarmStockShortTime(int32_t iMilliseconds);

}  // namespace N_OldAlarmUserInterface
