// Any bytes as the packets the server sends the spread (price difference)
// kernel, each a two-byte length and that many bytes, then the tick lists
// bound to the commodities the packets named and to the kernel's own, as
// the spread and index tick list screens bind them: the rows taken from
// the store, every cell of the first and the last page of rows shown
// (time, bid, ask, trade and volume, signed and coloured), the store read
// again after more packets. No crash, no row past the store, no cell text
// longer than a column.
#include "feed/TickReqManger.h"
#include "kernel/ApKernel.h"
#include "kernel/CommodityPush.h"
#include "kernel/KernelLookup.h"
#include "markets/futures/PriceDifferenceKernel.h"
#include "platform/FolderNames.h"
#include "screens/indextick/TickListScreen.h"

#include "FuzzBytes.h"
#include "KernelFuzzRead.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class C_OneKernelManager : public N_ApKernel::C_ApKernel {
public:
    void vSet(N_ApKernel::C_Kernel* p) { m_vKernels.assign(1, p); }
};

template <class Rows>
void vShowRows(const T_StockInfoKeys& key) {
    Rows d;
    (void)d.bBind(key);
    d.bTakeRows();
    const int n = d.iRowCount();
    if (n < 0) std::abort();
    if (d.pRow(n)) std::abort();
    // The rows a page shows: the first and the last of the list.
    for (int i = 0; i < n; ++i) {
        if (i == 24 && n > 48) i = n - 24;
        N_Frame::I_Stock_Info* p = d.pRow(i);
        if (!p) continue;
        for (int iId = 0; iId <= 5; ++iId) {
            std::string s;
            int32_t l = 0;
            (void)p->iColumnValue(iId, s, l);
            if (s.size() > 24) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 15) return 0;
    vFuzzKernelSetUp();
    static C_OneKernelManager s_manager;
    C_FuzzBytes in(pData, uSize);
    std::vector<std::string> vPackets;
    // The spread of month 0x63, and what the packets' key fields name.
    std::vector<T_StockInfoKeys> vKeys(1);
    vKeys[0].abyKey[0] = 0x63;
    vKeys[0].abyKey[3] = 0x96;
    while (!in.bEmpty() && vPackets.size() < 64) {
        size_t n = in.u16() % 1100;
        if (n > in.uLeft()) n = in.uLeft();
        std::string s;
        for (size_t i = 0; i < n; ++i) s.push_back(static_cast<char>(in.u8()));
        if (s.size() >= 7 && s[0] == '|' && vKeys.size() < 8) {
            T_StockInfoKeys k;
            std::memcpy(k.abyKey, s.data() + 3, 4);
            vKeys.push_back(k);
        }
        vPackets.push_back(std::move(s));
    }
    auto pKernel = std::make_unique<N_ApKernel::N_Kernel::C_PriceDifferenceKernel>("讀寫", "讀寫");
    vFuzzRequire(pKernel->bInitial("CUR_PD.DAT", ".\\TICK"), "spread kernel");
    s_manager.vSet(pKernel.get());
    N_ApKernel::vSetLookupManager(&s_manager);
    vFuzzReached();
    // Half the packets before the lists bind, the rest after.
    const size_t uHalf = vPackets.size() / 2;
    for (size_t i = 0; i < uHalf; ++i)
        pKernel->vProcessPacket(reinterpret_cast<const uint8_t*>(vPackets[i].data()), static_cast<int>(vPackets[i].size()));
    pKernel->vRoutine();
    for (const T_StockInfoKeys& k : vKeys) {
        vShowRows<C_IndexSrdTickListData>(k);
        vShowRows<C_IndexTickListData>(k);
    }
    for (size_t i = uHalf; i < vPackets.size(); ++i)
        pKernel->vProcessPacket(reinterpret_cast<const uint8_t*>(vPackets[i].data()), static_cast<int>(vPackets[i].size()));
    pKernel->vRoutine();
    for (const T_StockInfoKeys& k : vKeys) vShowRows<C_IndexSrdTickListData>(k);
    N_ApKernel::vSetLookupManager(nullptr);
    // The next input meets what a start does: no commodity registered for
    // pushes, no back-fill waiting (the lists' binds left both behind), an
    // empty root. The root is emptied here, and the folder-name cache told
    // of it at once, so that what this input made is freed by this input:
    // libFuzzer runs every input whose allocations outnumber its frees a
    // second time to look for a leak.
    pKernel.reset();
    vClearCommodityPush();
    rTickReqManger().vClear();
    vClearFuzzRoot();
    std::string sFound;
    (void)N_Platform::bFindFolderEntryNoCase(sFuzzRoot(), "CUR_PD.DAT", sFound);
    return 0;
}
