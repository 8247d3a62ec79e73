// Any bytes as a mailbox message and as the day's alarm log: the message
// decodes or is refused, a decoded one encodes back to the same fields; the
// log always opens (a damaged file is set aside), answers a query and takes
// a message.
#include "alarm/AlarmMessage.h"

#include "foundation/DataSetTableBody.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vFuzzReached();
    std::string sDisplay, sSound;
    if (N_Alarm::bDecodeAlarmMailbox(pData, static_cast<int>(uSize), sDisplay, sSound)) {
        if (sSound.empty() || sSound[0] != '.') std::abort();
        const std::string s = N_Alarm::sEncodeAlarmMailbox(sDisplay, sSound);
        std::string sD2, sS2;
        if (!N_Alarm::bDecodeAlarmMailbox(reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()),
                                          sD2, sS2) ||
            sD2 != sDisplay || sS2 != sSound)
            std::abort();
    }
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    char sz[32];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d.AM", t.iYear, t.iMonth, t.iDay);
    const std::string sFolder = N_Platform::sNativePath("UserAlam") + "/LOG";
    std::error_code ec;
    std::filesystem::remove_all(sFolder, ec);
    std::filesystem::create_directories(sFolder, ec);
    {
        std::ofstream out(sFolder + "/" + sz, std::ios::binary);
        out.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(uSize));
    }
    N_Alarm::C_AlarmMessage log;
    if (!log.bOpenDayFile(nullptr)) std::abort();
    C_DataSetTableBody table;
    log.bQueryMessages({}, table);
    N_Alarm::T_AlarmMessage m;
    m.sCode = "2330";
    m.sAlarmMsg = "m";
    log.vAddMessage(m);
    log.iFlushToLog();
    return 0;
}
