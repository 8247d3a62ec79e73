// The trade-report screens' small files from arbitrary bytes: the same
// input as DEAL.FMT (node folder), DEAL.INF, ACCOUNT.SAV and TDUSER.FNT;
// entries, settings and widths taken, accounts checked, never a read past
// the bytes.
#include "shell/SystemConfig.h"
#include "tradereport/TdDatagram.h"
#include "tradereport/TdSettingsFiles.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 100000) return 0;
    vClearFuzzRoot();
    g_tLan.sNodeId = "0A1B2C3D";
    vPutFuzzFile("0A1B2C3D/DEAL.FMT", data, size);
    vPutFuzzFile("DEALSYS/DEAL.INF", data, size);
    vPutFuzzFile("0A1B2C3D/ACCOUNT.SAV", data, size);
    vPutFuzzFile("0A1B2C3D/TDUSER.FNT", data, size);
    vFuzzReached();
    N_TradeReport::T_TdColumnFormat f;
    f.vLoadFees();
    if (f.bResetDealFormat()) {
        for (const N_TradeReport::T_TdColumn& c : f.vEntries) (void)f.iColumnWidth(c.cCode);
        for (int k = 0; k < 5; ++k) f.bReorderDealColumns(k);
    }
    std::vector<std::string> v;
    N_TradeReport::bLoadTdAccountList(v);
    // A damaged file gives the accounts of it that read, each an account.
    std::string sCopy;
    if (!N_TradeReport::bLoadTdAccountListWhole(v, &sCopy) && !sCopy.empty())
        for (const std::string& s : v)
            if (!N_TradeReport::bIsTdAccountText(s)) std::abort();
    (void)N_TradeReport::iReadTdFontSize();
    // What a reader kept aside is the input byte for byte, also after the
    // write that replaces the file.
    N_TradeReport::bSaveTdAccountList(v);
    f.vSaveFees();
    for (const char* psz : {"0A1B2C3D\\ACCOUNT.SAV.bad", "DEALSYS\\DEAL.INF.bad"})
        if (N_Platform::bPathExists(psz)) vRequireKeptCopy(psz, data, size);
    return 0;
}
