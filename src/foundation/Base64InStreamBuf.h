#pragma once
// Base64 text (standard alphabet, "=" padding) read as the bytes it stands
// for: a stream buffer over another stream buffer. Carriage returns and line
// feeds anywhere are skipped, so the text may be split into lines of any
// length. Any other character outside the alphabet, or a group cut short,
// ends the stream there.
#include <cstdint>
#include <streambuf>
#include <string>

namespace N_System::N_Convert {

class C_Base64InStreamBuf : public std::streambuf {
public:
    explicit C_Base64InStreamBuf(std::streambuf* pSource) : m_pSource(pSource) { setg(m_ac, m_ac, m_ac); }
    C_Base64InStreamBuf(const C_Base64InStreamBuf&) = delete;
    C_Base64InStreamBuf& operator=(const C_Base64InStreamBuf&) = delete;

    // True when the text ended on a damaged group (an unknown character or
    // a group cut short) rather than at its end.
    bool bDamaged() const { return m_bDamaged; }

protected:
    int_type underflow() override;

private:
    std::streambuf* m_pSource;
    char m_ac[3];
    bool m_bEnd = false;
    bool m_bDamaged = false;
};

// The Base64 text of the bytes, in lines of at most iLineLength characters
// (CR LF between them; 0: one line).
std::string sBase64Encode(const std::string& sBytes, int iLineLength = 76);

}  // namespace N_System::N_Convert
