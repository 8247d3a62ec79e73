/*
 * Builds both inputs in memory and returns them as byte strings; nothing here writes a file.
 * Distribution rows pass through vAddGhrTable into a table of a data set, which sZlibDataSet
 * serialises through a compressing stream; sGhrStream chains the two for a table named "GHR". The
 * other layout is built separately: the caller makes records with sGhxRecord, groups them into
 * blocks, and sGhxFile joins head, directory and records. The functions share no state.
 */
#pragma once
// Fixtures of the depository-holdings day: the ".GHR" zlib stream of one
// data set of distribution rows, and the ".GHX" head, directory and 14-byte
// records, written from their byte layouts.
#include "download/GhxFileFormat.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace N_GhrFixture {

struct T_GhrRow {
    std::string sId;
    int32_t lYmd;  // "SzYmwOn"
    std::string sRating;
    int32_t lHeads;
    std::string sShare;
    double dRate;
};

inline void vAddGhrTable(C_DataSet& ds, const std::string& sName, const std::vector<T_GhrRow>& v) {
    C_DataSetTable* t = ds.pTable(sName);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("ID", "");
    ref.bAddStringColumn("Unitrating", "");
    ref.bAddStringColumn("Share", "");
    ref.bAddInt32Column("headCount");
    ref.bAddInt32Column("SzYmwOn");
    ref.bAddDoubleColumn("holdRate", 0);
    C_DataSetRow row = t->tBegin();
    for (const T_GhrRow& r : v) {
        row.vAppendRow();
        row.tGetCell("ID").vSetString(r.sId);
        row.tGetCell("Unitrating").vSetString(r.sRating);
        row.tGetCell("Share").vSetString(r.sShare);
        row.tGetCell("headCount").vSetInt32(r.lHeads);
        row.tGetCell("SzYmwOn").vSetInt32(r.lYmd);
        row.tGetCell("holdRate").vSetDouble(r.dRate);
    }
}

inline std::string sZlibDataSet(const C_DataSet& ds) {
    std::ostringstream mem(std::ios::binary);
    {
        // The inner scope destroys the compressing stream before mem is read, so bytes it may
        // still write on destruction are in the result.
        N_System::N_IO::C_ZlibOutStream z(mem.rdbuf());
        ds.vWrite(z);
        z.flush();
    }
    return mem.str();
}

inline std::string sGhrStream(const std::vector<T_GhrRow>& v) {
    C_DataSet ds;
    vAddGhrTable(ds, "GHR", v);
    return sZlibDataSet(ds);
}

struct T_GhxBlock {
    int16_t sType;
    int32_t lSize;
    std::vector<std::string> vRecords;  // each lSize bytes
};

inline std::string sGhxRecord(const std::string& sId, int32_t lHolding, int32_t lRatio) {
    N_GhxFormat::T_GhxRecord r{};
    // An id longer than the field is cut to its size; a shorter one leaves the zero bytes of r{}
    // behind it. An id that fills the field has no terminating zero.
    std::memcpy(r.id, sId.data(), std::min(sId.size(), sizeof r.id));
    r.lHolding = lHolding;
    r.lHoldRatio = lRatio;
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

// Five directory entries (missing ones zero), then the blocks in order;
// sCountOverride (>= 0) states another count for the holdings block.
inline std::string sGhxFile(const std::vector<T_GhxBlock>& vBlocks, int iCountOverride = -1) {
    std::string s(N_GhxFormat::kGhxHeadBytes, '\0');
    for (size_t i = 0; i < vBlocks.size() && i < 5; ++i) {
        N_GhxFormat::T_GhxDirEntry e{};
        e.sType = vBlocks[i].sType;
        e.sCount = static_cast<int16_t>(vBlocks[i].vRecords.size());
        // Only the stated count changes, not the data: a holdings block of two records with an
        // override of 5 says 5, yet two records follow. An override of 0 counts as given.
        if (iCountOverride >= 0 && e.sType == N_GhxFormat::kGhxHoldingType) e.sCount = static_cast<int16_t>(iCountOverride);
        e.lSize = vBlocks[i].lSize;
        // Slots are 8 bytes apart, so the third block (i = 2) has its entry 16 bytes after the
        // directory's start. The entry is written over the zero-filled head, which must be long
        // enough for all five slots.
        std::memcpy(&s[N_GhxFormat::kGhxDirOffset + 8 * i], &e, sizeof e);
    }
    // Records are appended as they are, without a check against lSize. Blocks after the fifth
    // still add their bytes here, although no directory entry describes them.
    for (const T_GhxBlock& b : vBlocks)
        for (const std::string& r : b.vRecords) s += r;
    return s;
}

}  // namespace N_GhrFixture
