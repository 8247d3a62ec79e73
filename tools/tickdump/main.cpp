// Lists a tick file: its index tables, every key with its block entries and
// the raw ticks of each block in hex. A file named by a word the program
// writes (STK, IDX, National ...) shows its keys as text and its ticks at
// that family's size; --ticks SIZE sets the size for any other file.
#include "tickfile/TickFileFormat.h"
#include "tickfile/TickFileKinds.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace NTick::NKernel;

namespace {

using T_EntryTail = T_OneIndexTail;

std::string sHex(const unsigned char* p, size_t n) {
    std::string s;
    // Two hex digits and the terminator need three bytes, so byte 10 becomes "0A" and fits.
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02X", p[i]);
        s += b;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tickdump FILE [--ticks SIZE]\n");
        return 2;
    }
    const T_TickFileKind* kind = pFindTickFileKind(std::filesystem::path(argv[1]).filename().string());
    // Zero means the size is unknown, and the tick dump further down is then skipped while keys
    // and entries still print.
    size_t tickSize = kind ? kind->wTickSize : 0;
    // The option counts only directly after the file name, and it overrides the size taken from
    // the file word.
    if (argc > 3 && std::strcmp(argv[2], "--ticks") == 0) tickSize = std::strtoul(argv[3], nullptr, 10);
    FILE* f = std::fopen(argv[1], "rb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    T_TickFilePreamble pre{};
    if (std::fread(&pre, sizeof pre, 1, f) != 1 || pre.wFileType != kTickFileType) {
        std::fprintf(stderr, "%s: not a tick file\n", argv[1]);
        return 1;
    }
    std::printf("type %u header %u\n", pre.wFileType, pre.wHeaderSize);
    if (kind) std::printf("file word %s key %u tick %u\n", kind->pszWord, kind->wKeySize, kind->wTickSize);
    uint32_t own = kFirstTableOffset;
    // The cap bounds the walk over a damaged chain of tables.
    for (int table = 0; table < 4096; ++table) {
        T_IndexTableHeader h{};
        if (std::fseek(f, own, SEEK_SET) != 0 || std::fread(&h, sizeof h, 1, f) != 1) break;
        std::printf("table @%u capacity %u used %u entry %u next %u\n", h.dwOwnOffset, h.wCapacity, h.wUsed,
                    h.wEntrySize, h.dwNextOffset);
        // An entry is a key followed by 20 bytes of tail. A size of 20 or less leaves no key, and
        // the unsigned subtraction below would wrap for anything smaller, so the whole walk ends
        // here.
        if (h.wEntrySize <= 20) break;
        const size_t K = h.wEntrySize - 20u;
        // fnKeyText receives a bare pointer without a length, so it is called only when the stored
        // key is exactly as long as the kind expects.
        const bool bKeyText = kind && K == kind->wKeySize;
        if (kind && !bKeyText) std::printf("  entries of %zu-byte keys, not the file word's %u\n", K, kind->wKeySize);
        std::vector<unsigned char> e(h.wEntrySize);
        for (uint16_t i = 0; i < h.wUsed && i < h.wCapacity; ++i) {
            // Entries are packed after the table header: with 30-byte entries, entry 3 starts 90
            // bytes past it. A failed read ends this table only, and the next one is still tried.
            if (std::fseek(f, own + kIndexHeaderSize + uint32_t(i) * h.wEntrySize, SEEK_SET) != 0 ||
                std::fread(e.data(), e.size(), 1, f) != 1)
                break;
            T_EntryTail t;
            std::memcpy(&t, e.data() + K, sizeof t);
            std::printf("  key %s block @%u count %u/%u first %u next %u\n", sHex(e.data(), K).c_str(),
                        t.dwBlockOffset, t.wCount, t.wCapacity, t.dwFirstTick, t.dwNextEntry);
            if (bKeyText) std::printf("    (%s)\n", kind->fnKeyText(e.data()).c_str());
            if (tickSize) {
                std::vector<unsigned char> tick(tickSize);
                for (uint16_t k = 0; k < t.wCount; ++k) {
                    // Ticks lie back to back, so with 32-byte ticks the third is read at block
                    // offset plus 64.
                    if (std::fseek(f, long(t.dwBlockOffset + k * tickSize), SEEK_SET) != 0 ||
                        std::fread(tick.data(), tickSize, 1, f) != 1)
                        break;
                    std::printf("    #%u %s\n", t.dwFirstTick + k, sHex(tick.data(), tickSize).c_str());
                }
            }
        }
        // Offsets must strictly grow, so a link pointing backwards or to itself cannot make the
        // walk loop.
        if (h.dwNextOffset == 0 || h.dwNextOffset <= own) break;
        own = h.dwNextOffset;
    }
    std::fclose(f);
    return 0;
}
