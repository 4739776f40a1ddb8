#pragma once
// The single instance of a component class T: the one already in the loaded scenes, or, when there
// is none, a new persistent object "~T" made for it. Once an instance of T was destroyed (the
// application is closing down), Instance answers nullptr for the rest of the run, so nothing is
// made again while the program ends.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

#include "engine/Engine.h"

namespace Korvane::Utils {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Info("[Singleton] Instance '", TypeName(), "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard lock(lock_);
        if (!_instance) {
            std::vector<T*> found;
            for (engine::Entity* o : engine::AllObjects())
                if (!o->destroyed())
                    if (T* t = o->GetComponent<T>()) found.push_back(t);
            if (found.size() > 1) {
                engine::Log::Info("[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the scene might fix it. 【", TypeName(), "]");
                _instance = found.front();
            } else if (found.empty()) {
                engine::Entity* o = engine::CreateObject("~" + TypeName());
                _instance = o->AddComponent<T>();
                engine::KeepAcrossScenes(o);
                engine::Log::Info("[Singleton] An instance of ", TypeName(), " is needed in the scene, so '", o->name,
                                  "' was created with KeepAcrossScenes.");
            } else {
                _instance = found.front();
                engine::Log::Info("[Singleton] Using instance already created: ", found.front()->entity()->name);
            }
        }
        return _instance.get();
    }

    void OnDestroy() override { applicationIsQuitting = true; }

    static void ResetForTest() {
        _instance.reset();
        applicationIsQuitting = false;
    }

protected:
    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string full = status == 0 && name ? name.get() : typeid(T).name();
        const auto colon = full.rfind("::");
        return colon == std::string::npos ? full : full.substr(colon + 2);
    }

private:
    static inline engine::Handle<T> _instance;
    static inline std::mutex lock_;
    static inline bool applicationIsQuitting = false;
};

}  // namespace Korvane::Utils
