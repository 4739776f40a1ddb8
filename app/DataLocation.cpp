/*
 * Derives folders from the path of the running program. RunningExecutable supplies that path,
 * InstalledDataDir tests for data at a fixed place relative to it, and ResourceRoots falls back on
 * folders fixed at build time when that test fails. The filesystem queries take an error_code, so
 * a folder that is missing or cannot be read counts as a no instead of throwing.
 */
#include "app/DataLocation.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace fs = std::filesystem;

namespace DataLocation {

fs::path InstalledDataDir(const fs::path& executable) {
    std::error_code ec;
    // bin/bakeshop -> share/bakeshop; the level folder tells a data folder from a stray one.
#ifdef BAKESHOP_DATA_FROM_BIN
    fs::path dir = (executable.parent_path() / BAKESHOP_DATA_FROM_BIN).lexically_normal();
#else
    // Two steps up drop the file name and its folder: /opt/game/bin/bakeshop gives
    // /opt/game/share/bakeshop.
    fs::path dir = executable.parent_path().parent_path() / "share" / "bakeshop";
#endif
    if (fs::is_directory(dir / "Levels", ec) && fs::is_directory(dir / "Prefabs", ec)) return dir;
    return {};
}

bool RunsFromBuildTree([[maybe_unused]] const fs::path& executable) {
#ifdef BAKESHOP_BUILD_DIR
    std::error_code ec;
    // equivalent compares the folders themselves, so a symlink or another spelling of the build
    // folder still matches; an error gives false.
    return executable.empty() || fs::equivalent(executable.parent_path(), BAKESHOP_BUILD_DIR, ec);
#else
    return true;
#endif
}

fs::path FindOnPath(const std::string& name, const char* searchPath) {
    if (name.empty() || !searchPath) return {};
    std::string_view rest = searchPath;
    while (true) {
        const size_t colon = rest.find(':');
        // With no colon left, substr takes all that remains, so the last folder is tried before
        // the loop ends. "/a::/b" yields /a, the current folder, then /b.
        std::string_view dir = rest.substr(0, colon);
        // An empty entry is the current folder, as the shell reads it.
        fs::path candidate = (dir.empty() ? fs::path(".") : fs::path(dir)) / name;
        std::error_code ec;
        // Folders often carry the execute bit too, so the regular file test has to pass as well as
        // access.
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
            return fs::absolute(candidate, ec);
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

fs::path ExecutableFromArgument(const char* argv0, const char* searchPath) {
    if (!argv0 || !*argv0) return {};
    std::error_code ec;
    // A name with a slash was started by its path; a bare name was found on the PATH.
    if (std::strchr(argv0, '/')) return fs::absolute(argv0, ec);
    return FindOnPath(argv0, searchPath);
}

fs::path RunningExecutable(const char* fallback) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    // No /proc (a chroot, a small container): the shell's own search finds us again.
    return ExecutableFromArgument(fallback, std::getenv("PATH"));
}

fs::path LocaleDir([[maybe_unused]] const fs::path& executable) {
#ifdef BAKESHOP_LOCALE_FROM_BIN
    if (!InstalledDataDir(executable).empty())
        return (executable.parent_path() / BAKESHOP_LOCALE_FROM_BIN).lexically_normal();
#endif
    return BAKESHOP_LOCALE_DIR;
}

std::vector<fs::path> ResourceRoots(const fs::path& executable) {
    // An empty value counts as unset. A set one replaces the installed folder altogether, without
    // a check here that it exists.
    if (const char* env = std::getenv("BAKESHOP_ASSETS"); env && *env) return {env, BAKESHOP_ASSETS_GEN_DIR};
    if (fs::path installed = InstalledDataDir(executable); !installed.empty()) return {installed};
    if (!RunsFromBuildTree(executable)) return {};  // an installed copy never reads the source tree
    return {BAKESHOP_ASSETS_DIR, BAKESHOP_ASSETS_GEN_DIR};
}

std::string MissingDataReason(const fs::path& executable, const std::vector<fs::path>& roots) {
    std::error_code ec;
    for (const fs::path& root : roots)
        if (fs::is_directory(root / "Prefabs", ec)) return {};
    std::string looked;
    auto add = [&](const fs::path& p) { looked += (looked.empty() ? "" : ", ") + p.string(); };
    // InstalledDataDir returns an empty path on failure, so the roots do not show the place it
    // tried; it is rebuilt here for the message.
    if (!executable.empty()) {
#ifdef BAKESHOP_DATA_FROM_BIN
        add((executable.parent_path() / BAKESHOP_DATA_FROM_BIN).lexically_normal());
#else
        add(executable.parent_path().parent_path() / "share" / "bakeshop");
#endif
    }
    for (const fs::path& root : roots) add(root);
    return "no game data (Prefabs, Levels, ...) found; looked in " + looked +
           (executable.empty() ? " (the program's own path is unknown: no /proc and not found on PATH)"
                               : " for " + executable.string()) +
           "; set BAKESHOP_ASSETS to the data folder";
}

}  // namespace DataLocation
