// Any bytes as the packets of the file connection (file transfers in both
// directions, remote commands, keep-alives, data batches), fed to the
// client's dispatcher one packet at a time with no server attached: every
// packet is refused or handled within its bytes, and files land only in
// the data root, never beside it. Remote commands are refused by the
// policy, as by default.
#include "feed/TCP_FileClient.h"

#include "FileClientOwner.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    C_FuzzFileClientOwner owner;
    W_TCP_FileClient client(owner, false, nullptr);
    T_RemoteCommandPolicy policy;
    policy.bFiles = true;  // inside the data root, which is the fuzz root
    client.vSetPolicy(policy);
    // Packets of a 16-bit length and their bytes, as the frame reader hands them on.
    size_t u = 0;
    vFuzzReached();
    for (int i = 0; i < 256 && u + 2 <= size; ++i) {
        const size_t n = std::min<size_t>(data[u] | data[u + 1] << 8, size - u - 2);
        std::unique_ptr<uint8_t[]> p(new uint8_t[n ? n : 1]);
        if (n) std::memcpy(p.get(), data + u + 2, n);
        client.bDispatch(p.get(), static_cast<int>(n));
        u += 2 + n;
    }
    client.vClose();
    // Nothing lands beside the data root (a name of the root itself would
    // make "<root>.part").
    std::error_code ec;
    if (std::filesystem::exists(sFuzzRoot() + ".part", ec)) std::abort();
    return 0;
}
