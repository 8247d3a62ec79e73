// The upkeep of the broker-branch stores: old days purged on rest days, the
// stored date range, and the history length of HisDef.Dat.
#include "broker/BrokerDbConvert.h"

#include "broker/BrokerSchema.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteStmt.h"
#include "foundation/ScreenSetting.h"
#include "history/BrokerDateText.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kHisDefFile = "HisDef.Dat";
constexpr const char* kHisDefTable = "His資料長度設定";
constexpr const char* kHisDefItem = "項目";
constexpr const char* kHisDefLength = "資料長度";
constexpr const char* kHisDefBroker = "券商進出";
constexpr int kHisDefDays = 365;
// One run deletes at most this many of the oldest days.
constexpr int kPurgeDaysPerRun = 30;

// The query must name its result column Date, as "max(date)Date" does, because the cell is looked
// up by that name. A result without rows gives an empty text.
std::string sTopDateOf(C_SQLiteDb& db, const char* pszSql) {
    C_DataSetTable t;
    db.iQuery(&t, pszSql);
    C_DataSetRow row = t.tBegin();
    return row.bIsValid() ? row.tGetCell("Date").sGetString() : std::string();
}

std::string sBrokerDayText(int32_t lDay) {
    char sz[16];
    vDayToDateText(lDay, sz, sizeof sz);
    return sz;
}

// Deletes the rows before a date from one table of a store; a date text
// that is empty deletes nothing.
void vPurgeBefore(const char* pszDb, const char* pszSql, const char* pszOpenError, const std::string& sDate) {
    // A store that is not there has nothing to purge and is not created.
    C_SQLiteDb db;
    if (!N_Platform::bPathExists(pszDb) || !db.bOpen(pszDb, false)) {
        iBugOut(0, "%s", pszOpenError);
        return;
    }
    // The "yyyy-mm-dd" texts sort in calendar order, so the plain text comparison in the statement
    // selects the earlier days. The statement is finalized before COMMIT so that it is no longer
    // pending when the transaction ends.
    db.iExec("BEGIN");
    C_SQLiteStmt st = db.tGenStatement(pszSql);
    st.bBindText(1, sDate);
    st.iExecute();
    st.pFinalize();
    db.iExec("COMMIT");
}

}  // namespace

bool bIsBrokerRestDay(int32_t lDay) {
    // Day 0 gives 4, a Thursday, and day 3 gives 0, a Sunday. The second "+ 7) % 7" keeps the
    // result in 0 to 6 for negative day numbers too.
    const int iWeekDay = static_cast<int>(((lDay + 4) % 7 + 7) % 7);  // 0 Sunday
    if (iWeekDay == 0) return true;
    if (iWeekDay != 6) return false;
    char sz[16];
    vDayToDateText(lDay, sz, sizeof sz);
    // Offset 8 of "yyyy-mm-dd" is the day of the month. The first Saturday of a month falls on 1
    // to 7 and the third on 15 to 21, so a Saturday on the 10th is a rest day and one on the 17th
    // is not.
    const int iMonthDay = std::atoi(sz + 8);
    return !((iMonthDay >= 1 && iMonthDay <= 7) || (iMonthDay >= 15 && iMonthDay <= 21));
}

// Top decides the cut day from its own oldest and newest dates, and the two other stores are then
// cut at the same day so that all three begin together. A purge that is not due returns before
// they are touched.
void C_BrokerDbConvert::vPurgeBrokerHistory() {
    const int iLength = iGetHisDefLength();
    std::string sCut;
    long lMax = 0;
    {
        C_SQLiteDb db;
        if (!db.bOpen("HIS\\BROKER\\Top.DB", false)) {
            iBugOut(0, "Open Top Error (%s %d)", __FILE__, __LINE__);
        } else {
            // The working day changes at 05:00.
            const int64_t llNow = rBrokerConvertEnv().fnNowSeconds ? rBrokerConvertEnv().fnNowSeconds() : 0;
            // Without a clock function llNow is 0 and the division truncates to day 0, a Thursday,
            // so nothing is purged.
            const int32_t lToday = static_cast<int32_t>((llNow - 18000) / 86400);
            if (!bIsBrokerRestDay(lToday)) {
                iBugOut(0, "[券商進出] 平日不砍檔");
                return;
            }
            db.iExec("BEGIN");
            lMax = lDateTextToDay(sTopDateOf(db, "select max(date)Date from top").c_str());
            const long lMin = lDateTextToDay(sTopDateOf(db, "select min(date)Date from top").c_str());
            // With a length of 365 a purge needs a span of 395 days or more. Removing 30 days then
            // leaves at least 365, so a run does not cut into the history to be kept.
            const long lKeep = iLength + kPurgeDaysPerRun;
            if (lMax - lMin < lKeep) {
                iBugOut(0, "[券商進出] 不須砍檔 MaxNo=[%ld] MinNo=[%ld]  MaxCount[%ld]", lMax, lMin, lKeep);
                // The transaction opened for the two date queries has to be ended on this way out
                // as well.
                db.iExec("COMMIT");
                return;
            }
            const long lCut = lMin + kPurgeDaysPerRun;
            iBugOut(0, "[%s][%d], iDeleteDay[%d], iMinDayNo[%d], iMaxDay[%d]", __FILE__, __LINE__, static_cast<int>(lCut),
                    static_cast<int>(lMin), static_cast<int>(lMax));
            const char* pszDelete = "DELETE from Top where  date < ?";
            if (lCut - lMin >= 10) {
                const long lStep = (lCut - lMin) / 10;
                vTeleMessage("資料整理完成1%");
                int iPercent = 10;
                // The 30 days go in ten deletes of 3: from an oldest day 19000 the limits are
                // 19003, 19006 and so on to 19030. The limit day itself stays, since the statement
                // deletes only earlier dates.
                for (long d = lMin + lStep; d <= lCut; d += lStep) {
                    C_SQLiteStmt st = db.tGenStatement(pszDelete);
                    st.bBindText(1, sBrokerDayText(static_cast<int32_t>(d)));
                    st.iExecute();
                    st.pFinalize();
                    // Committing after each tenth gives up the write lock for a moment, so a
                    // screen waiting on the same file can get in, and an interrupted run keeps the
                    // tenths already done.
                    db.iExec("COMMIT");
                    db.iExec("BEGIN");
                    char sz[32];
                    std::snprintf(sz, sizeof sz, "資料整理完成%d%%", iPercent);
                    vTeleMessage(sz);
                    if (iPercent < 90) iPercent += 10;
                }
            }
            // This delete guarantees the cut day is reached even if the step did not divide the
            // range evenly; with 30 days the loop has already got there.
            sCut = sBrokerDayText(static_cast<int32_t>(lCut));
            C_SQLiteStmt st = db.tGenStatement(pszDelete);
            st.bBindText(1, sCut);
            st.iExecute();
            st.pFinalize();
            db.iExec("COMMIT");
        }
    }
    // If Top could not be opened, sCut is still empty here and both calls delete nothing.
    vPurgeBefore("his\\Broker\\TURNOVER.DB", "DELETE from TURNOVER where  date < ?", "Open TURNOVER Error", sCut);
    vPurgeBefore("his\\Broker\\StkVol.DB", "DELETE from StkVol where  date < ?", "Open StkVol Error", sCut);
    iBugOut(0, "券商SQL檢查刪除的日期[%s]", sBrokerDayText(static_cast<int32_t>(lMax - iLength)).c_str());
    vTeleMessage("歷史資料整理完成");
}

// Copies the newest and oldest dates of Top into DBInfo, where bGetTopDbDateRange reads them
// without searching Top. It must run again whenever rows of Top are added or removed, or the
// stored range goes stale.
void vSetBeginDayEndDay() {
    C_SQLiteDb db;
    if (!db.bOpen("his\\Broker\\Top.DB", false)) {
        iBugOut(0, "Open Top Error (%s %d)", __FILE__, __LINE__);
        return;
    }
    iBugOut(0, "[券商進出] vSetBeginDayEndDay() select max(date)Date from top");
    const std::string sMax = sTopDateOf(db, "select max(date)Date from top");
    iBugOut(0, "[券商進出] vSetBeginDayEndDay()[%s] OK", sMax.c_str());
    iBugOut(0, "[券商進出] vSetBeginDayEndDay() select min(date)Date from top");
    const std::string sMin = sTopDateOf(db, "select min(date)Date from top");
    iBugOut(0, "[券商進出] vSetBeginDayEndDay()[%s] OK", sMin.c_str());
    const std::string sMaxText = sBrokerDayText(static_cast<int32_t>(lDateTextToDay(sMax.c_str())));
    const std::string sMinText = sBrokerDayText(static_cast<int32_t>(lDateTextToDay(sMin.c_str())));
    iBugOut(0, "[券商進出] MaxDate=[%s],MinDate=[%s]", sMaxText.c_str(), sMinText.c_str());
    db.iExec("BEGIN");
    // There is no WHERE because DBInfo holds a single row. An UPDATE creates none, so that row has
    // to exist already.
    C_SQLiteStmt st = db.tGenStatement("Update DBInfo Set MaxDate=?,MinDate=?");
    st.bBindText(1, sMaxText);
    st.bBindText(2, sMinText);
    st.iExecute();
    st.pFinalize();
    db.iExec("COMMIT");
}

void vMaintainBrokerDB() {
    C_BrokerDbConvert c;
    // The purge comes first, because it moves the oldest date that the next call stores.
    c.vPurgeBrokerHistory();
    vSetBeginDayEndDay();
}

bool bGetTopDbDateRange(int32_t& lBegin, int32_t& lEnd) {
    C_DataSetTable t;
    {
        C_SQLiteDb db;
        if (!db.bOpen("his\\Broker\\TOP.DB", true)) {
            iBugOut(0, "Open Top Error (%s %d)", __FILE__, __LINE__);
            return false;
        }
        db.iExec("BEGIN");
        db.iQuery(&t, "select * from DBInfo");
        db.iExec("COMMIT");
    }
    std::string sMax, sMin;
    for (C_DataSetRow row = t.tBegin(); row.bIsValid(); ++row) {
        sMax = row.tGetCell("MaxDate").sGetString();
        sMin = row.tGetCell("MinDate").sGetString();
    }
    iBugOut(0, "[券商進出] Begin Data[%s] End Date[%s]", sMin.c_str(), sMax.c_str());
    lBegin = static_cast<int32_t>(lDateTextToDay(sMin.c_str()));
    lEnd = static_cast<int32_t>(lDateTextToDay(sMax.c_str()));
    return true;
}

// The result tells whether the table was there before the call: false also means that it has just
// been built with the default length. The table is added to the loaded set, so other tables in the
// file are kept.
bool bEnsureHisDef() {
    C_DataSet ds;
    C_ScreenSetting::bLoadSharedSetting(ds, kHisDefFile);
    if (ds.bHasTable(kHisDefTable)) return true;
    C_DataSetTable t(kHisDefTable);
    C_DataSetTableRef ref(&t);
    ref.bAddStringColumn(kHisDefItem, "");
    ref.bAddInt32Column(kHisDefLength);
    C_DataSetRow row = t.tBegin();
    row.vAppendRow();
    row.tGetCell(kHisDefItem).vSetString(kHisDefBroker);
    row.tGetCell(kHisDefLength).vSetInt32(kHisDefDays);
    ds.bAddTable(t);
    C_ScreenSetting::bSaveSharedSetting(ds, kHisDefFile);
    return false;
}

int iGetHisDefLength() {
    if (!bEnsureHisDef()) {
        bSetHisDefLength(kHisDefDays);
        return kHisDefDays;
    }
    C_DataSet ds;
    C_ScreenSetting::bLoadSharedSetting(ds, kHisDefFile);
    int iDays = kHisDefDays;
    C_DataSetTable* p = ds.pFindTable(kHisDefTable);
    if (!p) return iDays;
    // The loop does not stop at a match, so the last row for this item decides; without one the
    // default stands.
    for (C_DataSetRow row = p->tBegin(); row.bIsValid(); ++row)
        if (row.tGetCell(kHisDefItem).sGetString() == kHisDefBroker) iDays = row.tGetCell(kHisDefLength).lGetInt32();
    return iDays;
}

bool bSetHisDefLength(int iDays) {
    bEnsureHisDef();
    if (iGetCurrentScreenIndex() != 0) return false;
    C_DataSet ds;
    // The file is loaded only after bEnsureHisDef, so that a table it has just created is found
    // here.
    C_ScreenSetting::bLoadSharedSetting(ds, kHisDefFile);
    C_DataSetTable* p = ds.pFindTable(kHisDefTable);
    if (!p) return false;
    for (C_DataSetRow row = p->tBegin(); row.bIsValid(); ++row)
        if (row.tGetCell(kHisDefItem).sGetString() == kHisDefBroker) row.tGetCell(kHisDefLength).vSetInt32(iDays);
    return C_ScreenSetting::bSaveSharedSetting(ds, kHisDefFile);
}
