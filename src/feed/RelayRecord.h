#pragma once
// The LAN relay's datagram framing: a 16-bit payload length N, the payload,
// the CRC-16/ARC of the payload; the data server's ring of compound packets
// and the reception ring of relay records.
#include "feed/CompoundPacket.h"
#include "feed/RelaySocket.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

constexpr int kRelayMaxSend = 2078;      // payload a sender accepts
constexpr int kRelayMaxLengthField = 2074;
constexpr int kRelaySlot = 2078;

// False for a payload above 2078 bytes.
bool bBuildRelayRecord(const uint8_t* p, int iLength, std::vector<uint8_t>& vOut);

enum E_RelayRecord { RELAY_OK = 0, RELAY_TOO_LONG, RELAY_SHORT, RELAY_BAD_CRC };
// The first record of a datagram of iReceived bytes. A record whose N + 4
// bytes are not all in the datagram is refused (its CRC would run over
// stale bytes).
E_RelayRecord eParseRelayRecord(const uint8_t* p, int iReceived, const uint8_t*& pPayload, int& iLength);

// The ring of compound packets the data server fills (one thread, no lock).
class C_CompoundPacketManager {
public:
    static constexpr int kEntries = 50000;
    static constexpr uint16_t kSequenceWrap = 50000;

    // iMaxBytes: the largest compound packet (an IPX datagram is shorter
    // than a full one).
    explicit C_CompoundPacketManager(int iEntries = kEntries, int iMaxBytes = T_CompoundPacket::kSize);
    // 1 packed, 0 refused, -1 the ring was full (the oldest was dropped).
    int iAddPacket(const uint8_t* p, int iLength);
    bool bPopPacket(uint8_t* pBuffer, int& iLength);
    int iTotal() const { return m_iTotal; }
    // The process-wide sequence of compound packets (tests restart it).
    static void vResetSequence(uint16_t wNext = 0);

private:
    bool bStart(T_CompoundPacket& t);
    bool bAppend(T_CompoundPacket& t, const uint8_t* p, int n);
    std::vector<T_CompoundPacket> m_vRing;
    int m_iMaxBytes;
    int m_iBeg = 0, m_iEnd = 0, m_iTotal = 0;
};

// The reception ring: 2000 slots of a length field and its payload; one
// writer (the reception thread), one reader (the kernel manager).
class C_RelayRing {
public:
    static constexpr int kSlots = 2000;
    C_RelayRing();
    // False (traced "封包滿了") when full: at most 1999 records wait.
    bool bPush(const uint8_t* pRecord, int iLength, const T_RelaySender& tFrom = {});
    // The oldest slot (length field and payload, at most 2078 bytes) and its
    // sender; 0 when empty.
    int iPopRecord(uint8_t* pBuffer, T_RelaySender* pFrom = nullptr);

private:
    // 4 MB, left as allocated: a slot is read only up to the length its
    // push wrote, so the ring's pages are touched only as records arrive.
    std::unique_ptr<uint8_t[]> m_pSlots;
    std::vector<int> m_vLengths;
    std::vector<T_RelaySender> m_vSenders;
    std::atomic<int> m_iWrite{0};
    std::atomic<int> m_iRead{0};
};
