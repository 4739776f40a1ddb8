#include "engine/Render.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/AwokenList.h"
#include "engine/Particles.h"
#include "engine/UI.h"

namespace engine {

namespace {
struct LayerTable {
    std::vector<std::string> names{"Default"};
    std::unordered_map<std::string, int> index{{"Default", 0}};
};
LayerTable& Layers() {
    static LayerTable t;
    return t;
}
int g_screenW = 720, g_screenH = 1280;

}  // namespace

Color ReadColor(const Json& v, Color fallback) {
    if (!v.is_array() || v.size() < 3) return fallback;
    for (const auto& x : v)
        if (!x.is_number()) return fallback;
    Color c = fallback;
    c.r = v[0].get<float>();
    c.g = v[1].get<float>();
    c.b = v[2].get<float>();
    if (v.size() > 3) c.a = v[3].get<float>();
    return c;
}
Vector3 ReadSize(const Json& v) {
    if (v.is_number()) return {v.get<float>(), v.get<float>(), 0};
    if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
        return {v[0].get<float>(), v[1].get<float>(), 0};
    return {};
}

void SortingLayers::Set(std::vector<std::string> names) {
    auto& t = Layers();
    t.names = std::move(names);
    t.index.clear();
    for (size_t i = 0; i < t.names.size(); ++i) t.index[t.names[i]] = static_cast<int>(i);
}

int SortingLayers::IndexOf(const std::string& name) {
    auto& t = Layers();
    auto it = t.index.find(name);
    if (it != t.index.end()) return it->second;
    int i = static_cast<int>(t.names.size());
    t.names.push_back(name);
    t.index[name] = i;
    return i;
}

// ---- sprites and colliders --------------------------------------------------------------

void SpriteRenderer::SetSprite(const std::string& path) { sprite = Resources::LoadSprite(path); }

Vector3 SpriteRenderer::BoundsSize() const {
    if (size.x > 0 && size.y > 0) return size;
    if (!sprite) return {};
    return {sprite->width / 100.0f, sprite->height / 100.0f, 0};
}

void SpriteRenderer::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    if (auto it = f.find("image"); it != f.end() && it->is_string()) SetSprite(it->get<std::string>());
    if (auto it = f.find("size"); it != f.end()) size = ReadSize(*it);
    if (auto it = f.find("color"); it != f.end()) color = ReadColor(*it, color);
    if (auto it = f.find("layer"); it != f.end() && it->is_string()) sortingLayerName = it->get<std::string>();
    if (auto it = f.find("order"); it != f.end() && it->is_number()) sortingOrder = it->get<int>();
    if (auto it = f.find("flipX"); it != f.end() && it->is_boolean()) flipX = it->get<bool>();
    if (auto it = f.find("mask"); it != f.end() && it->is_string()) maskInside = it->get<std::string>() == "inside";
}

void SpriteMask::Deserialize(const Json& f) {
    if (f.is_object())
        if (auto it = f.find("size"); it != f.end()) size = ReadSize(*it);
}

void Collider2D::Deserialize(const Json& f) {
    if (!f.is_object()) return;
    if (auto it = f.find("size"); it != f.end()) size = ReadSize(*it);
    if (auto it = f.find("radius"); it != f.end() && it->is_number()) radius = it->get<float>();
}

bool Collider2D::OverlapPoint(Vector3 world) const {
    Entity* o = entity();
    Vector3 local = o->InverseTransformPoint(world);
    if (radius > 0) return local.x * local.x + local.y * local.y <= radius * radius;
    return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

namespace {
AwokenList<Collider2D>& AwokenColliders() {
    static AwokenList<Collider2D> list;
    return list;
}
}  // namespace

void Collider2D::Awake() { AwokenColliders().Add(this); }

Collider2D* Physics2D::OverlapPoint(Vector3 world) {
    Collider2D* best = nullptr;
    std::pair<int, int> bestKey{-1, 0};
    // Only an awake collider can be touched: its object is live and has been active.
    for (Collider2D* c : AwokenColliders().InCreationOrder()) {
        Entity* o = c->entity();
        if (!o->activeInHierarchy()) continue;
        if (!c->enabled || !c->OverlapPoint(world)) continue;
        std::pair<int, int> key{0, 0};
        if (auto* s = o->GetComponent<SpriteRenderer>()) key = {SortingLayers::IndexOf(s->sortingLayerName), s->sortingOrder};
        if (!best || key >= bestKey) {
            best = c;
            bestKey = key;
        }
    }
    return best;
}

float FittedTextSize(Renderer& measure, const std::string& text, float sizePx, float maxWidth) {
    const float size = std::max(4.0f, std::round(sizePx));
    if (maxWidth <= 0) return size;
    float widest = 0;
    for (size_t from = 0; from <= text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, measure.MeasureText(text.substr(from, end - from), size));
        from = end + 1;
    }
    const float box = std::floor(maxWidth);
    if (widest <= box) return size;
    return std::max(4.0f, std::floor(size * box / widest));
}

namespace {
// Where a line may break before the character at `at`: after a space, and around characters of
// scripts written without spaces.
bool Wide(unsigned cp) { return cp >= 0x2E80 && cp <= 0xFFEF; }
unsigned CodePoint(const std::string& s, size_t at, size_t& length) {
    const unsigned char c = static_cast<unsigned char>(s[at]);
    length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (at + length > s.size()) length = 1;
    unsigned cp = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    for (size_t i = 1; i < length; ++i) cp = (cp << 6) | (static_cast<unsigned char>(s[at + i]) & 0x3F);
    return cp;
}
constexpr float kLineHeight = 1.25f;  // a line's height in glyph heights
}  // namespace

namespace {
// Pieces that never break inside: words with their trailing space, or, with `fine`, also each
// character of a script written without spaces (with the punctuation that follows it).
std::vector<std::string> Pieces(const std::string& text, bool fine) {
    std::vector<std::string> pieces;
    std::string piece;
    unsigned last = 0;
    for (size_t at = 0; at < text.size();) {
        size_t length = 1;
        const unsigned cp = CodePoint(text, at, length);
        const bool closing = cp == 0xFF0C || cp == 0x3001 || cp == 0x3002 || cp == 0xFF01 || cp == ',';
        const bool breakBefore = !piece.empty() && (last == ' ' || cp == '\n' || last == '\n' ||
                                                    (fine && Wide(cp) && !closing) || (fine && Wide(last) && cp != ' ' && !Wide(cp) && !closing));
        if (breakBefore) pieces.push_back(std::move(piece)), piece.clear();
        piece.append(text, at, length);
        last = cp;
        at += length;
    }
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
}  // namespace

std::string BreakLines(Renderer& measure, const std::string& text, float sizePx, float maxWidth) {
    // Lines break between words where every word fits, and between characters only where one does not.
    std::vector<std::string> pieces = Pieces(text, false);
    for (const std::string& p : pieces)
        if (measure.MeasureText(Trimmed(p), sizePx) > maxWidth) {
            pieces = Pieces(text, true);
            break;
        }
    std::string out, line;
    for (const std::string& p : pieces) {
        if (p == "\n") {
            out += Trimmed(line) + "\n";
            line.clear();
        } else if (!line.empty() && measure.MeasureText(Trimmed(line + p), sizePx) > maxWidth) {
            out += Trimmed(line) + "\n";
            line = p;
        } else {
            line += p;
        }
    }
    return out + Trimmed(line);
}

WrappedText WrapToBox(Renderer& measure, const std::string& text, float sizePx, float maxWidth, float maxHeight) {
    float size = std::max(4.0f, std::round(sizePx));
    for (;; size -= 1) {
        std::string lines = maxWidth > 0 ? BreakLines(measure, text, size, std::floor(maxWidth)) : text;
        const float count = static_cast<float>(std::count(lines.begin(), lines.end(), '\n') + 1);
        const bool tallEnough = maxHeight <= 0 || count * size * kLineHeight <= maxHeight || count == 1;
        if ((tallEnough && FittedTextSize(measure, lines, size, maxWidth) >= size) || size <= 4)
            return {lines, FittedTextSize(measure, lines, size, maxWidth)};
    }
}

// ---- camera and screen ------------------------------------------------------------------

Camera& Camera::main() {
    static Camera camera;
    return camera;
}
float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }
float Camera::PixelsPerUnit() const { return static_cast<float>(Screen::height()) / (2 * orthographicSize); }

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    float ppu = PixelsPerUnit();
    return {position.x + (s.x - Screen::width() / 2.0f) / ppu, position.y + (s.y - Screen::height() / 2.0f) / ppu, 0};
}
Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    float ppu = PixelsPerUnit();
    return {(w.x - position.x) * ppu + Screen::width() / 2.0f, (w.y - position.y) * ppu + Screen::height() / 2.0f, 0};
}

int Screen::width() { return g_screenW; }
int Screen::height() { return g_screenH; }
void Screen::SetSize(int w, int h) {
    g_screenW = std::max(1, w);
    g_screenH = std::max(1, h);
}

namespace {
bool g_willDraw = true;
}
bool Drawing::WillDraw() { return g_willDraw; }
void Drawing::SetWillDraw(bool on) { g_willDraw = on; }

// ---- draw list --------------------------------------------------------------------------

namespace {
struct MaskRect {
    const Entity* root;
    float x0, y0, x1, y1;  // pixels, y down
};

std::vector<MaskRect> CollectMasks(const Camera& cam, float ppu) {
    std::vector<MaskRect> masks;
    for (Entity* o : AllObjects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        auto* m = o->GetComponent<SpriteMask>();
        if (!m || !m->enabled) continue;
        Vector3 p = cam.WorldToScreenPoint(o->position());
        Vector3 s = Vector3::Scale(m->size, o->lossyScale()) * ppu;
        float cy = static_cast<float>(Screen::height()) - p.y;
        masks.push_back({o->root(), p.x - std::fabs(s.x) / 2, cy - std::fabs(s.y) / 2, p.x + std::fabs(s.x) / 2,
                         cy + std::fabs(s.y) / 2});
    }
    return masks;
}

// Half the width and height of the box around a sprite turned by its angle.
std::pair<float, float> TurnedHalfExtents(const DrawSprite& s) {
    const float rad = s.angle * 3.14159265f / 180.0f;
    const float c = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
    return {(s.w * c + s.h * sn) / 2, (s.w * sn + s.h * c) / 2};
}

// A masked sprite is drawn once per mask window it overlaps, clipped to that window; the windows
// of a board's cells never overlap, so the pieces add up to exactly the union.
void AddMasked(std::vector<std::pair<std::pair<int, int>, DrawCommand>>& out, std::pair<int, int> key,
               const DrawCommand& cmd, const Entity* root, const std::vector<MaskRect>& masks) {
    const DrawSprite& s = cmd.sprite;
    const auto [hx, hy] = TurnedHalfExtents(s);
    bool anyInTree = false;
    for (const MaskRect& m : masks) {
        if (m.root != root) continue;
        anyInTree = true;
        if (s.cx + hx <= m.x0 + 0.5f || s.cx - hx >= m.x1 - 0.5f || s.cy + hy <= m.y0 + 0.5f ||
            s.cy - hy >= m.y1 - 0.5f)
            continue;
        DrawCommand part = cmd;
        part.sprite.clip = true;
        part.sprite.clipX = m.x0;
        part.sprite.clipY = m.y0;
        part.sprite.clipW = m.x1 - m.x0;
        part.sprite.clipH = m.y1 - m.y0;
        out.push_back({key, part});
    }
    if (!anyInTree) out.push_back({key, cmd});
}
}  // namespace

namespace {
// Whether a command leaves no mark on a screen of `width` x `height` pixels: fully transparent, or
// wholly off the screen with room to spare for the pixel that placing on whole pixels may move it
// and for the rounding of a turned picture. (A long map is mostly off the screen.)
bool LeavesNoMark(const DrawCommand& c, float width, float height) {
    constexpr float kSlack = 2;
    auto outside = [&](float x0, float y0, float x1, float y1) {
        return x1 < -kSlack || y1 < -kSlack || x0 > width + kSlack || y0 > height + kSlack;
    };
    switch (c.kind) {
        case DrawCommand::Kind::Sprite: {
            const DrawSprite& s = c.sprite;
            if (!s.sprite || s.w < 0.5f || s.h < 0.5f || s.color.a <= 0 || s.fill <= 0) return true;
            const auto [hx, hy] = TurnedHalfExtents(s);
            return outside(s.cx - hx, s.cy - hy, s.cx + hx, s.cy + hy);
        }
        case DrawCommand::Kind::Text: {
            const DrawText& t = c.text;
            if (t.color.a <= 0) return true;
            // Only its size is known here: a line stands well within twice its size of its centre.
            // How many lines a wrapping text takes is not, so that one is always drawn.
            if (t.wrap) return false;
            const float lines = static_cast<float>(std::count(t.text.begin(), t.text.end(), '\n') + 1);
            const float reach = 2 * t.size * lines + 4;
            return t.cy + reach < -kSlack || t.cy - reach > height + kSlack;
        }
        case DrawCommand::Kind::Rect: {
            const DrawRect& r = c.rect;
            // A software fill is at least one pixel wide and high.
            return outside(r.x, r.y, r.x + std::max(r.w, 1.0f), r.y + std::max(r.h, 1.0f));
        }
    }
    return false;
}

// A text's width and height are whole pixels, so its left and top edges are its centre less a
// whole or half number: centres in the same half pixel (or on the same half-pixel line) land it on
// the same pixels, whatever its size turns out to be.
bool SameHalfPixel(float a, float b) {
    return std::floor(2 * a) == std::floor(2 * b) && std::ceil(2 * a) == std::ceil(2 * b);
}

// Equal but for where they are placed, and placed on the same pixels.
template <class Part, class SamePlace>
bool SameOnPixels(const Part& a, const Part& b, SamePlace samePlace) {
    if (a == b) return true;
    if (!samePlace(a, b)) return false;
    Part moved = b;
    moved.cx = a.cx;
    moved.cy = a.cy;
    return moved == a;
}

bool SameOnPixels(const DrawCommand& a, const DrawCommand& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case DrawCommand::Kind::Sprite:
            return a.text == b.text && a.rect == b.rect &&
                   SameOnPixels(a.sprite, b.sprite, [](const DrawSprite& x, const DrawSprite& y) {
                       return SpriteLeft(x) == SpriteLeft(y) && SpriteTop(x) == SpriteTop(y);
                   });
        case DrawCommand::Kind::Text:
            return a.sprite == b.sprite && a.rect == b.rect &&
                   SameOnPixels(a.text, b.text, [](const DrawText& x, const DrawText& y) {
                       return SameHalfPixel(x.cx, y.cx) && SameHalfPixel(x.cy, y.cy);
                   });
        case DrawCommand::Kind::Rect:
            return a.sprite == b.sprite && a.text == b.text && a.rect.w == b.rect.w && a.rect.h == b.rect.h &&
                   a.rect.color == b.rect.color && OnPixels(a.rect.x) == OnPixels(b.rect.x) &&
                   OnPixels(a.rect.y) == OnPixels(b.rect.y);
    }
    return false;
}
}  // namespace

size_t SamePictureUpTo(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
    const size_t n = std::min(a.size(), b.size());
    size_t same = 0;
    while (same < n && SameOnPixels(a[same], b[same])) ++same;
    return same;
}

bool SamePicture(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b) {
    return a.size() == b.size() && SamePictureUpTo(a, b) == a.size();
}

std::vector<DrawCommand> BuildDrawList() {
    // Built every frame, drawn or not: the lists keep their room from one frame to the next.
    static std::vector<std::pair<std::pair<int, int>, DrawCommand>> world, ui;
    world.clear();
    ui.clear();
    const Camera& cam = Camera::main();
    const float ppu = cam.PixelsPerUnit();
    const std::vector<MaskRect> masks = CollectMasks(cam, ppu);
    for (Entity* o : AllObjects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (auto& comp : o->components()) {
            if (!comp->enabled) continue;
            // IsKindOf remembers its answer per class: a dynamic_cast that fails walks the class
            // tree comparing names, for every component of every object.
            if (comp->IsKindOf<SpriteRenderer>()) {
                auto* s = static_cast<SpriteRenderer*>(comp.get());
                if (!s->sprite) continue;
                Vector3 size = Vector3::Scale(s->BoundsSize(), o->lossyScale());
                Vector3 p = cam.WorldToScreenPoint(o->position());
                DrawCommand cmd;
                cmd.kind = DrawCommand::Kind::Sprite;
                cmd.sprite.sprite = s->sprite.get();
                cmd.sprite.cx = p.x;
                cmd.sprite.cy = static_cast<float>(Screen::height()) - p.y;
                cmd.sprite.w = std::fabs(size.x) * ppu;
                cmd.sprite.h = std::fabs(size.y) * ppu;
                cmd.sprite.angle = -o->rotation();
                cmd.sprite.color = s->color;
                cmd.sprite.flipX = s->flipX != (size.x < 0);
                std::pair<int, int> key{SortingLayers::IndexOf(s->sortingLayerName), s->sortingOrder};
                if (s->maskInside) AddMasked(world, key, cmd, o->root(), masks);
                else world.push_back({key, cmd});
            } else if (comp->IsKindOf<Canvas>()) {
                static_cast<Canvas*>(comp.get())->CollectDraws(ui);
            } else if (comp->IsKindOf<Drawable>()) {
                // An effect placed on a canvas element is drawn by its canvas.
                if (comp->IsKindOf<ParticleSystem>() && o->GetComponentInParent<Canvas>()) continue;
                dynamic_cast<Drawable*>(comp.get())->CollectDraws(world);
            }
        }
    }
    // What leaves no mark goes before the sort (most of a long map is off the screen).
    const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
    auto noMark = [&](const auto& keyed) { return LeavesNoMark(keyed.second, width, height); };
    std::erase_if(world, noMark);
    std::erase_if(ui, noMark);
    auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
    std::stable_sort(world.begin(), world.end(), byKey);
    std::stable_sort(ui.begin(), ui.end(), byKey);
    std::vector<DrawCommand> out;
    out.reserve(world.size() + ui.size());
    for (auto* part : {&world, &ui})
        for (auto& keyed : *part) out.push_back(std::move(keyed.second));
    return out;
}

}  // namespace engine
