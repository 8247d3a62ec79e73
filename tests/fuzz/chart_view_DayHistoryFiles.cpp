// Any bytes as one of the history files the day chart reads through its
// file source: the first byte picks the reader (the futures' institutional
// and large-trader files by day, week and month, the futures and options
// days, the order statistics and block trades, the stock days, weeks and
// months in both widths), the second the contract's key (the index
// futures, a foreign futures series, an option series, a month contract or
// the input's own key bytes). The file is placed where the reader's file
// class names it for that key; then the reader takes every record. No
// crash, no read past the file, never more records than the file has bytes.
#include "chart/view/DayDoc.h"

#include "foundation/StockInfoKeys.h"
#include "history/HisKinds.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"

#include "FuzzBytes.h"
#include "FuzzSupport.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byReader = in.u8();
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
        vPlaceDayFile(sDayFilePathOf<KIV::TFEHisFile>([&](auto& f) { return f.bOpenFuture(o.rOwnKey()); }), sBytes);
        std::vector<I_DayHistorySource::T_DayRecord> v;
        r.bReadFuturesDays(o, v);
        vCheckDayRecords(v, sBytes);
        break;
    }
    }
    return 0;
}
