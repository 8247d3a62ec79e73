#pragma once
// Whole-block compression with LZO1X-1 and the safe LZO1X decompressor. Each
// call leaves its result in the object's output buffer and answers its
// length, 0 on failure. One object per user: the work memory and the output
// are not shared between threads.
#include <cstdint>
#include <memory>
#include <vector>

namespace N_System::N_Compress {

class C_LzoCompressEntity {
public:
    // The largest compressed datagram of the quote feed unpacks to this.
    static constexpr int kMaxDatagramOutput = 8192;

    C_LzoCompressEntity();
    virtual ~C_LzoCompressEntity() = default;

    // Output sized to length + length / 16 + 67 bytes, trimmed to the result.
    int iCompress(const void* pData, int iLength);
    // Starts at 4 x length and doubles while the output overruns, but never
    // beyond iMaxOutput: a hostile block cannot make it grow without end.
    int iDecompress(const void* pData, int iLength, int iMaxOutput = kMaxDatagramOutput);

    const std::vector<uint8_t>& rOutput() const { return m_vOutput; }
    bool bResult() const { return m_bResult; }

private:
    std::vector<uint8_t> m_vWork;
    std::vector<uint8_t> m_vOutput;
    bool m_bResult = false;
};

class C_LzoCompresser {
public:
    // Initialises the library on first use; an object made while that fails
    // is invalid, and the next object tries again.
    C_LzoCompresser();
    ~C_LzoCompresser();
    C_LzoCompresser(const C_LzoCompresser&) = delete;
    C_LzoCompresser& operator=(const C_LzoCompresser&) = delete;

    bool bIsValid() const { return m_bValid; }
    C_LzoCompressEntity* pEntity() { return m_pEntity.get(); }

    // The shape the compressed block streams use for both compressors.
    int iCompress(const void* pData, int iLength) { return m_bValid ? m_pEntity->iCompress(pData, iLength) : 0; }
    int iDecompress(const void* pData, int iLength, int iMaxOutput) {
        return m_bValid ? m_pEntity->iDecompress(pData, iLength, iMaxOutput) : 0;
    }
    const std::vector<uint8_t>& rOutput() const { return m_pEntity->rOutput(); }

private:
    std::unique_ptr<C_LzoCompressEntity> m_pEntity;
    bool m_bValid = false;
};

}  // namespace N_System::N_Compress
