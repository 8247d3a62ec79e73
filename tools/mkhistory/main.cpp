// Writes the simulated market's history into a data root: day, week and
// month bars of every stock, warrant and index, float day and minute bars of every
// world index and exchange rate, minute bars of the last days, the
// stocks' other-data files (PE, PB, yield) and the dividend store, the margin and institutional files, the
// broker-branch stores and depository files, the market
// breadth and the demo account's DEALDATA file, from the same seed and universe
// as the test server.
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "history/HisKinds.h"
#include "foundation/SQLiteDb.h"
#include "history/PQHisFile.h"
#include "history/RingFile.h"
#include "chart/datasource/JpRecordFormat.h"
#include "download/FileArrReader.h"
#include "quoteserver/BrokerStores.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/InstitutionalHistory.h"
#include "quoteserver/MarginHistory.h"
#include "quoteserver/StockNewsHistory.h"
#include "quoteserver/TradeReports.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Goes to standard output for a requested --help and for a rejected command line alike; the caller
// tells them apart through the exit code, 0 for the first and 2 for the second.
void vUsage() {
    std::printf(
        "usage: mkhistory --data FOLDER [--seed N] [--universe small|full] [--warrants N]\n"
        "                 [--days N] [--minute-days N] [--date YYYY-MM-DD]\n"
        "       mkhistory --data FOLDER --print CODE|NAME [--bars N] [--seed --universe --days --date]\n"
        "  --print reads back one stock's newest N day and week records (default 12) from\n"
        "  FOLDER, written with the same seed, universe, days and date, and prints them with\n"
        "  the trade date and the stock's ex-rights events, writing nothing; lines of tabs:\n"
        "  stock CODE NAME MARKET / today DATE / event DATE STOCK CASH /\n"
        "  day DATE OPEN HIGH LOW CLOSE / week FIRST END OPEN HIGH LOW CLOSE / other PE for\n"
        "  the last two other-data records (PE x 100); dates yyyymmdd, prices in the file's units;\n"
        "  chips DAY MARGIN HOLDINGS HELD: the newest day's margin balance, depository holdings\n"
        "  and foreign-held lots of the model (day numbers; absent for an emerging stock).\n"
        "       mkhistory --data FOLDER --print-closes [--bars N] [--seed --universe --days --date]\n"
        "  prints a line for every listed and OTC stock with a day file: its code, then the\n"
        "  closes of its newest N days (default 12), oldest first, in the file's units.\n"
        "       mkhistory --data FOLDER --print-kinds CODE\n"
        "  reads every per-stock history file of CODE through the terminal's readers and\n"
        "  prints a line for each: KIND then its days (yyyymmdd), oldest first; KIND is\n"
        "  day, min5 (the days of its bars), dd4, toi, twf, ghr, oth, pql, jp or news (the\n"
        "  days its news were published on); a missing file prints KIND alone, one that\n"
        "  does not read prints KIND unreadable.\n");
}

// Every record of an opened history file, oldest first.
template <class Record>
std::vector<Record> vReadAll(KIV::HistoryFile<Record>& f) {
    // Sized from the file's own record count, so the file must already be open. An empty file
    // skips the read, since an empty vector has no buffer to fill.
    std::vector<Record> v(f.m_iRecordCount);
    const int n = v.empty() ? 0 : f.iReadRecords(v.data(), f.m_iRecordCount);
    // Shrinks to what the read really returned: if 750 records were expected and 700 came, the 50
    // zero-filled ones at the end are dropped, and a negative result leaves the vector empty.
    v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return v;
}

// The stock's records as the data root holds them, for the scripts that
// check the terminal's history-derived cells against figures of their own.
int iPrintStock(const N_QuoteServer::C_Universe& universe, const N_QuoteServer::C_HistoryMaker& maker,
                uint32_t dwSeed, const std::string& sWanted, int iYear, int iMonth, int iDay, int iBars) {
    using N_QuoteServer::C_HistoryMaker;
    const auto& vStocks = universe.vStocks();
    // The index is kept, not just the stock, because the maker and the margin model below are
    // asked by position. They must therefore be built on this same universe. The first stock whose
    // code or name matches wins.
    size_t i = 0;
    while (i < vStocks.size() && vStocks[i].sCode != sWanted && vStocks[i].sName != sWanted) ++i;
    if (i == vStocks.size()) {
        std::fprintf(stderr, "mkhistory: no stock %s in this universe\n", sWanted.c_str());
        return 2;
    }
    const N_QuoteServer::T_UniverseStock& s = vStocks[i];
    // m_bExistingOnly is set on both files before bOpen, because printing must only read what an
    // earlier run wrote.
    KIV::DayHisFile day(true);
    day.m_bExistingOnly = true;
    KIV::WMHisFile week(true);
    week.m_bExistingOnly = true;
    if (!day.bOpen(s.sCode.c_str()) || !week.bOpen(s.sCode.c_str(), true)) {
        std::fprintf(stderr, "mkhistory: %s has no day or week file in the data folder\n", s.sCode.c_str());
        return 1;
    }
    std::printf("stock\t%s\t%s\t%d\n", s.sCode.c_str(), s.sName.c_str(), s.byMarket);
    std::printf("today\t%04d%02d%02d\n", iYear, iMonth, iDay);
    // The events come from the maker's model and not from a file, so they belong to the printed
    // bars only if seed, universe, days and date equal those of the run that wrote the folder.
    for (const N_QuoteServer::T_DividendEvent& e : maker.tStock(static_cast<int>(i)).vEvents)
        std::printf("event\t%d\t%.4f\t%.4f\n", e.iDate, e.dStock, e.dCash);
    const std::vector<KIV::DayRecord46> vDays = vReadAll(day);
    // Starts iBars records before the end: with 750 records and 12 bars k runs from 738 to 749.
    // The sizes are compared before subtracting because the difference is unsigned and would wrap
    // to a huge index for a shorter file.
    for (size_t k = vDays.size() > static_cast<size_t>(iBars) ? vDays.size() - iBars : 0; k < vDays.size(); ++k) {
        const KIV::DayRecord46& r = vDays[k];
        // The record keeps the close in slot 0, then open, high and low in 1 to 3, so the slots
        // are printed as 1, 2, 3, 0 to give open, high, low, close.
        std::printf("day\t%d\t%u\t%u\t%u\t%u\n", C_HistoryMaker::iDateOf(r.m_Key), r.m_aValue[1], r.m_aValue[2],
                    r.m_aValue[3], r.m_aValue[0]);
    }
    const std::vector<KIV::WMRecord> vWeeks = vReadAll(week);
    for (size_t k = vWeeks.size() > static_cast<size_t>(iBars) ? vWeeks.size() - iBars : 0; k < vWeeks.size(); ++k) {
        const KIV::WMRecord& r = vWeeks[k];
        // Same slot order as the day record, but a week carries two day numbers, its first and its
        // last day, and both are turned into dates.
        std::printf("week\t%d\t%d\t%u\t%u\t%u\t%u\n", C_HistoryMaker::iDateOf(r.m_sFirstDay),
                    C_HistoryMaker::iDateOf(r.m_sEndDay), r.m_aValue[1], r.m_aValue[2], r.m_aValue[3], r.m_aValue[0]);
    }
    // The last two other-data records, oldest first: their PE (x 100).
    uint8_t abOther[2 * C_FILE_OTHER::kRecordSize] = {};
    C_FILE_OTHER other;
    const int nOther = other.iReadLast(s.sCode.c_str(), abOther, 2);
    // The buffer holds two records, so k is bounded by 2 as well as by the returned count; a
    // negative count prints nothing.
    for (int k = 0; k < nOther && k < 2; ++k) {
        int32_t iPE = 0;
        // The PE is a four-byte integer behind the record's two-byte day number. It is copied out
        // with memcpy because offset 2 in a byte buffer need not be aligned for an int32_t.
        std::memcpy(&iPE, abOther + k * C_FILE_OTHER::kRecordSize + 2, sizeof iPE);
        std::printf("other\t%d\n", iPE);
    }
    // The newest day of the margin, depository and foreign-holdings rings,
    // from the model that wrote them: what a stock's statistics page shows.
    const N_QuoteServer::C_MarginHistory margin(universe, dwSeed, maker.vTradingDays());
    const std::vector<T_OIRecord> vMargin = margin.vStockRecords(static_cast<int>(i));
    int32_t lBase = 0;
    const std::vector<T_TWFRecord> vForeign = margin.vForeignRecords(static_cast<int>(i), lBase);
    // Unlike the margin and foreign records, these are derived from the day bars just read from
    // the folder. They come back as raw bytes, one T_GHRRecord after another.
    const std::vector<uint8_t> vGhr = N_QuoteServer::vGhrRecords(dwSeed, s, vDays);
    // All three sources must have a record before the line is printed: back() on an empty vector
    // is undefined, and a byte vector shorter than one record would put the copy below its start.
    if (!vMargin.empty() && !vForeign.empty() && vGhr.size() >= sizeof(T_GHRRecord)) {
        T_GHRRecord g;
        // The newest record is the last one, so the copy starts one record size before the end of
        // the bytes.
        std::memcpy(&g, vGhr.data() + vGhr.size() - sizeof g, sizeof g);
        // The day is printed as the raw day number of the last margin record, not as a yyyymmdd
        // date like the lines above.
        std::printf("chips\t%d\t%u\t%d\t%d\n", vMargin.back().sDay, vMargin.back().auD[3], g.alValue[0],
                    vForeign.back().alValue[2]);
    }
    // The lines found so far have been printed by now; a script has to look at the exit code to
    // learn that the day or the week file held no records.
    return vDays.empty() || vWeeks.empty() ? 1 : 0;
}

// Every per-stock history file of a code through the terminal's readers:
// the days each holds, for the scripts that check what the clean-up kept.
int iPrintKinds(const std::string& sCode) {
    using N_QuoteServer::C_HistoryMaker;
    // Takes day numbers and converts them to yyyymmdd itself. An empty list prints the kind alone,
    // which is how a missing file is reported.
    auto vPrint = [](const char* pszKind, const std::vector<int>& vDays) {
        std::printf("%s", pszKind);
        for (int d : vDays) std::printf(" %d", C_HistoryMaker::iDateOf(d));
        std::printf("\n");
    };
    auto vUnreadable = [](const char* pszKind) { std::printf("%s unreadable\n", pszKind); };
    auto bExists = [](const std::string& sPath) { return N_Platform::bPathExists(sPath); };
    {
        KIV::DayHisFile f(true);
        f.m_bExistingOnly = true;
        std::vector<int> v;
        if (f.bOpen(sCode.c_str()))
            for (const auto& r : vReadAll(f)) v.push_back(r.m_Key);
        vPrint("day", v);
    }
    {
        KIV::MinHisFile f(true);
        f.m_bExistingOnly = true;
        std::vector<int> v;
        // The key counts minutes, so dividing by the 1440 minutes of a day gives the day number:
        // keys 144540 and 144545 both give day 100. Comparing with the last day stored is enough
        // to drop repeats because the bars are read oldest first.
        if (f.bOpen(sCode.c_str(), true))
            for (const auto& r : vReadAll(f))
                if (v.empty() || v.back() != r.m_Key / 1440) v.push_back(r.m_Key / 1440);
        vPrint("min5", v);
    }
    {
        KIV::BigVolDayHisFile f(true);
        f.m_bExistingOnly = true;
        std::vector<int> v;
        if (f.bOpen(sCode.c_str()))
            for (const auto& r : vReadAll(f)) v.push_back(r.m_Key);
        vPrint("dd4", v);
    }
    // Shared by the four ring kinds through their common base class. The path serves only the
    // existence test; the reader is given the code and finds its file itself.
    auto vRing = [&](C_FILE_WITH_HEADER& f, const char* pszKind, const std::string& sPath) {
        // Tested before the count so that a missing file, which prints the kind alone, is not
        // mistaken for one that cannot be read.
        if (!bExists(sPath)) return vPrint(pszKind, {});
        const int n = f.iCount(sCode.c_str());
        f.vClose();
        // A negative count means the file is there but does not read; zero is a valid empty ring
        // and goes on to print the kind alone.
        if (n < 0) return vUnreadable(pszKind);
        const int rs = f.iRecordSize();
        // Room for at least one record even when n is 0; the read and the loop below are then
        // skipped, so that space is never looked at.
        std::vector<uint8_t> b(static_cast<size_t>(std::max(n, 1)) * rs);
        // Anything but exactly n records counts as unreadable, so a partly read ring never shows
        // up as a shorter list of days.
        if (n > 0 && f.iReadNewest(sCode.c_str(), n, b.data(), static_cast<int>(b.size())) != n)
            return vUnreadable(pszKind);
        std::vector<int> v;
        for (int k = 0; k < n; ++k) {
            int16_t sDay;
            // Every ring kind handled here starts its record with a two-byte day number, which
            // lets one loop serve them all whatever the record size. A new kind passed in must
            // keep that layout.
            std::memcpy(&sDay, &b[static_cast<size_t>(k) * rs], 2);
            v.push_back(sDay);
        }
        vPrint(pszKind, v);
    };
    C_FILE_OI oi;
    vRing(oi, "toi", "YLOAN\\" + sCode + ".TOI");
    C_FILE_TWF twf;
    vRing(twf, "twf", "TWF\\" + sCode + ".TWF");
    C_FILE_GHR ghr;
    vRing(ghr, "ghr", "GHR\\" + sCode + ".GHR");
    C_FILE_OTHER oth;
    vRing(oth, "oth", "OTHER\\" + sCode + ".OTH");
    if (!bExists(PQHisFile::sPathOf(sCode))) {
        vPrint("pql", {});
    } else {
        PQHisFile f(sCode, PQHisFile::READER);
        // The file must both open as valid and not be marked damaged before its days are listed.
        if (!f.bIsValid() || f.bIsDamaged()) {
            vUnreadable("pql");
        } else {
            std::vector<int> v;
            for (int k = 0; k < f.iGetDayCount(); ++k) v.push_back(f.iGetDay(k));
            vPrint("pql", v);
        }
    }
    const std::string sJp = "JP\\" + sCode + ".JP";
    if (!bExists(sJp)) {
        vPrint("jp", {});
    } else {
        C_FileArrReaderBase<short> r(sJp, sizeof(T_JP_DATA), kFileArrHeaderSize);
        if (!r.bValid()) {
            vUnreadable("jp");
        } else {
            std::vector<int> v;
            // The loop has no step of its own: bReadNext moves on by one record and ends the loop
            // when it returns false.
            for (T_JP_DATA t; r.bReadNext(&t);) v.push_back(t.sDate);
            vPrint("jp", v);
        }
    }
    // The per-stock news database: the days its news were published on.
    const std::string sNews = "HIS\\News\\" + sCode.substr(0, 1) + "\\" + sCode.substr(1, 1) + "\\" + sCode;
    C_SQLiteDb db;
    // Code 1234 is looked up at HIS\News\1\2\1234. A one-character code gives an empty second
    // folder name instead of an exception, since substr may start at the very end, and the length
    // test here then treats it as having no news.
    if (sCode.size() < 2 || !N_Platform::bPathExists(sNews)) {
        vPrint("news", {});
    } else if (!db.bOpen(sNews.c_str(), true) || !db.bTableExists("news")) {
        vUnreadable("news");
    } else {
        std::printf("news");
        // date() cuts the time off, so several items of one day collapse into one row. Its
        // YYYY-MM-DD text sorts in calendar order, which gives oldest first.
        sqlite3_stmt* p = db.pPrepare("select distinct date(publishTime) from news order by 1");
        while (p && sqlite3_step(p) == SQLITE_ROW) {
            // Copied into a string at once because SQLite's pointer is good only until the next
            // step or the finalize.
            std::string sDay = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
            // Dropping the dashes turns 2024-03-05 into 20240305, the form the other kinds print.
            // The dates are text here, so vPrint, which expects day numbers, cannot be used.
            sDay.erase(std::remove(sDay.begin(), sDay.end(), '-'), sDay.end());
            std::printf(" %s", sDay.c_str());
        }
        // SQLite wants a statement finalized before its connection is closed, so this must stay
        // ahead of the end of db's life.
        if (p) sqlite3_finalize(p);
        std::printf("\n");
    }
    // Returns 0 even when kinds are missing or unreadable; scripts have to read the lines to find
    // out.
    return 0;
}

// The newest closes of every listed and OTC stock, a line each, for the
// scripts that work out a screening's result over the whole market.
int iPrintCloses(const N_QuoteServer::C_Universe& universe, int iBars) {
    for (const N_QuoteServer::T_UniverseStock& s : universe.vStocks()) {
        // Markets 0 and 1 are the listed and OTC ones; any higher number is left out of the
        // screening figures.
        if (s.byMarket > 1) continue;
        KIV::DayHisFile day(true);
        day.m_bExistingOnly = true;
        // A stock whose day file does not open gets no line at all, while one with an opened but
        // empty file gets a line with just its code.
        if (!day.bOpen(s.sCode.c_str())) continue;
        const std::vector<KIV::DayRecord46> vDays = vReadAll(day);
        std::printf("%s", s.sCode.c_str());
        for (size_t k = vDays.size() > static_cast<size_t>(iBars) ? vDays.size() - iBars : 0; k < vDays.size(); ++k)
            std::printf(" %u", vDays[k].m_aValue[0]);
        std::printf("\n");
    }
    return 0;
}

}  // namespace

// Parses all options first, checks them together, then runs exactly one mode. If several print
// options are given, --print-kinds goes before --print-closes, and that before --print; without
// any of them the history is written.
int main(int argc, char** argv) {
    std::string sData, sPrint, sKinds;
    bool bCloses = false;
    int iBars = 12;
    uint32_t dwSeed = 1;
    N_QuoteServer::E_Universe eUniverse = N_QuoteServer::E_Universe::kFull;
    int iWarrants = 5000, iDays = 750, iMinuteDays = 20;
    // The local date is only the default; a fixed --date is needed to get the same history again
    // on another day.
    const N_Platform::T_LocalTime tNow = N_Platform::tGetLocalTime();
    int iYear = tNow.iYear, iMonth = tNow.iMonth, iDay = tNow.iDay;
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        // An option that needs a value but stands last matches no branch with bValue and falls
        // through to the unknown-argument error, so argv is never read past its end.
        const bool bValue = i + 1 < argc;
        if (s == "--help") {
            vUsage();
            return 0;
        } else if (s == "--data" && bValue) {
            sData = argv[++i];
        } else if (s == "--seed" && bValue) {
            // Base 0 lets the prefix choose the notation: 16, 0x10 and 020 all give seed 16.
            dwSeed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (s == "--universe" && bValue) {
            if (!N_QuoteServer::bParseUniverse(argv[++i], eUniverse)) {
                std::fprintf(stderr, "mkhistory: unknown universe %s (small or full)\n", argv[i]);
                return 2;
            }
        } else if (s == "--warrants" && bValue) {
            iWarrants = std::atoi(argv[++i]);
        } else if (s == "--days" && bValue) {
            // atoi turns text without a leading number into 0, which the range check after the
            // loop rejects for --days and --bars. For --minute-days 0 is an accepted value.
            iDays = std::atoi(argv[++i]);
        } else if (s == "--minute-days" && bValue) {
            iMinuteDays = std::atoi(argv[++i]);
        } else if (s == "--print" && bValue) {
            sPrint = argv[++i];
        } else if (s == "--print-kinds" && bValue) {
            sKinds = argv[++i];
        } else if (s == "--print-closes") {
            bCloses = true;
        } else if (s == "--bars" && bValue) {
            iBars = std::atoi(argv[++i]);
        } else if (s == "--date" && bValue) {
            if (std::sscanf(argv[++i], "%d-%d-%d", &iYear, &iMonth, &iDay) != 3 || iMonth < 1 || iMonth > 12 ||
                iDay < 1 || iDay > 31) {
                std::fprintf(stderr, "mkhistory: --date takes YYYY-MM-DD\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "mkhistory: unknown argument %s\n", s.c_str());
            vUsage();
            return 2;
        }
    }
    // The day numbers of the files are 16-bit: three years and a bit fit
    // any date of this century.
    if (sData.empty() || iDays < 1 || iDays > 5000 || iMinuteDays < 0 || iBars < 1) {
        // --data is required in every mode, and the limits on days and bars hold even for a mode
        // that does not use them.
        vUsage();
        return 2;
    }
    // Needs neither universe nor maker, as everything is taken from the files. iPrintKinds relies
    // on the code being non-empty, which this test ensures.
    if (!sKinds.empty()) {
        N_Platform::vSetDataRoot(sData);
        return iPrintKinds(sKinds);
    }
    if (bCloses) {
        N_Platform::vSetDataRoot(sData);
        return iPrintCloses(N_QuoteServer::C_Universe(eUniverse, dwSeed, iWarrants, iMonth, iYear, iDay), iBars);
    }
    if (!sPrint.empty()) {
        N_Platform::vSetDataRoot(sData);
        const N_QuoteServer::C_Universe universe(eUniverse, dwSeed, iWarrants, iMonth, iYear, iDay);
        // Built with the same arguments as for writing, but bWriteAll is not called; it only
        // supplies the events and the trading days.
        const N_QuoteServer::C_HistoryMaker maker(
            universe, dwSeed, N_QuoteServer::C_HistoryMaker::iDayOf(iYear, iMonth, iDay), iDays, iMinuteDays);
        return iPrintStock(universe, maker, dwSeed, sPrint, iYear, iMonth, iDay, iBars);
    }
    ::mkdir(sData.c_str(), 0755);
    // Must come before the first file is opened: names such as TWFSTAT.TXT below are given
    // relative to this root.
    N_Platform::vSetDataRoot(sData);
    const int64_t llStart = N_Platform::llPerformanceCounter();
    const N_QuoteServer::C_Universe universe(eUniverse, dwSeed, iWarrants, iMonth, iYear, iDay);
    const N_QuoteServer::C_HistoryMaker maker(universe, dwSeed, N_QuoteServer::C_HistoryMaker::iDayOf(iYear, iMonth, iDay),
                                              iDays, iMinuteDays);
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    auto fnError = [](const std::string& s) { std::fprintf(stderr, "mkhistory: %s\n", s.c_str()); };
    // From here on bOk carries the first failure forward: the && in the writer calls skips each
    // later one once something has failed, and their counts stay 0.
    bool bOk = maker.bWriteAll(t, fnError);
    // The margin files of the last sixty trading days.
    int iMarginFiles = 0;
    // This and the later history writers get the maker's trading days and the same seed, so their
    // records fall on the same days as the bars.
    bOk = bOk && N_QuoteServer::C_MarginHistory(universe, dwSeed, maker.vTradingDays()).bWriteAll(iMarginFiles, fnError);
    int iMarketFiles = 0;
    bOk = bOk && N_QuoteServer::C_MarginHistory(universe, dwSeed, maker.vTradingDays())
                     .bWriteMarketStatistics(iMarketFiles, fnError);
    // Each writer fills a counter of its own that is added here, so the total stays right whether
    // a writer sets its argument or adds to it.
    iMarginFiles += iMarketFiles;
    int iTwfFiles = 0;
    bOk = bOk && N_QuoteServer::C_MarginHistory(universe, dwSeed, maker.vTradingDays())
                     .bWriteForeignHoldings(iTwfFiles, fnError);
    iMarginFiles += iTwfFiles;
    // The lending store over the same days (the chip ranking's lending mark).
    int iLendingRows = 0;
    bOk = bOk && N_QuoteServer::C_MarginHistory(universe, dwSeed, maker.vTradingDays())
                     .bWriteLendingStore(iLendingRows, fnError);
    // A short sample of the foreign-holdings change reasons the foreign
    // investor table shows on C_F1 (the data's own file; the program only reads it).
    if (FILE* f = N_Platform::pOpenFile("TWFSTAT.TXT", "wb")) {
        // Not guarded by bOk, so this table is written even after an earlier failure. The file is
        // opened in binary mode, which keeps the \r\n line ends exactly as given.
        std::fputs("外資持股與前日異動原因代碼\r\n"
                   "  0  無異動\r\n"
                   "  1  外資買賣\r\n"
                   "  2  現金增資\r\n"
                   "  3  盈餘轉增資\r\n"
                   "  4  減資\r\n"
                   "  5  海外存託憑證兌回\r\n",
                   f);
        // fclose writes out the buffered text, so a full disk may show only here. It stands left
        // of the && so that the file is closed even when bOk is already false.
        bOk = std::fclose(f) == 0 && bOk;
    } else {
        fnError("TWFSTAT.TXT: cannot be written");
        bOk = false;
    }
    // The institutional investors' files of the last 250 trading days.
    int iJpFiles = 0;
    bOk = bOk &&
          N_QuoteServer::C_InstitutionalHistory(universe, dwSeed, maker.vTradingDays()).bWriteAll(iJpFiles, fnError);
    // The index futures' institutional investors and large traders.
    int iFuturesJpFiles = 0;
    bOk = bOk && N_QuoteServer::C_InstitutionalHistory(universe, dwSeed, maker.vTradingDays())
                     .bWriteFutures(iFuturesJpFiles, fnError);
    iJpFiles += iFuturesJpFiles;
    // Their day figures in FuOpJP.JP and the large-trader store, for the 441 B, C and D screens.
    int iFuturesRows = 0;
    bOk = bOk && N_QuoteServer::C_InstitutionalHistory(universe, dwSeed, maker.vTradingDays())
                     .bWriteFuturesStores(iFuturesRows, fnError);
    // Every stock's history news, and the last day's news archive in the drop folder.
    int iNewsItems = 0;
    bOk = bOk && N_QuoteServer::C_StockNewsHistory(universe, dwSeed, maker.vTradingDays()).bWriteAll(iNewsItems, fnError);
    // The demo account's trade reports of the day (the test server's --trade-reports 1234).
    int iDealRecords = 0;
    std::string sDealError;
    // The demo writers return their message in a string instead of calling fnError, so each
    // failure is passed on here and clears bOk for the steps after it.
    if (bOk && !N_QuoteServer::bWriteDemoDealData(universe, "00001234", iDealRecords, sDealError)) {
        fnError(sDealError);
        bOk = false;
    }
    if (bOk && !N_QuoteServer::bWriteDemoBackOffice(universe, "00001234", sDealError)) {
        fnError(sDealError);
        bOk = false;
    }
    // Its password files (password 1234) and the list that watches it.
    if (bOk && !N_QuoteServer::bWriteDemoPasswordFiles("00001234", N_QuoteServer::kDemoDealPassword, sDealError)) {
        fnError(sDealError);
        bOk = false;
    }
    // The cast comes before the division to keep the fraction: 2,500,000 ticks at 1,000,000 per
    // second give 2.5, not 2.
    const double dSeconds =
        static_cast<double>(N_Platform::llPerformanceCounter() - llStart) / N_Platform::llPerformanceFrequency();
    // Printed after a failure too, with the counts reached so far. The margin figure includes the
    // market and foreign-holdings files, and the institutional figure includes the futures ones.
    std::printf("mkhistory: %d stocks, %d warrants, %d indexes, %d futures series, %d option series, %d world indexes and exchange"
                " rates, %d day and %d minute records,"
                " %d dividend events, %d other-data, %d margin and %d institutional files, %d broker-branch rows,"
                " %d shareholding distribution rows, %d history news items, %d trade reports of 00001234 in %.1f s\n",
                t.iStocks, t.iWarrants, t.iIndexes, t.iFutures, t.iOptions, t.iForeign, t.iDayRecords, t.iMinuteRecords, t.iEvents, t.iOtherFiles, iMarginFiles,
                iJpFiles, t.iBrokerRows, t.iShareholdingRows, iNewsItems, iDealRecords, dSeconds);
    // 1 means that some part could not be written, as opposed to the 2 returned for bad arguments.
    return bOk ? 0 : 1;
}
