// Any bytes as the fundamentals database HIS\BASIC\BASIC.DB that the
// financial screening filters: its FINHEALTH rows built from the input
// (codes of the market and others, any value in any column), or the input
// itself as the file; then bounds on the columns (also NaN, infinite and
// crossed ones), the market and the list. The screening runs its filter as
// the screen does, shows every cell of every row, sorts by a quarter of the
// columns (the second byte choosing which) and back. No crash; no row past the table's rows, each a stock of the market.
// The market's three stocks are on a board (a stand-in of the quote hub
// that knows them and no figure), so that the rows the filter admits are
// kept and shown. BASIC.DB is in memory (FuzzMemDb.h), anew every input
// from its schema's image, made once.
#include "screens/fundamentals/FinSelfData.h"

#include "foundation/CppSQLite3Exception.h"
#include "fundamentals/BrieflyResultSql.h"
#include "shell/ProcessObjects.h"

#include "kernel/DIRodeReader.h"

#include "FuzzBytes.h"
#include "FuzzMemDb.h"
#include "StatTableFuzzMarket.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>

namespace {

const char* const kIds[] = {"1101", "1102", "1103", "2330", "1101 ", ""};

// A bound as the dialog or a damaged settings file may give it.
double dBound(C_FuzzBytes& in) {
    switch (in.u8() % 6) {
    case 0: return N_TableFinSelf::kFinSelfNoBound;
    case 1: return static_cast<double>(static_cast<int16_t>(in.u16()));
    case 2: return static_cast<double>(in.i32()) / 100.0;
    case 3: return std::numeric_limits<double>::quiet_NaN();
    case 4: return in.u8() & 1 ? std::numeric_limits<double>::infinity() : -1e308;
    default: return in.dBits();
    }
}

// The board of the market's stocks (kind 0, code words 1 to 3); no values.
class C_FinSelfBoard : public I_DIRodeReader {
public:
    bool bGetCurInt32(int32_t, const T_StockInfoKeys&, std::map<int32_t, int32_t>&) override { return false; }
    bool bGetCurDouble(int32_t, const T_StockInfoKeys&, std::map<int32_t, double>&) override { return false; }
    bool bGetCurString(int32_t, const T_StockInfoKeys&, std::map<int32_t, std::string>&) override { return false; }
    bool bGetRSV(int32_t, const std::string&, std::map<std::string, T_RSVRecord>&) override { return false; }
    bool bGetMALines(int32_t, const std::string&, std::map<std::string, T_MALineRecord>&) override { return false; }
    bool bGetDIF(int32_t, const std::string&, std::map<std::string, T_DIFRecord>&) override { return false; }
    bool bGetSeries(int32_t, const std::string&, std::map<std::string, T_SeriesRecord>&) override { return false; }
    bool bGetDivTranslate(int32_t, const std::string&, std::map<std::string, T_DivTranslateRecord>&) override {
        return false;
    }
    bool bGetJ2(int32_t, const T_StockInfoKeys&, std::map<std::string, T_J2Record>&) override { return false; }
    bool bCheckCurNotify(int32_t, const T_StockInfoKeys&, int32_t&) override { return false; }
    int32_t eGetRegistMode(const T_StockInfoKeys& k) override {
        return k.wKind() == 0 && k.wCode() >= 1 && k.wCode() <= 3 ? 0 : -1;
    }
    bool bRegisterCommodityPush(const T_StockInfoKeys&) override { return false; }
};

bool bSetUpFinSelfBoard() {
    bSetUp();
    static C_FinSelfBoard board;
    vSetDIRodeReader(&board);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUpFinSelfBoard();
    (void)s_bReady;
    if (uSize > 1 << 16) return 0;
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    const uint8_t bySorts = in.u8();
    // Each sort shows every cell again: a quarter of the columns an input.
    auto bSorted = [bySorts](int k) { return (k + bySorts) % 4 == 0; };
    N_TableFinSelf::vSetFinSelfKernelKeys([](const char*, std::vector<T_StockInfoKeys>& v) {
        for (uint16_t w = 1; w <= 3; ++w) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, 0, w);
            v.push_back(k);
        }
    });
    static const std::string s_sSchema = C_FuzzMemDbs::sImageOf("HIS\\BASIC\\BASIC.DB", [](sqlite3*) {
        C_BRIEFLY_RESULT_SQL t;
        vFuzzRequire(t.bOpen(), "BASIC.DB's schema");
    });
    C_FuzzMemDbs dbs(true);
    sqlite3* db = dbs.pKeep("HIS\\BASIC\\BASIC.DB");
    if (byMode & 0x80) {
        const std::string s = in.sRest();
        C_FuzzMemDbs::vSetBytes(db, s.data(), s.size());
    } else {
        C_FuzzMemDbs::vSetBytes(db, s_sSchema.data(), s_sSchema.size());
        sqlite3_stmt* p = nullptr;
        if (db && sqlite3_prepare_v2(db,
                                     "INSERT INTO FINHEALTH(basID, basYQTR, basLastMSALES_R, basLastYSALES_R) "
                                     "VALUES (?, ?, ?, ?)",
                                     -1, &p, nullptr) == SQLITE_OK) {
            const int n = in.u8() % 24;
            for (int r = 0; r < n && !in.bEmpty(); ++r) {
                const std::string sId = in.sPick(kIds, 8);
                sqlite3_bind_text(p, 1, sId.c_str(), static_cast<int>(sId.size()), SQLITE_TRANSIENT);
                for (int c = 2; c <= 4; ++c) in.vBindValue(p, c);
                sqlite3_step(p);
                sqlite3_reset(p);
            }
        }
        sqlite3_finalize(p);
    }

    N_TableFinSelf::C_FinSelf_Data d;
    d.m_iMarket = in.u8() % 6 - 1;
    d.m_iList = in.u8() % 4 - 1;
    const int nConditions = in.u8() % 4;
    for (int i = 0; i < nConditions; ++i) {
        const int k = in.u8() % kRankingColumnCount;
        N_TableFinSelf::T_FinSelfBounds b;
        b.dLower = dBound(in);
        b.dUpper = dBound(in);
        d.m_mConditions[kRankingColumns[k].pszTitle] = b;
    }
    vFuzzReached();
    int64_t llTableRows = 0;
    try {
        if (!d.bRunFilter(nullptr)) return 0;
        llTableRows = d.m_tResult.iNumRows();
    } catch (const CppSQLite3Exception&) {
        return 0;
    } catch (...) {
        // A table the reader could not fill has no rows.
    }
    if (d.iGetRowCount() > llTableRows) std::abort();
    const std::set<std::string> setMarket(std::begin(kCodes), std::end(kCodes));
    auto showAll = [&] {
        for (int32_t i = 0; i < d.iGetRowCount(); ++i) {
            if (!setMarket.count(d.sCodeAt(i))) std::abort();
            void* pRow = d.pGetRow(i);
            for (auto* p : d.m_vItems) {
                if (!p) continue;
                N_GUI::N_Controls::T_CellInfo t;
                p->vGetCellInfo(pRow, &t, false);
                (void)p->dGetValue(pRow);
            }
        }
    };
    showAll();
    for (int k = 0; k < kRankingColumnCount; ++k) {
        if (!bSorted(k)) continue;
        d.bToggleSortColumn(kRankingColumns[k].pszTitle);
        showAll();
    }
    for (int k = 0; k < kRankingColumnCount; ++k)
        if (bSorted(k)) d.bToggleSortColumn(kRankingColumns[k].pszTitle);
    showAll();
    N_TableFinSelf::vSetFinSelfKernelKeys(nullptr);
    return 0;
}
