// Runs fuzz inputs without libFuzzer: every file named after the target, or
// every file of a folder named (in name order), goes once through that
// target's entry point. The run fails when no input reached the decoder
// that the target fuzzes.
#include "FuzzEntry.h"
#include "FuzzTargets.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

const T_FuzzTarget* pFindTarget(const char* pszName) {
    for (size_t i = 0; i < g_uFuzzTargets; ++i)
        if (std::strcmp(g_aFuzzTargets[i].pszName, pszName) == 0) return &g_aFuzzTargets[i];
    return nullptr;
}

void vRunFile(const T_FuzzTarget& t, const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::vector<uint8_t> v((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    t.pfnEntry(v.data(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    const T_FuzzTarget* pTarget = argc > 1 ? pFindTarget(argv[1]) : nullptr;
    if (!pTarget) {
        std::fprintf(stderr, "usage: %s TARGET FILE-OR-FOLDER...; the targets:\n", argv[0]);
        for (size_t i = 0; i < g_uFuzzTargets; ++i) std::fprintf(stderr, "  %s\n", g_aFuzzTargets[i].pszName);
        return 2;
    }
    int iRuns = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            // In name order: a finding that takes several inputs in turn
            // (a target that keeps its state) is committed as name-1, name-2...
            std::vector<std::filesystem::path> aFiles;
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) aFiles.push_back(e.path());
            std::sort(aFiles.begin(), aFiles.end());
            for (const auto& f : aFiles) vRunFile(*pTarget, f), ++iRuns;
        } else {
            vRunFile(*pTarget, p);
            ++iRuns;
        }
    }
    std::printf("%d inputs run, %ld reached the entry\n", iRuns, lFuzzEntryRuns());
    if (iRuns > 0 && lFuzzEntryRuns() == 0) {
        std::fprintf(stderr, "no input reached the target's entry\n");
        return 1;
    }
    return 0;
}
