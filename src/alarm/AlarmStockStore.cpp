/*
 * Turns a table of fixed-size threshold records into a zlib-packed data set on disk and back, and
 * mirrors the thresholds as conditions into the alarm manager's group of type 2. A load takes the
 * file when it decodes and otherwise rebuilds the table from that group. A save drops the group's
 * old mirrored conditions, writes the file, and then adds conditions anew from the slots. Field
 * descriptors tie each label to a byte offset in the record, so both directions share one layout.
 * Values are stored as scaled integers without their decimals, which come from the commodity at
 * conversion time.
 */
#include "alarm/AlarmStockStore.h"

#include "alarm/AlarmManager.h"
#include "alarm/AlarmSettings.h"
#include "foundation/WholeFile.h"
#include "foundation/AppFolders.h"
#include "kernel/Commodity.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "foundation/StreamAdapter.h"
#include "platform/WinPath.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace N_OldAlarmUserInterface {

namespace {
constexpr int kStockDataBytes = static_cast<int>(sizeof(T_AlarmStockData));
constexpr int kFirstValue = 11;
constexpr int kFlagsAt = 93;
const char* const kszSlotColumn = "欄位";
const char* const kszDataColumn = "資料";
const char* const kszSwitchColumn = "開關";
const char* const kszContinuousColumn = "是否連續警示";

// The power of ten is capped at nine factors, and zero or negative decimals give 1; 2 decimals
// give 100.
double dStockScale(int32_t iDecimals) {
    double d = 1.0;
    for (int32_t i = 0; i < iDecimals && i < 9; ++i) d *= 10.0;
    return d;
}

// Truncated toward zero, held inside the 32-bit cell.
int32_t iStockTruncated(double d) {
    // NaN and infinity become -1, which a field without a set flag reads as not set.
    if (!std::isfinite(d)) return -1;
    d = std::trunc(d);
    if (d >= 2147483647.0) return 2147483647;
    // The minimum is spelled as a subtraction because the literal 2147483648 does not fit in an
    // int.
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(d);
}

// The byte view relies on the record being packed: the offsets used with it are those of the
// 97-byte file form.
const uint8_t* pStockBytes(const T_AlarmStockData& r) { return reinterpret_cast<const uint8_t*>(&r); }
uint8_t* pStockBytes(T_AlarmStockData& r) { return reinterpret_cast<uint8_t*>(&r); }

// A missing table and a missing column both come out as -1, so callers need a single test.
int iStockColumn(C_DataSetTableBody* p, const char* psz) { return p ? p->iFindColumn(psz) : -1; }
}  // namespace

// Copies the whole record including the reserved word, so a slot that is loaded and saved again
// keeps those bytes; the copy constructor goes through here too.
T_AlarmStockData& T_AlarmStockData::operator=(const T_AlarmStockData& o) {
    std::memcpy(pStockBytes(*this), pStockBytes(o), sizeof(T_AlarmStockData));
    return *this;
}

// Bytes 0-10 are the key, 11-92 the twenty values plus the reserved word (20 * 4 + 2 = 82 bytes),
// 93-96 the flags. Four 0xFF bytes read as the int32 -1, the mark of an unset threshold.
void T_AlarmStockData::vClear() {
    uint8_t* p = pStockBytes(*this);
    std::memset(p, 0, kFirstValue);
    std::memset(p + kFirstValue, 0xFF, kFlagsAt - kFirstValue);
    std::memset(p + kFlagsAt, 0, 4);
}

bool T_AlarmStockData::bEmpty() const { return eAlarmStockKeyKind(tKey) == E_AlarmStockKey::kEmpty; }

// Byte 3 of the key decides first: when it is non-zero, dwValue4 tells new from option. Only when
// it is zero does wCode tell an old key from an empty slot, so the order of the tests matters.
E_AlarmStockKey eAlarmStockKeyKind(const T_StockInfoKeys& k) {
    if (k.abyKey[3] != 0) return k.dwValue4() == 0 ? E_AlarmStockKey::kNew : E_AlarmStockKey::kOption;
    if (k.wCode() != 0) return E_AlarmStockKey::kOld;
    return E_AlarmStockKey::kEmpty;
}

// Goes through the byte view because the packed values lie on odd offsets such as 11 and 15.
void T_StructInfo::vSetValue(T_AlarmStockData& r, int32_t iValue) const {
    N_LittleEndian::vPut<int32_t>(pStockBytes(r), m_iOffset, iValue);
    // A change field set through its raw value is a threshold from then on.
    if (m_iFlag >= 0) pStockBytes(r)[kFlagsAt + m_iFlag] = 1;
}

int32_t T_StructInfo::iGetValue(const T_AlarmStockData& r) const { return N_LittleEndian::i32(pStockBytes(r), m_iOffset); }

// A change threshold may be 0 or negative, so its value cannot say whether it is set and the flag
// byte decides. For the other fields both -1 and 0 mean not set.
bool T_StructInfo::bIsSet(const T_AlarmStockData& r) const {
    if (m_iFlag >= 0) return pStockBytes(r)[kFlagsAt + m_iFlag] != 0;
    return iGetValue(r) > 0;
}

// With 2 decimals 12.5 is stored as 1250 and 12.345 as 1234. A fixed-two field ignores the
// commodity's decimals, so 3.5 percent is 350 even where prices have four.
void C_AlarmDataStructInfo::T_Decimal2Info::vSetReal(T_AlarmStockData& r, double dValue, int32_t iDecimals) const {
    vSetValue(r, iStockTruncated(dValue * dStockScale(m_bFixedTwo ? 2 : iDecimals)));
}

// Undoes the scaling, 1250 back to 12.5. The caller must pass the decimals used when storing,
// since the record does not hold them.
double C_AlarmDataStructInfo::T_Decimal2Info::dGetReal(const T_AlarmStockData& r, int32_t iDecimals) const {
    return iGetValue(r) / dStockScale(m_bFixedTwo ? 2 : iDecimals);
}

// The fraction is dropped, so 1500.9 is stored as 1500.
void C_AlarmDataStructInfo::T_Decimal0Info::vSetReal(T_AlarmStockData& r, double dValue, int32_t) const {
    vSetValue(r, iStockTruncated(dValue));
}

double C_AlarmDataStructInfo::T_Decimal0Info::dGetReal(const T_AlarmStockData& r, int32_t) const {
    return iGetValue(r);
}

namespace {

using T_Decimal2Info = C_AlarmDataStructInfo::T_Decimal2Info;
using T_Decimal0Info = C_AlarmDataStructInfo::T_Decimal0Info;

// The twenty fields, in the order of the kernel's built-in conditions. The
// day-low field is the kernel's "最低價低於": the older "最低價高於" named no
// condition the kernel knows, so a threshold saved under it never fired.
struct T_Info0 : T_Decimal2Info { T_Info0() : T_Decimal2Info("委買價高於", 15, -1, false) {} };
// The arguments are label, byte offset, flag index and fixed-two. The record holds "below" ahead
// of "above" while this list runs the other way, hence the offsets 15, 11, 23, 19.
struct T_Info1 : T_Decimal2Info { T_Info1() : T_Decimal2Info("委買價低於", 11, -1, false) {} };
struct T_Info2 : T_Decimal2Info { T_Info2() : T_Decimal2Info("委賣價高於", 23, -1, false) {} };
struct T_Info3 : T_Decimal2Info { T_Info3() : T_Decimal2Info("委賣價低於", 19, -1, false) {} };
struct T_Info4 : T_Decimal2Info { T_Info4() : T_Decimal2Info("成交價高於", 31, -1, false) {} };
struct T_Info5 : T_Decimal2Info { T_Info5() : T_Decimal2Info("成交價低於", 27, -1, false) {} };
struct T_Info6 : T_Decimal2Info { T_Info6() : T_Decimal2Info("最高價高於", 59, -1, false) {} };
struct T_Info7 : T_Decimal2Info { T_Info7() : T_Decimal2Info("最低價低於", 63, -1, false) {} };
// The flag index is (offset - 35) / 4, so offset 39 has flag 1, stored in byte 94. The loader
// recomputes the flags in that same order.
struct T_Info8 : T_Decimal2Info { T_Info8() : T_Decimal2Info("漲跌高於", 39, 1, false) {} };
struct T_Info9 : T_Decimal2Info { T_Info9() : T_Decimal2Info("漲跌低於", 35, 0, false) {} };
// From here on the percent, rate and pressure fields pass true, which keeps them at two decimals
// for every commodity.
struct T_Info10 : T_Decimal2Info { T_Info10() : T_Decimal2Info("漲跌幅高於", 47, 3, true) {} };
struct T_Info11 : T_Decimal2Info { T_Info11() : T_Decimal2Info("漲跌幅低於", 43, 2, true) {} };
struct T_Info12 : T_Decimal2Info { T_Info12() : T_Decimal2Info("振幅高於", 71, -1, true) {} };
struct T_Info13 : T_Decimal0Info { T_Info13() : T_Decimal0Info("總量大於", 51) {} };
struct T_Info14 : T_Decimal0Info { T_Info14() : T_Decimal0Info("現量大於", 55) {} };
struct T_Info15 : T_Decimal2Info { T_Info15() : T_Decimal2Info("量增率大於", 67, -1, true) {} };
struct T_Info16 : T_Decimal2Info { T_Info16() : T_Decimal2Info("買賣氣大於", 79, -1, true) {} };
struct T_Info17 : T_Decimal2Info { T_Info17() : T_Decimal2Info("買賣氣小於", 75, -1, true) {} };
struct T_Info18 : T_Decimal0Info { T_Info18() : T_Decimal0Info("委買量大於", 83) {} };
struct T_Info19 : T_Decimal0Info { T_Info19() : T_Decimal0Info("委賣量大於", 87) {} };

// The comma fold pushes from left to right, so a type's place in the argument list is its index in
// the vector.
template <class... T>
void vAddInfos(std::vector<std::unique_ptr<T_StructInfo>>& v) {
    (v.push_back(std::make_unique<T>()), ...);
}

}  // namespace

C_AlarmDataStructInfo::C_AlarmDataStructInfo() {
    // The list must hold kCount types: rAt indexes the vector without a bounds check and the save
    // loops up to kCount.
    vAddInfos<T_Info0, T_Info1, T_Info2, T_Info3, T_Info4, T_Info5, T_Info6, T_Info7, T_Info8, T_Info9, T_Info10,
              T_Info11, T_Info12, T_Info13, T_Info14, T_Info15, T_Info16, T_Info17, T_Info18, T_Info19>(m_vInfo);
    static_assert(kCount == 20);
}

C_AlarmDataStructInfo::~C_AlarmDataStructInfo() = default;

// The returned pointer belongs to this object and is valid only as long as it lives.
const T_StructInfo* C_AlarmDataStructInfo::pFind(const std::string& sLabel) const {
    for (const auto& p : m_vInfo)
        if (sLabel == p->pszLabel()) return p.get();
    // Index 7 is the day-low descriptor, T_Info7; reordering the constructor's list means changing
    // this number as well.
    if (sLabel == kszOldDayLowLabel) return m_vInfo[7].get();
    return nullptr;
}

// The root is joined without a separator, so sDataRootFolder has to end in one.
std::string sAlarmStockFilePath() { return sDataRootFolder() + "UserAlam\\1G_ALARM.DAT"; }

// Decodes from memory, so the file is already closed while the data set is being read. The string
// stream is declared ahead of the zlib stream because the latter reads from its buffer.
E_AlarmStockRead eReadAlarmStockBytes(const std::string& sBytes, C_DataSet& rSet) {
    rSet.vClear();
    std::istringstream in(sBytes);
    N_System::N_IO::C_ZlibInStream z(in.rdbuf());
    rSet.vRead(z);
    // Only a failure without end of data counts as damage; the set is then cleared so that no
    // half-read tables reach the caller.
    if (z.fail() && !z.eof()) {
        rSet.vClear();
        return E_AlarmStockRead::kDamaged;
    }
    return E_AlarmStockRead::kRead;
}

E_AlarmStockRead eReadAlarmStockFile(const std::string& sPath, C_DataSet& rSet) {
    rSet.vClear();
    std::string sBytes;
    // Missing and unreadable stay separate results: the cell writers pass over a missing file
    // silently but trace a damaged one.
    const E_FileRead e = eReadWholeFile(sPath, sBytes);
    if (e == E_FileRead::kMissing) return E_AlarmStockRead::kMissing;
    if (e != E_FileRead::kRead) return E_AlarmStockRead::kDamaged;
    return eReadAlarmStockBytes(sBytes, rSet);
}

bool bLoadAlarmStockFile(const std::string& sPath, C_DataSet& rSet) {
    return eReadAlarmStockFile(sPath, rSet) == E_AlarmStockRead::kRead;
}

bool bSaveAlarmStockFile(const std::string& sPath, const C_DataSet& rSet) {
    std::string sBytes;
    // A path without a backslash names no folder, so none is made. The result of making the folder
    // is not tested here; the write below decides success.
    const size_t uSlash = sPath.find_last_of('\\');
    if (uSlash != std::string::npos) bMakeDirectoryTree(sPath.substr(0, uSlash));
    // The set is packed into memory first, and a failure there skips the write, leaving the
    // existing file untouched.
    if (!bSaveDataSetZlib(sBytes, rSet) || !bWriteFileAtomic(sPath, sBytes)) {
        iBugOut(0, "[Alarm] %s could not be written: the alarm stocks stay as they were", sPath.c_str());
        return false;
    }
    return true;
}

// Clamps instead of letting the cast wrap: 40000 becomes 32767, not -25536.
int16_t iAlarmStockShortTime(int32_t iMilliseconds) {
    if (iMilliseconds > 32767) return 32767;
    if (iMilliseconds < -32768) return -32768;
    return static_cast<int16_t>(iMilliseconds);
}

namespace {
// One cell of the settings' first row; the set is written back after a read
// that succeeded, also when the table is missing.
bool bSetAlarmStockCell(const std::string& sPath, const char* pszWhat, const std::function<void(C_DataSetTable*)>& fn) {
    C_DataSet tSet;
    switch (eReadAlarmStockFile(sPath, tSet)) {
    case E_AlarmStockRead::kMissing:
        return false;
    case E_AlarmStockRead::kDamaged:
        iBugOut(0, "[Alarm] %s cannot be read: the alarm-stock %s is not written, the file stays as it is",
                sPath.c_str(), pszWhat);
        return false;
    case E_AlarmStockRead::kRead:
        break;
    }
    C_DataSetTable* t = tSet.pFindTable(kszAlarmStockSettings);
    // The callbacks write to row 0 without checking, so they run only when the table has at least
    // one row.
    if (t && t->pBody() && t->pBody()->iRowCount() > 0) fn(t);
    return bSaveAlarmStockFile(sPath, tSet);
}
}  // namespace

// A table without the switch column is left unchanged, yet the result still tells whether the file
// was written.
bool bSetAlarmStockSwitch(const std::string& sPath, bool bOn) {
    return bSetAlarmStockCell(sPath, "switch", [&](C_DataSetTable* t) {
        const int iColumn = iStockColumn(t->pBody(), kszSwitchColumn);
        if (iColumn >= 0) C_DataSetCell(t, iColumn, 0).vSetInt16(bOn ? 1 : 0);
    });
}

// Updates both stored forms of the time together, since the loader prefers the millisecond column
// and would otherwise show an outdated value.
bool bSetAlarmStockTime(const std::string& sPath, int32_t iMilliseconds) {
    return bSetAlarmStockCell(sPath, "time", [&](C_DataSetTable* t) {
        const int iColumn = iStockColumn(t->pBody(), kszAlarmStockTimeColumn);
        if (iColumn >= 0) C_DataSetCell(t, iColumn, 0).vSetInt16(iAlarmStockShortTime(iMilliseconds));
        int iLong = iStockColumn(t->pBody(), kszAlarmStockTimeMsColumn);
        // Files without the millisecond column get it here. The index is looked up again after
        // adding; if adding fails it stays -1 and the write is skipped.
        if (iLong < 0 && C_DataSetTableRef(t).bAddInt32Column(kszAlarmStockTimeMsColumn))
            iLong = iStockColumn(t->pBody(), kszAlarmStockTimeMsColumn);
        if (iLong >= 0) C_DataSetCell(t, iLong, 0).vSetInt32(iMilliseconds);
    });
}

C_AlarmStockTable::C_AlarmStockTable() = default;

bool C_AlarmStockTable::bLoadFromSet(C_DataSet& rSet) {
    C_DataSetTable* t = rSet.pFindTable(kszAlarmStockConditions);
    C_DataSetTableBody* b = t ? t->pBody() : nullptr;
    const int iSlot = iStockColumn(b, kszSlotColumn);
    const int iData = iStockColumn(b, kszDataColumn);
    int iSkipped = 0;
    if (b && iSlot >= 0 && iData >= 0) {
        for (int iRow = b->iFirstRow(); iRow >= 0; iRow = b->iNextRow(iRow)) {
            if (!b->bIsRowValid(iRow)) continue;
            const int iAt = C_DataSetCell(t, iSlot, iRow).iGetInt16();
            int iLength = 0;
            const uint8_t* p = C_DataSetCell(t, iData, iRow).pGetBinary(iLength);
            // The cell must be exactly 97 bytes, which is what makes the memcpy below fit. A bad
            // row is counted and passed over, so the remaining rows still load; of two rows for
            // one slot the later wins.
            if (iAt < 0 || iAt >= kSlots || !p || iLength != kStockDataBytes) {
                ++iSkipped;
                continue;
            }
            T_AlarmStockData& r = m_aSlots[iAt];
            std::memcpy(pStockBytes(r), p, sizeof(T_AlarmStockData));
            // The flags follow the values: a change field not -1 is set.
            static const int kaChangeAt[4] = {35, 39, 43, 47};
            // The flag bytes from the file are overwritten here; a stored change value of 0 gets
            // flag 1 and remains a threshold.
            for (int i = 0; i < 4; ++i)
                pStockBytes(r)[kFlagsAt + i] = N_LittleEndian::i32(pStockBytes(r), kaChangeAt[i]) != -1 ? 1 : 0;
        }
    }
    if (iSkipped > 0) iBugOut(0, "[Alarm] 1G_ALARM.DAT: %d damaged alarm-stock rows skipped", iSkipped);
    // Counted over all slots rather than rows, because filled slots may have gaps between them
    // until the table is packed.
    m_iCount = 0;
    for (const T_AlarmStockData& r : m_aSlots)
        if (!r.bEmpty()) ++m_iCount;

    C_DataSetTable* s = rSet.pFindTable(kszAlarmStockSettings);
    C_DataSetTableBody* sb = s ? s->pBody() : nullptr;
    // Without a settings row the switch, time and continuous members keep the values they had.
    if (sb && sb->iRowCount() > 0) {
        const int iSwitch = iStockColumn(sb, kszSwitchColumn);
        const int iTime = iStockColumn(sb, kszAlarmStockTimeColumn);
        const int iTimeMs = iStockColumn(sb, kszAlarmStockTimeMsColumn);
        const int iContinuous = iStockColumn(sb, kszContinuousColumn);
        if (iSwitch >= 0) m_bySwitch = C_DataSetCell(s, iSwitch, 0).iGetInt16() != 0 ? 1 : 0;
        // The millisecond column comes first because the 16-bit one is capped: 45 seconds read as
        // 45000 / 1000 = 45 here, but as 32767 / 1000 = 32 from the short form.
        if (iTimeMs >= 0)
            m_iDisplaySeconds = C_DataSetCell(s, iTimeMs, 0).lGetInt32() / 1000;
        else if (iTime >= 0)
            m_iDisplaySeconds = C_DataSetCell(s, iTime, 0).iGetInt16() / 1000;
        // Files older than the column alert continuously.
        m_byContinuous = iContinuous < 0 || C_DataSetCell(s, iContinuous, 0).iGetInt16() != 0 ? 1 : 0;
    }
    return true;
}

// Builds the table from the conditions of the first group of type 2. Each accepted condition takes
// a slot of its own, even when its commodity already has one.
void C_AlarmStockTable::vRebuildFromSettings(N_Alarm::T_AlarmManagerSession& rSession,
                                             I_AlarmStockCommodities& rCommodities) {
    // Cleared ahead of the session test, so an invalid session leaves an empty table and not the
    // previous one.
    for (T_AlarmStockData& r : m_aSlots) r.vClear();
    m_iCount = 0;
    if (!rSession.bValid()) return;
    N_Alarm::C_AlarmManager& m = rSession.rManager();
    m.bAlarmManLoadSettings();
    const N_Alarm::T_AlarmGroupList& v = m.vGroups();
    int iGroup = -1;
    for (size_t i = 0; i < v.size(); ++i)
        if (m.iAlarmManGroupType(static_cast<uint32_t>(i)) == 2) {
            iGroup = static_cast<int>(i);
            break;
        }
    // Without a group of type 2 the switch ends up off and the table empty.
    m_bySwitch = 0;
    if (iGroup >= 0) {
        const N_Alarm::T_AlarmGroup& g = v[static_cast<size_t>(iGroup)];
        m_bySwitch = g.Switch != 0 ? 1 : 0;
        for (const N_Alarm::T_AlarmCondition& c : g.Conditions) {
            if (m_iCount >= kSlots) break;
            const T_StructInfo* pInfo = m_tInfo.pFind(c.DecCondID);
            // Conditions with a foreign label, no stock or no argument are passed over; they use
            // up no slot.
            if (!pInfo || c.StockID.empty() || c.Argument.empty()) continue;
            // Only the first stock entry counts. Its first character is a prefix, as in the "0"
            // the save puts before the code, so anything shorter than two characters holds no
            // code.
            const std::string& sSelector = *c.StockID.begin();
            if (sSelector.size() < 2) continue;
            T_StockInfoKeys k;
            int32_t iDecimals = 0;
            if (!rCommodities.bResolveCode(sSelector.substr(1), k, iDecimals)) continue;
            // The count serves as the next free index and rises only after the code has resolved,
            // so the filled slots have no holes.
            T_AlarmStockData& r = m_aSlots[m_iCount++];
            r.tKey = k;
            pInfo->vSetReal(r, c.Argument.front(), iAlarmStockDecimals(iDecimals));
        }
    }
    m_iDisplaySeconds = m.iAlarmManMessageTimer() / 1000;
}

bool C_AlarmStockTable::bLoadAlarmStocks(const std::string& sPath, N_Alarm::T_AlarmManagerSession& rSession,
                                         I_AlarmStockCommodities& rCommodities) {
    C_DataSet tSet;
    // A missing file and a damaged one both lead to the rebuild.
    if (bLoadAlarmStockFile(sPath, tSet)) {
        bLoadFromSet(tSet);
    } else {
        vRebuildFromSettings(rSession, rCommodities);
    }
    return true;
}

// Compacts in place: if only slots 0, 3 and 7 resolve, they end up in 0, 1 and 2 and the count is
// 3. The target never passes the source, so no slot is overwritten before it is read.
void C_AlarmStockTable::vPackAlarmStocks(I_AlarmStockCommodities& rCommodities) {
    int iTo = 0;
    for (int i = 0; i < kSlots; ++i) {
        std::string sCode;
        int32_t iDecimals = 0;
        // Only the success of the lookup matters here; a filled slot whose key no longer resolves
        // is dropped.
        if (m_aSlots[i].bEmpty() || !rCommodities.bResolveKey(m_aSlots[i].tKey, sCode, iDecimals)) continue;
        if (iTo != i) m_aSlots[iTo] = m_aSlots[i];
        ++iTo;
    }
    m_iCount = iTo;
    // Moved records still have their old copies further back, which must go or they would count as
    // filled slots.
    for (int i = iTo; i < kSlots; ++i) m_aSlots[i].vClear();
}

void C_AlarmStockTable::vFillSet(C_DataSet& rSet) const {
    // Only the two alarm-stock tables are removed and built anew; whatever else the set holds goes
    // back to the file.
    rSet.bRemoveTable(kszAlarmStockConditions);
    C_DataSetTable* t = rSet.pTable(kszAlarmStockConditions);
    C_DataSetTableRef(t).bAddInt16Column(kszSlotColumn);
    C_DataSetTableRef(t).bAddBinaryColumn(kszDataColumn);
    const int iSlot = t->pBody()->iFindColumn(kszSlotColumn);
    const int iData = t->pBody()->iFindColumn(kszDataColumn);
    for (int i = 0; i < kSlots; ++i) {
        const E_AlarmStockKey e = eAlarmStockKeyKind(m_aSlots[i].tKey);
        // Empty slots and option keys get no row.
        if (e != E_AlarmStockKey::kOld && e != E_AlarmStockKey::kNew) continue;
        const int iRow = t->pBody()->iAppendRow();
        // The slot number is stored with the record, so gaps in the table survive a save and a
        // load.
        C_DataSetCell(t, iSlot, iRow).vSetInt16(i);
        C_DataSetCell(t, iData, iRow).vSetBinary(pStockBytes(m_aSlots[i]), kStockDataBytes);
    }
    rSet.bRemoveTable(kszAlarmStockSettings);
    C_DataSetTable* s = rSet.pTable(kszAlarmStockSettings);
    C_DataSetTableRef r(s);
    r.bAddInt16Column(kszSwitchColumn);
    r.bAddInt16Column(kszAlarmStockTimeColumn);
    r.bAddInt16Column(kszContinuousColumn);
    r.bAddInt32Column(kszAlarmStockTimeMsColumn);
    const int iRow = s->pBody()->iAppendRow();
    const int32_t iMs = m_iDisplaySeconds * 1000;
    C_DataSetCell(s, s->pBody()->iFindColumn(kszSwitchColumn), iRow).vSetInt16(m_bySwitch ? 1 : 0);
    // For 45 seconds this cell gets 32767 while the millisecond column gets the full 45000.
    C_DataSetCell(s, s->pBody()->iFindColumn(kszAlarmStockTimeColumn), iRow).vSetInt16(iAlarmStockShortTime(iMs));
    C_DataSetCell(s, s->pBody()->iFindColumn(kszContinuousColumn), iRow).vSetInt16(m_byContinuous ? 1 : 0);
    C_DataSetCell(s, s->pBody()->iFindColumn(kszAlarmStockTimeMsColumn), iRow).vSetInt32(iMs);
}

bool C_AlarmStockTable::bSaveAlarmStocks(const std::string& sPath, N_Alarm::T_AlarmManagerSession& rSession,
                                         I_AlarmStockCommodities& rCommodities, const PFN_SaveSettings& fnSave) {
    // Without a valid session the file is still written and only the mirroring is left out.
    N_Alarm::C_AlarmManager* pManager = rSession.bValid() ? &rSession.rManager() : nullptr;
    // An ALARM.SET that exists but does not read is never rebuilt from here.
    bool bModel = false;
    if (pManager) {
        // A failed load is acceptable only when ALARM.SET does not exist, as there is then nothing
        // to lose.
        bModel = pManager->bAlarmManLoadSettings() || !bPathExists(pManager->sAlarmManFolder() + "ALARM.SET");
        if (!bModel) iBugOut(0, "[Alarm] ALARM.SET cannot be read: the alarm stocks go to 1G_ALARM.DAT only");
    }
    int iGroup = -1;
    if (bModel) {
        for (int i = 0; i < pManager->iAlarmManGroupCount(); ++i)
            if (pManager->iAlarmManGroupType(static_cast<uint32_t>(i)) == 2) {
                iGroup = i;
                break;
            }
        if (iGroup < 0) iGroup = pManager->iAlarmManAddGroup(kszAlarmStockGroup, 2);
        if (iGroup >= 0) {
            const uint32_t uGroup = static_cast<uint32_t>(iGroup);
            // Runs from the last condition to the first, because a removal moves the later ones
            // down. Conditions with other labels stay in the group.
            for (int c = pManager->iAlarmManConditionCount(uGroup) - 1; c >= 0; --c)
                if (m_tInfo.bIsLabel(pManager->sAlarmManDecCondID(uGroup, static_cast<uint32_t>(c))))
                    pManager->vAlarmManRemoveCondition(uGroup, static_cast<uint32_t>(c));
        }
    }

    C_DataSet tSet;
    // Starts from the existing file to carry its other tables over; a missing or damaged one gives
    // way to an empty set.
    if (eReadAlarmStockFile(sPath, tSet) != E_AlarmStockRead::kRead) tSet.vClear();
    vFillSet(tSet);
    const bool bWritten = bSaveAlarmStockFile(sPath, tSet);

    // A failed file write does not stop the mirroring; it only shows in the result.
    if (!bModel || iGroup < 0) return bWritten;
    const uint32_t uGroup = static_cast<uint32_t>(iGroup);
    for (const T_AlarmStockData& r : m_aSlots) {
        if (r.bEmpty()) continue;
        std::string sCode;
        int32_t iDecimals = 0;
        // A slot that does not resolve keeps its row in the file but gets no condition.
        if (!rCommodities.bResolveKey(r.tKey, sCode, iDecimals)) continue;
        const int32_t iUse = iAlarmStockDecimals(iDecimals);
        // Every set field becomes a condition of its own, so a record with three thresholds adds
        // three.
        for (int i = 0; i < C_AlarmDataStructInfo::kCount; ++i) {
            const T_StructInfo& d = m_tInfo.rAt(i);
            if (!d.bIsSet(r)) continue;
            const int c = pManager->iAlarmManAddCondition(uGroup, "", d.pszLabel());
            if (c < 0) continue;
            const uint32_t uC = static_cast<uint32_t>(c);
            // The leading "0" is the prefix the rebuild strips again: code "1234" goes out as
            // "01234".
            pManager->vAlarmManSetConditionStocks(uGroup, uC, {"0" + sCode});
            pManager->vAlarmManSetConditionArgs(uGroup, uC, {d.dGetReal(r, iUse)});
            pManager->vAlarmManSetAlarmMode(uGroup, uC, m_byContinuous ? "連續警示" : "只警示一次");
        }
    }
    pManager->vAlarmManSetGroupSwitch(uGroup, m_bySwitch != 0);
    pManager->vAlarmManSetMessageTimer(m_iDisplaySeconds * 1000);
    // A given hook replaces the session's own save sequence. The outcome of either is not passed
    // on: the returned value speaks for the alarm-stock file alone.
    if (fnSave)
        fnSave(rSession);
    else
        rSession.bSaveSequence();
    return bWritten;
}

namespace {
// Resolves through a temporary C_Commodity on each call and keeps no state between calls.
class C_ProgramAlarmStockCommodities : public I_AlarmStockCommodities {
public:
    bool bResolveKey(const T_StockInfoKeys& k, std::string& sCode, int32_t& iDecimals) override {
        C_Commodity c(k);
        if (!c.bIsValid()) return false;
        sCode = c.sGetCode();
        iDecimals = c.rLocator().iGetDecimals();
        // A valid commodity without a code text counts as unresolved, since a condition could not
        // name it.
        return !sCode.empty();
    }
    bool bResolveCode(const std::string& sCode, T_StockInfoKeys& k, int32_t& iDecimals) override {
        C_Commodity c(sCode.c_str());
        // The key pointer is tested before it is dereferenced below; on failure the outputs stay
        // untouched.
        if (!c.bIsValid() || !c.pGetKey()) return false;
        k = *c.pGetKey();
        iDecimals = c.rLocator().iGetDecimals();
        return true;
    }
};
}  // namespace

// The function-local static is built on first use, and the reference stays valid until the
// program's static objects are destroyed.
I_AlarmStockCommodities& rProgramAlarmStockCommodities() {
    static C_ProgramAlarmStockCommodities s;
    return s;
}

}  // namespace N_OldAlarmUserInterface
