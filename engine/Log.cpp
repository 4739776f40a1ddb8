/*
 * Sends log lines to the installed sink or, without one, to standard error, and fills numbered
 * placeholders in texts. The sink and the verbose flag are shared by all callers, and trace lines
 * pass TraceWanted before they go out through Write.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {
std::function<void(const std::string&)>& Sink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
bool& Verbose() {
    static bool verbose = false;
    return verbose;
}
}  // namespace

bool Log::TraceWanted() { return Sink() || Verbose(); }

void Log::WriteTrace(const std::string& line) {
    if (TraceWanted()) Write(line);
}

void Log::SetVerbose(bool verbose) { Verbose() = verbose; }

void Log::Write(const std::string& line) {
    if (Sink()) {
        Sink()(line);
        return;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::SetSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

std::string FormatPlaceholders(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                bool digits = true;
                size_t index = 0;
                for (size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') { digits = false; break; }
                    index = index * 10 + static_cast<size_t>(pattern[k] - '0');
                }
                // An index without a value leaves the placeholder as text: "{0} {2}" with the
                // values a and b gives "a {2}".
                if (digits && index < values.size()) {
                    out += values[index];
                    // Jumps to the closing brace, and inserted values are not scanned again, so a
                    // value that itself contains "{1}" appears literally.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace engine
