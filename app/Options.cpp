// The command line: one table of options, read in any order and written out as --help in its order.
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
// These limits are inclusive: WholeUpTo accepts the limit itself and refuses the next number.
constexpr int kMostJobs = 1024;
constexpr int kMostPlayers = 100000;
// --help: the column where the explanations start.
constexpr size_t kHelpColumn = 22;

// Accepts the text only if the number takes up all of it: "12" passes, while "12a", " 12", "+12"
// and an empty text fail, as does a number too large for T. `out` can be written even on failure
// ("12a" leaves 12), so callers must go by the result.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end;
}

// A positive number read into `out`, or `error` saying what --name wants instead.
bool Positive(const char* v, int& out, const char* wants, std::string& error) {
    // Zero is refused because a `level` or `campaign` of 0 stands for an option that was not
    // given.
    if (ParseNumber(v, out) && out >= 1) return true;
    error = std::string(wants) + ", not \"" + v + "\"";
    return false;
}

// Like Positive with an upper limit, which the message names: "--jobs 2000" is answered with a
// whole number from 1 to 1024.
bool WholeUpTo(const char* name, const char* v, int most, int& out, std::string& error) {
    if (ParseNumber(v, out) && out >= 1 && out <= most) return true;
    error = std::string(name) + " needs a whole number from 1 to " + std::to_string(most) + ", not \"" + v + "\"";
    return false;
}

// Returns true so that a table entry can store its value and report success in one expression;
// Text does the same.
bool Flag(bool& out) {
    out = true;
    return true;
}

bool Text(std::string& out, const char* v) {
    out = v;
    return true;
}

// Ends the parsing without a fault in the command line: ParseOptions returns nothing, and `error`
// holds the bare word "version" or "help" in place of a message.
bool Stop(const char* why, std::string& error) {
    error = why;
    return false;
}

// The second field decides what the reader function gets as `v`: null for an option without a
// value, the next word for a plain name, and either of the two for a name in square brackets. A
// line break in the help text starts a new line in the explanation column. The fields after the
// reader, mostly left out, are a second spelling and whether the option takes several values.
const std::vector<OptionSpec> kOptions = {
    {"--data-dir", "DIR", "save file and preferences (default: the per-user data folder)",
     [](Options& o, const char* v, std::string&) { return Text(o.dataDir, v); }},
    {"--scene", "NAME", "open this scene first", [](Options& o, const char* v, std::string&) { return Text(o.scene, v); }},
    {"--level", "N", "play level N",
     [](Options& o, const char* v, std::string& e) { return Positive(v, o.level, "--level needs a level number", e); }},
    {"--level-file", "FILE", "play a level file from anywhere",
     [](Options& o, const char* v, std::string&) { return Text(o.levelFile, v); }},
    {"--headless", nullptr, "no window, no sound, virtual time",
     [](Options& o, const char*, std::string&) { return Flag(o.headless); }},
    {"--seconds", "S", "stop after S seconds of game time",
     [](Options& o, const char* v, std::string& e) {
         char* end = nullptr;
         // Fractions and exponents are welcome, so 1.5 and 2e3 both work; "12x" leaves `end` at
         // the x and is refused.
         o.seconds = std::strtod(v, &end);
         // A run has to end: not a number, infinity and more than the longest run are refused.
         if (end && !*end && std::isfinite(o.seconds) && o.seconds >= 0 && o.seconds <= kMostSeconds) return true;
         // Printed as an int, since to_string of a double would add six decimals to the limit.
         e = "--seconds needs a number of seconds from 0 to " + std::to_string(static_cast<int>(kMostSeconds)) +
             ", not \"" + std::string(v) + "\"";
         return false;
     }},
    {"--screenshot", "FILE", "write the last frame as PNG",
     [](Options& o, const char* v, std::string&) { return Text(o.screenshot, v); }},
    {"--layout-report", "F", "write the last frame's layout (every button, text, cell and exit as a\nscreen rectangle) as JSON",
     [](Options& o, const char* v, std::string&) { return Text(o.layoutReport, v); }},
    {"--size", "WxH", "screen size in pixels (default: 720x1280 headless; a window opens at\n540x960, or the largest 9:16 size that fits the screen's work area)",
     [](Options& o, const char* v, std::string& e) {
         std::string s = v;
         size_t x = s.find('x');
         // For "720x1280" the x is at index 3 and the halves are "720" and "1280". A second x
         // fails because each half must be a number to its end. Both sides must lie within 16 to
         // 8192, limits included.
         if (x == std::string::npos || !ParseNumber(s.substr(0, x).c_str(), o.width) ||
             !ParseNumber(s.substr(x + 1).c_str(), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
             o.height > 8192) {
             e = "--size needs WIDTHxHEIGHT, not \"" + s + "\"";
             return false;
         }
         // Width and height alone could not tell a size that was asked for from a default of the
         // same value.
         return Flag(o.sizeGiven);
     }},
    {"--seed", "N", "seed of the random generators",
     [](Options& o, const char* v, std::string& e) {
         // Any unsigned 64-bit number will do, 0 included; a minus sign is refused because the
         // type has no sign.
         uint64_t seed = 0;
         if (!ParseNumber(v, seed)) {
             e = "--seed needs a whole number, not \"" + std::string(v) + "\"";
             return false;
         }
         o.seed = seed;
         return true;
     }},
    {"--autoplay", "POLICY",
     "a bot plays (random, greedy, or a player between them: the share of\n"
     "greedy moves, 0.6)",
     [](Options& o, const char* v, std::string& e) {
         // Kept as the text that was typed, so a share stays "0.6" here and is only tested for its
         // range. `end != v` refuses an empty word, and a value that is not a number fails both
         // comparisons.
         o.autoplay = v;
         if (o.autoplay == "random" || o.autoplay == "greedy") return true;
         char* end = nullptr;
         const double share = std::strtod(v, &end);
         if (end != v && !*end && share >= 0 && share <= 1) return true;
         e = "--autoplay knows the policies random and greedy and a share of greedy moves from 0 to 1, not \"" +
             o.autoplay + "\"";
         return false;
     }},
    {"--stock", "STOCK", "the in-level boosters a bot starts with: none, fresh (what a new save\nhas; the default) or N of each",
     [](Options& o, const char* v, std::string& e) {
         // Parse words its own message in `error`; on failure the stock set before is left alone.
         auto stock = BotStock::Parse(v, e);
         if (stock) o.stock = *stock;
         return stock.has_value();
     }},
    {"--stats", nullptr, "print frame statistics as one JSON line at exit",
     [](Options& o, const char*, std::string&) { return Flag(o.stats); }},
    {"--record", "FILE", "record touches and board hashes",
     [](Options& o, const char* v, std::string&) { return Text(o.record, v); }},
    {"--replay", "FILE", "replay a recording and check it",
     [](Options& o, const char* v, std::string&) { return Text(o.replay, v); }},
    {"--campaign", "N", "with --autoplay: play N levels from the first screen through the map",
     [](Options& o, const char* v, std::string& e) { return Positive(v, o.campaign, "--campaign needs a number of levels", e); }},
    {"--open-level", "N", "open the map with level N's start dialog",
     [](Options& o, const char* v, std::string& e) { return Positive(v, o.openLevel, "--open-level needs a level number", e); }},
    {"--levels", "DIR", "play the level files DIR/<n>.json in place of the game's own of those numbers",
     [](Options& o, const char* v, std::string&) { return Text(o.levelsDir, v); }},
    {"--clock", "DATE",
     "the local clock reads DATE (YYYY-MM-DDTHH:MM:SS) at start and runs on\n"
     "with the game's time (for testing lives by hand)",
     [](Options& o, const char* v, std::string& e) {
         // %n stores how many characters were read and does not count towards the six results.
         // "2026-12-24T09:30:00" sets `used` to 19, where the text must end, so a further digit or
         // a time zone behind it is refused. v[used] is looked at only after all six numbers were
         // read.
         int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
         if (std::sscanf(v, "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &sec, &used) != 6 || v[used] != '\0' ||
             y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || sec > 59) {
             e = "--clock needs a date and time like 2026-12-24T09:30:00, not \"" + std::string(v) + "\"";
             return false;
         }
         o.clockStart = engine::DateTime::FromParts(y, mo, d, h, mi, sec).ticks;
         return true;
     }},
    {"--clock-shift", "T", "move the local clock by T seconds (or Tm, Th, Td; negative goes back)",
     [](Options& o, const char* v, std::string& e) {
         char* end = nullptr;
         double amount = std::strtod(v, &end);
         // Whatever follows the number is the unit: "90m" gives 90 times 60, or 5400 seconds, and
         // "-1d" gives -86400. An unknown unit gets the scale 0, which the test below refuses.
         const std::string unit = end ? end : "";
         const double scale = unit.empty() || unit == "s" ? 1
                              : unit == "m"               ? 60
                              : unit == "h"               ? 3600
                              : unit == "d"               ? 86400
                                                          : 0;
         // Written as a negated comparison so that a value that is not a number is refused along
         // with infinity. The limit applies to the amount before it is scaled.
         if (end == v || scale == 0 || !(std::fabs(amount) < 1e10)) {
             e = "--clock-shift needs seconds (or a number with m, h or d), not \"" + std::string(v) + "\"";
             return false;
         }
         o.clockShift = amount * scale;
         return true;
     }},
    // The range is optional: a level file (or --level) alone is measured without one.
    {"--evaluate", "[RANGE]",
     "the level lab: bots play levels (\"7\", \"1-100\", \"1,5,9-12\"; without a\n"
     "range the level of --level or --level-file) many times, one JSON line per\n"
     "level and policy (both policies unless --autoplay picks one)",
     [](Options& o, const char* v, std::string&) {
         // `v` is null when no range follows; the range then stays as it was and only the flag is
         // set.
         if (v) o.evaluateRange = v;
         return Flag(o.evaluate);
     }},
    {"--games", "N", "games per level and policy in the lab (default 100)",
     [](Options& o, const char* v, std::string& e) { return WholeUpTo("--games", v, kMostGames, o.games, e); }},
    {"--check-level", "FILE",
     "check level files (one or more) as the game loads them and name every\n"
     "fault (exit 1 when one cannot be played); with --level N, as level N",
     [](Options& o, const char* v, std::string&) {
         // Called once for each file, so it adds to the list where other options overwrite their
         // value.
         o.checkLevels.push_back(v);
         return true;
     },
     nullptr, true},
    {"--players", "N",
     "simulated players: N players play the campaign through lives, coins,\n"
     "daily cards, the wheel and boosters; one JSON line per level and a summary",
     [](Options& o, const char* v, std::string& e) { return WholeUpTo("--players", v, kMostPlayers, o.players, e); }},
    {"--jobs", "J", "worker processes of the lab and the players (default: one per core)",
     [](Options& o, const char* v, std::string& e) { return WholeUpTo("--jobs", v, kMostJobs, o.jobs, e); }},
    {"--report", "FILE.csv", "the lab's or the players' results as a spreadsheet too",
     [](Options& o, const char* v, std::string&) { return Text(o.report, v); }},
    {"--no-ads", nullptr, "show no advertisements at all", [](Options& o, const char*, std::string&) { return Flag(o.noAds); }},
    {"--ads-fail", nullptr, "every advertisement fails to load (testing)",
     [](Options& o, const char*, std::string&) { return Flag(o.adsFail); }},
    {"--remote-config", "F",
     "remote configuration JSON file (default: remote_config.json\n"
     "in the data folder, else the defaults)",
     [](Options& o, const char* v, std::string&) { return Text(o.remoteConfig, v); }},
    {"--verbose", nullptr, "also log the trace lines of the platform and advertising services",
     [](Options& o, const char*, std::string&) { return Flag(o.verbose); }},
    {"--version", nullptr, "print the version and exit",
     [](Options&, const char*, std::string& e) { return Stop("version", e); }},
    {"--help", nullptr, "this text", [](Options&, const char*, std::string& e) { return Stop("help", e); }, "-h"},
};

// Builds the help from the table, so a new row shows up without further work. The second spelling
// of an option is not printed.
std::string WriteUsage() {
    std::string text = "usage: bakeshop [options]\n";
    for (const OptionSpec& option : kOptions) {
        std::string line = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
        // "  --level N" has 11 characters and gets 11 spaces to reach column 22; a name that
        // reaches the column or passes it still gets two spaces before its explanation.
        line += line.size() < kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : "  ";
        for (const char* help = option.help; *help;) {
            const char* end = std::strchr(help, '\n');
            const size_t length = end ? static_cast<size_t>(end - help) : std::strlen(help);
            text += line + std::string(help, length) + "\n";
            // Only the first line of an explanation carries the option's name; the following ones
            // are indented to the same column.
            line = std::string(kHelpColumn, ' ');
            // Steps over the line break only if there was one, so the last piece stops at the end
            // of the text and the loop ends.
            help += length + (end ? 1 : 0);
        }
    }
    return text;
}

// Compares whole words, so "--level" does not match "--levels", and "--level=5" is unknown. The
// pointer leads into kOptions and is not the caller's to free.
const OptionSpec* FindOption(const std::string& spelled) {
    for (const OptionSpec& option : kOptions)
        if (spelled == option.name || (option.alias && spelled == option.alias)) return &option;
    return nullptr;
}
}  // namespace

const std::vector<OptionSpec>& OptionTable() { return kOptions; }

const char* Usage() {
    // Built on the first call and kept, so the pointer handed out stays valid after the function
    // returns.
    static const std::string text = WriteUsage();
    return text.c_str();
}

// Reads the words from left to right, so a single-valued option given twice keeps its last value.
// The first refusal drops everything read so far. Whether the options go together is not tested
// here but in CheckModeOptions.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const OptionSpec* option = FindOption(a);
        if (!option) {
            error = "unknown option " + a;
            return std::nullopt;
        }
        const char* v = nullptr;
        if (option->value && option->value[0] == '[') {
            // An optional value: the next word, unless it is the next option.
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) v = argv[++i];
        } else if (option->value) {
            // A required value is taken whatever it looks like, which lets "--clock-shift -2h"
            // through.
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return std::nullopt;
            }
            v = argv[++i];
        }
        if (!option->read(o, v, error)) return std::nullopt;
        // The first value was read above; this takes the rest up to the next word with two dashes.
        // In "--check-level a.json b.json --level 3" the loop reads b.json and leaves --level to
        // the next round.
        if (option->many)
            while (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
                if (!option->read(o, argv[++i], error)) return std::nullopt;
    }
    return o;
}

void ApplyClockOptions(const Options& o) {
    // Without a clock option the engine's own time sources stay in place.
    if (!o.clockStart && o.clockShift == 0) return;
    // Copied out of the options, because the function given to SetNowSource is called later, when
    // `o` may be gone.
    const std::optional<int64_t> start = o.clockStart;
    const double shift = o.clockShift;
    engine::SetNowSource([start, shift] {
        // A given start runs with the game's time, so a headless run reads the same clock every time.
        const engine::DateTime base = start ? engine::DateTime{*start}.AddSeconds(engine::Time::timeAsDouble())
                                            : engine::DateTime::SystemNow();
        // The shift is added to either base: a start of 09:30:00 with a shift of one hour reads
        // 10:30:05 after five seconds of game time.
        return base.AddSeconds(shift);
    });
    // A clock moved by a fixed amount still runs with real time beside it; one of our own does not.
    if (!start) engine::SetRealTimeSource(engine::SystemRealNow);
}
