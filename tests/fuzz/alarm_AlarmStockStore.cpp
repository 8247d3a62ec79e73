// Any bytes as 1G_ALARM.DAT: the load keeps only whole 97-byte records in
// slots 0-199, and a switch write either rewrites a file that decodes or
// leaves the bytes on disk exactly as they were.
#include "alarm/AlarmStockStore.h"

#include "foundation/DataSet.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {
std::string sFuzzStockFile(const std::string& sPath) {
    std::ifstream f(sPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vFuzzReached();
    const std::string sBytes(reinterpret_cast<const char*>(pData), uSize);
    C_DataSet tSet;
    const N_OldAlarmUserInterface::E_AlarmStockRead e = N_OldAlarmUserInterface::eReadAlarmStockBytes(sBytes, tSet);
    N_OldAlarmUserInterface::C_AlarmStockTable t;
    if (e == N_OldAlarmUserInterface::E_AlarmStockRead::kRead) t.bLoadFromSet(tSet);
    if (t.m_iCount < 0 || t.m_iCount > N_OldAlarmUserInterface::C_AlarmStockTable::kSlots) std::abort();

    std::error_code ec;
    std::filesystem::create_directories(sFuzzNative("UserAlam"), ec);
    std::ofstream(sFuzzNative("UserAlam/1G_ALARM.DAT"), std::ios::binary) << sBytes;
    const bool bWritten = N_OldAlarmUserInterface::bSetAlarmStockSwitch(".\\UserAlam\\1G_ALARM.DAT", false);
    if (bWritten != (e == N_OldAlarmUserInterface::E_AlarmStockRead::kRead)) std::abort();
    if (!bWritten && sFuzzStockFile(sFuzzNative("UserAlam/1G_ALARM.DAT")) != sBytes) std::abort();
    return 0;
}
