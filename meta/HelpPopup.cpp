/*
 * Runs one tutorial overlay from its placement to its buttons. Awake finds the pointer image,
 * Start places the overlay and sets the pointer bobbing, and InvokeAction turns action names into
 * handler calls. The Down handlers set the shared touchIsSwallowed flag and the Up handlers clear
 * it, then move the tutorial on or end it through Help.
 */
#include "meta/HelpPopup.h"

#include <algorithm>

#include "match3/LevelLoader.h"
#include "meta/Help.h"
#include "meta/LessonPlacement.h"
#include "progress/Configure.h"

using namespace engine;

namespace {

constexpr float kBobSeconds = 1.5f;

// A press without its release leaves the flag set until another Up handler or the next Help::Awake
// clears it.
void Swallow(bool swallowed) {
    if (Configure* settings = Configure::instance.get()) settings->touchIsSwallowed = swallowed;
}

// The pointer travels one scene unit down (in its own frame, so a turned pointer travels
// sideways), then starts again.
void Bob(Entity* pointer) {
    // Canvas units in one scene unit: a reference height of 1280 and an orthographic size of 8
    // would give 1280 / 16 = 80.
    const float sceneUnit = kReferenceHeight / (2 * Camera::main().orthographicSize);
    Tweens::MoveBy(pointer, {0, -sceneUnit, 0}, kBobSeconds)
        .SetEase(Ease::OutQuad)
        .SetLoops(LoopType::Restart)
        .SetName("HelpPointer");
}

bool Bobs(int level) {
    static const int kLevels[] = {1, 2, 3, 4, 5, 6, 7, 10, 12, 15, 18, 20, 23, 25};
    return std::find(std::begin(kLevels), std::end(kLevels), level) != std::end(kLevels);
}

}  // namespace

void HelpPopup::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    arrowPath_ = f.value("arrow", arrowPath_);
    follows_ = f.value("follows", follows_);
    keepClear_ = f.value("keepClear", keepClear_);
}

void HelpPopup::Awake() {
    if (arrowPath_.empty()) return;
    if (Entity* o = entity()->FindChild(arrowPath_)) arrow = o->GetComponent<UIImage>();
}

void HelpPopup::Start() {
    // Placement comes before the bobbing, because Bob moves the pointer by an offset from where it
    // stands.
    LessonPlacement::Place(entity(), follows_, keepClear_);
    UIImage* image = arrow.get();
    const int level = Help::Level();
    if (!image || !Bobs(level)) return;
    Entity* pointer = image->entity();
    Bob(pointer);
    // The oven takes two pieces: the second pointer, placed right after the first, bobs too.
    const Help* help = Help::instance.get();
    Entity* parent = pointer->parent();
    if (level == 25 && help && help->step == 2 && parent) {
        // The second pointer is found by sibling order alone, so inserting another child between
        // the two would make that one bob instead. The bounds test covers a pointer that is the
        // last child.
        const size_t next = static_cast<size_t>(pointer->GetSiblingIndex()) + 1;
        if (next < parent->children().size()) Bob(parent->children()[next]);
    }
}

bool HelpPopup::InvokeAction(const std::string& action) {
    if (action == "NextButtonDown") NextButtonDown();
    else if (action == "NextButtonUp") NextButtonUp();
    else if (action == "SkipButtonDown") SkipButtonDown();
    else if (action == "SkipButtonUp") SkipButtonUp();
    else if (action == "MaskDown") MaskDown();
    else if (action == "MaskUp") MaskUp();
    else return false;
    return true;
}

void HelpPopup::NextButtonDown() { Swallow(true); }
void HelpPopup::SkipButtonDown() { Swallow(true); }
void HelpPopup::MaskDown() { Swallow(true); }
void HelpPopup::MaskUp() { Swallow(false); }

void HelpPopup::NextButtonUp() {
    Swallow(false);
    Help* help = Help::instance.get();
    // Only the steps that read on to a second page have a next step here.
    if (help && help->Advance(Help::Trigger::NEXT_BUTTON)) entity()->SetActive(false);
}

void HelpPopup::SkipButtonUp() {
    Swallow(false);
    if (Help* help = Help::instance.get()) {
        // SelfDisactive leaves `step` as it is, so it is reset here first.
        help->step = 0;
        help->SelfDisactive();
    }
}
