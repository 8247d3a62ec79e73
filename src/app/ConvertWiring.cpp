/*
 * Connects the conversion services and the chip analysis to their users by registering object
 * addresses and one factory. The services are function-local statics, so those addresses stay
 * valid after the install returns, and a second install registers the same objects again.
 */
#include "app/ConvertWiring.h"

#include "convert/BarTextExport.h"
#include "convert/PQConvert.h"
#include "convert/TextExportEntry.h"
#include "convert/TransIMD.h"
#include "convert/TransNationalIndex.h"
#include "download/TeleServices.h"
#include "history/RingFile.h"
#include "markets/index/ChipSources.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The chip analysis's PE, PB and yield: every record of a stock's ring.
class C_ChipOtherRingFiles : public N_ApKernel::I_ChipOtherFiles {
public:
    // The header's count sizes the buffer, but the count really read sizes the result: a header of
    // 10 with 7 records read gives 7 entries. False leaves v empty.
    bool bReadAll(const std::string& sCode, std::vector<N_ApKernel::T_OtherRecord>& v) override {
        v.clear();
        C_FILE_OTHER f;
        const int n = f.iHeaderCount(sCode.c_str());
        if (n <= 0) return false;
        std::vector<uint8_t> vBytes(static_cast<size_t>(n) * C_FILE_OTHER::kRecordSize);
        const int m = f.iReadLast(sCode.c_str(), vBytes.data(), n);
        if (m <= 0) return false;
        v.resize(static_cast<size_t>(m));
        // The block copy holds only while T_OtherRecord is exactly kRecordSize bytes and trivially
        // copyable.
        std::memcpy(v.data(), vBytes.data(), static_cast<size_t>(m) * C_FILE_OTHER::kRecordSize);
        return true;
    }
};

}  // namespace

void vInstallConvertWiring() {
    // The text exports show each file and commodity in the status box.
    N_TextExport::vSetExportStatus([](const char* psz) { N_TextExport::vShowTextExportStatus(psz); });
    static C_NationIndexService s_tNationIndex;
    vSetNationIndexConverter(&s_tNationIndex);
    vSetNationalIndexConversion(&s_tNationIndex);
    static C_RawMaterialsService s_tRawMaterials;
    vSetRawMaterialsConversion(&s_tRawMaterials);
    static C_PriceVolumeService s_tPriceVolume;
    vSetPriceVolumeConversion(&s_tPriceVolume);

    // Changed on a copy of the current sources, so sources installed elsewhere, such as fnHolding,
    // survive.
    N_ApKernel::T_ChipSources t = N_ApKernel::tGetChipSources();
    t.fnOtherFiles = [] { return std::make_unique<C_ChipOtherRingFiles>(); };
    N_ApKernel::vSetChipSources(t);
}
