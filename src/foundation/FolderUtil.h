#pragma once
// Folder utilities on program paths (Windows form, '\' separators, Big5).
#include <string>
#include <vector>

class C_PathParts {
public:
    explicit C_PathParts(const std::string& sPath);
    std::string sJoinAll() const;
    // Parts 0 to n joined.
    std::string sJoinFirst(size_t n) const;
    size_t uCount() const { return m_vParts.size(); }
    const std::vector<std::string>& vParts() const { return m_vParts; }

private:
    std::string m_sPath;
    std::vector<std::string> m_vParts;
};

// True when the path names an existing file or folder; a trailing '\' is ignored.
bool bPathExists(const std::string& sPath);
// Creates every missing level of the path; true when all exist afterwards.
bool bMakeDirectoryTree(const std::string& sPath);
