/*
 * Turns one day's holdings file into one ring-file record per stock. The head's directory gives
 * the holdings block's offset and record count; the loop then reads the records in sequence,
 * checks each code against the stock name table and writes those that pass through C_FILE_GHR. The
 * return value speaks for the file and its head, not for the single records.
 */
#include "download/GhxConvert.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TeleChannel.h"
#include "download/GhxFileFormat.h"
#include "download/TeleDayRecord.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "history/RingFile.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// The code of a record: its first six bytes up to a NUL, blanks removed.
std::string sGhxCode(const N_GhxFormat::T_GhxRecord& r) {
    // The size test comes before the NUL test, so a full six-character code never reads past id.
    // "2330" followed by two NULs gives "2330".
    std::string s;
    for (size_t i = 0; i < sizeof r.id && r.id[i]; ++i)
        if (r.id[i] != ' ') s += r.id[i];
    return s;
}

}  // namespace

bool bConvertGhxDay(int32_t lDay, const char* pszFolder) {
    using namespace N_GhxFormat;
    const std::string sName = std::string(pszFolder ? pszFolder : "") + sTeleDayText(lDay) + ".GHX";
    if (!N_Platform::bPathExists(sName)) {
        iBugOut(0, "[集保庫存]中間檔 %s 不存在", sName.c_str());
        return false;
    }
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sName), in);
    uint8_t abyHead[kGhxHeadBytes];
    if (!in || !in.read(reinterpret_cast<char*>(abyHead), sizeof abyHead)) return false;
    T_GhxDirEntry aDir[kGhxDirEntries];
    std::memcpy(aDir, abyHead + kGhxDirOffset, sizeof aDir);
    int iEntry = -1;
    // The first matching entry wins, since the loop ends once iEntry leaves -1.
    for (int i = 0; i < kGhxDirEntries && iEntry < 0; ++i)
        if (aDir[i].sType == kGhxHoldingType && aDir[i].lSize == kGhxHoldingSize) iEntry = i;
    // Without a holdings entry the data starts at 48 with entry 0's count.
    int64_t llOffset = kGhxHeadBytes;
    // With 10 x 20 and 5 x 14 before the holdings entry the offset is 48 + 200 + 70 = 318.
    for (int i = 0; i < iEntry; ++i) llOffset += int64_t(aDir[i].sCount) * aDir[i].lSize;
    const int iCount = aDir[iEntry < 0 ? 0 : iEntry].sCount;
    in.seekg(llOffset);
    const C_StockNameTable* pTable = pGetStockNameTable();
    const bool bTable = pTable && pTable->bLoaded();
    long lWarrants = 0;
    for (int i = 0; i < iCount && in; ++i) {
        T_GhxRecord r;
        // Reading comes before every skip below, so each pass moves on by exactly one record.
        if (!in.read(reinterpret_cast<char*>(&r), sizeof r)) break;
        const std::string sCode = sGhxCode(r);
        // Without a name table no record can be placed.
        if (!bTable) continue;
        // A code the table lacks skips the kind test and the display, but can still be written.
        if (const T_StockNameRecord* p = pTable->pFindByCode(sCode.c_str())) {
            if (p->byKind == 2 && !g_bTeleSubs) {
                ++lWarrants;
                continue;
            }
            const std::string sShown(p->szName, strnlen(p->szName, sizeof p->szName));
            vTeleStockMsg(sShown.empty() ? sCode : sShown);
        }
        // Only a code that may name a file reaches the ring files.
        if (!bIsHistoryFileId(sCode)) continue;
        T_GHRRecord t{};
        t.sDay = static_cast<int16_t>(lDay);
        t.alValue[0] = r.lHolding;
        t.alValue[1] = r.lHoldRatio;
        bMakeDirectoryTree("GHR\\");
        C_FILE_GHR f;
        f.bWriteRecord(sCode.c_str(), &t, lDay);
    }
    // The total is the directory's count, so it includes skipped records.
    iBugOut(0, "[集保庫存] [GHX]總轉檔數=[%ld] 權證數=[%ld]", long(iCount), lWarrants);
    vTeleMessage("集保庫存轉檔完畢");
    vPostTeleStockMsgClear(kTeleChannelName);
    return true;
}
