// A bulletin file from the server (NEWS00.DOC, the one whose title carries
// a date in brackets, or another NEWSnn.DOC; the first byte picks) from
// arbitrary bytes: its title (vReadBulletinTitle) and the menu of the
// bulletins found; with the first byte's second bit also the connect
// step's title and display time of NEWS00.DOC (iReadBulletinTitle). No
// crash, no title longer than 19 bytes, no Big5 character cut in two, no
// negative display time.
#include "platform/Big5.h"
#include "shell/Bulletin.h"
#include "shell/ConnectStep.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const std::string sFile = data[0] & 1 ? "NEWS00.DOC" : "NEWS07.DOC";
    vPutFuzzFile(sFile, data + 1, size - 1);
    std::string sTitle;
    vFuzzReached();
    vReadBulletinTitle(sFile, sTitle);
    if (sTitle.size() > 19 || N_Platform::uBig5CutPos(sTitle, sTitle.size()) != sTitle.size()) std::abort();
    vBulletinMenuItems(vFindBulletins());
    if (data[0] & 2) {
        vPutFuzzFile("NEWS00.DOC", data + 1, size - 1);
        const int iSeconds = iReadBulletinTitle(sTitle);
        if (iSeconds < 0 || sTitle.size() > 19 || N_Platform::uBig5CutPos(sTitle, sTitle.size()) != sTitle.size())
            std::abort();
    }
    return 0;
}
