// Tiny SVG drawing kit for the art generator.
//
// Everything we emit has to survive the game's rasteriser (the small SVG parser inside SDL_image), so
// we stick to plain shapes and paths with fill/stroke attributes, linear and radial gradients defined
// before use, group transforms and opacity. No filters, masks, clip paths, text or <use>.
// Clipping, when we need it (stripes across a cookie), is done here on polygons instead.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace art {

constexpr double kPi = 3.14159265358979323846;

// ---------------------------------------------------------------------------------------------
// Colours
struct Col {
    double r = 0, g = 0, b = 0;
};

// Takes 0xRRGGBB and maps each byte to 0..1, so 0xFF8000 gives r = 1, g = 128/255 (about 0.50) and
// b = 0. Bits above the low 24 are ignored.
inline Col hex(unsigned v) { return {((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0}; }
inline Col mix(Col a, Col b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Col lighten(Col c, double t) { return mix(c, {1, 1, 1}, t); }
inline Col darken(Col c, double t) { return mix(c, {0, 0, 0}, t); }
inline std::string css(Col c) {
    auto ch = [](double v) { return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255); };
    // Exactly '#', six hex digits and the terminator. The clamp in ch keeps every channel to two
    // digits, so 0.5 becomes lround(127.5) = 128, written as 80.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", ch(c.r), ch(c.g), ch(c.b));
    return buf;
}

// Numbers with at most two decimals and no trailing zeros keep the files small and diff-friendly.
inline std::string num(double v) {
    // Without this, a tiny negative such as -0.004 would print as "-0.00" and be trimmed to "-0".
    if (std::fabs(v) < 0.005) v = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // "%.2f" always leaves a point, so the zero trimming stops there and whole digits survive:
    // "100.00" becomes "100." and then "100", while "12.50" becomes "12.5".
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// ---------------------------------------------------------------------------------------------
// Polygons
struct P {
    double x = 0, y = 0;
};
inline P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
inline P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
inline P operator*(P a, double s) { return {a.x * s, a.y * s}; }
using Poly = std::vector<P>;

struct Box {
    double x0, y0, x1, y1;
    double w() const { return x1 - x0; }
    double h() const { return y1 - y0; }
    P c() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

// Starts inverted so that the first point sets all four sides, provided coordinates stay within
// ±1e9. An empty polygon returns the inverted box, with negative w() and h().
inline Box bounds(const Poly& p) {
    Box b{1e9, 1e9, -1e9, -1e9};
    for (auto q : p) {
        b.x0 = std::min(b.x0, q.x);
        b.y0 = std::min(b.y0, q.y);
        b.x1 = std::max(b.x1, q.x);
        b.y1 = std::max(b.y1, q.y);
    }
    return b;
}

// c is the fixed point: with c = (50, 50) and s = 0.5, the point (70, 50) moves to (60, 50).
inline Poly scaled(const Poly& p, P c, double s) {
    Poly o;
    o.reserve(p.size());
    for (auto q : p) o.push_back(c + (q - c) * s);
    return o;
}
inline Poly moved(const Poly& p, P d) {
    Poly o;
    o.reserve(p.size());
    for (auto q : p) o.push_back(q + d);
    return o;
}
// SVG's y axis points down, so positive degrees turn clockwise on screen: around the origin, 90
// takes (1, 0) to (0, 1), which is below it.
inline Poly rotated(const Poly& p, P c, double deg) {
    double a = deg * kPi / 180, cs = std::cos(a), sn = std::sin(a);
    Poly o;
    for (auto q : p) {
        P d = q - c;
        o.push_back({c.x + d.x * cs - d.y * sn, c.y + d.x * sn + d.y * cs});
    }
    return o;
}

// Keeps the part of p on the side n·q <= d (Sutherland-Hodgman against one half-plane).
inline Poly clipHalf(const Poly& p, P n, double d) {
    Poly o;
    if (p.empty()) return o;
    auto side = [&](P q) { return n.x * q.x + n.y * q.y - d; };
    for (size_t i = 0; i < p.size(); ++i) {
        // The modulo pairs the last point with the first, so the closing edge is clipped too and
        // callers need not repeat the first point.
        P a = p[i], b = p[(i + 1) % p.size()];
        double sa = side(a), sb = side(b);
        // A kept corner goes in before any crossing on the edge that leaves it, which preserves
        // the winding order. Points exactly on the line count as inside.
        if (sa <= 0) o.push_back(a);
        if ((sa <= 0) != (sb <= 0)) {
            // One end is <= 0 and the other > 0, so the divisor cannot be zero. With sa = -2 and
            // sb = 6, t = -2 / -8 = 0.25, a quarter of the way from a to b.
            double t = sa / (sa - sb);
            o.push_back(a + (b - a) * t);
        }
    }
    return o;
}

// The part of p inside a band of half-width hw around the line through c at angle deg (0 = along x).
inline Poly clipBand(const Poly& p, P c, double deg, double hw) {
    double a = deg * kPi / 180;
    P n{-std::sin(a), std::cos(a)};  // normal of the band's axis
    double d = n.x * c.x + n.y * c.y;
    Poly o = clipHalf(p, n, d + hw);
    // Negating both sides turns "<=" into ">=", so this second cut keeps n·q >= d - hw. For deg =
    // 0, c.y = 50 and hw = 10, the normal is (0, 1), d is 50, and what remains is y from 40 to 60.
    return clipHalf(o, n * -1, -(d - hw));
}

// Shapes are sampled curves: enough points to look smooth when rasterised at 4x.
inline Poly polar(P c, double r, int n, double (*f)(double, double), double k) {
    Poly o;
    for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n;
        double rr = r * f(t, k);
        o.push_back({c.x + rr * std::sin(t), c.y - rr * std::cos(t)});
    }
    return o;
}
inline Poly circlePoly(P c, double r, int n = 72) {
    return polar(c, r, n, [](double, double) { return 1.0; }, 0);
}
// Superellipse |x|^e + |y|^e = r^e: e = 2 is a circle and larger values push towards a square. At
// 45 degrees with e = 4, each coordinate is 0.707^0.5, about 0.84 of r, against 0.71 for a circle.
inline Poly squircle(P c, double r, double e = 4.0, int n = 96) {
    Poly o;
    for (int i = 0; i < n; ++i) {
        double t = 2 * kPi * i / n, cs = std::cos(t), sn = std::sin(t);
        // pow() of a negative base with a fractional exponent is NaN, so the power is taken on the
        // magnitude and the sign put back afterwards.
        double x = std::copysign(std::pow(std::fabs(cs), 2 / e), cs);
        double y = std::copysign(std::pow(std::fabs(sn), 2 / e), sn);
        o.push_back({c.x + r * x, c.y + r * y});
    }
    return o;
}
// Even vertices sit at r and odd ones at r * inner, so inner is a ratio, not a length. Five points
// make ten vertices 36 degrees apart, the first at the top when rot is 0; positive rot turns
// clockwise.
inline Poly starPoly(P c, double r, int points, double inner, double rot = 0) {
    Poly o;
    for (int i = 0; i < points * 2; ++i) {
        double t = kPi * i / points + rot * kPi / 180;
        double rr = (i % 2) ? r * inner : r;
        o.push_back({c.x + rr * std::sin(t), c.y - rr * std::cos(t)});
    }
    return o;
}
inline Poly rectPoly(double x, double y, double w, double h) { return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}; }
// Needs seg >= 1, since it divides the arc, and r no more than half the shorter side, or the
// corner arcs overlap.
inline Poly roundRectPoly(double x, double y, double w, double h, double r, int seg = 6) {
    Poly o;
    // Arc centres, clockwise from the top right. This order must match the angles below: corner k
    // sweeps from -90 + 90k to 90k degrees, so k = 0 goes from straight up to right. The straight
    // sides come from joining one arc's end to the next one's start.
    P cs[4] = {{x + w - r, y + r}, {x + w - r, y + h - r}, {x + r, y + h - r}, {x + r, y + r}};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= seg; ++i) {
            double a = (-90 + 90 * k + 90.0 * i / seg) * kPi / 180;
            o.push_back({cs[k].x + r * std::cos(a), cs[k].y + r * std::sin(a)});
        }
    }
    return o;
}

inline std::string pathData(const Poly& p) {
    std::string s;
    for (size_t i = 0; i < p.size(); ++i) {
        s += (i == 0 ? "M" : "L");
        s += num(p[i].x) + " " + num(p[i].y);
    }
    if (!p.empty()) s += "Z";
    return s;
}

// ---------------------------------------------------------------------------------------------
// Paint and documents
struct Stop {
    double at;
    Col c;
    double a = 1;
};

// The shorthand paints below initialise this by position, so reordering or inserting fields would
// silently shift their values.
struct Paint {
    std::string fill = "none";
    std::string stroke = "none";
    double sw = 0;
    double opacity = 1;
    std::string extra;  // any further attributes, e.g. stroke-linecap
};

// Gradients collect in defs_ and shapes in body_, and str() joins them with defs_ first. A
// gradient may therefore be created at any time, even between two shapes, and still be defined
// before its use.
class Svg {
public:
    Svg(double w, double h) : w_(w), h_(h) {}

    double w() const { return w_; }
    double h() const { return h_; }

    // Returns a "url(#gN)" string to use as Paint's fill or stroke. Ids count per document, so the
    // string is only meaningful in the Svg that made it. Coordinates are in the user space of the
    // shape being painted, not fractions of its box.
    std::string linear(const std::vector<Stop>& st, double x1, double y1, double x2, double y2) {
        std::string id = "g" + std::to_string(++ids_);
        defs_ += "<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + num(x1) + "\" y1=\"" + num(y1) +
                 "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\">" + stops(st) + "</linearGradient>";
        return "url(#" + id + ")";
    }
    std::string radial(const std::vector<Stop>& st, double cx, double cy, double r, double fx, double fy) {
        std::string id = "g" + std::to_string(++ids_);
        defs_ += "<radialGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" cx=\"" + num(cx) + "\" cy=\"" + num(cy) +
                 "\" r=\"" + num(r) + "\" fx=\"" + num(fx) + "\" fy=\"" + num(fy) + "\">" + stops(st) + "</radialGradient>";
        return "url(#" + id + ")";
    }

    void raw(const std::string& s) { body_ += s; }
    // Each open() needs its own close(), as nothing here tracks nesting. The opacity applies to
    // the group as a whole, so overlapping shapes inside do not show through each other.
    void open(const std::string& transform, double opacity = 1) {
        body_ += "<g";
        if (!transform.empty()) body_ += " transform=\"" + transform + "\"";
        if (opacity < 1) body_ += " opacity=\"" + num(opacity) + "\"";
        body_ += ">";
    }
    void close() { body_ += "</g>"; }

    void path(const std::string& d, const Paint& p) { body_ += "<path d=\"" + d + "\"" + attrs(p) + "/>"; }
    void poly(const Poly& q, const Paint& p) {
        // Clipping can leave nothing of a polygon, so anything with fewer than three points is
        // dropped here and callers need not test for it.
        if (q.size() >= 3) path(pathData(q), p);
    }
    void circle(double cx, double cy, double r, const Paint& p) {
        body_ += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) + "\"" + attrs(p) + "/>";
    }
    void ellipse(double cx, double cy, double rx, double ry, const Paint& p, double rot = 0) {
        body_ += "<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" + num(ry) + "\"" +
                 attrs(p);
        // Rotates about the ellipse's own centre; without cx and cy the turn would be about the
        // origin and would move the shape.
        if (rot != 0) body_ += " transform=\"rotate(" + num(rot) + " " + num(cx) + " " + num(cy) + ")\"";
        body_ += "/>";
    }
    void rect(double x, double y, double w, double h, double r, const Paint& p) {
        body_ += "<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) + "\"";
        if (r > 0) body_ += " rx=\"" + num(r) + "\" ry=\"" + num(r) + "\"";
        body_ += attrs(p) + "/>";
    }
    void line(double x1, double y1, double x2, double y2, const Paint& p) {
        path("M" + num(x1) + " " + num(y1) + "L" + num(x2) + " " + num(y2), p);
    }
    // Unlike poly(), the outline gets no "Z" and stays open, though a fill other than "none" would
    // still paint the area it spans.
    void polyline(const Poly& q, const Paint& p) {
        std::string d;
        for (size_t i = 0; i < q.size(); ++i) d += (i ? "L" : "M") + num(q[i].x) + " " + num(q[i].y);
        path(d, p);
    }

    std::string str() const {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(w_) + "\" height=\"" + num(h_) + "\" viewBox=\"0 0 " +
               num(w_) + " " + num(h_) + "\"><defs>" + defs_ + "</defs>" + body_ + "</svg>\n";
    }

    void save(const std::filesystem::path& file) const {
        std::filesystem::create_directories(file.parent_path());
        // Binary mode keeps the "\n" from str() as it is on every platform, so the output does not
        // differ on Windows.
        std::ofstream out(file, std::ios::binary);
        out << str();
        if (!out) throw std::runtime_error("cannot write " + file.string());
    }

private:
    static std::string stops(const std::vector<Stop>& st) {
        std::string s;
        for (auto& x : st) {
            s += "<stop offset=\"" + num(x.at) + "\" stop-color=\"" + css(x.c) + "\"";
            if (x.a < 1) s += " stop-opacity=\"" + num(x.a) + "\"";
            s += "/>";
        }
        return s;
    }
    // Begins with a space so that it can follow the previous attribute directly. When stroke is
    // "none", sw is ignored. extra goes in verbatim and must already be well-formed name="value"
    // text.
    static std::string attrs(const Paint& p) {
        std::string s = " fill=\"" + p.fill + "\"";
        if (p.stroke != "none") {
            s += " stroke=\"" + p.stroke + "\" stroke-width=\"" + num(p.sw) + "\" stroke-linejoin=\"round\"";
        }
        if (p.opacity < 1) s += " opacity=\"" + num(p.opacity) + "\"";
        if (!p.extra.empty()) s += " " + p.extra;
        return s;
    }

    double w_, h_;
    int ids_ = 0;
    std::string defs_, body_;
};

// Shorthand paints.
inline Paint fill(const std::string& f, double op = 1) { return {f, "none", 0, op, {}}; }
inline Paint fill(Col c, double op = 1) { return fill(css(c), op); }
inline Paint fillStroke(const std::string& f, Col s, double sw, double op = 1) { return {f, css(s), sw, op, {}}; }
inline Paint fillStroke(Col f, Col s, double sw, double op = 1) { return fillStroke(css(f), s, sw, op); }
inline Paint stroke(Col s, double sw, double op = 1) {
    return {"none", css(s), sw, op, "stroke-linecap=\"round\""};
}
inline Paint stroke(const std::string& s, double sw, double op = 1) { return {"none", s, sw, op, "stroke-linecap=\"round\""}; }

}  // namespace art
