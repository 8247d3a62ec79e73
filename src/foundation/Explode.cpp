#include "foundation/Explode.h"

#include "platform/WinPath.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int kMaxBits = 13;
constexpr unsigned kInBlock = 2048;
constexpr unsigned kOutBlock = 4096;

// Code lengths of the format's fixed tables, run-length packed: low nibble
// the length, high nibble the repeat count less one.
const unsigned char kLiteralLengths[] = {
    11, 124, 8, 7, 28, 7, 188, 13, 76, 4, 10, 8, 12, 10, 12, 10, 8, 23, 8, 9, 7, 6, 7, 8, 7, 6,
    55, 8, 23, 24, 12, 11, 7, 9, 11, 12, 6, 7, 22, 5, 7, 24, 6, 11, 9, 6, 7, 22, 7, 11, 38, 7,
    9, 8, 25, 11, 8, 11, 9, 12, 8, 12, 5, 38, 5, 38, 5, 11, 7, 5, 6, 21, 6, 10, 53, 8, 7, 24,
    10, 27, 44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};
const unsigned char kLengthLengths[] = {2, 35, 36, 53, 38, 23};
const unsigned char kDistanceLengths[] = {2, 20, 53, 230, 247, 151, 248};
const short kLengthBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
const char kLengthExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

struct T_Huffman {
    short aCount[kMaxBits + 1];
    short aSymbol[256];
};

// Canonical code from the packed lengths.
void vBuild(T_Huffman& h, const unsigned char* pRep, int n) {
    short lengths[256];
    int symbols = 0;
    for (int i = 0; i < n; ++i) {
        int len = pRep[i] & 15, left = (pRep[i] >> 4) + 1;
        while (left--) lengths[symbols++] = static_cast<short>(len);
    }
    std::memset(h.aCount, 0, sizeof h.aCount);
    for (int s = 0; s < symbols; ++s) ++h.aCount[lengths[s]];
    short offs[kMaxBits + 1];
    offs[1] = 0;
    for (int len = 1; len < kMaxBits; ++len) offs[len + 1] = static_cast<short>(offs[len] + h.aCount[len]);
    for (int s = 0; s < symbols; ++s) h.aSymbol[offs[lengths[s]]++] = static_cast<short>(s);
}

struct T_State {
    const T_ExplodeRead* pRead;
    const T_ExplodeWrite* pWrite;
    unsigned char* pIn;
    unsigned uInLeft = 0;
    unsigned char* pInPos = nullptr;
    unsigned long ulBitBuf = 0;
    int iBitCount = 0;
    bool bEnd = false;
    unsigned char* pOut;
    unsigned uNext = 0;
    bool bFirst = true;
    unsigned long ulTotalIn = 0;
};

// False at the end of input.
bool bMore(T_State& s) {
    if (s.uInLeft == 0) {
        s.uInLeft = (*s.pRead)(s.pIn, kInBlock);
        if (s.uInLeft > kInBlock) s.uInLeft = 0;
        s.pInPos = s.pIn;
        s.ulTotalIn += s.uInLeft;
        if (s.uInLeft == 0) return false;
    }
    return true;
}

// Next n bits, least significant first; -1 when the input ran out.
long lBits(T_State& s, int n) {
    while (s.iBitCount < n) {
        if (!bMore(s)) return -1;
        s.ulBitBuf |= static_cast<unsigned long>(*s.pInPos++) << s.iBitCount;
        --s.uInLeft;
        s.iBitCount += 8;
    }
    long v = static_cast<long>(s.ulBitBuf & ((1UL << n) - 1));
    s.ulBitBuf >>= n;
    s.iBitCount -= n;
    return v;
}

// One symbol; the stream holds the codes bit-inverted.
int iDecode(T_State& s, const T_Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        long bit = lBits(s, 1);
        if (bit < 0) return -1;
        code |= static_cast<int>(bit) ^ 1;
        int count = h.aCount[len];
        if (code < first + count) return h.aSymbol[index + (code - first)];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    return -2;  // no such code: damaged stream
}

void vFlushOut(T_State& s) {
    if (s.uNext) (*s.pWrite)(s.pOut, s.uNext);
    s.uNext = 0;
    s.bFirst = false;
}

}  // namespace

int iExplode(const T_ExplodeRead& read, const T_ExplodeWrite& write, void* pWork) {
    // The work area holds the input block and the output window.
    static_assert(kInBlock + kOutBlock <= kExplodeWorkSize);
    auto* work = static_cast<unsigned char*>(pWork);
    T_State s;
    s.pRead = &read;
    s.pWrite = &write;
    s.pIn = work;
    s.pOut = work + kInBlock;

    static const T_Huffman litcode = [] { T_Huffman h{}; vBuild(h, kLiteralLengths, sizeof kLiteralLengths); return h; }();
    static const T_Huffman lencode = [] { T_Huffman h{}; vBuild(h, kLengthLengths, sizeof kLengthLengths); return h; }();
    static const T_Huffman distcode = [] { T_Huffman h{}; vBuild(h, kDistanceLengths, sizeof kDistanceLengths); return h; }();

    long lit = lBits(s, 8);
    long dict = lBits(s, 8);
    if (s.ulTotalIn == 4 && s.uInLeft == 2) {
        // A first read of exactly four bytes is too short for any stream.
        return EXPLODE_BAD_DATA;
    }
    if (lit < 0 || dict < 0) return EXPLODE_ABORTED;
    if (lit > 1) return EXPLODE_BAD_LITERAL_MODE;
    if (dict < 4 || dict > 6) return EXPLODE_BAD_DICTIONARY;

    for (;;) {
        long flag = lBits(s, 1);
        if (flag < 0) return EXPLODE_ABORTED;
        if (flag) {
            int sym = iDecode(s, lencode);
            if (sym < 0) return EXPLODE_ABORTED;
            long extra = lBits(s, kLengthExtra[sym]);
            if (extra < 0) return EXPLODE_ABORTED;
            unsigned len = static_cast<unsigned>(kLengthBase[sym] + extra);
            if (len == 519) break;  // end of stream
            int symbol = iDecode(s, distcode);
            if (symbol < 0) return EXPLODE_ABORTED;
            int bits = len == 2 ? 2 : static_cast<int>(dict);
            long low = lBits(s, bits);
            if (low < 0) return EXPLODE_ABORTED;
            unsigned dist = (static_cast<unsigned>(symbol) << bits) + static_cast<unsigned>(low) + 1;
            if (s.bFirst && dist > s.uNext) return EXPLODE_ABORTED;  // before the start of the data
            while (len) {
                unsigned from = s.uNext - dist;
                unsigned to = s.uNext;
                unsigned copy = kOutBlock;
                if (s.uNext < dist) {
                    from += copy;
                    copy = dist;
                }
                copy -= s.uNext;
                if (copy > len) copy = len;
                len -= copy;
                s.uNext += copy;
                do {
                    s.pOut[to++] = s.pOut[from++];
                } while (--copy);
                if (s.uNext == kOutBlock) vFlushOut(s);
            }
        } else {
            long v = lit ? iDecode(s, litcode) : lBits(s, 8);
            if (v < 0) return EXPLODE_ABORTED;
            s.pOut[s.uNext++] = static_cast<unsigned char>(v);
            if (s.uNext == kOutBlock) vFlushOut(s);
        }
    }
    if (s.uNext) (*s.pWrite)(s.pOut, s.uNext);
    return EXPLODE_OK;
}

namespace {

void vMakeWritable(const std::string& native) {
    struct stat st;
    if (::stat(native.c_str(), &st) == 0) ::chmod(native.c_str(), st.st_mode | S_IWUSR);
}

}  // namespace

bool bExplodeFile(const std::string& sOutput) {
    std::unique_ptr<unsigned char[]> work(new (std::nothrow) unsigned char[kExplodeWorkSize]);
    if (!work) return false;
    FILE* in = N_Platform::pOpenFile("TEMP.CPR", "rb");
    if (!in) return false;
    const std::string out = N_Platform::sNativePath(sOutput);
    std::remove(out.c_str());
    std::fflush(nullptr);
    FILE* f = std::fopen(out.c_str(), "wb");
    if (!f) {
        std::fclose(in);
        return false;
    }
    bool bWriteFailed = false;
    int rc = iExplode(
        [&](unsigned char* p, unsigned n) { return static_cast<unsigned>(std::fread(p, 1, n, in)); },
        [&](const unsigned char* p, unsigned n) {
            if (std::fwrite(p, 1, n, f) != n) bWriteFailed = true;
        },
        work.get());
    if (std::fclose(f) != 0) bWriteFailed = true;
    std::fflush(nullptr);
    // A disk-full write is a failure too, not a shorter file.
    if (rc == EXPLODE_OK && bWriteFailed) rc = EXPLODE_ABORTED;
    if (rc != EXPLODE_OK) std::remove(out.c_str());
    std::fclose(in);
    return rc == EXPLODE_OK;
}

bool W_PAK::bExplodeInPlace(const std::string& sPath) {
    std::fflush(nullptr);
    const std::string temp = N_Platform::sNativePath("TEMP.CPR");
    struct stat st;
    if (::stat(temp.c_str(), &st) == 0) {
        vMakeWritable(temp);
        std::remove(temp.c_str());
        if (::stat(temp.c_str(), &st) == 0) return false;
    }
    const std::string file = N_Platform::sNativePath(sPath);
    vMakeWritable(file);
    std::rename(file.c_str(), temp.c_str());
    if (::stat(temp.c_str(), &st) != 0) return false;
    if (bExplodeFile(sPath)) {
        std::remove(temp.c_str());
        return true;
    }
    std::remove(file.c_str());
    return false;
}
