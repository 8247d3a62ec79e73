// Any bytes as a template, an output series or an execution-state archive
// (the first byte picks which): the readers must refuse what does not fit,
// and a template they accept must run over a few bars without leaving its tables.
#include "FuzzEntry.h"

#include <cstdint>
#include <sstream>
#include <string>

#include "support/FakeRawData.h"
#include "formula/ExecData.h"
#include "formula/Template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1) return 0;
    if (uSize > 1 << 16) uSize = 1 << 16;
    const int iWhich = pData[0] % 3;
    std::stringstream s(std::string(reinterpret_cast<const char*>(pData) + 1, uSize - 1));
    static FakeRawData::TShared tShared = [] {
        FakeRawData::TShared t;
        for (const char* f : {"c", "h", "l", "v"}) t.mFields[f] = {10, 11, 9, 12, 13};
        t.iLastHistory = 3;
        return t;
    }();
    N_User_RW_Interface::vSetRawDataFactory([] { return std::make_unique<FakeRawData>(&tShared); });
    vFuzzReached();
    if (iWhich == 0) {
        CTemplate t;
        t.vReadArchive(s);
        if (!s) return 0;
        CData d;
        d.bAttachTemplate(&t);
        d.vSetStockID("2330");
        d.bExecute(true);
        d.vTrim();
        std::stringstream o;
        t.vWriteArchive(o);
        d.vWriteArchive(o);
    } else if (iWhich == 1) {
        TOneData o;
        vReadOneData(s, o);
    } else {
        CData d;
        d.vReadArchive(s);
        if (s) d.vResult();
    }
    return 0;
}
