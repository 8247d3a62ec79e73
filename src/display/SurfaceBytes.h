#pragma once
// The bytes of a memory surface. A new surface is all zero; its memory is
// taken zeroed from the system (calloc), so that the pages of a large
// surface are only touched where something is drawn, instead of every one
// being written with zeros when the screen is made. Otherwise a plain byte
// array: copied, compared and converted as a std::vector<uint8_t>.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

class C_SurfaceBytes {
public:
    using value_type = uint8_t;
    using iterator = uint8_t*;
    using const_iterator = const uint8_t*;

    C_SurfaceBytes() = default;
    C_SurfaceBytes(const C_SurfaceBytes& o) { vCopy(o.data(), o.size()); }
    C_SurfaceBytes(C_SurfaceBytes&& o) noexcept : m_p(std::move(o.m_p)), m_n(o.m_n) { o.m_n = 0; }
    explicit C_SurfaceBytes(const std::vector<uint8_t>& v) { vCopy(v.data(), v.size()); }
    C_SurfaceBytes& operator=(const C_SurfaceBytes& o) {
        if (this != &o) vCopy(o.data(), o.size());
        return *this;
    }
    C_SurfaceBytes& operator=(C_SurfaceBytes&& o) noexcept {
        m_p = std::move(o.m_p);
        m_n = o.m_n;
        o.m_n = 0;
        return *this;
    }
    C_SurfaceBytes& operator=(const std::vector<uint8_t>& v) {
        vCopy(v.data(), v.size());
        return *this;
    }
    operator std::vector<uint8_t>() const { return std::vector<uint8_t>(begin(), end()); }

    // n bytes, all zero (none for 0); what was held before is gone. Throws
    // std::bad_alloc when the memory is not there, as a vector would.
    void vZeroed(size_t n) {
        clear();
        if (n == 0) return;
        void* p = std::calloc(n, 1);
        if (!p) throw std::bad_alloc();
        m_p.reset(static_cast<uint8_t*>(p));
        m_n = n;
    }
    // n bytes of the value, as std::vector::assign.
    void assign(size_t n, uint8_t b) {
        if (n != m_n) {
            vZeroed(n);
            if (b == 0) return;
        }
        if (n) std::memset(data(), b, n);
    }
    void clear() noexcept {
        m_p.reset();
        m_n = 0;
    }
    void shrink_to_fit() noexcept {}

    uint8_t* data() noexcept { return m_p.get(); }
    const uint8_t* data() const noexcept { return m_p.get(); }
    size_t size() const noexcept { return m_n; }
    bool empty() const noexcept { return m_n == 0; }
    uint8_t* begin() noexcept { return m_p.get(); }
    uint8_t* end() noexcept { return m_p.get() + m_n; }
    const uint8_t* begin() const noexcept { return m_p.get(); }
    const uint8_t* end() const noexcept { return m_p.get() + m_n; }
    uint8_t& operator[](size_t i) noexcept { return m_p.get()[i]; }
    const uint8_t& operator[](size_t i) const noexcept { return m_p.get()[i]; }

    friend bool operator==(const C_SurfaceBytes& a, const C_SurfaceBytes& b) { return bSame(a, b.data(), b.size()); }
    friend bool operator==(const C_SurfaceBytes& a, const std::vector<uint8_t>& b) {
        return bSame(a, b.data(), b.size());
    }
    friend bool operator==(const std::vector<uint8_t>& a, const C_SurfaceBytes& b) {
        return bSame(b, a.data(), a.size());
    }
    friend bool operator!=(const C_SurfaceBytes& a, const C_SurfaceBytes& b) { return !(a == b); }
    friend bool operator!=(const C_SurfaceBytes& a, const std::vector<uint8_t>& b) { return !(a == b); }
    friend bool operator!=(const std::vector<uint8_t>& a, const C_SurfaceBytes& b) { return !(a == b); }

private:
    struct T_Free {
        void operator()(uint8_t* p) const noexcept { std::free(p); }
    };
    static bool bSame(const C_SurfaceBytes& a, const uint8_t* p, size_t n) {
        return a.m_n == n && (n == 0 || std::memcmp(a.data(), p, n) == 0);
    }
    void vCopy(const uint8_t* p, size_t n) {
        if (n == 0) {
            clear();
            return;
        }
        void* q = std::malloc(n);
        if (!q) throw std::bad_alloc();
        std::memcpy(q, p, n);
        m_p.reset(static_cast<uint8_t*>(q));
        m_n = n;
    }

    std::unique_ptr<uint8_t, T_Free> m_p;
    size_t m_n = 0;
};
