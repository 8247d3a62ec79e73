/*
 * Checks how contract names are formed and how a reader takes fields out of raw records, then how
 * the sector status object combines two such readers. Records are filled at fixed byte offsets
 * through a fake link; a reader binds a key to its record, reads live from it and keeps a baseline
 * against which bHasValue compares. The baseline moves on vRefresh, except for index records,
 * where asking moves it. Changing a record after binding is therefore enough to test both the
 * values and the change reports.
 */
#include "kernel/CurValueReader.h"
#include "kernel/WeightKindCurStatus.h"

#include "support/FakeRecordLink.h"

#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {

TEST(ContractNames, MonthsNearAndFar) {
    // The month byte holds the year digit in its high half and the month in its low half: 0x43 is
    // year 4, month 3, whose letter is H. The new form leaves the year out. 0xFF and 0xFE are the
    // near and far contracts, a year half above 9 becomes a blank as in 0xA3, and 0 adds nothing.
    struct T_Case {
        uint8_t byMonth;
        bool bNew;
        const char *pszCode, *pszName;
    };
    for (const T_Case& c : {T_Case{0x43, false, "TXFH4", "台指4-03"}, T_Case{0x43, true, "TXFH", "台指03"},
                            T_Case{0xFF, false, "TXF@N", "台指近"}, T_Case{0xFF, true, "TXFA", "台指近"},
                            T_Case{0xFE, false, "TXF@F", "台指遠"}, T_Case{0xFE, true, "TXFB", "台指遠"},
                            T_Case{0xA3, false, "TXFH ", "台指 -03"}, T_Case{0x4D, false, "TXF 4", "台指4"},
                            T_Case{0x00, false, "TXF", "台指"}}) {
        // The function changes both strings in place, so each case starts from fresh ones.
        std::string sCode = "TXF", sName = "台指";
        vBuildContractName(c.byMonth, sCode, sName, c.bNew);
        EXPECT_EQ(sCode, c.pszCode) << int(c.byMonth) << c.bNew;
        EXPECT_EQ(sName, c.pszName) << int(c.byMonth) << c.bNew;
    }
    std::string sEmpty, sName = "x";
    vBuildContractName(0x43, sEmpty, sName, false);
    EXPECT_EQ(sEmpty, "") << "an empty code stays empty";
}

TEST(CurValueReader, OldKindFieldPositions) {
    C_FakeLink link;
    T_Record& r0 = link.rKind(0, 2330);
    vPutText(r0, 0, "2330");
    vPutText(r0, 10, "台積");
    vPutText(r0, 39, "台積電");
    // The low three bits are the count and bit 3 marks it as valid: 0x0B is 8 + 3. The kind 4
    // record leaves this byte unset, and its field 98 reads 2.
    r0[30] = 0x0B;  // decimals 3, valid
    vPut32(r0, 62 + 0, 111);
    vPut32(r0, 62 + 68, 118);
    vPut32(r0, 62 + 76, 121);
    vPut32(r0, 62 + 80, 122);
    r0[62 + 84] = 200;
    T_Record& r4 = link.rKind(4, 9);
    r4[62 + 76] = 41;
    // Field positions depend on the kind and need not be aligned: here field 41 is one byte and
    // the 32-bit field 42 starts right after it.
    vPut32(r4, 62 + 77, 4242);
    vPut32(r4, 62 + 193, 7171);
    T_Record& r112 = link.rKind(112, 8);
    vPut16(r112, 62 + 62, 9494);
    struct T_Case {
        uint16_t wKind, wCode;
        int32_t iField, iValue;
    };
    for (const T_Case& c : {T_Case{0, 2330, 1, 111}, T_Case{0, 2330, 18, 118}, T_Case{0, 2330, 21, 121},
                            T_Case{0, 2330, 22, 122}, T_Case{0, 2330, 23, 200}, T_Case{0, 2330, 26, 0},
                            T_Case{0, 2330, 98, 3}, T_Case{4, 9, 41, 41}, T_Case{4, 9, 42, 4242},
                            T_Case{4, 9, 71, 7171}, T_Case{4, 9, 98, 2}, T_Case{112, 8, 94, 9494}}) {
        C_CurValueReader v;
        const T_StockInfoKeys k = tOld(c.wKind, c.wCode);
        ASSERT_TRUE(v.bBind(&k, &link)) << c.wKind;
        EXPECT_EQ(v.lGetValue(c.iField), c.iValue) << c.wKind << " field " << c.iField;
    }
    C_CurValueReader v;
    const T_StockInfoKeys k = tOld(0, 2330);
    ASSERT_TRUE(v.bBind(&k, &link));
    EXPECT_EQ(v.sGetCode(), "2330");
    EXPECT_EQ(v.sGetName(), "台積電") << "the long name first";
    EXPECT_FALSE(v.bHasValue(1));
    // The record is changed in place; the bound reader sees this without binding again.
    vPut32(r0, 62, 112);
    EXPECT_TRUE(v.bHasValue(1));
    EXPECT_TRUE(v.bHasValue(1)) << "other kinds keep their baseline until a refresh";
    v.vRefresh();
    EXPECT_FALSE(v.bHasValue(1));

    const T_StockInfoKeys k7 = tOld(7, 1);
    // The record exists, so the refusal comes from the kind word and not from a failed load.
    link.rKind(7, 1);
    EXPECT_FALSE(C_CurValueReader().bBind(&k7, &link)) << "kind word 7 has no copy";
    const T_StockInfoKeys kMissing = tOld(0, 9999);
    EXPECT_FALSE(C_CurValueReader().bBind(&kMissing, &link)) << "no record: the first load fails";
    const T_StockInfoKeys kEmpty;
    C_CurValueReader e;
    ASSERT_TRUE(e.bBind(&kEmpty, &link)) << "an empty key binds";
    EXPECT_EQ(e.iType(), RT_EMPTY);
    EXPECT_EQ(e.lGetValue(1), 0);
    EXPECT_FALSE(e.bHasValue(1));
    EXPECT_FALSE(C_CurValueReader().bBind(&k, nullptr));
}

TEST(CurValueReader, IndexRecordsReportEachChangeOnce) {
    C_FakeLink link;
    // Index records are looked up by identity and query number, joined with "#", and not by the
    // key alone.
    T_Record& r = link.m_mByCode["M_0103#2"];
    r.assign(300, 0);
    vPut16(r, 20, 1);
    vPut16(r, 22, 95);
    vPut16(r, 60, 77);
    // Columns are four bytes each, column 2 at 24 and column 5 at 36 past the start of the values.
    // Column 0 is apart from them, a 16-bit value at offset 60.
    vPut32(r, 62 + 24, 5000);
    T_ReaderQuery q;
    std::strcpy(q.szId, "M_0103");
    q.iQuery = 2;
    const T_StockInfoKeys k = tOld(95, 1);
    C_CurValueReader v;
    ASSERT_TRUE(v.bSetKey(&k, &q, &link));
    EXPECT_EQ(v.lGetValue(2), 5000);
    EXPECT_EQ(v.lGetValue(0), 77);
    vPut32(r, 62 + 24, 5010);
    EXPECT_TRUE(v.bHasValue(2));
    EXPECT_FALSE(v.bHasValue(2)) << "reported once";
    // Without a query the record cannot be named, so the key alone does not bind.
    EXPECT_FALSE(C_CurValueReader().bSetKey(&k, nullptr, &link));
    C_CurValueReader copy(v);
    EXPECT_EQ(copy.lGetValue(2), 5010) << "a copy binds afresh with the query";
}

TEST(CurValueReader, FuturesAndOptionsWithTheirProduct) {
    C_FakeLink link;
    T_StockInfoKeys kFut;
    kFut.vSetNew(0x02, 0x0100, 0x43);
    T_Record& f = link.rNew(link.m_mFutures, kFut);
    // Futures fields start at byte 9, and field 1 is a single byte, so field 2 begins at 10.
    f[9] = 5;                  // field 1
    vPut32(f, 9 + 1, 17000);   // field 2
    vPut16(f, 9 + 165, 43);    // field 43
    f[187] = 0x09;             // one decimal, valid
    vPut32(f, 188, 48);
    vPutText(f, 192, "TXF");
    vPutText(f, 203, "台指");
    f[221] = 12;
    f[222] = 16;
    C_CurValueReader v;
    ASSERT_TRUE(v.bBind(&kFut, &link));
    EXPECT_EQ(v.iType(), RT_FUTURES);
    EXPECT_EQ(v.sGetCode(), "TXFH4");
    EXPECT_EQ(v.sGetName(), "台指4-03");
    struct T_Case {
        int32_t iField, iValue;
    };
    for (const T_Case& c : {T_Case{1, 5}, T_Case{2, 17000}, T_Case{43, 43}, T_Case{47, 1}, T_Case{48, 48},
                            T_Case{49, 0}, T_Case{50, 12}, T_Case{51, 16}, T_Case{60, 0}})
        EXPECT_EQ(v.lGetValue(c.iField), c.iValue) << c.iField;
    // The map key is the route followed by the index, 0x02 and 0x0100. A product code found there
    // replaces the record's own text and switches to the new form without the year.
    link.m_mProducts[0x020100] = "TX";
    C_CurValueReader named;
    ASSERT_TRUE(named.bBind(&kFut, &link));
    EXPECT_EQ(named.sGetCode(), "TXH") << "the product code, new form";
    EXPECT_EQ(named.sGetName(), "台指03");

    // An option without flags, number or code of its own takes its product's.
    T_StockInfoKeys kOpt;
    kOpt.vSet(0x03, 0x0200, 0x43, 15000, 'C');
    T_Record& o = link.rNew(link.m_mOptions, kOpt);
    vPutText(o, 203, "台選");
    T_StockInfoKeys kProduct;
    // The product's record has month 0xF0 and strike 1 with the option's route, index and side.
    // The option falls back on it for what its own record lacks, but its month letter and year
    // still come from its own key.
    kProduct.vSet(0x03, 0x0200, 0xF0, 1, 'C');
    T_Record& p = link.rNew(link.m_mOptions, kProduct);
    p[187] = 0x8A;  // price decimals 2, strike decimals 0, both valid
    vPut32(p, 188, 50);
    vPutText(p, 192, "TXO");
    p[221] = 12;
    p[222] = 17;
    C_CurValueReader opt;
    ASSERT_TRUE(opt.bBind(&kOpt, &link));
    EXPECT_EQ(opt.iType(), RT_OPTIONS);
    EXPECT_EQ(opt.sGetCode(), "TXOH4");
    EXPECT_EQ(opt.sGetName(), "台選4-03");
    EXPECT_EQ(opt.lGetValue(47), 2);
    EXPECT_EQ(opt.lGetValue(48), 50);
    EXPECT_EQ(opt.lGetValue(51), 17);
    // Validity is looked up at each read: once the option's own byte is valid it wins over the
    // product's 2, and that also counts as a change of field 47.
    o[187] = 0x09;
    EXPECT_EQ(opt.lGetValue(47), 1) << "the option's own decimals once valid";
    EXPECT_TRUE(opt.bHasValue(47));
    vPut32(o, 9 + 1, 88);
    EXPECT_TRUE(opt.bHasValue(2));
    opt.vRefresh();
    EXPECT_FALSE(opt.bHasValue(2));
    EXPECT_FALSE(opt.bHasValue(47));
    // The record still holds 88; a link that is not ready makes the reader answer 0 instead.
    link.m_bReady = false;
    EXPECT_EQ(opt.lGetValue(2), 0) << "not ready";
}

using N_APKernel::N_Interface_Cur::C_WeightKindCurStatus;

TEST(WeightKindCurStatus, FieldsNamesAndReaders) {
    C_FakeLink link;
    // The identity block is 32 bytes: the code at the start, the name from byte 16.
    char aIdentity[32] = {};
    std::strcpy(aIdentity, "M_0103");
    std::strcpy(aIdentity + 16, "水泥類");
    for (int32_t iQuery : {2, 3}) {
        T_Record& r = link.m_mByCode["M_0103#" + std::to_string(iQuery)];
        r.assign(300, 0);
        vPut16(r, 20, 1);
        vPut16(r, 22, 95);
        // The values are scaled by the query number, so a result shows which record it came from:
        // column 2 holds 200 in query 2 and 300 in query 3.
        vPut32(r, 62 + 24, 100 * iQuery);  // column 2
        vPut32(r, 62 + 36, 7 * iQuery);    // column 5
    }
    T_CurStatusPtr p(new C_WeightKindCurStatus(aIdentity, &link));
    struct T_Name {
        const char* pszName;
        int iId;
    };
    for (const T_Name& c : {T_Name{"參考價", 4}, T_Name{"開收盤時間", 62}, T_Name{"成交價", 5}, T_Name{"無", -1}})
        EXPECT_EQ(p->iGetIdByName(c.pszName), c.iId) << c.pszName;
    EXPECT_EQ(iGetInt32ByName(p, "參考價"), 200) << "query 2, column 2";
    EXPECT_EQ(iGetInt32ByName(p, "成交量"), 21) << "query 3, column 5";
    // Numbers and texts are separate: ID 1 is a text and reads 0 as a number, ID 4 is a number and
    // gives an empty text.
    EXPECT_EQ(p->iGetInt32(1), 0);
    EXPECT_EQ(p->sGetText(4), "");
    EXPECT_EQ(p->sGetText(2), "M_0103");
    EXPECT_EQ(p->sGetText(1), "水泥類");
    EXPECT_EQ(p->sGetText(3), "");
    std::map<int, C_CurValueReader*> m;
    p->vGetReaders(m);
    // One reader for each of the two queries.
    EXPECT_EQ(m.size(), 2u);
    C_DataSetTable t;
    p->vGetTable(62, t);
    C_DataSetRow row = t.tBegin();
    ASSERT_TRUE(row.bIsValid());
    // Times are seconds since midnight: 32400 is 9:00 and 48600 is 13:30.
    EXPECT_EQ(row.tGetCell("開盤時間").lGetInt32(), 32400);
    EXPECT_EQ(row.tGetCell("收盤時間").lGetInt32(), 48600);
    C_DataSetTable untouched;
    // The column is added first so that a table cleared or replaced by the call would be noticed.
    C_DataSetTableRef(&untouched).bAddInt32Column("x");
    p->vGetTable(61, untouched);
    ASSERT_NE(untouched.pBody(), nullptr);
    EXPECT_EQ(untouched.pBody()->iFindColumn("x"), 0) << "left alone";
    EXPECT_FALSE(bIsChangedByName(p, "參考價"));
    // Raises the reference price from 200 to 201 behind the status object, which finds the change
    // through its reader's baseline.
    vPut32(link.m_mByCode["M_0103#2"], 62 + 24, 201);
    EXPECT_TRUE(bIsChangedByName(p, "參考價"));

    C_WeightKindCurStatus unlinked(aIdentity, nullptr);
    EXPECT_EQ(unlinked.iGetInt32(4), 0) << "no kernel link";
    std::map<int, C_CurValueReader*> none;
    unlinked.vGetReaders(none);
    EXPECT_TRUE(none.empty());
    // The helpers accept an empty pointer and answer with 0, an empty text or false.
    T_CurStatusPtr empty;
    EXPECT_EQ(iGetInt32ByName(empty, "參考價"), 0);
    EXPECT_EQ(sGetTextByName(empty, "名稱"), "");
    EXPECT_FALSE(bIsChangedByName(empty, "參考價"));
}

}  // namespace
