// Any bytes read as a data set stream: the reader must fail cleanly, and
// whatever it kept must write and read back the same.
#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "foundation/DataSet.h"
#include "foundation/DataSetStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    C_DataSet ds;
    vFuzzReached();
    bLoadDataSetFromBuffer(pData, uSize, ds);
    std::vector<uint8_t> vFirst, vSecond;
    vSaveDataSetToBuffer(vFirst, ds);
    C_DataSet back;
    if (!bLoadDataSetFromBuffer(vFirst.data(), vFirst.size(), back)) std::abort();
    vSaveDataSetToBuffer(vSecond, back);
    if (vFirst != vSecond) std::abort();
    return 0;
}
