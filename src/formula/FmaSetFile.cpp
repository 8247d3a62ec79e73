#include "formula/FmaSetFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "foundation/WholeFile.h"
#include "history/HisFileSys.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

namespace {

constexpr int kSfHeaderBytes = 28;

std::string sSfCut(const std::string& s, size_t n) { return s.substr(0, N_Platform::uBig5CutPos(s, n)); }

// Line iLine (from 1) of a source file, without its line end; "" when absent.
std::string sSfSourceLine(const std::string& sPath, int iLine) {
    FILE* f = iLine > 0 ? N_Platform::pOpenFile(sPath.c_str(), "rb") : nullptr;
    if (!f) return {};
    std::string s;
    int n = 1, c;
    while ((c = std::fgetc(f)) != EOF && n <= iLine) {
        if (c == '\n') {
            ++n;
            continue;
        }
        if (n == iLine && c != '\r') s += static_cast<char>(c);
    }
    std::fclose(f);
    return sSfCut(s, 160);
}

std::string sSfText(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// A display name as it may stand inside the quotes of the group source: the
// language has no escape, so a quote becomes the full-width quotation mark,
// ";" the full-width semicolon, and control bytes are dropped; by character.
std::string sSfQuotable(const std::string& s) {
    std::string o;
    for (size_t i = 0; i < s.size();) {
        const size_t n = N_Platform::uBig5CharLen(s, i);
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (n == 2) {
            // A lead byte without a valid trail byte is dropped: the scanner
            // reads bytes, and a quote after it would still end the string.
            const unsigned char t = static_cast<unsigned char>(s[i + 1]);
            if (!((t >= 0x40 && t <= 0x7E) || (t >= 0xA1 && t <= 0xFE))) {
                i += 1;
                continue;
            }
        }
        if (n == 1) {
            if (c == '"') o += "”";
            else if (c == ';') o += "；";
            else if (c >= 0x20 && c != 0x7F) o += static_cast<char>(c);
        } else {
            o.append(s, i, n);
        }
        i += n;
    }
    return sSfCut(o, 32);
}

const char* pszSfPeriodWord(int iKind) {
    switch (iKind) {
        case 1: return "min";
        case 2: return "day";
        case 3: return "week";
        case 4: return "month";
        default: return nullptr;
    }
}

std::string sSfFormat(const char* pszFormat, double d) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pszFormat, d);
    return buf;
}

// A name the language reads as one word: a letter or "_", then letters,
// digits and "_". The set file's names come from outside: anything else
// could end the statement it stands in and add another.
bool bSfWord(const std::string& s) {
    if (s.empty()) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const bool bAlpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!bAlpha && !(i > 0 && c >= '0' && c <= '9')) return false;
    }
    return true;
}

// The operators the group source is written with.
bool bSfOperator(const std::string& s) {
    static const char* const s_apsz[] = {"#", ",", "(", ")", "+",  "-",  "*",  "/",  "%", ">",
                                         "<", "==", ">=", "<=", "!=", "&&", "||", "?",  ":"};
    for (const char* psz : s_apsz)
        if (s == psz) return true;
    return false;
}

// The item as the group source writes it; false with the reason when its
// names are no words of the language.
bool bSfItemText(const T_FmaItem& t, std::string& s, std::string& sError) {
    T_FmaItem it;
    std::memcpy(&it, &t, sizeof it);
    const std::string name = sSfText(it.szName, sizeof it.szName);
    const std::string ns = sSfText(it.szNamespace, sizeof it.szNamespace);
    if (!bSfWord(name) || (!ns.empty() && !bSfWord(ns))) {
        sError = "函式名稱不合法 [" + sSfQuotable(ns.empty() ? name : ns + "." + name) + "]";
        return false;
    }
    int16_t nBars, nKind, nCount, nArgs;
    std::memcpy(&nBars, reinterpret_cast<const char*>(&t) + offsetof(T_FmaItem, nBarsAgo), 2);
    std::memcpy(&nKind, reinterpret_cast<const char*>(&t) + offsetof(T_FmaItem, nPeriodKind), 2);
    std::memcpy(&nCount, reinterpret_cast<const char*>(&t) + offsetof(T_FmaItem, nPeriodCount), 2);
    std::memcpy(&nArgs, reinterpret_cast<const char*>(&t) + offsetof(T_FmaItem, nArgs), 2);
    double ad[8];
    std::memcpy(ad, reinterpret_cast<const char*>(&t) + offsetof(T_FmaItem, adArgs), sizeof ad);
    s.clear();
    const std::string full = ns.empty() ? name : ns + "." + name;
    const char* w = pszSfPeriodWord(nKind);
    if (w) {
        s = "[";
        if (nBars) s += std::to_string(nBars) + "#,";
        s += w;
        if (nCount) s += std::to_string(nCount);
        s += "]";
    } else if (nBars) {
        s = "[" + std::to_string(nBars) + "#]";
    }
    s += full;
    const int n = nArgs < 0 ? 0 : nArgs > 8 ? 8 : nArgs;
    for (int i = 0; i < n; ++i) {
        // "%g" writes inf and nan as words: they would read as names.
        if (!std::isfinite(ad[i])) {
            sError = "參數不合法 [" + sSfQuotable(full) + "]";
            return false;
        }
        s += sSfFormat(i == 0 ? "(%g" : ",%g", ad[i]);
    }
    if (n > 0) s += ")";
    return true;
}

bool bSfWriteFile(const std::string& sPath, const std::string& sBytes) {
    // A set, names or text file there that could not be read stays as it is.
    if (bUnreadThisRun(N_Platform::sNativePath(sPath))) {
        iBugOut(0, "[FmaSetFile] %s 讀不到, 不寫入", sPath.c_str());
        vTellRefusedUnreadSave(sPath);
        return false;
    }
    FILE* f = N_Platform::pOpenFile(sPath, "wb");
    if (!f) return false;
    const bool bOk = std::fwrite(sBytes.data(), 1, sBytes.size(), f) == sBytes.size();
    return std::fclose(f) == 0 && bOk;
}

bool bSfReadFile(const std::string& sPath, std::string& sBytes) {
    return eReadWholeFile(sPath, sBytes) == E_FileRead::kRead;
}

void vSfPut16(std::string& s, int16_t v) {
    char b[2];
    std::memcpy(b, &v, 2);
    s.append(b, 2);
}
void vSfPut32(std::string& s, int32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    s.append(b, 4);
}

}  // namespace

T_FmaToken T_FmaToken::tNumber(double d) {
    T_FmaToken t;
    t.cKind = kNumber;
    std::memcpy(t.abPayload, &d, 8);
    return t;
}
T_FmaToken T_FmaToken::tOperator(const std::string& s) {
    T_FmaToken t;
    t.cKind = kOperator;
    std::memcpy(t.abPayload, s.data(), s.size() < 3 ? s.size() : 3);
    return t;
}
T_FmaToken T_FmaToken::tReference(uint16_t wItem) {
    T_FmaToken t;
    t.cKind = kReference;
    std::memcpy(t.abPayload, &wItem, 2);
    return t;
}
double T_FmaToken::dNumber() const {
    double d;
    std::memcpy(&d, abPayload, 8);
    return d;
}
std::string T_FmaToken::sOperator() const {
    return std::string(reinterpret_cast<const char*>(abPayload), strnlen(reinterpret_cast<const char*>(abPayload), 3));
}
uint16_t T_FmaToken::wItem() const {
    uint16_t w;
    std::memcpy(&w, abPayload, 2);
    return w;
}

bool T_ConvertedFormula::bAddItem(const T_FmaItem& t) {
    // The reference holds 16 bits: one more item would point at the first.
    if (vItems.size() > UINT16_MAX) return false;
    vTokens.push_back(T_FmaToken::tReference(static_cast<uint16_t>(vItems.size())));
    vItems.push_back(t);
    return true;
}

void T_ConvertedFormula::vSetName(const std::string& s) {
    std::memset(szName, 0, sizeof szName);
    const std::string c = sSfCut(s, 32);
    std::memcpy(szName, c.data(), c.size());
}

bool bFmaChangeExtension(const std::string& sPath, const char* pszExt, std::string& sOut) {
    const size_t slash = N_Platform::uBig5FindLast(sPath, '\\');
    std::string dir, name = sPath;
    if (slash != std::string::npos) {
        if (slash + 1 == sPath.size()) return false;
        dir = sPath.substr(0, slash + 1);
        name = sPath.substr(slash + 1);
    }
    const size_t dot = N_Platform::uBig5Find(name, '.');
    if (dot != std::string::npos) name.resize(dot);
    sOut = sSfCut(dir + name + "." + pszExt, 259);
    return true;
}

const char* C_FmaSetFile::pszDefaultName() const { return m_iKind == kConditions ? "條件" : "公式"; }

bool C_FmaSetFile::bOpen(int iKind, const std::string& sSetPath, const std::string& sTextPath, bool bPublished) {
    m_mFormulas.clear();
    m_mNames.clear();
    m_iKind = iKind;
    m_bPublished = bPublished;
    m_sSetPath = sSfCut(sSetPath, 259);
    if (!sTextPath.empty()) m_sTextPath = sSfCut(sTextPath, 259);
    else if (!bFmaChangeExtension(m_sSetPath, "txt", m_sTextPath)) return false;
    if (bPublished) return true;
    if (!bFmaChangeExtension(m_sSetPath, "nam", m_sNamesPath)) return false;
    std::string s;
    if (bSfReadFile(m_sNamesPath, s)) vReadNamesText(s);
    if (!N_Platform::bPathExists(m_sSetPath) && !bSfWriteFile(m_sSetPath, "")) return false;
    if (!bSfReadFile(m_sSetPath, s)) return false;
    if (!bReadSetBytes(s)) {
        iBugOut(0, "[FmaSetFile] %s: set file damaged", m_sSetPath.c_str());
        return false;
    }
    return true;
}

void C_FmaSetFile::vReadNamesText(const std::string& sText) {
    size_t p = 0;
    while (p < sText.size()) {
        size_t e = sText.find_first_of("\r\n", p);
        if (e == std::string::npos) e = sText.size();
        std::string line = sText.substr(p, e - p);
        p = e + 1;
        if (line.empty()) continue;
        if (line.size() > 1000) line.resize(1000);
        const size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        size_t i = 0;
        while (i < eq && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t d0 = i;
        while (i < eq && line[i] >= '0' && line[i] <= '9') ++i;
        const size_t nd = i - d0;
        while (i < eq && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i != eq || nd == 0 || nd > 10) continue;
        const long long v = std::stoll(line.substr(d0, nd));
        if (v > 0x7FFFFFFF) continue;
        m_mNames.emplace(static_cast<int>(v), sSfCut(line.substr(eq + 1), 32));
    }
}

bool C_FmaSetFile::bReadSetBytes(const std::string& s) {
    m_mFormulas.clear();
    if (s.size() < 2) return s.empty();
    const auto* b = reinterpret_cast<const unsigned char*>(s.data());
    const int iCount = N_LittleEndian::i16(b);
    if (iCount < 1) return true;
    size_t p = 2;
    std::map<int, T_ConvertedFormula> m;
    for (int k = 0; k < iCount; ++k) {
        if (s.size() - p < 2) return false;
        const int iHeader = N_LittleEndian::i16(b + p);
        p += 2;
        if (iHeader < 0 || s.size() - p < static_cast<size_t>(iHeader)) return false;
        // Another writer's shorter header: the fields it lacks are 0; a wider one's rest is skipped.
        unsigned char aHeader[kSfHeaderBytes] = {};
        std::memcpy(aHeader, b + p, static_cast<size_t>(std::min(iHeader, kSfHeaderBytes)));
        int32_t h[7];
        for (int i = 0; i < 7; ++i) h[i] = N_LittleEndian::i32(aHeader + 4 * i);
        p += static_cast<size_t>(iHeader);
        const int32_t nTokens = h[1], nItems = h[2], iTokenSize = h[3], iItemSize = h[4];
        if (nTokens < 0 || nItems < 0 || iTokenSize < 9 || iItemSize < 138) return false;
        if (nTokens > 0 && static_cast<uint64_t>(nTokens) * iTokenSize > s.size() - p) return false;
        T_ConvertedFormula f;
        f.iNumber = f.iKey = h[0];
        f.iPeriodKind = h[5];
        f.iPeriodCount = h[6];
        f.vTokens.resize(nTokens);
        for (int i = 0; i < nTokens; ++i, p += iTokenSize) std::memcpy(&f.vTokens[i], b + p, 9);
        if (nItems > 0 && static_cast<uint64_t>(nItems) * iItemSize > s.size() - p) return false;
        f.vItems.resize(nItems);
        for (int i = 0; i < nItems; ++i, p += iItemSize) {
            std::memcpy(&f.vItems[i], b + p, 138);
            f.vItems[i].szName[32] = 0;
            f.vItems[i].szNamespace[32] = 0;
        }
        const auto n = m_mNames.find(f.iNumber);
        f.vSetName(n != m_mNames.end() ? n->second : pszDefaultName());
        m[f.iNumber] = std::move(f);
    }
    m_mFormulas = std::move(m);
    return true;
}

T_ConvertedFormula* C_FmaSetFile::pFormula(int iNumber) {
    auto it = m_mFormulas.find(iNumber);
    if (it == m_mFormulas.end()) {
        T_ConvertedFormula f;
        f.iNumber = f.iKey = iNumber;
        const auto n = m_mNames.find(iNumber);
        f.vSetName(n != m_mNames.end() ? n->second : pszDefaultName());
        it = m_mFormulas.emplace(iNumber, std::move(f)).first;
    }
    return &it->second;
}

int C_FmaSetFile::iListNumbers(std::vector<int>& v) const {
    v.clear();
    for (const auto& [n, f] : m_mFormulas) v.push_back(n);
    return static_cast<int>(v.size());
}

std::string C_FmaSetFile::sSetBytes() {
    m_mNames.clear();
    if (m_mFormulas.empty()) return {};
    std::string s;
    int n = 0;
    for (const auto& [k, f] : m_mFormulas)
        if (!f.vTokens.empty()) ++n;
    if (n > INT16_MAX) return {};
    vSfPut16(s, static_cast<int16_t>(n));
    for (const auto& [k, f] : m_mFormulas) {
        if (f.vTokens.empty()) continue;
        vSfPut16(s, kSfHeaderBytes);
        for (int32_t v : {f.iNumber, int32_t(f.vTokens.size()), int32_t(f.vItems.size()), int32_t(9), int32_t(138),
                          f.iPeriodKind, f.iPeriodCount})
            vSfPut32(s, v);
        s.append(reinterpret_cast<const char*>(f.vTokens.data()), f.vTokens.size() * 9);
        s.append(reinterpret_cast<const char*>(f.vItems.data()), f.vItems.size() * 138);
        m_mNames[f.iNumber] = f.sName();
    }
    return s;
}

std::string C_FmaSetFile::sNamesText() const {
    std::string s;
    for (const auto& [n, name] : m_mNames)
        if (name != pszDefaultName()) s += std::to_string(n) + "=" + name + "\r\r\n";
    return s;
}

bool C_FmaSetFile::bWriteFiles() {
    const std::string bytes = sSetBytes();
    // A count past 16 bits would read back as another set: nothing is written.
    if (bytes.empty() && !m_mFormulas.empty()) {
        for (const auto& [k, f] : m_mFormulas)
            if (!f.vTokens.empty()) {
                iBugOut(0, "[FmaSetFile] %s: too many formulas", m_sSetPath.c_str());
                return false;
            }
    }
    return bSfWriteFile(m_sSetPath, bytes) && bSfWriteFile(m_sNamesPath, sNamesText());
}

std::string C_FmaSetFile::sGroupSource() const {
    std::string s, sError;
    return bGroupSource(s, sError) ? s : std::string();
}

bool C_FmaSetFile::bGroupSource(std::string& s, std::string& sError) const {
    s.clear();
    sError.clear();
    if (m_mFormulas.empty()) return true;
    const std::string group = sSfQuotable(sSfText(m_acHeader, 33));
    if (!group.empty()) s += "#GroupName=\"" + group + "\"\r\n";
    s += "#public:\r\n";
    for (const auto& [n, f] : m_mFormulas) {
        // A formula without tokens is not stored; written, it would fail the
        // whole compile.
        if (f.vTokens.empty()) continue;
        std::string line = "[";
        if (const char* w = pszSfPeriodWord(f.iPeriodKind)) {
            line += w;
            if (f.iPeriodCount >= 1) line += std::to_string(f.iPeriodCount);
            line += ",";
        }
        line += "\"" + sSfQuotable(f.sName()) + "\"]_" + std::to_string(n) + "=";
        line = sSfCut(line, 72);
        for (const T_FmaToken& t : f.vTokens) {
            std::string x;
            if (t.cKind == T_FmaToken::kNumber) {
                if (!std::isfinite(t.dNumber())) sError = "數值不合法";
                else x = sSfFormat("%g", t.dNumber());
            } else if (t.cKind == T_FmaToken::kOperator) {
                x = t.sOperator();
                if (!bSfOperator(x)) sError = "運算子不合法 [" + sSfQuotable(x) + "]";
            } else if (t.cKind == T_FmaToken::kReference) {
                if (t.wItem() >= f.vItems.size()) sError = "函式參照不存在";
                else bSfItemText(f.vItems[t.wItem()], x, sError);
            } else {
                sError = "未知的項目";
            }
            if (!sError.empty()) {
                sError = sSfQuotable(f.sName()) + "_" + std::to_string(n) + ": " + sError;
                s.clear();
                return false;
            }
            line += sSfCut(x, 199);
        }
        s += line + ";\r\n";
    }
    return true;
}

bool C_FmaSetFile::bWriteSource() {
    if (N_Platform::bPathExists(m_sTextPath) && !bDeleteFileRetry(m_sTextPath, 0)) return false;
    std::string s, sError;
    if (!bGroupSource(s, sError)) {
        // Refused before anything is compiled: the old group file stays.
        m_sLastError = sSfCut("a-" + m_sTextPath + " " + sError, 255);
        iBugOut(0, "Error[%s]\n", m_sLastError.c_str());
        return false;
    }
    if (m_fSourceHook) m_fSourceHook(s);
    return bSfWriteFile(m_sTextPath, s);
}

bool C_FmaSetFile::bCompile() {
    m_sLastError.clear();
    auto pCompiler = std::make_unique<NPlatform::MyCompiler>();
    std::string sOut;
    if (!bFmaChangeExtension(m_sTextPath, "fma", sOut)) return false;
    if (!bWriteSource()) return false;
    if (!pCompiler->bOpenSource(m_sTextPath)) return false;
    try {
        if (pCompiler->bRun()) return pCompiler->rBuilder().rGroup().bSaveFile(sOut);
        m_sLastError = sSfCut("a-" + m_sTextPath + " " + pCompiler->rError().what(), 255);
        iBugOut(0, "Error[%s]\n", m_sLastError.c_str());
        // The compiler's own message at its line, so that the trace shows where.
        const int iLine = pCompiler->rError().iLine();
        iBugOut(0, "[公式編譯] %s 第%d行 [%s]: %s", m_sTextPath.c_str(), iLine,
                sSfSourceLine(m_sTextPath, iLine).c_str(), pCompiler->rError().what());
    } catch (const std::exception& e) {
        m_sLastError = sSfCut("b-" + m_sTextPath + " " + e.what(), 255);
        iBugOut(0, "Error[%s]\n", m_sLastError.c_str());
    }
    return false;
}

bool C_FmaSetFile::bSave() {
    std::memset(m_acHeader, 0, sizeof m_acHeader);
    if (!bWriteFiles()) return false;
    const bool bCompiled = bCompile();
    const bool bDeleted = bDeleteFileRetry(m_sTextPath, 0);
    return bCompiled && bDeleted;
}

bool C_FmaSetFile::bSavePublished(const char* pHeader297) {
    std::memcpy(m_acHeader, pHeader297, kHeaderSize);
    for (size_t i = 32; i < kHeaderSize; i += 33) m_acHeader[i] = 0;
    const bool bCompiled = bCompile();
    const bool bDeleted = bDeleteFileRetry(m_sTextPath, 0);
    return bCompiled && bDeleted;
}
