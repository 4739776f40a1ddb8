/*
 * Turns queued raw events into the per-frame state that the query functions read. Queue only
 * appends; BeginFrame takes events from the front in order, updates the shared State, shows each
 * one to the observer and returns those it applied. The queries answer for the latest BeginFrame,
 * so it has to run before the game code of a frame.
 */
#include "engine/Input.h"

#include "engine/Time.h"

namespace engine {
namespace {
struct State {
    std::vector<InputEvent> queued, applied;
    bool down = false, held = false, up = false, back = false, quit = false;
    float wheel = 0;
    Vector3 position{};
    std::function<void(uint64_t, const InputEvent&)> observer;
};
State& St() {
    static State s;
    return s;
}
}  // namespace

bool Input::GetMouseButtonDown(int b) { return b == 0 && St().down; }
bool Input::GetMouseButton(int b) { return b == 0 && St().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && St().up; }
Vector3 Input::mousePosition() { return St().position; }
// The release frame still counts as one touch, so code that looks at touches can see the up before
// the count drops to 0.
int Input::touchCount() { return St().held || St().up ? 1 : 0; }
bool Input::GetBackKeyDown() { return St().back; }
float Input::mouseScrollDelta() { return St().wheel; }
bool Input::QuitRequested() { return St().quit; }
bool Input::Pending() { return !St().queued.empty(); }

void Input::Queue(const InputEvent& e) { St().queued.push_back(e); }

const std::vector<InputEvent>& Input::BeginFrame() {
    State& s = St();
    // Only the one-frame values are cleared; held and position carry over, and quit stays set
    // until Reset.
    s.down = s.up = s.back = false;
    s.wheel = 0;
    s.applied.clear();
    // A press and a release never land in the same frame: the later one waits for the next frame,
    // so a quick tap is still seen as down, then up.
    size_t i = 0;
    bool sawDown = false, sawUp = false;
    for (; i < s.queued.size(); ++i) {
        const InputEvent& e = s.queued[i];
        // Queued down, up, down takes three frames: the first stops at the up because sawDown is
        // set, the second applies the up and stops at the next down because sawUp is set, the
        // third applies that down.
        if (e.type == InputEvent::Type::PointerDown && !s.held && sawUp) break;
        if (e.type == InputEvent::Type::PointerUp && s.held && sawDown) break;
        switch (e.type) {
            case InputEvent::Type::PointerDown:
                // A press while already held sets no new down flag, but still moves the pointer.
                if (!s.held) s.down = s.held = sawDown = true;
                s.position = {e.x, e.y, 0};
                break;
            case InputEvent::Type::PointerMove: s.position = {e.x, e.y, 0}; break;
            case InputEvent::Type::PointerUp:
                if (s.held) {
                    s.up = sawUp = true;
                    s.held = false;
                }
                s.position = {e.x, e.y, 0};
                break;
            case InputEvent::Type::Back: s.back = true; break;
            case InputEvent::Type::Quit: s.quit = true; break;
            case InputEvent::Type::Wheel: s.wheel += e.y; break;
            case InputEvent::Type::Pause:
            case InputEvent::Type::Resume: break;
        }
        s.applied.push_back(e);
        if (s.observer) s.observer(Time::frameCount(), e);
    }
    s.queued.erase(s.queued.begin(), s.queued.begin() + static_cast<long>(i));
    return s.applied;
}

void Input::SetObserver(std::function<void(uint64_t, const InputEvent&)> observer) { St().observer = std::move(observer); }

void Input::Reset() {
    auto observer = St().observer;
    St() = State{};
    St().observer = observer;
}

}  // namespace engine
