/*
 * Registers one conversion object, built on the first call, for institutional downloads.
 */
#include "app/DownloadWiring.h"

#include "convert/TransJPDownload.h"

void vInstallInstitutionalDownload() {
    static C_TransJPDownload s_tInstitutional;
    vSetInstitutionalConversion(&s_tInstitutional);
}
