#pragma once
// The text scrambler of the published formula files. It is obfuscation,
// never secrecy: the permutation is fixed and in the open. Bytes 0x21-0x7E
// and 0x81-0xFE are each permuted within their range; the blank and 0x7F
// change places; every other byte stays. Scrambled printable or Big5 text
// therefore holds no blank, CR or LF, and a file scrambled any other way
// reads back as other bytes, never as a failure.
#include <string>

void vScrambleText(std::string& s);
void vUnscrambleText(std::string& s);
