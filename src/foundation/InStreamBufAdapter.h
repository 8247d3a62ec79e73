#pragma once
// A stream buffer that reads a compressed block stream from a source stream
// buffer: it finds the next header, reads the block and unpacks it. No
// header, a length of 0, a short block or a block that does not unpack into
// 4095 bytes ends the stream. Nothing in the stream says which compressor
// made it: the reader must match the writer.
#include <cstdint>
#include <cstring>
#include <memory>
#include <streambuf>

#include "foundation/BlockHeader.h"

namespace N_System::N_Compress {

template <typename T_Compresser>
class C_InStreamBufAdapter : public std::streambuf {
public:
    explicit C_InStreamBufAdapter(std::streambuf* pSource)
        : m_pSource(pSource),
          m_pBuffer(std::make_unique<char[]>(kBlockBufferSize)),
          m_pCompresser(std::make_unique<T_Compresser>()),
          m_bValid(m_pCompresser->bIsValid()) {
        setg(m_pBuffer.get(), m_pBuffer.get(), m_pBuffer.get());
    }
    ~C_InStreamBufAdapter() override = default;
    C_InStreamBufAdapter(const C_InStreamBufAdapter&) = delete;
    C_InStreamBufAdapter& operator=(const C_InStreamBufAdapter&) = delete;

    // Skips bytes until three in a row carry the three tags; a byte that
    // breaks a match is looked at again as a possible first byte. Answers
    // the length, or kNoBlockHeader when the source ends first.
    int iReadBlockHeader() {
        uint8_t aHeader[3];
        int iMatched = 0;
        while (iMatched < 3) {
            const int_type c = m_pSource->sbumpc();
            if (traits_type::eq_int_type(c, traits_type::eof())) return kNoBlockHeader;
            const uint8_t by = static_cast<uint8_t>(c);
            const int iTag = iBlockHeaderTag(by);
            if (iTag == iBlockHeaderTag(kBlockHeaderTags[iMatched])) {
                aHeader[iMatched++] = by;
            } else if (iTag == iBlockHeaderTag(kBlockHeaderTags[0])) {
                aHeader[0] = by;
                iMatched = 1;
            } else {
                iMatched = 0;
            }
        }
        return iDecodeBlockHeader(aHeader);
    }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        if (!m_pSource || !m_bValid) return traits_type::eof();
        const int iLength = iReadBlockHeader();
        if (iLength <= 0 || iLength > kBlockBufferSize) return traits_type::eof();
        if (m_pSource->sgetn(m_pBuffer.get(), iLength) != iLength) return traits_type::eof();
        const int iUnpacked = m_pCompresser->iDecompress(m_pBuffer.get(), iLength, kBlockBufferSize);
        if (iUnpacked <= 0 || iUnpacked > kBlockBufferSize) return traits_type::eof();
        std::memcpy(m_pBuffer.get(), m_pCompresser->rOutput().data(), static_cast<size_t>(iUnpacked));
        setg(m_pBuffer.get(), m_pBuffer.get(), m_pBuffer.get() + iUnpacked);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::streambuf* m_pSource;
    std::unique_ptr<char[]> m_pBuffer;
    std::unique_ptr<T_Compresser> m_pCompresser;
    bool m_bValid;
};

}  // namespace N_System::N_Compress
