/*
 * Turns pointer and wheel input into the vertical offset of MapScene's content. Each Update
 * handles the wheel, then a press that may grow into a drag, then the release, and last the glide.
 * All movement goes through SetOffset, which keeps the content within the map. A drag or a wheel
 * turn first stops MapScene's own scroll, or both would write the position.
 */
#include "meta/map/MapScroll.h"

#include <algorithm>
#include <cmath>

#include "meta/map/MapScene.h"

using namespace engine;

namespace {
Entity* Content() {
    MapScene* map = MapScene::instance.get();
    return map ? map->scrollContent.get() : nullptr;
}
}  // namespace

void MapScroll::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    dragThreshold = f.value("dragThreshold", dragThreshold);
    wheelStep = f.value("wheelStep", wheelStep);
    glideDecay = f.value("glideDecay", glideDecay);
}

// Whether the pointer is on the map itself: its meadow or a level button, not a dialog, its
// dimmer or the buttons above the map.
bool MapScroll::OverMap() const {
    Entity* content = Content();
    // Starts at what the pointer hits and climbs its parents; a dialog's parents do not lead to
    // the content.
    for (Entity* o = UI::Raycast(Input::mousePosition()); o; o = o->parent())
        if (o == content) return true;
    return false;
}

void MapScroll::SetOffset(float y) {
    Entity* content = Content();
    MapScene* map = MapScene::instance.get();
    if (!content || !map) return;
    const float clamped = std::clamp(y, map->LowestOffset(), 0.0f);
    // Reaching an end of the map stops the glide there.
    if (clamped != y) velocity_ = 0;
    content->localPosition.y = clamped;
}

void MapScroll::Update() {
    Entity* content = Content();
    MapScene* map = MapScene::instance.get();
    if (!content || !map) return;
    const float dt = Time::frameSeconds();

    if (float notches = Input::mouseScrollDelta(); notches != 0 && OverMap()) {
        map->StopRoutine("ScrollContent");
        velocity_ = 0;
        SetOffset(content->localPosition.y - notches * wheelStep);  // the wheel turned away goes up the map
    }

    const float y = Canvas::ScreenToCanvas(Input::mousePosition()).y;
    if (Input::GetMouseButtonDown() && OverMap()) {
        pressed_ = true;
        dragging_ = false;
        pressY_ = lastY_ = y;
        startOffset_ = content->localPosition.y;
        velocity_ = 0;
    }
    if (pressed_ && (Input::GetMouseButton() || Input::GetMouseButtonUp())) {
        if (!dragging_ && std::fabs(y - pressY_) > dragThreshold) {
            dragging_ = true;
            UI::CancelPress();  // the level button under the finger is not pressed by a drag
            map->StopRoutine("ScrollContent");
        }
        if (dragging_) {
            // Measured from the press, not added up per frame, so a finger that went past the end
            // and comes back stays over the same spot.
            SetOffset(startOffset_ + (y - pressY_));
            // Smooths the speed: a steady 1000 units per second reads 400 after one frame and 640
            // after two.
            if (dt > 0) velocity_ = 0.6f * velocity_ + 0.4f * (y - lastY_) / dt;
        }
        lastY_ = y;
    }
    // The second test also ends a press whose release was not seen. After a drag the speed is
    // kept, and the glide starts with the next Update.
    if (Input::GetMouseButtonUp() || (pressed_ && !Input::GetMouseButton())) {
        if (!dragging_) velocity_ = 0;
        pressed_ = dragging_ = false;
        return;
    }
    if (!pressed_ && velocity_ != 0) {
        SetOffset(content->localPosition.y + velocity_ * dt);
        // The decay depends on time, not on the frame rate: at 4 per second, 1000 units per second
        // drops below 20 in about a second.
        velocity_ *= std::exp(-glideDecay * dt);
        if (std::fabs(velocity_) < 20) velocity_ = 0;
    }
}
