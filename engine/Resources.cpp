#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct Prototype;
struct Described;
struct Registered {
    ComponentRegistry::Factory factory = nullptr;
    ComponentRegistry::Cloner cloner = nullptr;
};
struct Cache {
    std::vector<fs::path> roots;
    std::unordered_map<std::string, std::unique_ptr<Json>> templates;  // null entry = missing
    // Templates compiled for instantiation; they point into `templates` and hold sprites.
    std::unordered_map<std::string, std::unique_ptr<Prototype>> prototypes;  // null entry = missing
    // Pieces are spawned by path dozens of times a move: a small table in front of `prototypes`
    // answers most lookups with a cheap hash of the path's last bytes and one comparison.
    struct RecentPrototype {
        std::string path;
        const Prototype* prototype = nullptr;
        bool known = false;
    };
    std::array<RecentPrototype, 64> recentPrototypes;
    // Descriptions inside loaded templates (a scene's objects), compiled like templates.
    std::unordered_map<const Json*, std::unique_ptr<Described>> described;
    std::unordered_map<std::string, SpriteRef> sprites;
    std::unordered_map<std::string, AudioClipRef> clips;
    // Text assets as last read, each read again once its file changes (a level being edited).
    struct Text {
        fs::path file;
        FileStamp stamp;
        int64_t readAt = 0;
        std::shared_ptr<const std::string> text;
    };
    std::unordered_map<std::string, Text> texts;
    std::map<std::string, Registered> factories;
};
Cache& C() {
    static Cache c;
    return c;
}

// Every asset is read through the bounded reader: a device, a pipe or a huge file where an asset
// should be is refused (and said once) instead of read.
std::optional<std::string> ReadFile(const fs::path& file, const FileKind& kind = kAssetFile, std::string* why = nullptr) {
    std::string error;
    auto text = ReadFileOfKind(file, kind, error);
    if (!text) {
        if (why) *why = error;  // the caller says it in its own words
        else Log::Info("resources: ", error);
    }
    return text;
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
            // Whatever is there answers, a pipe or a loop of links too, so the reader can refuse it
            // with its reason instead of a file further down being taken silently.
            if (fs::exists(fs::symlink_status(candidate, ec))) return candidate;
        }
    return std::nullopt;
}

std::shared_ptr<const std::string> Resources::LoadKeptText(const std::string& path, const FileKind& kind, std::string* error) {
    auto file = Resolve(path, {".json", ".txt"});
    if (!file) {
        if (error) *error = "no file for \"" + path + "\"";
        return nullptr;
    }
    const auto stamp = StampOf(*file);
    auto kept = C().texts.find(path);
    if (stamp && kept != C().texts.end() && kept->second.file == *file && kept->second.text->size() <= kind.limit &&
        StillTheSame(kept->second.stamp, kept->second.readAt, *stamp))
        return kept->second.text;
    const int64_t readAt = WallClockNanoseconds();
    auto read = ReadFile(*file, kind, error);
    if (!read) {
        if (kept != C().texts.end()) C().texts.erase(kept);
        return nullptr;
    }
    auto text = std::make_shared<const std::string>(std::move(*read));
    if (stamp) C().texts[path] = {*file, *stamp, readAt, text};
    return text;
}

std::optional<std::string> Resources::LoadText(const std::string& path, const FileKind& kind, std::string* error) {
    if (auto text = LoadKeptText(path, kind, error)) return *text;
    return std::nullopt;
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
    C().described.clear();
    C().prototypes.clear();
    C().recentPrototypes = {};
    C().templates.clear();
    C().sprites.clear();
    C().clips.clear();
    C().texts.clear();
    // A sprite made later may sit where a let-go one was: the picture on screen is no guide.
    Engine::RedrawNextFrame();
}

void ComponentRegistry::Register(const std::string& typeName, Factory factory, Cloner cloner) {
    C().factories[typeName] = {factory, cloner};
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = C().factories.find(typeName);
    return it == C().factories.end() ? nullptr : it->second.factory();
}

// ---- instantiation ----------------------------------------------------------------------
//
// A template is read once into a prototype: the object tree with its transforms already read and
// its components already deserialized. Each instance copies the prototype's components, so
// pieces and effects made thousands of times a game never look at their JSON again. Components
// whose reading can differ between instances (see Component::Deserialize) keep their fields and
// are read anew for each instance, at the moment they always were.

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

struct PrototypeComponent {
    std::unique_ptr<Component> model;            // read once: each instance is a copy of it
    ComponentRegistry::Cloner cloner = nullptr;
    ComponentRegistry::Factory factory = nullptr;  // otherwise a new one for each instance...
    const Json* fields = nullptr;                // ...given these fields, when there are any
    std::string unknownType;                     // neither: a type nobody registered
};

struct PrototypeChild;

// One object of a template.
struct PrototypeObject {
    std::string name;
    Vector3 position{}, scale{1, 1, 1};
    float rotation = 0;
    bool active = true;
    std::vector<PrototypeComponent> components;  // built-ins in their fixed order, then "components"
    std::vector<PrototypeChild> children;
};

// A child: an object described in place, or another template with overrides of its name and
// transform. Neither (a child that is not an object) makes nothing.
struct PrototypeChild {
    std::unique_ptr<PrototypeObject> inPlace;
    std::string templatePath;
    mutable const Prototype* resolved = nullptr;  // looked up on first use: templates may nest themselves
    mutable bool looked = false;
    std::optional<std::string> name;
    std::optional<Vector3> position, scale;
    std::optional<bool> active;
};

struct Prototype {
    PrototypeObject root;
    std::string cloneName;  // "<template>(Clone)"
};

struct Described {
    std::string defaultName;  // the name it was compiled with, when the description has none
    PrototypeObject root;
};

// Whether the components read now are copied into instances (templates) or read per instance
// (a scene's description, used once).
enum class Reading { Once, EachInstance };

void AddComponent(PrototypeObject& p, ComponentRegistry::Factory factory, ComponentRegistry::Cloner cloner,
                  const Json* fields, Reading reading) {
    PrototypeComponent c;
    if (reading == Reading::Once && cloner) {
        c.model = factory();
        if (fields) c.model->Deserialize(*fields);
        c.cloner = cloner;
    } else {
        c.factory = factory;
        c.fields = fields;
    }
    p.components.push_back(std::move(c));
}

template <class T>
void AddBuiltIn(PrototypeObject& p, const Json& d, const char* key, Reading reading) {
    auto it = d.find(key);
    if (it == d.end()) return;
    AddComponent(p, ComponentRegistry::FactoryOf<T>(), ComponentRegistry::ClonerOf<T>(), &*it, reading);
}

void Compile(const Json& d, const std::string& defaultName, Reading reading, PrototypeObject& p);

void CompileChild(const Json& d, Reading reading, PrototypeChild& k) {
    if (auto ref = d.find("template"); ref != d.end() && ref->is_string()) {
        k.templatePath = ref->get<std::string>();
        // Members beside "template" override the referenced template's transform and name.
        if (auto n = d.find("name"); n != d.end() && n->is_string()) k.name = n->get<std::string>();
        if (auto pos = d.find("position"); pos != d.end()) k.position = ReadVector(*pos, {});
        if (auto s = d.find("scale"); s != d.end()) k.scale = ReadVector(*s, {1, 1, 1});
        if (auto a = d.find("active"); a != d.end() && a->is_boolean()) k.active = a->get<bool>();
        return;
    }
    if (!d.is_object()) return;
    k.inPlace = std::make_unique<PrototypeObject>();
    Compile(d, "Entity", reading, *k.inPlace);
}

void Compile(const Json& d, const std::string& defaultName, Reading reading, PrototypeObject& p) {
    p.name = d.value("name", defaultName);
    if (auto pos = d.find("position"); pos != d.end()) p.position = ReadVector(*pos, {});
    if (auto s = d.find("scale"); s != d.end()) p.scale = ReadVector(*s, {1, 1, 1});
    if (auto r = d.find("rotation"); r != d.end() && r->is_number()) p.rotation = r->get<float>();
    if (auto a = d.find("active"); a != d.end() && a->is_boolean()) p.active = a->get<bool>();
    AddBuiltIn<SpriteRenderer>(p, d, "sprite", reading);
    AddBuiltIn<Collider2D>(p, d, "collider", reading);
    AddBuiltIn<SpriteMask>(p, d, "mask", reading);
    AddBuiltIn<Canvas>(p, d, "canvas", reading);
    AddBuiltIn<UIRect>(p, d, "rect", reading);
    AddBuiltIn<UIImage>(p, d, "image", reading);
    AddBuiltIn<UIText>(p, d, "text", reading);
    AddBuiltIn<UIButton>(p, d, "button", reading);
    AddBuiltIn<Animator>(p, d, "animator", reading);
    AddBuiltIn<ParticleSystem>(p, d, "particles", reading);
    if (auto comps = d.find("components"); comps != d.end() && comps->is_array()) {
        for (const auto& c : *comps) {
            std::string type = c.is_object() ? c.value("type", std::string()) : std::string();
            auto known = C().factories.find(type);
            if (known == C().factories.end()) {
                PrototypeComponent unknown;
                unknown.unknownType = type;
                p.components.push_back(std::move(unknown));
                continue;
            }
            auto f = c.find("fields");
            AddComponent(p, known->second.factory, known->second.cloner, f != c.end() ? &*f : nullptr, reading);
        }
    }
    if (auto kids = d.find("children"); kids != d.end() && kids->is_array()) {
        p.children.resize(kids->size());
        size_t k = 0;
        for (const auto& kid : *kids) CompileChild(kid, reading, p.children[k++]);
    }
}

// Which entry of the recent table a path may sit in: its length and its last sixteen bytes, where
// the template paths of one folder differ.
size_t RecentSlot(const std::string& path) {
    uint64_t last = 0, before = 0;
    const size_t n = path.size();
    std::memcpy(&last, path.data() + n - std::min<size_t>(n, 8), std::min<size_t>(n, 8));
    if (n > 8) std::memcpy(&before, path.data() + n - std::min<size_t>(n, 16), std::min<size_t>(n - 8, 8));
    return static_cast<size_t>(((last ^ (before * 31) ^ n) * 0x9E3779B97F4A7C15ull) >> 58);
}

const Prototype* LookUpPrototype(const std::string& path) {
    auto it = C().prototypes.find(path);
    if (it != C().prototypes.end()) return it->second.get();
    std::unique_ptr<Prototype> made;
    if (const Json* t = Resources::LoadTemplate(path)) {
        made = std::make_unique<Prototype>();
        Compile(*t, LastPart(path), Reading::Once, made->root);
        made->cloneName = LastPart(path) + "(Clone)";
    }
    const Prototype* result = made.get();
    C().prototypes[path] = std::move(made);
    return result;
}

// The compiled template at a resource path; nullptr when missing.
const Prototype* PrototypeOf(const std::string& path) {
    const size_t slot = RecentSlot(path);
    if (const auto& recent = C().recentPrototypes[slot]; recent.known && recent.path == path) return recent.prototype;
    const Prototype* result = LookUpPrototype(path);
    auto& recent = C().recentPrototypes[slot];
    recent.path = path;
    recent.prototype = result;
    recent.known = true;
    return result;
}

Entity* Clone(const PrototypeObject& p, const std::string& name, Entity* parent, int depth);

void CloneChild(const PrototypeChild& k, Entity* parent, int depth) {
    if (depth > 32) {
        Log::Info("template nesting deeper than 32 levels: stopped");
        return;
    }
    if (k.inPlace) {
        Clone(*k.inPlace, k.inPlace->name, parent, depth + 1);
        return;
    }
    if (k.templatePath.empty()) return;
    if (!k.looked) {
        k.resolved = PrototypeOf(k.templatePath);
        k.looked = true;
    }
    if (!k.resolved) return;
    Entity* o = Clone(k.resolved->root, k.name ? *k.name : k.resolved->root.name, parent, depth + 1);
    if (k.position) o->localPosition = *k.position;
    if (k.scale) o->localScale = *k.scale;
    if (k.active) o->SetActive(*k.active);
}

// Objects are made parent first, each with its components before its children, and stay asleep
// until the whole tree exists.
Entity* Clone(const PrototypeObject& p, const std::string& name, Entity* parent, int depth) {
    Entity* o = World::Get().Create(name, parent, false);
    o->localPosition = p.position;
    o->localScale = p.scale;
    o->localRotation = p.rotation;
    if (!p.active) o->SetActive(false);
    for (const PrototypeComponent& c : p.components) {
        std::unique_ptr<Component> made;
        if (c.model) {
            made = c.cloner(*c.model);
        } else if (c.factory) {
            made = c.factory();
            if (c.fields) made->Deserialize(*c.fields);
        } else {
            Log::Info("template ", p.name, ": unknown component type \"", c.unknownType, "\"");
            continue;
        }
        o->Attach(std::move(made));
    }
    for (const PrototypeChild& k : p.children) CloneChild(k, o, depth);
    return o;
}
}  // namespace

Entity* SpawnFromJson(const Json& description, const std::string& defaultName, Entity* parent) {
    if (!description.is_object()) return nullptr;
    PrototypeObject p;
    Compile(description, defaultName, Reading::EachInstance, p);
    Entity* o = Clone(p, p.name, parent, 0);
    World::Get().MakeLive(o);
    return o;
}

Entity* SpawnFromTemplate(const Json& description, const std::string& defaultName, Entity* parent) {
    if (!description.is_object()) return nullptr;
    auto& made = C().described[&description];
    if (!made || made->defaultName != defaultName) {
        made.reset();
        auto p = std::make_unique<Described>();
        Compile(description, defaultName, Reading::Once, p->root);
        p->defaultName = defaultName;
        made = std::move(p);
    }
    Entity* o = Clone(made->root, made->root.name, parent, 0);
    World::Get().MakeLive(o);
    return o;
}

Entity* Spawn(const std::string& path, Entity* parent) {
    const Prototype* p = PrototypeOf(path);
    if (!p) return nullptr;
    Entity* o = Clone(p->root, p->cloneName, parent, 0);
    World::Get().MakeLive(o);
    return o;
}

Entity* Spawn(const std::string& path, Vector3 worldPosition, Entity* parent) {
    const Prototype* p = PrototypeOf(path);
    if (!p) return nullptr;
    Entity* o = Clone(p->root, p->cloneName, parent, 0);
    o->SetPosition(worldPosition);
    World::Get().MakeLive(o);
    return o;
}

}  // namespace engine
