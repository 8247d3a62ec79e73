// Any bytes as a history file of each record layout, opened by a reader
// (which changes nothing but an empty file into the empty history file) and
// by a writer (which repairs in place):
// every read stays within the file and every count within what it holds.
#include "history/HisRecord.h"
#include "history/HistoryFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

template <class File>
void vTry(const uint8_t* data, size_t size) {
    for (bool bReadOnly : {true, false}) {
        vPutFuzzFile("t.his", data, size);
        File f;
        if (!f.bOpen("t.his", bReadOnly)) continue;
        std::vector<typename File::RecordType> v(64);
        f.iRead(0, v.data(), 64);
        f.iReadLast(v.data(), 64);
        uint32_t uIndex = 0;
        f.bFindDate(v.empty() ? 0 : 1, uIndex);
        if (uIndex > f.m_iRecordCount) std::abort();
        if (bReadOnly) {
            // A reader leaves a file that holds bytes as it is; an empty one
            // becomes the empty file, its 12-byte header alone.
            std::error_code ec;
            const auto uNow = std::filesystem::file_size(sFuzzNative("t.his"), ec);
            if (uNow != (size == 0 ? 12u : size)) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    // The first byte picks the layout.
    using namespace KIV;
    vFuzzReached();
    switch (data[0] % 8) {
    case 0: vTry<HistoryFile<CommonRecord<short, 11>>>(data + 1, size - 1); break;
    case 1: vTry<HistoryFile<CommonRecord<long, 7>>>(data + 1, size - 1); break;
    case 2: vTry<HistoryFile<WMIndexRecord>>(data + 1, size - 1); break;
    case 3: vTry<HistoryFile<CommonFloatRecord<short, 4>>>(data + 1, size - 1); break;
    case 4: vTry<HistoryFile<CommonRecord<long, 26>>>(data + 1, size - 1); break;
    case 5: vTry<HistoryFile<CommonBigRecord<short, 11>>>(data + 1, size - 1); break;
    case 6: vTry<HistoryFile<CommonInt32Record<short, 6>>>(data + 1, size - 1); break;
    default: vTry<HistoryFile<WMFutureTOPJPRecord>>(data + 1, size - 1); break;
    }
    return 0;
}
