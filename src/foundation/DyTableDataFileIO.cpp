#include "foundation/DyTableDataFileIO.h"

#include "foundation/BugOut.h"
#include "foundation/DataLink.h"
#include "foundation/LittleEndian.h"
#include "foundation/Memory.h"
#include "foundation/Record.h"
#include "platform/WinPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr const char* kDefaultTag = "DTDF";
constexpr int32_t kWriteChunk = 65536;

void vPutInt32(uint8_t* p, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

// Creates the folders that hold a file. Stands in for the general folder
// maker of the Windows utilities, which works on the same program paths.
bool bMakeFolderFor(std::string_view sPath) {
    std::filesystem::path parent = std::filesystem::path(N_Platform::sNativePath(sPath)).parent_path();
    if (parent.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(parent, ec);
    return std::filesystem::is_directory(parent, ec);
}

std::string sTempName(const std::string& sNative) {
    static std::atomic<unsigned> s_uNext{0};
    return sNative + ".~" + std::to_string(::getpid()) + "_" + std::to_string(s_uNext++);
}

// Buffers the file image and writes it in large chunks.
class C_ChunkWriter {
public:
    explicit C_ChunkWriter(W_Record& file) : m_file(file) {}
    bool bPut(const void* p, int32_t n) {
        if (!m_bOk) return false;
        if (m_buffer.iUsed() + n > kWriteChunk && !bFlush()) return false;
        if (n >= kWriteChunk) return m_bOk = m_file.bWriteFromStart(p, n, false);
        return m_bOk = m_buffer.bAppend(p, n);
    }
    bool bFlush() {
        if (m_bOk && m_buffer.iUsed() > 0) m_bOk = m_file.bWriteFromStart(m_buffer.pBlock(), m_buffer.iUsed(), false);
        m_buffer.vSetUsed(0);
        return m_bOk;
    }

private:
    W_Record& m_file;
    W_Memory m_buffer;
    bool m_bOk = true;
};

bool bWriteImage(W_Record& file, const W_DataLink& list, const char* pszTag) {
    size_t tagLen = std::strlen(pszTag) + 1;
    if (tagLen > static_cast<size_t>(INT32_MAX - 8)) return false;
    C_ChunkWriter out(file);
    uint8_t head[8];
    vPutInt32(head, 0);
    vPutInt32(head + 4, static_cast<int32_t>(tagLen));
    if (!out.bPut(head, 8) || !out.bPut(pszTag, static_cast<int32_t>(tagLen))) return false;
    for (const W_DataNode* n = list.pTail(); n; n = n->pPrev) {
        if (!n->pBlock || n->iLength <= 0) continue;
        uint8_t len[4];
        // A record that the length form cannot carry fails the save: it
        // would be lost otherwise.
        if (!vEncodeDynamicLong(static_cast<uint32_t>(n->iLength), len)) {
            iBugOut(0, "DTDF record of %d bytes cannot be saved", n->iLength);
            return false;
        }
        if (!out.bPut(len, iDynamicLongSize(len[0])) || !out.bPut(n->pBlock, n->iLength)) return false;
    }
    if (!out.bFlush()) return false;
    int64_t total = file.iFileLength();
    if (total < 8 || total > INT32_MAX) return false;
    vPutInt32(head, static_cast<int32_t>(total));
    return file.bWriteFromStart(head, 4, true) && file.bFlush();
}

}  // namespace

bool vEncodeDynamicLong(uint32_t uValue, uint8_t* pOut) {
    if (uValue > kDynamicLongMax || !pOut) return false;
    int k = 0;
    while (k < 3 && uValue >= (1u << (6 + 8 * k))) ++k;
    pOut[0] = static_cast<uint8_t>((k << 6) | (uValue >> (8 * k)));
    for (int i = 0; i < k; ++i) pOut[1 + i] = static_cast<uint8_t>(uValue >> (8 * i));
    return true;
}

std::vector<uint8_t> W_DyTableDataFileIO::vImage(const std::vector<std::vector<uint8_t>>& vRecords, const char* pszTag) {
    const char* tag = pszTag ? pszTag : kDefaultTag;
    const int32_t iTag = static_cast<int32_t>(std::strlen(tag)) + 1;
    std::vector<uint8_t> v(8, 0);
    vPutInt32(v.data() + 4, iTag);
    v.insert(v.end(), tag, tag + iTag);
    for (const std::vector<uint8_t>& r : vRecords) {
        uint8_t len[4];
        if (r.empty() || !vEncodeDynamicLong(static_cast<uint32_t>(r.size()), len)) continue;
        v.insert(v.end(), len, len + iDynamicLongSize(len[0]));
        v.insert(v.end(), r.begin(), r.end());
    }
    vPutInt32(v.data(), static_cast<int32_t>(v.size()));
    return v;
}

bool W_DyTableDataFileIO::bOpenWrite(W_Record& file, std::string_view sPath) {
    if (file.bOpen(sPath, 1, O_RDWR | O_CREAT)) return true;
    if (!bMakeFolderFor(sPath)) return false;
    return file.bOpen(sPath, 1, O_RDWR | O_CREAT);
}

bool W_DyTableDataFileIO::bWrite(std::string_view sPath, const W_DataLink& list, const char* pszTag) {
    if (sPath.empty()) return false;
    const char* tag = pszTag ? pszTag : kDefaultTag;
    std::string target = N_Platform::sNativePath(sPath);
    std::string temp = sTempName(target);
    W_Record file;
    bool ok = bOpenWrite(file, temp) && bWriteImage(file, list, tag);
    ok = file.bClose() && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        iBugOut(0, "DTDF %s not saved", target.c_str());
    }
    return ok;
}

bool W_DyTableDataFileIO::bRead(std::string_view sPath, W_DataLink& list, const char* pszTag, int32_t iMinRecord) {
    W_Record file;
    if (!file.bOpenRead(sPath)) return false;
    int64_t len = file.iFileLength();
    if (len < 8 || len > INT32_MAX) {
        iBugOut(0, "DTDF %.*s: length %lld", static_cast<int>(sPath.size()), sPath.data(),
                static_cast<long long>(len));
        return false;
    }
    std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[static_cast<size_t>(len)]);
    if (!image || !file.bReadFromStart(image.get(), len, true)) return false;
    file.bClose();
    bool ok = bParse(image.get(), len, list, pszTag, iMinRecord);
    if (!ok) iBugOut(0, "DTDF %.*s damaged", static_cast<int>(sPath.size()), sPath.data());
    return ok;
}

bool W_DyTableDataFileIO::bParse(const uint8_t* pData, int64_t iLength, W_DataLink& list, const char* pszTag,
                                 int32_t iMinRecord) {
    if (!pData || iLength < 8 || iLength > INT32_MAX) return false;
    if (N_LittleEndian::i32(pData) != iLength) return false;
    // The tag must fit in the file behind the two lengths; anything else is
    // a damaged header, never a read before or beyond the image.
    int32_t tagLen = N_LittleEndian::i32(pData + 4);
    if (tagLen < 1 || tagLen > iLength - 8) return false;
    const uint8_t* tagBytes = pData + 8;
    if (tagBytes[tagLen - 1] != 0) return false;
    const char* want = pszTag ? pszTag : kDefaultTag;
    size_t wantLen = std::strlen(want);
    if (static_cast<size_t>(tagLen - 1) != wantLen || std::memcmp(tagBytes, want, wantLen) != 0) return false;

    int32_t bufSize = iMinRecord > 0 ? iMinRecord : W_DyTableDataFileIO::kDefaultBuffer;
    std::vector<uint8_t> buffer;
    int64_t pos = 8 + static_cast<int64_t>(tagLen);
    while (pos < iLength) {
        int k = iDynamicLongSize(pData[pos]) - 1;
        if (pos + 1 + k > iLength) return false;
        int32_t n = iDecodeDynamicLong(pData + pos);
        pos += 1 + k;
        if (n == 0) continue;
        // A record length is trusted only as far as the file reaches.
        if (n > iLength - pos) return false;
        int32_t size = std::max(n, iMinRecord);
        if (static_cast<int64_t>(buffer.size()) < std::max(size, bufSize)) buffer.resize(static_cast<size_t>(std::max(size, bufSize)));
        std::memcpy(buffer.data(), pData + pos, static_cast<size_t>(n));
        if (size > n) std::memset(buffer.data() + n, 0, static_cast<size_t>(size - n));
        pos += n;
        if (!list.bInsertCopy(buffer.data(), size)) return false;
    }
    return pos == iLength;
}
