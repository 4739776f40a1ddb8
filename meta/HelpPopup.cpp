#include "meta/HelpPopup.h"

#include <algorithm>

#include "match3/Board.h"
#include "match3/Item.h"
#include "match3/LevelLoader.h"
#include "meta/Help.h"
#include "progress/Configure.h"

using namespace engine;

namespace {

constexpr float kBobSeconds = 1.5f;

void Swallow(bool swallowed) {
    if (Configure* settings = Configure::instance.get()) settings->touchIsSwallowed = swallowed;
}

// The pointer travels one scene unit down (in its own frame, so a turned pointer travels
// sideways), then starts again.
void Bob(Entity* pointer) {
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

// The two cells of the swap a lesson step accepts on a board `columns` wide: the upper or left one
// first. False when the step accepts any swap.
bool TaughtSwap(int level, int step, int rows, int columns, int& from, int& to) {
    if (Item::HelpSwapAccepted(level, step, SWAP_DIRECTION::TOP, -1)) return false;
    for (int cell = 0; cell < rows * columns; ++cell) {
        if (Item::HelpSwapAccepted(level, step, SWAP_DIRECTION::BOTTOM, cell)) {
            from = cell, to = cell + columns;
            return true;
        }
        if (Item::HelpSwapAccepted(level, step, SWAP_DIRECTION::RIGHT, cell)) {
            from = cell, to = cell + 1;
            return true;
        }
    }
    return false;
}

}  // namespace

void HelpPopup::Deserialize(const Json& f) {
    if (f.is_object()) arrowPath_ = f.value("arrow", arrowPath_);
}

void HelpPopup::Awake() {
    if (arrowPath_.empty()) return;
    if (Entity* o = entity()->FindChild(arrowPath_)) arrow = o->GetComponent<UIImage>();
}

// A swap lesson is drawn for a nine-column board; on the board in play its hole, frame and hand
// move together so that the hand rests on the first cell of the swap the step accepts.
void HelpPopup::FollowBoard() {
    const Help* help = Help::instance.get();
    Entity* boardObject = Find("Board");
    Entity* canvas = Find("Canvas");
    Entity* pointer = entity()->FindChild("Pointer");
    Board* board = boardObject ? boardObject->GetComponent<Board>() : nullptr;
    const LevelLoader* level = LevelLoader::instance.get();
    if (!help || !board || !canvas || !pointer || !level || level->column < 1) return;
    int from = 0, to = 0;
    if (!TaughtSwap(Help::Level(), help->step, level->row, level->column, from, to)) return;
    const Vector3 cell = boardObject->TransformPoint(board->NodeLocalPosition(from / level->column, from % level->column));
    const Vector3 onCanvas = Canvas::ScreenToCanvas(Camera::main().WorldToScreenPoint(cell));
    const Vector3 shift = canvas->TransformPoint(onCanvas) - pointer->position();
    for (const char* part : {"Mask", "Frame", "Pointer"})
        if (Entity* o = entity()->FindChild(part)) o->SetPosition(o->position() + shift);
}

void HelpPopup::Start() {
    FollowBoard();
    UIImage* image = arrow.get();
    const int level = Help::Level();
    if (!image || !Bobs(level)) return;
    Entity* pointer = image->entity();
    Bob(pointer);
    // The oven takes two pieces: the second pointer, placed right after the first, bobs too.
    const Help* help = Help::instance.get();
    Entity* parent = pointer->parent();
    if (level == 25 && help && help->step == 2 && parent) {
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
        help->step = 0;
        help->SelfDisactive();
    }
}
