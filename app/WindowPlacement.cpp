/*
 * Keeps the window's position and size as four integers in one small JSON object. Load checks the
 * file's type and size before reading it, then each number, and returns a geometry only when all
 * four pass. Save writes the same four keys, so a renamed key has to change in both.
 */
#include "app/WindowPlacement.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using engine::sdl::WindowGeometry;

namespace WindowPlacement {
namespace {
constexpr const char* kFile = "window.json";
constexpr uintmax_t kMaxBytes = 4096;
// Offsets may be negative, since a window can sit left of or above the desktop's origin; the limit
// is 1,048,576 either way.
constexpr int kMinSide = 90, kMaxSide = 16384, kMaxOffset = 1 << 20;
}  // namespace

std::optional<WindowGeometry> Load(const fs::path& dataDir) {
    const fs::path file = dataDir / kFile;
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxBytes) {
        engine::Log::Info("window: ", file.string(), " is not a small regular file; the window opens centred");
        return std::nullopt;
    }
    auto text = engine::ReadWholeFile(file);
    if (!text) return std::nullopt;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object,
    // so the first number() call refuses it.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    auto number = [&](const char* key, int lo, int hi, int& out) {
        if (!j.is_object() || !j.contains(key) || !j[key].is_number_integer()) return false;
        // Read wide and narrowed only after the range check. Both ends are allowed: a width of 89
        // is refused, 90 and 16384 pass.
        const auto v = j[key].get<long long>();
        if (v < lo || v > hi) return false;
        out = static_cast<int>(v);
        return true;
    };
    WindowGeometry g;
    if (!number("x", -kMaxOffset, kMaxOffset, g.x) || !number("y", -kMaxOffset, kMaxOffset, g.y) ||
        !number("width", kMinSide, kMaxSide, g.width) || !number("height", kMinSide, kMaxSide, g.height)) {
        engine::Log::Info("window: ", file.string(), " holds no usable place; the window opens centred");
        return std::nullopt;
    }
    return g;
}

void Save(const fs::path& dataDir, const WindowGeometry& g) {
    // An empty size is never written, so the place saved earlier stays.
    if (g.width <= 0 || g.height <= 0) return;
    const nlohmann::json j = {{"x", g.x}, {"y", g.y}, {"width", g.width}, {"height", g.height}};
    if (!engine::WriteFileAtomic(dataDir / kFile, j.dump()))
        engine::Log::Info("window: cannot remember the window's place in ", (dataDir / kFile).string());
}

}  // namespace WindowPlacement
