#include "foundation/Base64InStreamBuf.h"

namespace N_System::N_Convert {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int iSextet(int c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

C_Base64InStreamBuf::int_type C_Base64InStreamBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (m_bEnd || !m_pSource) return traits_type::eof();
    int aGroup[4];
    int n = 0;
    while (n < 4) {
        const int_type c = m_pSource->sbumpc();
        if (traits_type::eq_int_type(c, traits_type::eof())) break;
        const int ch = traits_type::to_int_type(static_cast<char>(c)) & 0xFF;
        if (ch == '\r' || ch == '\n') continue;
        aGroup[n++] = ch;
    }
    m_bEnd = true;
    if (n == 0) return traits_type::eof();
    if (n < 4) {
        m_bDamaged = true;
        return traits_type::eof();
    }
    const int a = iSextet(aGroup[0]), b = iSextet(aGroup[1]);
    const int c = aGroup[2] == '=' ? -2 : iSextet(aGroup[2]);
    const int d = aGroup[3] == '=' ? -2 : iSextet(aGroup[3]);
    // "=" only at the end of a group: "xx==" or "xxx=".
    if (a < 0 || b < 0 || c == -1 || d == -1 || (c == -2 && d != -2)) {
        m_bDamaged = true;
        return traits_type::eof();
    }
    const uint32_t v = static_cast<uint32_t>(a) << 18 | static_cast<uint32_t>(b) << 12 |
                       static_cast<uint32_t>(c < 0 ? 0 : c) << 6 | static_cast<uint32_t>(d < 0 ? 0 : d);
    m_ac[0] = static_cast<char>(v >> 16);
    m_ac[1] = static_cast<char>(v >> 8 & 0xFF);
    m_ac[2] = static_cast<char>(v & 0xFF);
    const int iBytes = c == -2 ? 1 : d == -2 ? 2 : 3;
    // Padding ends the text; a full group may be followed by more.
    m_bEnd = iBytes < 3;
    setg(m_ac, m_ac, m_ac + iBytes);
    return traits_type::to_int_type(*gptr());
}

std::string sBase64Encode(const std::string& s, int iLineLength) {
    std::string o;
    int iColumn = 0;
    auto put = [&](char ch) {
        if (iLineLength > 0 && iColumn == iLineLength) {
            o += "\r\n";
            iColumn = 0;
        }
        o += ch;
        ++iColumn;
    };
    for (size_t i = 0; i < s.size(); i += 3) {
        const size_t n = s.size() - i < 3 ? s.size() - i : 3;
        uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(s[i])) << 16;
        if (n > 1) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[i + 1])) << 8;
        if (n > 2) v |= static_cast<uint8_t>(s[i + 2]);
        put(kAlphabet[v >> 18 & 63]);
        put(kAlphabet[v >> 12 & 63]);
        put(n > 1 ? kAlphabet[v >> 6 & 63] : '=');
        put(n > 2 ? kAlphabet[v & 63] : '=');
    }
    return o;
}

}  // namespace N_System::N_Convert
