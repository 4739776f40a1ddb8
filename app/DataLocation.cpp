#include "app/DataLocation.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace DataLocation {

fs::path InstalledDataDir(const fs::path& executable) {
    std::error_code ec;
    // bin/bakeshop -> share/bakeshop; the level folder tells a data folder from a stray one.
#ifdef BAKESHOP_DATA_FROM_BIN
    fs::path dir = (executable.parent_path() / BAKESHOP_DATA_FROM_BIN).lexically_normal();
#else
    fs::path dir = executable.parent_path().parent_path() / "share" / "bakeshop";
#endif
    if (fs::is_directory(dir / "Levels", ec) && fs::is_directory(dir / "Prefabs", ec)) return dir;
    return {};
}

fs::path RunningExecutable(const char* fallback) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    return fallback ? fs::absolute(fallback, ec) : fs::path();
}

fs::path LocaleDir([[maybe_unused]] const fs::path& executable) {
#ifdef BAKESHOP_LOCALE_FROM_BIN
    if (!InstalledDataDir(executable).empty())
        return (executable.parent_path() / BAKESHOP_LOCALE_FROM_BIN).lexically_normal();
#endif
    return BAKESHOP_LOCALE_DIR;
}

std::vector<fs::path> ResourceRoots(const fs::path& executable) {
    if (const char* env = std::getenv("BAKESHOP_ASSETS"); env && *env) return {env, BAKESHOP_ASSETS_GEN_DIR};
    if (fs::path installed = InstalledDataDir(executable); !installed.empty()) return {installed};
    return {BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR};
}

}  // namespace DataLocation
