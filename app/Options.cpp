#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/Time.h"

namespace {
constexpr double kMostSeconds = 1e6;  // game seconds; more than eleven days
// More games or workers than this are a typing slip, not a measurement.
constexpr int kMostGames = 1000000;
constexpr int kMostJobs = 1024;

template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}
}  // namespace

const char* Usage() {
    return "usage: bakeshop [options]\n"
           "  --data-dir DIR      save file and preferences (default: the per-user data folder)\n"
           "  --scene NAME        open this scene first\n"
           "  --level N           play level N\n"
           "  --level-file FILE   play a level file from anywhere\n"
           "  --headless          no window, no sound, virtual time\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --layout-report F   write the last frame's layout (every button, text, cell and exit\n"
           "                      as a screen rectangle) as JSON\n"
           "  --size WxH          screen size in pixels (default: 720x1280 headless; a window opens\n"
           "                      at 540x960, or the largest 9:16 size that fits the screen's work area)\n"
           "  --seed N            seed of the random generators\n"
           "  --autoplay POLICY   a bot plays (random, greedy)\n"
           "  --stats             print frame statistics as one JSON line at exit\n"
           "  --record FILE       record touches and board hashes\n"
           "  --replay FILE       replay a recording and check it\n"
           "  --campaign N        with --autoplay: play N levels from the first screen through the map\n"
           "  --open-level N      open the map with level N's start dialog\n"
           "  --levels DIR        play the level files DIR/<n>.json in place of the game's own of those numbers\n"
           "  --clock DATE        the local clock reads DATE (YYYY-MM-DDTHH:MM:SS) at start and runs on\n"
           "                      with the game's time (for testing lives by hand)\n"
           "  --clock-shift T     move the local clock by T seconds (or Tm, Th, Td; negative goes back)\n"
           "  --evaluate [RANGE]  the level lab: bots play levels (\"7\", \"1-100\", \"1,5,9-12\"; without a\n"
           "                      range the level of --level or --level-file) many times, one JSON line per\n"
           "                      level and policy (both policies unless --autoplay picks one)\n"
           "  --games N           games per level and policy in the lab (default 100)\n"
           "  --jobs J            worker processes of the lab (default: one per core)\n"
           "  --report FILE.csv   the lab's results as a spreadsheet too\n"
           "  --no-ads            show no advertisements at all\n"
           "  --ads-fail          every advertisement fails to load (testing)\n"
           "  --remote-config F   remote configuration JSON file (default: remote_config.json\n"
           "                      in the data folder, else the defaults)\n"
           "  --version           print the version and exit\n"
           "  --help              this text\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--headless") o.headless = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--no-ads") o.noAds = true;
        else if (a == "--ads-fail") o.adsFail = true;
        else if (a == "--remote-config") {
            if (!value(v)) return std::nullopt;
            o.remoteConfig = v;
        }
        else if (a == "--help" || a == "-h") {
            error = "help";
            return std::nullopt;
        } else if (a == "--version") {
            error = "version";
            return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            o.scene = v;
        } else if (a == "--level") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.level) || o.level < 1) {
                error = "--level needs a level number, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--level-file") {
            if (!value(v)) return std::nullopt;
            o.levelFile = v;
        } else if (a == "--seconds") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            o.seconds = std::strtod(v, &end);
            // A run has to end: not a number, infinity and more than the longest run are refused.
            if (!end || *end || !std::isfinite(o.seconds) || o.seconds < 0 || o.seconds > kMostSeconds) {
                error = "--seconds needs a number of seconds from 0 to " + std::to_string(static_cast<int>(kMostSeconds)) +
                        ", not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--layout-report") {
            if (!value(v)) return std::nullopt;
            o.layoutReport = v;
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            std::string s = v;
            size_t x = s.find('x');
            if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), o.width) ||
                !ParseNumber(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192) {
                error = "--size needs WIDTHxHEIGHT, not \"" + s + "\"";
                return std::nullopt;
            }
            o.sizeGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            uint64_t seed = 0;
            if (!ParseNumber(v, seed)) {
                error = "--seed needs a whole number, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--autoplay") {
            if (!value(v)) return std::nullopt;
            o.autoplay = v;
            if (o.autoplay != "random" && o.autoplay != "greedy") {
                error = "--autoplay knows the policies random and greedy, not \"" + o.autoplay + "\"";
                return std::nullopt;
            }
        } else if (a == "--record") {
            if (!value(v)) return std::nullopt;
            o.record = v;
        } else if (a == "--replay") {
            if (!value(v)) return std::nullopt;
            o.replay = v;
        } else if (a == "--campaign") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.campaign) || o.campaign < 1) {
                error = "--campaign needs a number of levels, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--open-level") {
            if (!value(v)) return std::nullopt;
            if (!ParseNumber(v, o.openLevel) || o.openLevel < 1) {
                error = "--open-level needs a level number, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
        } else if (a == "--levels") {
            if (!value(v)) return std::nullopt;
            o.levelsDir = v;
        } else if (a == "--clock") {
            if (!value(v)) return std::nullopt;
            int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
            if (std::sscanf(v, "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 ||
                v[used] != '\0' || y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59) {
                error = "--clock needs a date and time like 2026-12-24T09:30:00, not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.clockStart = engine::DateTime::FromParts(y, mo, d, h, mi, sec).ticks;
        } else if (a == "--clock-shift") {
            if (!value(v)) return std::nullopt;
            char* end = nullptr;
            double amount = std::strtod(v, &end);
            const std::string unit = end ? end : "";
            const double scale = unit.empty() || unit == "s" ? 1 : unit == "m" ? 60 : unit == "h" ? 3600 : unit == "d" ? 86400 : 0;
            if (end == v || scale == 0 || !(std::fabs(amount) < 1e10)) {
                error = "--clock-shift needs seconds (or a number with m, h or d), not \"" + std::string(v) + "\"";
                return std::nullopt;
            }
            o.clockShift = amount * scale;
        } else if (a == "--evaluate") {
            o.evaluate = true;
            // The range is optional: a level file (or --level) alone is measured without one.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) o.evaluateRange = argv[++i];
        } else if (a == "--games" || a == "--jobs") {
            if (!value(v)) return std::nullopt;
            int& out = a == "--games" ? o.games : o.jobs;
            const int most = a == "--games" ? kMostGames : kMostJobs;
            if (!ParseNumber(v, out) || out < 1 || out > most) {
                error = a + " needs a whole number from 1 to " + std::to_string(most) + ", not \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--report") {
            if (!value(v)) return std::nullopt;
            o.report = v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    if (o.campaign > 0 && o.autoplay.empty() && o.replay.empty()) {
        error = "--campaign needs --autoplay POLICY";
        return std::nullopt;
    }
    if (o.campaign > 0 && (o.level != 0 || !o.levelFile.empty())) {
        error = "--campaign starts at the first screen; it takes no --level or --level-file";
        return std::nullopt;
    }
    return o;
}

void ApplyClockOptions(const Options& o) {
    if (!o.clockStart && o.clockShift == 0) return;
    const std::optional<int64_t> start = o.clockStart;
    const double shift = o.clockShift;
    engine::SetNowSource([start, shift] {
        // A given start runs with the game's time, so a headless run reads the same clock every time.
        const engine::DateTime base = start ? engine::DateTime{*start}.AddSeconds(engine::Time::timeAsDouble())
                                            : engine::DateTime::SystemNow();
        return base.AddSeconds(shift);
    });
}
