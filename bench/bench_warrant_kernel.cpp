// The warrant and emerging-stock kernels' road: the test server's warrant
// packets ('S') and emerging-stock packets ('p') of a generated day, each
// through its kernel's packet dispatch into the status table, the tick
// store and the change notices, packets per second, in a private data root.
#include "decode/StockNameLookup.h"
#include "foundation/Channel.h"
#include "kernel/CurStatus.h"
#include "markets/stock/KernelStockC.h"
#include "markets/stock/OCSKernel.h"
#include "markets/stock/OCSKernelEntity.h"
#include "markets/stock/StockKernelCEntity.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

namespace {

// A data root of its own holding the server's name files, and the packets
// of one market (by their first byte): the login's snapshot and as many
// packets of the live stream.
class C_Day {
public:
    C_Day(const char* pszTag, uint8_t byMarket, size_t nLive)
        : m_root(std::filesystem::temp_directory_path() /
                 (std::string("twquote-bench-") + pszTag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root);
        N_Platform::vSetDataRoot(m_root.string());
        for (const auto& [pszName, v] : {std::pair{"XNAME8.STK", m_market.vNameTable()},
                                         std::pair{"ONAME2.STK", m_market.vEmergingNames()}})
            std::ofstream(m_root / pszName, std::ios::binary)
                .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
        m_bNames = bLoadStockNameTable("XNAME8.STK");
        for (const T_Packet& v : m_market.vSnapshot())
            if (v[0] == byMarket) m_vPackets.push_back(v);
        for (size_t n = 0; n < nLive;) {
            T_Packet v = m_market.oNext();
            if (v[0] == byMarket) m_vPackets.push_back(std::move(v)), ++n;
        }
    }
    ~C_Day() {
        vFreeNameTables();
        N_Platform::vSetDataRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    bool bNames() const { return m_bNames; }
    const C_MarketData& rMarket() const { return m_market; }
    const std::vector<T_Packet>& vPackets() const { return m_vPackets; }

private:
    std::filesystem::path m_root;
    C_MarketData m_market{7, N_QuoteServer::E_Universe::kFull, 5000};
    bool m_bNames = false;
    std::vector<T_Packet> m_vPackets;
};

// The code of the first record that traded in the stream.
template <class T>
uint16_t wTraded(const std::vector<T>& v) {
    for (const T& t : v)
        if (t.iTotal > 0) return t.wCode;
    return 0;
}

// Plays the day's packets over and over, drains the notices every batch and
// checks a traded record's total volume came through.
template <class K>
void vRun(benchmark::State& state, const C_Day& day, K& rKernel, const char* pszHub, uint16_t wKind,
          uint16_t wCode) {
    N_System::N_Channel::C_Channel oNotices, oTicks;
    oNotices.iOpenListener(pszHub);
    oTicks.iOpenListener(std::string(pszHub) + "(Tick)");
    for (auto _ : state) {
        for (const T_Packet& v : day.vPackets()) rKernel.vProcessPacket(v.data(), int(v.size()));
        while (oNotices.bHasMessage()) oNotices.vPopFront();
        while (oTicks.bHasMessage()) oTicks.vPopFront();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(day.vPackets().size()));
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    N_ApKernel::C_CurStatus oStatus;
    oStatus.vAttach(&rKernel, k);
    if (oStatus.iGetInt32ByName("總成交量") <= 0) state.SkipWithError("the packets were not decoded");
}

void BM_WarrantPackets(benchmark::State& state) {
    C_Day day("warrant", 'S', 2000);
    if (!day.bNames() || day.rMarket().vWarrants().empty()) {
        state.SkipWithError("no warrants in the name table");
        return;
    }
    auto pKernel = std::make_unique<C_KernelStockC>();
    pKernel->pGetEntity()->bInitial("其他");
    vRun(state, day, *pKernel, "StkKrnlCToDIRode", 2, wTraded(day.rMarket().vWarrants()));
}
BENCHMARK(BM_WarrantPackets)->Unit(benchmark::kMillisecond);

void BM_EmergingStockPackets(benchmark::State& state) {
    C_Day day("emerging", 'p', 2000);
    if (day.rMarket().vEmerging().empty()) {
        state.SkipWithError("no emerging stocks");
        return;
    }
    auto pKernel = std::make_unique<C_OCSKernel>();
    pKernel->pGetEntity()->bInitial("其他");
    vRun(state, day, *pKernel, "OCSKrnlCToDIRode", 112, wTraded(day.rMarket().vEmerging()));
}
BENCHMARK(BM_EmergingStockPackets)->Unit(benchmark::kMillisecond);

}  // namespace
