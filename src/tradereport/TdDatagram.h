#pragma once
// The checks of one back-office datagram and the record a deal becomes
// (layouts in TdReportFormat.h).
#include "tradereport/TdReportFormat.h"

#include <cstdint>

namespace N_TradeReport {

enum class E_TdDatagram {
    kAccepted,
    kTooLong,    // L above 252: dropped without a trace
    kTruncated,  // fewer bytes than 2 + L + 2
    kBadCrc,     // "Get CRC error"
    kEmpty,      // L = 0: no kind byte
};

// Checks a datagram as received; on kAccepted the payload and its length.
E_TdDatagram eCheckTdDatagram(const uint8_t* p, int iLength, const uint8_t*& pPayload, int& iPayloadLength);

// The datagram that carries a payload: length, payload, CRC (the test back
// office and the tests build them with it).
int iMakeTdDatagram(const uint8_t* pPayload, int iPayloadLength, uint8_t* pOut, int iOutSize);

// The record of a deal payload of kind '1', '3' or '5' (after its trade-kind
// text was filled in): a payload shorter than its kind's size is taken for
// its L bytes, the rest stays zero.
T_TdReportRecord tMakeTdRecord(const uint8_t* pPayload, int iPayloadLength);

// Accounts are capital letters and digits, 1 to 8 of them; the watched set
// holds them left-padded with '0' to 8.
bool bIsTdAccountText(const std::string& s);
std::string sPadTdAccount(const std::string& s);

}  // namespace N_TradeReport
