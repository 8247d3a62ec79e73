#pragma once
// The older way of telling an old kind (0-6) from fixed code prefixes, used
// while no stock name table is loaded.
#include <cstdint>

bool bIsKind0Code(const char* pszCode);
bool bIsKind1Code(const char* pszCode);
bool bIsKind2Code(const char* pszCode);
bool bIsKind3Code(const char* pszCode);
bool bIsKind4Code(const char* pszCode);
bool bIsKind5Code(const char* pszCode);
bool bIsKind6Code(const char* pszCode);
// Kinds tried in the order 0, 1, 2, 5, 6, 3, 4; -1 when none matches.
int32_t iGetOldKindByCodePrefix(const char* pszCode);
