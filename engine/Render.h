#pragma once
// What can be drawn: sprites in the scene, and the draw list a backend renders each frame.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Resources.h"

namespace engine {

// Sorting layers in drawing order, read from "SortingLayers"; unknown names sort after them.
namespace SortingLayers {
void Set(std::vector<std::string> names);
int IndexOf(const std::string& name);
}  // namespace SortingLayers

class SpriteRenderer final : public Component {
public:
    SpriteRef sprite;
    Vector3 size{};        // drawn size in scene units; zero means the sprite's natural size
    Color color{};
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    bool flipX = false;
    // Drawn only inside the sprite masks of its own object tree ("mask": "inside"), like a piece
    // that shows only within the board's cells. With no mask in its tree it is drawn whole.
    bool maskInside = false;

    void SetSprite(const std::string& path);
    // Drawn size in scene units before the object's scale.
    Vector3 BoundsSize() const;
    void Deserialize(const Json& fields) override;
};

// An axis-aligned window, in the object's local units, through which masked sprites show.
class SpriteMask final : public Component {
public:
    Vector3 size{0.96f, 0.96f, 0};
    void Deserialize(const Json& fields) override;
};

// A box or circle for the 2D hit test.
class Collider2D final : public Component {
public:
    Vector3 size{0.9f, 0.9f, 0};
    float radius = 0;  // > 0 makes it a circle
    bool OverlapPoint(Vector3 world) const;
    void Deserialize(const Json& fields) override;
    void Awake() override;
};

namespace Physics2D {
// The collider under a scene point that is drawn on top; nullptr when none.
Collider2D* OverlapPoint(Vector3 world);
}  // namespace Physics2D

class Camera {
public:
    static Camera& main();
    float orthographicSize = 8.0f;   // half the visible height in scene units
    Vector3 position{};
    Color background{0.98f, 0.93f, 0.86f, 1};
    float aspect() const;
    float PixelsPerUnit() const;
    // Screen points are pixels with y measured up from the bottom edge.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
};

namespace Screen {
int width();
int height();
void SetSize(int w, int h);  // backend only
}  // namespace Screen

// Whether any frame of this run will ever be drawn. The window and the browser always draw; a
// headless run draws only when a picture is asked for. While nothing will be, what only changes looks
// (particles, effects that are there only to be seen) may be left out, as long as the game comes out
// the same. On unless the program says otherwise.
namespace Drawing {
bool WillDraw();
void SetWillDraw(bool on);
}  // namespace Drawing

// ---- draw list ---------------------------------------------------------------------------

struct DrawSprite {
    const Sprite* sprite = nullptr;
    float cx = 0, cy = 0;        // centre, pixels from the top-left corner
    float w = 0, h = 0;          // drawn size, pixels
    float angle = 0;             // degrees clockwise on screen
    Color color{};
    float fill = 1;              // horizontal fill amount, 0..1
    bool flipX = false;
    bool clip = false;           // draw only inside the clip rectangle
    float clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // pixels from the top-left corner
    bool operator==(const DrawSprite&) const = default;
};
struct DrawText {
    std::string text;
    float cx = 0, cy = 0;
    float size = 0;              // pixels
    Color color{};
    Color outline{0, 0, 0, 0};
    int align = 0;               // -1 left, 0 centre, 1 right (around cx)
    float maxWidth = 0;          // pixels; a wider text is drawn smaller so it stays in its box (0: any)
    float maxHeight = 0;         // pixels; the box's height, for a text that wraps (0: any)
    bool wrap = false;           // breaks into lines to fit maxWidth before it is drawn smaller
    bool operator==(const DrawText&) const = default;
};
struct DrawRect {
    float x = 0, y = 0, w = 0, h = 0;
    Color color{};
    bool operator==(const DrawRect&) const = default;
};
struct DrawCommand {
    enum class Kind { Sprite, Text, Rect } kind = Kind::Sprite;
    DrawSprite sprite;
    DrawText text;
    DrawRect rect;
    bool operator==(const DrawCommand&) const = default;
};

// Backends put every picture on whole pixels, cutting toward zero as a software blit does: a move
// of less than a pixel leaves the screen as it was, so a frame that makes only such moves is not
// drawn. These are the one rule for where a picture lands; backends place with them.
inline float OnPixels(float edge) { return std::trunc(edge); }
inline float SpriteLeft(const DrawSprite& s) { return OnPixels(s.cx - s.w / 2); }
inline float SpriteTop(const DrawSprite& s) { return OnPixels(s.cy - s.h / 2); }
// A text's picture is `w` x `h` pixels, known only to the backend once it is set in its font.
inline float TextLeft(const DrawText& t, int w) {
    return OnPixels(t.align < 0 ? t.cx : (t.align > 0 ? t.cx - static_cast<float>(w) : t.cx - static_cast<float>(w) / 2.0f));
}
inline float TextTop(const DrawText& t, int h) { return OnPixels(t.cy - static_cast<float>(h) / 2.0f); }

// Whether two draw lists make the same pixels: the same commands in the same order, each placed on
// the same pixels.
bool SamePicture(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b);
// How many commands at the start of both lists make the same pixels.
size_t SamePictureUpTo(const std::vector<DrawCommand>& a, const std::vector<DrawCommand>& b);

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void Render(const std::vector<DrawCommand>& commands, Color clear) = 0;
    virtual bool SavePng(const std::string& file) = 0;
    virtual float MeasureText(const std::string& text, float sizePx) = 0;
    // Lets go of whatever it keeps of earlier pictures: the sprites they were drawn from may be gone.
    virtual void Forget() {}
};

// Anything drawn by a component that is not a sprite (UI, particles) adds itself here.
class Drawable {
public:
    virtual ~Drawable() = default;
    // Appends draw commands with their sort keys (layer index, order).
    virtual void CollectDraws(std::vector<std::pair<std::pair<int, int>, DrawCommand>>& out) = 0;
};

// The glyph height at which a text of `sizePx` is drawn in a box `maxWidth` pixels wide (0: any):
// its own size, or smaller when its widest line does not fit.
float FittedTextSize(Renderer& measure, const std::string& text, float sizePx, float maxWidth);

// A text that wraps, laid out in its box: its lines (joined by line breaks) and their glyph height.
// It keeps its own size while its lines fit the box's height, and is drawn smaller only beyond that.
struct WrappedText {
    std::string lines;
    float sizePx = 0;
};
WrappedText WrapToBox(Renderer& measure, const std::string& text, float sizePx, float maxWidth, float maxHeight);
// The line breaks that make `text` fit `maxWidth` at `sizePx`: between words, and between any two
// characters of a script written without spaces (Chinese); a word wider than the box stays whole.
std::string BreakLines(Renderer& measure, const std::string& text, float sizePx, float maxWidth);

// Readers for template fields: a colour [r, g, b, a?] and a size [w, h] or a number.
Color ReadColor(const Json& value, Color fallback);
Vector3 ReadSize(const Json& value);

// Builds this frame's draw list: world sprites and drawables sorted by layer and order, UI on top.
// What would leave no mark (wholly off the screen, or fully transparent) is left out.
std::vector<DrawCommand> BuildDrawList();

}  // namespace engine
