/*
 * Encodes and decodes the integers, texts and byte runs that the tables are built from, and moves
 * whole sets to and from memory. The readers share one convention: they do nothing on a stream
 * that is not good, so callers can chain several reads and test once at the end. Loading from
 * memory wraps the caller's bytes in a small seekable buffer, which lets iRemainingInput report a
 * real size to the table reader.
 */
#include "foundation/DataSetStream.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <streambuf>

#include "foundation/DataSet.h"
#include "foundation/StreamAdapter.h"

namespace {

// A damaged length never makes a reader allocate more than this ahead of
// the bytes that actually arrive.
constexpr int64_t kReadStep = 64 * 1024;

// Read-only stream buffer over bytes the caller keeps alive.
class C_MemoryInBuf : public std::streambuf {
public:
    C_MemoryInBuf(const uint8_t* p, size_t n) {
        // setg wants a non-const pointer; this class only reads through it.
        char* pBegin = const_cast<char*>(reinterpret_cast<const char*>(p));
        setg(pBegin, pBegin, pBegin + n);
    }

protected:
    // The base class answers -1 to every seek, which would make iRemainingInput report an unknown
    // size. Seeking exactly to the end is allowed; beyond it fails and leaves the position alone.
    pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) override {
        if (!(which & std::ios::in)) return pos_type(off_type(-1));
        off_type base = dir == std::ios::beg ? 0 : dir == std::ios::cur ? gptr() - eback() : egptr() - eback();
        off_type pos = base + off;
        if (pos < 0 || pos > egptr() - eback()) return pos_type(off_type(-1));
        setg(eback(), eback() + pos, egptr());
        return pos_type(pos);
    }
    pos_type seekpos(pos_type pos, std::ios::openmode which) override {
        return seekoff(off_type(pos), std::ios::beg, which);
    }
};

// Appends to out in steps of at most kReadStep: 150000 bytes arrive as 65536, 65536 and 18928. A
// short read sets the stream's fail flag, which ends the loop.
template <typename T_Out>
std::istream& vReadBytesInto(std::istream& s, int64_t iCount, T_Out& out) {
    if (!s.good()) return s;
    if (iCount < 0) {
        s.setstate(std::ios::badbit);
        return s;
    }
    while (iCount > 0 && s.good()) {
        const int64_t iStep = std::min(iCount, kReadStep);
        const size_t uOld = out.size();
        out.resize(uOld + static_cast<size_t>(iStep));
        s.read(reinterpret_cast<char*>(out.data() + uOld), iStep);
        // Drops the zero padding that resize added beyond the bytes really read.
        if (s.gcount() != iStep) out.resize(uOld + static_cast<size_t>(s.gcount()));
        iCount -= iStep;
    }
    return s;
}

}  // namespace

std::istream& ReadCompactInt(std::istream& s, int32_t& iTarget) {
    // Seeded with the old value, so a failed read leaves iTarget as it was.
    uint32_t u = static_cast<uint32_t>(iTarget);
    ReadCompactInt(s, u);
    iTarget = static_cast<int32_t>(u);
    return s;
}

std::istream& ReadCompactInt(std::istream& s, uint32_t& uTarget) {
    if (!s.good()) return s;
    char cCount = 0;
    if (!s.get(cCount)) return s;
    const uint8_t byCount = static_cast<uint8_t>(cCount);
    const bool bNegative = (byCount & 0x80) != 0;
    const int n = byCount & 0x7F;
    if (n > 8) {
        s.setstate(std::ios::badbit);
        return s;
    }
    uint8_t aBytes[8] = {};
    if (n > 0 && !s.read(reinterpret_cast<char*>(aBytes), n)) return s;
    // Value bytes five to eight are consumed but dropped, which keeps the stream in step. Example:
    // 82 2C 01 has two value bytes and the sign bit, 0x012C is 300, so the result is the pattern
    // of -300.
    uint32_t u = uint32_t(aBytes[0]) | uint32_t(aBytes[1]) << 8 | uint32_t(aBytes[2]) << 16 | uint32_t(aBytes[3]) << 24;
    uTarget = bNegative ? 0u - u : u;
    return s;
}

namespace {

std::ostream& vWriteCompact(std::ostream& s, uint32_t uMagnitude, bool bNegative) {
    if (!s.good()) return s;
    char aBytes[5];
    int n = 1;
    for (int i = 0; i < 4; ++i) {
        aBytes[1 + i] = static_cast<char>((uMagnitude >> (8 * i)) & 0xFF);
        // n ends at the highest non-zero byte, so inner zeros are kept: 65536 becomes 03 00 00 01.
        // Zero still takes one value byte, 01 00.
        if ((uMagnitude >> (8 * i)) & 0xFF) n = i + 1;
    }
    aBytes[0] = static_cast<char>(n | (bNegative ? 0x80 : 0));
    return s.write(aBytes, 1 + n);
}

}  // namespace

std::ostream& WriteCompactUInt(std::ostream& s, uint32_t uValue) { return vWriteCompact(s, uValue, false); }

std::ostream& WriteCompactInt(std::ostream& s, int32_t iValue) {
    // Casting before negating avoids signed overflow: the lowest int32 gives the magnitude
    // 0x80000000.
    if (iValue < 0) return vWriteCompact(s, 0u - static_cast<uint32_t>(iValue), true);
    return vWriteCompact(s, static_cast<uint32_t>(iValue), false);
}

std::istream& vReadPackedString(std::istream& s, std::string& sTarget) {
    if (!s.good()) return s;
    int32_t iLength = 0;
    ReadCompactInt(s, iLength);
    if (!s.good()) return s;
    sTarget.clear();
    if (iLength < 0) {
        s.setstate(std::ios::badbit);
        return s;
    }
    vReadBytes(s, iLength, sTarget);
    // The full length has been consumed by now, so cutting "ab\0cd" to "ab" does not shift the
    // next read.
    const size_t uZero = sTarget.find('\0');
    if (uZero != std::string::npos) sTarget.resize(uZero);
    return s;
}

std::ostream& vWritePackedString(std::ostream& s, const std::string& sText) {
    if (!s.good()) return s;
    WriteCompactUInt(s, static_cast<uint32_t>(sText.size()));
    if (!sText.empty()) s.write(sText.data(), static_cast<std::streamsize>(sText.size()));
    return s;
}

std::istream& vReadBytes(std::istream& s, int64_t iCount, std::string& sOut) { return vReadBytesInto(s, iCount, sOut); }

std::istream& vReadBytes(std::istream& s, int64_t iCount, std::vector<uint8_t>& vOut) {
    return vReadBytesInto(s, iCount, vOut);
}

int64_t iRemainingInput(std::istream& s) {
    std::streambuf* pBuf = s.rdbuf();
    if (!pBuf) return -1;
    const auto posHere = pBuf->pubseekoff(0, std::ios::cur, std::ios::in);
    if (posHere == std::streampos(-1)) return -1;
    const auto posEnd = pBuf->pubseekoff(0, std::ios::end, std::ios::in);
    // Goes back before posEnd is tested, so a failed seek to the end cannot leave the input
    // elsewhere. Working on the buffer leaves the stream's flags untouched.
    pBuf->pubseekpos(posHere, std::ios::in);
    if (posEnd == std::streampos(-1)) return -1;
    return static_cast<int64_t>(posEnd - posHere);
}

void vSaveDataSetToBuffer(std::vector<uint8_t>& vBytes, const C_DataSet& tSet) {
    std::ostringstream s(std::ios::binary);
    tSet.vWrite(s);
    const std::string sBytes = std::move(s).str();
    vBytes.assign(sBytes.begin(), sBytes.end());
}

bool bSaveDataSetZlib(std::string& sBytes, const C_DataSet& tSet) {
    std::ostringstream out(std::ios::binary);
    bool bOk = true;
    {
        // z writes into out's buffer, so its scope closes before out's bytes are taken.
        N_System::N_IO::C_ZlibOutStream z(out.rdbuf());
        tSet.vWrite(z);
        z.flush();
        bOk = !z.fail();
    }
    sBytes = std::move(out).str();
    return bOk;
}

void vLoadDataSetFromBuffer(const std::vector<uint8_t>& vBytes, C_DataSet& tSet) {
    bLoadDataSetFromBuffer(vBytes.data(), vBytes.size(), tSet);
}

bool bLoadDataSetFromBuffer(const uint8_t* pBytes, size_t uLength, C_DataSet& tSet) {
    // A null pointer becomes an empty input, which fails at the first marker. On failure tSet may
    // hold the tables read so far; bytes after the end marker are not examined.
    C_MemoryInBuf buf(pBytes, pBytes ? uLength : 0);
    std::istream s(&buf);
    tSet.vRead(s);
    return !s.bad() && !s.fail();
}
