#include "foundation/SqlTextBuffer.h"

#include <sqlite3.h>

#include <cstdarg>

T_SqlTextBuffer::~T_SqlTextBuffer() { vClear(); }

const char* T_SqlTextBuffer::szFormat(const char* pszFormat, ...) {
    vClear();
    va_list args;
    va_start(args, pszFormat);
    m_pszBuf = sqlite3_vmprintf(pszFormat, args);
    va_end(args);
    return m_pszBuf;
}

void T_SqlTextBuffer::vClear() {
    sqlite3_free(m_pszBuf);
    m_pszBuf = nullptr;
}
