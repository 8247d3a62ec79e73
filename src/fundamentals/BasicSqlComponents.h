#pragma once
// The statement components of C_BAS_SQL: 30 value slots of at most 149
// characters each and the count of those in use. The INSERT INTO component
// takes the VALUES list of an INSERT line apart, the DELETE FROM component
// the values after the "=" signs of a DELETE statement.
#include <cstdint>
#include <string>
#include <vector>

class C_BAS_SQL_BASE_COMPONENT {
public:
    static constexpr int kSlots = 30;
    static constexpr size_t kSlotText = 149;  // a slot holds 150 bytes with its zero

    virtual ~C_BAS_SQL_BASE_COMPONENT() { vClear(); }
    // The 30 slots, empty; count 0.
    virtual bool bAllocate();
    // Frees the slots; count 0.
    virtual void vClear();
    // The number of values of the statement text; 0 when it does not parse.
    virtual int iParse(const char* pszText) = 0;
    virtual int16_t iGetCount() const { return m_iCount; }

    // The value of a slot ("" past the count).
    const std::string& sValue(int i) const;
    // Slot i replaced (the inserts write their empty-value marks back).
    void vSetValue(int i, const std::string& s);

protected:
    std::vector<std::string> m_vSlots;
    int16_t m_iCount = 0;
};

class C_BAS_SQL_INSERT_INTO : public C_BAS_SQL_BASE_COMPONENT {
public:
    // The list between the "(" after VALUES (or values) and the last ")":
    // commas outside single quotes separate, quotes are dropped, blanks and
    // other characters are kept. No "(" after the keyword shows "SQL無開頭".
    int iParse(const char* pszText) override;
};

class C_BAS_SQL_DELETE_FROM : public C_BAS_SQL_BASE_COMPONENT {
public:
    // After each "=", blanks skipped, the characters up to a blank, CR, LF or
    // the end, quotes dropped; 1 to 30 "=" signs, else 0.
    int iParse(const char* pszText) override;
};
