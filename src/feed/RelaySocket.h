#pragma once
// What the relay's reading thread needs of a relay socket, UDP or IPX: the
// next datagram, the side, and who sent it.
#include <cstdint>
#include <string>

// The sender of a relay datagram: an IPv4 address (network order, 0 over
// IPX) and a text that names it ("a.b.c.d:port" or the IPX address).
struct T_RelaySender {
    uint32_t dwAddress = 0;
    uint16_t wPort = 0;
    std::string sText;
    bool operator==(const T_RelaySender& o) const { return sText == o.sText; }
};

class I_RelaySocket {
public:
    virtual ~I_RelaySocket() = default;
    // One pending datagram of at most iSize bytes; 0 none, -1 error.
    virtual int iReceivePacket(uint8_t* pBuffer, int iSize) = 0;
    virtual bool bDataServer() const = 0;
    // The sender of the datagram last received.
    virtual T_RelaySender tLastSender() = 0;
    // A client keeps the first data server that sent a valid record and
    // believes only it; true when the last datagram came from it.
    virtual bool bPinLastSender() { return true; }
};
