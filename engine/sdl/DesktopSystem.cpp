// What the SDL backend asks of a desktop system: the window as SDL opens it, and the interface
// font found through fontconfig. The browser build has its own answers in engine/web/.
#include <fontconfig/fontconfig.h>

#include <string>

#include "engine/Log.h"
#include "engine/sdl/Backends.h"

namespace engine::sdl {

namespace {
bool HasChar(FcPattern* font, FcChar32 c) {
    FcCharSet* set = nullptr;
    return FcPatternGetCharSet(font, FC_CHARSET, 0, &set) == FcResultMatch && FcCharSetHasChar(set, c);
}

std::string Match(const char* pattern, FcChar32 mustHave, int* index) {
    std::string file;
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult result;
    FcPattern* m = FcFontMatch(nullptr, p, &result);
    if (m) {
        FcChar8* f = nullptr;
        if ((!mustHave || HasChar(m, mustHave)) && FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch) {
            file = reinterpret_cast<const char*>(f);
            int i = 0;
            if (index && FcPatternGetInteger(m, FC_INDEX, 0, &i) == FcResultMatch) *index = i;
        }
        FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
    return file;
}

}  // namespace

std::string FindInterfaceFont(int& index) {
    index = 0;
    std::string f = Match("sans-serif:lang=zh-cn", 0x5173 /* 关 */, &index);
    if (!f.empty()) return f;
    f = Match("DejaVu Sans", 0, &index);
    Log::Info("no Chinese-capable font found; using ", f.empty() ? "no font" : f);
    return f;
}

std::unique_ptr<Platform> CreateWindowPlatform(const WindowOptions& options, std::string& error) {
    return CreateSdlWindowPlatform(options, error);
}

}  // namespace engine::sdl
