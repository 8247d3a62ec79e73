/*
 * Builds frames for sending and rebuilds packets from a byte stream that may arrive in pieces of
 * any size. bEncodeFrame compresses where that gains, computes the check, chains the payload and
 * masks the header. W_FrameReader undoes this: eRead gathers header and payload across calls, and
 * eFinish turns a full payload into a packet. Both sides need the same key and seed. A packet
 * stays in the reader's buffer only until a later frame overwrites it, so it must be used before
 * reading on.
 */
#include "feed/FrameCodec.h"

#include "foundation/LZO1X_Compressor.h"

#include <algorithm>
#include <cstring>

namespace {
// Header attempts per read call while resynchronising.
constexpr int kHeaderAttempts = 17;
}  // namespace

void W_EasyCoder::vSetKey(const uint8_t* pKey, uint8_t byLength) {
    // A key longer than 8 bytes is cut, and an empty one turns the coder off.
    m_byKeyLength = std::min<uint8_t>(byLength, sizeof(m_abyKey));
    if (m_byKeyLength) std::memcpy(m_abyKey, pKey, m_byKeyLength);
    m_byEnabled = m_byKeyLength ? 1 : 0;
    // A key shorter than the header repeats: two bytes k0 k1 give the mask k0 k1 k0.
    for (int i = 0; i < kFrameHeaderSize; ++i) m_abyHeaderMask[i] = m_byKeyLength ? m_abyKey[i % m_byKeyLength] : 0;
}

void W_EasyCoder::vMaskHeader(uint8_t* pHeader) const {
    if (!m_byKeyLength) return;
    for (int i = 0; i < kFrameHeaderSize; ++i) pHeader[i] ^= m_abyHeaderMask[i];
}

// Runs forward, since each byte needs the coded one before it. With check 0x10, 01 02 03 becomes
// 11 13 10.
void W_EasyCoder::vChain(uint8_t* p, int iLength, uint8_t byCheck) {
    if (iLength <= 0) return;
    p[0] ^= byCheck;
    for (int i = 1; i < iLength; ++i) p[i] ^= p[i - 1];
}

void W_EasyCoder::vUnchain(uint8_t* p, int iLength, uint8_t byCheck) {
    if (iLength <= 0) return;
    // From the end, eight bytes at a time: each needs only coded bytes
    // before it, which are not undone yet.
    int i = iLength;
    // Each block is XORed with the eight bytes starting one earlier, hence the limit of 1. Both
    // are loaded before the store because they overlap. For length 12 one round undoes bytes 4 to
    // 11, the next loop 3 to 1, and byte 0 comes last.
    for (; i - 8 >= 1; i -= 8) {
        uint64_t a, b;
        std::memcpy(&a, p + i - 8, 8);
        std::memcpy(&b, p + i - 9, 8);
        a ^= b;
        std::memcpy(p + i - 8, &a, 8);
    }
    for (--i; i >= 1; --i) p[i] ^= p[i - 1];
    p[0] ^= byCheck;
}

int W_DynamicShort::iEncode(uint8_t* pOut, int iLength) {
    if (iLength < 0 || iLength > kMax) return 0;
    if (iLength < 128) {
        pOut[0] = static_cast<uint8_t>(iLength);
        return 1;
    }
    // 300 is 0x012C and becomes 81 2C; iDecode drops the top bit and gets 300 back.
    pOut[0] = static_cast<uint8_t>(0x80 | (iLength >> 8));
    pOut[1] = static_cast<uint8_t>(iLength & 0xFF);
    return 2;
}

// When it returns 0, iLength is left unchanged.
int W_DynamicShort::iDecode(const uint8_t* p, int iAvailable, int& iLength) {
    if (iAvailable < 1) return 0;
    if (!(p[0] & 0x80)) {
        iLength = p[0];
        return 1;
    }
    if (iAvailable < 2) return 0;
    iLength = ((p[0] & 0x7F) << 8) | p[1];
    return 2;
}

// Covers the length only, not the payload. Length 300 with seed 0x7E gives 0x7E ^ 0x2C ^ 0x01 =
// 0x53.
uint8_t byFrameCheck(uint16_t wLength, uint8_t bySeed) {
    return static_cast<uint8_t>(bySeed ^ (wLength & 0xFF) ^ (wLength >> 8));
}

bool bEncodeFrame(const W_EasyCoder& coder, uint8_t bySeed, W_LZO1X_Compressor* pCompressor, const uint8_t* pPacket,
                  int iLength, std::vector<uint8_t>& vOut) {
    if (!pPacket || iLength <= 0 || iLength > 0xFFFF) return false;
    vOut.assign(static_cast<size_t>(kFrameHeaderSize + iLength), 0);
    int iPayload = 0;
    if (pCompressor && pCompressor->bInitialised() && iLength > kFrameCompressAbove) {
        std::vector<uint8_t> in(pPacket, pPacket + iLength);
        int iOut = 0;
        // Room for one byte less than the packet: used only when it gains.
        if (pCompressor->bProcess(true, in.data(), iLength, iLength, vOut.data() + kFrameHeaderSize + 1,
                                  iLength - 1, &iOut)) {
            vOut[kFrameHeaderSize] = kFrameCompressedMark;
            iPayload = iOut + 1;
        }
    }
    if (!iPayload) {
        std::memcpy(vOut.data() + kFrameHeaderSize, pPacket, static_cast<size_t>(iLength));
        iPayload = iLength;
    }
    // Tested after compression, so a packet above the maximum still goes out if it shrinks enough.
    // On failure vOut has already been overwritten.
    if (iPayload > kFrameMaxPayload) return false;
    vOut.resize(static_cast<size_t>(kFrameHeaderSize + iPayload));
    uint16_t w = static_cast<uint16_t>(iPayload);
    // Taken from the unmasked length and needed before chaining, as it is also the chain's
    // starting value.
    uint8_t byCheck = byFrameCheck(w, bySeed);
    vOut[0] = static_cast<uint8_t>(w & 0xFF);
    vOut[1] = static_cast<uint8_t>(w >> 8);
    vOut[2] = byCheck;
    if (coder.bEnabled()) {
        W_EasyCoder::vChain(vOut.data() + kFrameHeaderSize, iPayload, byCheck);
        coder.vMaskHeader(vOut.data());
    }
    return true;
}

W_FrameReader::W_FrameReader() {
    m_coder.vSetKey(kFrameKey, sizeof(kFrameKey));
    bNewPacketBuf(kFrameInitialCapacity, 0);
}

bool W_FrameReader::bNewPacketBuf(int iSize, int iMinimum) {
    if (iSize <= 0) return false;
    try {
        // Raw frames never exceed the capacity; the packet buffer also takes
        // decompressed packets, bounded by its own size.
        m_vRaw.assign(static_cast<size_t>(iSize), 0);
        m_vPacket.assign(static_cast<size_t>(std::max(iSize, iMinimum)), 0);
    } catch (...) {
        return false;
    }
    // Set after both allocations, so a failed one leaves the old capacity and receive state.
    m_iCapacity = iSize;
    vReset();
    return true;
}

// The header bytes are kept: after growing the buffers, eRead still takes the check byte from
// them.
void W_FrameReader::vReset() {
    m_iHeaderCount = 0;
    m_bInPayload = false;
    m_iGot = 0;
    m_iLength = 0;
    m_iResync = 0;
}

// May stop at any byte, and the members hold the position for the next call. READ_NONE does not
// prove that the source is empty: a dropped frame or the attempt limit returns it too.
W_FrameReader::E_Result W_FrameReader::eRead(const T_Source& src, bool bLoggedIn) {
    int iAttempts = 0;
    while (!m_bInPayload) {
        if (m_iHeaderCount < kFrameHeaderSize) {
            int n = src.fnReceive(m_abyHeader + m_iHeaderCount, kFrameHeaderSize - m_iHeaderCount);
            if (n < 0) return READ_CLOSE;
            m_iHeaderCount += n;
            if (m_iHeaderCount < kFrameHeaderSize) return READ_NONE;
        }
        ++iAttempts;
        if (m_coder.bEnabled()) m_coder.vMaskHeader(m_abyHeader);
        uint16_t w = static_cast<uint16_t>(m_abyHeader[0] | (m_abyHeader[1] << 8));
        if (m_coder.bEnabled() && byFrameCheck(w, m_bySeed) != m_abyHeader[2]) {
            if (!bLoggedIn) return READ_CLOSE;
            // Back to the wire form, drop the first byte, try again.
            m_coder.vMaskHeader(m_abyHeader);
            m_abyHeader[0] = m_abyHeader[1];
            m_abyHeader[1] = m_abyHeader[2];
            // AA BB CC leaves BB CC, so the next round reads one byte and tests the header one
            // position further on.
            m_iHeaderCount = 2;
            // Counts the bytes skipped in a row; at capacity 2048 the 2049th bad header closes the
            // link.
            if (m_iResync++ >= m_iCapacity) return READ_CLOSE;
            if (src.fnPending() > 1 && iAttempts < kHeaderAttempts) continue;
            return READ_NONE;
        }
        if (w > m_iCapacity) {
            if (w > kFrameMaxPayload) return READ_CLOSE;
            // No payload byte has been read yet, so nothing is lost. A length of 3000 gives a raw
            // buffer of 3000 and a packet buffer of 4096.
            if (!bNewPacketBuf(w, kFramePacketMinimum)) return READ_CLOSE;
            m_iGrewTo = w;
        }
        m_byCheck = m_abyHeader[2];
        m_iLength = w;
        if (m_iLength == 0) {
            // Never written by a sender; skipped so the stream goes on.
            m_iHeaderCount = 0;
            m_iResync = 0;
            if (iAttempts < kHeaderAttempts) continue;
            return READ_NONE;
        }
        m_bInPayload = true;
        m_iGot = 0;
    }
    if (m_iGot < m_iLength) {
        int n = src.fnReceive(m_vRaw.data() + m_iGot, m_iLength - m_iGot);
        if (n < 0) return READ_CLOSE;
        m_iGot += n;
        if (m_iGot < m_iLength) return READ_NONE;
    }
    return eFinish();
}

W_FrameReader::E_Result W_FrameReader::eFinish() {
    int iLength = m_iLength;
    // Cleared before any return, so the reader stands at the next header even when this frame is
    // dropped.
    m_iHeaderCount = 0;
    m_bInPayload = false;
    m_iGot = 0;
    m_iResync = 0;
    uint8_t* p = m_vRaw.data();
    if (m_coder.bEnabled()) W_EasyCoder::vUnchain(p, iLength, m_byCheck);
    if (p[0] == kFrameCompressedMark) {
        int iOut = 0;
        // A mark with nothing after it, or a compressed frame without a decompressor set, is
        // dropped as well.
        bool bOk = m_pDecompressor && iLength > 1 &&
                   m_pDecompressor->bProcess(false, p + 1, iLength - 1, iLength - 1, m_vPacket.data(),
                                             static_cast<int>(m_vPacket.size()), &iOut) &&
                   iOut > 0;
        if (!bOk) {
            // Corrupt or oversized: never handed on as a packet.
            ++m_iDropped;
            m_iDropNote = iLength;
            return READ_NONE;
        }
        m_iPacketLength = iOut;
        m_bUncompressed = false;
        return READ_PACKET;
    }
    // Fits, because the packet buffer is at least as large as the capacity that bounds the frame.
    std::memcpy(m_vPacket.data(), p, static_cast<size_t>(iLength));
    m_iPacketLength = iLength;
    m_bUncompressed = true;
    return READ_PACKET;
}
