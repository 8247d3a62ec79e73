#pragma once
// An SQL text built by SQLite's own formatter, so that values can be quoted
// with %q (inside '...') and %Q (quoted, or NULL). Prefer bound parameters
// where a statement is prepared.
class T_SqlTextBuffer {
public:
    T_SqlTextBuffer() = default;
    T_SqlTextBuffer(const T_SqlTextBuffer&) = delete;
    T_SqlTextBuffer& operator=(const T_SqlTextBuffer&) = delete;
    virtual ~T_SqlTextBuffer();

    // Replaces the text; null only when SQLite runs out of memory.
    const char* szFormat(const char* pszFormat, ...);
    void vClear();
    const char* szText() const { return m_pszBuf; }
    operator const char*() const { return m_pszBuf; }

private:
    char* m_pszBuf = nullptr;
};
