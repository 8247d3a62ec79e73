#pragma once
// The database targets' stores in memory: SQLite's memory file system is
// made the process's default, so that every database the code under test
// opens by its path is a block of memory shared by the connections of that
// path, built once per input and gone when its last connection closes.
// A target keeps one connection of each store it builds (C_FuzzMemDbs)
// for the whole input, so that the code's own opens and closes between its
// steps find the rows again, and an empty file of the name on disk, so that
// the path resolves (case, existence) as it does for a real store.
// Writing files and syncing them made these targets run a few hundred
// inputs a minute; in memory they run thousands.
#include "FuzzSupport.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace N_FuzzMemDb {

// A store's journal is in memory and goes with its connection: there is no
// file to delete.
inline int iDeleteNothing(sqlite3_vfs*, const char*, int) { return SQLITE_OK; }

// Installs the memory file system as the default, once.
inline void vInstall() {
    static const bool s_bDone = [] {
        vFuzzRequire(sqlite3_initialize() == SQLITE_OK, "sqlite3_initialize");
        sqlite3_vfs* pMem = sqlite3_vfs_find("memdb");
        vFuzzRequire(pMem != nullptr, "SQLite without its memory file system");
        // A copy under a name of its own: the memory files' methods, their
        // journals kept in memory, and a delete that has nothing to do.
        auto* p = new sqlite3_vfs(*pMem);
        p->zName = "tq-fuzz-memory";
        p->pNext = nullptr;
        p->xDelete = iDeleteNothing;
        vFuzzRequire(sqlite3_vfs_register(p, 1) == SQLITE_OK, "memory file system as the default");
        return true;
    }();
    (void)s_bDone;
}

// Whether the stores opened from now on share one cache a path: the
// schema is then read once for all the connections of a store, not once a
// connection. Safe for stores set only before anything reads them; not for
// a store whose bytes vSetBytes replaces after a read (the cache and the
// schema read before would be kept).
inline bool& rbSharing() {
    static bool s_b = false;
    return s_b;
}

inline void vShareCaches(bool b) {
    if (rbSharing() == b) return;
    sqlite3_enable_shared_cache(b ? 1 : 0);
    rbSharing() = b;
}

}  // namespace N_FuzzMemDb

// The stores of one input: each one's keeping connection, closed (and the
// store freed) at the end of the input.
class C_FuzzMemDbs {
public:
    // bShareCaches: the stores opened while this lives share a cache a path
    // (N_FuzzMemDb::vShareCaches); the setting before is back at its end.
    explicit C_FuzzMemDbs(bool bShareCaches = false) : m_bWasSharing(N_FuzzMemDb::rbSharing()) {
        N_FuzzMemDb::vInstall();
        N_FuzzMemDb::vShareCaches(bShareCaches);
    }
    ~C_FuzzMemDbs() {
        for (sqlite3* p : m_v) sqlite3_close_v2(p);
        N_FuzzMemDb::vShareCaches(m_bWasSharing);
    }
    C_FuzzMemDbs(const C_FuzzMemDbs&) = delete;
    C_FuzzMemDbs& operator=(const C_FuzzMemDbs&) = delete;

    // The store of a program path ('\\' separators, relative to the data
    // root): an empty file of that name on disk and the kept connection,
    // open for writing; null when it cannot be opened.
    sqlite3* pKeep(const std::string& sProgramPath) {
        std::string s = sProgramPath;
        for (char& c : s)
            if (c == '\\') c = '/';
        const std::filesystem::path path(sFuzzNative(s));
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            std::filesystem::create_directories(path.parent_path(), ec);
            if (FILE* f = std::fopen(path.c_str(), "ab")) std::fclose(f);
        }
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(N_Platform::sNativePath(sProgramPath).c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            return nullptr;
        }
        m_v.push_back(db);
        return db;
    }

    // Closes the kept connections of a program path: its store goes with
    // the last connection that holds it.
    void vForget(const std::string& sProgramPath) {
        const std::string sName = N_Platform::sNativePath(sProgramPath);
        for (auto it = m_v.begin(); it != m_v.end();) {
            const char* psz = sqlite3_db_filename(*it, "main");
            if (psz && sName == psz) {
                sqlite3_close_v2(*it);
                it = m_v.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The bytes as the whole store of a kept connection (which has read
    // nothing yet): the file the code opens holds them byte for byte.
    static void vSetBytes(sqlite3* db, const void* p, size_t n) {
        sqlite3_file* pFile = nullptr;
        if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &pFile) != SQLITE_OK || !pFile ||
            !pFile->pMethods)
            return;
        pFile->pMethods->xTruncate(pFile, 0);
        if (n) pFile->pMethods->xWrite(pFile, p, static_cast<int>(n), 0);
    }

    // The bytes of the store of a program path as fnMake(its kept
    // connection) leaves it: a schema made once, then set into each
    // input's store by vSetBytes instead of being made again. Its pages are
    // small (a schema of many tables takes a page a table), so that a copy
    // costs little.
    template <class Make>
    static std::string sImageOf(const std::string& sProgramPath, Make fnMake) {
        C_FuzzMemDbs dbs;
        sqlite3* db = dbs.pKeep(sProgramPath);
        vFuzzRequire(db != nullptr, "a store in memory");
        // The page size holds once the file has its first page.
        sqlite3_exec(db, "PRAGMA page_size=512; CREATE TABLE tq_fuzz_first(a); DROP TABLE tq_fuzz_first;", nullptr,
                     nullptr, nullptr);
        fnMake(db);
        sqlite3_int64 n = 0;
        std::string s;
        if (unsigned char* a = sqlite3_serialize(db, "main", &n, 0)) {
            s.assign(reinterpret_cast<const char*>(a), static_cast<size_t>(n));
            sqlite3_free(a);
        }
        vFuzzRequire(!s.empty(), "a store's image");
        return s;
    }

private:
    std::vector<sqlite3*> m_v;
    bool m_bWasSharing;
};

// One store of the process kept empty between inputs, as the program's
// first open makes it: the rows of the last input deleted, or, when that
// cannot be done or the schema moved (the schema its connections share
// would not be the image's), a store made anew from the image. Its empty
// file on disk (sNativeFile) is put back each time, after a cleared root.
class C_FuzzEmptyStore {
public:
    void vEmpty(const std::string& sProgramPath, const std::string& sNativeFile, const std::string& sImage) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(sNativeFile).parent_path(), ec);
        if (FILE* f = std::fopen(sNativeFile.c_str(), "ab")) std::fclose(f);
        if (m_db && sqlite3_get_autocommit(m_db) && iSchemaVersion(m_db) == m_iVersion &&
            sqlite3_exec(m_db, m_sDeletes.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK)
            return;
        m_pDbs.reset();  // the old store's sharing setting is back before the new one's
        m_pDbs = std::make_unique<C_FuzzMemDbs>(true);
        m_db = m_pDbs->pKeep(sProgramPath);
        C_FuzzMemDbs::vSetBytes(m_db, sImage.data(), sImage.size());
        m_iVersion = iSchemaVersion(m_db);
        m_sDeletes = "BEGIN;";
        sqlite3_stmt* p = nullptr;
        if (sqlite3_prepare_v2(m_db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &p, nullptr) ==
            SQLITE_OK)
            while (sqlite3_step(p) == SQLITE_ROW)
                m_sDeletes += std::string("DELETE FROM [") + reinterpret_cast<const char*>(sqlite3_column_text(p, 0)) +
                              "];";
        sqlite3_finalize(p);
        m_sDeletes += "COMMIT;";
    }

private:
    static int iSchemaVersion(sqlite3* db) {
        sqlite3_stmt* p = nullptr;
        int i = -1;
        if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &p, nullptr) == SQLITE_OK &&
            sqlite3_step(p) == SQLITE_ROW)
            i = sqlite3_column_int(p, 0);
        sqlite3_finalize(p);
        return i;
    }

    std::unique_ptr<C_FuzzMemDbs> m_pDbs;
    sqlite3* m_db = nullptr;
    std::string m_sDeletes;
    int m_iVersion = -1;
};
