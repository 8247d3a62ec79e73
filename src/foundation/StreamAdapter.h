#pragma once
// Output and input streams over the compressed block stream buffers. Build
// one over a file's or a memory stream's buffer and write or read it like any
// stream. The output stream must be flushed before it is destroyed: its
// destructor does not flush.
#include <istream>
#include <ostream>

#include "foundation/InStreamBufAdapter.h"
#include "foundation/LzoCompresser.h"
#include "foundation/OutStreamBufAdapter.h"
#include "foundation/ZlibCompresser.h"

namespace N_System::N_IO {

template <typename T_BufAdapter>
class C_OutStreamAdapter : public std::ostream {
public:
    explicit C_OutStreamAdapter(std::streambuf* pTarget) : std::ostream(nullptr), m_buf(pTarget) { rdbuf(&m_buf); }
    explicit C_OutStreamAdapter(std::ostream& target) : C_OutStreamAdapter(target.rdbuf()) {}
    ~C_OutStreamAdapter() override = default;

    T_BufAdapter& rBuffer() { return m_buf; }

private:
    T_BufAdapter m_buf;
};

template <typename T_BufAdapter>
class C_InStreamAdapter : public std::istream {
public:
    explicit C_InStreamAdapter(std::streambuf* pSource) : std::istream(nullptr), m_buf(pSource) { rdbuf(&m_buf); }
    explicit C_InStreamAdapter(std::istream& source) : C_InStreamAdapter(source.rdbuf()) {}
    ~C_InStreamAdapter() override = default;

    T_BufAdapter& rBuffer() { return m_buf; }

private:
    T_BufAdapter m_buf;
};

using C_ZlibOutStream = C_OutStreamAdapter<N_Compress::C_OutStreamBufAdapter<N_Compress::C_ZlibCompresser>>;
using C_ZlibInStream = C_InStreamAdapter<N_Compress::C_InStreamBufAdapter<N_Compress::C_ZlibCompresser>>;
using C_LzoOutStream = C_OutStreamAdapter<N_Compress::C_OutStreamBufAdapter<N_Compress::C_LzoCompresser>>;
using C_LzoInStream = C_InStreamAdapter<N_Compress::C_InStreamBufAdapter<N_Compress::C_LzoCompresser>>;

}  // namespace N_System::N_IO
