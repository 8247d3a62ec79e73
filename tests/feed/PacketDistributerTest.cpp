/*
 * Checks which named channels a feed packet is delivered to, and in what form. A table pairs each
 * packet with its full set of expected deliveries; the parameterized test sends one packet per row
 * and compares everything the probe collected, so a stray delivery fails as surely as a missing
 * one. The first byte picks the route, and for some packets a later byte or word, the length or a
 * setting decides further. Two plain tests cover empty input and the reading of the settings.
 */
#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "foundation/IniFile.h"

#include "ChannelProbe.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Takes packets whose first byte has no route of its own, and also 'P' packets with 0 in byte 3.
const std::string kDefault = "接收TS的封包 市場別(0)";

struct T_Route {
    const char* pszCase;
    T_Bytes packet;
    // Expected deliveries; a channel absent here must receive nothing.
    std::map<std::string, std::vector<T_Bytes>> mExpected;
    // Left out, the settings are the defaults. The braces in the rows fill the 5F3 flag first and
    // the 003 flag second.
    T_DistributeSettings tSettings = {};
};

// Taking int lets a row mix characters and values such as 0xFD without a narrowing error; each is
// cut to one byte.
T_Bytes bytes(std::initializer_list<int> l) {
    T_Bytes v;
    for (int i : l) v.push_back(uint8_t(i));
    return v;
}
// The packet without its first n bytes, for channels that get it stripped. n must not exceed the
// size.
T_Bytes rest(const T_Bytes& v, size_t n) { return T_Bytes(v.begin() + long(n), v.end()); }

std::vector<T_Route> routes() {
    // A 'Z' packet goes whole to eight channels, but only at exactly 8 bytes; the 7 and 9 byte
    // rows expect nothing.
    const T_Bytes z8 = bytes({'Z', 1, 2, 3, 4, 5, 6, 7});
    // Bytes 2 and 3 form a little-endian word: F3 05 is 0x05F3 and selects Channel#5F3. Only the
    // leading '!' is removed. At least 5 bytes are needed, so a 4-byte packet is dropped even with
    // a known word.
    const T_Bytes bang5F3 = bytes({'!', 9, 0xF3, 0x05, 0x11});
    const T_Bytes bang003 = bytes({'!', 9, 0x03, 0x00, 0x22});
    // The word is again at bytes 2 and 3, 30 06 being 0x0630, but here 4 bytes suffice, as
    // eight400 shows. An unlisted word such as 0x0631 is dropped.
    const T_Bytes eight630 = bytes({'8', 1, 0x30, 0x06, 0x44});
    const T_Bytes eight400 = bytes({'8', 1, 0x00, 0x04});
    // The word sits one byte earlier, at bytes 1 and 2: FD C6 is 0xC6FD for Channel#941 and FE C6
    // is 0xC6FE for Channel#942. Three bytes are stripped, leaving AA BB here.
    const T_Bytes bar941 = bytes({'|', 0xFD, 0xC6, 0xAA, 0xBB});
    const T_Bytes bar942 = bytes({'|', 0xFE, 0xC6, 0xCC});
    // Any other word sends the packet whole to both the option and the RI channel, unlike '!' and
    // '8', where an unknown word means a drop.
    const T_Bytes barOther = bytes({'|', 0x01, 0x02, 0x03});
    const T_Bytes star = bytes({'*', 1});
    const T_Bytes o = bytes({'O', 5}), fd = bytes({0xFD, 6});
    // For 'P' the market is read from byte 3, so 3 bytes are too few. Values 0, 1 and 2 pick three
    // different channels and 3 picks none; the letters below share channels with packets that
    // start with the same letter.
    const T_Bytes p0 = bytes({'P', 1, 2, 0}), p1 = bytes({'P', 1, 2, 1}), p2 = bytes({'P', 1, 2, 2});
    const T_Bytes pp = bytes({'P', 1, 2, 'p'}), pU = bytes({'P', 1, 2, '_'}), pa = bytes({'P', 1, 2, 'a'});
    const T_Bytes pm = bytes({'P', 1, 2, 'm'});
    const T_Bytes s = bytes({'S', 1}), fb = bytes({0xFB}), fc = bytes({0xFC, 2});
    const T_Bytes u = bytes({'_', 1}), a = bytes({'a'}), m = bytes({'m', 3}), p = bytes({'p', 4});
    const T_Bytes tilde = bytes({'~', 1}), del = bytes({0x7F, 2});
    // 0x20 lies just below '!' and 0xFE just above 0xFD, the two ends of the routed first bytes.
    // 0xE0 lies between them but has no route, so it too falls to the default channel.
    const T_Bytes low = bytes({0x20, 1}), high = bytes({0xFE, 1}), seq = bytes({0xE0, 7, 0});
    std::vector<T_Route> v = {
        {"bang4Dropped", bytes({'!', 9, 0x03, 0x00}), {}},
        {"bang5F3Rest", bang5F3, {{"Channel#5F3", {rest(bang5F3, 1)}}}},
        {"bang5F3NotSent", bang5F3, {}, {true, false}},
        {"bang003Rest", bang003, {{"Channel#003", {rest(bang003, 1)}}}},
        {"bang003NotSent", bang003, {}, {false, true}},
        {"bangOtherWord", bytes({'!', 9, 0x04, 0x00, 0}), {}},
        {"starWhole", star, {{"OptionKernelPacket", {star}}}},
        {"eight3Dropped", bytes({'8', 1, 0x30}), {}},
        {"eight630Rest", eight630, {{"Channel#630", {rest(eight630, 1)}}}},
        {"eight400Rest", eight400, {{"Channel#400", {rest(eight400, 1)}}}},
        {"eight631Dropped", bytes({'8', 1, 0x31, 0x06}), {}},
        {"legacyOnlyE", bytes({'E', 1}), {}},
        {"legacyOnlyY", bytes({'Y', 1}), {}},
        {"legacyOnlyCaret", bytes({'^', 1}), {}},
        {"legacyOnlyF", bytes({'f', 1}), {}},
        {"legacyOnlyG", bytes({'g', 1}), {}},
        {"legacyOnlyZ", bytes({'z', 1}), {}},
        {"oToStockB", o, {{"KernelStockBPacket", {o}}}},
        {"fdToStockB", fd, {{"KernelStockBPacket", {fd}}}},
        {"p3Dropped", bytes({'P', 1, 2}), {}},
        {"pByte3Zero", p0, {{kDefault, {p0}}}},
        {"pByte3One", p1, {{"KernelStockBPacket", {p1}}}},
        {"pByte3Two", p2, {{"KernelStockCPacket", {p2}}}},
        {"pByte3Three", bytes({'P', 1, 2, 3}), {}},
        {"pByte3P", pp, {{"OCSKernelPacket", {pp}}}},
        {"pByte3Underscore", pU, {{"TUKernelPacket", {pU}}}},
        {"pByte3A", pa, {{"TUKernelPacket", {pa}}}},
        {"pByte3M", pm, {{"TUKernelPacket", {pm}}}},
        {"sToStockC", s, {{"KernelStockCPacket", {s}}}},
        {"fbToStockC", fb, {{"KernelStockCPacket", {fb}}}},
        {"fcToStockC", fc, {{"KernelStockCPacket", {fc}}}},
        {"z8Everywhere",
         z8,
         {{"OptionKernelPacket", {z8}},
          {"RIKernelPacket", {z8}},
          {"TUKernelPacket", {z8}},
          {"IDXKernelPacket", {z8}},
          {"KernelStockBPacket", {z8}},
          {"KernelStockCPacket", {z8}},
          {"OCSKernelPacket", {z8}},
          {kDefault, {z8}}}},
        {"z7Dropped", bytes({'Z', 1, 2, 3, 4, 5, 6}), {}},
        {"z9Dropped", bytes({'Z', 1, 2, 3, 4, 5, 6, 7, 8}), {}},
        {"underscoreToTU", u, {{"TUKernelPacket", {u}}}},
        {"aToTU", a, {{"TUKernelPacket", {a}}}},
        {"mToTU", m, {{"TUKernelPacket", {m}}}},
        {"pToOCS", p, {{"OCSKernelPacket", {p}}}},
        {"bar2Dropped", bytes({'|', 0xFD}), {}},
        {"barC6FDWithoutThree", bar941, {{"Channel#941", {rest(bar941, 3)}}}},
        {"barC6FEWithoutThree", bar942, {{"Channel#942", {rest(bar942, 3)}}}},
        {"barOtherOptionsThenFutures", barOther, {{"OptionKernelPacket", {barOther}}, {"RIKernelPacket", {barOther}}}},
        {"tildeToIDX", tilde, {{"IDXKernelPacket", {tilde}}}},
        {"delToIDX", del, {{"IDXKernelPacket", {del}}}},
        {"belowBangDefault", low, {{kDefault, {low}}}},
        {"aboveFDDefault", high, {{kDefault, {high}}}},
        {"sequenceItemDefault", seq, {{kDefault, {seq}}}},
    };
    return v;
}

class RoutingTable : public ::testing::TestWithParam<T_Route> {};

TEST_P(RoutingTable, DeliversToExactlyTheListedChannels) {
    const T_Route& r = GetParam();
    C_PacketChannels channels;
    C_PacketDistributer distributer(channels, r.tSettings);
    // The probe must exist before the packet is distributed, as it is what receives the
    // deliveries.
    C_ChannelProbe probe;
    distributer.vDistributePacket(r.packet.data(), int(r.packet.size()));
    EXPECT_EQ(probe.mTake(), r.mExpected);
}

// The case text becomes part of the test's name, so it must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Rows, RoutingTable, ::testing::ValuesIn(routes()),
                         [](const auto& info) { return std::string(info.param.pszCase); });

TEST(PacketDistributer, EmptyOrNullPacketGoesNowhere) {
    C_PacketChannels channels;
    C_PacketDistributer distributer(channels);
    C_ChannelProbe probe;
    const uint8_t b = 'Z';
    // A valid pointer with length 0, then a null pointer with length 5: either one alone must stop
    // the packet before its first byte is read.
    distributer.vDistributePacket(&b, 0);
    distributer.vDistributePacket(nullptr, 5);
    EXPECT_TRUE(probe.mTake().empty());
}

TEST(PacketDistributer, SettingsReadYesInEitherCase) {
    struct T_Case {
        const char* pszSection;
        const char* psz5F3;
        const char* psz003;
        bool b5F3, b003;
    };
    // Both "yes" and "Y" switch a flag on, while "N", "n", an empty and a null value leave it off.
    // The last case has "Y" for both keys but in another section, so neither counts.
    for (const T_Case& c : {T_Case{"SYSTEM", "yes", "N", true, false}, T_Case{"SYSTEM", "n", "Y", false, true},
                            T_Case{"SYSTEM", "", nullptr, false, false}, T_Case{"OTHER", "Y", "Y", false, false}}) {
        // A new object for each case keeps values from one case out of the next.
        C_IniFile ini(nullptr);
        ini.bSetValue("NOTSEND_0x5F3", c.psz5F3, c.pszSection);
        ini.bSetValue("NOTSEND_0x003", c.psz003, c.pszSection);
        T_DistributeSettings t = T_DistributeSettings::oRead(ini);
        EXPECT_EQ(t.bNotSend5F3, c.b5F3) << c.pszSection << c.psz5F3;
        EXPECT_EQ(t.bNotSend003, c.b003) << c.pszSection << c.psz5F3;
    }
}

}  // namespace
