#pragma once
// A stream buffer that collects written bytes and sends them, 4094 at a time,
// as compressed records (header and block) to a target stream buffer. Bytes
// reach the target only through a flush or a full buffer; destroying the
// adapter does not flush it, so every writer flushes first.
//
// A failed compression or write sets the stream's bad flag (sync answers -1)
// instead of dropping the block silently, so a caller never takes a cut file
// for a saved one. A block whose compressed form would not fit a header is
// written as two records of half the input each; readers need no change.
#include <cstdint>
#include <memory>
#include <streambuf>

#include "foundation/BlockHeader.h"

namespace N_System::N_Compress {

template <typename T_Compresser>
class C_OutStreamBufAdapter : public std::streambuf {
public:
    explicit C_OutStreamBufAdapter(std::streambuf* pTarget)
        : m_pTarget(pTarget),
          m_pBuffer(std::make_unique<char[]>(kBlockBufferSize)),
          m_pCompresser(std::make_unique<T_Compresser>()),
          m_bValid(m_pCompresser->bIsValid()) {
        setp(m_pBuffer.get(), m_pBuffer.get() + kBlockInputSize);
    }
    ~C_OutStreamBufAdapter() override = default;
    C_OutStreamBufAdapter(const C_OutStreamBufAdapter&) = delete;
    C_OutStreamBufAdapter& operator=(const C_OutStreamBufAdapter&) = delete;

    void vWriteBlockHeader(int iLength) {
        uint8_t aHeader[3];
        vEncodeBlockHeader(iLength, aHeader);
        if (m_pTarget->sputn(reinterpret_cast<const char*>(aHeader), 3) != 3) m_bWriteFailed = true;
    }

    T_Compresser& rCompresser() { return *m_pCompresser; }

protected:
    int_type overflow(int_type c) override {
        const bool bFlushed = bFlushBlock();
        if (traits_type::eq_int_type(c, traits_type::eof())) return bFlushed ? traits_type::not_eof(c) : c;
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return bFlushed ? c : traits_type::eof();
    }

    int sync() override { return bFlushBlock() ? 0 : -1; }

private:
    // Turns what the put area holds into records; empties it whatever the outcome.
    bool bFlushBlock() {
        const int n = static_cast<int>(pptr() - pbase());
        setp(m_pBuffer.get(), m_pBuffer.get() + kBlockInputSize);
        if (n == 0) return true;
        if (!m_pTarget || !m_bValid) return false;
        m_bWriteFailed = false;
        return bWriteRecords(m_pBuffer.get(), n) && m_pTarget->pubsync() == 0;
    }

    bool bWriteRecords(const char* p, int n) {
        const int iPacked = m_pCompresser->iCompress(p, n);
        if (iPacked <= 0) return false;
        if (iPacked > kBlockBufferSize) {
            if (n < 2) return false;
            const int iHalf = n / 2;
            return bWriteRecords(p, iHalf) && bWriteRecords(p + iHalf, n - iHalf);
        }
        vWriteBlockHeader(iPacked);
        const auto& vOut = m_pCompresser->rOutput();
        if (m_pTarget->sputn(reinterpret_cast<const char*>(vOut.data()), iPacked) != iPacked) m_bWriteFailed = true;
        return !m_bWriteFailed;
    }

    std::streambuf* m_pTarget;
    std::unique_ptr<char[]> m_pBuffer;
    std::unique_ptr<T_Compresser> m_pCompresser;
    bool m_bValid;
    bool m_bWriteFailed = false;
};

}  // namespace N_System::N_Compress
