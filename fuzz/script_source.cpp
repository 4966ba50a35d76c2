// The tokenizer on arbitrary bytes: every token and label is read back whole, so a token cut
// past the end of the text shows under the sanitizers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/script/ScriptSource.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> text(data, data + size);
    text.push_back('\0');
    CScriptSource source;
    source.Parse(text.data());
    size_t sum = 0;
    std::string token;
    int32_t line = 0;
    for (int32_t i = 0; source.GetToken(i, &token, &line); ++i) sum += token.size() + static_cast<size_t>(line);
    const CScriptLabels& labels = source.GetLabels();
    for (int32_t i = 0; i < labels.GetCount(); ++i) {
        if (labels.Find(labels.GetName(i)) > source.GetTokenCount()) __builtin_trap();
        sum += labels.GetName(i).size();
    }
    return static_cast<int>(sum & 0);
}
