// The whole packet road of the listed market, packets per second: the test
// quote server's listed-stock stream (books, prices, volumes of its four
// stocks) in coded and compressed TCP frames, read by the session's frame
// reader, unwrapped from their data frames, routed to the kernel channels
// and the legacy road (the shared best-five store), decoded by the listed
// kernel's pump into its rows, and the kernel's change notices taken off
// the hub channel. A private data root holds the server's name table.
//
// The floor of the road is reading the same frames alone: the frame
// reader, its check byte and the LZO decompression. BM_ListedPacketFloor
// measures it by itself; the road's run measures it beside itself on the
// same stream and reports road / floor, the share of the road that is
// routing, decoding and notices. Both are the CPU time of the thread, so
// that other work on a shared machine does not count.
#include "decode/LegacyPackets.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/StockNameLookup.h"
#include "feed/FrameCodec.h"
#include "feed/LanLink.h"
#include "feed/PacketDistributer.h"
#include "feed/ServerEventLinks.h"
#include "feed/ServerEvents.h"
#include "foundation/Channel.h"
#include "foundation/LZO1X_Compressor.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockKernelAEntity.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"

#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace {

class C_LegacyRoad : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t* p, int iLength) override { return ::iProcessLegacyPacket(p, iLength); }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
};

// The server's stream of listed-stock packets, each in a data frame (type
// 8, length, packet) encoded as the server sends it after the login.
std::vector<uint8_t> vListedFrames(N_QuoteServer::C_MarketData& rMarket, W_LZO1X_Compressor& rLzo, int iPackets,
                                   int& iFramed) {
    W_EasyCoder coder;
    coder.vSetKey(kFrameKey, 3);
    coder.vEnable(true);
    std::vector<uint8_t> vStream, vFrame;
    iFramed = 0;
    while (iFramed < iPackets) {
        const N_QuoteServer::T_Packet p = rMarket.oNext();
        if (p.empty() || p[0] == 'O' || p[0] == 0x7C) continue;  // OTC and futures go elsewhere
        std::vector<uint8_t> v{8, static_cast<uint8_t>(p.size()), static_cast<uint8_t>(p.size() >> 8)};
        v.insert(v.end(), p.begin(), p.end());
        vFrame.clear();
        if (!bEncodeFrame(coder, kFrameCheckSeed, &rLzo, v.data(), int(v.size()), vFrame)) continue;
        vStream.insert(vStream.end(), vFrame.begin(), vFrame.end());
        ++iFramed;
    }
    return vStream;
}

// The session's frame reader on a stream, again from its start when it
// played through.
class C_FrameFeed {
public:
    C_FrameFeed(const std::vector<uint8_t>& vStream, W_LZO1X_Compressor& rLzo) : m_vStream(vStream) {
        m_coder.vSetKey(kFrameKey, 3);
        m_coder.vEnable(true);
        m_reader.vSetCoder(m_coder, kFrameCheckSeed);
        m_reader.vSetDecompressor(&rLzo);
        m_reader.bNewPacketBuf(kFrameInitialCapacity, kFramePacketMinimum);
    }
    // The next data frame's packet (type 8) or false at the stream's end.
    bool bNext(const uint8_t*& p, int& n) {
        if (m_reader.eRead(m_src, true) != W_FrameReader::READ_PACKET) {
            m_uAt = 0;
            return false;
        }
        p = m_reader.pPacket();
        n = m_reader.iPacketLength();
        return n >= 3 && p[0] == 8;
    }

private:
    const std::vector<uint8_t>& m_vStream;
    size_t m_uAt = 0;
    W_EasyCoder m_coder;
    W_FrameReader m_reader;
    W_FrameReader::T_Source m_src{[this](uint8_t* p, int n) {
                                      const int k = std::min<int>(n, int(m_vStream.size() - m_uAt));
                                      std::memcpy(p, m_vStream.data() + m_uAt, size_t(k));
                                      m_uAt += size_t(k);
                                      return k;
                                  },
                                  [this] { return int(m_vStream.size() - m_uAt); }};
};

// CPU time of the calling thread, in nanoseconds.
int64_t llThreadCpuNs() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Nanoseconds of CPU per packet of reading iPackets frames alone.
double dFloorNsPerPacket(const std::vector<uint8_t>& vStream, W_LZO1X_Compressor& rLzo, int64_t iPackets) {
    C_FrameFeed feed(vStream, rLzo);
    const int64_t llStart = llThreadCpuNs();
    int64_t iRead = 0;
    uint64_t uSum = 0;
    while (iRead < iPackets) {
        const uint8_t* p = nullptr;
        int n = 0;
        if (!feed.bNext(p, n)) continue;
        uSum += p[n - 1];
        ++iRead;
    }
    benchmark::DoNotOptimize(uSum);
    return double(llThreadCpuNs() - llStart) / double(iPackets);
}

struct T_FloorStage {
    N_QuoteServer::C_MarketData market{7};
    W_LZO1X_Compressor lzo;
    std::vector<uint8_t> vStream;
    bool bReady = false;
    T_FloorStage() {
        int iFramed = 0;
        bReady = lzo.bInit();
        if (bReady) vStream = vListedFrames(market, lzo, 4096, iFramed);
    }
};

void BM_ListedPacketFloor(benchmark::State& state) {
    T_FloorStage stage;
    if (!stage.bReady) {
        state.SkipWithError("no compressor");
        return;
    }
    C_FrameFeed feed(stage.vStream, stage.lzo);
    int64_t iPackets = 0;
    for (auto _ : state) {
        const uint8_t* p = nullptr;
        int n = 0;
        if (!feed.bNext(p, n)) continue;
        benchmark::DoNotOptimize(p[n - 1]);
        ++iPackets;
    }
    state.SetItemsProcessed(iPackets);
}
BENCHMARK(BM_ListedPacketFloor);

void BM_ListedPacketRoad(benchmark::State& state) {
    char sz[] = "/tmp/tq-bench-road-XXXXXX";
    if (!::mkdtemp(sz)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    N_Platform::vSetDataRoot(sz);
    N_QuoteServer::C_MarketData market(7);
    {
        const std::vector<uint8_t> v = market.vNameTable();
        std::ofstream(std::string(sz) + "/XNAME8.STK", std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
    }
    W_LZO1X_Compressor lzo;
    C_LegacyRoad legacy;
    if (!bLoadStockNameTables() || !lzo.bInit() || !L_MemoryCurrent_Best5::rInstance().bBuild("CUR_BST5.DAT")) {
        state.SkipWithError("no name table, compressor or book store");
    } else {
        N_Feed::rServerEventLinks().pLegacy = &legacy;
        // The program's LAN node (stand-alone by the default settings), as
        // the quote session installs it.
        N_Feed::rServerEventLinks().pLan = &rLanNodeLink();
        vOpenPacketDistribution(T_DistributeSettings{});
        N_System::N_Channel::C_Channel oHub;
        oHub.iOpenListener("StkKrnlAToDIRode");
        N_ApKernel::N_Kernel::C_KernelStockA oKernel;
        oKernel.pGetEntity()->bInitial("其他");
        oKernel.vRoutine();  // opens its channels
        int iFramed = 0;
        const std::vector<uint8_t> vStream = vListedFrames(market, lzo, 4096, iFramed);

        C_FrameFeed feed(vStream, lzo);
        int64_t iNotices = 0;
        int64_t iPackets = 0;
        // The session's pump wakes the kernels once per group of 32 packets.
        std::optional<N_System::N_Channel::C_TrafficBatch> batch;
        batch.emplace();
        const int64_t llStart = llThreadCpuNs();
        for (auto _ : state) {
            const uint8_t* p = nullptr;
            int n = 0;
            if (!feed.bNext(p, n)) continue;
            bPorcessOneEvent(p + 3, std::min<uint16_t>(wGetLe16(p + 1), uint16_t(n - 3)));
            ++iPackets;
            // The kernel thread finds a few packets queued per pass.
            if ((iPackets & 15) == 0) {
                if ((iPackets & 31) == 0) {
                    batch.reset();
                    batch.emplace();
                }
                oKernel.vRoutine();
                iNotices += N_System::N_Channel::iDrainChannel(oHub, 1 << 20, [](const unsigned char*, int) {});
            }
        }
        batch.reset();
        oKernel.vRoutine();
        const double dRoadNs = double(llThreadCpuNs() - llStart) / double(std::max<int64_t>(iPackets, 1));
        const double dFloorNs = dFloorNsPerPacket(vStream, lzo, std::max<int64_t>(iPackets, 256));
        state.counters["road_ns"] = dRoadNs;
        state.counters["floor_ns"] = dFloorNs;
        state.counters["road/floor"] = dFloorNs > 0 ? dRoadNs / dFloorNs : 0;
        state.SetItemsProcessed(iPackets);
        state.counters["notices"] = benchmark::Counter(double(iNotices), benchmark::Counter::kIsRate);
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, 2330);
        int32_t iLast = 0;
        if (const uint8_t* pRow = oKernel.pGetEntity()->pFindRow(k)) std::memcpy(&iLast, pRow + 98, 4);
        T_Best5Record r{};
        // The estimating runs are too short for a trade of every stock.
        if (iPackets >= 256 && (iLast == 0 || !L_MemoryCurrent_Best5::rInstance().bTake(0, 2330, r, false) || r.tBook.aiPair[0] == 0))
            state.SkipWithError("the packets did not reach the rows and the books");
        N_Feed::rServerEventLinks().pLegacy = nullptr;
        N_Feed::rServerEventLinks().pLan = nullptr;
        vClosePacketDistribution();
    }
    L_MemoryCurrent_Best5::rInstance().vFree();
    vFreeNameTables();
    N_Platform::vSetDataRoot(".");
    std::error_code ec;
    std::filesystem::remove_all(sz, ec);
}
BENCHMARK(BM_ListedPacketRoad);

}  // namespace
