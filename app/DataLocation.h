#pragma once
// Where the program finds its pictures, levels and sounds. An installed game keeps them beside
// itself (<prefix>/share/bakeshop next to <prefix>/bin/bakeshop), so it can be moved or packaged;
// a build tree falls back to the folders it was built from.
#include <filesystem>
#include <string>
#include <vector>

namespace DataLocation {

// The resource roots to search, in order: $BAKESHOP_ASSETS when set, else the installed data
// folder found from `executable`, else, for the build tree's own program, the source and generated
// folders of the build; else none.
std::vector<std::filesystem::path> ResourceRoots(const std::filesystem::path& executable);

// Whether `executable` is the program of the build tree (or unknown), which may read the source tree.
bool RunsFromBuildTree(const std::filesystem::path& executable);

// The installed data folder for a program at `executable`, or empty when there is none.
std::filesystem::path InstalledDataDir(const std::filesystem::path& executable);

// The folder of the message catalogs: <prefix>/share/locale for an installed program, else the
// catalogs compiled into the build folder.
std::filesystem::path LocaleDir(const std::filesystem::path& executable);

// The running program's own path: /proc/self/exe, else what `argv0` names (a path, or a bare name
// searched on $PATH as the shell did), else empty.
std::filesystem::path RunningExecutable(const char* argv0);
std::filesystem::path ExecutableFromArgument(const char* argv0, const char* searchPath);
// The first executable regular file `name` in the folders of `searchPath` (colon-separated).
std::filesystem::path FindOnPath(const std::string& name, const char* searchPath);

// Empty when one of `roots` holds the game's data, else the sentence that says where it looked.
std::string MissingDataReason(const std::filesystem::path& executable,
                              const std::vector<std::filesystem::path>& roots);

}  // namespace DataLocation
