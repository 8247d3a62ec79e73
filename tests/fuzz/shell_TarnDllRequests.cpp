// Requests of outside programs from arbitrary bytes: each line of the input
// goes as a message into the service's request ring and is answered by
// bServeOnce (fields split, bBuildAnswer, the answer into the ring); the
// answers are read back. No crash, no answer longer than the ring takes.
#include "platform/SharedMemory.h"
#include "shell/MemoryMapChannel.h"
#include "shell/TarnDllService.h"

#include "FuzzSupport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    static bool s_bScoped = [] {
        // The root's watcher also removes the shared objects of this scope.
        sFuzzRoot();
        N_Platform::vSetSharedObjectScope("tq-fuzz." + std::to_string(::getpid()) + ".");
        return true;
    }();
    (void)s_bScoped;
    static C_TarnDllService s_service;
    static C_MemoryMapChannel* s_pClient = [] {
        auto* p = new C_MemoryMapChannel;
        p->vSetName(kTarnDllServiceName);
        vFuzzRequire(p->bOpenMutex() && p->bOpen(), "the request ring did not open");
        return p;
    }();
    const std::string s(reinterpret_cast<const char*>(data), size);
    size_t u = 0;
    char ac[2048];
    for (int i = 0; i < 64 && u <= s.size(); ++i) {
        const size_t e = std::min(s.find('\n', u), s.size());
        const std::string sLine = s.substr(u, e - u);
        u = e + 1;
        if (!s_pClient->bPut(sLine.c_str(), sLine.size() + 1)) continue;
        vFuzzReached();
        while (s_service.bServeOnce()) {
        }
        size_t n = 0, uFull = 0;
        while (s_pClient->bGetNext(ac, sizeof ac, n, uFull))
            if (n > sizeof ac) std::abort();
    }
    return 0;
}
