#pragma once
// The key of a relayed star record: for a record "*" + body, where the body
// starts with a 16-bit record type, a kind byte, a 16-bit code and an extra
// byte in one of two layouts chosen by the type and the body length. The
// LAN data server's compound-packet threads act on kind 0x94.
#include <cstdint>

struct T_RelayKey {
    uint8_t byKind = 0;
    uint16_t wCode = 0;
    uint8_t byExtra = 0;
    int iLayout = 0;  // 1 or 2
};

// Layout 1 or 2 for a record type and body length (bytes behind the '*').
int iRelayKeyLayout(uint16_t wType, int iBodyLength);
// False for a record that is not a star record, or whose body is shorter
// than its layout reads (5 bytes for layout 1, 6 for layout 2).
bool bGetRelayKey(const uint8_t* pRecord, int iLength, T_RelayKey& tKey);
