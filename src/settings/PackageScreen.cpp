#include "settings/PackageScreen.h"

#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/Packages.h"

namespace {

class C_PackageScreenUi : public I_PackageUi {
public:
    void vErrorBox(int iKind, const std::string& sText) override {
        iBugOut(0, "[Package] box %d [%s]", iKind, sText.c_str());
        vShowErrorMessage(iKind, sText, 3);
    }
    void vStatusText(const std::string& sText) override {
        iBugOut(0, "[Package] %s", sText.c_str());
        vShowStatusBox(sText);
    }
    void vTimedBox(const std::string& sText, int iSeconds) override {
        iBugOut(0, "[Package] %s", sText.c_str());
        vShowErrorMessage(0, sText, static_cast<float>(iSeconds));
    }
    void vDownloadType(const std::string& sText) override { iBugOut(0, "[Package] %s", sText.c_str()); }
    void vDownloadMessage(const std::string& sText) override { iBugOut(0, "[Package] %s", sText.c_str()); }
    void vFatal(const std::string& sText) override { vShowErrorMessage(1, sText, 3); }
};

}  // namespace

I_PackageUi& rPackageScreenUi() {
    static C_PackageScreenUi s_tUi;
    return s_tUi;
}
