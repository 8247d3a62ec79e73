// Any bytes read as zlib and LZO block streams, and as a data set through
// them: reading must end cleanly with bounded memory.
#include "FuzzEntry.h"

#include <cstdint>
#include <sstream>
#include <string>

#include "foundation/DataSet.h"
#include "foundation/StreamAdapter.h"

namespace {

template <typename T_In>
void vReadAll(const std::string& s) {
    {
        std::istringstream src(s);
        T_In in(src);
        char a[512];
        while (in.read(a, sizeof a)) {
        }
    }
    std::istringstream src(s);
    T_In in(src);
    C_DataSet ds;
    ds.vRead(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    const std::string s(reinterpret_cast<const char*>(pData), uSize);
    vFuzzReached();
    vReadAll<N_System::N_IO::C_ZlibInStream>(s);
    vReadAll<N_System::N_IO::C_LzoInStream>(s);
    return 0;
}
