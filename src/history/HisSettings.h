#pragma once
// The CONFIG.DAT values of section SYSTEM that the history kinds read. The
// configuration reader lives with the application shell; it reaches the
// history code through this interface.
class C_IniFile;

namespace KIV {

class I_HisSettings {
public:
    virtual ~I_HisSettings() = default;
    // False when the setting is missing.
    virtual bool bGetInt(const char* pszKey, int& iValue) = 0;
};

// Section SYSTEM of an INI-form CONFIG.DAT held by the caller; the shell
// installs one over the copy it reads at start.
class C_IniHisSettings : public I_HisSettings {
public:
    explicit C_IniHisSettings(const C_IniFile& ini) : m_ini(ini) {}
    bool bGetInt(const char* pszKey, int& iValue) override;

private:
    const C_IniFile& m_ini;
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
// Ring capacity of a statistics ring file (OI_HIS, TWF_HIS, GHR_HIS): 1 to
// 32767; missing, below 1 or beyond the 16-bit counts of the files, 32767.
int iRingCapacity(const char* pszKey);

}  // namespace KIV
