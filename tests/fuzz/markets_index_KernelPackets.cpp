// Any bytes as what the server sends the index kernels: the first byte
// picks the kernel (the index kernel, the world indexes or the exchange
// rates) and its mode; then packets, each a flag byte, a two-byte length
// and that many bytes. The flag sends a packet through the kernel's packet
// channel (records of the dynamic table, pumped in its routine) or straight
// to the kernel (its own packets; a tick notice of the world kernels).
// After the packets every commodity the kernel lists is read field by
// field with its ticks. No crash, no read past a packet or a record.
#include "foundation/Channel.h"
#include "markets/index/IDXKernel.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/index/InternationalKernel.h"
#include "markets/index/InternationalKernelEntity.h"

#include "FuzzBytes.h"
#include "FuzzSupport.h"
#include "KernelFuzzRead.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using N_System::N_Channel::C_Channel;

struct T_Packet {
    bool bChannel;
    std::string s;
};

std::vector<T_Packet> vSplit(C_FuzzBytes& in) {
    std::vector<T_Packet> v;
    while (!in.bEmpty() && v.size() < 64) {
        const bool bChannel = (in.u8() & 1) != 0;
        size_t n = in.u16() % 1100;
        if (n > in.uLeft()) n = in.uLeft();
        std::string s;
        for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(in.u8()));
        v.push_back({bChannel, std::move(s)});
    }
    return v;
}

C_Channel& rSender(const std::string& sName) {
    static std::map<std::string, std::unique_ptr<C_Channel>> s_m;
    auto& p = s_m[sName];
    if (!p) {
        p = std::make_unique<C_Channel>();
        p->iOpenBroadcaster(sName.c_str());
    }
    return *p;
}

void vIndexKernel(const std::vector<T_Packet>& v, const char* pszMode) {
    N_ApKernel::N_Kernel::C_IDXKernel k;
    if (!k.pGetEntity()->bInitial(pszMode)) return;
    C_Channel& rIn = rSender("Channel#5F3");
    int i = 0;
    for (const T_Packet& p : v) {
        if (p.bChannel) rIn.iSend(p.s.data(), static_cast<int>(p.s.size()));
        else k.vProcessPacket(reinterpret_cast<const uint8_t*>(p.s.data()), static_cast<int>(p.s.size()));
        if (++i % 8 == 0) k.vRoutine();
    }
    k.vRoutine();
    vFuzzReadKernel(k, {"", "當日TICK", "委買賣", "成交統計", "漲跌平家數"});
    for (const T_Packet& p : v)
        if (p.s.size() > 3) {
            T_StockInfoKeys key;
            k.pGetEntity()->bKeyFromID(key, std::string(p.s.c_str() + 3));
        }
}

template <class Kernel>
void vGlobalKernel(const std::vector<T_Packet>& v, const char* pszMode) {
    Kernel k;
    auto* e = k.pGetEntity();
    if (!e || !e->bInitial(pszMode)) return;
    C_Channel& rIn = rSender(e->rTexts().pszPacketChannel);
    for (const T_Packet& p : v) {
        if (p.bChannel) rIn.iSend(p.s.data(), static_cast<int>(p.s.size()));
        else e->bHandleTickNotice(reinterpret_cast<const uint8_t*>(p.s.data()), static_cast<int32_t>(p.s.size()));
    }
    k.vRoutine();
    std::vector<T_NameID> vIds;
    k.vGetAllNameIDs(vIds, nullptr, nullptr);
    e->vGetAllKeys(vIds);
    if (vIds.size() > 64) vIds.resize(64);
    N_ApKernel::C_CurStatusStructInfo* pInfo = k.pGetCurStatusStructInfo();
    N_ApKernel::C_TickStructInfo* pTicks = k.pGetTickStructInfo();
    for (const T_NameID& id : vIds) {
        (void)k.bHasCommodity(id);
        std::unique_ptr<N_ApKernel::T_Data> pData(k.pNewCurStatusData(id));
        if (pData && pInfo)
            for (int i = 0; i < pInfo->iGetItemCount(); ++i) {
                // A layout of dynamic fields answers by field number, not by
                // position: a number between its fields has no item.
                auto* p = pInfo->pGetItem(i);
                if (!p) continue;
                (void)p->iGetInt32(pData.get());
                (void)p->llGetInt64(pData.get());
                (void)p->dGetDouble(pData.get());
                (void)p->sGetString(pData.get(), "");
            }
        std::unique_ptr<N_ApKernel::T_TickData> pTick(k.pNewTickData(id));
        if (!pTick) continue;
        pTick->vLock();
        for (int r = 0; r < pTick->iGetCount() && r < 256; ++r)
            for (int i = 0; pTicks && i < pTicks->iGetItemCount(); ++i) {
                auto* p = pTicks->pGetItem(i);
                if (!p) continue;
                (void)p->iGetInt32(pTick.get(), r);
                (void)p->llGetInt64(pTick.get(), r);
                (void)p->dGetDouble(pTick.get(), r);
                (void)p->sGetString(pTick.get(), r, "");
            }
        pTick->vUnlock();
    }
    e->vSaveCurStatus();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 1 << 16) return 0;
    vFuzzKernelSetUp();
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    const char* pszMode = byMode & 4 ? "唯讀" : "讀寫";
    const std::vector<T_Packet> v = vSplit(in);
    vFuzzReached();
    switch (byMode % 3) {
    case 0: vIndexKernel(v, pszMode); break;
    case 1: vGlobalKernel<N_ApKernel::N_Kernel::C_InternationalKernel>(v, pszMode); break;
    default: vGlobalKernel<N_ApKernel::N_Kernel::C_GlobalForeignExchangeKernel>(v, pszMode); break;
    }
    return 0;
}
