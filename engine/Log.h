#pragma once
// Diagnostic log. Lines go to standard error; tests may install a sink to read them.
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

namespace Log {
void Write(const std::string& line);
// Replace the destination of log lines (nullptr restores standard error).
void SetSink(std::function<void(const std::string&)> sink);

// Trace lines (the platform's and advertising's event names) reach standard error only when the
// program runs verbose; an installed sink sees them always.
void WriteTrace(const std::string& line);
void SetVerbose(bool verbose);
// Whether a trace line would reach anyone: callers that build costly texts ask first.
bool TraceWanted();

template <class... Args>
void Info(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    Write(out.str());
}
template <class... Args>
void Trace(const Args&... args) {
    if (!TraceWanted()) return;
    std::ostringstream out;
    (out << ... << args);
    WriteTrace(out.str());
}
}  // namespace Log

// Fills "{0}", "{1}", ... placeholders with the given values, in the style of the log texts the
// game uses ("{0} {1}").
std::string FormatPlaceholders(const std::string& pattern, const std::vector<std::string>& values);

template <class T>
std::string ToText(const T& v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace engine
