#pragma once
// Resources by path ("Prefabs/Cookies/blue", "Levels/12", "Sounds/swap"), looked up under the
// resource roots in order (the source assets, then the build's generated assets). A missing
// resource is a null result, never an error.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "engine/Files.h"

namespace engine {

// A picture: an SVG file with its natural size in SVG user units.
struct Sprite {
    std::string path;   // resource path
    std::string file;   // file on disk
    float width = 0, height = 0;
};
using SpriteRef = std::shared_ptr<const Sprite>;

struct AudioClip {
    std::string path;
    std::string file;
    float length = 0;   // seconds
};
using AudioClipRef = std::shared_ptr<const AudioClip>;

namespace Resources {
void SetRoots(std::vector<std::filesystem::path> roots);
const std::vector<std::filesystem::path>& Roots();
// The file for a resource path with one of the extensions, or nothing.
std::optional<std::filesystem::path> Resolve(const std::string& path, std::initializer_list<const char*> extensions);
// A text asset (.json or .txt), read only when it is a regular file of at most the kind's limit;
// otherwise nothing, and `error` (when given) says why. Kept in memory, and read again once the
// file's stamp says it changed.
std::optional<std::string> LoadText(const std::string& path, const FileKind& kind, std::string* error = nullptr);
// The same text as kept, without a copy; nullptr where LoadText gives nothing.
std::shared_ptr<const std::string> LoadKeptText(const std::string& path, const FileKind& kind, std::string* error = nullptr);
// A parsed template; nullptr when missing or unparsable (the parse error is logged once).
const Json* LoadTemplate(const std::string& path);
SpriteRef LoadSprite(const std::string& path);
AudioClipRef LoadAudio(const std::string& path);
void ClearCache();
}  // namespace Resources

// Component types that templates and scenes can name.
namespace ComponentRegistry {
using Factory = std::unique_ptr<Component> (*)();
// A copy of a component of the registered type (see Component's copy constructor).
using Cloner = std::unique_ptr<Component> (*)(const Component&);
void Register(const std::string& typeName, Factory factory, Cloner cloner = nullptr);
// Whether a template's T is read once and copied into each instance.
template <class T>
constexpr bool kClonedFromTemplate = std::is_copy_constructible_v<T> && !requires { T::kDeserializeEachInstance; };
template <class T>
Cloner ClonerOf() {
    if constexpr (kClonedFromTemplate<T>)
        return [](const Component& model) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(model));
        };
    else
        return nullptr;
}
// A new T, marked for the frame's updates as its class asks.
template <class T>
Factory FactoryOf() {
    return []() -> std::unique_ptr<Component> {
        auto c = std::make_unique<T>();
        Component::MarkUpdate<T>(c.get());
        return c;
    };
}
template <class T>
void Register(const std::string& typeName) {
    Register(typeName, FactoryOf<T>(), ClonerOf<T>());
}
std::unique_ptr<Component> Create(const std::string& typeName);
}  // namespace ComponentRegistry

// Builds an object tree from a template description. Awake runs once the whole tree exists.
Entity* SpawnFromJson(const Json& description, const std::string& defaultName, Entity* parent);
// The same for a description inside a template that Resources::LoadTemplate returned (a scene's
// objects): compiled once, like a template, until the cache is cleared.
Entity* SpawnFromTemplate(const Json& description, const std::string& defaultName, Entity* parent);
// Copy of the template at a resource path, named "<template>(Clone)"; nullptr when missing.
Entity* Spawn(const std::string& path, Entity* parent = nullptr);
Entity* Spawn(const std::string& path, Vector3 worldPosition, Entity* parent = nullptr);

}  // namespace engine
