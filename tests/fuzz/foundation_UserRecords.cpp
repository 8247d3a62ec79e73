// The foundation library's readers of the user's own files, from arbitrary
// bytes; the first byte picks the reader:
//   0 Base64 text read as its bytes (C_Base64InStreamBuf)
//   1 a record file of self-describing blocks (W_RecordPlus::bReadRecord
//     over every record the file holds, and past it)
//   2 Mapping.TBL, the low-level parameters (bLoadMappingFile)
// No crash, no read past a file or a block.
#include "foundation/Base64InStreamBuf.h"
#include "foundation/DataSet.h"
#include "foundation/HabitRecorder.h"
#include "foundation/RecordPlus.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

void vBase64(const uint8_t* p, size_t n) {
    std::stringbuf src(std::string(reinterpret_cast<const char*>(p), n));
    N_System::N_Convert::C_Base64InStreamBuf buf(&src);
    std::istream in(&buf);
    vFuzzReached();
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Four characters make at most three bytes.
    if (s.size() > n / 4 * 3 + 3) std::abort();
}

void vRecordPlus(const uint8_t* p, size_t n) {
    vPutFuzzFile("REC.DAT", p, n);
    W_RecordPlus f;
    vFuzzReached();
    if (!f.bOpen("REC.DAT", true)) return;
    uint8_t ab[W_RecordPlus::kRecordBytes];
    const int64_t iCount = f.iRecordCount();
    if (iCount < 0) std::abort();
    for (int64_t i = 0; i <= iCount + 1 && i < 4096; ++i) f.bReadRecord(i, ab);
    f.bReadRecord(-1, ab);
    f.vClose();
}

void vMapping(const uint8_t* p, size_t n) {
    vPutFuzzFile("Mapping.TBL", p, n);
    C_DataSet ds;
    vFuzzReached();
    if (!bLoadMappingFile(ds)) return;
    iLowLevelParameter(ds, "使用者習慣記錄");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 3) {
    case 0: vBase64(p, n); break;
    case 1: vRecordPlus(p, n); break;
    default: vMapping(p, n); break;
    }
    return 0;
}
