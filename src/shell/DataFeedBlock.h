#pragma once
// The data-feed block "DataFeedMemoryMap" that tells outside programs on
// this machine the program's version, its station number and the quote
// server's address: a 4-byte capacity word, then up to 1024 bytes of text
// lines "KivVer=...\n", "Station=...\n", "TsIP=...\n", zero-filled.
#include <cstdint>
#include <string>

constexpr const char* kDataFeedBlockName = "DataFeedMemoryMap";
constexpr uint32_t kDataFeedTextSize = 1024;
constexpr size_t kDataFeedBlockSize = 4 + kDataFeedTextSize;

// The program's version text, as outside programs read it.
constexpr const char* kProgramVersionText = "TARN V6.37";
// Its number, the digits after the "V": 637.
uint32_t uProgramVersionNumber();

bool bOpenDataFeedBlock();
void vCloseDataFeedBlock();
// Opens the block when needed and writes the text.
void vWriteDataFeedInfo();
// The text as it is written (without the zero fill).
std::string sDataFeedText();

// Where "TsIP=" comes from: the address the session's transport uses now;
// empty (or no source) gives the configured server address.
using T_ServerIpSource = std::string (*)();
void vSetServerIpSource(T_ServerIpSource pfn);
