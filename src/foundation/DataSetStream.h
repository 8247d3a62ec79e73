#pragma once
// The building blocks of the data set binary form and the two memory forms.
//
// Compact integer: a count byte (bits 0-6 the number of value bytes, 0 to 8;
// bit 7 negative), then the magnitude least significant byte first.
// Counted text: a compact integer length, then the bytes, no terminator.
// Every call does nothing on a stream that is not good and answers the stream;
// a format error sets the stream's bad flag.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class C_DataSet;

std::istream& ReadCompactInt(std::istream& s, int32_t& iTarget);
std::istream& ReadCompactInt(std::istream& s, uint32_t& uTarget);
// 1 to 4 value bytes, never bit 7: a negative value travels as its 32-bit pattern.
std::ostream& WriteCompactUInt(std::ostream& s, uint32_t uValue);
// The magnitude, with bit 7 set for a negative value.
std::ostream& WriteCompactInt(std::ostream& s, int32_t iValue);

// Keeps the text up to its first zero byte.
std::istream& vReadPackedString(std::istream& s, std::string& sTarget);
std::ostream& vWritePackedString(std::ostream& s, const std::string& sText);

// Reads exactly iCount bytes and appends them, in bounded steps, so that a
// damaged length costs no more memory than the input really holds.
std::istream& vReadBytes(std::istream& s, int64_t iCount, std::string& sOut);
std::istream& vReadBytes(std::istream& s, int64_t iCount, std::vector<uint8_t>& vOut);

// Bytes left in a seekable input; -1 when the stream cannot tell (a pipe, a
// compressed block stream).
int64_t iRemainingInput(std::istream& s);

void vSaveDataSetToBuffer(std::vector<uint8_t>& vBytes, const C_DataSet& tSet);
// The set's binary form through the zlib block stream (the "ZIP" packing of
// the data set files); false when the compressing stream failed.
bool bSaveDataSetZlib(std::string& sBytes, const C_DataSet& tSet);
// Reads in place, without copying the bytes; the stream state is lost, so a
// caller that needs all or nothing uses bLoadDataSetFromBuffer.
void vLoadDataSetFromBuffer(const std::vector<uint8_t>& vBytes, C_DataSet& tSet);
// The same, answering whether the whole set was read.
bool bLoadDataSetFromBuffer(const uint8_t* pBytes, size_t uLength, C_DataSet& tSet);
