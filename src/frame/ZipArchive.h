#pragma once
// Zip archives of user data, made and read in this process with minizip.
// Paths are program paths (Windows form, under the data root); entry names
// are relative paths with '/' separators.
#include <cstdint>
#include <string>
#include <vector>

namespace N_Frame {

struct T_ZipSource {
    std::string sFile;   // program path of the file to pack
    std::string sEntry;  // its name inside the archive
};

// The archiver the backups use; tests put a fake in its place.
class I_ZipArchiver {
public:
    virtual ~I_ZipArchiver() = default;
    virtual bool bAvailable() = 0;
    // Writes a new archive beside the old one and renames it over the old
    // one only when every file went in; on failure the old archive stays.
    virtual bool bCreate(const std::string& sArchive, const std::vector<T_ZipSource>& vFiles, bool bStore) = 0;
    // Extracts every entry below the folder, overwriting. Refuses the whole
    // archive, writing nothing, when an entry is absolute, has a drive
    // letter or "..", is a link, or would land outside the data root.
    virtual bool bExtract(const std::string& sArchive, const std::string& sFolder) = 0;
};

class C_ZipArchiver : public I_ZipArchiver {
public:
    bool bAvailable() override { return true; }
    bool bCreate(const std::string& sArchive, const std::vector<T_ZipSource>& vFiles, bool bStore) override;
    bool bExtract(const std::string& sArchive, const std::string& sFolder) override;
};

// Null restores the minizip archiver.
void vSetZipArchiver(I_ZipArchiver* p);
I_ZipArchiver& rZipArchiver();

// The entry names of an archive in stored order; false when it cannot be read.
bool bListZipEntries(const std::string& sArchive, std::vector<std::string>& vNames);
// An archive is outside input: an entry, and an archive's entries together,
// are read or unpacked only up to these sizes (declared and real).
inline constexpr uint64_t kMaxZipEntryBytes = 256ull << 20;
inline constexpr uint64_t kMaxZipArchiveBytes = 1ull << 30;

// The bytes of one entry; false when absent, unreadable or over uMaxBytes.
bool bReadZipEntry(const std::string& sArchive, const std::string& sEntry, std::string& sBytes,
                   uint64_t uMaxBytes = kMaxZipEntryBytes);
// An entry name that may be extracted: relative, no drive letter, no "..".
bool bSafeZipEntryName(const std::string& sName);

}  // namespace N_Frame
