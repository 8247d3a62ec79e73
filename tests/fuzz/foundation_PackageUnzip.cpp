// Any bytes as a downloaded package (a zip unpacked into the data root) and
// its signature check: the unpacker refuses or writes only below the folder
// it is given.
#include "foundation/Packages.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Small inputs: an archive may unpack to a thousand times its size on disk.
    if (size > 16384) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("in.pkz", data, size);
    vPutFuzzFile("in.pkz.SIG", data, size < 64 ? size : 64);
    vSetPackagePublicKey("d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a");
    vFuzzReached();
    bVerifyPackage("in.pkz");
    std::filesystem::create_directories(sFuzzNative("PKG"));
    bUnzipFileTo("in.pkz", "PKG\\");
    for (const auto& e : std::filesystem::directory_iterator(sFuzzRoot())) {
        const std::string n = e.path().filename();
        if (n != "in.pkz" && n != "in.pkz.SIG" && n != "PKG" && n != "LOG") std::abort();
    }
    return 0;
}
