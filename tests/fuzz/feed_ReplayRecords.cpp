// A packet recording (RRPacket\*.dat: records of a 16-bit length and the
// packet) from arbitrary bytes, replayed by the file client into its
// receive queue, a few records a call as the replay thread does, then the
// rest: no crash, no record longer than the packet buffer queued, and the
// replay ends at the file's end.
#include "feed/TCP_FileClient.h"

#include "FileClientOwner.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 262144) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("replay.dat", data + 1, size - 1);
    C_FuzzFileClientOwner owner;
    W_TCP_FileClient client(owner, false, "replay.dat");
    vFuzzRequire(client.bIsReplaying(), "the recording did not open");
    std::vector<char> v(0x10000);
    vFuzzReached();
    for (int i = 0; i < 1000 && client.bReplayPackets(1 + data[0] % 8); ++i) {
        while (!client.rReceiveQueue().bEmpty()) {
            const int n = client.rReceiveQueue().iPop(static_cast<int>(v.size()), v.data());
            if (n <= 0 || n > W_TCP_FileClient::kReplayMaxRecord) std::abort();
        }
    }
    client.bReplayPackets(0);
    if (client.bIsReplaying()) std::abort();
    return 0;
}
