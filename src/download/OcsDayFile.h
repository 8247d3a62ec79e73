#pragma once
// The emerging stocks' day file "<yyyymmdd>.d_2" (in the archive ".dd2"):
// the day's emerging-stock current-status packets as the emerging packet
// shell applies them. The file is a run of frames, each a u16
// little-endian length and that many bytes: 'K' and the 60-byte identity
// of a class-112 row (code, name, code word, kind word), or a packet of
// the live stream ('p', its sub-key, the code word, the values). Loading
// makes a row per identity, applies the packets to the rows and keeps a
// copy of every row; a frame that runs past the end refuses the file.
#include "history/HisRecord.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class C_OcsDayFile {
public:
    using T_Row = std::array<uint8_t, 389>;

    // A program path ("20240105.d_2", "cvstrans\\20240105.d_2"); false when
    // it cannot be read or is refused (traced).
    bool bLoadFile(const std::string& sPath);
    bool bLoadBytes(const uint8_t* p, size_t n, const std::string& sName);

    const std::vector<T_Row>& vRows() const { return m_vRows; }
    int iPacketsApplied() const { return m_iApplied; }

    // Row fields.
    static uint16_t wKind(const T_Row& r);
    static std::string sCode(const T_Row& r);
    static std::string sName(const T_Row& r);

private:
    std::vector<T_Row> m_vRows;
    int m_iApplied = 0;
};

// The frame of an identity: 'K' and the 60 bytes.
constexpr uint8_t kOcsIdentityFrame = 'K';
constexpr int kOcsIdentitySize = 60;

// The day record of an emerging row: close (the last price), open, high,
// low, the day's volume and the trade word 1; a row without a trade that
// day gives its reference price (yesterday's average) four times and the
// trade word 0. False for a row of another kind or without any price.
// Prices stay in the units the packets carry, the day files' own.
bool bMakeOcsDayRecord(const C_OcsDayFile::T_Row& r, int32_t lDay, KIV::DayRecord46& tOut);
