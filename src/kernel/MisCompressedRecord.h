#pragma once
// One compressed trade record (codes 320, 321 and 2321) as the packet
// shell's reader hands it to the handlers. The reader itself belongs to the
// shell; the handlers reach it through I_MisCompressedReader, and refuse
// these codes while no reader is set.
#include <array>
#include <cstdint>

// Status word of a record.
constexpr uint16_t kMisPairsFollow = 0x8000;
constexpr uint16_t kMisFirstOfDay = 0x4000;

// Which optional values a record carried (T_MisCompressedRecord::wHave).
enum : uint16_t {
    MCR_VOLUME = 0x01,
    MCR_BID = 0x02,
    MCR_ASK = 0x04,
    MCR_BID_VOLUME = 0x08,
    MCR_ASK_VOLUME = 0x10,
    MCR_TOTAL0 = 0x100,  // bit 8 + i: total i of aiTotals
};

// The seven totals, in the order of the quote record.
enum E_MisTotal : int32_t {
    MT_BID_COUNT,    // 總委買筆
    MT_BID_VOLUME,   // 總委買量
    MT_ASK_COUNT,    // 總委賣筆
    MT_ASK_VOLUME,   // 總委賣量
    MT_VOLUME,       // 總成交量
    MT_BUY_TRADES,   // 總買進成交筆
    MT_SELL_TRADES,  // 總賣出成交筆
    MT_COUNT,
};

struct T_MisCompressedRecord {
    uint16_t wStatus = 0;    // bit 14 first record of the day, bits 8-5 month, bits 4-0 day
    int32_t iTime = 0;       // seconds count of the trade; 0: none
    uint32_t dwSequence = 0;
    int32_t iPrice = 0;      // 0: the record carried no trade
    int32_t iVolume = 0;
    int32_t iBid = 0;
    int32_t iAsk = 0;
    int32_t iBidVolume = 0;
    int32_t iAskVolume = 0;
    std::array<int32_t, MT_COUNT> aiTotals{};
    uint16_t wHave = 0;

    bool bFirstOfDay() const { return (wStatus & kMisFirstOfDay) != 0; }
    uint8_t byMonth() const { return static_cast<uint8_t>(wStatus >> 5 & 0x0F); }
    uint8_t byDay() const { return static_cast<uint8_t>(wStatus & 0x1F); }
    bool bTrade() const { return iPrice != 0; }
    bool bHas(uint16_t w) const { return (wHave & w) != 0; }
};

class I_MisCompressedReader {
public:
    virtual ~I_MisCompressedReader() = default;
    // The record of a payload of iLength bytes; false when it is malformed.
    virtual bool bRead(const uint8_t* pPayload, int32_t iLength, T_MisCompressedRecord& tOut) const = 0;
};
