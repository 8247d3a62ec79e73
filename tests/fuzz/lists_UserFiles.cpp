// The list library's readers of the user's own files, from arbitrary bytes;
// the first byte picks the reader:
//   0 SYSTEM\USERPOP2.DAT, the tracking system's list of 4-byte records
//     (C_StockList::bLoadFile through C_StockListStore::vLoad)
//   1 a self-select group's list file (C_UserGroupEdit::bLoadUserGroup of
//     the group the second byte names, then C_StockListStore::vLoad of it)
//   2 the trade ledger's tables BALANCE.DAT, INTESTES.DAT and their older
//     forms (C_StockLedger's loads): the second byte picks the file, the
//     rest is the start of a file of its size (bit 4: the bytes as they are)
//   3 MutiUser.txt, the self-select lists' names (iGetMultiListName)
// No crash, no read past a file, no list past its capacity.
#include "foundation/AppFolders.h"
#include "lists/MultiListNames.h"
#include "lists/StockLedger.h"
#include "lists/StockList.h"
#include "lists/UserGroupEdit.h"
#include "lists/UserListModel.h"
#include "platform/WinPath.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void vLoadStore(const char* pszName, int32_t iCapacity) {
    C_StockList list;
    N_GridViewSetSelf::C_StockListStore store(list);
    std::vector<T_CommodityLocator> v;
    store.vLoad(pszName, iCapacity, 1, v);
    if (static_cast<int32_t>(v.size()) > iCapacity) std::abort();
}

void vTaskList(const uint8_t* p, size_t n) {
    vPutProgramFile(sTaskFile("USERPOP2.DAT"), p, n);
    vFuzzReached();
    vLoadStore("USERPOP2.DAT", 64);
}

void vUserGroup(const uint8_t* p, size_t n) {
    if (n < 1) return;
    const int iGroup = p[0] % 11;   // 10: no such group
    const std::string sName = sUserGroupListName(iGroup % 10);
    C_StockListFile f;
    vPutProgramFile(f.sGetPath(-1, false, sName), p + 1, n - 1);
    C_UserGroupEdit edit;
    vFuzzReached();
    edit.bLoadUserGroup(iGroup == 10 ? -1 : iGroup);
    vRequireKeptCopy(edit.m_File.m_sDamagedCopy, p + 1, n - 1);
    vLoadStore(sName.c_str(), 32);
}

void vLedger(const uint8_t* p, size_t n) {
    if (n < 1) return;
    static const char* const kFiles[] = {"BALANCE.DAT", "BALANCED.DAT", "INTESTES.DAT", "INTESTE.DAT"};
    static const size_t kSizes[] = {C_StockLedger::kRows * sizeof(T_TradeRecord) + 2, C_StockLedger::kRows * 80 + 2,
                                    C_StockLedger::kRows * sizeof(T_TradeRecord), C_StockLedger::kRows * 80};
    const int iFile = p[0] & 3;
    std::string s(reinterpret_cast<const char*>(p + 1), n - 1);
    if (!(p[0] & 0x10)) s.resize(kSizes[iFile], '\0');
    vPutProgramFile(sTaskFile(kFiles[iFile]), reinterpret_cast<const uint8_t*>(s.data()), s.size());
    C_StockLedger ledger;
    vFuzzReached();
    ledger.iInitTables();
    ledger.bLoadHistoryFile();
    vDestroyStockLedger();
}

void vListNames(const uint8_t* p, size_t n) {
    vPutProgramFile(sTaskFile("MutiUser.txt"), p, n);
    char sz[64];
    vFuzzReached();
    for (int i = 0; i <= 10; ++i) {
        std::memset(sz, 0, sizeof sz);
        iGetMultiListName(sz, i);
        if (std::memchr(sz, 0, 38) == nullptr) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    switch (data[0] % 4) {
    case 0: vTaskList(p, n); break;
    case 1: vUserGroup(p, n); break;
    case 2: vLedger(p, n); break;
    default: vListNames(p, n); break;
    }
    return 0;
}
