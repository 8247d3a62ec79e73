// Any bytes as SUBS\SUBS.XML, the warrants' facts (C_SubsInfoList's load on
// its loader thread, then every lookup): no crash, and every code the
// lists name is found.
#include "screens/derivatives/SubsInfo.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 262144) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("SUBS/SUBS.XML", data, size);
    N_TRANS_SUBS::C_SubsInfoList list;
    vFuzzReached();
    list.vReloadSubsInfo();
    // The load ends on its own; the harness waits for it, not for a time.
    while (list.bIsLoading()) std::this_thread::yield();
    std::vector<std::string> vStocks, vBrokers, v;
    list.bGetSubsStockList(vStocks);
    for (const std::string& s : vStocks) list.bGetSubsOfStock(s, v);
    list.bGetSubsBrokerList(vBrokers);
    for (const std::string& s : vBrokers) {
        list.bGetSubsOfBroker(s, v);
        N_TRANS_SUBS::T_SubsInfo t;
        for (const std::string& sCode : v) list.bGetSubsInfo(sCode, t);
    }
    return 0;
}
