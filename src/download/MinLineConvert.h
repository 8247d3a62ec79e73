#pragma once
// Five-minute lines of a downloaded day: the stock minute file
// "<yyyymmdd>.5M4" (holding ".5_4") and the warrant file ".5M5" (holding
// ".5_5") become the five-minute records of every stock, index class and
// warrant (HIS\MIN5). Single-day forms write straight into the files
// (sFolder "" the working folder, or a prefix such as "cvstrans\\");
// multi-day forms collect into a store that bWriteDayMinFromMemory writes.
// All answer true when the file was read to its end without a read error.
#include "download/DayLineConvert.h"

#include <cstdint>
#include <string>

bool bTransMinToMemory(int32_t lDay, T_TeleMinStore& tStore);
bool bTransMin(int32_t lDay, const std::string& sFolder);
bool bTransWarrantMinToMemory(int32_t lDay, T_TeleMinStore& tStore);
bool bTransWarrantMin(int32_t lDay, const std::string& sFolder);

// The minute record of a big (float) or small (integer) 28-byte record.
// bIndex: an index block's big record; iScaleExp: small records' power of
// ten, divided by (multiplied by when negative) as lScaledRowValue does.
KIV::MinRecord32 tMinRecordFromBig(int32_t lDay, const uint8_t* pRecord, bool bIndex);
KIV::MinRecord32 tMinRecordFromSmall(int32_t lDay, const uint8_t* pRecord, int iScaleExp);

// The blocks of a minute file's bytes, for the converters and the fuzz
// target: fnBlock(group type, block header, its records) for every whole
// block; false when a block or its records ran past the end, or (with
// bStrictGroups) a group type is neither big nor small.
struct T_MinBlockView {
    uint16_t wGroupType;
    uint8_t byKind;
    uint16_t wUno;
    uint16_t wCount;
    uint8_t byDecimals;
    const uint8_t* pRecords;
};
template <class F>
bool bWalkMinuteBlocks(const uint8_t* p, size_t n, bool bStrictGroups, F&& fnBlock);
// The header test: 48 bytes, the day, the length field equal to n. 0 good,
// 1 short or another day, 2 a wrong length.
int iCheckMinuteHeader(const uint8_t* p, size_t n, int32_t lDay);

#include "download/TeleFileFormat.h"

#include <cstring>

template <class F>
bool bWalkMinuteBlocks(const uint8_t* p, size_t n, bool bStrictGroups, F&& fnBlock) {
    using namespace N_TeleFormat;
    if (n < sizeof(T_MinFileHeader)) return false;
    T_MinFileHeader h;
    std::memcpy(&h, p, sizeof h);
    size_t uPos = sizeof h;
    bool bOk = true;
    for (const T_MinGroupEntry& g : h.atGroup) {
        if (bStrictGroups && g.wType != kGroupBig && g.wType != kGroupSmall && g.wBlocks != 0) bOk = false;
        for (uint32_t b = 0; b < g.wBlocks; ++b) {
            T_MinBlockHeader bh;
            if (n - uPos < sizeof bh) return false;  // nothing more to read
            std::memcpy(&bh, p + uPos, sizeof bh);
            uPos += sizeof bh;
            const size_t uBytes = static_cast<size_t>(bh.wCount) * sizeof(T_MinBigRecord);
            if (n - uPos < uBytes) return false;
            fnBlock(T_MinBlockView{g.wType, bh.byKind, bh.wUno, bh.wCount, bh.byDecimals, p + uPos});
            uPos += uBytes;
        }
    }
    return bOk;
}
