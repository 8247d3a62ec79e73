#pragma once
// The futures kinds' shared steps: the intermediate-file driver (also the
// drop-folder conversion's) and the drop folder's deletions of a day.
#include <cstdint>
#include <string>

// The conversion-date files of the index and stock futures kinds.
constexpr const char* kTwifdLog = "His\\TWIFD.log";
constexpr const char* kTwiStockFdLog = "His\\TWISTOCKFD.log";
// Free physical memory (KB) from which the index futures kind collects all
// days of a range at once.
constexpr int32_t kFutureMultiDayMemoryKB = 307200;

// The day's packed file (folder + yyyymmdd.<packed>) unpacked into the
// folder (the working folder for none) when present, then the unpacked file
// converted: 1 when the converter said true, 0 when the file is missing or
// failed. The files stay.
int bConvertIntermediateFile(int16_t sDay, const char* pszPacked, const char* pszUnpacked,
                             bool (*fnConvert)(const std::string&, int32_t), const char* pszFolder);

// The drop folder's ("cvstrans\") files of one family of a day, packed and
// unpacked; a failure is not reported.
void vDeleteSimexTransFiles(int32_t lDay);
void vDeleteTfeTransFiles(int32_t lDay);
void vDeleteTfeIndexTransFiles(int32_t lDay);
void vDeleteTfeStockTransFiles(int32_t lDay);
