/*
 * Feeds sequences of values to C_AlarmValueMemory and checks which evaluations alarm. In mode 0 a
 * positive value alarms when it differs from the remembered one, in mode 1 every positive value
 * does, in mode 2 none. What is remembered belongs to one combination of group, condition
 * identifier and commodity key, so the order of calls counts within such a combination and not
 * across them.
 */
#include "alarm/AlarmValueMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using N_Alarm::C_AlarmValueMemory;

T_StockInfoKeys tMemoryKey(uint8_t byLast) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 2, 2330);
    k.abyKey[10] = byLast;
    return k;
}

TEST(AlarmValueMemory, ModesOverSequences) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* pszWhat;
        int32_t iMode;
        std::vector<double> vValues;
        std::vector<bool> vAlarms;
    };
    const Row aRows[] = {
        {"mode 0: holds, keeps holding, stops, holds again", 0, {1, 1, 0, 1}, {true, false, false, true}},
        {"mode 0: every change of a positive value", 0, {2.5, 3.0, 3.0}, {true, true, false}},
        {"mode 0: a negative value or no number clears", 0, {1, -1, 1, kNaN, 1}, {true, false, true, false, true}},
        {"mode 1: every positive value", 1, {1, 1, 1}, {true, true, true}},
        {"mode 1: a 0 in between does not alarm", 1, {1, 0, 1}, {true, false, true}},
        {"mode 2 never", 2, {1, 2, 0, 3}, {false, false, false, false}},
        {"mode 0 after mode 2: nothing was stored", 0, {0}, {false}},
    };
    for (const Row& r : aRows) {
        // A new memory for each row, so a value remembered by one sequence cannot suppress an
        // alarm in the next.
        C_AlarmValueMemory m;
        for (size_t i = 0; i < r.vValues.size(); ++i)
            EXPECT_EQ(m.bAlarmValueChanged("00012345", "00100001", r.iMode, tMemoryKey(0), r.vValues[i]), r.vAlarms[i])
                << r.pszWhat << ", evaluation " << i;
    }
}

TEST(AlarmValueMemory, CommoditiesAndConditionsAreApart) {
    C_AlarmValueMemory m;
    EXPECT_TRUE(m.bAlarmValueChanged("G1", "C1", 0, tMemoryKey(0), 1));
    EXPECT_TRUE(m.bAlarmValueChanged("G1", "C1", 0, tMemoryKey(1), 1)) << "keys differing in the last byte";
    EXPECT_EQ(m.uCommodityCount(), 2u);
    EXPECT_TRUE(m.bAlarmValueChanged("G1", "C2", 0, tMemoryKey(0), 1)) << "another condition";
    EXPECT_TRUE(m.bAlarmValueChanged("G2", "C1", 0, tMemoryKey(0), 1)) << "another group";
    // Repeats the first call. It stays quiet only if the calls in between, each differing in one
    // part of the key, left its entry alone.
    EXPECT_FALSE(m.bAlarmValueChanged("G1", "C1", 0, tMemoryKey(0), 1));
}

TEST(AlarmValueMemory, AMovedConditionKeepsItsMemory) {
    // Two conditions of one group, evaluated in list order, then the list reordered.
    struct Cond {
        std::string sID;
    };
    std::vector<Cond> v = {{"00000001"}, {"00100002"}};
    C_AlarmValueMemory m;
    EXPECT_TRUE(m.bAlarmValueChanged("G", v[0].sID, 0, tMemoryKey(0), 1));
    EXPECT_FALSE(m.bAlarmValueChanged("G", v[1].sID, 0, tMemoryKey(0), 0));
    // Position 0 now holds "00100002", last seen at 0, so a 1 alarms; position 1 holds "00000001",
    // last seen at 1. A memory kept by list position would give the opposite two answers.
    std::swap(v[0], v[1]);
    EXPECT_TRUE(m.bAlarmValueChanged("G", v[0].sID, 0, tMemoryKey(0), 1)) << "the quiet one starts to hold";
    EXPECT_FALSE(m.bAlarmValueChanged("G", v[1].sID, 0, tMemoryKey(0), 1)) << "the moved one still holds";
}

}  // namespace
