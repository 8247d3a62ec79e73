// Any bytes as a stock's history news store HIS\NEWS\2\3\2330 (a download
// or a restored backup may hold anything; the first byte picks the
// keywords): the viewer's list model lists its rows under the keywords and
// shows each row's content, and the store's own list and descriptions are
// read; a store that does not read lists nothing and ends cleanly.
#include "news/HisNewsListModel.h"
#include "news/HisNewsStore.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    static const char* const kWords[] = {"", "title", "% _", "body title", "\xA5\x78"};
    const char* pszWords = kWords[pData[0] % 5];
    vPutFuzzFile("HIS/NEWS/2/3/2330", pData + 1, uSize - 1);
    vFuzzReached();
    {
        C_HisNewsListModel m;
        m.vSetKeywords(pszWords);
        const int iSelected = m.iLoadStock("2330", "\xA5\x78\xBF\x6E\xB9\x71", 0);
        const int iRows = static_cast<int>(m.vRows().size());
        if (iSelected >= iRows || (iRows > 0 && iSelected < 0)) std::abort();
        for (int i = 0; i < iRows && i < 64; ++i) (void)m.sContentOf(i);
        (void)m.sContentOf(iRows);
        (void)m.sCaption();
        (void)m.sStockLabel();
        m.iReload(iRows - 1);
    }
    C_HisNewsDB db;
    if (db.bOpen("2330")) {
        std::vector<T_HisNewsItem> v;
        std::string s;
        if (db.bLoadList(v, pszWords))
            for (size_t i = 0; i < v.size() && i < 64; ++i) {
                db.bGetDescription(v[i].serial, s);
                (void)sToRocDateTime(v[i].publishTime);
            }
    }
    return 0;
}
