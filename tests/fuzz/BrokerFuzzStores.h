#pragma once
// The broker-branch stores the broker targets build from the input, in
// memory (FuzzMemDb.h): TOP.DB (with or without the twelve month tables),
// MII.DB, StkVol.DB and INFO.DB, each table's rows of the input's values
// (any column type, edge numbers, texts where numbers belong), the first
// columns picked from the lists of dates, stocks and brokers. Or one of the
// stores is the input's bytes themselves. Included by one target's source
// each (its own program).
#include "broker/BrkHotCalc.h"
#include "broker/BrokerSchema.h"
#include "history/MiiSchema.h"

#include "FuzzBytes.h"
#include "FuzzMemDb.h"

#include <sqlite3.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kBrkDates[] = {"2024-03-04", "2024-03-05", "2024-03-06", "2024-02-29", "2023-12-29", "2024-03-05 ",
                              "", "9999-12-31", "0000-00-00", "2024-13-40"};
const char* const kBrkStocks[] = {"2330", "2603", "1101", "0050", "9999"};
const char* const kBrkBrokers[] = {"1020", "9A00", "1160", "999", "990", "0"};
const char* const kBrkMarket[] = {"2330", "2603", "1101", "0050"};

// The stores' program paths, as their converter writes them.
const char* const kBrkStoreFiles[] = {"HIS\\BROKER\\TOP.DB", "HIS\\MII\\MII.DB", "HIS\\BROKER\\StkVol.DB",
                                   "HIS\\BROKER\\INFO.DB"};

void vBrkExec(sqlite3* db, const char* psz) { sqlite3_exec(db, psz, nullptr, nullptr, nullptr); }

// Rows of a table: each column a value of the input; the first columns
// (as many as vLists) are picked from the lists.
void vBrkRows(sqlite3* db, C_FuzzBytes& in, const char* pszInsert, int iColumns, size_t uMaxRows,
           const std::vector<const char* const*>& vLists, const std::vector<size_t>& vSizes) {
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(db, pszInsert, -1, &p, nullptr) != SQLITE_OK) return;
    const size_t n = in.u8() % (uMaxRows + 1);
    for (size_t r = 0; r < n && !in.bEmpty(); ++r) {
        for (int c = 0; c < iColumns; ++c) {
            if (static_cast<size_t>(c) < vLists.size()) {
                const size_t k = in.u8() % (vSizes[c] + 1);
                const std::string s = k < vSizes[c] ? vLists[c][k] : in.sText(12);
                sqlite3_bind_text(p, c + 1, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            } else {
                in.vBindValue(p, c + 1);
            }
        }
        sqlite3_step(p);
        sqlite3_reset(p);
    }
    sqlite3_finalize(p);
}

// TOP.DB's schema, with the twelve month tables (of Top's columns) when asked.
void vBrkTopSchema(sqlite3* db, bool bMonths) {
    vBrkExec(db, N_BrokerSchema::kCreateTop);
    for (const char* psz : N_BrokerSchema::kCreateTopIndexes) vBrkExec(db, psz);
    vBrkExec(db, N_BrokerSchema::kCreateTopInfo);
    if (bMonths)
        for (const char* pszMonth : N_BRKHOT::kHotMonthTables)
            vBrkExec(db, (std::string("create table [") + pszMonth + "] as select * from Top where 0").c_str());
}

// A store of its schema alone (made once, FuzzMemDb.h), kept for the input;
// 4 is TOP.DB with the month tables.
sqlite3* pBrkSchemaStore(C_FuzzMemDbs& dbs, int iStore) {
    static const std::string s_aImages[5] = {
        C_FuzzMemDbs::sImageOf(kBrkStoreFiles[0], [](sqlite3* db) { vBrkTopSchema(db, false); }),
        C_FuzzMemDbs::sImageOf(kBrkStoreFiles[1],
                               [](sqlite3* db) {
                                   vBrkExec(db, N_MiiSchema::kCreateTable);
                                   vBrkExec(db, N_MiiSchema::kCreateIndex);
                                   vBrkExec(db, N_MiiSchema::kCreateInfo);
                               }),
        C_FuzzMemDbs::sImageOf(kBrkStoreFiles[2],
                               [](sqlite3* db) {
                                   vBrkExec(db, N_BrokerSchema::kCreateStkVol);
                                   vBrkExec(db, N_BrokerSchema::kCreateStkVolIndex);
                               }),
        C_FuzzMemDbs::sImageOf(kBrkStoreFiles[3], [](sqlite3* db) { vBrkExec(db, N_BrokerSchema::kCreateBrokerInfo); }),
        C_FuzzMemDbs::sImageOf(kBrkStoreFiles[0], [](sqlite3* db) { vBrkTopSchema(db, true); }),
    };
    sqlite3* db = dbs.pKeep(kBrkStoreFiles[iStore % 4]);
    C_FuzzMemDbs::vSetBytes(db, s_aImages[iStore].data(), s_aImages[iStore].size());
    return db;
}

// TOP.DB, MII.DB and StkVol.DB of the input's rows (INFO.DB too with
// bInfo); with iRawStore 0 to 3 that store then holds the rest of the
// input byte for byte instead.
void vBuildBrokerStores(C_FuzzMemDbs& dbs, C_FuzzBytes& in, bool bMonths, int iRawStore = -1, bool bInfo = false) {
    if (sqlite3* db = pBrkSchemaStore(dbs, bMonths ? 4 : 0)) {
        vBrkExec(db, "BEGIN");
        vBrkRows(db, in, "insert into Top values(?,?,?,?,?,?,?)", 7, 48, {kBrkDates, kBrkStocks, kBrkBrokers},
              {std::size(kBrkDates), std::size(kBrkStocks), std::size(kBrkBrokers)});
        vBrkRows(db, in, "insert into DBInfo values(1,?,?)", 2, 1, {kBrkDates, kBrkDates}, {std::size(kBrkDates), std::size(kBrkDates)});
        if (bMonths)
            for (int m = 0; m < 12; ++m) {
                const std::string s = std::string("insert into [") + N_BRKHOT::kHotMonthTables[m] +
                                      "] select * from Top where cast(substr(Date,6,2) as int)=" +
                                      std::to_string(m + 1);
                vBrkExec(db, s.c_str());
            }
        vBrkExec(db, "COMMIT");
    }
    if (sqlite3* db = pBrkSchemaStore(dbs, 1)) {
        vBrkExec(db, "BEGIN");
        vBrkRows(db, in, "insert into MII values(?,?,?,?,?,?,?,?)", 8, 24, {kBrkDates, kBrkStocks},
              {std::size(kBrkDates), std::size(kBrkStocks)});
        vBrkRows(db, in, "insert into DBInfo values(1,?,?)", 2, 1, {kBrkDates, kBrkDates}, {std::size(kBrkDates), std::size(kBrkDates)});
        vBrkExec(db, "COMMIT");
    }
    if (sqlite3* db = pBrkSchemaStore(dbs, 2)) {
        vBrkExec(db, "BEGIN");
        vBrkRows(db, in, "insert into StkVol values(?,?,?)", 3, 16, {kBrkDates, kBrkStocks},
              {std::size(kBrkDates), std::size(kBrkStocks)});
        vBrkExec(db, "COMMIT");
    }
    if (bInfo || iRawStore == 3)
        if (sqlite3* db = pBrkSchemaStore(dbs, 3)) {
            vBrkExec(db, "BEGIN");
            vBrkRows(db, in, "insert into BrokerInfo values(?,?,?)", 3, 16, {kBrkDates, kBrkBrokers},
                  {std::size(kBrkDates), std::size(kBrkBrokers)});
            vBrkExec(db, "COMMIT");
        }
    if (iRawStore >= 0 && iRawStore < 4) {
        // A second connection of the same store, which has read nothing;
        // with shared caches the first one goes first, so that no cache
        // keeps the pages of its rows.
        if (N_FuzzMemDb::rbSharing()) dbs.vForget(kBrkStoreFiles[iRawStore]);
        sqlite3* db = dbs.pKeep(kBrkStoreFiles[iRawStore]);
        const std::string s = in.sRest();
        C_FuzzMemDbs::vSetBytes(db, s.data(), s.size());
    }
}

}  // namespace
