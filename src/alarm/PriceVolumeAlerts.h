#pragma once
// The price-volume alert board's data: the nine kinds of tick-condition hits
// that the update hub reports for the listed and OTC markets, one ring per
// kind as long as the grid shows rows (the newest hit overwrites the oldest
// slot), the drain pass that moves the hub's messages into the rings, the
// column filters, the day's store ".//SYSTEM//AlarmPV.Dat" and the window's
// settings "APVQuo.set". No screen here: the board (PriceVolumeBoard.h)
// drives these on its screen thread.
#include "kernel/BKMessages.h"
#include "quotefields/AlarmFields.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class C_DataSet;
namespace N_System::N_Channel {
class C_Channel;
}
namespace N_GUI::N_Controls {
struct T_GridColumn;
}

namespace N_ALARMPV_QUO {

using N_Quote::T_AlertList;
using N_Quote::T_AlertRecord;
using T_PVSorter = std::multimap<uint32_t, T_BKTickMessage>;

constexpr int32_t kPVKindCount = 9;
constexpr const char* kPVKeyColumn = "時間";
constexpr const char* kPVSettingFile = "APVQuo.set";
constexpr const char* kPVStoreFile = ".//SYSTEM//AlarmPV.Dat";
constexpr const char* kPVStoreSuffix = "(394)";
constexpr const char* kPVDataTable = "PVDATA";
constexpr const char* kPVSettingTable = "共同設定(500)";
constexpr const char* kPVOldSettingTable = "共同設定(385)";

struct T_PVAlarmKind {
    std::string sName;   // tab text, leader header
    int32_t iMarket = 2; // the hub's boards 0 and 1 together
    int32_t iCondition = 0;
    T_AlertList tRing;
};

// The nine kinds in tab order, each ring of one slot.
std::vector<T_PVAlarmKind> vBuildPVKinds();

// The one conversion of a hub message into a row of the alarm-list columns.
T_AlertRecord tAlertRecordOf(const T_BKTickMessage& m);

// ---- rings (slot order is storage order; iNewest the last written slot)
// Empty slot: code word 0 and byte 3 of the key 0.
bool bPVSlotEmpty(const T_AlertRecord& r);
void vInitPVRing(T_AlertList& r, int32_t iSlots = 1);
// Capacity := slot count, last written := capacity - 1, slots zeroed and marked.
void vClearPVRing(T_AlertList& r);
// Nothing with capacity 0.
void vAppendPVRing(T_AlertList& r, const T_AlertRecord& rec);
// The set slots, oldest first (from the slot after the last written one).
std::vector<T_AlertRecord> vPVRingOldestFirst(const T_AlertList& r);
// A ring of another capacity keeps its newest rows in order.
void vResizePVRing(T_AlertList& r, int32_t n);
// Capacity below 1, no storage, or slot 0 empty.
bool bPVRingEmpty(const T_AlertList& r);

// ---- filters
struct T_PVFilter {
    std::string sBinding;
    std::string sMax;  // empty: no bound
    std::string sMin;
    int32_t iSelectState = 0;
};
std::vector<T_PVFilter> vBuildPVFilters(const std::vector<N_GUI::N_Controls::T_GridColumn>& vColumns);
// A rate whose base is 0 reads as 0.
double dPVColumnValue(const T_AlertRecord& r, const std::string& sColumn);
// Markets other than 0, 1, 6 and 7 always pass; both bounds inclusive. A
// rate column of a record whose reference price or yesterday's volume is 0
// has no value: the record passes that filter.
bool bPassPVFilters(const std::vector<T_PVFilter>& vFilters, const T_AlertRecord& r);

// ---- the drain pass
class I_PVTickSource {
public:
    virtual ~I_PVTickSource() = default;
    // The hub's recent records of a condition (board 0, then board 1).
    virtual bool bRecent(int32_t iMarket, int32_t iCondition, T_PVSorter& mOut) = 0;
    // True for a commodity the rings never take (the stock categories
    // "0121", "0122", "0223", "0224" of the name table).
    virtual bool bSkipCommodity(const T_StockInfoKeys& tKey) = 0;
};
// The program's source: the update hub and the stock name table.
I_PVTickSource& rHubTickSource();

struct T_PVDrainOptions {
    bool bFilter = false;  // "SelectSwitch"
    const std::vector<T_PVFilter>* pFilters = nullptr;
};
// One kind's part of a pass: at most the messages queued when it began;
// the accepted ones go into the ring in tick-time order, equal times in
// arrival order. The number of rows appended.
int32_t iDrainPVKind(N_System::N_Channel::C_Channel& rBox, T_PVAlarmKind& rKind, const T_PVDrainOptions& o,
                     I_PVTickSource& rSource, T_PVSorter& rSorter);
// The sorter's records into the ring, ascending, past the skipped commodities.
int32_t iPutPVSorter(const T_PVSorter& mSorter, T_AlertList& rRing, I_PVTickSource& rSource);

// ---- the day's store
void vWritePVDataTable(C_DataSet& rSet, const std::vector<T_AlertRecord>& vRows);
// Appends the rows of "PVDATA" to the ring; a table without the 18 columns
// gives nothing (traced). The number appended.
int32_t iReadPVDataTable(C_DataSet& rSet, T_AlertList& rRing);
// The local date of a file's last change, "%04d%02d%02d"; empty when missing.
std::string sPVFileDateText(const std::string& sNativePath);
// Deletes the store when its date is before sToday; true when it was deleted.
bool bDeleteStaleAlarmStore(const std::string& sNativePath, const std::string& sToday);
// Store -> the rings of the kinds that hold no alert at their current row;
// the number of alerts taken (traced).
int32_t iLoadAlarmStore(const std::string& sNativePath, const std::string& sToday, std::vector<T_PVAlarmKind>& vKinds);
// Rings -> store (slots 0 .. min(capacity, iShown) - 1); other tables stay.
bool bSaveAlarmStore(const std::string& sNativePath, const std::vector<T_PVAlarmKind>& vKinds, int32_t iShown);
// The store's native path and today's local date text.
std::string sPVStorePath();
std::string sPVTodayText();

// ---- the window's settings
struct T_PVBoardSettings {
    int32_t iFontSize = 20;
    int32_t iTab = 0;
    int32_t iLower = 5;
    int32_t iTitleWidth = 9;
    int32_t iStyle = 2;
    std::string sGridBytes;  // the grid's own settings set, stream form; empty: unchanged
};
// From the "(500)" table, else the "(385)" one; false (defaults for the
// tab, lower mode and font) without a table or row. A width or style of 0
// or missing keeps the value in rOut; a tab outside 0-8 reads as 0, a mode
// outside 0-5 is clamped.
bool bReadPVSettings(C_DataSet& rSet, T_PVBoardSettings& rOut);
// Into the "(500)" table, created when absent; other tables stay.
void vWritePVSettings(C_DataSet& rSet, const T_PVBoardSettings& t);

}  // namespace N_ALARMPV_QUO
