// The frame reader on arbitrary streams, coder on and off, before and after
// login, in small and large receives: no crash, no access outside its
// buffers, and every packet within the packet buffer.
#include "feed/FrameCodec.h"
#include "foundation/LZO1X_Compressor.h"

#include "FuzzEntry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static W_LZO1X_Compressor s_lzo;
    static bool s_bInit = (vFuzzRequire(s_lzo.bInit(), "no LZO decompressor"), true);
    uint8_t byMode = data[0];
    ++data;
    --size;
    W_EasyCoder coder;
    coder.vSetKey(kFrameKey, sizeof(kFrameKey));
    coder.vEnable(byMode & 1);
    W_FrameReader r;
    r.vSetCoder(coder, kFrameCheckSeed);
    if (s_bInit) r.vSetDecompressor(&s_lzo);
    int iChunk = 1 + (byMode >> 4);
    size_t pos = 0;
    W_FrameReader::T_Source src{[&](uint8_t* p, int n) {
                                    size_t k = std::min<size_t>({static_cast<size_t>(n), size - pos,
                                                                 static_cast<size_t>(iChunk)});
                                    std::memcpy(p, data + pos, k);
                                    pos += k;
                                    return static_cast<int>(k);
                                },
                                [&] { return static_cast<int>(size - pos); }};
    vFuzzReached();
    for (int i = 0; i < 100000 && pos < size; ++i) {
        auto e = r.eRead(src, (byMode & 2) != 0);
        if (e == W_FrameReader::READ_CLOSE) break;
        if (e == W_FrameReader::READ_PACKET && r.iPacketLength() > r.iPacketBufferSize()) std::abort();
    }
    return 0;
}
