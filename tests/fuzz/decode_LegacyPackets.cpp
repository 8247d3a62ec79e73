// Legacy packets from arbitrary bytes through iProcessLegacyPacket on the
// tables of every old kind, the statistics, the option store and the market
// clock: no crash, no access outside the packet, a table or a record. The
// legacy data must start (name table, tables, ticks and the book store),
// else no packet reaches a handler.
#include "decode/LegacyData.h"
#include "decode/LegacyPackets.h"
#include "decode/NameTableWriter.h"
#include "decode/OptionQuoteStore.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool bStart() {
    sFuzzRoot();
    using W = C_NameTableWriter;
    W w;
    // The kind directory: categories 0-6 (the header gives the last one).
    w.vAddHeader({0, 6, 0, 0, 0, 0, 0, 0});
    w.vAddStocks({W::tStock(0, 1, "2330", "A"), W::tStock(0, 2, "1101", "B", 1), W::tStock(1, 11, "6488", "C"),
                  W::tStock(2, 21, "03001P", "D"), W::tStock(3, 31, "TWI1", "E"), W::tStock(4, 41, "TX1", "F"),
                  W::tStock(5, 51, "9101", "G"), W::tStock(6, 61, "T61", "H"), W::tStock(7, 71, "TXO", "I")});
    w.vAddCategories({W::tCategory(0, "K0", "K0", "0"), W::tCategory(1, "K1", "K1", "1"), W::tCategory(2, "K2", "K2", "2"),
                      W::tCategory(3, "K3", "K3", "3"), W::tCategory(4, "K4", "K4", "4"), W::tCategory(5, "K5", "K5", "5"),
                      W::tCategory(6, "K6", "K6", "6")});
    if (!w.bWrite("XNAME8.STK")) return false;
    C_SectionFileWriter s;
    s.vAddSection(7, C_SectionFileWriter::aNameList({{"7777", "E1", 112, 5}}, true));
    if (!s.bWrite("ONAME2.STK")) return false;
    // A reader: no file is written on the time and control packets.
    if (iInitLegacyData(".\\", false) < 0 || !bLegacyDataReady()) return false;
    // One option series the store holds: " TXO" in March of a year ending in 7.
    static const uint8_t abKey[7] = {' ', 'T', 'X', 'O', 'H', '7', 0};
    pGetOptionRecord(abKey, 3, 9000);
    vSubscribeOptionCounters(abKey);
    // A weighted-index packet of minute 1 reaches its table.
    static const uint8_t abProbe[11] = {0x0A, 1};
    return iProcessLegacyPacket(abProbe, sizeof abProbe) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4000) return 0;
    static const bool s_bReady = (vFuzzRequire(bStart(), "the legacy data did not start"), true);
    (void)s_bReady;
    // An exact-size copy, so that a read past the packet is caught.
    std::unique_ptr<uint8_t[]> p(new uint8_t[size]);
    std::memcpy(p.get(), data, size);
    vFuzzReached();
    iProcessLegacyPacket(p.get(), static_cast<int32_t>(size));
    return 0;
}
