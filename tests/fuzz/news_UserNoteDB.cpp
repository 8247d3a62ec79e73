// Any bytes as NOTE\NoteDB (a restored backup may hold anything): the
// notes store opens it or stays closed, reads and writes a note, and ends
// cleanly.
#include "news/UserNoteDB.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("NOTE/NoteDB", pData, uSize);
    vFuzzReached();
    C_UserNoteDB db;
    std::string s;
    db.bGetNote("2330", s, 1);
    db.bSetNote("2330", "note", 6);
    db.bGetNote("2330", s, 6);
    db.vCloseNotesStore();
    db.vReopenNotesStore();
    db.bGetNote("2317", s, 3);
    return 0;
}
