// Any bytes as a zip archive of user data (a backup to restore): listing,
// reading an entry and extracting must refuse or stay bounded, and nothing
// may land outside the folder the restore names.
#include "frame/ZipArchive.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 262144) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("in.zip", data, size);
    std::vector<std::string> vNames;
    vFuzzReached();
    N_Frame::bListZipEntries(".\\in.zip", vNames);
    for (size_t i = 0; i < vNames.size() && i < 8; ++i) {
        std::string s;
        N_Frame::bReadZipEntry(".\\in.zip", vNames[i], s, 1 << 20);
    }
    std::filesystem::create_directories(sFuzzNative("OUT"));
    N_Frame::C_ZipArchiver().bExtract(".\\in.zip", ".\\OUT\\");
    // Only the archive and the restore folder may be in the root.
    for (const auto& e : std::filesystem::directory_iterator(sFuzzRoot())) {
        const std::string n = e.path().filename();
        if (n != "in.zip" && n != "OUT") std::abort();
    }
    return 0;
}
