// The depository holdings table over the simulated market's ring files, as
// mkhistory writes them into a fresh data root: one row per listed stock,
// each agreeing with a direct reading of its ring, the range's file
// written, read back by the second request, the six newest result files
// kept and no ring file touched.
#include "support/StatTableFixture.h"

#include "platform/FileCreationTime.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/Universe.h"
#include "screens/statistics/TableFile.h"

#include <algorithm>
#include <cstring>

using namespace stattest;

namespace {

// Counts computations, so that a test can tell a computed table from one read back, and gives the
// planted result files fixed creation times older than those of files made while the test runs.
class C_CountingTable : public C_TABLE_FILE_GHR {
public:
    C_CountingTable() : C_TABLE_FILE_GHR(0) {}
    int iCompute(int32_t a, int32_t b, T_ResultArray& t) override {
        ++m_iComputed;
        return C_TABLE_FILE_GHR::iCompute(a, b, t);
    }
    // The result files the test put there are the oldest.
    bool bCreationTime(const std::string& sPath, N_Platform::T_CreationTime& t) override {
        // The eight digits after the separator become the time in seconds: GHR\00010003.TBX counts
        // as created at second 10003, so the planted files age in the order of their names.
        if (sPath.find("\\0001") != std::string::npos) {
            t.llSeconds = std::stoll(sPath.substr(sPath.find("\\0001") + 1, 8));
            t.lNanoseconds = 0;
            return true;
        }
        return C_TABLE_FILE_GHR::bCreationTime(sPath, t);
    }
    int m_iComputed = 0;
};

// pszExt must be four characters long, dot included, and is compared case-sensitively; a name that
// is nothing but the extension is not counted.
size_t uCountEnding(const std::vector<std::string>& v, const char* pszExt) {
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [&](const std::string& s) {
        return s.size() > 4 && s.compare(s.size() - 4, 4, pszExt) == 0;
    }));
}

class TableFileMarketTest : public C_StatTableTest {};

TEST_F(TableFileMarketTest, TheSimulatedMarketsRingFilesGiveOneRowPerListedStock) {
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kSmall, 1, 0);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2024, 1, 8), 250, 0);
    N_QuoteServer::C_HistoryMaker::T_Counts tCounts;
    ASSERT_TRUE(maker.bWriteAll(tCounts, nullptr));
    {
        const std::vector<uint8_t> a = u.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
        // The counts are taken while p still owns the table, because release() below leaves p
        // null.
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    }
    // The number of listed stocks sizes both result arrays and is the row count expected of each
    // request.
    const int n = iGetOldKindCount(0);
    ASSERT_GE(n, 3);
    // The screens offer the days of 2330's ring.
    int iFirst = 0, iLast = 0;
    C_FILE_GHR ghr;
    ASSERT_TRUE(ghr.bGetLastKeys("2330", iFirst, iLast));
    // Both days are moved inward from the ends of 2330's ring, so that the start has older records
    // before it and the end has newer ones that must be ignored.
    const int32_t iStart = iFirst + 30, iEnd = iLast - 10;
    // Seven result files of earlier ranges.
    const T_GhrTableRecord r{1, 1, 1, 1};
    for (int i = 1; i <= 7; ++i) {
        char sz[20];
        std::snprintf(sz, sizeof sz, "GHR\\%08d.TBX", 10000 + i);
        vPutFile(sz, &r, sizeof r);
    }
    const std::vector<std::string> vBefore = vFilesIn("GHR");
    // The ring files are counted before the first request; the same number at the end shows that
    // pruning took result files only.
    const size_t uRings = uCountEnding(vBefore, ".GHR");
    ASSERT_GE(uRings, static_cast<size_t>(n));

    std::vector<T_GhrTableRecord> v(static_cast<size_t>(n));
    T_ResultArray t = T_ResultArray::tOf(v);
    C_CountingTable a;
    ASSERT_EQ(a.iGetResults(iStart, iEnd, t), n);
    EXPECT_EQ(a.m_iComputed, 1);
    char szName[40];
    // Adding 4 before dividing by 7 makes the week number change on Sundays; the file is named by
    // the weeks of the two days, not by the days.
    std::snprintf(szName, sizeof szName, "%04d%04d.TBX", (iStart + 4) / 7, (iEnd + 4) / 7);
    EXPECT_EQ(vFileBytes(std::string("GHR\\") + szName).size(), static_cast<size_t>(n) * 14);

    // Each row against the stock's ring read directly.
    const C_StockNameTable* pTable = pGetStockNameTable();
    // iRow advances for listed stocks only, so row k of the result belongs to the k-th record of
    // kind 0 in the name table.
    int iRow = 0, iWithChange = 0;
    for (int32_t i = 0; i < pTable->iStockCount() && iRow < n; ++i) {
        const T_StockNameRecord* s = pTable->pGetRecord(i);
        if (s->byKind != 0) continue;
        // strnlen bounds the length by the field, so a code that fills it without a terminator is
        // still read correctly.
        const std::string sCode(s->szCode, ::strnlen(s->szCode, sizeof s->szCode));
        SCOPED_TRACE(sCode);
        const int m = ghr.iCount(sCode.c_str());
        // The buffer gets at least one record so that data() is usable, and is cut to the real
        // count after the read; a count of zero or less leaves it empty.
        std::vector<T_GHRRecord> vRing(static_cast<size_t>(std::max(m, 1)));
        ghr.iReadFile(sCode.c_str(), m, vRing.data(), m * 10);
        vRing.resize(static_cast<size_t>(std::max(m, 0)));
        const T_GhrTableRecord& g = v[static_cast<size_t>(iRow++)];
        EXPECT_EQ(+g.wCode, +s->wCode);
        if (vRing.empty()) {
            EXPECT_EQ(+g.lHoldings, 0);
            continue;
        }
        // Gives the newest record not after iDay, relying on the ring being in ascending order of
        // days; when every record is later, the oldest one stands in.
        auto fnAt = [&](int32_t iDay) {
            const T_GHRRecord* p = &vRing.front();
            for (const T_GHRRecord& x : vRing)
                if (x.sDay <= iDay) p = &x;
            return *p;
        };
        EXPECT_EQ(+g.lHoldings, +fnAt(iEnd).alValue[0]);
        EXPECT_EQ(+g.lRatio, +fnAt(iEnd).alValue[1]);
        EXPECT_EQ(+g.lChange, +fnAt(iEnd).alValue[0] - +fnAt(iStart).alValue[0]);
        iWithChange += g.lChange != 0;
    }
    EXPECT_EQ(iRow, n);
    // Without this, a market whose holdings never move would pass the comparison above with zeros
    // on both sides.
    EXPECT_GT(iWithChange, 0);

    std::vector<T_GhrTableRecord> w(static_cast<size_t>(n));
    T_ResultArray tw = T_ResultArray::tOf(w);
    // A new object with a new array shares nothing with the first one in memory, so equal rows
    // without a computation must come from the file.
    C_CountingTable b;
    ASSERT_EQ(b.iGetResults(iStart, iEnd, tw), n);
    EXPECT_EQ(b.m_iComputed, 0);
    EXPECT_EQ(std::memcmp(v.data(), w.data(), v.size() * sizeof v[0]), 0);
    const std::vector<std::string> vAfter = vFilesIn("GHR");
    // Seven planted files and the new one make eight, of which six remain; the next check shows
    // that the new one is among them.
    EXPECT_EQ(uCountEnding(vAfter, ".TBX"), 6u);
    EXPECT_TRUE(std::find(vAfter.begin(), vAfter.end(), szName) != vAfter.end());
    EXPECT_EQ(uCountEnding(vAfter, ".GHR"), uRings);
}

}  // namespace
