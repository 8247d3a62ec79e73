#pragma once
// How the history editors read and write a history file: every record at
// load, and at save only the changed ones, each into the record that holds
// its key now. The conversion thread may have inserted or trimmed records
// since the load; a key that left the file meanwhile is dropped with a
// trace. A damaged file (not whole records, or a count that disagrees with
// its length) is read as nothing and never written: the container would
// repair a file opened for writing. Its bytes are kept as "<name>.bad".
#include "foundation/BugOut.h"
#include "history/HistoryFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace N_HisEdit {

struct T_SaveCount {
    int iWritten = 0;
    int iDropped = 0;  // changed rows whose key the file no longer holds
    bool bOpened = false;
};

// Opens the edited file read-only or for writing, every record in its
// window; null when it cannot be opened.
template <class Rec>
using T_OpenFile = std::function<std::unique_ptr<KIV::HistoryFile<Rec>>(bool bReadOnly)>;

// The open file holds whole records and as many as its header counts;
// otherwise it is traced, closed and copied byte for byte to "<name>.bad".
bool bHisEditReadable(KIV::C_HisFileCore& f, const std::string& sWhat);

template <class Rec>
std::unique_ptr<KIV::HistoryFile<Rec>> pOpenReadable(const T_OpenFile<Rec>& fnOpen, const std::string& sWhat) {
    std::unique_ptr<KIV::HistoryFile<Rec>> p = fnOpen ? fnOpen(true) : nullptr;
    if (!p) {
        iBugOut(0, "[HisEdit] %s: no readable file", sWhat.c_str());
        return nullptr;
    }
    return bHisEditReadable(*p, sWhat) ? std::move(p) : nullptr;
}

// Every record of the file; false (with a trace) when it is missing, damaged
// or empty.
template <class Rec>
bool bReadWholeFile(const T_OpenFile<Rec>& fnOpen, const std::string& sWhat, std::vector<Rec>& v) {
    v.clear();
    auto p = pOpenReadable(fnOpen, sWhat);
    if (!p) return false;
    v.resize(p->m_iRecordCount);
    const int n = v.empty() ? 0 : p->iRead(0, v.data(), static_cast<uint32_t>(v.size()));
    p->vClose();
    v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return !v.empty();
}

// Writes change i (apply(i, record)) into the record whose key is vKeys[i].
template <class Rec, class Apply>
T_SaveCount tWriteByKey(const T_OpenFile<Rec>& fnOpen, const std::string& sWhat, const std::vector<int>& vKeys,
                        Apply apply) {
    T_SaveCount t;
    if (vKeys.empty()) return t;
    {
        // A save that changes no record leaves the file as it is: the open
        // for writing would widen a file of an older layout.
        std::unique_ptr<KIV::HistoryFile<Rec>> pRead = pOpenReadable(fnOpen, sWhat);
        if (!pRead) return t;
        bool bAny = false;
        for (size_t i = 0; i < vKeys.size() && !bAny; ++i) {
            uint32_t u = 0;
            bAny = pRead->bFindDate(vKeys[i], u);
        }
        pRead->vClose();
        if (!bAny) {
            for (int iKey : vKeys)
                iBugOut(0, "[HisEdit] %s: key %d is no longer in the file, its change dropped", sWhat.c_str(), iKey);
            t.iDropped = static_cast<int>(vKeys.size());
            return t;
        }
    }
    std::unique_ptr<KIV::HistoryFile<Rec>> p = fnOpen(false);
    if (!p) return t;
    t.bOpened = true;
    for (size_t i = 0; i < vKeys.size(); ++i) {
        uint32_t u = 0;
        Rec rec;
        const int iKey = vKeys[i];
        if (!p->bFindDate(iKey, u) || p->iRead(u, &rec, 1) != 1 || static_cast<int>(rec.m_Key) != iKey) {
            iBugOut(0, "[HisEdit] %s: key %d is no longer in the file, its change dropped", sWhat.c_str(), iKey);
            ++t.iDropped;
            continue;
        }
        apply(i, rec);
        if (p->bWriteAt(u, rec)) ++t.iWritten;
    }
    p->vClose();
    return t;
}

}  // namespace N_HisEdit
