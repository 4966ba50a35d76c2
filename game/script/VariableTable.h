// The story's 2000 named signed 32-bit variables. A record's index is its row in num.csv and its
// place in the value lists of save files and system data. Names beginning "G_" or "g_" are
// system-wide and survive a new game.
#pragma once

#include <cstddef>
#include <cstdint>

struct VariableRecord {
    char name[36];  // NUL-terminated, compared exactly
    int32_t value;
    int32_t initial;
    int32_t minimum;
    int32_t maximum;
};
static_assert(sizeof(VariableRecord) == 52);
static_assert(offsetof(VariableRecord, name) == 0);
static_assert(offsetof(VariableRecord, value) == 36);
static_assert(offsetof(VariableRecord, initial) == 40);
static_assert(offsetof(VariableRecord, minimum) == 44);
static_assert(offsetof(VariableRecord, maximum) == 48);

class CVariableTable {
public:
    static constexpr int32_t kCapacity = 2000;
    static constexpr size_t kMaxName = sizeof(VariableRecord::name) - 1;

    CVariableTable();

    int32_t Clear();
    // 0 for an index outside the table. A longer name is cut at 35 bytes (never inside a
    // double-byte character). Value and initial take `initial` unclamped. The count stays.
    int32_t Define(int32_t index, const char* name, int32_t initial, int32_t minimum, int32_t maximum);
    // The value of the last of the first `count` records with this name; -1 when none matches,
    // so a variable holding -1 reads like a missing one.
    int32_t Get(const char* name) const;
    // Stores the clamped value in the last record of that name; 0 when none matches.
    int32_t Set(const char* name, int32_t value);
    int32_t SetAt(int32_t index, int32_t value);
    // Every record not named "G_..." (any case) gets its initial value back.
    int32_t ResetGameVariables();

    void SetCount(int32_t count) { m_count = count; }
    int32_t GetCount() const { return m_count; }
    // Null outside the table.
    const VariableRecord* GetRecord(int32_t index) const;
    // Whether record `index` is system-wide (its name begins "G_" in any case).
    bool IsSystemWide(int32_t index) const;

    // Below the minimum gives the minimum; then above the maximum gives the maximum. Both tests
    // look at the requested value, so with minimum > maximum the maximum wins for large values.
    static int32_t Clamp(const VariableRecord& record, int32_t value);

private:
    int32_t FindLast(const char* name) const;

    VariableRecord m_records[kCapacity];
    int32_t m_count = 0;
};
