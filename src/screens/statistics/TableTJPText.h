#pragma once
// The texts of the futures large-trader table and of the futures
// institutional investors screen: the column heads, the name cells cut from
// Big5 names, the lines of a product from its store rows, and the notes.
// Pure functions over readers, so that the screens only show them.
#include "history/TopJPDB.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

struct T_FuOpJPRow;

namespace N_TableTJP {

// The Big5 test of the name cells: lead 0xA1-0xF9 with trail 0x40-0x7E or
// 0xA1-0xFE; leads 0xB0-0xF7 also take the trail 0xA0.
bool bIsDoubleByte(uint8_t byLead, uint8_t byTrail);

// The large-trader table's four 6-byte name cells: a blank goes in before a
// character that would straddle a cell's end; only the whole 6-byte cells
// of the name's own length show, the others are blanks.
void vFitCells(const std::string& sName, std::string (&asCells)[4]);
// A display name ending in "近" shows "期" in its place; one holding "非金"
// shows as "非金電".
std::string sTjpProductName(const std::string& sDisplayName);

extern const char* const kTjpHeaderLines[4];
extern const char* const kTjpNote;

// Fills the figures of the record's series (its first five bytes) on the
// shown day; false when the store has no row.
using T_TjpReader = std::function<bool(T_TopJPRecord&)>;

// Line k (0 to 3) of a product from its record's series (lines 2 and 3
// read the all-months series); false when the read failed.
bool bFormatTjpLine(int k, const T_TopJPRecord& tProduct, const T_TjpReader& fnRead, std::string& sOut);

struct T_TjpProduct {
    uint8_t abyKey[11] = {};  // 0xFF, product index (2 bytes), route, ...
    std::string sDisplayName;
};
// The body: each product's lines (futures four, options eight, puts first)
// with its name cells, a product whose reads fail left out; then the note.
std::string sTjpBody(int iType, const std::vector<T_TjpProduct>& vProducts, const T_TjpReader& fnRead);

// The futures institutional investors screen.
extern const char* const kFuJpHeaderLines[4];
extern const char* const kFuJpNote;
// The fitted name of an unlisted product (at most 36 bytes): a blank before
// a character that would straddle a 6-byte cell's end.
std::string sFitNameCells(const std::string& sName);
// Fills the twelve figures of the row's day, product and identity; false
// without a stored row.
using T_FuJpReader = std::function<bool(T_FuOpJPRow&)>;
// The body of a day from the set of its product names: the listed products
// of the type in list order under their short names, then the others in
// byte order under "<prefix>期" / "<prefix>選"; then the note.
std::string sFuJpBody(int iType, int32_t iDay, std::set<std::string> setNames, const T_FuJpReader& fnRead);

}  // namespace N_TableTJP
