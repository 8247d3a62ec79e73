/*
 * Runs one packet writer against a reader and a table saver on shared records, to show that
 * concurrent access yields whole values. The writer ends the other two loops through bStop, and
 * the joins must precede the final check and the destruction of the shared locals.
 */
#include "kernel/DyCommodityTable.h"
#include "kernel/PacketShellService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// The kernel thread applies records while a screen reads the same values
// and the kernel's save walks the table: every read sees a whole value.
TEST(DyConcurrency, HandlerWritesWhileScreensReadAndTheTableSaves) {
    C_DyCommodityTable table;
    C_PacketShellService_0x941 handler(table);
    std::atomic<bool> bStop{false};
    std::thread writer([&] {
        for (int i = 0; i < 3000; ++i) {
            // Field 7 carries i with the low byte first: the last round, 2999, is sent as B7 0B.
            const uint8_t a[] = {0x81, 0x41, 0x09, 0x03, 0x00, 0x12, 0x34, 0x02, 0x07, 0x01,
                                 uint8_t(i), uint8_t(i >> 8), 0x09, 0x00, uint8_t(i)};
            handler.iApplyPacket(a, sizeof a);
        }
        bStop = true;
    });
    std::thread reader([&] {
        while (!bStop) {
            C_DyCurStatusPtr p = table.oFind("34/1200/03");
            // The reader may run before the first packet has created the record or its field, so
            // it simply tries again.
            if (!p) continue;
            C_DyValuePtr v = p->oGetValueIfKnown(7);
            if (!v) continue;
            const int32_t n = v->iGetInt32();
            EXPECT_TRUE(n >= 0 && n < 65536) << n;
        }
    });
    std::thread saver([&] {
        while (!bStop) {
            FILE* f = std::tmpfile();
            EXPECT_TRUE(table.bSave(f));
            std::fclose(f);
        }
    });
    writer.join();
    reader.join();
    saver.join();
    EXPECT_EQ(table.oFind("34/1200/03")->oGetValue(7)->iGetInt32(), 2999);
}

}  // namespace
