#pragma once
// The clean-up of old day folders ("MMDD") in a kernel's tick path at
// teardown. The tick path is shared by every kernel, so only what is surely
// an old day folder goes: a real folder (a link is never followed), named
// by exactly four digits forming a valid month and day, named by none of
// the kept dates and not today's. Nothing goes when no date is kept (a
// kernel that has no listed commodities knows nothing of the days), nor
// while the path holds fewer than seven folders.
#include <cstdint>
#include <set>
#include <string>

namespace NTick::NKernel {

// Month * 100 + day of a folder name; -1 for any other name.
int32_t iDayFolderDate(const std::string& sName);
// The number of folders deleted.
int32_t iDeleteOldTickFolders(const std::string& sTickPath, const std::set<int32_t>& setKeep, int32_t iToday);

}  // namespace NTick::NKernel
