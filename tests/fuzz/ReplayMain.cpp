// Runs fuzz inputs without libFuzzer: every file named, or every file of a
// folder named (in name order), goes once through the target's entry point.
// The run fails when no input reached the decoder that the target fuzzes.
#include "FuzzEntry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize);

namespace {

void vRunFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::vector<uint8_t> v((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(v.data(), v.size());
}

}  // namespace

int main(int argc, char** argv) {
    int iRuns = 0;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            // In name order: a finding that takes several inputs in turn
            // (a target that keeps its state) is committed as name-1, name-2...
            std::vector<std::filesystem::path> aFiles;
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file()) aFiles.push_back(e.path());
            std::sort(aFiles.begin(), aFiles.end());
            for (const auto& f : aFiles) vRunFile(f), ++iRuns;
        } else {
            vRunFile(p);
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
