// Any bytes as the price-volume board's day store (AlarmPV.Dat) and as its
// settings set: the load keeps every ring at its capacity with no more rows
// than slots, a save afterwards writes a store that loads again, and the
// settings read gives a tab in 0-8 and a lower-strip mode in 0-5.
#include "alarm/PriceVolumeAlerts.h"

#include "foundation/DataSet.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vFuzzReached();
    using namespace N_ALARMPV_QUO;
    const std::string sPath = sFuzzNative("AlarmPV.Dat");
    vPutFuzzFile("AlarmPV.Dat", pData, uSize);
    std::vector<T_PVAlarmKind> v = vBuildPVKinds();
    for (T_PVAlarmKind& k : v) vResizePVRing(k.tRing, 3);
    iLoadAlarmStore(sPath, sPVFileDateText(sPath), v);
    for (const T_PVAlarmKind& k : v)
        if (k.tRing.iCount != 3 || k.tRing.vRecords.size() != 3 || vPVRingOldestFirst(k.tRing).size() > 3) std::abort();
    if (!bSaveAlarmStore(sPath, v, 3)) std::abort();
    std::vector<T_PVAlarmKind> w = vBuildPVKinds();
    for (T_PVAlarmKind& k : w) vResizePVRing(k.tRing, 3);
    iLoadAlarmStore(sPath, sPVFileDateText(sPath), w);
    for (size_t i = 0; i < v.size(); ++i)
        if (vPVRingOldestFirst(v[i].tRing).size() != vPVRingOldestFirst(w[i].tRing).size()) std::abort();

    C_DataSet set;
    std::istringstream in(std::string(reinterpret_cast<const char*>(pData), uSize));
    set.vRead(in);
    T_PVBoardSettings t;
    bReadPVSettings(set, t);
    if (t.iTab < 0 || t.iTab > 8 || t.iLower < 0 || t.iLower > 5) std::abort();
    return 0;
}
