/*
 * Builds small formula groups, writes them out as group files and reads them back, checking both
 * what the reader returns and the bytes at fixed positions. The file tests usually take an image
 * from sWritten, alter some bytes and pass it to bLoadMemory, or save to a temporary folder and
 * use bLoadFile. Loading unpacks the headers and comments in one block, while a formula's code is
 * fetched separately by bGetFormulaCode, so damage or a lost file can show up late. The tests
 * before these fix what the format rests on: record offsets, the order of names, and period, date
 * and time words.
 */
#include "formula/FmaGroup.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "foundation/DataSetStream.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Cuts the name at 31 bytes, one fewer than the names in a reference; all fields not set here keep
// their defaults.
TFmaHeader tHeader(const char* pszName, bool bPrivate = false) {
    TFmaHeader h;
    vCopyFmaName(h.szName, 31, pszName);
    h.cPrivate = bPrivate ? 1 : 0;
    return h;
}

// Namespace and name each take 33 bytes in the record, so a limit of 32 leaves room for the
// terminator.
TFunctionRef tRef(const char* pszNs, const char* pszName) {
    TFunctionRef r;
    vCopyFmaName(r.szNamespace, 32, pszNs);
    vCopyFmaName(r.szName, 32, pszName);
    return r;
}

std::string sWritten(CFmaGroup& g) {
    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    EXPECT_TRUE(g.bWrite(ss));
    return ss.str();
}

// A group as the builder leaves it: a public formula calling a private helper.
CFmaGroup tSampleGroup() {
    CFmaGroup g;
    g.vSetGroupName("MYGRP");
    g.vSetGroupComment("group note");
    TFmaHeader h = tHeader("MA");
    h.adDefaults[0] = 5;
    h.cMaxParam = 1;
    TFunctionRef helper = tRef("", "___0");
    helper.atArgs[0] = TNode::tParam(0);
    TFunctionRef avg = tRef("utl", "average");
    // A call node picks its reference by index: the 1 here means the second reference of the list
    // passed below, the helper. MA thus reads average(___0(p), p) with p defaulting to 5. Changing
    // the order of that list without changing the indexes would make the formula call the wrong
    // function.
    avg.atArgs[0] = TNode::tCall(kNodeCall, 0, 1);
    avg.atArgs[1] = TNode::tParam(0);
    EXPECT_TRUE(g.bAddFormula(h, {TNode::tCall(kNodeCallArgs, 0, 0)}, {avg, helper}, "moving average"));
    // The body is in postfix order, operands before the operator: the parameter, then 2, then the
    // multiplication. Called with 5, the helper yields 10.
    EXPECT_TRUE(g.bAddFormula(tHeader("___0", true),
                              {TNode::tParam(0), TNode::tNumber(2), TNode::tOperator('*')}, {}, ""));
    return g;
}

// Copies the bytes instead of casting the pointer, since the positions read, such as 43 and 47,
// are not aligned. The value is right only on a little-endian host, as the file is little-endian.
uint32_t dwU32(const std::string& s, size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}
uint16_t wU16(const std::string& s, size_t at) {
    uint16_t v;
    std::memcpy(&v, s.data() + at, 2);
    return v;
}

}  // namespace

// The records go to the file as they lie in memory, so a moved field or added padding would make
// existing files unreadable. The eight arguments of 9 bytes fill 82 to 153, which puts cBinding at
// 154.
TEST(FmaRecords, NodeAndReferenceOffsets) {
    EXPECT_EQ(offsetof(TFunctionRef, szName), 33u);
    EXPECT_EQ(offsetof(TFunctionRef, szStock), 66u);
    EXPECT_EQ(offsetof(TFunctionRef, atArgs), 82u);
    EXPECT_EQ(offsetof(TFunctionRef, cBinding), 154u);
    EXPECT_EQ(offsetof(TFunctionRef, cDay), 157u);
    EXPECT_EQ(offsetof(TFunctionRef, abYear), 159u);
    EXPECT_EQ(offsetof(TFunctionRef, cMinute), 161u);
    EXPECT_EQ(offsetof(TFmaHeader, szPetName), 33u);
    EXPECT_EQ(offsetof(TFmaHeader, cBinding), 66u);
    EXPECT_EQ(offsetof(TFmaHeader, cCondition), 70u);
    EXPECT_EQ(offsetof(TFmaHeader, adDefaults), 72u);
}

// Each variant differs from the base in a single field. Equality and order must both notice it, or
// two different calls could be taken for one reference.
TEST(FmaRecords, ReferenceEqualityCoversEveryField) {
    const TFunctionRef base = tRef("tek", "RSI");
    std::vector<TFunctionRef> variants(8, base);
    variants[0].atArgs[7] = TNode::tNumber(1);
    variants[1].cBinding = 1;
    variants[2].cPeriodKind = 2;
    variants[3].cPeriodCount = 4;
    variants[4].cDay = 1;
    variants[5].vSetYear(2006);
    variants[6].cHour = 9;
    std::strcpy(variants[7].szStock, "2330");
    for (const auto& v : variants) {
        EXPECT_FALSE(v == base);
        EXPECT_TRUE(v < base || base < v);
    }
    // Names and stock codes ignore case in both operators, so == and < agree on what counts as the
    // same reference.
    TFunctionRef same = tRef("TEK", "rsi");
    EXPECT_TRUE(same == base);
    EXPECT_FALSE(same < base || base < same);
    TFunctionRef lower = base, upper = base;
    std::strcpy(lower.szStock, "abc");
    std::strcpy(upper.szStock, "ABC");
    EXPECT_TRUE(lower == upper);
}

TEST(FmaNames, Comparison) {
    EXPECT_EQ(iCompareFmaName("MA", "ma"), 0);
    EXPECT_LT(iCompareFmaName("abc", "ABD"), 0);
    // Two Big5 names differing only in the trail byte, the second trail an ASCII letter.
    EXPECT_NE(iCompareFmaName("\xA4\x61", "\xA4\x41"), 0);
    EXPECT_GT(iCompareFmaName("\xB0\x80", "a"), 0);  // unsigned bytes
    EXPECT_NE(iCompareFmaName("Ma\xA5\xD2", "mA\xA5\xD2"), 0) << "a Big5 name compares exactly";
    EXPECT_LT(iCompareFmaName("ma", "ma\xA5\xD2"), 0);
    // Any three names order one way ("_" lies between the capitals and the
    // small letters): no cycle, and a < b exactly when b > a.
    const char* const names[] = {"B\xA5\xD2", "_\xA5\xD2", "a", "b", "_", "B", "\xA5\xD2", "\xA5\x61", "\xA5\x41",
                                 "a\xA5\xD2", "A", "Z\xA4", "z", "\xFF", ""};
    // Only the sign of the comparison has a meaning, so the results are reduced to -1, 0 or 1
    // before they are compared.
    auto sign = [](int c) { return (c > 0) - (c < 0); };
    for (const char* x : names)
        for (const char* y : names) {
            EXPECT_EQ(sign(iCompareFmaName(x, y)), -sign(iCompareFmaName(y, x))) << x << " " << y;
            for (const char* z : names)
                if (iCompareFmaName(x, y) < 0 && iCompareFmaName(y, z) < 0)
                    EXPECT_LT(iCompareFmaName(x, z), 0) << x << " < " << y << " < " << z;
        }
    TFmaHeader h;
    vCopyFmaName(h.szName, 31, std::string(40, 'x'));
    EXPECT_EQ(std::strlen(h.szName), 31u);
    // A double-byte character across the cut is dropped whole.
    vCopyFmaName(h.szName, 31, std::string(30, 'x') + "\xA4\x40");
    EXPECT_EQ(std::strlen(h.szName), 30u);
}

// Kinds are 1 for minutes, 2 for five-minute units, 3 day, 4 week and 5 month, and the count has
// to fit one byte. Minutes divisible by five use the larger unit: min15 is 3 units, and min1275 is
// 255, the highest count, while min1280 would need 256 and is refused. A missing number or a zero
// counts as 1, so plain "min" means five minutes.
TEST(FmaNames, PeriodWords) {
    struct Case { const char* word; bool ok; int kind; int count; } cases[] = {
        {"min15", true, 2, 3}, {"min7", true, 1, 7}, {"min", true, 2, 1}, {"MIN5", true, 2, 1},
        {"day0", true, 3, 1}, {"day", true, 3, 1}, {"week2", true, 4, 2}, {"month3", true, 5, 3},
        {"min1275", true, 2, 255}, {"day256", false, 0, 0}, {"min1280", false, 0, 0},
        {"hour", false, 0, 0}, {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        uint8_t k = 0, n = 0;
        std::string err;
        EXPECT_EQ(bParsePeriodWord(c.word, k, n, err), c.ok) << c.word;
        if (c.ok) {
            EXPECT_EQ(k, c.kind) << c.word;
            EXPECT_EQ(n, c.count) << c.word;
        } else {
            // The message quotes the word as typed, and an empty word leaves the brackets empty.
            EXPECT_EQ(err, "[ " + std::string(c.word) + " ]這個時間區間不合法");
        }
    }
}

// A short year is counted from 1911, so 95 becomes 2006; a year written in full is taken as it
// stands, and 1899 is refused. Month 13, day 32 and a missing day are refused as well.
TEST(FmaNames, DatesAndTimes) {
    struct Case { const char* text; bool ok; int y, m, d; } dates[] = {
        {"95/7/1", true, 2006, 7, 1}, {"2006/7/1", true, 2006, 7, 1}, {"2006/13/1", false, 0, 0, 0},
        {"1899/1/1", false, 0, 0, 0}, {"2006/1/32", false, 0, 0, 0}, {"2006/1", false, 0, 0, 0},
    };
    for (const auto& c : dates) {
        int y = 0, m = 0, d = 0;
        std::string err;
        ASSERT_EQ(bParseFmaDate(c.text, y, m, d, err), c.ok) << c.text;
        // Packs year, month and day into one number, such as 20060701, so that one comparison
        // covers all three.
        if (c.ok) EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
        else EXPECT_EQ(err, "[ " + std::string(c.text) + " ]這個日期不合法");
    }
    int h = 0, mi = 0;
    std::string err;
    // 23:59 is the last time accepted. Hours and minutes are checked separately, so both 24:00 and
    // 12:60 fail.
    EXPECT_TRUE(bParseFmaTime("9:30", h, mi, err));
    EXPECT_EQ(h * 60 + mi, 570);
    EXPECT_TRUE(bParseFmaTime("23:59", h, mi, err));
    EXPECT_FALSE(bParseFmaTime("24:00", h, mi, err));
    EXPECT_EQ(err, "[ 24:00 ]這個時間不合法");
    EXPECT_FALSE(bParseFmaTime("12:60", h, mi, err));
}

// Checks the written bytes first and then reads the same image back, so a mistake made alike in
// writer and reader cannot cancel out.
TEST(FmaGroupFile, RoundTripKeepsFormulasCommentsAndLazyBlocks) {
    CFmaGroup g = tSampleGroup();
    const std::string bytes = sWritten(g);
    // Layout header: length, kind 3, six entries.
    EXPECT_EQ(dwU32(bytes, 0), bytes.size());
    EXPECT_EQ(wU16(bytes, 4), 3);
    EXPECT_EQ(static_cast<uint8_t>(bytes[6]), 6);
    // Six entries of three 16-bit words start at byte 7: entry number, record size, record count.
    // They cover the group header, formula headers, index, nodes, references and comments. Nodes
    // and references have a count of 0 here, as they are stored per formula.
    const uint16_t expected[6][3] = {{0, 297, 1}, {1, 136, 2}, {2, 16, 2}, {3, 9, 0}, {4, 163, 0}};
    for (int k = 0; k < 5; ++k)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(wU16(bytes, 7 + 6 * k + 2 * j), expected[k][j]);
    // Entry 5 starts at 7 + 5 * 6 = 37, and its third word, at 41, is the length of the comments
    // in bytes.
    const uint16_t L = wU16(bytes, 7 + 30 + 4);
    // Block A inflates to the header block, the headers and the comments.
    const uint32_t C = dwU32(bytes, 43), P = dwU32(bytes, 47);
    // The packed size is at 43, the unpacked size at 47 and the packed data at 51. Unpacked, the
    // block is one group header of 297 bytes, two formula headers of 136, and the comments.
    EXPECT_EQ(P, 297u + 136u * 2 + L);
    std::string plain(P, '\0');
    // For zlib this is both input and output: the room in the buffer on entry, the bytes written
    // on return.
    uLongf n = P;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &n,
                         reinterpret_cast<const Bytef*>(bytes.data() + 51), C), Z_OK);
    EXPECT_EQ(std::string(plain.data()), "MYGRP");

    CFmaGroup r;
    ASSERT_TRUE(r.bLoadMemory(bytes));
    EXPECT_EQ(r.sGetComment(), "group note");
    std::vector<CFmaGroup::TListed> list;
    ASSERT_TRUE(r.bListPublicFormulas(list));
    // The private helper is left out of the list, yet its code can still be fetched by name below,
    // as a caller of MA needs it.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].tHeader.szName, "MA");
    EXPECT_EQ(list[0].sComment, "moving average");
    EXPECT_EQ(list[0].tHeader.adDefaults[0], 5);
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    ASSERT_TRUE(r.bGetFormulaCode("___0", nodes, refs));
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[1].dNumber(), 2);
    EXPECT_TRUE(nodes[2] == TNode::tOperator('*'));
    ASSERT_TRUE(r.bGetFormulaCode("ma", nodes, refs));
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_STREQ(refs[0].szName, "average");
    EXPECT_TRUE(refs[0].atArgs[1] == TNode::tParam(0));
    TFmaGroupHeader gh;
    EXPECT_TRUE(r.bGetHeader(gh));
}

// A group compiled from its source (the compiler drives the builder's
// actions): a public formula calling utl and tek with an expression
// argument, which becomes the private helper "___0", and comments. Saved as
// a group file and read back, the group header is the same to the byte, the
// comments and the public list are kept, and the helper's code is loaded
// only when asked for.
TEST(FmaGroupFile, ACompiledGroupRoundTripsThroughItsFile) {
    // The argument stk.c*2 is an expression, so the compiler moves it to ___0. X therefore refers
    // to the helper, utl.average and tek.RSI, but not to stk.c.
    NPlatform::MyCompiler c;
    c.vOpenText("#GroupName=\"HEAD\"\r\n#GroupComment=\"group note\"\r\n#public:\r\n"
                "#Comment=\"fast over slow\"\r\nX=utl.average(stk.c*2,5)>tek.RSI(6);\r\n");
    ASSERT_TRUE(c.bRun());
    CFmaGroup& g = c.rBuilder().rGroup();
    const C_TempFolder dir;
    const std::string path = dir.sAt("HEAD.FMA");
    ASSERT_TRUE(g.bSaveFile(path));
    CFmaGroup r;
    ASSERT_TRUE(r.bLoadFile(path));
    EXPECT_EQ(r.sGetComment(), "group note");
    std::vector<CFmaGroup::TListed> list;
    ASSERT_TRUE(r.bListPublicFormulas(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_STREQ(list[0].tHeader.szName, "X");
    EXPECT_EQ(list[0].sComment, "fast over slow");
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    ASSERT_TRUE(r.bGetFormulaCode("X", nodes, refs));
    std::vector<std::string> vCalled;
    for (const TFunctionRef& f : refs) vCalled.push_back(std::string(f.szNamespace) + "." + f.szName);
    // Sorted because the order in which the compiler lists the references is not what is tested.
    std::sort(vCalled.begin(), vCalled.end());
    EXPECT_EQ(vCalled, (std::vector<std::string>{".___0", "tek.RSI", "utl.average"}));
    // The helper's block is read from the file when asked for, and equals
    // what was compiled.
    std::vector<TNode> vHelper, vCompiled;
    std::vector<TFunctionRef> vIgnored;
    ASSERT_TRUE(g.bGetFormulaCode("___0", vCompiled, vIgnored));
    // With the file gone the helper cannot be fetched, which proves that loading did not read it.
    // Once the file is back the same call succeeds, so a failed fetch is not remembered.
    std::remove(path.c_str());
    EXPECT_FALSE(r.bGetFormulaCode("___0", vHelper, vIgnored));
    ASSERT_TRUE(g.bSaveFile(path));
    ASSERT_TRUE(r.bGetFormulaCode("___0", vHelper, vIgnored));
    ASSERT_EQ(vHelper.size(), vCompiled.size());
    for (size_t i = 0; i < vHelper.size(); ++i) EXPECT_TRUE(vHelper[i] == vCompiled[i]) << i;
    std::remove(path.c_str());
    // Written again by the group read back, the header is the same to the byte.
    TFmaGroupHeader a, b;
    ASSERT_TRUE(r.bGetHeader(a));
    EXPECT_STREQ(reinterpret_cast<const char*>(&a), "HEAD");
    const std::string path2 = dir.sAt("AGAIN.FMA");
    // The first file has been removed by now, but r fetched the code of both its formulas while it
    // existed and can write them from memory.
    ASSERT_TRUE(r.bSaveFile(path2));
    CFmaGroup r2;
    ASSERT_TRUE(r2.bLoadFile(path2));
    ASSERT_TRUE(r2.bGetHeader(b));
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    std::remove(path2.c_str());
}

TEST(FmaGroupFile, FileRoundTripLoadsBlocksFromThePath) {
    const C_TempFolder dir;
    const std::string path = dir.sAt("MYGRP.FMA");
    CFmaGroup g = tSampleGroup();
    ASSERT_TRUE(g.bSaveFile(path));
    CFmaGroup r;
    ASSERT_TRUE(r.bLoadFile(path));
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    EXPECT_TRUE(r.bGetFormulaCode("MA", nodes, refs));
    EXPECT_EQ(refs.size(), 2u);
    std::remove(path.c_str());
    // With the file gone the block cannot be loaded and nothing is made up.
    EXPECT_FALSE(r.bGetFormulaCode("___0", nodes, refs));
}

// An empty group is valid: the list call returns true with no entries, so false is left to mean a
// failure.
TEST(FmaGroupFile, EmptyGroupRoundTrips) {
    CFmaGroup g;
    g.vSetGroupName("EMPTY");
    const std::string bytes = sWritten(g);
    CFmaGroup r;
    ASSERT_TRUE(r.bLoadMemory(bytes));
    EXPECT_EQ(r.uFormulaCount(), 0u);
    std::vector<CFmaGroup::TListed> list;
    EXPECT_TRUE(r.bListPublicFormulas(list));
    EXPECT_TRUE(list.empty());
}

// Bytes 33-296 of the group header, which this reader does not interpret,
// are written back as they were read.
TEST(FmaGroupFile, GroupHeaderBytesItDoesNotReadAreWrittenBack) {
    CFmaGroup g;
    g.vSetGroupName("KEEP");
    const std::string bytes = sWritten(g);
    // An empty group is the layout header and block A only.
    const uint32_t C = dwU32(bytes, 43), P = dwU32(bytes, 47);
    // Without formulas there is no index and no code block, so the unpacked block can be changed
    // and repacked without moving anything behind it.
    ASSERT_EQ(bytes.size(), 51u + C);
    std::string plain(P, '\0');
    uLongf n = P;
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &n, reinterpret_cast<const Bytef*>(bytes.data() + 51), C),
              Z_OK);
    // Neighbouring bytes differ and the pattern repeats only after 256, so bytes that were
    // shifted, zeroed or dropped would show in the comparison.
    for (size_t i = 33; i < 297; ++i) plain[i] = static_cast<char>(i * 7 + 1);
    std::string packed(compressBound(P), '\0');
    uLongf m = packed.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &m, reinterpret_cast<const Bytef*>(plain.data()), P, 9),
              Z_OK);
    packed.resize(m);
    std::string file = bytes.substr(0, 43);
    // The new data packs to another size, so the total in the first four bytes and the packed size
    // have to be worked out again; otherwise the image would be refused for its length.
    const uint32_t total = static_cast<uint32_t>(51 + m), cm = static_cast<uint32_t>(m);
    std::memcpy(file.data(), &total, 4);
    file.append(reinterpret_cast<const char*>(&cm), 4).append(reinterpret_cast<const char*>(&P), 4).append(packed);
    CFmaGroup r;
    ASSERT_TRUE(r.bLoadMemory(file));
    TFmaGroupHeader h;
    ASSERT_TRUE(r.bGetHeader(h));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h), sizeof h), plain.substr(0, 297));
    const std::string again = sWritten(r);
    std::string back(dwU32(again, 47), '\0');
    uLongf k = back.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &k, reinterpret_cast<const Bytef*>(again.data() + 51),
                         dwU32(again, 43)),
              Z_OK);
    // Compares the whole unpacked block, while the check on h above covers only the header the
    // reader hands out.
    EXPECT_EQ(back, plain);
}

// Names ignore case, so "ma" is taken by MA. The refused call adds nothing.
TEST(FmaGroupFile, DuplicateNameRefused) {
    CFmaGroup g = tSampleGroup();
    EXPECT_FALSE(g.bAddFormula(tHeader("ma"), {}, {}, ""));
    EXPECT_EQ(g.uFormulaCount(), 2u);
}

// Damaged files are refused whole and leave a loaded group as it was.
TEST(FmaGroupFile, DamagedFilesRefused) {
    CFmaGroup g = tSampleGroup();
    const std::string good = sWritten(g);
    // Each case breaks one rule: the stored length must equal the image's size, the kind must be
    // 3, and 30 bytes do not even hold the 43-byte layout header. The two counts, at 17 and 23,
    // are both set to 9 so that they still agree with each other, and only the size of the
    // unpacked block gives them away. The last edits hit the unpacked size and the packed data.
    struct Case { const char* what; std::string bytes; } cases[] = {
        {"length", good + "x"},
        {"kind", [&] { std::string b = good; b[4] = 4; return b; }()},
        {"short", good.substr(0, 30)},
        {"header count beyond block", [&] { std::string b = good; b[7 + 6 + 4] = 9; b[7 + 12 + 4] = 9; return b; }()},
        {"plain size", [&] { std::string b = good; b[47] ^= 1; return b; }()},
        {"packed bytes", [&] { std::string b = good; b[55] ^= 0x55; return b; }()},
        {"empty", std::string()},
    };
    for (const auto& c : cases) {
        CFmaGroup r;
        EXPECT_FALSE(r.bLoadMemory(c.bytes)) << c.what;
        EXPECT_FALSE(r.bIsLoaded()) << c.what;
    }
    // The second load fails on an image cut within the packed block. The formulas and code from
    // the first load must still be there, so new data may replace the old only after it has passed
    // all checks.
    CFmaGroup r;
    ASSERT_TRUE(r.bLoadMemory(good));
    EXPECT_FALSE(r.bLoadMemory(good.substr(0, 60)));
    EXPECT_EQ(r.uFormulaCount(), 2u);
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    EXPECT_TRUE(r.bGetFormulaCode("MA", nodes, refs));
}

TEST(FmaGroupFile, DamagedFormulaBlockFailsOnlyThatFormula) {
    CFmaGroup g = tSampleGroup();
    std::string bytes = sWritten(g);
    const uint32_t C = dwU32(bytes, 43);
    // The index follows the packed block, 16 bytes for each formula in the order they were added,
    // beginning with the block's position from the start of the file. Entry 1 is the helper.
    const size_t index = 51 + C;
    const uint32_t off1 = dwU32(bytes, index + 16);
    // Loading does not look into the code blocks, so the image is still accepted and the damage
    // shows only when this formula's code is asked for.
    bytes[off1 + 2] ^= 0x33;
    CFmaGroup r;
    ASSERT_TRUE(r.bLoadMemory(bytes));
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    EXPECT_TRUE(r.bGetFormulaCode("MA", nodes, refs));
    EXPECT_FALSE(r.bGetFormulaCode("___0", nodes, refs));
}

// A writer with larger records: the reader keeps the first bytes of each.
TEST(FmaGroupFile, LargerRecordSizesKeepTheirFirstBytes) {
    std::ifstream f(std::string(TQ_FORMULA_TESTDATA) + "/WIDE.FMA", std::ios::binary);
    ASSERT_TRUE(f);
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    CFmaGroup r;
    ASSERT_TRUE(r.bLoadMemory(bytes));
    EXPECT_EQ(r.sGetComment(), "wide");
    TFmaHeader h;
    ASSERT_TRUE(r.bGetFormulaHeader("F", h));
    EXPECT_EQ(h.cPeriodKind, 3);
    EXPECT_EQ(h.adDefaults[7], 8);
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    ASSERT_TRUE(r.bGetFormulaCode("F", nodes, refs));
    // The second node shows that the reader steps by the size stored in the file: with its own
    // smaller size it would land inside the first record.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].dNumber(), 1.5);
    EXPECT_TRUE(nodes[1] == TNode::tCall(kNodeCall, 0, 0));
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_STREQ(refs[0].szName, "c");
    // A field close to the end of the known part, so a record cut short would be noticed.
    EXPECT_EQ(refs[0].cHour, 9);
}

TEST(FmaNodeArchive, RoundTripAndBadTag) {
    std::stringstream ss;
    vWriteNodeArchive(ss, {TNode::tNumber(3), TNode::tOperator(kOpAnd)});
    std::vector<TNode> nodes;
    vReadNodeArchive(ss, nodes);
    ASSERT_TRUE(ss);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_TRUE(nodes[1] == TNode::tOperator(kOpAnd));
    std::stringstream bad;
    // The tag is wrong but the count of 0 after it is valid, so only the tag can cause the
    // failure. The reader returns nothing and reports it through the stream, which callers have to
    // test.
    vWritePackedString(bad, "Expx");
    WriteCompactInt(bad, 0);
    vReadNodeArchive(bad, nodes);
    EXPECT_TRUE(bad.fail());
}
