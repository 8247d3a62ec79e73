// Lists the tables of a data set file (SETTING.DAT and the other settings
// stores): plain, zlib or LZO block stream, found by trying each in turn
// unless one is named. Texts are shown as UTF-8; a binary cell that holds a
// whole plain data set (a grid's saved settings) is listed under its row.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/StreamAdapter.h"
#include "platform/Big5.h"

namespace {

// Reads the whole file into memory, tries the forms on those bytes until one loads, and dumps the
// resulting set as text. The dump goes table by table and row by row, and calls itself for binary
// cells that load as a set of their own. Stored text is Big5 and passes through here before it is
// printed.
std::string sShow(const std::string& sBig5) { return N_Platform::sBig5ToUtf8(sBig5); }

// T_In unpacks the bytes while the data set reads from it. Success is judged by the stream state
// after the read, so on false the set may be partly filled.
template <typename T_In>
bool bReadPacked(const std::string& sBytes, C_DataSet& ds) {
    std::istringstream src(sBytes);
    T_In in(src);
    ds.vRead(in);
    return in.good();
}

std::string sCell(const C_DataSetCell& c) {
    char a[64];
    switch (c.rColumn().byType) {
        case DSTYPE_INT8: return std::to_string(c.iGetInt8());
        // The signed getter serves both types; the cast restores the unsigned value, so a stored
        // 0xFF prints as 255 and not -1.
        case DSTYPE_UINT8: return std::to_string(static_cast<uint8_t>(c.iGetInt8()));
        case DSTYPE_INT16: return std::to_string(c.iGetInt16());
        case DSTYPE_UINT16: return std::to_string(static_cast<uint16_t>(c.iGetInt16()));
        case DSTYPE_INT32: return std::to_string(c.lGetInt32());
        case DSTYPE_UINT32: return std::to_string(static_cast<uint32_t>(c.lGetInt32()));
        // Fifteen significant digits keep 0.1 as 0.1 instead of showing its binary rounding error.
        case DSTYPE_DOUBLE: std::snprintf(a, sizeof a, "%.15g", c.dGetDouble()); return a;
        case DSTYPE_STRING: return "\"" + sShow(c.sGetString()) + "\"";
        case DSTYPE_BINARY: {
            int n = 0;
            const uint8_t* p = c.pGetBinary(n);
            std::string s = "[" + std::to_string(n) + "]";
            // Only the first 32 bytes are shown, but the length in brackets is the full one: a
            // 40-byte cell prints [40], 32 hex pairs and then the dots.
            for (int i = 0; i < n && i < 32; ++i) {
                std::snprintf(a, sizeof a, " %02X", p[i]);
                s += a;
            }
            return n > 32 ? s + " ..." : s;
        }
        default: return "?";
    }
}

// Each nested set is printed by a further call with four more spaces of indent, so depth can be
// read from the left margin.
void vDump(C_DataSet& ds, const std::string& sIndent = std::string()) {
    std::printf("%sset \"%s\", %d tables\n", sIndent.c_str(), sShow(ds.sGetName()).c_str(), ds.iTableCount());
    std::vector<std::string> vNames;
    ds.vGetTableNames(vNames);
    for (const auto& sName : vNames) {
        C_DataSetTable* pTable = ds.pFindTable(sName);
        const C_DataSetTableBody* p = pTable->pBody();
        const char* pszIn = sIndent.c_str();
        std::printf("\n%stable \"%s\": %d columns, %d rows\n", pszIn, sShow(sName).c_str(), p->iColumnCount(),
                    p->iRowCount());
        for (int i = 0; i < p->iColumnCount(); ++i)
            std::printf("%s  column %d \"%s\" %s\n", pszIn, i, sShow(p->pColumn(i)->sName).c_str(),
                        C_DataSetTypeInfo::rEntryOf(p->pColumn(i)->byType).pszName);
        for (C_DataSetRow r = pTable->tBegin(); r.bIsValid(); ++r) {
            std::printf("%s  row %d:", pszIn, r.iIndex());
            for (int i = 0; i < p->iColumnCount(); ++i) std::printf(" %s", sCell(r.tGetCellAt(i)).c_str());
            std::printf("\n");
            // A second pass over the columns, made once the row's line is finished, so that a
            // nested listing can't break into it. A binary cell that doesn't load as a set adds
            // nothing beyond its hex bytes above.
            for (int i = 0; i < p->iColumnCount(); ++i) {
                const C_DataSetCell c = r.tGetCellAt(i);
                if (c.rColumn().byType != DSTYPE_BINARY) continue;
                int n = 0;
                const uint8_t* pb = c.pGetBinary(n);
                C_DataSet inner;
                if (pb && n > 0 && bLoadDataSetFromBuffer(pb, static_cast<size_t>(n), inner))
                    vDump(inner, sIndent + "    ");
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string sForm, sFile;
    for (int i = 1; i < argc; ++i) {
        // Skipping the two dashes leaves the bare form name, such as zip, which the tests below
        // compare. Other arguments count as the file name, and the last one wins.
        if (!std::strcmp(argv[i], "--plain") || !std::strcmp(argv[i], "--zip") || !std::strcmp(argv[i], "--lzo"))
            sForm = argv[i] + 2;
        else
            sFile = argv[i];
    }
    if (sFile.empty()) {
        std::fprintf(stderr, "usage: dsdump [--plain|--zip|--lzo] FILE\n");
        return 2;
    }
    std::ifstream f(sFile, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "dsdump: cannot open %s\n", sFile.c_str());
        return 1;
    }
    // Each attempt must start at the first byte, so the file is kept in memory instead of being
    // read as a stream.
    const std::string sBytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    C_DataSet ds;
    const char* pszFound = nullptr;
    // With no form named, the first one that loads wins and the later ones aren't tried. A named
    // form switches the other two off.
    if ((sForm.empty() || sForm == "plain") &&
        bLoadDataSetFromBuffer(reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size(), ds))
        pszFound = "plain";
    else if ((sForm.empty() || sForm == "zip") && bReadPacked<N_System::N_IO::C_ZlibInStream>(sBytes, ds))
        pszFound = "zip";
    else if ((sForm.empty() || sForm == "lzo") && bReadPacked<N_System::N_IO::C_LzoInStream>(sBytes, ds))
        pszFound = "lzo";
    // The partial dump is still printed, but the exit status is 1.
    if (!pszFound) {
        std::fprintf(stderr, "dsdump: %s is no complete data set%s%s; what could be read:\n", sFile.c_str(),
                     sForm.empty() ? "" : " in the form ", sForm.c_str());
        std::fflush(stderr);
        if (sForm.empty() || sForm == "plain")  // the partial plain read says most
            bLoadDataSetFromBuffer(reinterpret_cast<const uint8_t*>(sBytes.data()), sBytes.size(), ds);
        vDump(ds);
        return 1;
    }
    std::printf("form %s\n", pszFound);
    vDump(ds);
    return 0;
}
