#pragma once
// Writes at an offset of an open file and cuts a file back, the way a full
// disk answers them: a write that needs more room than is left writes what
// fits and fails with ENOSPC. Tests can give the disk a small room of their
// own (no root, no small filesystem needed) and free it again.
#include <cstddef>
#include <cstdint>

namespace N_Platform {

// Bytes written (all of uSize on success); on a short count errno says why.
size_t uWriteFileAt(int iFd, int64_t llOffset, const void* p, size_t uSize);
// The file is llLength bytes long afterwards; false (errno) when it is not.
bool bTruncateFileTo(int iFd, int64_t llLength);

// For tests: from now on the files written through uWriteFileAt may grow
// by llBytes bytes in all (−1: the disk's own room, the default). A cut
// gives its bytes back, as on a real disk.
void vSetDiskRoomForTests(int64_t llBytes);
// The room left (−1 without a limit).
int64_t llDiskRoomForTests();

}  // namespace N_Platform
