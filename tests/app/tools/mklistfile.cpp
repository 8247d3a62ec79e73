// Writes user lists into a data root for the scripted runs: each argument
// TABLE=KIND:CODE,KIND:CODE... becomes that list (USERST1.DAT=0:2330,1:6488
// is self-select list 1 of USERID.DAT, FS_STK02.dat=... a potential-stock
// group), through the list file object the program reads them with.
#include "foundation/BugOut.h"
#include "lists/StockIDKey.h"
#include "lists/StockListFile.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mklistfile DATA_ROOT TABLE=KIND:CODE[,KIND:CODE...] ...\n");
        return 2;
    }
    N_Platform::vSetDataRoot(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const std::string sArg = argv[i];
        const size_t uEq = sArg.find('=');
        if (uEq == std::string::npos || uEq == 0) {
            std::fprintf(stderr, "mklistfile: %s is not TABLE=KIND:CODE,...\n", argv[i]);
            return 2;
        }
        std::vector<T_StockInfoKeys> vKeys;
        size_t uAt = uEq + 1;
        while (uAt < sArg.size()) {
            const size_t uEnd = std::min(sArg.find(',', uAt), sArg.size());
            const std::string sItem = sArg.substr(uAt, uEnd - uAt);
            const size_t uColon = sItem.find(':');
            C_StockIDKey id;
            if (uColon == std::string::npos ||
                !id.bSetStock(static_cast<uint16_t>(std::atoi(sItem.c_str())),
                              static_cast<uint16_t>(std::atoi(sItem.c_str() + uColon + 1)))) {
                std::fprintf(stderr, "mklistfile: %s is not KIND:CODE\n", sItem.c_str());
                return 2;
            }
            vKeys.push_back(id.m_tKey);
            uAt = uEnd + 1;
        }
        C_StockListFile f;
        f.m_sListName = sArg.substr(0, uEq);
        f.vSetGroupKeys(vKeys);
        if (!f.bSave(f.m_sListName)) {
            std::fprintf(stderr, "mklistfile: %s not written\n", f.m_sListName.c_str());
            return 1;
        }
    }
    return 0;
}
