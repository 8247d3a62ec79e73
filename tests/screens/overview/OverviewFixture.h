#pragma once
// The overview screens' fixture: a headless screen over a fresh data root,
// the world-index and exchange-rate kernels in a kernel list that the
// commodity look-ups search, fed with the test quote server's packets as
// the packet router hands them over.
#include "support/GuiTestScreen.h"

#include "foundation/Channel.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "markets/index/InternationalKernel.h"
#include "markets/index/InternationalKernelEntity.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "screens/overview/TickChartBox.h"
#include "support/TempRootFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace overviewtest {

using N_QuoteServer::C_GlobalMarket;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

class C_Manager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

inline bool& rConnected() {
    static bool b = false;
    return b;
}
inline bool bFakeConnected() { return rConnected(); }

class C_OverviewTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vMakeScreen("1024x768", true);
        ASSERT_TRUE(bSetFontSize(16));
        m_pHost->m_clock.m_dwTick = 100000;
        rConnected() = false;
        N_Chart::vSetTickChartConnected(&bFakeConnected);
        const std::vector<uint8_t> vMapping = m_market.rGlobal().vMappingTable();
        std::ofstream(m_sRoot + "/Mapping.TBL", std::ios::binary)
            .write(reinterpret_cast<const char*>(vMapping.data()), static_cast<std::streamsize>(vMapping.size()));
        m_oIntl.iOpenBroadcaster("Channel#630");
        m_oFx.iOpenBroadcaster("Channel#400");
        m_pIntl = std::make_unique<N_ApKernel::N_Kernel::C_InternationalKernel>();
        m_pFx = std::make_unique<N_ApKernel::N_Kernel::C_GlobalForeignExchangeKernel>();
        ASSERT_TRUE(m_pIntl->pGetEntity()->bInitial("讀寫"));
        ASSERT_TRUE(m_pFx->pGetEntity()->bInitial("讀寫"));
        m_manager.vAdd(m_pIntl.get());
        m_manager.vAdd(m_pFx.get());
        N_ApKernel::vSetLookupManager(&m_manager);
    }
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        N_Chart::vSetTickChartConnected(nullptr);
        m_pIntl.reset();
        m_pFx.reset();
        m_oIntl.vClose();
        m_oFx.vClose();
        vDropScreen();
        vRemoveRoot();
    }
    // '8' packets without their lead byte, by table, then a routine pass
    // of both kernels.
    void vPlay(const std::vector<T_Packet>& vPackets) {
        for (const T_Packet& v : vPackets) {
            if (v.size() < 4 || v[0] != '8') continue;
            const int iTable = v[2] | v[3] << 8;
            if (iTable == 0x630) m_oIntl.iSend(v.data() + 1, static_cast<int>(v.size() - 1));
            if (iTable == 0x400) m_oFx.iSend(v.data() + 1, static_cast<int>(v.size() - 1));
        }
        m_pIntl->vRoutine();
        m_pFx->vRoutine();
    }
    void vLogin() { vPlay(m_market.vSnapshot()); }
    // The stream until every symbol has traded at least iTicks times, up
    // to a status update (each record then holds its last tick).
    void vPlayUntilTraded(int iTicks) {
        auto bDone = [&] {
            for (const C_GlobalMarket::T_Symbol& t : m_market.rGlobal().vSymbols())
                if (t.iTicks < iTicks) return false;
            return true;
        };
        std::vector<T_Packet> v;
        for (int i = 0; i < 2000000; ++i) {
            T_Packet p = m_market.oNext();
            const bool bStatus = p.size() > 1 && p[0] == '8' && p[1] == 1;
            v.push_back(std::move(p));
            if (bStatus && bDone()) break;
        }
        vPlay(v);
        // The tick files are written some seconds apart.
        m_pHost->m_clock.m_dwTick += 5000;
        m_pIntl->vRoutine();
        m_pFx->vRoutine();
    }
    const C_GlobalMarket::T_Symbol& rSymbol(const std::string& sID) const {
        for (const C_GlobalMarket::T_Symbol& t : m_market.rGlobal().vSymbols())
            if (t.sID == sID) return t;
        static C_GlobalMarket::T_Symbol tNone;
        return tNone;
    }

    C_MarketData m_market{7};
    N_System::N_Channel::C_Channel m_oIntl, m_oFx;
    std::unique_ptr<N_ApKernel::N_Kernel::C_InternationalKernel> m_pIntl;
    std::unique_ptr<N_ApKernel::N_Kernel::C_GlobalForeignExchangeKernel> m_pFx;
    C_Manager m_manager;
};

}  // namespace overviewtest
