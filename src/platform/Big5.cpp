/*
 * Walks Big5 text character by character for cutting, searching, replacing and case work, and
 * converts it to and from UTF-8 through iconv. The walks start at byte 0 and advance by the
 * character length, because a byte taken alone does not show whether it is a trail byte.
 */
#include "platform/Big5.h"

#include <iconv.h>

#include <cerrno>

namespace N_Platform {

// With two double-byte characters and uMax 3, the second would end at 4, so the cut is 2.
size_t uBig5CutPos(std::string_view s, size_t uMax) {
    if (s.size() <= uMax) return s.size();
    size_t i = 0;
    while (i < s.size()) {
        size_t n = uBig5CharLen(s, i);
        if (i + n > uMax) break;
        i += n;
    }
    return i;
}

// Walks from the start even when uFrom is larger, since only that finds the character borders;
// uFrom may then lie inside a character.
size_t uBig5Find(std::string_view s, char c, size_t uFrom) {
    size_t i = 0;
    while (i < s.size()) {
        size_t n = uBig5CharLen(s, i);
        if (i >= uFrom && n == 1 && s[i] == c) return i;
        i += n;
    }
    return std::string_view::npos;
}

// Goes forward and remembers the last hit: going backward, a trail byte could pass for a lead
// byte.
size_t uBig5FindLast(std::string_view s, char c) {
    size_t found = std::string_view::npos;
    size_t i = 0;
    while (i < s.size()) {
        size_t n = uBig5CharLen(s, i);
        if (n == 1 && s[i] == c) found = i;
        i += n;
    }
    return found;
}

// cTo must be a single-byte character; a lead byte would pair with the byte after it.
std::string sBig5Replace(std::string_view s, char cFrom, char cTo) {
    std::string r(s);
    size_t i = 0;
    while (i < r.size()) {
        size_t n = uBig5CharLen(r, i);
        if (n == 1 && r[i] == cFrom) r[i] = cTo;
        i += n;
    }
    return r;
}

namespace {
template <typename F>
std::string sMapAscii(std::string_view s, F f) {
    std::string r(s);
    size_t i = 0;
    while (i < r.size()) {
        size_t n = uBig5CharLen(r, i);
        if (n == 1) r[i] = f(r[i]);
        i += n;
    }
    return r;
}
char cUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char cLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string sConvert(const char* to, const char* from, std::string_view s) {
    iconv_t cd = iconv_open(to, from);
    // Without a converter the text comes back unchanged.
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(s);
    std::string out;
    out.resize(s.size() * 4 + 16);
    char* in = const_cast<char*>(s.data());
    size_t inLeft = s.size();
    char* o = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            // resize may move the buffer, so the write position is kept as an offset and rebuilt.
            size_t used = static_cast<size_t>(o - out.data());
            out.resize(out.size() * 2);
            o = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // An invalid or incomplete sequence: one '?' for the offending byte.
        if (outLeft == 0) {
            size_t used = static_cast<size_t>(o - out.data());
            out.resize(out.size() * 2);
            o = out.data() + used;
            outLeft = out.size() - used;
        }
        *o++ = '?';
        --outLeft;
        ++in;
        --inLeft;
    }
    out.resize(static_cast<size_t>(o - out.data()));
    iconv_close(cd);
    return out;
}
}  // namespace

std::string sBig5Upper(std::string_view s) { return sMapAscii(s, cUpper); }
std::string sBig5Lower(std::string_view s) { return sMapAscii(s, cLower); }

// Trail bytes can look like letters: A4 61 and A4 41 are different characters and compare unequal.
bool bBig5EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    size_t i = 0;
    while (i < a.size()) {
        size_t n = uBig5CharLen(a, i);
        if (n != uBig5CharLen(b, i)) return false;
        if (n == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
        } else if (cUpper(a[i]) != cUpper(b[i])) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string sBig5ToUtf8(std::string_view s) { return sConvert("UTF-8", "CP950", s); }
std::string sUtf8ToBig5(std::string_view s) { return sConvert("CP950", "UTF-8", s); }

}  // namespace N_Platform
