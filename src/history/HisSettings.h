#pragma once
// The CONFIG.DAT values of section SYSTEM that the history kinds read. The
// configuration reader lives with the application shell; it reaches the
// history code through this interface.
namespace KIV {

class I_HisSettings {
public:
    virtual ~I_HisSettings() = default;
    // False when the setting is missing.
    virtual bool bGetInt(const char* pszKey, int& iValue) = 0;
};

// The reader in use (null: none installed, every setting counts as missing
// and one trace line says so). The caller keeps it alive.
void vSetHisSettings(I_HisSettings* pSettings);

// HIS_DAYMAX: 1 to 32766, else 32767.
int iHisDayMax();
// HIS_MINMAX: 1 to 545, else 546.
int iHisMinMax();
// HIS_TFEMIN1COUNT: 1 to 32766, else 32767.
int iHisTfeMin1Count();

}  // namespace KIV
