#pragma once
// The futures institutional day: yyyymmdd.FOQ, a zlib-compressed data set
// with the tables "FutContract_Table" and "OptContract_Table" (date text,
// product, investor group and the twelve figures of each row), stored row
// by row in FuOpJP.JP; the futures rows of six index futures also become
// one 26-byte record per day and product (the three groups' net lots traded
// and net open interest: foreign investors, dealers, investment trusts) in
// the futures institutional day, week and month files (HIS\FOQ).
#include <cstdint>
#include <functional>
#include <string>

class C_DataSet;
class I_TeleConvertEnv;

// sFolder empty (the data root) or ending in '\'. False, with the file
// traced, when it is missing, unreadable or holds neither table.
bool bLoadFoqFile(int32_t lDay, C_DataSet& ds, const std::string& sFolder);
void vDeleteFoqFile(int32_t lDay, const std::string& sFolder);
// The whole conversion of a day; the result of bLoadFoqFile, so that a
// caller deletes nothing that was not converted. bDelete: the file goes
// after its conversion.
bool vConvertFutureJPDay(int32_t lDay, bool bDelete, const std::string& sFolder, I_TeleConvertEnv* pEnv = nullptr);

// The 11-byte history key of a commodity code of the "台指" kernel; false
// for a code that names none. Null restores the program's (the kernels').
using T_FutureJPKeyResolver = std::function<bool(const std::string& sCode, uint8_t (&abKey)[11])>;
void vSetFutureJPKeyResolver(T_FutureJPKeyResolver fn);
