/*
 * Resolves commodity texts without any name table: a plain code is judged by its spelling alone
 * and its number becomes the key. C_HistoryOnlySources parses through these same rules and hands
 * out a key only for futures and options.
 */
#include "formula/data/HistoryOnlySources.h"

#include "formula/data/SeriesFilePath.h"
#include "shell/MappingTable.h"

#include <cstdlib>

namespace N_FormulaData {

bool C_HistoryOnlyKeys::bResolveCode(const char* psz, std::string& sCode, T_StockInfoKeys& tKey) {
    if (!bStockText(psz)) return false;
    sCode = psz;
    tKey.vSetWord(0, static_cast<uint16_t>(std::atoi(psz)));
    // atoi gives 0 for "ABC"; byte 0 then becomes 1.
    if (tKey.wCode() == 0) tKey.abyKey[0] = 1;
    return true;
}

bool C_HistoryOnlyKeys::bStockText(const char* psz) {
    return psz != nullptr && *psz != '\0' && *psz != 'R' && *psz != 'O' && *psz != 'T' && bIsSeriesCodeText(psz);
}

T_TarnCommodity C_HistoryOnlySources::tCommodity(const char* psz) {
    T_TarnCommodity c;
    C_StockIDKey k(&m_keys);
    k.bParse(psz);
    c.bValid = k.bValid();
    if (k.iKind() == 1 || k.iKind() == 2) c.tKey = k.rKey();
    return c;
}

int C_HistoryOnlySources::iIntlShowsVolume(const char* psz) {
    C_MappingTable& t = rMappingTable();
    if (!t.bLoaded() && !t.bLoad()) return -1;
    return t.bIntlIndexShowsVolume(psz) ? 1 : 0;
}

}  // namespace N_FormulaData
