// Any bytes as a stock key text, and as a user list file (a data set of key
// rows, or an old 4-byte-record list): a key parsed makes a text that parses
// again, and a list loads or refuses within the file.
#include "lists/StockIDKey.h"
#include "lists/StockListFile.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <algorithm>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    const std::string sText(reinterpret_cast<const char*>(data + 1), std::min<size_t>(size - 1, 64));
    C_StockIDKey key;
    vFuzzReached();
    if (key.bParse(sText) && key.bMakeIDText(key.m_tKey)) {
        C_StockIDKey again;
        again.bParse(key.m_sText);
    }
    vClearFuzzRoot();
    C_StockListFile list;
    if (data[0] & 1) {
        vPutFuzzFile("USERSTK.DAT", data + 1, size - 1);
        list.bLoadDataSet("USERSTK.DAT");
        list.bResolvePending();
    } else {
        vPutFuzzFile("OLDLIST.DAT", data + 1, size - 1);
        list.vImportOldFile("OLDLIST.DAT");
    }
    std::vector<T_StockInfoKeys> v;
    list.bExpandKeys(v);
    return 0;
}
