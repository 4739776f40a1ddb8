// Any bytes as cookie.dat: the save reader loads them or keeps them aside, never crashes, and what
// it loads is written back and read again unchanged.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Nrbf.h"
#include "progress/GameData.h"

namespace {
std::filesystem::path Folder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/bakeshop-fuzz-save-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made) __builtin_trap();
        std::string error;
        if (!engine::Application::SetPersistentDataPath(made, error)) __builtin_trap();
        engine::Log::SetSink([](const std::string&) {});
        return std::filesystem::path(made);
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path folder = Folder();
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string text, error;
    (void)engine::Nrbf::ReadString(bytes, text, error);

    {
        std::ofstream out(folder / "cookie.dat", std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    GameData first;
    auto loaded = first.LoadGameData();
    if (loaded) {
        // Written back and read again, the progress is the same.
        const std::string json = first.PrepareGameData();
        if (!first.SaveGameData(json)) __builtin_trap();
        GameData second;
        if (!second.LoadGameData()) __builtin_trap();
        if (second.PrepareGameData() != json) __builtin_trap();
    } else if (std::filesystem::exists(folder / "cookie.dat")) {
        __builtin_trap();  // an unreadable file was neither loaded nor kept aside
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) std::filesystem::remove(entry.path(), ec);
    return 0;
}
