#include "platform/gdi/FontMatch.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <future>
#include <system_error>

#include "platform/Gdi.h"

namespace nuv::gdi {
namespace {

// The IPA packages ship no aliases for the Windows names: bind them strongly to the IPA faces.
const char* const kRules = reinterpret_cast<const char*>(u8R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family"><string>ＭＳ ゴシック</string></test>
    <edit name="family" mode="assign" binding="strong"><string>IPAGothic</string></edit>
  </match>
  <match target="pattern">
    <test name="family"><string>ＭＳ 明朝</string></test>
    <edit name="family" mode="assign" binding="strong"><string>IPAMincho</string></edit>
  </match>
  <match target="pattern">
    <test name="family"><string>ＭＳ Ｐゴシック</string></test>
    <edit name="family" mode="assign" binding="strong"><string>IPAPGothic</string></edit>
  </match>
</fontconfig>
)");

const FcChar8* Fc(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

FcConfig* LoadConfig() {
    FcConfig* c = FcInitLoadConfigAndFonts();
    if (c) FcConfigParseAndLoadFromMemory(c, Fc(kRules), FcFalse);
    return c;
}

// Loading reads every font cache file, several milliseconds: it runs on a thread of its own from
// StartLoadingFonts on, so that the first page of text does not wait for it. A process leaving
// early waits for the load at exit.
std::shared_future<FcConfig*>& Loading() {
    static std::shared_future<FcConfig*> loading = [] {
        try {
            return std::async(std::launch::async, LoadConfig).share();
        } catch (const std::system_error&) {
            return std::async(std::launch::deferred, LoadConfig).share();
        }
    }();
    return loading;
}

FcConfig* Config() {
    static FcConfig* config = Loading().get();
    return config;
}

bool CoversJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, Fc("ja")) == FcLangEqual;
}

// The best font for the pattern, or null when it does not cover Japanese.
FcPattern* BestJapanese(FcPattern* pattern) {
    FcConfigSubstitute(Config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* font = FcFontMatch(Config(), pattern, &result);
    if (font && !CoversJapanese(font)) {
        FcPatternDestroy(font);
        font = nullptr;
    }
    return font;
}

FcPattern* Query(const std::string* family, int weight) {
    FcPattern* p = FcPatternCreate();
    if (family && !family->empty()) FcPatternAddString(p, FC_FAMILY, Fc(family->c_str()));
    FcPatternAddString(p, FC_LANG, Fc("ja"));
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
    return p;
}

}  // namespace

bool MatchFace(const std::string& family, int weight, FaceLocation* out) {
    if (!Config()) return false;
    FcPattern* p = Query(&family, weight);
    FcPattern* font = BestJapanese(p);
    FcPatternDestroy(p);
    if (!font) {
        // A face that lacks Japanese loses to the best one that has it.
        p = Query(nullptr, weight);
        font = BestJapanese(p);
        FcPatternDestroy(p);
    }
    if (!font) return false;
    FcChar8* file = nullptr;
    int index = 0, w = FC_WEIGHT_REGULAR;
    bool ok = FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcPatternGetInteger(font, FC_WEIGHT, 0, &w);
    FcChar8* name = nullptr;
    FcPatternGetString(font, FC_FAMILY, 0, &name);
    FcBool embolden = FcFalse;
    FcPatternGetBool(font, FC_EMBOLDEN, 0, &embolden);
    if (ok)
        *out = {reinterpret_cast<const char*>(file), index, w, name ? reinterpret_cast<const char*>(name) : "",
                embolden == FcTrue};
    FcPatternDestroy(font);
    return ok;
}

std::vector<std::string> JapaneseFamilies() {
    std::vector<std::string> names;
    if (!Config()) return names;
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_LANG, Fc("ja"));
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet* set = FcFontList(Config(), p, os);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* name = nullptr;
        FcChar8* first = nullptr;
        for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
            if (!first) first = name;
            FcChar8* lang = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FAMILYLANG, k, &lang) == FcResultMatch &&
                FcStrCmp(lang, Fc("ja")) == 0) {
                first = name;
                break;
            }
        }
        if (first) names.emplace_back(reinterpret_cast<const char*>(first));
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(os);
    FcPatternDestroy(p);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace nuv::gdi

void nuv::StartLoadingFonts() { nuv::gdi::Loading(); }

// Read by LeakSanitizer in sanitized builds: fontconfig keeps allocations of its configuration that
// it never frees, and so do GLib and the accessibility bridge's D-Bus connection under GTK (their
// stacks end in the library, which is all a suppression can name).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libdbus-1.so\n";
}
