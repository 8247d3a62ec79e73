#pragma once
// The other-items day files of the institutional download: one per market
// group ("<yyyymmdd>.OTH" listed, ".OTT" OTC, ".OTI" second-class), a header
// {i16 day, i16 n} and n records {u16 code of the group's kind, 40 bytes of
// the stock's other items}, each record appended to the stock's other-data
// ring file under the header's day.
#include <cstdint>
#include <string>

// The extension of a group type (0, 1, 6), null for any other.
const char* pszOtherItemsExtension(int iType);
// sFolder ends in '\' (empty: the working folder). True when every record
// was read; a malformed file (header unreadable or refused, wrong length) is
// deleted, a missing one is left alone.
bool bConvertOtherItems(int32_t lDay, int iType, const std::string& sFolder);
