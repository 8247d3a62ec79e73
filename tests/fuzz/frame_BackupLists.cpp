// Any bytes as a backup's list file ("delelist.txt" left by a restored
// archive of another installation): read back as entries and matched
// against the paths of a layout backup, as its exclude list is.
#include "frame/BackupLists.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("SYSTEM/delelist.txt", data, size);
    vFuzzReached();
    const std::vector<std::string> v = N_Frame::vReadBackupList(".\\SYSTEM\\delelist.txt");
    size_t uBytes = 0;
    for (const std::string& s : v) {
        // An entry is one line: never empty, never holding its line end.
        if (s.empty() || s.find('\n') != std::string::npos) std::abort();
        uBytes += s.size();
    }
    if (uBytes > size) std::abort();
    static const char* const kPaths[] = {"SYSTEM\\TELE.SET", "TASK\\01\\INTESTES.DAT", "TASK\\02\\NQUOSCRN.SET",
                                         "SYSTEM\\\xA4\xA4\\USERID.DAT", "SYSTEM\\delelist.txt", "\\"};
    for (const char* p : kPaths) N_Frame::bBackupListExcludes(p, v);
    // Each entry against the others, as paths of the archive.
    for (size_t i = 0; i < v.size() && i < 64; ++i) {
        if (!N_Frame::bBackupListExcludes(v[i], v)) std::abort();
        if (!N_Frame::bBackupListExcludes("SYSTEM\\" + v[i], v)) std::abort();
    }
    return 0;
}
