#include "engine/Resources.h"

#include <cstring>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct Cache {
    std::vector<fs::path> roots;
    std::unordered_map<std::string, std::unique_ptr<Json>> templates;  // null entry = missing
    std::unordered_map<std::string, SpriteRef> sprites;
    std::unordered_map<std::string, AudioClipRef> clips;
    std::map<std::string, ComponentRegistry::Factory> factories;
};
Cache& C() {
    static Cache c;
    return c;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The natural size of an SVG: its viewBox, else its width and height attributes.
bool SvgSize(const std::string& text, float& w, float& h) {
    static const std::regex viewBox(R"re(viewBox\s*=\s*["']\s*([-\d.eE]+)[\s,]+([-\d.eE]+)[\s,]+([\d.eE]+)[\s,]+([\d.eE]+))re");
    static const std::regex width(R"re(<svg[^>]*\swidth\s*=\s*["']([\d.]+))re");
    static const std::regex height(R"re(<svg[^>]*\sheight\s*=\s*["']([\d.]+))re");
    std::smatch m;
    if (std::regex_search(text, m, viewBox)) {
        w = std::stof(m[3]);
        h = std::stof(m[4]);
        return w > 0 && h > 0;
    }
    std::smatch mw, mh;
    if (std::regex_search(text, mw, width) && std::regex_search(text, mh, height)) {
        w = std::stof(mw[1]);
        h = std::stof(mh[1]);
        return w > 0 && h > 0;
    }
    return false;
}

// Length of a PCM WAV file from its header; 0 when unknown.
float WavLength(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[12];
    if (!in.read(header, 12) || std::string(header, 4) != "RIFF" || std::string(header + 8, 4) != "WAVE") return 0;
    uint32_t byteRate = 0;
    for (;;) {
        char id[4];
        uint32_t size = 0;
        if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) return 0;
        std::string tag(id, 4);
        if (tag == "fmt ") {
            char fmt[16];
            if (size < 16 || !in.read(fmt, 16)) return 0;
            std::memcpy(&byteRate, fmt + 8, 4);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (tag == "data") {
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
}

std::string LastPart(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void Resources::SetRoots(std::vector<fs::path> roots) {
    C().roots = std::move(roots);
    ClearCache();
}
const std::vector<fs::path>& Resources::Roots() { return C().roots; }

std::optional<fs::path> Resources::Resolve(const std::string& path, std::initializer_list<const char*> extensions) {
    if (path.empty() || path.find("..") != std::string::npos) return std::nullopt;
    for (const auto& root : C().roots)
        for (const char* ext : extensions) {
            fs::path candidate = root / (path + ext);
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Resolve(path, {".json", ".txt"});
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

const Json* Resources::LoadTemplate(const std::string& path) {
    auto it = C().templates.find(path);
    if (it != C().templates.end()) return it->second.get();
    std::unique_ptr<Json> parsed;
    if (auto file = Resolve(path, {".json"})) {
        if (auto text = ReadFile(*file)) {
            try {
                parsed = std::make_unique<Json>(Json::parse(*text, nullptr, true, true));
                if (!parsed->is_object()) {
                    Log::Info("template ", file->string(), ": not a JSON object");
                    parsed.reset();
                }
            } catch (const Json::exception& e) {
                Log::Info("template ", file->string(), ": ", e.what());
            }
        }
    }
    const Json* result = parsed.get();
    C().templates[path] = std::move(parsed);
    return result;
}

SpriteRef Resources::LoadSprite(const std::string& path) {
    auto it = C().sprites.find(path);
    if (it != C().sprites.end()) return it->second;
    SpriteRef sprite;
    if (auto file = Resolve(path, {".svg"})) {
        if (auto text = ReadFile(*file)) {
            auto s = std::make_shared<Sprite>();
            s->path = path;
            s->file = file->string();
            if (SvgSize(*text, s->width, s->height)) sprite = s;
            else Log::Info("sprite ", file->string(), ": no viewBox or size");
        }
    }
    C().sprites[path] = sprite;
    return sprite;
}

AudioClipRef Resources::LoadAudio(const std::string& path) {
    auto it = C().clips.find(path);
    if (it != C().clips.end()) return it->second;
    AudioClipRef clip;
    if (auto file = Resolve(path, {".wav", ".ogg"})) {
        auto c = std::make_shared<AudioClip>();
        c->path = path;
        c->file = file->string();
        c->length = WavLength(*file);
        clip = c;
    }
    C().clips[path] = clip;
    return clip;
}

void Resources::ClearCache() {
    C().templates.clear();
    C().sprites.clear();
    C().clips.clear();
}

void ComponentRegistry::Register(const std::string& typeName, Factory factory) { C().factories[typeName] = factory; }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = C().factories.find(typeName);
    return it == C().factories.end() ? nullptr : it->second();
}

// ---- instantiation ----------------------------------------------------------------------

namespace {
Vector3 ReadVector(const Json& v, Vector3 fallback) {
    if (v.is_number()) {
        float s = v.get<float>();
        return {s, s, s};
    }
    if (!v.is_array()) return fallback;
    Vector3 out = fallback;
    if (v.size() > 0 && v[0].is_number()) out.x = v[0].get<float>();
    if (v.size() > 1 && v[1].is_number()) out.y = v[1].get<float>();
    if (v.size() > 2 && v[2].is_number()) out.z = v[2].get<float>();
    return out;
}

template <class T>
void AddBuiltIn(GameObject* o, const Json& d, const char* key) {
    auto it = d.find(key);
    if (it == d.end()) return;
    auto c = std::make_unique<T>();
    Component::MarkUpdate<T>(c.get());
    c->Deserialize(*it);
    o->Attach(std::move(c));
}

GameObject* Build(const Json& d, const std::string& defaultName, GameObject* parent, int depth);

GameObject* BuildChild(const Json& d, GameObject* parent, int depth) {
    if (depth > 32) {
        Log::Info("template nesting deeper than 32 levels: stopped");
        return nullptr;
    }
    if (auto ref = d.find("template"); ref != d.end() && ref->is_string()) {
        const Json* t = Resources::LoadTemplate(ref->get<std::string>());
        if (!t) return nullptr;
        GameObject* o = Build(*t, LastPart(ref->get<std::string>()), parent, depth + 1);
        // Members beside "template" override the referenced template's transform and name.
        if (o) {
            if (auto n = d.find("name"); n != d.end() && n->is_string()) o->name = n->get<std::string>();
            if (auto p = d.find("position"); p != d.end()) o->localPosition = ReadVector(*p, {});
            if (auto s = d.find("scale"); s != d.end()) o->localScale = ReadVector(*s, {1, 1, 1});
            if (auto a = d.find("active"); a != d.end() && a->is_boolean()) o->SetActive(a->get<bool>());
        }
        return o;
    }
    return Build(d, "GameObject", parent, depth + 1);
}

GameObject* Build(const Json& d, const std::string& defaultName, GameObject* parent, int depth) {
    if (!d.is_object()) return nullptr;
    std::string name = d.value("name", defaultName);
    GameObject* o = World::Get().Create(name, parent, false);
    if (auto p = d.find("position"); p != d.end()) o->localPosition = ReadVector(*p, {});
    if (auto s = d.find("scale"); s != d.end()) o->localScale = ReadVector(*s, {1, 1, 1});
    if (auto r = d.find("rotation"); r != d.end() && r->is_number()) o->localRotation = r->get<float>();
    if (auto a = d.find("active"); a != d.end() && a->is_boolean()) o->SetActive(a->get<bool>());
    AddBuiltIn<SpriteRenderer>(o, d, "sprite");
    AddBuiltIn<Collider2D>(o, d, "collider");
    AddBuiltIn<SpriteMask>(o, d, "mask");
    AddBuiltIn<Canvas>(o, d, "canvas");
    AddBuiltIn<UIRect>(o, d, "rect");
    AddBuiltIn<UIImage>(o, d, "image");
    AddBuiltIn<UIText>(o, d, "text");
    AddBuiltIn<UIButton>(o, d, "button");
    AddBuiltIn<Animator>(o, d, "animator");
    AddBuiltIn<ParticleSystem>(o, d, "particles");
    if (auto comps = d.find("components"); comps != d.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
            auto component = ComponentRegistry::Create(type);
            if (!component) {
                Log::Info("template ", name, ": unknown component type \"", type, "\"");
                continue;
            }
            if (auto f = c.find("fields"); f != c.end()) component->Deserialize(*f);
            o->Attach(std::move(component));
        }
    }
    if (auto kids = d.find("children"); kids != d.end() && kids->is_array())
        for (const auto& k : *kids) BuildChild(k, o, depth);
    return o;
}
}  // namespace

GameObject* InstantiateJson(const Json& description, const std::string& defaultName, GameObject* parent) {
    GameObject* o = Build(description, defaultName, parent, 0);
    if (o) World::Get().MakeLive(o);
    return o;
}

GameObject* Instantiate(const std::string& path, GameObject* parent) {
    const Json* t = Resources::LoadTemplate(path);
    if (!t) return nullptr;
    GameObject* o = Build(*t, LastPart(path), parent, 0);
    if (!o) return nullptr;
    o->name = LastPart(path) + "(Clone)";
    World::Get().MakeLive(o);
    return o;
}

GameObject* Instantiate(const std::string& path, Vector3 worldPosition, GameObject* parent) {
    const Json* t = Resources::LoadTemplate(path);
    if (!t) return nullptr;
    GameObject* o = Build(*t, LastPart(path), parent, 0);
    if (!o) return nullptr;
    o->name = LastPart(path) + "(Clone)";
    o->SetPosition(worldPosition);
    World::Get().MakeLive(o);
    return o;
}

}  // namespace engine
