// Any bytes as the broker-branch stores (BrokerFuzzStores.h: TOP.DB, MII.DB,
// StkVol.DB and INFO.DB built from the input's rows, or one of them the
// input itself), read by their other readers: the chart's loader over the
// main-force windows and over a branch, a group and the dealers (its run on
// this thread, the start delay passed at once), the stores' date range and
// its rewrite, the weekend purge, the branch names, the history check that
// drops the rows of unknown stocks and the download's last broker day. No
// crash; a loaded window never starts past its end, a name map holds only
// branch ids, the last data day is the day files' or an earlier one.
#include "broker/BrokerDbConvert.h"
#include "broker/BrokerNameMap.h"
#include "chart/datasource/BrokerData.h"
#include "chart/framework/GridRec.h"
#include "download/TeleFiles.h"
#include "history/HisCheckBroker.h"
#include "history/HisKinds.h"
#include "platform/Clock.h"

#include "BrokerFuzzStores.h"
#include "FuzzFolders.h"
#include "StatTableFuzzMarket.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Time moves a second at every look, so that the loader's start delay and
// any wait end at once.
class C_LoaderClock : public N_Platform::I_Clock {
public:
    uint32_t dwTickCount() override { return m_dwTick += 1000; }
    N_Platform::T_LocalTime tLocalTime() override { return N_Platform::tToLocalTime(llUnixTime()); }
    int64_t llUnixTime() override { return 1709510400; }  // 2024-03-04

private:
    uint32_t m_dwTick = 0;
};

// The statistics side: a history length and the groups of the input.
class C_LoaderStatistics : public I_BrokerStatistics {
public:
    int iGetHisDefLength() override { return m_iLength; }
    void vGetBrokerGroupIds(std::vector<std::string>& v, int iGroup) override {
        v.clear();
        if (iGroup == 990) v = {"1020", "9A00"};
        else if (iGroup == 991) v = {"1020"};
    }
    bool bLoadFloatShares() override { return true; }
    bool bFloatSharesLoaded() override { return true; }
    int iGetFloatShares(const std::string&) override { return 1000000; }
    void vLoadBrokerNames(std::map<std::string, std::string>& m) override { m = {{"1020", "n1020"}}; }
    bool bEditBrokerFilter(const std::string&, const std::string&) override { return false; }
    int m_iLength = 365;
};

// The loader, run on the calling thread.
class C_ChartLoader : public C_TekBrkDataPro {
public:
    C_ChartLoader() : C_TekBrkDataPro(nullptr, nullptr) {}
    void vRunHere() { vRun(); }
};

void vIndexDayFiles() {
    KIV::DayHisFile d(false);
    if (d.bOpen("1000")) {
        KIV::DayHisFile::RecordType r{};
        r.m_Key = 19787;  // 2024-03-05
        d.iWrite(r);
    }
    KIV::MinHisFile m(false);
    if (m.bOpen("1000", true)) {
        KIV::MinHisFile::RecordType r{};
        r.m_Key = 19787 * 1440 + 810;
        m.iWrite(r);
    }
}

// The files a start after the first finds under the data root: the history
// length's first-run defaults and the weighted index's day files, made once
// by their own writers and put back byte for byte at every input (a step may
// change them), instead of being written anew through the settings store
// and the day-file writer each time.
struct T_StartFile {
    std::filesystem::path path;
    std::string sBytes;
};

std::vector<T_StartFile> vFilesUnderRoot() {
    std::vector<T_StartFile> v;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        T_StartFile f{it->path(), {}};
        if (FILE* p = std::fopen(f.path.c_str(), "rb")) {
            char ab[4096];
            size_t k;
            while ((k = std::fread(ab, 1, sizeof ab, p)) > 0) f.sBytes.append(ab, k);
            std::fclose(p);
        }
        v.push_back(std::move(f));
    }
    return v;
}

const std::vector<T_StartFile>& vStartFiles() {
    static const std::vector<T_StartFile> s_v = [] {
        vClearFuzzRoot();
        (void)::iGetHisDefLength();  // writes the first run's defaults
        vIndexDayFiles();
        std::vector<T_StartFile> v = vFilesUnderRoot();
        vFuzzRequire(v.size() >= 3, "the history length and the index's day files");
        vClearFuzzRoot();
        return v;
    }();
    return s_v;
}

void vPutBackStartFiles() {
    std::error_code ec;
    for (const T_StartFile& f : vStartFiles()) {
        std::filesystem::create_directories(f.path.parent_path(), ec);
        if (FILE* p = std::fopen(f.path.c_str(), "wb")) {
            std::fwrite(f.sBytes.data(), 1, f.sBytes.size(), p);
            std::fclose(p);
        }
    }
}

C_LoaderStatistics& rLoaderStatistics() {
    static C_LoaderStatistics* s_p = [] {
        auto* p = new C_LoaderStatistics();
        vSetBrokerStatistics(p);
        return p;
    }();
    return *s_p;
}

bool bSetUpBrokerLoaders() {
    bSetUp();
    static C_LoaderClock clock;
    N_Platform::vSetClock(&clock);
    rLoaderStatistics();
    (void)vStartFiles();
    return true;
}

const char* const kReferenceStocks[] = {"2002", "2303"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUpBrokerLoaders();
    (void)s_bReady;
    if (uSize > 1 << 15) return 0;
    // The folders stay, as after a first run; the files go but the start's.
    vClearFuzzFiles();
    vPutBackStartFiles();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    const T_BrokerFilter tFilter{static_cast<int16_t>(in.u8() % 4), static_cast<int16_t>(in.u16())};
    rLoaderStatistics().m_iLength = 1 + in.u8() * 2;
    const bool bSunday = in.u8() & 1;
    T_BrkDocShape tShape;
    tShape.iKind = in.u8() % 5;
    const int iBars = in.u8() % 8;
    tShape.iLoadedCount = in.u8() % 10;
    for (int i = 0; i < iBars; ++i) {
        T_GRID_REC r{};
        r.lTime = (19786 + i - 2) * 86400 + (tShape.iKind >= 3 ? 33000 : 0);
        tShape.vBars.push_back(r);
    }
    const int iRaw = byMode & 0x80 ? byMode % 4 : -1;
    // The stores' connections share a cache a store; a store of the input's
    // bytes is set on a connection of its own after the one that wrote its
    // rows has gone.
    C_FuzzMemDbs dbs(true);
    vBuildBrokerStores(dbs, in, byMode & 1, iRaw, true);
    if (iRaw < 0)
        if (sqlite3* db = dbs.pKeep(kBrkStoreFiles[2]))
            vBrkRows(db, in, "insert or replace into StkVol values(?,?,?)", 3, 4, {kBrkDates, kReferenceStocks},
                  {std::size(kBrkDates), std::size(kReferenceStocks)});
    vSetBrokerFilter(tFilter);
    vFuzzReached();

    // The chart's loader: the main-force windows, a branch, two groups and the dealers.
    for (int iCode : {-1, 0x1020, 0x990, 0x991, 0x999}) {
        C_ChartLoader l;
        l.vSetStock(iCode == 0x990 ? "1101" : "2330", nullptr);
        l.vOpenStores();
        l.vSetMode(iCode);
        l.vSetShape(tShape);
        l.vRunHere();
        for (const auto& [iStart, iEnd] : l.vWindows())
            if (iStart > iEnd) std::abort();
    }

    // The stores' date range, its rewrite and the weekend purge.
    int32_t lBegin = 0, lEnd = 0;
    bGetTopDbDateRange(lBegin, lEnd);
    vSetBeginDayEndDay();
    // 2024-03-03 was a Sunday, 2024-03-04 a Monday (the day turns at 05:00).
    rBrokerConvertEnv().fnNowSeconds = [bSunday] { return int64_t(bSunday ? 19785 : 19786) * 86400 + 18000 + 3600; };
    C_BrokerDbConvert().vPurgeBrokerHistory();

    // The branch names: ids of four characters ending in '0', and the pseudo-brokers.
    for (bool bPseudo : {false, true}) {
        C_BrokerNameMap m;
        m.vLoad(bPseudo);
        for (const auto& [s, sName] : m.mNames()) {
            (void)sName;
            const bool bBranch = s.size() >= 4 && s[3] == '0';
            const bool bGroup = bPseudo && s.size() == 3 && s[0] == '9' && s[1] == '9';
            if (!bBranch && !bGroup) std::abort();
        }
        (void)m.sNameOfCode(0x1020);
    }

    // The history check over the rows the steps above left.
    KIV::C_CheckBrokerHistoryFile().bCheck();

    // The download's last data day of the weighted index: never past its day files'.
    const int32_t lLast = lLastDataDay("1000");
    if (lLast > 19787) std::abort();
    return 0;
}
