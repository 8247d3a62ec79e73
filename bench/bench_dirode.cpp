// Change notices from one kernel through the update hub to 100 mailboxes
// of one condition: each notice flips the commodity's truth, so every pass
// sends a message to every mailbox.
#include "kernel/DIRode.h"

#include "foundation/Channel.h"

#include "support/FakeHubKernel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_ChangeNoticesToHundredMailboxes(benchmark::State& state) {
    C_FakeHubKernel kernel("上市");
    for (uint16_t i = 1; i <= 1000; ++i) kernel.rAdd(i, std::to_string(i), "名稱");
    C_FakeKernelList list;
    list.vAdd(&kernel);
    C_DIRode hub;
    hub.vSetKernelList(&list);
    hub.vConstructAll();
    std::vector<N_System::N_Channel::C_Channel> boxes(100);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const std::string sName = "DIRode[bench][" + std::to_string(i) + "]";
        boxes[i].iOpenListener(sName);
        hub.bRegisterCurCondition(sName, 0, 3);
    }
    N_System::N_Channel::C_Channel notices;
    notices.iOpenBroadcaster("StkKrnlAToDIRode");
    int32_t iFlip = 0;
    uint16_t wCode = 1;
    for (auto _ : state) {
        T_BKCurNotice n{0, tHubKey(wCode)};
        kernel.m_mRecords[n.tKey].mInt["漲跌停狀態"] = iFlip;
        notices.iSend(&n, sizeof n);
        hub.vRoutine();
        for (auto& b : boxes) N_System::N_Channel::iDrainChannel(b, 64, [](const unsigned char*, int) {});
        if (++wCode > 1000) {
            wCode = 1;
            iFlip ^= 1;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChangeNoticesToHundredMailboxes);

}  // namespace
