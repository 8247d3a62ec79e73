#pragma once
// The line scrambler of the add-on's text files (IWARDEN.TXT): a line is
// changed in place pair of bytes by pair of bytes (bytes 1-2, 3-4, ...; an
// odd last byte stays), so a line of one byte or none stays as it is. The
// two bytes of a pair change places unless either is one of eight excluded
// bytes (NUL, LF, CR, 0x1A and four others); then each byte of the pair that
// is not excluded is masked, and masked again when it lies in a fixed range.
// Excluded bytes never move or change and no other byte ever becomes one,
// so a scrambled line keeps its length and its line end, and a file of
// scrambled lines still reads line by line. A blank scrambles to 0xFF, a
// byte no text holds. It is obfuscation, never secrecy.

// Scrambles a NUL-terminated line in place.
void vScrambleLine(char* pszLine);
// Undoes vScrambleLine exactly, in place.
void vUnscrambleLine(char* pszLine);
