// Any bytes as the rows of the institutional investors' futures and options
// store HIS\MISC\FOQ\FuOpJP.JP: both tables get rows of the input
// (FuzzBytes.h: days, the products and investor groups or texts of the
// input, any value in the twelve figures), in memory (FuzzMemDb.h); with
// the first byte's top bit the store is the rest of the input itself. Each
// table is read as the chart and the conversion read it: its date range,
// the day's product names, each product and group's row of the day and
// every row of a product and group into a table. No crash, no read past a
// row.
#include "convert/FuOpJPDB.h"

#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"

#include "FuzzBytes.h"
#include "FuzzMemDb.h"

#include <sqlite3.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kFuOpProducts = {"臺股期貨", "電子期貨", "臺指選擇權", "", "小型臺指"};
const std::vector<std::string> kFuOpGroups = {"自營商", "投信", "外資及陸資", "外資", ""};
constexpr int32_t kFuOpDays[] = {19787, 19786, 0, -1, 2147483647};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 1 << 16) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    const char* const pszStore = "HIS\\MISC\\FOQ\\FuOpJP.JP";
    C_FuzzMemDbs dbs;
    sqlite3* db = dbs.pKeep(pszStore);
    if (byMode & 0x80) {
        const std::string s = in.sRest();
        C_FuzzMemDbs::vSetBytes(db, s.data(), s.size());
    } else if (db) {
        // The two tables made once; each input starts from their image.
        static const std::string s_sSchema = C_FuzzMemDbs::sImageOf(pszStore, [](sqlite3* p) {
            sqlite3_exec(p, kFuOpJPCreateFutures, nullptr, nullptr, nullptr);
            sqlite3_exec(p, kFuOpJPCreateOptions, nullptr, nullptr, nullptr);
        });
        C_FuzzMemDbs::vSetBytes(db, s_sSchema.data(), s_sSchema.size());
        vFuzzFillTables(N_Platform::sNativePath(pszStore), in, {}, {19787, 19786, 0, -1},
                        {{"商品名稱", kFuOpProducts}, {"身份別", kFuOpGroups}});
    }
    vFuzzReached();
    C_FuOpJPDB store;
    if (!store.bOpen()) return 0;
    for (int iTable : {0, 1}) {
        store.m_iTable = iTable;
        int32_t iFirst = 0, iLast = 0;
        store.bGetDateRange(iFirst, iLast);
        for (int32_t iDay : {iLast, iFirst, kFuOpDays[byMode % 5]}) {
            (void)store.bHasDate(iDay);
            std::set<std::string> setNames;
            store.vGetProductNames(iDay, setNames);
            setNames.insert(kFuOpProducts[byMode % kFuOpProducts.size()]);
            // Each name with two of the groups (the mode byte picks them).
            for (const std::string& sProduct : setNames)
                for (const std::string& sGroup : {kFuOpGroups[byMode % 5], kFuOpGroups[(byMode / 5 + 1) % 5]}) {
                    T_FuOpJPRow r;
                    r.iDay = iDay;
                    r.sProduct = sProduct;
                    r.sIdentity = sGroup;
                    store.bGetRow(r);
                }
        }
        // Four product and group pairs of the 25 an input (its mode byte)
        // picks, so that every pair is met over the inputs at a few
        // queries an input.
        for (size_t k = 0; k < 4; ++k) {
            const size_t uPair = (byMode * 7u + k * 6u) % 25u;
            const std::string& sProduct = kFuOpProducts[uPair / 5];
            const std::string& sGroup = kFuOpGroups[uPair % 5];
            {
                C_DataSetTable t;
                if (!store.bQueryProductIdentity(sProduct, sGroup, &t)) continue;
                for (C_DataSetRow row = t.tBegin(); row.bIsValid(); ++row) {
                    (void)row.tGetCell("日期").sGetString();
                    (void)row.tGetCell("多方交易口數").sGetString();
                }
            }
        }
    }
    return 0;
}
