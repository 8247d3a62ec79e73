#pragma once
// Files named by a StockID text (the supplementary rings, the ex-rights
// files): the text comes from shared formula sources and alarm settings, so
// it may name a file only when it is a code: digits, ASCII letters, "." and
// "_". The name is then confined to the data root.
#include <cstdio>
#include <string_view>

namespace N_FormulaData {

bool bIsSeriesCodeText(std::string_view sText);
// Opens sFolder + sId + sSuffix read-only; null when the id is not a code,
// the name leaves the data root or the file does not open.
FILE* pOpenSeriesFile(std::string_view sFolder, std::string_view sId, std::string_view sSuffix);

}  // namespace N_FormulaData
