#pragma once
// Commodity counts of the old kinds in the loaded name tables: kinds 0-7 from
// the stock name table's kind directory, kind 112 from the kind-112 list.
#include <cstdint>

#include "foundation/StockInfoKeys.h"

// Setting a count attaches these counts to iGetOldKindCount.
void vSetOldKindCount(int32_t iKind, int32_t iCount);
// Attaches the counts before any table is read (each kind 0 until a load
// sets it), so that a start without name tables counts no rows rather than
// finding no counter.
void vAttachOldKindCounts();
