/*
 * Checks and builds datagrams of a 2-byte length, a payload and a 2-byte CRC, and copies an
 * accepted payload into a fixed record. eCheckTdDatagram only points at the payload, so the
 * receive buffer must stay unchanged until tMakeTdRecord has copied it.
 */
#include "tradereport/TdDatagram.h"

#include "foundation/Crc16.h"
#include "foundation/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace N_TradeReport {

E_TdDatagram eCheckTdDatagram(const uint8_t* p, int iLength, const uint8_t*& pPayload, int& iPayloadLength) {
    pPayload = nullptr;
    iPayloadLength = 0;
    if (!p || iLength < 2) return E_TdDatagram::kTruncated;
    const int L = N_LittleEndian::u16(p, 0);
    if (L > kTdMaxPayload) return E_TdDatagram::kTooLong;
    // A length of 10 needs 14 bytes; bytes after the CRC are ignored.
    if (iLength < 2 + L + 2) return E_TdDatagram::kTruncated;
    // Over payload and CRC together a right CRC gives 0.
    if (wCrc16Arc(p + 2, L + 2) != 0) return E_TdDatagram::kBadCrc;
    // Tested after the CRC, so an empty datagram with a wrong CRC reports kBadCrc.
    if (L == 0) return E_TdDatagram::kEmpty;
    pPayload = p + 2;
    iPayloadLength = L;
    return E_TdDatagram::kAccepted;
}

int iMakeTdDatagram(const uint8_t* pPayload, int iPayloadLength, uint8_t* pOut, int iOutSize) {
    if (iPayloadLength < 0 || iPayloadLength > 0xFFFF || iOutSize < iPayloadLength + 4) return 0;
    N_LittleEndian::vPut<uint16_t>(pOut, 0, static_cast<uint16_t>(iPayloadLength));
    if (iPayloadLength > 0) std::memcpy(pOut + 2, pPayload, size_t(iPayloadLength));
    N_LittleEndian::vPut<uint16_t>(pOut, 2 + iPayloadLength, wCrc16Arc(pOut + 2, iPayloadLength));
    return iPayloadLength + 4;
}

T_TdReportRecord tMakeTdRecord(const uint8_t* pPayload, int iPayloadLength) {
    T_TdReportRecord r;
    if (!pPayload || iPayloadLength <= 0) return r;
    // The kind is stored before bIsFuture is asked; it then appears again at byte 1 as the start
    // of the payload.
    r.abyData[0] = pPayload[0];
    if (r.bIsFuture()) {
        const int n = std::min(iPayloadLength, kTdFutureDealSize);
        // Payload bytes 57 to 61 are left out, yet later ones keep their offset plus one: with n =
        // 70, bytes 62-69 land at 63-70.
        std::memcpy(r.abyData + 1, pPayload, size_t(std::min(n, 57)));
        if (n > 62) std::memcpy(r.abyData + 63, pPayload + 62, size_t(n - 62));
    } else {
        std::memcpy(r.abyData + 1, pPayload, size_t(std::min(iPayloadLength, kTdStockDealSize)));
    }
    return r;
}

bool bIsTdAccountText(const std::string& s) {
    if (s.empty() || s.size() > 8) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); });
}

std::string sPadTdAccount(const std::string& s) { return s.size() >= 8 ? s : std::string(8 - s.size(), '0') + s; }

}  // namespace N_TradeReport
