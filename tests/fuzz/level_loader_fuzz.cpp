// Any text as a level file: the reader either loads a level that fits its grid or says why not.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "match3/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    LevelDescription level;
    std::string error;
    if (!LevelLoader::ParseLevel(text, level, error)) {
        if (error.empty()) __builtin_trap();  // a failure always says why
        return 0;
    }
    // A loaded level covers its grid in every layer, so the board never reads past a list.
    const size_t cells = size_t(level.row) * size_t(level.column);
    if (level.row < 1 || level.column < 1) __builtin_trap();
    if (level.tileLayerData.size() != cells || level.waffleLayerData.size() != cells ||
        level.itemLayerData.size() != cells || level.cageLayerData.size() != cells)
        __builtin_trap();
    level.RandomCookie();
    level.RandomColor();
    level.RandomGingerbread();
    return 0;
}
