// Any bytes as the code-number table (iduno.stk) and as the estimated-volume
// table (GUESS.DAT): each read refuses or keeps within the file, and a table
// read answers its lookups within its entries.
#include "history/GuessTable.h"
#include "history/IDUno.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 262144) return 0;
    void* p = const_cast<uint8_t*>(data);
    vFuzzReached();
    if (FILE* f = ::fmemopen(p, size, "rb")) {
        C_IDUno table;
        if (table.bRead(f)) {
            for (int k = 0; k < 11; ++k) {
                const int i = table.iFindEntry(k, 1);
                if (i < -1 || i >= table.m_lCount) std::abort();
                table.sGetCode(k, 1);
            }
        }
        std::fclose(f);
    }
    if (FILE* f = ::fmemopen(p, size, "rb")) {
        T_GuessTable t;
        bReadGuessFile(f, t);  // closes the file
    }
    return 0;
}
