/*
 * Checks the alarm-stock table and what it keeps on disk: the packed record of a slot, the twenty
 * descriptors that name and scale its thresholds, the grid's own file 1G_ALARM.DAT and the
 * conditions in ALARM.SET. A save turns each set threshold into a condition of a basic group
 * through an alarm manager session. A load reads the grid's file, or rebuilds the slots from the
 * conditions when that file is absent. Fixture cases begin and end without the UserAlam folder, so
 * nothing on disk passes from one to the next.
 */
#include "alarm/AlarmStockStore.h"

#include "alarm/AlarmManager.h"
#include "alarm/AlarmSettingFile.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using namespace N_OldAlarmUserInterface;
namespace fs = std::filesystem;

// Written with backslashes as the store functions take it; the helpers that open the file
// themselves go through sStoreNative first.
const std::string kPath = ".\\UserAlam\\1G_ALARM.DAT";

// A copy: a packed field is never bound to a reference.
int32_t iStoreValue(int32_t i) { return i; }

std::string sStoreNative(const std::string& s) { return N_Platform::sNativePath(s); }

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string.
std::string sStoreFile(const std::string& sPath) {
    std::ifstream f(sStoreNative(sPath), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void vStoreWrite(const std::string& sPath, const std::string& sBytes) {
    // The fixture removes the whole folder before a case, so a case that writes raw bytes first
    // has to make it again.
    fs::create_directories(fs::path(sStoreNative(sPath)).parent_path());
    std::ofstream(sStoreNative(sPath), std::ios::binary) << sBytes;
}

// Kind 0 with the given code word; C_FakeStockCommodities derives the code text from that word, so
// 2330 becomes "2330".
T_StockInfoKeys tStoreKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

// Codes are their own key's code word; the decimals per code are the test's.
class C_FakeStockCommodities : public I_AlarmStockCommodities {
public:
    bool bResolveKey(const T_StockInfoKeys& k, std::string& sCode, int32_t& iDecimals) override {
        // A key with a nonzero byte here is refused even if its code word is known.
        if (k.abyKey[3] != 0) return false;
        sCode = std::to_string(k.wCode());
        auto it = m_mDecimals.find(sCode);
        if (it == m_mDecimals.end()) return false;
        iDecimals = it->second;
        return true;
    }
    // Looks for the code without padding. Conditions hold five digits, as in "02330", so the
    // leading zero has to be gone before this is called.
    bool bResolveCode(const std::string& sCode, T_StockInfoKeys& k, int32_t& iDecimals) override {
        auto it = m_mDecimals.find(sCode);
        if (it == m_mDecimals.end()) return false;
        // The conversion comes after the lookup, so only the numeric codes of the map reach
        // std::stoi.
        k = tStoreKey(static_cast<uint16_t>(std::stoi(sCode)));
        iDecimals = it->second;
        return true;
    }
    // Two, zero and three decimals, so that a percent field with its fixed two decimals differs
    // from a price field for 1101 and 5555.
    std::map<std::string, int32_t> m_mDecimals{{"2330", 2}, {"1101", 0}, {"5555", 3}};
};

class AlarmStockStore : public ::testing::Test {
protected:
    // Removed before the case as well as after it, in case an earlier run was stopped before its
    // TearDown.
    void SetUp() override { fs::remove_all(sStoreNative("UserAlam")); }
    void TearDown() override { fs::remove_all(sStoreNative("UserAlam")); }

    // Puts ALARM.SET in place before a session loads it, for the cases that start from existing
    // groups.
    void vStoreSettings(const N_Alarm::T_AlarmGroupList& v) {
        fs::create_directories(sStoreNative("UserAlam"));
        ASSERT_TRUE(N_Alarm::bWriteAlarmSettingFile(".\\UserAlam\\ALARM.SET", 5000, v));
    }
    N_Alarm::T_AlarmGroupList vReadSettings() {
        int32_t i = 0;
        N_Alarm::T_AlarmGroupList v;
        // Reads the file again from disk, so the groups checked are the saved ones and not those
        // in the session's memory.
        EXPECT_TRUE(N_Alarm::bReadAlarmSettingFile(".\\UserAlam\\ALARM.SET", i, v));
        return v;
    }
    // A session over the test's folder, no kernel; the save writes ALARM.SET.
    std::unique_ptr<N_Alarm::T_AlarmManagerSession> pSession() {
        auto p = std::make_unique<N_Alarm::T_AlarmManagerSession>(nullptr);
        (*p)->vAlarmManSetFolder(".\\UserAlam\\");
        return p;
    }
    // A condition in the form a threshold takes in ALARM.SET: the label serves as id and text,
    // with one argument and one stock code. With a label that no descriptor has, such as the trend
    // line, it is a condition the table must leave alone.
    static N_Alarm::T_AlarmCondition tBuiltIn(const char* psz, double d, const std::string& sStock) {
        N_Alarm::T_AlarmCondition c;
        c.DecFile = N_Alarm::kszDefaultConditionFile;
        c.DecCondID = psz;
        c.Text = psz;
        c.Argument = {d};
        c.StockID = {sStock};
        return c;
    }
    C_FakeStockCommodities m_tCommodities;
};

TEST_F(AlarmStockStore, ClearedRecordBytes) {
    T_AlarmStockData r;
    r.tKey = tStoreKey(2330);
    // Something has to be set first, so that the check shows vClear putting it back.
    r.iTradeAbove = 7;
    r.vClear();
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
    for (int i = 0; i < 97; ++i) {
        // Bytes 0 to 10 are the key, then come twenty 4-byte values and two reserved bytes up to
        // 92, and four flag bytes up to 96. All bits set reads as -1, the mark of a value that is
        // not set.
        const int iWant = i < 11 ? 0 : (i < 93 ? 0xFF : 0);
        EXPECT_EQ(p[i], iWant) << "byte " << i;
    }
}

// The record goes to the file as its 97 raw bytes, so a field that moves would make stored rows
// read wrongly. Each value takes 4 bytes from offset 11 on with no padding between: 11, 15, 19 and
// so forth.
TEST_F(AlarmStockStore, FieldOffsets) {
    struct T_Case {
        size_t uOffset, uWant;
    } const kaCases[] = {
        {offsetof(T_AlarmStockData, iBidBelow), 11},          {offsetof(T_AlarmStockData, iBidAbove), 15},
        {offsetof(T_AlarmStockData, iAskBelow), 19},          {offsetof(T_AlarmStockData, iAskAbove), 23},
        {offsetof(T_AlarmStockData, iTradeBelow), 27},        {offsetof(T_AlarmStockData, iTradeAbove), 31},
        {offsetof(T_AlarmStockData, iChangeBelow), 35},       {offsetof(T_AlarmStockData, iChangeAbove), 39},
        {offsetof(T_AlarmStockData, iChangePercentBelow), 43}, {offsetof(T_AlarmStockData, iChangePercentAbove), 47},
        {offsetof(T_AlarmStockData, iTotalVolumeAbove), 51},  {offsetof(T_AlarmStockData, iLastVolumeAbove), 55},
        {offsetof(T_AlarmStockData, iHighAbove), 59},         {offsetof(T_AlarmStockData, iLowLimit), 63},
        {offsetof(T_AlarmStockData, iVolumeRateAbove), 67},   {offsetof(T_AlarmStockData, iAmplitudeAbove), 71},
        {offsetof(T_AlarmStockData, iPressureBelow), 75},     {offsetof(T_AlarmStockData, iPressureAbove), 79},
        {offsetof(T_AlarmStockData, iBidVolumeAbove), 83},    {offsetof(T_AlarmStockData, iAskVolumeAbove), 87},
        {offsetof(T_AlarmStockData, wReserved), 91},          {offsetof(T_AlarmStockData, abySet), 93},
    };
    for (const T_Case& c : kaCases) EXPECT_EQ(c.uOffset, c.uWant);
}

// Each descriptor: its label, the bytes it writes, its scale and its set rule.
TEST_F(AlarmStockStore, TwentyDescriptors) {
    // The order of the rows is the order of the descriptors, because the loop compares row i with
    // rAt(i).
    struct T_Case {
        const char* pszLabel;
        int iOffset;
        int iFlag;       // set flag byte, -1 none
        bool bWhole;     // decimals ignored
        bool bFixedTwo;  // two decimals whatever the commodity's
    } const kaCases[] = {
        {"委買價高於", 15, -1, false, false}, {"委買價低於", 11, -1, false, false},
        {"委賣價高於", 23, -1, false, false}, {"委賣價低於", 19, -1, false, false},
        {"成交價高於", 31, -1, false, false}, {"成交價低於", 27, -1, false, false},
        {"最高價高於", 59, -1, false, false}, {"最低價低於", 63, -1, false, false},
        {"漲跌高於", 39, 94, false, false},   {"漲跌低於", 35, 93, false, false},
        {"漲跌幅高於", 47, 96, false, true},  {"漲跌幅低於", 43, 95, false, true},
        {"振幅高於", 71, -1, false, true},    {"總量大於", 51, -1, true, false},
        {"現量大於", 55, -1, true, false},    {"量增率大於", 67, -1, false, true},
        {"買賣氣大於", 79, -1, false, true},  {"買賣氣小於", 75, -1, false, true},
        {"委買量大於", 83, -1, true, false},  {"委賣量大於", 87, -1, true, false},
    };
    C_AlarmDataStructInfo tInfo;
    for (int i = 0; i < 20; ++i) {
        const T_Case& c = kaCases[i];
        SCOPED_TRACE(c.pszLabel);
        const T_StructInfo& d = tInfo.rAt(i);
        EXPECT_STREQ(d.pszLabel(), c.pszLabel);
        // The lookup by label must return the very same descriptor, not an equal one.
        EXPECT_EQ(tInfo.pFind(c.pszLabel), &d);
        T_AlarmStockData r;
        EXPECT_FALSE(d.bIsSet(r));
        // One input shows the three scales at 3 decimals: a price is stored as 12345, a percent
        // field as 1234 and a volume as 12.
        d.vSetReal(r, 12.345, 3);
        int32_t iRaw;
        // Copied byte by byte, because offsets such as 15 are not aligned for an int32_t.
        std::memcpy(&iRaw, reinterpret_cast<const uint8_t*>(&r) + c.iOffset, 4);
        EXPECT_EQ(iRaw, c.bWhole ? 12 : (c.bFixedTwo ? 1234 : 12345));
        EXPECT_EQ(d.iGetValue(r), iRaw);
        // Reading back uses the scale of writing, so the digits beyond it are lost: 12.345 returns
        // as 12.34 from a percent field and as 12 from a volume.
        EXPECT_DOUBLE_EQ(d.dGetReal(r, 3), c.bWhole ? 12.0 : (c.bFixedTwo ? 12.34 : 12.345));
        EXPECT_TRUE(d.bIsSet(r));
        // Only this field changed: every other value byte still 0xFF.
        for (int b = 11; b < 93; ++b)
            if (b < c.iOffset || b >= c.iOffset + 4) ASSERT_EQ(reinterpret_cast<const uint8_t*>(&r)[b], 0xFF) << b;
        if (c.iFlag >= 0) {
            // For the four change fields zero is a threshold of its own, so the flag byte decides.
            // Clearing that byte alone unsets the field although its value is still 0.
            d.vSetValue(r, 0);
            EXPECT_TRUE(d.bIsSet(r)) << "zero change with its flag";
            reinterpret_cast<uint8_t*>(&r)[c.iFlag] = 0;
            EXPECT_FALSE(d.bIsSet(r));
        } else {
            // A field without a flag byte has no way to hold a zero threshold: both 0 and -1 mean
            // not set.
            d.vSetValue(r, 0);
            EXPECT_FALSE(d.bIsSet(r));
        }
    }
    EXPECT_EQ(tInfo.pFind("最低價高於"), &tInfo.rAt(7)) << "the older day-low name still reads";
    EXPECT_EQ(tInfo.pFind("成交價"), nullptr);
    // Labels match as a whole: a shorter one or one with a trailing space finds nothing.
    EXPECT_EQ(tInfo.pFind("成交價高於 "), nullptr);
}

TEST_F(AlarmStockStore, SaveWritesOneConditionPerSetThreshold) {
    C_AlarmStockTable t;
    const C_AlarmDataStructInfo& d = t.rInfo();
    t.m_aSlots[0].tKey = tStoreKey(2330);
    d.pFind("漲跌高於")->vSetValue(t.m_aSlots[0], 0);  // zero change, flag set: a threshold
    d.pFind("總量大於")->vSetValue(t.m_aSlots[0], 0);  // not set
    t.m_aSlots[1].tKey = tStoreKey(1101);
    d.pFind("總量大於")->vSetValue(t.m_aSlots[1], -1);
    // Percent fields ignore the commodity's decimals, so 5.0 is kept as 500 even with 0 passed
    // here.
    d.pFind("漲跌幅高於")->vSetReal(t.m_aSlots[1], 5.0, 0);
    t.m_aSlots[2].tKey = tStoreKey(5555);
    // Set before the trade price on purpose of the order check: the saved conditions follow the
    // descriptors, not the order of these calls.
    d.pFind("量增率大於")->vSetReal(t.m_aSlots[2], 5.0, 3);
    d.pFind("成交價高於")->vSetReal(t.m_aSlots[2], 12.5, 3);
    t.m_byContinuous = 0;
    auto s = pSession();
    int iSaves = 0;
    // The callback takes the place of the plain save, and it has to be called once for the whole
    // table, not once per slot or condition.
    ASSERT_TRUE(t.bSaveAlarmStocks(kPath, *s, m_tCommodities, [&](N_Alarm::T_AlarmManagerSession& r) {
        ++iSaves;
        return r->bAlarmManSave();
    }));
    EXPECT_EQ(iSaves, 1);
    const N_Alarm::T_AlarmGroupList v = vReadSettings();
    // There was no ALARM.SET before, so the save makes the basic group itself and gives it this
    // name and type.
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Name, "警示股設定");
    EXPECT_EQ(v[0].Type, "基本群組");
    struct T_Want {
        const char* pszName;
        const char* pszStock;
        double dArg;
    } const kaWant[] = {
        {"漲跌高於", "02330", 0.0},
        {"漲跌幅高於", "01101", 5.0},  // percent: two decimals at 0 price decimals too
        {"成交價高於", "05555", 12.5},
        {"量增率大於", "05555", 5.0},  // and at 3
    };
    // Six thresholds are touched but four are set: the zero and the -1 total volume leave no
    // condition.
    ASSERT_EQ(v[0].Conditions.size(), std::size(kaWant));
    for (size_t i = 0; i < std::size(kaWant); ++i) {
        const N_Alarm::T_AlarmCondition& c = v[0].Conditions[i];
        EXPECT_EQ(c.DecCondID, kaWant[i].pszName);
        // The stock code is padded to five digits in the condition.
        EXPECT_EQ(c.StockID, N_Alarm::T_TextSet{kaWant[i].pszStock});
        ASSERT_EQ(c.Argument.size(), 1u);
        EXPECT_DOUBLE_EQ(c.Argument[0], kaWant[i].dArg);
        // Follows m_byContinuous, which is 0 here.
        EXPECT_EQ(c.ActionMode, 0) << "once";
    }
}

TEST_F(AlarmStockStore, SaveReplacesOnlyTheThresholdsOfTheFirstBasicGroup) {
    N_Alarm::T_AlarmGroup g0;
    g0.Name = "mine";
    g0.Type = "使用者群組";
    g0.Index = "00000001";
    // The same threshold label as in the basic group, but in a user's group, where the save must
    // not remove it.
    g0.Conditions = {tBuiltIn("成交價高於", 9, "02330")};
    N_Alarm::T_AlarmGroup g1;
    g1.Name = "basic";
    g1.Type = "基本群組";
    g1.Index = "00000002";
    // Two of the three are thresholds, one under the older day-low name, and both go. The trend
    // line has no descriptor and stays.
    g1.Conditions = {tBuiltIn("成交價高於", 9, "02330"), tBuiltIn("趨勢線", 1, "02330"),
                     tBuiltIn("最低價高於", 3, "02330")};
    // A second basic group with the same conditions shows that only the first one is rewritten.
    N_Alarm::T_AlarmGroup g2 = g1;
    g2.Name = "basic2";
    g2.Index = "00000003";
    vStoreSettings({g0, g1, g2});
    // Another table of the file survives the save.
    C_DataSet tOld;
    // A table the store does not know, with one value to find again after the save.
    C_DataSetTable* p = tOld.pTable("其他");
    C_DataSetTableRef(p).bAddInt16Column("x");
    C_DataSetCell(p, 0, p->pBody()->iAppendRow()).vSetInt16(42);
    ASSERT_TRUE(bSaveAlarmStockFile(kPath, tOld));

    C_AlarmStockTable t;
    t.m_aSlots[0].tKey = tStoreKey(1101);
    t.rInfo().pFind("最低價低於")->vSetReal(t.m_aSlots[0], 20, 0);
    auto s = pSession();
    // Called without a callback, the save still has to write ALARM.SET, which is read back next.
    ASSERT_TRUE(t.bSaveAlarmStocks(kPath, *s, m_tCommodities));
    const N_Alarm::T_AlarmGroupList v = vReadSettings();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].Conditions.size(), 1u);
    EXPECT_EQ(v[2].Conditions.size(), 3u);
    // The kept trend line comes first and the new threshold is appended after it. The old
    // thresholds for 2330 are gone although this table has no slot for 2330.
    ASSERT_EQ(v[1].Conditions.size(), 2u);
    EXPECT_EQ(v[1].Conditions[0].DecCondID, "趨勢線");
    EXPECT_EQ(v[1].Conditions[1].DecCondID, "最低價低於") << "the kernel's day-low name";
    EXPECT_EQ(v[1].Conditions[1].StockID, N_Alarm::T_TextSet{"01101"});

    C_DataSet tNew;
    ASSERT_EQ(eReadAlarmStockFile(kPath, tNew), E_AlarmStockRead::kRead);
    C_DataSetTable* q = tNew.pFindTable("其他");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(C_DataSetCell(q, 0, 0).iGetInt16(), 42);
}

// The time is stored twice: in milliseconds in a 32-bit column, and in a 16-bit column that is
// capped. 33 seconds are 33000 ms, above the limit of 32767, so the short column holds 32767.
TEST_F(AlarmStockStore, SettingsRoundTrip) {
    struct T_Case {
        int32_t iSeconds;
        int16_t iShort;  // "時間"
    } const kaCases[] = {{5, 5000}, {32, 32000}, {33, 32767}, {999, 32767}};
    for (const T_Case& c : kaCases) {
        SCOPED_TRACE(c.iSeconds);
        C_AlarmStockTable t;
        t.m_iDisplaySeconds = c.iSeconds;
        t.m_bySwitch = 0;
        t.m_byContinuous = 0;
        C_DataSet ds;
        t.vFillSet(ds);
        ASSERT_TRUE(bSaveAlarmStockFile(kPath, ds));
        C_DataSet back;
        ASSERT_TRUE(bLoadAlarmStockFile(kPath, back));
        C_DataSetTable* s = back.pFindTable("警示股設定");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(C_DataSetCell(s, s->pBody()->iFindColumn("時間"), 0).iGetInt16(), c.iShort);
        EXPECT_EQ(C_DataSetCell(s, s->pBody()->iFindColumn("時間毫秒"), 0).lGetInt32(), c.iSeconds * 1000);
        C_AlarmStockTable u;
        u.bLoadFromSet(back);
        // The full value has to win on load: 999 seconds would come back as 32 if the capped
        // column were used.
        EXPECT_EQ(u.m_iDisplaySeconds, c.iSeconds);
        EXPECT_EQ(u.m_bySwitch, 0);
        EXPECT_EQ(u.m_byContinuous, 0);
    }
}

// An older file: 16-bit time only, no "是否連續警示".
TEST_F(AlarmStockStore, OlderSettingsLoadAsContinuous) {
    C_DataSet ds;
    C_DataSetTable* s = ds.pTable("警示股設定");
    C_DataSetTableRef(s).bAddInt16Column("開關");
    C_DataSetTableRef(s).bAddInt16Column("時間");
    const int r = s->pBody()->iAppendRow();
    C_DataSetCell(s, 0, r).vSetInt16(1);
    C_DataSetCell(s, 1, r).vSetInt16(7000);
    C_AlarmStockTable t;
    // Set to the other value first, so that the load has to put it to 1 when the column is absent.
    t.m_byContinuous = 0;
    t.bLoadFromSet(ds);
    EXPECT_EQ(t.m_byContinuous, 1);
    // With only the 16-bit column there, 7000 ms gives the 7 seconds.
    EXPECT_EQ(t.m_iDisplaySeconds, 7);
}

TEST_F(AlarmStockStore, DamagedRowsAreSkipped) {
    T_AlarmStockData good;
    good.tKey = tStoreKey(2330);
    good.iTradeAbove = 1000;
    // The flag byte is left at 0 on purpose of the last checks: the load sets abySet[0] because
    // the value is not -1, and leaves abySet[1] at 0 because the upper change is.
    good.iChangeBelow = 0;  // flags follow the values on load
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("警示股條件");
    C_DataSetTableRef(t).bAddInt16Column("欄位");
    C_DataSetTableRef(t).bAddBinaryColumn("資料");
    // Slots 200 and -1 lie outside the table, and 96 and 98 bytes are not the length of a record.
    // Only the last row has both right.
    struct T_Row {
        int iSlot, iLength;
    } const kaRows[] = {{200, 97}, {-1, 97}, {4, 96}, {5, 98}, {3, 97}};
    std::string sBytes(reinterpret_cast<const char*>(&good), 97);
    // One byte more than a record, so that the row of 98 bytes has that many to copy from.
    sBytes += '\0';
    for (const T_Row& r : kaRows) {
        const int i = t->pBody()->iAppendRow();
        C_DataSetCell(t, 0, i).vSetInt16(r.iSlot);
        C_DataSetCell(t, 1, i).vSetBinary(sBytes.data(), r.iLength);
    }
    std::string sFile;
    ASSERT_TRUE(bSaveDataSetZlib(sFile, ds));
    vStoreWrite(kPath, sFile);
    C_AlarmStockTable tab;
    auto s = pSession();
    // Bad rows do not make the load fail; they are passed over and the good row after them is
    // still taken.
    ASSERT_TRUE(tab.bLoadAlarmStocks(kPath, *s, m_tCommodities));
    EXPECT_EQ(tab.m_iCount, 1);
    for (int i = 0; i < C_AlarmStockTable::kSlots; ++i) EXPECT_EQ(tab.m_aSlots[i].bEmpty(), i != 3) << i;
    EXPECT_EQ(iStoreValue(tab.m_aSlots[3].iTradeAbove), 1000);
    EXPECT_EQ(tab.m_aSlots[3].abySet[0], 1);
    EXPECT_EQ(tab.m_aSlots[3].abySet[1], 0);
}

TEST_F(AlarmStockStore, RebuildFromSettingsOneSlotPerThreshold) {
    N_Alarm::T_AlarmGroup g;
    g.Name = "basic";
    g.Type = "基本群組";
    g.Index = "00000002";
    g.Switch = 0;
    // Four of the six conditions become slots. The trend line has no descriptor, and 9999 does not
    // resolve to a commodity.
    g.Conditions = {tBuiltIn("成交價高於", 12.5, "02330"), tBuiltIn("總量大於", 300, "02330"),
                    tBuiltIn("最低價高於", 10, "02330"),   tBuiltIn("最低價低於", 11, "01101"),
                    tBuiltIn("趨勢線", 1, "02330"),          tBuiltIn("成交價高於", 1, "09999")};
    vStoreSettings({g});
    C_AlarmStockTable t;
    auto s = pSession();
    ASSERT_TRUE(t.bLoadAlarmStocks(kPath, *s, m_tCommodities));  // no file: rebuilt
    // Conditions are not gathered by stock: 2330 takes slots 0 to 2, one for each of its
    // thresholds.
    EXPECT_EQ(t.m_iCount, 4);
    EXPECT_EQ(t.m_bySwitch, 0);
    EXPECT_EQ(t.m_iDisplaySeconds, 5);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(t.m_aSlots[i].tKey.wCode(), 2330) << i;
    EXPECT_EQ(iStoreValue(t.m_aSlots[0].iTradeAbove), 1250);
    EXPECT_EQ(iStoreValue(t.m_aSlots[0].iTotalVolumeAbove), -1);
    EXPECT_EQ(iStoreValue(t.m_aSlots[1].iTotalVolumeAbove), 300);
    // The older day-low name fills the same field as the present one, 10 becoming 1000 at two
    // decimals.
    EXPECT_EQ(iStoreValue(t.m_aSlots[2].iLowLimit), 1000);
    EXPECT_EQ(t.m_aSlots[3].tKey.wCode(), 1101);
    EXPECT_EQ(iStoreValue(t.m_aSlots[3].iLowLimit), 1100) << "0 decimals are read as 2";
    EXPECT_TRUE(t.m_aSlots[4].bEmpty());
}

TEST_F(AlarmStockStore, SwitchAndTimeWrites) {
    C_AlarmStockTable t;
    C_DataSet ds;
    t.vFillSet(ds);
    // The file has to exist first, as the two setters change a stored file and do not create one.
    ASSERT_TRUE(bSaveAlarmStockFile(kPath, ds));
    ASSERT_TRUE(bSetAlarmStockSwitch(kPath, false));
    ASSERT_TRUE(bSetAlarmStockTime(kPath, 40000));
    C_DataSet back;
    ASSERT_TRUE(bLoadAlarmStockFile(kPath, back));
    C_AlarmStockTable u;
    u.bLoadFromSet(back);
    EXPECT_EQ(u.m_bySwitch, 0);
    EXPECT_EQ(u.m_iDisplaySeconds, 40);
    C_DataSetTable* s = back.pFindTable("警示股設定");
    // 40000 ms is beyond 16 bits, so the short column is capped here just as in a full save.
    EXPECT_EQ(C_DataSetCell(s, s->pBody()->iFindColumn("時間"), 0).iGetInt16(), 32767);
}

TEST_F(AlarmStockStore, WritesLeaveAnUnreadableFileAlone) {
    std::string sGood;
    {
        C_AlarmStockTable t;
        C_DataSet ds;
        t.vFillSet(ds);
        ASSERT_TRUE(bSaveDataSetZlib(sGood, ds));
    }
    std::string sDamaged = sGood;
    // Flipping every bit of the second half keeps the length and the start of the file, so the
    // damage shows only on decoding.
    for (size_t i = sDamaged.size() / 2; i < sDamaged.size(); ++i) sDamaged[i] = static_cast<char>(~sDamaged[i]);
    const std::string kaFiles[] = {sDamaged, std::string("not a data set at all"), sGood.substr(0, sGood.size() / 2)};
    for (const std::string& sFile : kaFiles) {
        vStoreWrite(kPath, sFile);
        C_DataSet tProbe;
        if (eReadAlarmStockFile(kPath, tProbe) == E_AlarmStockRead::kRead) continue;  // a cut that still decodes
        EXPECT_FALSE(bSetAlarmStockSwitch(kPath, false));
        EXPECT_FALSE(bSetAlarmStockTime(kPath, 9000));
        // A refused write must leave the bytes exactly as they were, so that whatever the file
        // still holds is not replaced by an empty store.
        EXPECT_EQ(sStoreFile(kPath), sFile);
    }
    fs::remove_all(sStoreNative("UserAlam"));
    // An absent file is refused like an unreadable one.
    EXPECT_FALSE(bSetAlarmStockSwitch(kPath, false));
    EXPECT_FALSE(fs::exists(sStoreNative(kPath))) << "no file is made for a switch";
}

// Reports network mode with a node folder, which is what makes the store path leave the common
// folder.
class C_NodeEnvironment : public I_FolderEnvironment {
public:
    bool bNetworkMode() const override { return true; }
    std::string sNodeFolder() const override { return "AB12\\"; }
    int iScreenCount() const override { return 1; }
    int iCurrentScreenIndex() const override { return 0; }
};

TEST_F(AlarmStockStore, LanNodeUsesItsOwnCopy) {
    C_NodeEnvironment tEnv;
    vSetFolderEnvironment(&tEnv);
    const std::string sPath = sAlarmStockFilePath();
    // Taken back before the checks, because the environment is held by pointer and tEnv ends with
    // this case.
    vSetFolderEnvironment(nullptr);
    EXPECT_EQ(sPath, "AB12\\UserAlam\\1G_ALARM.DAT");
    // The path is worked out at each call, so without the environment it is the common one again.
    EXPECT_EQ(sAlarmStockFilePath(), ".\\UserAlam\\1G_ALARM.DAT");
}

}  // namespace
