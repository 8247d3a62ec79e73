// Any bytes as one of the history files the day chart reads through its
// file source: the first byte picks the reader (the futures' institutional
// and large-trader files by day, week and month, the futures and options
// days, the order statistics and block trades, the stock days, weeks and
// months in both widths), the second the contract's key (the index
// futures, a foreign futures series, an option series, a month contract or
// the input's own key bytes). The file is placed where the reader's file
// class names it for that key; then the reader takes every record. No
// crash, no read past the file, never more records than the file has bytes.
// The first byte's values 252 to 254 pick two readers that need the
// commodity resolved by name: an outside market's days by its symbol and
// id (the daily table's symbols through the commodity services, the
// international indexes' and rates' through their kernels), and the TAIEX
// or MSCI futures' days, a futures kernel naming the contract, from the
// code's file and the contract key's file together.
#include "chart/view/DayDoc.h"

#include "foundation/StockInfoKeys.h"
#include "history/HisKinds.h"
#include "feed/NameID.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityServices.h"
#include "kernel/KernelLookup.h"
#include "platform/WinPath.h"
#include "support/FakeRecordKernel.h"

#include "FuzzBytes.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Where a writer of the file class puts the file, or "" when it has none.
template <class File, class Open>
std::string sDayFilePathOf(Open open) {
    File f(false);
    if (!open(f)) return std::string();
    std::string s = f.sPath();
    return s;
}

void vPlaceDayFile(const std::string& sProgramPath, const std::string& sBytes) {
    if (sProgramPath.empty()) return;
    if (FILE* f = std::fopen(N_Platform::sNativePath(sProgramPath).c_str(), "wb")) {
        if (!sBytes.empty()) std::fwrite(sBytes.data(), 1, sBytes.size(), f);
        std::fclose(f);
    }
}

// The futures download writes a contract's days into the contract's folder
// (an option's into its series folder, by strike and letter); the file
// class opens only a file that is there. An empty one is made where the
// download puts it, so that the class names it.
void vMakeFuturesDayFile(const T_StockInfoKeys& key, bool bOption) {
    const KIV::T_HisKeyParts k = KIV::tHisKeyParts(key.abyKey);
    char sz[96];
    if (bOption)
        std::snprintf(sz, sizeof sz, "HIS/DAY/Option/%02X/%04X/%02X/%d%c", k.b3, k.w1, k.b0,
                      static_cast<int32_t>(key.dwValue4()), static_cast<char>(key.abyKey[8]));
    else
        std::snprintf(sz, sizeof sz, "HIS/DAY/future/%02X/%04X/%02X", k.b3, k.w1, k.b0);
    vPutFuzzFile(sz, nullptr, 0);
}

template <class Record>
void vCheckDayRecords(const std::vector<Record>& v, const std::string& sBytes) {
    if (v.size() > sBytes.size()) std::abort();
}

T_StockInfoKeys tDayFileKey(C_FuzzBytes& in) {
    static const uint8_t kKeys[][11] = {
        {0x00, 0x00, 0x00, 0x94, 0, 0, 0, 0, 0, 0, 0},                 // the index futures, all months
        {0xFF, 0x0F, 0x00, 0x8A, 0, 0, 0, 0, 0, 0, 0},                 // a foreign futures series
        {0x00, 0x00, 0x00, 0x94, 0x10, 0x27, 0x00, 0x00, 'C', 0, 0},   // an option series, strike 10000
        {0x03, 0x01, 0x00, 0x94, 0, 0, 0, 0, 0, 0, 0},                 // a month contract
    };
    T_StockInfoKeys k;
    const uint8_t by = in.u8();
    if (by % 5 < 4) {
        std::memcpy(k.abyKey, kKeys[by % 5], sizeof k.abyKey);
    } else {
        for (uint8_t& b : k.abyKey) b = in.u8();
    }
    return k;
}

// The daily table of the outside markets knows every symbol of ids 464
// (listed abroad, "symbol;folder") and 480 (raw materials), as the
// program's table does once downloaded; nothing else.
class C_DayFloatServices : public N_ApKernel::I_CommodityServices {
public:
    bool bSectorKindReady() override { return false; }
    void vGetSectorCategories(int, std::vector<std::pair<std::string, std::string>>&) override {}
    N_APKernel::N_Interface::I_CurStatus* pNewWeightKindCurStatus(const std::string&) override { return nullptr; }
    N_APKernel::N_Interface::I_Tick* pNewWeightKindTick(N_APKernel::N_Interface::I_CurStatus*,
                                                        const std::string&) override {
        return nullptr;
    }
    bool bFindIntlDailyEntry(const T_NameID& t, std::string& s) override {
        if (t.iID != 464 && t.iID != 480) return false;
        s = t.sName;
        return true;
    }
};

// The kernels that name what the two readers need: the international
// indexes and rates by symbol, the TAIEX and MSCI futures by key. Each
// input puts its own commodity in one of them.
struct T_DayFileKernels : N_ApKernel::C_ApKernel {
    C_FakeRecordKernel oIndexes{"國際指數", 3, "US"};
    C_FakeRecordKernel oRates{"國際外匯", 3, "US"};
    C_FakeRecordKernel oTaiex{"台指", 0, "TW"};
    C_FakeRecordKernel oMsci{"摩根", 0, "TW"};
    T_DayFileKernels() { m_vKernels = {&oIndexes, &oRates, &oTaiex, &oMsci}; }
    void vClear() {
        for (C_FakeRecordKernel* p : {&oIndexes, &oRates, &oTaiex, &oMsci}) {
            p->m_mRecords.clear();
            p->m_mByName.clear();
        }
    }
};

// The kernels and the services are this input's while it lives; the reads
// of the other readers see neither.
class C_NamedCommodities {
public:
    C_NamedCommodities() {
        static C_DayFloatServices s_services;
        static T_DayFileKernels s_kernels;
        m_pKernels = &s_kernels;
        m_pKernels->vClear();
        N_ApKernel::vSetCommodityServices(&s_services);
        N_ApKernel::vSetLookupManager(m_pKernels);
    }
    ~C_NamedCommodities() {
        N_ApKernel::vSetLookupManager(nullptr);
        N_ApKernel::vSetCommodityServices(nullptr);
    }
    C_NamedCommodities(const C_NamedCommodities&) = delete;
    C_NamedCommodities& operator=(const C_NamedCommodities&) = delete;
    T_DayFileKernels& rKernels() { return *m_pKernels; }

private:
    T_DayFileKernels* m_pKernels;
};

// An outside market's days: the commodity by its symbol and id, its file
// where the file class names it for them.
void vReadFloatDays(I_DayHistorySource& r, C_FuzzBytes& in) {
    static const int kIds[] = {464, 480, 1024, 1584};
    static const char* const kSymbols[] = {"0700;05", "GOLD", "TWI", "TWO", "USDJPY", "NUL", "a;b;c", "..;05"};
    const uint8_t byId = in.u8();
    const int iId = byId % 5 < 4 ? kIds[byId % 5] : in.i32();
    const std::string sSymbol = in.sPick(kSymbols, 40);
    const std::string sBytes = in.sRest();
    C_NamedCommodities named;
    T_FakeRecord rec;
    rec.sCode = sSymbol;
    rec.sName = sSymbol;
    (iId == 1024 ? named.rKernels().oRates : named.rKernels().oIndexes).m_mByName[sSymbol] = rec;
    const C_Commodity o(T_NameID{iId, sSymbol});
    vPlaceDayFile(sDayFilePathOf<KIV::DayFloatHisFile>(
                      [&](auto& f) { return f.bOpen(o.sGetCode().c_str(), o.rNameID().iID); }),
                  sBytes);
    std::vector<I_DayHistorySource::T_FloatDayRecord> v;
    r.bReadFloatDays(o, v);
    vCheckDayRecords(v, sBytes);
}

// The TAIEX or MSCI futures' days: the code's file, then the days of the
// contract key's file after its last.
void vReadIndexFuturesDays(I_DayHistorySource& r, C_FuzzBytes& in) {
    static const char* const kCodes[] = {"7000A", ".7000A", "TXF", ".MXF", "", "."};
    T_StockInfoKeys k = tDayFileKey(in);
    // A contract the futures kernels list: a key of the new form without a strike.
    if (k.abyKey[3] == 0) k.abyKey[3] = 0x94;
    std::memset(k.abyKey + 4, 0, 4);
    const uint8_t byKernel = in.u8();
    const std::string sCode = in.sPick(kCodes, 24);
    const size_t uCodeFile = in.u16();
    const std::string sBytes = in.sRest();
    const std::string sCodeBytes = sBytes.substr(0, std::min(uCodeFile, sBytes.size()));
    const std::string sKeyBytes = sBytes.substr(sCodeBytes.size());
    C_NamedCommodities named;
    T_FakeRecord rec;
    rec.sCode = sCode;
    rec.sName = sCode;
    // An invalid record leaves the commodity a plain contract.
    rec.bValid = !(byKernel & 2);
    (byKernel & 1 ? named.rKernels().oMsci : named.rKernels().oTaiex).m_mRecords[k] = rec;
    const C_Commodity o(k);
    vPlaceDayFile(sDayFilePathOf<KIV::DayHisFile>([&](auto& f) { return f.bOpenNoMap(o.sGetCode().c_str()); }),
                  sCodeBytes);
    vMakeFuturesDayFile(o.rOwnKey(), false);
    vPlaceDayFile(sDayFilePathOf<KIV::TFEHisFile>([&](auto& f) { return f.bOpenFuture(o.rOwnKey()); }), sKeyBytes);
    std::vector<I_DayHistorySource::T_DayRecord> v;
    r.bReadFuturesDays(o, v);
    if (v.size() > sBytes.size()) std::abort();
    // The key file's days follow the code file's in order.
    if (o.bIsTwiFutures() || o.bIsTfeFutures()) {
        KIV::DayHisFile d(true);
        d.m_bExistingOnly = true;
        size_t uCodeDays = 0;
        if (d.bOpenNoMap(o.sGetCode().c_str())) uCodeDays = d.m_iRecordCount;
        for (size_t i = uCodeDays + 1; i < v.size(); ++i)
            if (!(v[i].m_Key > v[i - 1].m_Key)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byReader = in.u8();
    // No input of the older readers begins with 252 to 254, so their meaning stays.
    if (byReader >= 252 && byReader <= 254) {
        vFuzzReached();
        if (byReader < 254)
            vReadFloatDays(rHistoryFileSource(), in);
        else
            vReadIndexFuturesDays(rHistoryFileSource(), in);
        return 0;
    }
    const T_StockInfoKeys k = tDayFileKey(in);
    const bool bWeek = in.u8() & 1;
    const std::string sBytes = in.sRest();
    const C_Commodity o(k);
    const auto& key = o.rLocator().tKey;
    const auto& ab = key.abyKey;
    I_DayHistorySource& r = rHistoryFileSource();
    vFuzzReached();
    switch (byReader % 14) {
    case 0: {
        vPlaceDayFile(sDayFilePathOf<KIV::JPFutureHisFile>([&](auto& f) { return f.bOpen(ab); }), sBytes);
        std::vector<I_DayHistorySource::T_FuturesInstRecord> v;
        r.bReadFuturesInst(o, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 1: {
        vPlaceDayFile(sDayFilePathOf<KIV::JPTOPisFile>([&](auto& f) { return ab[0] == 0xFF ? f.bOpen(ab) : f.bOpenContract(ab); }),
               sBytes);
        std::vector<I_DayHistorySource::T_LargeTraderRecord> v;
        r.bReadLargeTraders(o, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 2: {
        vPlaceDayFile(sDayFilePathOf<KIV::WMFutureHisJPFile>([&](auto& f) { return f.bOpen(nullptr, ab, bWeek); }), sBytes);
        std::vector<KIV::WMFutureJPRecord> v;
        r.bReadFuturesInstWM(o, bWeek, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 3: {
        vPlaceDayFile(sDayFilePathOf<KIV::WMFutureTOPHisJPFile>(
                   [&](auto& f) { return ab[0] == 0xFF ? f.bOpenTLD(ab, bWeek) : f.bOpen(ab, bWeek); }),
               sBytes);
        std::vector<KIV::WMFutureTOPJPRecord> v;
        r.bReadLargeTradersWM(o, bWeek, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 4: {
        vMakeFuturesDayFile(key, o.bIsOption());
        vPlaceDayFile(sDayFilePathOf<KIV::TFEHisFile>([&](auto& f) {
                   return o.bIsOption() ? f.bOpenOption(ab, static_cast<int32_t>(key.dwValue4()), static_cast<char>(ab[8]))
                                        : f.bOpenFuture(ab);
               }),
               sBytes);
        std::vector<I_DayHistorySource::T_DayRecord> v;
        r.bReadFuturesDays(o, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 5: {
        vPlaceDayFile(sDayFilePathOf<KIV::IndexDayHisFile>([](auto& f) { return f.bOpen("1000"); }), sBytes);
        std::vector<I_DayHistorySource::T_OrderStatRecord> v;
        r.bReadOrderStat("1000", v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 6: {
        vPlaceDayFile(sDayFilePathOf<KIV::BigVolDayHisFile>([](auto& f) { return f.bOpen("2330"); }), sBytes);
        std::vector<I_DayHistorySource::T_BlockRecord> v;
        r.bReadBlockVolume("2330", v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 7: {
        vPlaceDayFile(sDayFilePathOf<KIV::WMBigVolHisFile>([&](auto& f) { return f.bOpen("2330", bWeek); }), sBytes);
        std::vector<KIV::WMBigVolRecord> v;
        r.bReadBlockVolumeWM("2330", bWeek, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 8: {
        vPlaceDayFile(sDayFilePathOf<KIV::WMIndexHisFile>([&](auto& f) { return f.bOpen("1000", bWeek); }), sBytes);
        std::vector<KIV::WMIndexRecord> v;
        r.bReadOrderStatWM("1000", bWeek, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 9: {
        vPlaceDayFile(sDayFilePathOf<KIV::DayHisFile>([](auto& f) { return f.bOpen("2330"); }), sBytes);
        std::vector<I_DayHistorySource::T_DayRecord> v;
        r.bReadDays("2330", v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 10: {
        vPlaceDayFile(sDayFilePathOf<KIV::WMHisFile>([&](auto& f) { return f.bOpen("2330", bWeek); }), sBytes);
        std::vector<KIV::WMRecord> v;
        r.bReadWeekMonth("2330", bWeek, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 11: {
        vPlaceDayFile(sDayFilePathOf<KIV::DayBigHisFile>([](auto& f) { return f.bOpen("2330"); }), sBytes);
        std::vector<I_DayHistorySource::T_BigDayRecord> v;
        r.bReadBigDays("2330", v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    case 12: {
        vPlaceDayFile(sDayFilePathOf<KIV::WMBigHisFile>([&](auto& f) { return f.bOpen("2330", bWeek); }), sBytes);
        std::vector<KIV::WM64Record> v;
        r.bReadWeekMonth64("2330", bWeek, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    default: {
        // The foreign futures' days by their own key.
        vMakeFuturesDayFile(o.rOwnKey(), false);
        vPlaceDayFile(sDayFilePathOf<KIV::TFEHisFile>([&](auto& f) { return f.bOpenFuture(o.rOwnKey()); }), sBytes);
        std::vector<I_DayHistorySource::T_DayRecord> v;
        r.bReadFuturesDays(o, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    }
    return 0;
}
