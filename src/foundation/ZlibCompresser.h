#pragma once
// Whole-block compression with zlib at its default level, the counterpart of
// the LZO compressor object for the compressed block streams.
#include <cstdint>
#include <memory>
#include <vector>

namespace N_System::N_Compress {

class C_ZlibCompressEntity {
public:
    // No block of a block stream unpacks to more.
    static constexpr int kMaxBlockOutput = 4095;

    C_ZlibCompressEntity() = default;
    virtual ~C_ZlibCompressEntity() = default;

    // Output sized to the library's bound for n, trimmed to the result.
    int iCompress(const void* pData, int iLength);
    // Starts at 4 x length and doubles while the output is too small, but
    // never beyond iMaxOutput.
    int iUncompress(const void* pData, int iLength, int iMaxOutput = kMaxBlockOutput);

    const std::vector<uint8_t>& rOutput() const { return m_vOutput; }
    bool bResult() const { return m_bResult; }

private:
    std::vector<uint8_t> m_vOutput;
    bool m_bResult = false;
};

class C_ZlibCompresser {
public:
    C_ZlibCompresser();
    virtual ~C_ZlibCompresser();
    C_ZlibCompresser(const C_ZlibCompresser&) = delete;
    C_ZlibCompresser& operator=(const C_ZlibCompresser&) = delete;

    bool bIsValid() const { return m_bValid; }
    C_ZlibCompressEntity* pEntity() { return m_pEntity.get(); }

    int iCompress(const void* pData, int iLength) { return m_bValid ? m_pEntity->iCompress(pData, iLength) : 0; }
    int iDecompress(const void* pData, int iLength, int iMaxOutput) {
        return m_bValid ? m_pEntity->iUncompress(pData, iLength, iMaxOutput) : 0;
    }
    const std::vector<uint8_t>& rOutput() const { return m_pEntity->rOutput(); }

private:
    std::unique_ptr<C_ZlibCompressEntity> m_pEntity;
    bool m_bValid = false;
};

}  // namespace N_System::N_Compress
