#include "download/OcsDayFile.h"

#include "decode/EmergingRowFormat.h"
#include "decode/PacketShell.h"
#include "decode/XnameCurStatus.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

namespace Ocs = N_EmergingRow;

std::string sOcsText(const uint8_t* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), ::strnlen(reinterpret_cast<const char*>(p), n)); }

}  // namespace

bool C_OcsDayFile::bLoadFile(const std::string& sPath) {
    m_vRows.clear();
    m_iApplied = 0;
    std::string s;
    if (eReadWholeFile(sPath, s) != E_FileRead::kRead) {
        iBugOut(0, "[興櫃日線中間檔] %s 無法開啟", sPath.c_str());
        return false;
    }
    return bLoadBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size(), sPath);
}

bool C_OcsDayFile::bLoadBytes(const uint8_t* p, size_t n, const std::string& sName) {
    m_vRows.clear();
    m_iApplied = 0;
    if (!p && n > 0) return false;
    // The frames first: the whole file must hold whole frames.
    std::vector<std::pair<size_t, uint16_t>> vFrames;
    for (size_t at = 0; at < n;) {
        if (n - at < 2) {
            iBugOut(0, "[興櫃日線中間檔] %s 第%zu位元組 長度欄不足", sName.c_str(), at);
            return false;
        }
        const uint16_t w = N_LittleEndian::u16(p, static_cast<int32_t>(at));
        if (w == 0 || n - at - 2 < w) {
            iBugOut(0, "[興櫃日線中間檔] %s 第%zu位元組 長度[%u]有誤", sName.c_str(), at, unsigned(w));
            return false;
        }
        vFrames.emplace_back(at + 2, w);
        at += 2 + size_t{w};
    }
    L_XnameCurStatus store;
    if (!store.InitFirst()) return false;
    for (const auto& [at, w] : vFrames) {
        if (p[at] != kOcsIdentityFrame) continue;
        if (w != 1 + kOcsIdentitySize || N_LittleEndian::u16(p, static_cast<int32_t>(at + 1 + Ocs::kKindWord)) != Ocs::kEmergingClass) {
            iBugOut(0, "[興櫃日線中間檔] %s 商品資料有誤 長度[%u]", sName.c_str(), unsigned(w));
            continue;
        }
        if (!store.bAddItemRow(p + at + 1, false)) return false;
    }
    if (!store.InitTable()) {
        iBugOut(0, "[興櫃日線中間檔] %s 建立商品表失敗", sName.c_str());
        return false;
    }
    L_PacketShell_Stock shell;
    if (!shell.Init()) return false;
    vFillOcsHandlers(shell.OCS());
    for (const auto& [at, w] : vFrames) {
        if (p[at] != 'p') continue;
        if (shell.bProcess(&store, p + at, w)) ++m_iApplied;
    }
    store.vForEachRow([this](uint8_t* pRow) {
        T_Row r;
        std::memcpy(r.data(), pRow, r.size());
        m_vRows.push_back(r);
    });
    return true;
}

uint16_t C_OcsDayFile::wKind(const T_Row& r) { return N_LittleEndian::u16(r.data(), Ocs::kKindWord); }
std::string C_OcsDayFile::sCode(const T_Row& r) { return sOcsText(r.data() + Ocs::kCode, 10); }
std::string C_OcsDayFile::sName(const T_Row& r) { return sOcsText(r.data() + Ocs::kShortName, 10); }

bool bMakeOcsDayRecord(const C_OcsDayFile::T_Row& row, int32_t lDay, KIV::DayRecord46& tOut) {
    const uint8_t* p = row.data();
    if (C_OcsDayFile::wKind(row) != Ocs::kEmergingClass) return false;
    const int32_t lReference = Ocs::iField(p, Ocs::kYesterdayAverage), lOpen = Ocs::iField(p, Ocs::kOpen);
    const int32_t lVolume = Ocs::iField(p, Ocs::kTotalVolume);
    tOut = KIV::DayRecord46{};
    tOut.m_Key = static_cast<int16_t>(lDay);
    // The fields in an aligned copy: the record is packed.
    uint32_t f[11] = {};
    if (lOpen > 0) {
        f[0] = static_cast<uint32_t>(Ocs::iField(p, Ocs::kLast));
        f[1] = static_cast<uint32_t>(lOpen);
        f[2] = static_cast<uint32_t>(Ocs::iField(p, Ocs::kHigh));
        f[3] = static_cast<uint32_t>(Ocs::iField(p, Ocs::kLow));
        f[4] = static_cast<uint32_t>(lVolume > 0 ? lVolume : 0);
        f[5] = 1;
    } else if (lReference > 0) {
        f[0] = f[1] = f[2] = f[3] = static_cast<uint32_t>(lReference);
    } else {
        return false;
    }
    std::memcpy(reinterpret_cast<uint8_t*>(&tOut) + offsetof(KIV::DayRecord46, m_aValue), f, sizeof f);
    return true;
}
