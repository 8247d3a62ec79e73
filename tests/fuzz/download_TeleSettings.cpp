// Any bytes as the download's settings: TELEDATE.SET, TELE.SET or the old
// SQLite store SYSTEM\TELE.ST (the first byte chooses). Reading must fail
// cleanly, and what the kind or the setting then writes must read back.
#include "download/TeleHistory.h"
#include "download/TeleKinds.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize == 0 || uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    std::error_code ec;
    std::filesystem::create_directories(sFuzzNative("SYSTEM/01"), ec);
    vFuzzReached();
    switch (pData[0] % 3) {
    case 0: {
        vPutFuzzFile("SYSTEM/01/TELEDATE.SET", pData + 1, uSize - 1);
        N_TeleHistory::C_StockDmHisData k;
        const int32_t l = k.lInitKind();
        if (!k.bLoadTeleDate() || k.lGetTeleDate("DM") != l) std::abort();
        break;
    }
    case 1: {
        vPutFuzzFile("SYSTEM/01/TELE.SET", pData + 1, uSize - 1);
        N_TeleHistory::C_TeleSetting s;
        s.vSetChoice("DM", true);
        if (!s.bSave()) std::abort();
        N_TeleHistory::C_TeleSetting back;
        bool b = false;
        if (!back.bGetChoice("DM", b) || !b || back.mapChoices().size() != s.mapChoices().size()) std::abort();
        break;
    }
    default: {
        vPutFuzzFile("SYSTEM/TELE.ST", pData + 1, uSize - 1);
        N_TeleHistory::C_TeleSetting s;
        if (!std::filesystem::exists(sFuzzNative("SYSTEM/01/TELE.SET"))) std::abort();
        break;
    }
    }
    return 0;
}
