// Any bytes as a downloaded day's five-minute files, converted as the
// download converts them: the first byte picks the stock file (".5_4") or
// the warrant file (".5_5") and whether the header's day and length are set
// to the file's (so that the blocks are reached) or left as they came; the
// next two bytes the length of the day's status file (".d_5", the index
// classes' ids), that many bytes of it, the rest the minute file. The
// single-day form writes the five-minute history files of the three listed
// stocks (and of any index class the status file names); the multi-day form
// collects them and writes the batch. Every history file written is then
// read back whole, its records in key order.
#include "download/DayLineConvert.h"
#include "download/MinLineConvert.h"
#include "download/TeleFileFormat.h"

#include "HisFilesCheck.h"
#include "StatTableFuzzMarket.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kMinuteDay = 19727;   // 2024-01-05
const char* const kFile = "20240105";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUp();
    (void)s_bReady;
    if (uSize < 3 || uSize > 1 << 18) return 0;
    vClearFuzzRoot();
    const uint8_t byMode = pData[0];
    const bool bWarrants = (byMode & 1) != 0;
    const size_t uTable = std::min<size_t>(static_cast<size_t>(pData[1] | pData[2] << 8), uSize - 3);
    vPutFuzzFile(std::string(kFile) + ".d_5", pData + 3, uTable);
    std::vector<uint8_t> v(pData + 3 + uTable, pData + uSize);
    if (!(byMode & 2) && v.size() >= sizeof(N_TeleFormat::T_MinFileHeader)) {
        const uint16_t wDay = static_cast<uint16_t>(kMinuteDay);
        const uint32_t dwLength = static_cast<uint32_t>(v.size());
        std::memcpy(v.data(), &wDay, 2);
        std::memcpy(v.data() + 4, &dwLength, 4);
    }
    vPutFuzzFile(std::string(kFile) + (bWarrants ? ".5_5" : ".5_4"), v.data(), v.size());
    vFuzzReached();
    if (byMode & 4) {
        T_TeleMinStore tMin, tWarrantMin;
        T_TeleDayStore tDay, tWarrantDay;
        (bWarrants ? bTransWarrantMinToMemory(kMinuteDay, tWarrantMin) : bTransMinToMemory(kMinuteDay, tMin));
        bWriteDayMinFromMemory(tDay, tMin, tWarrantDay, tWarrantMin);
    } else {
        (bWarrants ? bTransWarrantMin(kMinuteDay, "") : bTransMin(kMinuteDay, ""));
    }
    vCheckWrittenHistory();
    return 0;
}
