#pragma once
// Scenes by name. A scene is data: "Scenes/<name>" holds
//   { "camera": { "size": 8.0, "background": [r, g, b, 1] }, "objects": [ <templates> ] }
// and its objects are built in order, their components' scene values taken from "fields".
// A program may also register a builder function for a name; a builder wins over a data file.
// Loading is deferred to the end of the frame: every object that does not survive scene loads is
// destroyed, then the new scene is built.
#include <functional>
#include <string>

namespace engine {

namespace Scenes {
void RegisterBuilder(const std::string& name, std::function<void()> builder);
void LoadScene(const std::string& name);
// The same as LoadScene; progress is reported as done at the end of the frame.
void LoadSceneAsync(const std::string& name);
const std::string& ActiveSceneName();
bool HasScene(const std::string& name);
// Carries out a pending load (main loop only). Returns false when the scene does not exist.
bool ApplyPending();
bool LoadPending();
}  // namespace Scenes

}  // namespace engine
