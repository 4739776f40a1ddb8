#pragma once
// Touch, mouse and keys. The backend (or a bot, or a replay) queues raw events; the main loop
// applies them at the start of each frame, so game code sees the same state either way.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct InputEvent {
    enum class Type : uint8_t { PointerDown, PointerMove, PointerUp, Back, Pause, Resume, Quit, Wheel } type;
    float x = 0, y = 0;  // pixels, y up from the bottom edge; for Wheel, y is the notches turned (up > 0)
};

namespace Input {
// The primary pointer (mouse button 0 or the first touch).
bool GetMouseButtonDown(int button = 0);   // pressed this frame
bool GetMouseButton(int button = 0);       // held
bool GetMouseButtonUp(int button = 0);     // released this frame
Vector3 mousePosition();
int touchCount();
bool GetBackKeyDown();                     // Escape or the Android back key
float mouseScrollDelta();                  // wheel notches turned this frame (away from the user > 0)

void Queue(const InputEvent& e);
// Applies the queued events for this frame (main loop only). Returns the events applied.
const std::vector<InputEvent>& BeginFrame();
// Observer of every applied event with its frame number (used by the recorder).
void SetObserver(std::function<void(uint64_t frame, const InputEvent&)> observer);
bool QuitRequested();
bool Pending();  // events queued for coming frames
void Reset();
}  // namespace Input

}  // namespace engine
