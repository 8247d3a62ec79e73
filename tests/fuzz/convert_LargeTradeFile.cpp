// Any bytes as a day's large-trader data file (.TL_): the load either
// refuses the header or keeps at most one record per data record of the
// file, and the conversion of what it kept writes the store and the
// history files without reading past a record. The store it writes,
// HIS\MISC\TJP\TOPJP, is in memory (FuzzMemDb.h), anew every input from
// its schema's image, made once.
#include "convert/TransLargeTrade.h"
#include "download/TeleHistory.h"
#include "history/TopJPDB.h"

#include "FuzzMemDb.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    constexpr int32_t kDay = 20000;
    sFuzzRoot();
    static const std::string s_sStore = std::string(kTopJPFolder) + "\\" + kTopJPName;
    static const std::string s_sSchema = C_FuzzMemDbs::sImageOf(s_sStore, [](sqlite3*) {
        C_TopJPDB db;
        vFuzzRequire(db.bOpen(), "TOPJP's schema");
    });
    vClearFuzzRoot();
    // Its bytes are set before anything reads it: its connections share a cache.
    C_FuzzMemDbs dbs(true);
    C_FuzzMemDbs::vSetBytes(dbs.pKeep(s_sStore), s_sSchema.data(), s_sSchema.size());
    const std::string sData = sTeleDayText(kDay) + ".TL_";
    vPutFuzzFile(sData, pData, uSize);
    vFuzzReached();
    L_TFE_LargeTrade t;
    if (!t.bInit()) std::abort();
    if (t.bLoadFile(sData)) {
        // A record is at least 6 bytes: never more records than that allows.
        if (t.vRecords().size() > uSize / 6) std::abort();
        if (!bConvertLargeTradeDay(kDay, "TLD", "TL_", true, "")) std::abort();
        bPruneTopJP();
    } else if (bConvertLargeTradeDay(kDay, "TLD", "TL_", false, "")) {
        std::abort();  // the conversion loads the same file
    }
    return 0;
}
