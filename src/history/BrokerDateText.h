#pragma once
// The ten-character date texts "yyyy-mm-dd" of the broker-branch stores
// and the institutional store. They are compared as text (equality, order,
// max, min), which is right only because every writer uses this one form.
#include <cstdint>

// The date of a day number (days since 1970-01-01) into out, at most iSize
// bytes with the terminating zero; the day number -1 (low 16 bits all ones)
// is the simulated day "模 擬 日".
void vDayToDateText(int32_t lDay, char* pszOut, int iSize);
// The day number of a date text: year from characters 1-4, month from 6-7,
// day from 9-10; 0 for a null text or one shorter than ten characters.
long lDateTextToDay(const char* pszText);
// A true calendar date written as eight digits yyyymmdd (years 1970-2099).
bool bIsEightDigitDate(const char* pszText);
