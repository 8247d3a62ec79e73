/*
 * Spreads one market group's day file over the ring files of its stocks. The header and the exact
 * file length are checked before the first append, so a file of the wrong size changes no ring.
 * Each record's code is then looked up among the group's stocks, and the record is appended under
 * the day from the file's header.
 */
#include "convert/OtherItemsConvert.h"

#include "decode/StockNameLookup.h"
#include "display/TeleChannel.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "history/HisFileSys.h"
#include "history/RingFile.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>
#include <exception>

namespace {

constexpr const char* kOtherItemsSource = "Function\\TRANSOTH";
// The code word takes the same two bytes that the day takes in a ring record, so both records are
// 42 bytes long and one buffer serves for both.
constexpr int kOtherFileRecord = 2 + C_FILE_OTHER::kRecordSize - 2;  // code word + 40 bytes

const char* pszOtherItemsGroup(int iType) {
    switch (iType) {
        case 0: return "上市";
        case 1: return "上櫃";
        default: return "二類股";
    }
}

// Leaves the file position at the end, so the caller must seek back before reading on. A failure
// returns 0, which cannot pass the length check because the header alone is 4 bytes.
int64_t llOtherFileLength(FILE* p) {
    if (!p || std::fseek(p, 0, SEEK_END) != 0) return 0;
    const long l = std::ftell(p);
    return l < 0 ? 0 : l;
}

}  // namespace

const char* pszOtherItemsExtension(int iType) {
    switch (iType) {
        case 0: return ".OTH";
        case 1: return ".OTT";
        case 6: return ".OTI";
        default: return nullptr;
    }
}

bool bConvertOtherItems(int32_t lDay, int iType, const std::string& sFolder) {
    const char* pszExt = pszOtherItemsExtension(iType);
    if (!pszExt) {
        iBugOut(0, "[三大法人] 傳進來的type[%d]並不允許, cpp[%s]", iType, kOtherItemsSource);
        return false;
    }
    const std::string sDayText = sTeleDayText(lDay);
    const std::string sPath = sFolder + sDayText + pszExt;
    // Step marker for the trace in the catch block; it and sCode are declared outside the try so
    // that they can be reported there.
    int iLine = 63;
    std::string sCode;
    FILE* p = nullptr;
    try {
        if (!N_Platform::bPathExists(sPath)) {
            iBugOut(0, "[三大法人] 中間檔案[%s] 不存在", sPath.c_str());
            return false;
        }
        p = N_Platform::pOpenFile(sPath, "rb");
        if (!p) {
            iBugOut(0, "[三大法人] 開啟中間檔案[%s]失敗", sPath.c_str());
            return false;
        }
        // Closes the file before deleting it, since Windows normally refuses to delete an open
        // one, and clears p so that the catch block does not close it again.
        auto fnRefuse = [&](const char* pszFormat) {
            std::fclose(p);
            p = nullptr;
            iBugOut(0, pszFormat, sPath.c_str());
            bDeleteFileRetry(sPath, 0);
            return false;
        };
        uint8_t abyHead[4];
        if (std::fread(abyHead, 1, sizeof abyHead, p) != sizeof abyHead)
            return fnRefuse("[三大法人] 讀取中間檔案[%s]檔頭失敗");
        int16_t sFileDay = 0, sCount = 0;
        std::memcpy(&sFileDay, abyHead, 2);
        std::memcpy(&sCount, abyHead + 2, 2);
        if (sFileDay != lDay && sCount <= 0) return fnRefuse("[三大法人] 中間檔案[%s]檔頭有問題");
        const int64_t llLength = llOtherFileLength(p);
        // Three records, for example, need exactly 4 + 42 * 3 = 130 bytes.
        if (sCount < 0 || llLength != 4 + static_cast<int64_t>(kOtherFileRecord) * sCount)
            return fnRefuse("[三大法人] 中間檔案[%s]檔案大小有錯");
        std::fseek(p, 4, SEEK_SET);
        vTeleMessage(sDayText + pszOtherItemsGroup(iType) + "其他項轉檔");

        C_FILE_OTHER tRing;
        iLine = 135;
        for (int i = 0; i < sCount; ++i) {
            uint8_t aby[kOtherFileRecord];
            // A short read ends the conversion, but records already appended stay in their rings
            // and the day file is kept.
            if (std::fread(aby, 1, sizeof aby, p) != sizeof aby) {
                N_Frame::vBeepTimes(3);
                std::fclose(p);
                return false;
            }
            iLine = 143;
            uint16_t wCode = 0;
            std::memcpy(&wCode, aby, 2);
            const T_StockNameRecord* pStock = pFindStockByKindCode(iType, wCode);
            if (!pStock) continue;
            // The extra zeroed byte ends a code that fills its whole array.
            char szCode[sizeof pStock->szCode + 1] = {};
            std::memcpy(szCode, pStock->szCode, sizeof pStock->szCode);
            sCode = szCode;
            if (sCode.empty()) continue;
            vTeleStockMsg(sCode);
            iLine = 149;
            // The ring record is the code word's place taken by the day, then the 40 bytes.
            if (!tRing.bAppend(sCode.c_str(), aby, sFileDay))
                iBugOut(0, "[三大法人] 其他項[%s]日期[%d]未寫入", sCode.c_str(), sFileDay);
            iLine = 151;
        }
        std::fclose(p);
        vTeleMessage("其他項轉檔完畢");
        vTeleStockMsgClear();
        // Unknown codes and refused appends do not change this result.
        return true;
    } catch (const std::exception&) {
        if (p) std::fclose(p);
        iBugOut(0, "[三大法人] 中間檔案 %s 轉檔有問題, DebugLine[%d], ID[%s]", sPath.c_str(), iLine, sCode.c_str());
        return false;
    }
}
