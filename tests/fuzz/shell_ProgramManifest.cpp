// Any bytes as PROGRAMS.SHA256, the manifest of the outside programs the
// shell may start (vReadProgramManifest): every entry kept is a 64-digit
// lower-case checksum and a plain name of the program folder.
#include "shell/ProgramLauncher.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile(kProgramManifest, data, size);
    vFuzzReached();
    for (const T_ManifestEntry& e : vReadProgramManifest()) {
        if (e.sSha256.size() != 64 || e.sSha256.find_first_not_of("0123456789abcdef") != std::string::npos) std::abort();
        if (e.sName.empty() || e.sName == "." || e.sName == ".." || e.sName.find('/') != std::string::npos) std::abort();
    }
    return 0;
}
