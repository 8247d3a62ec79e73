// Frame codec against vectors worked out by hand from the frame rules, with
// key 5A C3 96 and seed 7E.
#include "feed/FrameCodec.h"
#include "foundation/LZO1X_Compressor.h"

#include <lzo/lzo1x.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

using V = std::vector<uint8_t>;

W_EasyCoder oCoder(bool bOn) {
    W_EasyCoder c;
    c.vSetKey(kFrameKey, 3);
    c.vEnable(bOn);
    return c;
}

struct T_Golden {
    const char* pszName;
    bool bCoder;
    V packet;
    V frame;
};

const T_Golden kGolden[] = {
    {"keepalive_plain", false, {0x00}, {0x01, 0x00, 0x7F, 0x00}},
    {"keepalive_coded", true, {0x00}, {0x5B, 0xC3, 0xE9, 0x7F}},
    {"data_plain", false, {0x08, 0x02, 0x00, 0x41, 0x42}, {0x05, 0x00, 0x7B, 0x08, 0x02, 0x00, 0x41, 0x42}},
    {"data_coded_chained", true, {0x08, 0x02, 0x00, 0x41, 0x42}, {0x5F, 0xC3, 0xED, 0x73, 0x71, 0x71, 0x30, 0x72}},
};

class C_Source {
public:
    explicit C_Source(V v, int iChunk = 1 << 20) : m_q(v.begin(), v.end()), m_iChunk(iChunk) {}
    W_FrameReader::T_Source tSource() {
        return {[this](uint8_t* p, int n) {
                    if (m_q.empty()) return m_bDead ? -1 : 0;
                    int k = std::min({n, static_cast<int>(m_q.size()), m_iChunk});
                    for (int i = 0; i < k; ++i) {
                        p[i] = m_q.front();
                        m_q.pop_front();
                    }
                    return k;
                },
                [this] { return static_cast<int>(m_q.size()); }};
    }
    size_t uLeft() const { return m_q.size(); }
    bool m_bDead = false;

private:
    std::deque<uint8_t> m_q;
    int m_iChunk;
};

// Reads packets until the source runs dry; a close is recorded as "CLOSE".
std::vector<V> vReadAll(W_FrameReader& r, C_Source& s, bool bLoggedIn, bool* pbClosed = nullptr) {
    std::vector<V> out;
    auto src = s.tSource();
    for (int i = 0; i < 10000; ++i) {
        auto e = r.eRead(src, bLoggedIn);
        if (e == W_FrameReader::READ_CLOSE) {
            if (pbClosed) *pbClosed = true;
            break;
        }
        if (e == W_FrameReader::READ_PACKET) out.emplace_back(r.pPacket(), r.pPacket() + r.iPacketLength());
        else if (s.uLeft() == 0) break;
    }
    return out;
}

W_FrameReader oReader(bool bCoder) {
    W_FrameReader r;
    r.vSetCoder(oCoder(bCoder), kFrameCheckSeed);
    return r;
}

}  // namespace

TEST(FrameCodec, GoldenVectorsEncodeAndDecode) {
    for (const auto& g : kGolden) {
        SCOPED_TRACE(g.pszName);
        V out;
        ASSERT_TRUE(bEncodeFrame(oCoder(g.bCoder), kFrameCheckSeed, nullptr, g.packet.data(),
                                 static_cast<int>(g.packet.size()), out));
        EXPECT_EQ(out, g.frame);
        for (int iChunk : {1, 2, 1000}) {
            W_FrameReader r = oReader(g.bCoder);
            C_Source s(g.frame, iChunk);
            auto got = vReadAll(r, s, false);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0], g.packet);
        }
    }
}

// The chain undone at lengths around the eight-byte steps of the reader:
// the coded bytes follow the rule byte by byte, and undoing gives the
// packet back.
TEST(FrameCodec, ChainingUndoesAtEveryLength) {
    for (int n : {1, 2, 7, 8, 9, 10, 15, 16, 17, 24, 25, 33, 300}) {
        SCOPED_TRACE(n);
        V plain(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) plain[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 37 + 11);
        V coded = plain;
        W_EasyCoder::vChain(coded.data(), n, 0xA5);
        V rule(plain.size());
        rule[0] = plain[0] ^ 0xA5;
        for (size_t i = 1; i < plain.size(); ++i) rule[i] = plain[i] ^ rule[i - 1];
        EXPECT_EQ(coded, rule);
        W_EasyCoder::vUnchain(coded.data(), n, 0xA5);
        EXPECT_EQ(coded, plain);
    }
}

TEST(FrameCodec, HighLengthByteEntersCheckAndMask) {
    V packet(256, 0x00);
    V out;
    ASSERT_TRUE(bEncodeFrame(oCoder(true), kFrameCheckSeed, nullptr, packet.data(), 256, out));
    // L = 00 01, check 7E^00^01 = 7F; masked 5A C2 E9; zeros chain to 7F.
    ASSERT_EQ(out.size(), 259u);
    EXPECT_EQ(out[0], 0x5A);
    EXPECT_EQ(out[1], 0xC2);
    EXPECT_EQ(out[2], 0xE9);
    EXPECT_TRUE(std::all_of(out.begin() + 3, out.end(), [](uint8_t b) { return b == 0x7F; }));
}

TEST(FrameCodec, CompressedPayloadGoldenDecodes) {
    // FF then an LZO1X stream of four literals "ABCD" and the end marker.
    const V kPlain = {0x08, 0x00, 0x76, 0xFF, 0x15, 0x41, 0x42, 0x43, 0x44, 0x11, 0x00, 0x00};
    W_LZO1X_Compressor lzo;
    ASSERT_TRUE(lzo.bInit());
    {
        W_FrameReader r = oReader(false);
        V f = kPlain;
        f[0] = 9;  // nine payload bytes
        f[2] = static_cast<uint8_t>(0x7E ^ 9);
        r.vSetDecompressor(&lzo);
        C_Source s(f);
        auto got = vReadAll(r, s, false);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], (V{'A', 'B', 'C', 'D'}));
        EXPECT_FALSE(r.bUncompressed());
    }
    {
        // The same with the coder on: L=9, check 77; chained and masked.
        V payload = {0xFF, 0x15, 0x41, 0x42, 0x43, 0x44, 0x11, 0x00, 0x00};
        V f = {0x09 ^ 0x5A, 0x00 ^ 0xC3, 0x77 ^ 0x96};
        uint8_t prev = 0x77;
        for (uint8_t b : payload) f.push_back(prev = static_cast<uint8_t>(b ^ prev));
        EXPECT_EQ(f, (V{0x53, 0xC3, 0xE1, 0x88, 0x9D, 0xDC, 0x9E, 0xDD, 0x99, 0x88, 0x88, 0x88}));
        W_FrameReader r = oReader(true);
        r.vSetDecompressor(&lzo);
        C_Source s(f, 1);
        auto got = vReadAll(r, s, false);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], (V{'A', 'B', 'C', 'D'}));
    }
}

TEST(FrameCodec, CompressionThreshold) {
    W_LZO1X_Compressor lzo;
    ASSERT_TRUE(lzo.bInit());
    // The library's own answer decides: compressed exactly when LZO1X-1
    // yields fewer bytes than the packet, and never at 20 bytes or less.
    auto bGains = [](const V& p) {
        V out(p.size() + p.size() / 16 + 64 + 3), work(LZO1X_1_MEM_COMPRESS);
        lzo_uint n = out.size();
        lzo1x_1_compress(p.data(), p.size(), out.data(), &n, work.data());
        return n < p.size();
    };
    V abab21;
    for (int i = 0; i < 21; ++i) abab21.push_back(i < 12 ? static_cast<uint8_t>('a' + i) : static_cast<uint8_t>('a' + i - 12));
    struct {
        V packet;
        bool bCompressed;
    } cases[] = {{V(20, 'A'), false}, {V(21, 'A'), bGains(V(21, 'A'))}, {abab21, bGains(abab21)},
                 {V(200, 'A'), true}};
    for (const auto& c : cases) {
        int iLength = static_cast<int>(c.packet.size());
        SCOPED_TRACE(iLength);
        const V& packet = c.packet;
        V out;
        ASSERT_TRUE(bEncodeFrame(oCoder(false), kFrameCheckSeed, &lzo, packet.data(), iLength, out));
        EXPECT_EQ(out[3] == 0xFF, c.bCompressed);
        if (c.bCompressed) {
            EXPECT_LE(static_cast<int>(out.size()) - 3, iLength);
        }
        W_FrameReader r = oReader(false);
        r.vSetDecompressor(&lzo);
        C_Source s(out);
        auto got = vReadAll(r, s, false);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], packet);
    }
    // Incompressible bytes go out plain.
    V noise(21);
    for (int i = 0; i < 21; ++i) noise[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 37 + 11);
    V out;
    ASSERT_TRUE(bEncodeFrame(oCoder(false), kFrameCheckSeed, &lzo, noise.data(), 21, out));
    EXPECT_NE(out[3], 0xFF);
}

TEST(FrameCodec, DynamicShortLengths) {
    struct {
        int iLength;
        V bytes;
    } cases[] = {{0, {0x00}}, {127, {0x7F}}, {128, {0x80, 0x80}}, {255, {0x80, 0xFF}}, {32767, {0xFF, 0xFF}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iLength);
        uint8_t b[2] = {};
        int n = W_DynamicShort::iEncode(b, c.iLength);
        EXPECT_EQ(V(b, b + n), c.bytes);
        int iBack = -1;
        EXPECT_EQ(W_DynamicShort::iDecode(c.bytes.data(), static_cast<int>(c.bytes.size()), iBack), n);
        EXPECT_EQ(iBack, c.iLength);
    }
    uint8_t b[2];
    EXPECT_EQ(W_DynamicShort::iEncode(b, 32768), 0);
    EXPECT_EQ(W_DynamicShort::iEncode(b, -1), 0);
    int i = 0;
    const uint8_t half[] = {0x81};
    EXPECT_EQ(W_DynamicShort::iDecode(half, 1, i), 0);
}

TEST(FrameCodec, BadCheckClosesBeforeLoginAndResyncsAfter) {
    V good;
    const V packet = {0x08, 0x01, 0x00, 0x5A};
    ASSERT_TRUE(bEncodeFrame(oCoder(true), kFrameCheckSeed, nullptr, packet.data(), 4, good));
    V stray = good;
    stray.insert(stray.begin(), 0x33);
    {
        W_FrameReader r = oReader(true);
        C_Source s(stray);
        bool bClosed = false;
        EXPECT_TRUE(vReadAll(r, s, false, &bClosed).empty());
        EXPECT_TRUE(bClosed);
    }
    {
        W_FrameReader r = oReader(true);
        C_Source s(stray);
        auto src = s.tSource();
        EXPECT_EQ(r.eRead(src, true), W_FrameReader::READ_PACKET);
        EXPECT_EQ(V(r.pPacket(), r.pPacket() + r.iPacketLength()), packet);
        EXPECT_EQ(r.iResyncCount(), 0);  // reset by the good frame
        // One step was spent: the stray byte alone leaves a count of one.
        W_FrameReader r2 = oReader(true);
        C_Source s2(V{0x33, good[0], good[1]});
        auto src2 = s2.tSource();
        r2.eRead(src2, true);
        EXPECT_EQ(r2.iResyncCount(), 1);
    }
    {
        // The coder off checks nothing.
        V f = {0x01, 0x00, 0x00, 0x00};
        W_FrameReader r = oReader(false);
        C_Source s(f);
        EXPECT_EQ(vReadAll(r, s, false).size(), 1u);
    }
}

TEST(FrameCodec, ResyncOverflowCloses) {
    W_FrameReader r = oReader(true);
    ASSERT_TRUE(r.bNewPacketBuf(4, 0));  // a capacity of 4 resync steps
    C_Source s(V(64, 0x33));
    bool bClosed = false;
    vReadAll(r, s, true, &bClosed);
    EXPECT_TRUE(bClosed);
}

TEST(FrameCodec, LengthLimits) {
    auto header = [](uint16_t w) {
        return V{static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8), byFrameCheck(w, kFrameCheckSeed)};
    };
    {
        V f = header(3841);
        W_FrameReader r = oReader(false);
        C_Source s(f);
        bool bClosed = false;
        vReadAll(r, s, true, &bClosed);
        EXPECT_TRUE(bClosed);
    }
    {
        V f = header(3840);
        f.push_back(0x07);
        f.resize(3 + 3840, 0x01);
        W_FrameReader r = oReader(false);
        C_Source s(f, 700);
        auto got = vReadAll(r, s, true);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].size(), 3840u);
        EXPECT_EQ(r.iCapacity(), 3840);
        EXPECT_EQ(r.iTakeGrowth(), 3840);
        EXPECT_GE(r.iPacketBufferSize(), 4096);
    }
    {
        // An empty frame is skipped and the next one read.
        V f = header(0);
        V next = header(1);
        next.push_back(0x00);
        f.insert(f.end(), next.begin(), next.end());
        W_FrameReader r = oReader(false);
        C_Source s(f);
        auto got = vReadAll(r, s, true);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], V{0x00});
    }
    {
        // A dead source while a payload is under way is a close.
        V f = header(10);
        f.push_back(0x08);
        W_FrameReader r = oReader(false);
        C_Source s(f);
        s.m_bDead = true;
        auto src = s.tSource();
        EXPECT_EQ(r.eRead(src, true), W_FrameReader::READ_NONE);
        EXPECT_EQ(r.eRead(src, true), W_FrameReader::READ_CLOSE);
    }
}

TEST(FrameCodec, BadCompressedFramesAreDroppedNotDelivered) {
    W_LZO1X_Compressor lzo;
    ASSERT_TRUE(lzo.bInit());
    // 6000 zero bytes packed: more than the 4096-byte packet buffer.
    V big(6000, 0), packed(8000);
    int iOut = 0;
    ASSERT_TRUE(lzo.bProcess(true, big.data(), 6000, 6000, packed.data(), 8000, &iOut));
    V bombPayload{0xFF};
    bombPayload.insert(bombPayload.end(), packed.begin(), packed.begin() + iOut);
    const V garbagePayload = {0xFF, 0x01, 0x02, 0x03};
    for (const V& payload : {bombPayload, garbagePayload}) {
        V f = {static_cast<uint8_t>(payload.size()), static_cast<uint8_t>(payload.size() >> 8),
               byFrameCheck(static_cast<uint16_t>(payload.size()), kFrameCheckSeed)};
        f.insert(f.end(), payload.begin(), payload.end());
        f.insert(f.end(), {0x01, 0x00, 0x7F, 0x00});  // a keep-alive after it
        W_FrameReader r = oReader(false);
        r.vSetDecompressor(&lzo);
        C_Source s(f);
        auto got = vReadAll(r, s, true);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], V{0x00});
        EXPECT_EQ(r.iDroppedFrames(), 1);
    }
}
