#include "engine/Prefs.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {
struct Store {
    // Each entry is {"type": "int"|"float"|"string", "value": ...}; the type is kept so a key read
    // with the wrong getter answers the fallback, as the store on the phone does.
    nlohmann::json values = nlohmann::json::object();
    bool dirty = false;
    RetryBackoff retry;  // a store that cannot be written is not tried again every frame
    bool failing = false;
    // What each key read last answered, and for which type: a sound asks for its setting each time
    // it plays. Forgotten at every change of the store.
    struct Answer {
        const char* type;
        const nlohmann::json* value;
    };
    std::unordered_map<std::string, Answer> answers;
};
Store& S() {
    static Store s;
    return s;
}
std::filesystem::path File() { return std::filesystem::path(Application::persistentDataPath()) / "prefs.json"; }

void Put(const std::string& key, const char* type, nlohmann::json value) {
    S().values[key] = {{"type", type}, {"value", std::move(value)}};
    S().dirty = true;
    S().answers.clear();
}
const nlohmann::json* Get(const std::string& key, const char* type) {
    Store& s = S();
    if (auto known = s.answers.find(key); known != s.answers.end() && known->second.type == type) return known->second.value;
    const nlohmann::json* answer = nullptr;
    auto it = s.values.find(key);
    if (it != s.values.end() && it->is_object()) {
        // An entry whose type is not a string (a hand-edited file) answers the fallback too.
        auto kind = it->find("type");
        auto v = it->find("value");
        if (kind != it->end() && kind->is_string() && kind->get_ref<const std::string&>() == type && v != it->end())
            answer = &*v;
    }
    s.answers[key] = {type, answer};
    return answer;
}
}  // namespace

void Preferences::SetInt(const std::string& k, int v) { Put(k, "int", v); }
int Preferences::GetInt(const std::string& k, int fallback) {
    auto* v = Get(k, "int");
    return v && v->is_number_integer() ? v->get<int>() : fallback;
}
void Preferences::SetFloat(const std::string& k, float v) { Put(k, "float", v); }
float Preferences::GetFloat(const std::string& k, float fallback) {
    auto* v = Get(k, "float");
    return v && v->is_number() ? v->get<float>() : fallback;
}
void Preferences::SetString(const std::string& k, const std::string& v) { Put(k, "string", v); }
std::string Preferences::GetString(const std::string& k, const std::string& fallback) {
    auto* v = Get(k, "string");
    return v && v->is_string() ? v->get<std::string>() : fallback;
}
bool Preferences::HasKey(const std::string& k) { return S().values.contains(k); }
void Preferences::DeleteKey(const std::string& k) {
    if (S().values.erase(k)) S().dirty = true;
    S().answers.clear();
}
void Preferences::DeleteAll() {
    S().values = nlohmann::json::object();
    S().dirty = true;
    S().answers.clear();
}

void Preferences::Save() {
    if (Application::persistentDataPath().empty()) return;
    std::string error;
    const bool written = WriteFileAtomic(File(), S().values.dump(1), error);
    WriteHealth::Report(File().string(), written, error);
    Store& s = S();
    if (written) {
        if (s.failing) Log::Info("preferences are saved again in ", File().string());
        s.dirty = s.failing = false;
        s.retry.Succeeded();
        return;
    }
    // Kept in memory and tried again later; said once, not at every try.
    if (!s.failing) Log::Info("preferences could not be written (", error, "); kept in memory and tried again");
    s.failing = true;
    s.retry.Failed(Time::timeAsDouble());
}

void Preferences::SaveIfDirty() {
    if (SavesAt(Time::timeAsDouble())) Save();
}

bool Preferences::SavesAt(double time) { return S().dirty && S().retry.Due(time); }

void Preferences::Load() {
    S() = Store{};
    if (IsLinkToNoFile(File())) {
        // The player's own link: left as it is; the first save says that nothing can be saved.
        Log::Info("preferences ", File().string(), " is a link that leads to no file; left alone, starting from defaults");
        return;
    }
    if (!FileExists(File())) return;
    std::string error;
    auto text = ReadFileOfKind(File(), kPreferenceFile, error);
    try {
        if (!text) throw std::runtime_error(error);
        auto parsed = nlohmann::json::parse(*text);
        if (parsed.is_object()) S().values = std::move(parsed);
        else throw std::runtime_error("not a JSON object");
    } catch (const std::exception& e) {
        const auto aside = PutAside(File());
        Log::Info("preferences ", File().string(), " could not be read (", e.what(), "); ",
                  aside ? "kept as " + aside->string() : std::string("it could not be moved aside"),
                  ", starting from defaults");
    }
}

}  // namespace engine
