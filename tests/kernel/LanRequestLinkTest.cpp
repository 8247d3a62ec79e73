/*
 * Checks that attaching fills the shared table of request functions, that keys matching no
 * commodity queue nothing, and that detaching empties the table.
 */
#include "feed/LanLink.h"
#include "feed/LanRequest.h"
#include "feed/TickReqManger.h"
#include "kernel/LanRequestLink.h"

#include <gtest/gtest.h>

namespace {

TEST(LanRequestLink, KernelsServeWhatNeedsThemAndNothingUnresolved) {
    T_LanRequestServices& t = rLanRequestServices();
    vAttachLanRequests(true);
    ASSERT_TRUE(t.fnContractBackFill && t.fnReaderBackFill && t.fnTickDataBackFill && t.fnRegisterPush);
    // A key text that names no commodity is dropped, and nothing is queued.
    EXPECT_FALSE(t.fnTickDataBackFill("not a key", "當日TICK", "0,10", "正常回補"));
    const uint8_t abyUnknown[11] = {0x07, 0x77, 0x00, 0x55};
    t.fnContractBackFill(abyUnknown, true, false, false);
    EXPECT_TRUE(rTickReqManger().vFirstList().empty());
    // The table is shared by the whole process, so it is emptied again here and later tests find
    // no functions attached.
    vAttachLanRequests(false);
    EXPECT_FALSE(t.fnContractBackFill || t.fnTickDataBackFill || t.fnRegisterPush);
}

}  // namespace
