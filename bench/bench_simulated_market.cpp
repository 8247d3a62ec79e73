// The simulated market at full size. The packet road of a whole recorded
// day: the test server's full universe played at its day's pace as fast as
// the client reads (--speed max), recorded, and the record read back as the
// terminal reads the server: coded and compressed TCP frames through the
// session's frame reader, routed to the kernel channels and the legacy road,
// decoded by the listed and OTC kernels, their notices and the futures
// records taken off their channels. It reports packets per second, the
// simulated day's seconds played per second, the deepest queue seen and
// whether the road kept up with the day's busiest second. And the time
// mkhistory takes for the full universe's history.
#include "decode/LegacyPackets.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/StockNameLookup.h"
#include "feed/FrameCodec.h"
#include "feed/PacketDistributer.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "foundation/Channel.h"
#include "foundation/LZO1X_Compressor.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/KernelStockB.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockKernelBEntity.h"
#include "platform/WinPath.h"
#include "quoteserver/HistoryMaker.h"
#include "quoteserver/MarketClock.h"
#include "quoteserver/MarketData.h"
#include "quoteserver/QuoteServer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using N_QuoteServer::C_MarketClock;

class C_LegacyRoad : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t* p, int iLength) override { return ::iProcessLegacyPacket(p, iLength); }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
};

struct T_TempRoot {
    std::string s;
    T_TempRoot() {
        char sz[] = "/tmp/tq-bench-market-XXXXXX";
        if (::mkdtemp(sz)) s = sz;
        N_Platform::vSetDataRoot(s.empty() ? "." : s);
    }
    ~T_TempRoot() {
        N_Platform::vSetDataRoot(".");
        std::error_code ec;
        if (!s.empty()) std::filesystem::remove_all(s, ec);
    }
};

// The day as the server plays it at --speed max, from 08:30 to the futures'
// close: the stock and futures streams at their paces, the snapshot first.
// Returns the packets recorded and the day's busiest second.
int64_t llRecordDay(N_QuoteServer::C_MarketData& rMarket, double dRate, FILE* f, double& dPeak) {
    int64_t n = 0;
    auto vAppend = [&](const N_QuoteServer::T_Packet& v) {
        if (!v.empty() && N_QuoteServer::bAppendRecord(f, v.data(), int(v.size()))) ++n;
    };
    for (const N_QuoteServer::T_Packet& v : rMarket.vSnapshot()) vAppend(v);
    double dStock = 0, dFutures = 0;
    dPeak = 0;
    for (int s = 8 * 3600 + 1800; s < 13 * 3600 + 2700; ++s) {
        const N_QuoteServer::E_Session e = C_MarketClock::eStockSession(s);
        const double dStockPace =
            e == N_QuoteServer::kContinuous || e == N_QuoteServer::kClosingCall ? C_MarketClock::dStockPace(s) : 0.0;
        const double dFuturesPace = C_MarketClock::dFuturesPace(s);
        dPeak = std::max(dPeak, (dStockPace + dFuturesPace) * dRate);
        dStock += dStockPace * dRate;
        dFutures += dFuturesPace * dRate;
        rMarket.vSetTimeOfDay(s);
        for (; dFutures >= 1; dFutures -= 1) vAppend(rMarket.oNextFutures());
        for (; dStock >= 1; dStock -= 1) vAppend(rMarket.oNextStock());
    }
    return n;
}

void BM_RecordedDayPacketRoad(benchmark::State& state) {
    const double dRate = static_cast<double>(state.range(0)) / 100.0;
    T_TempRoot root;
    if (root.s.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    N_QuoteServer::C_MarketData market(1, N_QuoteServer::E_Universe::kFull);
    {
        const std::vector<uint8_t> v = market.vNameTable();
        std::ofstream(root.s + "/XNAME8.STK", std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
    }
    const std::string sRecord = root.s + "/day.rec";
    FILE* f = std::fopen(sRecord.c_str(), "wb");
    if (!f) {
        state.SkipWithError("no record file");
        return;
    }
    double dPeak = 0;
    const int64_t llDay = llRecordDay(market, dRate, f, dPeak);
    std::fclose(f);

    W_LZO1X_Compressor lzo;
    C_LegacyRoad legacy;
    if (!bLoadStockNameTables() || !lzo.bInit() || !L_MemoryCurrent_Best5::rInstance().bBuild("CUR_BST5.DAT")) {
        state.SkipWithError("no name table, compressor or book store");
        return;
    }
    N_Feed::rServerEventLinks().pLegacy = &legacy;
    vOpenPacketDistribution(T_DistributeSettings{});
    N_System::N_Channel::C_Channel oHubA, oHubB, oFutures;
    oHubA.iOpenListener("StkKrnlAToDIRode");
    oHubB.iOpenListener("StkKrnlBToDIRode");
    oFutures.iOpenListener("Channel#941");
    {
        N_ApKernel::N_Kernel::C_KernelStockA oListed;
        N_ApKernel::N_Kernel::C_KernelStockB oOtc;
        oListed.pGetEntity()->bInitial("其他");
        oOtc.pGetEntity()->bInitial("其他");
        oListed.vRoutine();
        oOtc.vRoutine();
        W_EasyCoder coder;
        coder.vSetKey(kFrameKey, 3);
        coder.vEnable(true);
        int64_t llPackets = 0, llNotices = 0;
        int iDeepest = 0;
        for (auto _ : state) {
            FILE* in = std::fopen(sRecord.c_str(), "rb");
            W_FrameReader reader;
            reader.vSetCoder(coder, kFrameCheckSeed);
            reader.vSetDecompressor(&lzo);
            reader.bNewPacketBuf(kFrameInitialCapacity, kFramePacketMinimum);
            W_EasyCoder sender;
            sender.vSetKey(kFrameKey, 3);
            sender.vEnable(true);
            std::vector<uint8_t> vStream, vFrame, vPacket;
            bool bEnd = false;
            while (!bEnd) {
                // The next stretch of the record in frames, as the server
                // sends them (not timed: that is the server's work).
                state.PauseTiming();
                vStream.clear();
                for (int k = 0; k < 20000; ++k) {
                    uint8_t ab[2];
                    if (std::fread(ab, 1, 2, in) != 2) {
                        bEnd = true;
                        break;
                    }
                    const size_t u = size_t(ab[0] | ab[1] << 8);
                    vPacket.assign({8, ab[0], ab[1]});
                    vPacket.resize(3 + u);
                    if (std::fread(vPacket.data() + 3, 1, u, in) != u) {
                        bEnd = true;
                        break;
                    }
                    vFrame.clear();
                    if (bEncodeFrame(sender, kFrameCheckSeed, &lzo, vPacket.data(), int(vPacket.size()), vFrame))
                        vStream.insert(vStream.end(), vFrame.begin(), vFrame.end());
                }
                state.ResumeTiming();
                size_t uAt = 0;
                W_FrameReader::T_Source src{[&](uint8_t* p, int n) {
                                                const int k = std::min<int>(n, int(vStream.size() - uAt));
                                                std::memcpy(p, vStream.data() + uAt, size_t(k));
                                                uAt += size_t(k);
                                                return k;
                                            },
                                            [&] { return int(vStream.size() - uAt); }};
                while (reader.eRead(src, true) == W_FrameReader::READ_PACKET) {
                    const uint8_t* p = reader.pPacket();
                    const int n = reader.iPacketLength();
                    if (n < 3 || p[0] != 8) continue;
                    bPorcessOneEvent(p + 3, std::min<uint16_t>(wGetLe16(p + 1), uint16_t(n - 3)));
                    // The kernel threads find a few packets queued per pass.
                    if ((++llPackets & 15) == 0) {
                        oListed.vRoutine();
                        oOtc.vRoutine();
                        for (N_System::N_Channel::C_Channel* c : {&oHubA, &oHubB, &oFutures}) {
                            iDeepest = std::max(iDeepest, c->iQueueSize());
                            while (c->bHasMessage()) {
                                c->vPopFront();
                                ++llNotices;
                            }
                        }
                    }
                }
            }
            std::fclose(in);
        }
        state.SetItemsProcessed(llPackets);
        state.counters["day_packets"] = double(llDay);
        state.counters["notices"] = benchmark::Counter(double(llNotices), benchmark::Counter::kIsRate);
        state.counters["deepest_queue"] = iDeepest;
        // The simulated day's seconds played per second of the road.
        const double dDaySeconds = 13 * 3600 + 2700 - (8 * 3600 + 1800);
        state.counters["day_seconds"] =
            benchmark::Counter(dDaySeconds * double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["peak_pace"] = dPeak;
        // Above 1: the road reads faster than the day's busiest second sends.
        state.counters["kept_up"] = benchmark::Counter(double(llPackets) / std::max(dPeak, 1.0), benchmark::Counter::kIsRate);
    }
    N_Feed::rServerEventLinks().pLegacy = nullptr;
    vClosePacketDistribution();
    L_MemoryCurrent_Best5::rInstance().vFree();
    vFreeNameTables();
}
// A day at a tenth of the pace, and the whole day (about 15 million packets).
BENCHMARK(BM_RecordedDayPacketRoad)->Arg(10)->Arg(100)->Unit(benchmark::kSecond)->Iterations(1);

// The test server's start in the afternoon: the full universe's day from the
// pre-open to the stocks' close played in memory before it serves (the run
// command started after 13:30). The limit: 10 s on one core.
void BM_ServerDayBeforeClose(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        N_QuoteServer::T_ServerOptions t;
        t.eUniverse = N_QuoteServer::E_Universe::kFull;
        t.dRate = 1;
        auto pServer = std::make_unique<N_QuoteServer::C_QuoteServer>(t);
        state.ResumeTiming();
        const int64_t llPackets = pServer->llPlayDayBefore(13.5 * 3600);
        state.counters["packets"] = static_cast<double>(llPackets);
        state.PauseTiming();
        pServer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ServerDayBeforeClose)->Unit(benchmark::kSecond)->Iterations(1);

void BM_MakeHistoryFullUniverse(benchmark::State& state) {
    T_TempRoot root;
    if (root.s.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const N_QuoteServer::C_Universe u(N_QuoteServer::E_Universe::kFull, 1, 0);
    const N_QuoteServer::C_HistoryMaker maker(u, 1, N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17));
    N_QuoteServer::C_HistoryMaker::T_Counts t;
    for (auto _ : state)
        if (!maker.bWriteAll(t, nullptr)) state.SkipWithError("history not written");
    state.counters["stocks"] = t.iStocks;
    state.counters["day_records"] = t.iDayRecords;
    state.counters["minute_records"] = t.iMinuteRecords;
}
BENCHMARK(BM_MakeHistoryFullUniverse)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
