#pragma once
// Where the program finds its pictures, levels and sounds. An installed game keeps them beside
// itself (<prefix>/share/bakeshop next to <prefix>/bin/bakeshop), so it can be moved or packaged;
// a build tree falls back to the folders it was built from.
#include <filesystem>
#include <vector>

namespace DataLocation {

// The resource roots to search, in order: $BAKESHOP_ASSETS when set, else the installed data
// folder found from `executable`, else the source and generated folders of the build.
std::vector<std::filesystem::path> ResourceRoots(const std::filesystem::path& executable);

// The installed data folder for a program at `executable`, or empty when there is none.
std::filesystem::path InstalledDataDir(const std::filesystem::path& executable);

// The folder of the message catalogs: <prefix>/share/locale for an installed program, else the
// catalogs compiled into the build folder.
std::filesystem::path LocaleDir(const std::filesystem::path& executable);

// The running program's own path (from /proc/self/exe), or `fallback` when it cannot be read.
std::filesystem::path RunningExecutable(const char* fallback);

}  // namespace DataLocation
