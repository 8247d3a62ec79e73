#include "app/DownloadWiring.h"

#include "convert/TransJPDownload.h"
#include "foundation/BugOut.h"

void vInstallInstitutionalDownload() {
    static C_TransJPDownload s_tInstitutional;
    vSetInstitutionalConversion(&s_tInstitutional);
    iBugOut(0, "[Download] not attached: %s", kTransJPDownloadMissing);
}
