// A program with a deliberate fault for the test of the scripted runs' own
// sanitizer check: "race" bumps a plain counter from two threads, "overread"
// reads the byte after a heap block. Built only for that test.
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace {

int g_iSanitizerFaultCount = 0;

void vSanitizerFaultBump() {
    for (int i = 0; i < 1000; ++i) ++g_iSanitizerFaultCount;
}

int iSanitizerFaultOverread(size_t uSize) {
    std::unique_ptr<char[]> p(new char[uSize]);
    std::memset(p.get(), 1, uSize);
    volatile char* q = p.get();
    return q[uSize];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "race") == 0) {
        std::thread a(vSanitizerFaultBump), b(vSanitizerFaultBump);
        a.join();
        b.join();
        std::printf("%d\n", g_iSanitizerFaultCount);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "overread") == 0) {
        // The size is not known to the compiler: the read is the program's, not a warning.
        std::printf("%d\n", iSanitizerFaultOverread(std::strlen(argv[1]) * 2));
        return 0;
    }
    std::fprintf(stderr, "usage: sanitizerfault race|overread\n");
    return 2;
}
