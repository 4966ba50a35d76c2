// num.csv rows on arbitrary bytes: every defined record keeps a terminated name that finds it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "game/script/TableRows.h"
#include "game/script/VariableTable.h"

// A null record pointer would crash in the loop, so each index below the count must give a record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto table = std::make_unique<CVariableTable>();
    ReadNumRows(std::string_view(reinterpret_cast<const char*>(data), size), *table);
    if (table->GetCount() < 0 || table->GetCount() > CVariableTable::kCapacity) __builtin_trap();
    for (int32_t i = 0; i < table->GetCount(); ++i) {
        const VariableRecord* r = table->GetRecord(i);
        // strnlen gives the full array size when it meets no NUL, so an equal result means an
        // unterminated name.
        if (strnlen(r->name, sizeof r->name) >= sizeof r->name) __builtin_trap();
        // Goes by name rather than by index, so the lookup itself runs on whatever names the input
        // produced.
        table->Set(r->name, table->Get(r->name));
    }
    table->ResetGameVariables();
    return 0;
}
