#pragma once
// The frame of the quote-server TCP link, both directions: a uint16 payload
// length L, a check byte, L payload bytes; with the coder on the payload is
// chained and the header masked; a payload starting with 0xFF is LZO1X-1.
// The same codec serves the client and the test quote server.
//
// The check byte and the 3-byte header key only obscure the stream; they
// prove nothing about the peer and take part in no trust decision.
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

class W_LZO1X_Compressor;

// Little-endian fields of packets.
inline void vPutLe32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
inline int32_t iGetLe32(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint16_t wGetLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// Protocol constants shared with the server. The values were chosen by this
// project (the server side reads the same constants).
constexpr uint8_t kFrameKey[3] = {0x5A, 0xC3, 0x96};
constexpr uint8_t kFrameCheckSeed = 0x7E;
constexpr int kFrameHeaderSize = 3;
constexpr int kFrameMaxPayload = 3840;
constexpr int kFrameInitialCapacity = 2048;
constexpr int kFramePacketMinimum = 4096;
constexpr uint8_t kFrameCompressedMark = 0xFF;
// Packets of at most this many bytes are never compressed.
constexpr int kFrameCompressAbove = 20;

class W_EasyCoder {
public:
    W_EasyCoder() = default;
    virtual ~W_EasyCoder() = default;

    void vSetKey(const uint8_t* pKey, uint8_t byLength);
    void vEnable(bool b) { m_byEnabled = b ? 1 : 0; }
    bool bEnabled() const { return m_byEnabled != 0 && m_byKeyLength != 0; }

    // Header byte i XOR key byte i modulo the key length (its own inverse).
    void vMaskHeader(uint8_t* pHeader) const;
    // Byte 0 XOR the check byte, each later byte XOR the coded byte before it.
    static void vChain(uint8_t* p, int iLength, uint8_t byCheck);
    static void vUnchain(uint8_t* p, int iLength, uint8_t byCheck);

private:
    uint8_t m_abyKey[8] = {};
    uint8_t m_abyHeaderMask[kFrameHeaderSize] = {};  // the key under each header byte
    uint8_t m_byKeyLength = 0;
    uint8_t m_byEnabled = 0;
};

// Lengths in type-12 batches: below 128 one byte; 128..32767 two bytes,
// big-endian, top bit of the first set.
class W_DynamicShort {
public:
    W_DynamicShort() = default;
    virtual ~W_DynamicShort() = default;
    static constexpr int kMax = 32767;
    // Bytes written (1 or 2); 0 for a length out of range.
    static int iEncode(uint8_t* pOut, int iLength);
    // Bytes read (1 or 2), 0 when iAvailable is too short.
    static int iDecode(const uint8_t* p, int iAvailable, int& iLength);
};

uint8_t byFrameCheck(uint16_t wLength, uint8_t bySeed);

// Builds one frame. pCompressor (null: never compress) is used for packets
// longer than kFrameCompressAbove, and only when the result is shorter.
// Returns false for an empty packet or one whose payload exceeds the maximum.
bool bEncodeFrame(const W_EasyCoder& coder, uint8_t bySeed, W_LZO1X_Compressor* pCompressor, const uint8_t* pPacket,
                  int iLength, std::vector<uint8_t>& vOut);

// The resumable reading side. The byte source answers like a non-blocking
// receive: the count read, 0 when nothing is waiting, -1 when the link died.
class W_FrameReader {
public:
    enum E_Result : int { READ_NONE = 0, READ_PACKET = 1, READ_CLOSE = -1 };
    struct T_Source {
        std::function<int(uint8_t*, int)> fnReceive;
        std::function<int()> fnPending;  // bytes waiting, for the resync rule
    };

    W_FrameReader();
    virtual ~W_FrameReader() = default;

    void vSetCoder(const W_EasyCoder& coder, uint8_t bySeed) {
        m_coder = coder;
        m_bySeed = bySeed;
    }
    void vSetDecompressor(W_LZO1X_Compressor* p) { m_pDecompressor = p; }
    // Grows or sets the capacity; resets the receive state.
    bool bNewPacketBuf(int iSize, int iMinimum);
    void vReset();

    // bLoggedIn: after login a bad check resynchronises instead of closing.
    // On READ_PACKET the packet is pPacket()/iPacketLength(); bUncompressed()
    // tells whether it came without compression.
    E_Result eRead(const T_Source& src, bool bLoggedIn);

    const uint8_t* pPacket() const { return m_vPacket.data(); }
    int iPacketLength() const { return m_iPacketLength; }
    bool bUncompressed() const { return m_bUncompressed; }
    int iCapacity() const { return m_iCapacity; }
    int iResyncCount() const { return m_iResync; }
    int iDroppedFrames() const { return m_iDropped; }
    int iPacketBufferSize() const { return static_cast<int>(m_vPacket.size()); }
    // A capacity growth since the last call (for the owner's log line).
    int iTakeGrowth() {
        int i = m_iGrewTo;
        m_iGrewTo = 0;
        return i;
    }
    // A frame dropped since the last call: its length, 0 when none.
    int iTakeDropped() {
        int i = m_iDropNote;
        m_iDropNote = 0;
        return i;
    }

private:
    E_Result eFinish();

    W_EasyCoder m_coder;
    uint8_t m_bySeed = kFrameCheckSeed;
    W_LZO1X_Compressor* m_pDecompressor = nullptr;
    int m_iCapacity = 0;
    uint8_t m_abyHeader[kFrameHeaderSize] = {};
    int m_iHeaderCount = 0;
    int m_iLength = 0;
    bool m_bInPayload = false;
    int m_iGot = 0;
    int m_iResync = 0;
    uint8_t m_byCheck = 0;
    std::vector<uint8_t> m_vRaw;
    std::vector<uint8_t> m_vPacket;
    int m_iPacketLength = 0;
    bool m_bUncompressed = true;
    int m_iDropped = 0;
    int m_iDropNote = 0;
    int m_iGrewTo = 0;
};
