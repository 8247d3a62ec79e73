// Any bytes as a day's margin file (".OOY", then ".OOT") and as its
// foreign-investor file (".TWF"): the header check accepts only a file of
// 62n + 128 bytes with the day and n >= 1 and deletes any other; a converted
// file leaves its market total's ring; the foreign file converts length / 20
// records or is deleted for its size.
#include "download/MarginConvert.h"
#include "download/TeleHistory.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/InputQueue.h"
#include "frame/ScreenHelpers.h"
#include "platform/Clock.h"
#include "history/HisFileSys.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

namespace {

// Takes the beeps without making a sound, so a conversion that beeps costs no time.
class C_SilentMarginBeeper : public N_Frame::I_Beeper {
public:
    void vBeep(int, int) override {}
};

// The beeps' waits: no real sleep, the clock moved instead.
class C_MarginFuzzClock : public N_Platform::I_Clock {
public:
    // The clock moves 20 ticks per reading, giving 1020 first, so a loop that polls until 100
    // ticks have passed ends after five more readings.
    uint32_t dwTickCount() override { return m_dwTick += 20; }
    N_Platform::T_LocalTime tLocalTime() override { return N_Platform::T_LocalTime{2024, 1, 5, 15, 0, 0, 0, 5}; }
    // Falls within day 19727 (19727 * 86400 + 28800), the day the input files are named for.
    int64_t llUnixTime() override { return 1704441600; }
    uint32_t m_dwTick = 1000;
};
class C_MarginFuzzHost : public I_InputHost {
public:
    int iCurrentScreenIndex() override { return 0; }
    void vFlushScreen() override {}
    void vFlushScreenLocked() override {}
    void vSleep(uint32_t) override {}
};

void vMarginFuzzSetUp() {
    static const bool s_b = [] {
        static C_SilentMarginBeeper s_beeper;
        static C_MarginFuzzClock s_clock;
        static C_MarginFuzzHost s_host;
        N_Frame::vSetBeeper(&s_beeper);
        N_Platform::vSetClock(&s_clock);
        vSetInputHost(&s_host);
        KIV::vSetHisSleep([](uint32_t) {});
        using W = C_NameTableWriter;
        W w(8);
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        w.vAddStocks({W::tStock(0, 1, "1101", "a"), W::tStock(0, 2, "2330", "b"), W::tStock(1, 1, "5347", "d")});
        w.vAddCategories({W::tCategory(100, "k0", "K0", "0"), W::tCategory(101, "k1", "K1", "1")});
        const std::vector<uint8_t> a = w.aImage();
        auto p = std::make_unique<C_StockNameTable>();
        // A refused image makes the stored result false, which the check after the lambda then
        // reports.
        if (!p->bLoadImage(a.data(), int64_t(a.size()), 8)) return false;
        vInstallStockNameTable(p.release());
        return true;
    }();
    vFuzzRequire(s_b, "the name table did not load");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 18) return 0;
    sFuzzRoot();
    vMarginFuzzSetUp();
    vClearFuzzRoot();
    constexpr int32_t lDay = 19727;
    const std::string sDay = sTeleDayText(lDay);
    int16_t sHeadDay = 0, sCount = 0;
    // An input under four bytes leaves the count at 0, which makes it invalid below without
    // reading past its end.
    if (uSize >= 4) {
        std::memcpy(&sHeadDay, pData, 2);
        std::memcpy(&sCount, pData + 2, 2);
    }
    // This works out the expected verdict independently of the code under test: a count of 2 needs
    // 62 * 2 + 128 = 252 bytes. Testing the count for at least 1 first keeps a negative one from
    // turning into a large unsigned value.
    const bool bValid = uSize >= 4 && sCount >= 1 && uSize == 62u * uint16_t(sCount) + 128 && sHeadDay == lDay;
    for (int iMarket : {0, 1}) {
        const std::string sName = sDay + (iMarket ? ".OOT" : ".OOY");
        vPutFuzzFile(sName, pData, uSize);
        vFuzzReached();
        if (bCheckMarginFile(lDay, iMarket, "") != bValid) std::abort();
        if (std::filesystem::exists(sFuzzNative(sName)) != bValid) std::abort();
        // The check has deleted a rejected file, so the bytes are put back and the conversion
        // meets invalid input too.
        vPutFuzzFile(sName, pData, uSize);
        // A refusal to convert is accepted even for valid bytes; a reported success on them must
        // leave the ring, 1000.TOI for market 0 or 4000.TOI for market 1.
        if (bConvertMarginDay(lDay, iMarket, "") && bValid &&
            !std::filesystem::exists(sFuzzNative(std::string("YLOAN/") + (iMarket ? "4000" : "1000") + ".TOI")))
            std::abort();
    }
    vPutFuzzFile(sDay + ".TWF", pData, uSize);
    const int n = bConvertTwfDay(lDay, 0, "");
    // 60 bytes must give 3 records, while 50 bytes must give 0 and leave no file. An empty input
    // counts as a multiple of 20, so it must give 0 and its file is not looked for.
    if (uSize % 20 == 0 ? n != static_cast<int>(uSize / 20) : (n != 0 || std::filesystem::exists(sFuzzNative(sDay + ".TWF"))))
        std::abort();
    return 0;
}
