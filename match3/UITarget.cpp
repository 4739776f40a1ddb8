// The target bar. The shown amounts go down one flight later than the board's own counts, so a
// piece is ticked off when its icon lands, not when it breaks.
#include "match3/UITarget.h"

#include <charconv>

#include "match3/LevelLoader.h"
#include "match3/PieceTemplates.h"
#include "match3/TemplateSprite.h"
#include "progress/Configure.h"

using namespace engine;

namespace {

// One target of the level, gathered from the loader's numbered fields so that Start can loop over
// them.
struct Slot {
    TARGET_TYPE type;
    int amount;
    int color;
};

// Any n other than 1 to 3 falls through to the fourth target, so callers must keep n within 1 to
// 4.
Slot SlotOf(const LevelLoader& level, int n) {
    switch (n) {
        case 1: return {level.target1Type, level.target1Amount, level.target1Color};
        case 2: return {level.target2Type, level.target2Amount, level.target2Color};
        case 3: return {level.target3Type, level.target3Amount, level.target3Color};
        default: return {level.target4Type, level.target4Amount, level.target4Color};
    }
}

// Accepts null, so a lookup such as Tick(n) can be passed straight in. It switches the component's
// whole object, not the component alone.
void Show(Component* c, bool on) {
    if (c) c->entity()->SetActive(on);
}

}  // namespace

// Maps the kind to a template first and then reads that template's sprite. The colour matters only
// for cookies and collectibles.
std::string UITarget::TargetPicture(TARGET_TYPE type, int color) {
    std::string templ;
    switch (type) {
        case TARGET_TYPE::COOKIE: templ = CookieTemplatePath(color); break;
        case TARGET_TYPE::MARSHMALLOW: templ = Configure::Marshmallow(); break;
        case TARGET_TYPE::WAFFLE: templ = Configure::Waffle1(); break;
        case TARGET_TYPE::COLUMN_ROW_BREAKER: templ = Configure::ColumnRowBreaker(); break;
        case TARGET_TYPE::BOMB_BREAKER: templ = Configure::GenericBombBreaker(); break;
        case TARGET_TYPE::X_BREAKER: templ = Configure::GenericXBreaker(); break;
        case TARGET_TYPE::CAGE: templ = Configure::Cage1(); break;
        case TARGET_TYPE::RAINBOW: templ = Configure::CookieRainbow(); break;
        case TARGET_TYPE::GINGERBREAD: templ = Configure::GingerbreadGeneric(); break;
        case TARGET_TYPE::CHOCOLATE: templ = Configure::Chocolate1(); break;
        case TARGET_TYPE::ROCK_CANDY: templ = Configure::RockCandyGeneric(); break;
        case TARGET_TYPE::COLLECTIBLE:
            // Colour 7 gives "Prefabs/Items/collectible_7"; one outside 1 to 20 leaves the path
            // empty and so yields no picture.
            if (color >= 1 && color <= 20) templ = "Prefabs/Items/collectible_" + std::to_string(color);
            break;
        case TARGET_TYPE::SCORE: return TemplateSpriteImage(Configure::StarGold());
        case TARGET_TYPE::NONE: break;
    }
    return templ.empty() ? "" : TemplateSpriteImage(templ);
}

void UITarget::Deserialize(const Json& fields) {
    if (!fields.is_object()) return;
    // Names are matched by position, and an entry that is missing or not a string keeps its
    // default: ["Left", 5] renames the first slot and leaves "Slot2".
    if (auto it = fields.find("slots"); it != fields.end() && it->is_array())
        for (size_t k = 0; k < 4 && k < it->size(); ++k)
            if ((*it)[k].is_string()) slots_[k] = (*it)[k].get<std::string>();
}

// Fills only the handles that are still empty, so references set earlier win. A missing slot or
// child is skipped.
void UITarget::Resolve() {
    // The three arrays run in parallel: index k stands for slot k + 1 in each, so their order must
    // agree.
    Handle<UIImage>* icons[] = {&target1, &target2, &target3, &target4};
    Handle<UIText>* amounts[] = {&target1Amount, &target2Amount, &target3Amount, &target4Amount};
    Handle<UIImage>* ticks[] = {&target1Tick, &target2Tick, &target3Tick, &target4Tick};
    for (int k = 0; k < 4; ++k) {
        Entity* slot = entity()->FindChild(slots_[k]);
        if (!slot) continue;
        if (!*icons[k])
            if (Entity* o = slot->FindChild("Icon")) *icons[k] = o->GetComponent<UIImage>();
        if (!*amounts[k])
            if (Entity* o = slot->FindChild("Amount")) *amounts[k] = o->GetComponent<UIText>();
        if (!*ticks[k])
            if (Entity* o = slot->FindChild("Tick")) *ticks[k] = o->GetComponent<UIImage>();
    }
}

// Slots count from 1 here. An n outside 1 to 4 gives null, so callers check the result rather than
// the number.
UIImage* UITarget::Icon(int n) const {
    const Handle<UIImage>* icons[] = {&target1, &target2, &target3, &target4};
    return n >= 1 && n <= 4 ? icons[n - 1]->get() : nullptr;
}
UIText* UITarget::Amount(int n) const {
    const Handle<UIText>* amounts[] = {&target1Amount, &target2Amount, &target3Amount, &target4Amount};
    return n >= 1 && n <= 4 ? amounts[n - 1]->get() : nullptr;
}
UIImage* UITarget::Tick(int n) const {
    const Handle<UIImage>* ticks[] = {&target1Tick, &target2Tick, &target3Tick, &target4Tick};
    return n >= 1 && n <= 4 ? ticks[n - 1]->get() : nullptr;
}

void UITarget::Start() {
    // Has to come first, because Icon, Amount and Tick read the handles filled here.
    Resolve();
    const LevelLoader* level = LevelLoader::instance.get();
    if (!level) return;
    for (int n = 1; n <= 4; ++n) {
        Slot slot = SlotOf(*level, n);
        UIImage* icon = Icon(n);
        int type = static_cast<int>(slot.type);
        // A score target is shown too: the points still missing, ticked once the score is there.
        if ((type < 2 || type > 13) && slot.type != TARGET_TYPE::SCORE) {
            // The icon's parent is the slot, so this hides icon, amount and tick together and lets
            // CentreShownSlots leave the slot out.
            if (icon && icon->entity()->parent()) icon->entity()->parent()->SetActive(false);
            continue;
        }
        // Puts the slot into its unfinished state, whatever the scene data had switched on.
        Show(icon, true);
        Show(Amount(n), true);
        Show(Tick(n), false);
        if (icon) {
            std::string picture = TargetPicture(slot.type, slot.color);
            // Without a picture the icon keeps the sprite it already has.
            if (!picture.empty()) icon->SetSprite(picture);
            switch (slot.type) {
                case TARGET_TYPE::COOKIE:
                case TARGET_TYPE::MARSHMALLOW:
                case TARGET_TYPE::COLLECTIBLE: icon->entity()->localScale = {1, 1, 0}; break;
                case TARGET_TYPE::WAFFLE:
                case TARGET_TYPE::CAGE: icon->entity()->localScale = {0.75f, 0.75f, 0}; break;
                default: break;
            }
        }
        if (UIText* amount = Amount(n)) amount->text = std::to_string(slot.amount);
        // Comes after the plain text is written, so that a score target of 0 or less ends up
        // ticked from the start.
        if (slot.type == TARGET_TYPE::SCORE) UpdateScoreTarget(n, slot.amount);
    }
    // Waits for the whole loop, since the layout depends on which slots were hidden.
    CentreShownSlots();
}

void UITarget::CentreShownSlots() {
    // The slots keep their spacing and close ranks in the middle of the bar.
    std::vector<Entity*> shown, all;
    for (int n = 1; n <= 4; ++n) {
        UIImage* icon = Icon(n);
        Entity* slot = icon ? icon->entity()->parent() : nullptr;
        if (!slot) continue;
        all.push_back(slot);
        if (slot->activeSelf()) shown.push_back(slot);
    }
    // With all slots shown the scene's own positions stand. The size check also keeps the division
    // below from dividing by zero.
    if (all.size() < 2 || shown.empty() || shown.size() == all.size()) return;
    // Pitch and middle are taken before any slot moves, and assume even spacing. Slots at -150,
    // -50, 50 and 150 give a pitch of 100 and a middle of 0.
    const float pitch = (all.back()->localPosition.x - all.front()->localPosition.x) / static_cast<float>(all.size() - 1);
    const float middle = (all.back()->localPosition.x + all.front()->localPosition.x) / 2;
    // With that pitch, two shown slots land at -50 and 50, and three at -100, 0 and 100.
    for (size_t k = 0; k < shown.size(); ++k)
        shown[k]->localPosition.x = middle + pitch * (static_cast<float>(k) - static_cast<float>(shown.size() - 1) / 2);
}

void UITarget::UpdateTargetAmount(int target) {
    UIText* amount = Amount(target);
    if (!amount) return;
    int shown = 0;
    const std::string& text = amount->text;
    // The label is itself the counter: its text is parsed, lowered and written back. Text that
    // does not begin with a number leaves 0 here, and the slot then counts as done.
    std::from_chars(text.data(), text.data() + text.size(), shown);
    --shown;
    amount->text = std::to_string(shown);
    // Tested with <= so that an icon landing after the count has reached zero still leaves the
    // slot ticked.
    if (shown <= 0) {
        Show(amount, false);
        Show(Tick(target), true);
    }
}

// Takes the remaining points as a figure, not a step, so repeating a call changes nothing further.
// An overshoot such as -120 is shown as 0.
void UITarget::UpdateScoreTarget(int target, int left) {
    UIText* amount = Amount(target);
    if (amount) amount->text = std::to_string(left > 0 ? left : 0);
    if (left <= 0) {
        Show(amount, false);
        Show(Tick(target), true);
    }
}

Vector3 ScenePointOf(const Entity* object) {
    if (!object) return {};
    const Canvas* canvas = object->GetComponentInParent<Canvas>();
    // Outside a canvas the position is already a scene point and needs no conversion.
    if (!canvas) return object->position();
    Vector3 p = canvas->entity()->InverseTransformPoint(object->position());
    const float s = Canvas::Scale();
    // Canvas coordinates count from the centre, hence the added half screen: at a width of 1080
    // and a scale of 2, an x of 100 becomes 540 + 200 = 740.
    Vector3 screen{Screen::width() / 2.0f + p.x * s, Screen::height() / 2.0f + p.y * s, 0};
    Vector3 world = Camera::main().ScreenToWorldPoint(screen);
    // The conversion may carry a depth of its own, so the point is put back on the plane z = 0.
    world.z = 0;
    return world;
}
