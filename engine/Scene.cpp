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
struct Scenes {
    std::map<std::string, std::function<void()>> builders;
    std::optional<std::string> pending;
    std::string active;
};
Scenes& Sc() {
    static Scenes s;
    return s;
}
}  // namespace

void SceneManager::RegisterBuilder(const std::string& name, std::function<void()> builder) {
    Sc().builders[name] = std::move(builder);
}
void SceneManager::LoadScene(const std::string& name) { Sc().pending = name; }
void SceneManager::LoadSceneAsync(const std::string& name) { Sc().pending = name; }
const std::string& SceneManager::ActiveSceneName() { return Sc().active; }
bool SceneManager::LoadPending() { return Sc().pending.has_value(); }

bool SceneManager::HasScene(const std::string& name) {
    return Sc().builders.count(name) || Resources::LoadTemplate("Scenes/" + name) != nullptr;
}

bool SceneManager::ApplyPending() {
    if (!Sc().pending) return true;
    std::string name = *Sc().pending;
    Sc().pending.reset();
    auto builder = Sc().builders.find(name);
    const Json* data = builder == Sc().builders.end() ? Resources::LoadTemplate("Scenes/" + name) : nullptr;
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
        if (auto s = c->find("size"); s != c->end() && s->is_number()) cam.orthographicSize = s->get<float>();
        if (auto b = c->find("background"); b != c->end()) cam.background = ReadColor(*b, cam.background);
    }
    if (auto objs = data->find("objects"); objs != data->end() && objs->is_array()) {
        for (const auto& o : *objs) {
            if (auto t = o.find("template"); t != o.end() && t->is_string()) {
                GameObject* made = Instantiate(t->get<std::string>());
                if (made) {
                    made->name = o.value("name", made->name.substr(0, made->name.size() - 7));
                }
                continue;
            }
            InstantiateFromTemplate(o, "GameObject", nullptr);
        }
    }
    return true;
}

}  // namespace engine
