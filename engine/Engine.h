#pragma once
// The engine seam: everything the game reaches of the platform goes through engine/.
//
// Frame order, the same in the window and headless (tests rely on it):
//   1. the clock advances by the frame's delta
//   2. input: the backend's events are applied (Input), then UI buttons see the pointer
//   3. tasks posted from other threads (MainThread), then Start of new components, then Update of every active, enabled component (creation order)
//   4. fixed steps: routines waiting for FixedStep, once per 0.02 s of game time that passed
//   5. routines due this frame (waits that ended, next-frame waits, finished awaited routines)
//   6. tweens
//   7. render (when something renders)
//   8. end-of-frame routines
//   9. deferred destroys, then preference writes, then a pending scene load
//
// Scenes are data files under assets/Scenes/ (see Scene.h); programs may register builders too.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/System.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Object.h"
#include "engine/Particles.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Render.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/UI.h"

namespace engine {

// A backend: where frames come from and where they go.
class Platform {
public:
    virtual ~Platform() = default;
    // Queues this frame's input events (Input::Queue).
    virtual void PumpEvents() = 0;
    // Seconds since the previous frame: measured in the window, a fixed step headless.
    virtual double NextFrameDelta() = 0;
    virtual Renderer* renderer() = 0;  // nullptr when nothing is drawn
    virtual void Present() {}
    virtual bool headless() const = 0;
    // False while the game is away (window minimised or without the focus, page hidden): its frames
    // then draw nothing.
    virtual bool showing() const { return true; }
    // Calls `frame` until it returns false, then returns what `finish` returns (the exit code).
    // Desktop and headless backends loop right here; a backend whose host drives the frames itself
    // (a browser page) may hand both to the host instead and never return.
    virtual int RunFrames(const std::function<bool()>& frame, const std::function<int()>& finish) {
        while (frame()) {
        }
        return finish();
    }
};

namespace Engine {
// A headless run's frames of `step` seconds in which nothing would happen are passed over: the
// clock and the frame count move on as those frames would move them and nothing else runs, so the
// frames that are run see what they would have seen had every frame run. A frame is run, not
// passed, when input or posted work waits, a component starts or needs it (NeedsFrameAt), an
// on-request update runs that does not pass it (PassesFrame), a routine resumes (a WaitWhile whose answer is still yes only waits
// again, as it would), a tween starts, ends or loops, preferences are
// written, or its time reaches `until`; at most 600 frames are passed at once. Says how many.
size_t PassQuietFrames(double step, double until);
// Frames passed over since the start (or the last reset); they count in Time::frameCount.
uint64_t FramesPassed();
// Off: PassQuietFrames passes nothing, so a fast-forward runs every frame (tests compare the two).
// A setting of the program, not of a game: ResetForTest leaves it.
void SetPassQuietFrames(bool on);
// Runs one frame in the documented order. A frame whose picture is the one already on screen is
// neither drawn nor presented.
void Frame(Platform& platform);
// How long a window may wait for input before its next frame, given what the last frame did: 0 when
// that frame drew something new or input or posted work is waiting; else until the next routine
// wake-up or tween event, at least one display frame (1/60 s) and at most `longest`.
double IdleSeconds(double longest);
// The next frame draws even if its picture is the one last drawn (the window was uncovered,
// resized or came back, or the pictures' resources were let go).
void RedrawNextFrame();
// Frames drawn and presented since the start (or the last reset).
size_t FramesDrawn();
// Sets up resources roots and sorting layers from "SortingLayers".
void InitResources(const std::string& assetsDir, const std::string& generatedDir);
void InitResources(std::vector<std::filesystem::path> roots);
// Ends the run: tells components the application quits, writes preferences, destroys everything.
void Shutdown();
// Destroys every object, routine and tween and resets the clock (between tests).
void ResetForTest();
}  // namespace Engine

}  // namespace engine
