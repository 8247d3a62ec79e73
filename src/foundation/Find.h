#pragma once
// File finding and folder creation on program paths (Windows form, '\'
// separators, Big5), in the manner of the C run time's find calls.
#include "foundation/FindData.h"

#include <cstdint>
#include <string>

// Attribute bits of a W_Find entry, as the callers test them.
enum : uint32_t {
    FIND_ATTRIB_READONLY = 0x01,
    FIND_ATTRIB_HIDDEN = 0x02,
    FIND_ATTRIB_SUBDIR = 0x10,
    FIND_ATTRIB_ARCH = 0x20,
};

class W_Find {
public:
    W_Find() = default;
    virtual ~W_Find();
    W_Find(const W_Find&) = delete;
    W_Find& operator=(const W_Find&) = delete;

    // Pattern: a folder and a name pattern with '*' and '?', matched without
    // regard to letter case; "*.*" matches every name. Links are not followed.
    bool bFindFirst(const std::string& sPattern);
    bool bFindNext();
    void vClose();
    bool bOpen() const { return m_pDir != nullptr; }
    const T_FindData& rData() const { return m_tData; }

private:
    bool bNextMatch();

    void* m_pDir = nullptr;  // the open folder; closed when null
    std::string m_sFolder;   // native
    std::string m_sNamePattern;
    T_FindData m_tData;
};

// True when the path exists and is a folder, or a file whose size could be
// read; the attributes are returned.
bool bPathFound(const std::string& sPath, uint32_t* pAttributes = nullptr);
// Creates every missing folder before the last '\' (a drive prefix is never
// created); the last component is a file name and is not created. True when
// the folder that holds the last component exists.
bool bMakeFolderPath(const std::string& sPath);
