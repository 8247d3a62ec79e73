// The effective-day cuts of the expired-commodity deletion over arbitrary
// stored files: the first byte picks the kind, the next two are the
// effective day (signed 16-bit, little-endian), the rest is the stock's file.
//   0 day (its week and month rebuilt)   1 5-minute   2 big-volume day
//   3 margin .TOI   4 foreign .TWF   5 depository .GHR   6 other .OTH
//   7 price-volume   8 institutional .JP   9 the news database
// No crash, no read past a file or a buffer; a file the cut leaves behind
// still opens through its reader.
#include "download/FileArrAccessor.h"
#include "download/FileArrReader.h"
#include "history/ExpiredHistory.h"
#include "history/HisCheck.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "history/PQHisFile.h"
#include "history/RingFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

class C_QuietMarket : public KIV::I_HisCheckMarket {
public:
    const N_ApKernel::C_ApKernel* pKernels() override { return nullptr; }
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    bool bKeyOfCode(const std::string&, T_StockInfoKeys&) override { return false; }
    bool bIntlValid(int32_t, const std::string&) override { return false; }
    void vIntlMarketMap(std::map<std::string, std::string>&, bool) override {}
    void vStatus(const std::string&) override {}
};

void vNoSleep(uint32_t) {}

template <class Ring>
void vReadRing() {
    Ring f;
    std::vector<uint8_t> v(64 * 1024);
    const int n = f.iReadNewest("2330", 4000, v.data(), static_cast<int>(v.size()));
    if (n < 0 || n > 4000) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 65536) return 0;
    static C_QuietMarket s_market;
    static const bool s_bReady = [] {
        KIV::vSetHisCheckMarket(&s_market);
        KIV::vSetHisSleep(&vNoSleep);
        KIV::vSetJpFileTrim(&iTrimJpRecordFile);
        return true;
    }();
    (void)s_bReady;
    sFuzzRoot();
    vClearFuzzRoot();
    int16_t sDay;
    std::memcpy(&sDay, data + 1, 2);
    const uint8_t* p = data + 3;
    const size_t n = size - 3;
    static const char* const kPaths[] = {
        "HIS\\DAY\\2\\3\\2330", "HIS\\MIN5\\2\\3\\2330", "HIS\\DD4\\DAY\\2\\3\\2330.DD4",
        "YLOAN\\2330.TOI",      "TWF\\2330.TWF",         "GHR\\2330.GHR",
        "OTHER\\2330.OTH",      "His\\PQL\\2\\3\\2330",  "JP\\2330.JP",
        "HIS\\News\\2\\3\\2330"};
    const int iKind = data[0] % 10;
    vPutProgramFile(kPaths[iKind], p, n);
    KIV::C_DeleteExpiredHistoryData o;
    o.m_mapEffectiveDays = {{"上市", {{"2330", sDay}}}};
    vFuzzReached();
    switch (iKind) {
    case 0:
    case 1: {
        o.vTrimHistoryFiles("上市");
        KIV::DayHisFile day(true);
        day.bOpen("2330");
        KIV::MinHisFile min5(true);
        min5.bOpen("2330", true);
        break;
    }
    case 2: {
        o.vTrimBigVolumeFiles("上市");
        KIV::BigVolDayHisFile day(true);
        day.bOpen("2330");
        break;
    }
    case 3:
        o.vTrimMarginFiles("上市", "YLOAN\\", ".TOI");
        vReadRing<C_FILE_OI>();
        break;
    case 4:
        o.vTrimForeignFiles("上市", "TWF\\", ".TWF");
        vReadRing<C_FILE_TWF>();
        break;
    case 5:
        o.vTrimDepositoryFiles("上市", "GHR\\", ".GHR");
        vReadRing<C_FILE_GHR>();
        break;
    case 6:
        o.vTrimOtherFiles("上市", "OTHER\\", ".OTH");
        vReadRing<C_FILE_OTHER>();
        break;
    case 7: {
        o.vTrimPriceVolumeFiles("上市", "His\\PQL\\");
        PQHisFile f("2330", PQHisFile::READER);
        for (int i = 0; i < f.iGetDayCount(); ++i) f.iGetDay(i);
        break;
    }
    case 9:
        o.vTrimNewsDatabases("上市", "HIS\\News\\");
        break;
    default: {
        o.vTrimJpFiles("上市");
        C_FileArrReaderBase<short> r("JP\\2330.JP", 14, kFileArrHeaderSize);
        uint8_t ab[14];
        for (int i = 0; i < 40000 && r.bReadNext(ab); ++i) {
        }
        break;
    }
    }
    return 0;
}
