/*
 * Turns entity trees under a canvas into draw commands and finds which element lies under the
 * pointer. Drawing, hit testing and visiting share one walk, which skips hidden subtrees and
 * multiplies alpha downwards, and one conversion from canvas units to screen pixels, so what is
 * hit matches what is drawn. Canvases join a shared list when they wake and are sorted each time
 * they are needed. A press is remembered between frames until release, cancellation or another
 * press. Animators write scale and alpha into the same elements, and the next walk picks these up.
 */
#include "engine/UI.h"

#include <algorithm>
#include <cmath>

#include "engine/Input.h"
#include "engine/AwokenList.h"
#include "engine/Particles.h"
#include "engine/Localization.h"
#include "engine/Time.h"

namespace engine {

namespace {
// The button held down; the handle reads as null once the button is gone. g_pressedScale holds its
// scale from before the press and means something only while this is set.
Handle<UIButton> g_pressed;
Vector3 g_pressedScale{1, 1, 1};

struct UIHit {
    Entity* object;
    float x0, y0, x1, y1;  // screen pixels, y down
};

// A UIRect's size wins over the picture's own size. An element with neither has a zero box, though
// its children are still walked.
Vector3 ElementSize(Entity* o) {
    if (auto* r = o->GetComponent<UIRect>()) return r->size;
    if (auto* i = o->GetComponent<UIImage>(); i && i->sprite) return {i->sprite->width, i->sprite->height, 0};
    return {0, 0, 0};
}

// Visits the canvas subtree depth-first in drawing order, with each element's group alpha (its own
// rect's alpha times its parents'). A group faded out to nothing hides its whole subtree.
template <class F>
void WalkVisible(Entity* o, float parentAlpha, F&& visit) {
    if (!o->activeSelf() || o->destroyed()) return;
    float alpha = parentAlpha;
    if (auto* r = o->GetComponent<UIRect>()) alpha *= r->alpha;
    if (alpha <= 0) return;
    visit(o, alpha);
    for (size_t i = 0; i < o->children().size(); ++i) WalkVisible(o->children()[i], alpha, visit);
}

// A static inside the function is built on first use, so the list exists whenever the first canvas
// adds itself.
AwokenList<Canvas>& AwokenCanvases() {
    static AwokenList<Canvas> list;
    return list;
}

std::vector<Canvas*> SortedCanvases() {
    std::vector<Canvas*> canvases;
    // A canvas that never woke was never active: the awake ones are all there is to draw or hit.
    for (Canvas* c : AwokenCanvases().InCreationOrder())
        if (c->enabled && c->entity()->activeInHierarchy()) canvases.push_back(c);
    // The stable sort keeps canvases of equal order in creation order, so drawing and hit testing
    // agree on which one is on top.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

// The centre is in screen pixels with y down. The width and height are never negative; a mirrored
// element shows only in the sign of scaleX or scaleY.
struct Placement {
    float cx, cy, w, h, scaleX, scaleY, angle;
};
// Example: on a 1080 x 1920 screen the scale is 1.5, so an element at (100, 200) from the canvas
// centre lands at cx = 540 + 150 = 690 and cy = 960 - 300 = 660. The angle is negated because
// flipping y reverses the sense of rotation.
Placement Place(Entity* o, Entity* canvas) {
    const float s = Canvas::Scale();
    Vector3 p = canvas->InverseTransformPoint(o->position());
    Vector3 cs = canvas->lossyScale(), os = o->lossyScale();
    // Scale is taken relative to the canvas. A canvas axis scaled to zero gives a zero-sized
    // element instead of a division by zero.
    float sx = cs.x != 0 ? os.x / cs.x : 0, sy = cs.y != 0 ? os.y / cs.y : 0;
    Vector3 size = ElementSize(o);
    return {Screen::width() / 2.0f + p.x * s, Screen::height() / 2.0f - p.y * s, size.x * std::fabs(sx) * s,
            size.y * std::fabs(sy) * s, sx, sy, -(o->rotation() - canvas->rotation())};
}
}  // namespace

// ---- canvas -----------------------------------------------------------------------------

namespace {
// The canvas's measures depend on the screen size alone; layout asks for them every frame, so they
// are worked out once per size.
struct CanvasMeasures {
    int width = -1, height = -1;
    float scale = 0;
    Vector3 visible, frame;
};
const CanvasMeasures& Measures() {
    static CanvasMeasures m;
    // The width and height start at -1, which no real screen has, so the first call computes the
    // values.
    if (m.width == Screen::width() && m.height == Screen::height()) return m;
    m.width = Screen::width();
    m.height = Screen::height();
    // The reference area fits whole: the smaller of the two ratios decides.
    m.scale = std::min(m.width / kReferenceWidth, m.height / kReferenceHeight);
    m.visible = {static_cast<float>(m.width) / m.scale, static_cast<float>(m.height) / m.scale, 0};
    constexpr float kWidest = 3.0f / 4.0f, kTallest = 21.0f / 9.0f;
    // A 1920 x 1080 screen shows about 2276 x 1280 units, and its frame is 960 x 1280. A 720 x
    // 2000 screen shows 720 x 2000 units, and its frame is cut to 720 x 1680.
    const float w = std::min(m.visible.x, m.visible.y * kWidest);
    m.frame = {w, std::min(m.visible.y, w * kTallest), 0};
    return m;
}
}  // namespace

float Canvas::Scale() { return Measures().scale; }

Vector3 Canvas::VisibleSize() { return Measures().visible; }

Vector3 Canvas::FrameSize() { return Measures().frame; }

// Both sides measure y upwards, so there is no flip here, unlike in Place.
Vector3 Canvas::ScreenToCanvas(Vector3 screen) {
    float s = Scale();
    return {(screen.x - Screen::width() / 2.0f) / s, (screen.y - Screen::height() / 2.0f) / s, 0};
}

void Canvas::Awake() { AwokenCanvases().Add(this); }

void Canvas::Deserialize(const Json& f) {
    if (f.is_object()) sortingOrder = f.value("order", 0);
}

// Commands are keyed by (layer, order). The order counter rises along the walk, and within one
// element the image comes first, then the text, then the particles, so a label is drawn over its
// own background.
void Canvas::CollectDraws(std::vector<std::pair<std::pair<int, int>, DrawCommand>>& out) {
    Entity* root = entity();
    int order = 0;
    const int layer = 100000 + sortingOrder;
    WalkVisible(root, 1.0f, [&](Entity* o, float alpha) {
        // A root with neither image nor text adds nothing itself; its children are still walked.
        if (o == root && !o->GetComponent<UIImage>() && !o->GetComponent<UIText>()) return;
        Placement pl = Place(o, root);
        if (auto* img = o->GetComponent<UIImage>(); img && img->enabled && img->sprite) {
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Sprite;
            cmd.sprite.sprite = img->sprite.get();
            cmd.sprite.cx = pl.cx;
            cmd.sprite.cy = pl.cy;
            cmd.sprite.w = pl.w;
            cmd.sprite.h = pl.h;
            cmd.sprite.angle = pl.angle;
            cmd.sprite.color = img->color;
            cmd.sprite.color.a *= alpha * img->rendererAlpha;
            cmd.sprite.fill = img->fillAmount;
            // The width has lost its sign in Place, so mirroring has to be passed on separately.
            cmd.sprite.flipX = pl.scaleX < 0;
            out.push_back({{layer, order++}, cmd});
        } else if (img && img->enabled && img->color.a * img->rendererAlpha > 0) {
            // An image without a picture is a plain rectangle of its colour.
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Rect;
            // A rectangle is given by its corner, so a partial fill shrinks towards the left edge:
            // cx 300, width 200 and fill 0.25 give x = 200 and width 50.
            cmd.rect = {pl.cx - pl.w / 2, pl.cy - pl.h / 2, pl.w * Clamp01(img->fillAmount), pl.h, img->color};
            cmd.rect.color.a *= alpha * img->rendererAlpha;
            out.push_back({{layer, order++}, cmd});
        }
        if (auto* txt = o->GetComponent<UIText>(); txt && txt->enabled && !txt->text.empty()) {
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Text;
            cmd.text.text = txt->text;
            cmd.text.cx = pl.cx;
            cmd.text.cy = pl.cy;
            cmd.text.size = txt->fontSize * Scale() * std::fabs(pl.scaleY);
            cmd.text.color = txt->color;
            cmd.text.color.a *= alpha;
            cmd.text.outline = txt->outlineColor;
            cmd.text.outline.a *= alpha;
            cmd.text.align = txt->align;
            cmd.text.maxWidth = pl.w;
            cmd.text.maxHeight = pl.h;
            cmd.text.wrap = txt->wrap;
            // Moves the anchor from the centre to the box's edge: with cx 300 and width 200, left
            // alignment (-1) gives 200 and right alignment (1) gives 400.
            if (txt->align != 0) cmd.text.cx += txt->align * pl.w / 2;
            out.push_back({{layer, order++}, cmd});
        }
        if (auto* effect = o->GetComponent<ParticleSystem>(); effect && effect->enabled)
            effect->CollectCanvasDraws(out, layer, order, pl.cx, pl.cy, alpha);
    });
}

// ---- elements ---------------------------------------------------------------------------

void UIRect::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    // Fields absent from the data keep the value they already have.
    if (auto it = f.find("size"); it != f.end()) size = ReadSize(*it);
    if (auto it = f.find("alpha"); it != f.end() && it->is_number()) alpha = it->get<float>();
}

void UIImage::SetSprite(const std::string& path) { sprite = Resources::LoadSprite(path); }

void UIImage::CrossFadeAlpha(float target, float duration) {
    // An earlier fade must end first, or two tweens would write rendererAlpha in the same frame.
    // The new fade begins from whatever alpha the old one had reached.
    Tweens::Stop(entity(), "CrossFadeAlpha");
    Handle<UIImage> self(this);
    // The tween belongs to the entity, and the image may be gone before it ends, so the callback
    // looks the image up through a handle each time.
    Tweens::Value(entity(), rendererAlpha, target, duration, [self](float v) {
        if (UIImage* i = self.get()) i->rendererAlpha = v;
    }).SetName("CrossFadeAlpha");
}

void UIImage::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    if (auto it = f.find("sprite"); it != f.end() && it->is_string()) SetSprite(it->get<std::string>());
    if (auto it = f.find("color"); it != f.end()) color = ReadColor(*it, color);
    if (auto it = f.find("fill"); it != f.end() && it->is_number()) fillAmount = it->get<float>();
    if (auto it = f.find("raycast"); it != f.end() && it->is_boolean()) raycastTarget = it->get<bool>();
}

void UIText::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    if (auto it = f.find("text"); it != f.end() && it->is_string()) {
        source_ = it->get<std::string>();
        // text and shown_ start out equal; Retranslate later compares them to tell whether code
        // has replaced the label.
        text = shown_ = Localization::Translate(source_);
    }
    if (auto it = f.find("size"); it != f.end() && it->is_number()) fontSize = it->get<float>();
    if (auto it = f.find("color"); it != f.end()) color = ReadColor(*it, color);
    if (auto it = f.find("outline"); it != f.end()) outlineColor = ReadColor(*it, outlineColor);
    if (auto it = f.find("wrap"); it != f.end() && it->is_boolean()) wrap = it->get<bool>();
    if (auto it = f.find("align"); it != f.end() && it->is_string()) {
        std::string a = it->get<std::string>();
        // Any word other than "left" or "right" centres the text.
        align = a == "left" ? -1 : (a == "right" ? 1 : 0);
    }
}

UIText::UIText(const UIText& model)
    : Component(model),
      text(model.text),
      fontSize(model.fontSize),
      color(model.color),
      outlineColor(model.outlineColor),
      align(model.align),
      wrap(model.wrap),
      source_(model.source_),
      shown_(model.shown_) {
    // With a source, the copy shows its translation even if code had changed the model's text.
    // Without one, the model's text is kept as copied.
    if (!source_.empty()) text = shown_ = Localization::Translate(source_);
}

void UIText::Retranslate() {
    // A label whose text was set by code, such as a score, differs from shown_ and must not be
    // overwritten by the template's text.
    if (source_.empty() || text != shown_) return;
    text = shown_ = Localization::Translate(source_);
}

bool InvokeBoundAction(Entity* from, const std::string& target, const std::string& action) {
    Entity* start = target.empty() ? from : Find(target);
    // With a named target the step yields null, so only that object is asked. If no object has
    // that name, the loop does not run and the result is false.
    for (Entity* o = start; o; o = target.empty() ? o->parent() : nullptr) {
        // The component list may change inside the action; walk by index.
        for (size_t i = 0; i < o->components().size(); ++i)
            if (o->components()[i]->InvokeAction(action)) return true;
    }
    return false;
}

void ReadBindings(const Json& list, std::vector<UIButton::Binding>& out) {
    if (!list.is_array()) return;
    // Entries without a string "call" are skipped. A missing "target" becomes empty, which sends
    // the action to the button's object and then its ancestors. Entries are appended to what `out`
    // already holds.
    for (auto& b : list)
        if (b.is_object() && b.contains("call") && b["call"].is_string())
            out.push_back({b.value("target", std::string()), b["call"].get<std::string>()});
}

void InvokeClickHandlers(Entity* from, const std::vector<std::function<void()>>& listeners,
                         const std::vector<UIButton::Binding>& bindings) {
    auto handlers = listeners;
    auto bound = bindings;
    // All the code listeners run even if one destroys `from`. The bindings check the handle before
    // each call, so once the object is gone the rest are skipped, including those with a named
    // target.
    Handle<Entity> self(from);
    for (auto& h : handlers) h();
    for (auto& b : bound)
        if (Entity* o = self.get()) InvokeBoundAction(o, b.target, b.action);
}

void UIButton::Click() {
    // Checked again here because a button may have been switched off between press and release,
    // and because code can call Click directly.
    if (interactable) InvokeClickHandlers(entity(), onClick, bindings);
}

void UIButton::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    interactable = f.value("interactable", true);
    if (auto it = f.find("onClick"); it != f.end()) ReadBindings(*it, bindings);
}

// ---- animator ---------------------------------------------------------------------------

void Animator::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    defaultState = f.value("default", std::string());
    if (auto it = f.find("states"); it != f.end() && it->is_object()) {
        for (auto& [name, s] : it->items()) {
            State st;
            if (!s.is_object()) continue;
            st.duration = s.value("duration", 0.3f);
            // Only an array of exactly two entries, from and to, switches the scale animation on;
            // the alpha below follows the same rule.
            if (auto sc = s.find("scale"); sc != s.end() && sc->is_array() && sc->size() == 2) {
                st.animScale = true;
                st.scaleFrom = (*sc)[0].get<float>();
                st.scaleTo = (*sc)[1].get<float>();
            }
            if (auto al = s.find("alpha"); al != s.end() && al->is_array() && al->size() == 2) {
                st.animAlpha = true;
                st.alphaFrom = (*al)[0].get<float>();
                st.alphaTo = (*al)[1].get<float>();
            }
            st.ease = EaseFromName(s.value("ease", std::string("linear")));
            states.emplace_back(name, st);
        }
    }
    if (auto it = f.find("triggers"); it != f.end() && it->is_object())
        for (auto& [trigger, state] : it->items())
            if (state.is_string()) triggers.emplace_back(trigger, state.get<std::string>());
}

void Animator::Awake() {
    if (!defaultState.empty()) Play(defaultState);
}

// Restarts the state from its beginning, even if it is already playing. An unknown name changes
// nothing, and the current state goes on.
void Animator::Play(const std::string& state) {
    for (auto& [name, s] : states)
        if (name == state) {
            current_ = name;
            elapsed_ = 0;
            playing_ = true;
            // Must come before Update: a state with no duration ends inside that call and leaves
            // the updates again. Updating at once also puts the first look in place without
            // waiting for the next frame.
            RequestUpdates();
            Update();
            return;
        }
}

void Animator::SetTrigger(const std::string& trigger) {
    for (auto& [t, state] : triggers)
        if (t == trigger) {
            Play(state);
            return;
        }
    Play(trigger);  // a trigger named like its state
}

// The search runs to the end, so of two states with one name the last is taken. Null when none
// matches.
const Animator::State* Animator::Current() const {
    const State* st = nullptr;
    for (auto& [name, s] : states)
        if (name == current_) st = &s;
    return st;
}

float Animator::Show(const State& st, float elapsed) {
    // A state without a duration counts as finished at once and shows its end look.
    float raw = st.duration > 0 ? Clamp01(elapsed / st.duration) : 1.0f;
    float e = Evaluate(st.ease, raw);
    Entity* o = entity();
    if (st.animScale) {
        float v = Lerp(st.scaleFrom, st.scaleTo, e);
        o->localScale = {v, v, 1};
    }
    if (st.animAlpha) {
        float a = Lerp(st.alphaFrom, st.alphaTo, e);
        // A UIRect's alpha fades the whole group; a sprite's colour is used only when there is no
        // rect.
        if (auto* r = o->GetComponent<UIRect>()) r->alpha = a;
        else if (auto* s = o->GetComponent<SpriteRenderer>()) s->color.a = a;
    }
    // Returns the progress before easing, since an overshooting ease such as OutBack can pass 1
    // well before the state ends.
    return raw;
}

void Animator::Update() {
    if (!playing_) return;
    const State* st = Current();
    if (!st) return;
    // Shows first and advances the clock afterwards, so elapsed_ is the time the next update will
    // show. With a duration of 0.5 and frames of 0.25, the updates show 0, 0.25 and 0.5, and the
    // third one ends the state.
    if (Show(*st, elapsed_) >= 1) {
        playing_ = false;
        StopUpdates();
    }
    elapsed_ += Time::frameSeconds();
}

// A frame passed over while a state plays on: it does not end in it.
bool Animator::PassesFrame(float) const {
    // The frame's length does not matter, because the frame ahead shows elapsed_ as it stands.
    // With a duration of 0.5, a clock at 0.25 passes and one at 0.5 does not, as that frame would
    // end the state.
    const State* st = playing_ ? Current() : nullptr;
    return !st || (st->duration > 0 && Clamp01(elapsed_ / st->duration) < 1);
}

void Animator::PassFrame(float dt) {
    if (!playing_ || !Current()) return;
    // Keeps the time before the step, which is what Update would have shown in this frame;
    // ShowPassed draws from it.
    shownAt_ = elapsed_;
    elapsed_ += dt;
}

void Animator::ShowPassed() {
    if (const State* st = playing_ ? Current() : nullptr) Show(*st, shownAt_);
}

// ---- pointer ----------------------------------------------------------------------------

Entity* UI::Raycast(Vector3 screen) {
    // The pointer's y runs upwards and Place's downwards, so it is flipped before comparing.
    float x = screen.x, y = static_cast<float>(Screen::height()) - screen.y;
    Entity* hit = nullptr;
    for (Canvas* c : SortedCanvases()) {
        Entity* root = c->entity();
        WalkVisible(root, 1.0f, [&](Entity* o, float) {
            auto* img = o->GetComponent<UIImage>();
            // A button takes hits even without an image, or with its image's raycast off, and
            // whether or not it is interactable.
            bool target = (img && img->enabled && img->raycastTarget) || o->GetComponent<UIButton>();
            if (!target) return;
            Placement p = Place(o, root);
            // The walk goes in drawing order and each hit replaces the last, so the topmost
            // element remains. The test uses the unrotated box.
            if (std::fabs(x - p.cx) <= p.w / 2 && std::fabs(y - p.cy) <= p.h / 2) hit = o;
        });
    }
    return hit;
}

// Visibility is not checked, so a hidden element under a canvas has a box too. On false, `out` is
// left as it was.
bool UI::ScreenBoxOf(const Entity* element, ScreenBox& out) {
    if (!element) return false;
    const Canvas* canvas = element->GetComponentInParent<Canvas>();
    if (!canvas) return false;
    const Placement p = Place(const_cast<Entity*>(element), canvas->entity());
    out = {p.cx - p.w / 2, p.cy - p.h / 2, p.w, p.h};
    return true;
}

void UI::VisitShown(const std::function<void(Entity*, Entity*)>& visit) {
    for (Canvas* c : SortedCanvases()) {
        Entity* root = c->entity();
        // The canvas's own object is visited as well, before its children.
        WalkVisible(root, 1.0f, [&](Entity* o, float) { visit(o, root); });
    }
}

void UI::CancelPress() {
    // The scale is put back before the button is forgotten, or it would stay shrunk.
    if (UIButton* b = g_pressed.get()) b->entity()->localScale = g_pressedScale;
    g_pressed.reset();
}

bool UI::IsPointerOverUI() { return Raycast(Input::mousePosition()) != nullptr; }

void UI::ProcessPointer() {
    if (Input::GetMouseButtonDown()) {
        // A second press may come without a release between; the old button gets its scale back
        // first.
        if (UIButton* old = g_pressed.get()) old->entity()->localScale = g_pressedScale;
        g_pressed.reset();
        Entity* hit = Raycast(Input::mousePosition());
        // The hit may be a picture inside a button, so the nearest button at or above it takes the
        // press.
        for (Entity* o = hit; o; o = o->parent())
            if (auto* b = o->GetComponent<UIButton>()) {
                if (b->interactable) {
                    // Runs on a copy, since a handler may add to the list while it is being
                    // walked.
                    auto downs = b->onPointerDown;
                    for (auto& d : downs) d();
                    g_pressed = b;
                    // Read after the handlers, so a scale they set is the one restored on release.
                    g_pressedScale = o->localScale;
                    o->localScale = g_pressedScale * 0.94f;
                }
                // Ends the search even at a button that is not interactable, so a press on it does
                // not reach a button further up.
                break;
            }
    }
    if (Input::GetMouseButtonUp()) {
        UIButton* b = g_pressed.get();
        // Forgotten before the click runs, so a handler that calls CancelPress finds nothing held.
        g_pressed.reset();
        if (!b) return;
        // Restored before the raycast, so the release is tested against the full size: a 200-pixel
        // button is 188 wide while pressed, yet a release 97 pixels from its centre still counts.
        b->entity()->localScale = g_pressedScale;
        Entity* hit = Raycast(Input::mousePosition());
        // It is a click only if the release lands on the pressed button or something inside it;
        // sliding off before letting go cancels it.
        for (Entity* o = hit; o; o = o->parent())
            if (o == b->entity()) {
                b->Click();
                break;
            }
    }
}

}  // namespace engine
