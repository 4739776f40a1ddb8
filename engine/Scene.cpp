/*
 * Keeps named scene builders and switches scenes in two steps: a load request stores a name, and
 * ApplyPending later destroys the old scene's objects and makes the new ones. A registered builder
 * wins over a template under "Scenes/". A second request before ApplyPending replaces the first.
 */
#include "engine/Scene.h"

#include <map>
#include <optional>

#include "engine/Log.h"
#include "engine/Particles.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/World.h"

namespace engine {
namespace {
struct SceneRegistry {
    std::map<std::string, std::function<void()>> builders;
    std::optional<std::string> pending;
    std::string active;
};
SceneRegistry& Sc() {
    static SceneRegistry s;
    return s;
}
}  // namespace

void Scenes::RegisterBuilder(const std::string& name, std::function<void()> builder) {
    Sc().builders[name] = std::move(builder);
}
void Scenes::LoadScene(const std::string& name) { Sc().pending = name; }
void Scenes::LoadSceneAsync(const std::string& name) { Sc().pending = name; }
const std::string& Scenes::ActiveSceneName() { return Sc().active; }
bool Scenes::LoadPending() { return Sc().pending.has_value(); }

bool Scenes::HasScene(const std::string& name) {
    return Sc().builders.count(name) || Resources::LoadTemplate("Scenes/" + name) != nullptr;
}

bool Scenes::ApplyPending() {
    if (!Sc().pending) return true;
    // Copied and cleared before the builder runs, so a scene that the builder asks for stays
    // pending for the next call.
    std::string name = *Sc().pending;
    Sc().pending.reset();
    auto builder = Sc().builders.find(name);
    const Json* data = builder == Sc().builders.end() ? Resources::LoadTemplate("Scenes/" + name) : nullptr;
    // Checked before anything is destroyed: an unknown name leaves the present scene and its name
    // as they are.
    if (builder == Sc().builders.end() && !data) {
        Log::Info("scene \"", name, "\" does not exist");
        return false;
    }
    World::Get().DestroySceneObjects();
    Sc().active = name;
    if (builder != Sc().builders.end()) {
        builder->second();
        return true;
    }
    Camera& cam = Camera::main();
    cam.position = {};  // a scene that moved the camera (to frame its board) does not pass it on
    if (auto c = data->find("camera"); c != data->end() && c->is_object()) {
        // A size or background the template leaves out keeps its value from the scene before.
        if (auto s = c->find("size"); s != c->end() && s->is_number()) cam.orthographicSize = s->get<float>();
        if (auto b = c->find("background"); b != c->end()) cam.background = ReadColor(*b, cam.background);
    }
    if (auto objs = data->find("objects"); objs != data->end() && objs->is_array()) {
        for (const auto& o : *objs) {
            if (auto t = o.find("template"); t != o.end() && t->is_string()) {
                Entity* made = Spawn(t->get<std::string>());
                if (made) {
                    // Without a name of its own the object drops the 7 characters of "(Clone)":
                    // "blue(Clone)" has 11, so the first 4, "blue", remain.
                    made->name = o.value("name", made->name.substr(0, made->name.size() - 7));
                }
                continue;
            }
            SpawnFromTemplate(o, "Entity", nullptr);
        }
    }
    return true;
}

}  // namespace engine
