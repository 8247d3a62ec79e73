#pragma once
// The day's depository-holdings file ".GHX" into the per-stock ring files
// "GHR\<code>.GHR" (one record per day: day, holding, ratio).
#include <cstdint>

// Converts folder + yyyymmdd + ".GHX" (pszFolder null: the working folder).
// False when the file is missing or its 48-byte head cannot be read; true
// otherwise, also when the block is shorter than its directory says (the
// records read are written).
bool bConvertGhxDay(int32_t lDay, const char* pszFolder);
