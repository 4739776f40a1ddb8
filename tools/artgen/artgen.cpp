// artgen: draws every picture of the game as SVG.
//
//   artgen OUT_DIR
//
// writes OUT_DIR/Sprites/... (pieces, obstacles, tiles, borders, effects, interface) and
// OUT_DIR/Cakes/cake_N_k.svg. The build runs it into <build>/assets_gen/, the second resource root.
//
// House style, so that everything looks like one hand drew it:
//   - warm bakery palette; every solid shape has a soft gradient lit from the upper left,
//     a darker rim of the same hue (3 units at cell scale) and a white gloss spot;
//   - world pictures are 96 x 96 per board cell (100 SVG units = 1 scene unit);
//   - the six cookie colours each have their own silhouette (drop, squircle, round, flower,
//     heart, star), and anything else that carries a colour repeats that silhouette as a badge,
//     so the board reads without colour vision.
#include "svg.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>

using namespace art;
namespace fs = std::filesystem;

namespace {

// Set once at the start of main from the command line. save() and cake() read it, so it has to be
// filled in before any drawing function runs; while it is empty, the joined paths would be
// relative to the current directory.
fs::path gOut;

// rel uses forward slashes, has no extension and must not start with a slash: joining an absolute
// path onto gOut would discard gOut. So "Sprites/UI/coin" becomes OUT_DIR/Sprites/UI/coin.svg.
// cake() builds its own path and does not come through here.
void save(const Svg& s, const std::string& rel) { s.save(gOut / (rel + ".svg")); }

const Col kWhite{1, 1, 1};
const Col kInk = hex(0x4a2412);        // darkest brown, used for outlines of neutral things
const Col kChoc = hex(0x6b3a1e);       // chocolate
const Col kCaramel = hex(0xd9924a);    // caramel / biscuit
const Col kCream = hex(0xfff3dc);      // cream
const Col kGold = hex(0xf6c12e);
const Col kPink = hex(0xf07aa0);

// The word is part of the output file names (blue_row_breaker, big_streak_blue), so changing one
// renames pictures. The position in kColours is the colour code minus one, and silhouette() uses
// the same codes, which keeps colour and shape paired.
struct Flavour {
    const char* word;
    Col c;
};
// Colour codes 1..6 in order.
const std::array<Flavour, 6> kColours = {{
    {"blue", hex(0x3f8fe0)},
    {"green", hex(0x4cb653)},
    {"orange", hex(0xf28a2a)},
    {"purple", hex(0x9a5bd3)},
    {"red", hex(0xe4434a)},
    {"yellow", hex(0xf6c630)},
}};

// Deterministic pseudo-random numbers so the art is the same on every build.
struct Lcg {
    // The whole state. Each picture creates its own generator with a literal seed, or in cake()
    // one worked out from the cake number, so adding or reordering pictures does not disturb the
    // scatter inside another.
    uint32_t s;
    // Unsigned overflow is intended: it is the modulus of the generator. The low eight bits are
    // dropped because the low bits of such a generator repeat quickly, which leaves 24 bits
    // divided by 2^24, a value from 0 up to but not including 1. From state 0 the next state is
    // 1013904223, shifted to 3960563, giving about 0.236.
    double next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0;
    }
    // Uses up exactly one draw. Inserting or removing a call in a loop therefore shifts all the
    // values after it and changes the rest of that picture.
    double range(double a, double b) { return a + (b - a) * next(); }
};

// Centre of area by the shoelace formula: k is the cross product of one edge's ends and a adds up
// to twice the signed area. The winding direction cancels out because a and the sums change sign
// together. For the unit square a is 2 and cx is 3, so x = 3 / (3 * 2) = 0.5.
P centroid(const Poly& p) {
    double a = 0, cx = 0, cy = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        P u = p[i], v = p[(i + 1) % p.size()];
        double k = u.x * v.y - v.x * u.y;
        a += k;
        cx += (u.x + v.x) * k;
        cy += (u.y + v.y) * k;
    }
    // A shape with practically no area would divide by zero below, so the middle of its bounding
    // box stands in.
    if (std::fabs(a) < 1e-9) return bounds(p).c();
    return {cx / (3 * a), cy / (3 * a)};
}

// Scales and moves a shape so its bounding box's larger side is 2r, centred on c.
Poly fit(const Poly& p, P c, double r) {
    Box b = bounds(p);
    // Dividing by the larger side keeps the proportions: a 4 x 2 outline with r = 10 is scaled by
    // 5 to 20 x 10. The outline must have some extent, since a single point would make the divisor
    // zero. Centring goes by the bounding box and not by the area, so a lopsided shape can have
    // its centroid() away from c.
    double s = 2 * r / std::max(b.w(), b.h());
    Poly o;
    for (auto q : p) o.push_back(c + (q - b.c()) * s);
    return o;
}

// ---------------------------------------------------------------------------------------------
// The six silhouettes
Poly silhouette(int colour, P c, double r) {
    Poly p;
    const int n = 120;
    // The codes are those of kColours, 1 to 6. Anything else, 0 included, falls through to the
    // star, so callers that use 0 for "no colour" test for it before asking for a shape.
    switch (colour) {
        case 1:  // drop, point up
            for (int i = 0; i < n; ++i) {
                double t = 2 * kPi * i / n;
                // y runs from -1 at the top, down to 1 and back. The factor sin(t / 2) is close to
                // zero near the top, which pinches the outline to a tip, and largest at the
                // bottom, which makes it round. The raw drop is about 1.92 wide and 2 tall, so its
                // height decides the scale in fit().
                p.push_back({1.25 * std::sin(t) * std::sin(t / 2), -std::cos(t)});
            }
            return fit(p, c, r);
        case 2:  // squircle
            return fit(squircle({0, 0}, 1, 4.5), c, r * 0.9);
        case 3:  // round
            return circlePoly(c, r * 0.96, 96);
        case 4:  // six-petal flower
            // The absolute cosine of 3t peaks six times in a turn, which gives the six petals; the
            // radius factor swings between 0.72 in the notches and 1 at the petal tips.
            return polar(c, r, n, [](double t, double) { return 0.72 + 0.28 * std::fabs(std::cos(3 * t)); }, 0);
        case 5:  // heart
            for (int i = 0; i < n; ++i) {
                double t = 2 * kPi * i / n;
                double x = 16 * std::pow(std::sin(t), 3);
                double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                // The formula has y pointing up while SVG has it pointing down, so y is negated;
                // otherwise the heart would stand on its lobes. At t = pi the formula gives -17,
                // which becomes the tip at +17. The raw size does not matter because fit()
                // rescales it.
                p.push_back({x, -y});
            }
            return fit(p, c, r);
        default:  // star
            return fit(starPoly({0, 0}, 1, 5, 0.56), {c.x, c.y + r * 0.04}, r * 1.04);
    }
}

// Light from the upper left, darker rim, optional piped icing line.
void glossyBody(Svg& s, const Poly& sh, Col base, bool icing = true, double rim = 3) {
    Box b = bounds(sh);
    // The light and the inset icing line are placed from the centre of area, which for the drop,
    // the heart and the star is not the middle of the bounding box. Shrinking about the box middle
    // would leave the icing line uneven along the rim.
    P c = centroid(sh);
    double R = std::max(b.w(), b.h()) / 2;
    // Painted first and three units lower, so that the body covers all but a thin dark edge below.
    // The offset is fixed and does not grow with the shape, so a picture needs a few spare units
    // under its body.
    s.poly(moved(sh, {0, 3}), fill(darken(base, 0.65), 0.3));
    std::string g = s.radial({{0, lighten(base, 0.6)}, {0.5, lighten(base, 0.08)}, {1, darken(base, 0.2)}}, c.x - R * 0.2,
                             c.y - R * 0.25, R * 1.3, c.x - R * 0.35, c.y - R * 0.45);
    s.poly(sh, fillStroke(g, darken(base, 0.45), rim));
    // The inset line is left out where marks such as bands or the bomb core will be drawn on the
    // same body, because it would show between them.
    if (icing) s.poly(scaled(sh, c, 0.68), stroke(lighten(base, 0.6), 2.2, 0.8));
}

// Meant as the last layer on a body: drawn earlier, the marks would cover it. It is placed from
// the bounding box, so the spot sits in the same place on all the silhouettes of a size. With the
// centre at (48, 47) and R = 41 it lands near (34.1, 29.8), with a small answering dot at the
// lower right.
void gloss(Svg& s, const Poly& sh, double strength = 0.8) {
    Box b = bounds(sh);
    double R = std::max(b.w(), b.h()) / 2;
    P c = b.c();
    double hx = c.x - R * 0.34, hy = c.y - R * 0.42;
    std::string g = s.radial({{0, kWhite, strength}, {1, kWhite, 0}}, hx, hy, R * 0.38, hx, hy);
    s.ellipse(hx, hy, R * 0.34, R * 0.19, fill(g), -35);
    s.circle(c.x + R * 0.42, c.y + R * 0.38, R * 0.05, fill(kWhite, 0.5 * strength));
}

// The offsets are fractions of R, so the three pearls keep their pattern at any size; with R = 41
// each is about 2.7 units in radius. The dark disc is drawn before its pearl and 0.6 units lower,
// and shows as a thin shadow.
void sugarPearls(Svg& s, P c, double R, Col base) {
    const P at[3] = {{-0.22, -0.05}, {0.2, -0.16}, {0.05, 0.24}};
    for (auto a : at) {
        s.circle(c.x + a.x * R, c.y + a.y * R + 0.6, R * 0.07, fill(darken(base, 0.4), 0.35));
        s.circle(c.x + a.x * R, c.y + a.y * R, R * 0.065, fill(lighten(base, 0.85)));
    }
}

// Marks for the breakers, drawn on any body shape.
void stripes(Svg& s, const Poly& sh, double deg, Col base) {
    P c = centroid(sh);
    Box b = bounds(sh);
    double R = std::max(b.w(), b.h()) / 2;
    // The bands are cut from a slightly smaller copy of the outline, so they follow the silhouette
    // and still leave its dark rim whole. The rim is part of what tells the six shapes apart.
    Poly inner = scaled(sh, c, 0.84);
    // The direction across the bands, at right angles to deg. For deg = 90 the step points
    // sideways, which sets upright bands next to one another; for deg = 0 it points down, which
    // stacks level bands. With R = 41 the band centres lie 14.76 units apart.
    double a = (deg + 90) * kPi / 180;
    for (int k = -1; k <= 1; ++k) {
        P o = c + P{std::cos(a), std::sin(a)} * (k * R * 0.36);
        // Broad bands with a dark edge: they must read on a cell a third of an inch wide.
        Poly band = clipBand(inner, o, deg, R * 0.12);
        s.poly(band, fillStroke(lighten(base, 0.95), darken(base, 0.5), 1.8, 0.97));
    }
}

// Two bands cross at the centre of area and the disc goes on last, over the place where the
// outline of the second band would cut through the first. As in stripes(), the bands are clipped
// to an outline shrunk to 0.84 so the rim stays visible.
void xMarks(Svg& s, const Poly& sh, Col base) {
    P c = centroid(sh);
    Box b = bounds(sh);
    double R = std::max(b.w(), b.h()) / 2;
    Poly inner = scaled(sh, c, 0.84);
    for (double deg : {45.0, -45.0}) {
        s.poly(clipBand(inner, c, deg, R * 0.17), fillStroke(lighten(base, 0.95), darken(base, 0.5), 1.8, 0.97));
    }
    s.circle(c.x, c.y, R * 0.22, fillStroke(lighten(base, 0.97), darken(base, 0.5), 1.8));
}

// Plain fill with no outline or gradient, so it suits highlights on top of finished art. r is the
// reach of the four points, and the sparkle has to fit within the picture: in a corner, whatever
// passes the edge is cut off.
void sparkle(Svg& s, P c, double r, Col col, double op = 1) {
    Poly st = starPoly(c, r, 4, 0.28);
    s.poly(st, fill(col, op));
}

// A dark core ringed in white with a bright sparkle: a plain cookie is light in the middle, so the
// bomb reads at a glance even on a small phone, whatever its colour.
void bombMarks(Svg& s, const Poly& sh, Col base) {
    P c = centroid(sh);
    Box b = bounds(sh);
    double R = std::max(b.w(), b.h()) / 2;
    // A soft shadow for the core. Its radius of 0.6 R is a little more than the core's 0.56 R and
    // it sits 2 units lower, so it has to be painted before the core.
    s.circle(c.x, c.y + 2, R * 0.6, fill(darken(base, 0.7), 0.35));
    std::string core = s.radial({{0, darken(base, 0.3)}, {1, darken(base, 0.72)}}, c.x - R * 0.15, c.y - R * 0.18, R * 0.65,
                                c.x - R * 0.15, c.y - R * 0.18);
    // The white ring is a 6 unit stroke whatever R is, so it looks heavier on a smaller body: the
    // booster picture, drawn at about 31, has a bolder ring in proportion than a board cookie at
    // 41.
    s.circle(c.x, c.y, R * 0.56, fillStroke(core, kWhite, 6));
    std::string g = s.radial({{0, kWhite, 0.9}, {0.5, lighten(kGold, 0.4), 0.5}, {1, kGold, 0}}, c.x, c.y, R * 0.3, c.x, c.y);
    s.circle(c.x, c.y, R * 0.3, fill(g));
    sparkle(s, c, R * 0.5, kWhite);
}

// ---------------------------------------------------------------------------------------------
// Pieces
enum class Mark { None, Column, Row, Bomb, X };

// The common recipe for a board piece: body, then the marks for its kind, then gloss, then the
// file. m also decides whether the body gets its icing line, which only the plain cookie has;
// pearls matters for the plain cookie alone. The marks take their centre and size from the same
// outline, so any silhouette can be passed in.
void cookieSvg(const Poly& sh, Col base, Mark m, const std::string& rel, bool pearls = true) {
    Svg s(96, 96);
    glossyBody(s, sh, base, m == Mark::None);
    P c = centroid(sh);
    Box b = bounds(sh);
    double R = std::max(b.w(), b.h()) / 2;
    switch (m) {
        case Mark::None:
            if (pearls) sugarPearls(s, c, R, base);
            break;
        case Mark::Column: stripes(s, sh, 90, base); break;
        case Mark::Row: stripes(s, sh, 0, base); break;
        case Mark::Bomb: bombMarks(s, sh, base); break;
        case Mark::X: xMarks(s, sh, base); break;
    }
    gloss(s, sh);
    save(s, rel);
}

void cookies() {
    for (int i = 1; i <= 6; ++i) {
        // The centre is one unit above the middle of the 96 unit picture to leave room below for
        // the shadow: 47 + 41 + 3 = 91. All five pictures of a colour share this one outline, so a
        // cookie that is swapped for its breaker keeps its exact shape and place.
        Poly sh = silhouette(i, {48, 47}, 41);
        Col c = kColours[i - 1].c;
        std::string w = kColours[i - 1].word;
        cookieSvg(sh, c, Mark::None, "Sprites/Cookies/" + w);
        cookieSvg(sh, c, Mark::Column, "Sprites/Cookies/" + w + "_column_breaker");
        cookieSvg(sh, c, Mark::Row, "Sprites/Cookies/" + w + "_row_breaker");
        cookieSvg(sh, c, Mark::Bomb, "Sprites/Cookies/" + w + "_bomb_breaker");
        cookieSvg(sh, c, Mark::X, "Sprites/Cookies/" + w + "_x_breaker");
    }
    // Neutral caramel cookies for the target icons that mean "any colour".
    Poly round = silhouette(3, {48, 47}, 41);
    {
        // Built by hand because cookieSvg() takes a single mark and this icon needs both
        // directions: three upright bands, then one thinner level band over them.
        Svg s(96, 96);
        glossyBody(s, round, kCaramel, false);
        stripes(s, round, 90, kCaramel);
        Poly inner = scaled(round, centroid(round), 0.84);
        // The literal centre and the 41 repeat the arguments of the silhouette() call that made
        // round, so they have to change together with it.
        s.poly(clipBand(inner, {48, 47}, 0, 41 * 0.09), fillStroke(lighten(kCaramel, 0.92), darken(kCaramel, 0.35), 1.2, 0.95));
        gloss(s, round);
        save(s, "Sprites/Items/column_row_breaker");
    }
    cookieSvg(round, kCaramel, Mark::Bomb, "Sprites/Items/generic_bomb_breaker");
    cookieSvg(round, kCaramel, Mark::X, "Sprites/Items/generic_x_breaker");

    // Rainbow: a chocolate truffle rolled in sprinkles of every colour.
    Svg s(96, 96);
    // Not built with glossyBody(): the truffle has its own three chocolate tones. The order is
    // shadow, ball, sprinkles, then gloss, so that the highlight lies over the sprinkles and they
    // look set into the surface.
    Poly ball = circlePoly({48, 47}, 40);
    s.poly(moved(ball, {0, 3}), fill(kInk, 0.3));
    std::string g = s.radial({{0, hex(0x9a6440)}, {0.55, hex(0x5a2f17)}, {1, hex(0x2e160a)}}, 38, 36, 54, 32, 28);
    s.poly(ball, fillStroke(g, hex(0x24110a), 3));
    Lcg rng{7};
    for (int k = 0; k < 34; ++k) {
        // The square root spreads the sprinkles evenly over the disc; a plain random radius would
        // crowd them in the middle. A draw of 0.25 gives 16.5, half of 33. The farthest sprinkle
        // centre plus its half length is 33 + 4.5 = 37.5, inside the ball's radius of 40.
        double a = rng.range(0, 2 * kPi), d = 33 * std::sqrt(rng.next());
        double x = 48 + d * std::cos(a), y = 47 + d * std::sin(a), ang = rng.range(0, 2 * kPi);
        Col col = kColours[k % 6].c;
        P e{std::cos(ang) * 4.5, std::sin(ang) * 4.5};
        // A wider dark stroke one unit lower goes under each sprinkle, one sprinkle at a time, so
        // that where two overlap the later one casts its shadow on the earlier.
        s.line(x - e.x, y - e.y + 1, x + e.x, y + e.y + 1, stroke(hex(0x1a0c05), 5, 0.4));
        s.line(x - e.x, y - e.y, x + e.x, y + e.y, stroke(lighten(col, 0.1), 4.2));
    }
    gloss(s, ball, 0.7);
    save(s, "Sprites/Cookies/rainbow");
}

void marshmallow() {
    Svg s(96, 96);
    const double rx = 33, ry = 11, top = 30, bot = 70;
    // One closed outline for the side of a drum: the front half of the bottom ellipse from right
    // to left, then the back half of the top ellipse from left to right. It passes (81, 70), (48,
    // 81), (15, 70), (15, 30), (48, 19) and (81, 30); the straight sides come from joining the two
    // arcs. Both arcs have to run in this order or the outline would cross itself.
    Poly body;
    for (int i = 0; i <= 32; ++i) {
        double t = kPi * i / 32;
        body.push_back({48 + rx * std::cos(t), bot + ry * std::sin(t)});
    }
    for (int i = 0; i <= 32; ++i) {
        double t = kPi + kPi * i / 32;
        body.push_back({48 + rx * std::cos(t), top + ry * std::sin(t)});
    }
    Col pink = hex(0xf8c4d4), rim = hex(0xc77a92);
    s.poly(moved(body, {0, 3}), fill(kInk, 0.22));
    std::string g = s.linear({{0, hex(0xeda0b8)}, {0.3, hex(0xfbd9e3)}, {0.55, hex(0xfde8ee)}, {1, hex(0xe596ae)}}, 15, 0, 81, 0);
    s.poly(body, fillStroke(g, rim, 3));
    std::string t = s.radial({{0, kWhite}, {1, pink}}, 40, 26, 36, 36, 22);
    // The lid is drawn slightly smaller than the body's top ellipse, so the body's darker rim
    // still shows around it.
    s.ellipse(48, top, rx - 1.5, ry - 1.2, fillStroke(t, lighten(rim, 0.3), 1.6));
    Lcg rng{3};
    for (int k = 0; k < 9; ++k) s.circle(rng.range(24, 72), rng.range(44, 76), 1.2, fill(kWhite, 0.8));
    s.ellipse(33, 52, 4, 14, fill(kWhite, 0.7));
    save(s, "Sprites/Items/marshmallow");
}

// colour is 0 for the neutral figure or a code from 1 to 6. The figure has the same dough in
// either case; the code changes the two buttons and the file name.
void gingerbread(int colour) {
    Svg s(96, 96);
    Col dough = hex(0xc47a3c), rim = hex(0x6e3a16);
    Poly limbs[4] = {{{48, 46}, {20, 40}}, {{48, 46}, {76, 40}}, {{46, 60}, {30, 85}}, {{50, 60}, {66, 85}}};
    // Draws the whole silhouette in one paint out of thick lines and a disc. It is called twice,
    // first wider in the rim colour and then at normal width in dough. Outlining the limbs one by
    // one would leave dark seams where they join the body. An extra of 5 widens a line by 2.5 on
    // each side, so the head's radius grows by half of extra to match.
    auto figure = [&](const std::string& paint, double extra, double dy) {
        for (auto& l : limbs) s.line(l[0].x, l[0].y + dy, l[1].x, l[1].y + dy, stroke(paint, 15 + extra));
        s.line(48, 40 + dy, 48, 62 + dy, stroke(paint, 29 + extra));
        s.circle(48, 22 + dy, 15 + extra / 2, fill(paint));
    };
    s.ellipse(48, 88, 26, 5, fill(kInk, 0.25));
    figure(css(rim), 5, 0);
    std::string g = s.linear({{0, lighten(dough, 0.3)}, {0.5, dough}, {1, darken(dough, 0.15)}}, 0, 6, 0, 92);
    figure(g, 0, 0);
    // Icing: zig-zags on wrists and ankles, face, buttons.
    Col icing = colour ? lighten(kColours[colour - 1].c, 0.15) : kWhite;
    // a is the middle of the cuff and d a unit vector along the limb; n is d turned by a right
    // angle, so the zig-zag runs across the limb. For a = (24, 41) and d = (1, 0), x alternates
    // between 21.8 and 26.2 while y climbs from 36.6 to 45.4 in five points.
    auto zig = [&](P a, P d) {
        P n{-d.y, d.x};
        Poly z;
        for (int k = 0; k < 5; ++k) z.push_back(a + n * ((k - 2) * 2.2) + d * ((k % 2) ? 2.2 : -2.2));
        s.polyline(z, stroke(kWhite, 2.2));
    };
    zig({24, 41}, {1, 0});
    zig({72, 41}, {1, 0});
    zig({33, 80}, {0, 1});
    zig({63, 80}, {0, 1});
    s.circle(42.5, 20, 2.6, fill(kInk));
    s.circle(53.5, 20, 2.6, fill(kInk));
    s.circle(43.2, 19.2, 0.8, fill(kWhite));
    s.circle(54.2, 19.2, 0.8, fill(kWhite));
    s.path("M41 26Q48 32 55 26", stroke(kWhite, 2.4));
    s.circle(39, 26, 2.2, fill(kPink, 0.55));
    s.circle(57, 26, 2.2, fill(kPink, 0.55));
    for (double y : {45.0, 56.0}) {
        if (colour) {
            // The buttons are small copies of the cookie silhouette, so the figure's colour can
            // also be told by shape. The neutral figure gets plain round white ones.
            Poly b = silhouette(colour, {48, y}, 5.2);
            s.poly(moved(b, {0, 0.8}), fill(kInk, 0.35));
            s.poly(b, fillStroke(icing, darken(kColours[colour - 1].c, 0.4), 1.2));
        } else {
            s.circle(48, y + 0.8, 4.2, fill(kInk, 0.35));
            s.circle(48, y, 4.2, fillStroke(kWhite, hex(0xb9a89a), 1.2));
        }
    }
    s.ellipse(41, 14, 5, 2.6, fill(kWhite, 0.45), -25);
    save(s, colour ? "Sprites/Items/gingerbread_" + std::to_string(colour) : "Sprites/Items/gingerbread_generic");
}

// layers runs from 1 to 6, and the file number is the number of slabs left. The slabs are drawn
// from the largest to the smallest, all round the same centre, so each leaves a ledge of the one
// below visible.
void chocolate(int layers) {
    Svg s(96, 96);
    // The fraction goes from 0 for one layer to 1 for six, so a thicker stack is darker overall,
    // while inside one picture the tone is lightened again by 0.08 for each slab upward.
    Col top = mix(hex(0xa5683c), hex(0x4b2612), (layers - 1) / 5.0);
    s.rect(6, 9, 84, 84, 12, fill(kInk, 0.3));
    const double step = 5.2;
    for (int t = 0; t < layers; ++t) {
        // Each slab is inset by 5.2 on all sides. For the sixth, in = 26, so the square starts at
        // 32 and is 84 - 52 = 32 wide, still centred on (48, 48).
        double in = t * step;
        double x = 6 + in, y = 6 + in, w = 84 - 2 * in;
        Col c = lighten(top, 0.08 * t);
        std::string g = s.linear({{0, lighten(c, 0.2)}, {1, darken(c, 0.15)}}, x, y, x + w, y + w);
        s.rect(x, y, w, w, std::max(4.0, 12 - t * 1.2), fillStroke(g, darken(top, 0.5), 2.4));
        s.rect(x + 2.5, y + 2.5, w - 5, w - 5, std::max(3.0, 10 - t * 1.2), stroke(lighten(c, 0.35), 1.2, 0.6));
    }
    // The top slab is scored into squares like a bar.
    double in = (layers - 1) * step, x = 6 + in, w = 84 - 2 * in;
    // The top slab shrinks with the stack, from 84 wide with one layer to 63.2 with three, so from
    // three layers on it is scored into 2 x 2 squares instead of 3 x 3.
    int cells = layers <= 2 ? 3 : 2;
    for (int k = 1; k < cells; ++k) {
        double p = x + w * k / cells;
        s.line(p, x + 4, p, x + w - 4, stroke(darken(top, 0.45), 2, 0.8));
        s.line(p + 1.4, x + 4, p + 1.4, x + w - 4, stroke(lighten(top, 0.35), 1, 0.6));
        s.line(x + 4, p, x + w - 4, p, stroke(darken(top, 0.45), 2, 0.8));
        s.line(x + 4, p + 1.4, x + w - 4, p + 1.4, stroke(lighten(top, 0.35), 1, 0.6));
    }
    s.ellipse(20 + in, 16 + in, 8, 3.5, fill(kWhite, 0.35), -30);
    save(s, "Sprites/Items/chocolate_" + std::to_string(layers));
}

// A six-sided crystal, listed clockwise from its top point: top, upper right, lower right, bottom,
// lower left, upper left. rockCandy() picks facets by these indices, so the order matters. It is
// moved to c before being rotated about c; rotating first would swing it round the wrong point.
Poly crystal(P c, double h, double w, double rot) {
    Poly p = {{0, -h}, {w, -h + w * 0.7}, {w, h - w * 0.4}, {0, h}, {-w, h - w * 0.4}, {-w, -h + w * 0.7}};
    return rotated(moved(p, c), c, rot);
}

void rockCandy(int colour) {
    Svg s(96, 96);
    Col base = colour ? kColours[colour - 1].c : hex(0xdfe3ef);
    Col rim = darken(base, colour ? 0.45 : 0.45);
    struct Cr {
        P c;
        double h, w, rot;
    };
    // Drawn in this order, so the two leaning side crystals lie behind and the tallest one, at
    // (56, 46), comes last and in front. The colour badge drawn later at (56, 56) sits on that
    // front crystal.
    const Cr cs[4] = {{{27, 62}, 20, 10, -32}, {{69, 62}, 20, 10, 32}, {{38, 50}, 26, 12, -12}, {{56, 46}, 32, 14, 8}};
    s.ellipse(48, 84, 34, 6, fill(kInk, 0.25));
    for (auto& k : cs) {
        Poly p = crystal(k.c, k.h, k.w, k.rot);
        std::string g = s.linear({{0, lighten(base, 0.55)}, {0.5, base}, {1, darken(base, 0.25)}}, k.c.x - k.w, k.c.y - k.h,
                                 k.c.x + k.w, k.c.y + k.h);
        s.poly(p, fillStroke(g, rim, 2.4));
        // facets: the left half lighter, a ridge down the middle, a top cap
        Poly left = {p[0], p[3], p[4], p[5]};
        s.poly(left, fill(kWhite, 0.28));
        // The cap's lower corner is not one of the crystal's own points, so it goes through the
        // same move and rotation as they did. For the tallest crystal it lies at -32 + 0.9 * 14 =
        // -19.4, a little below the shoulders at -22.2, which gives the cap its shallow V.
        Poly cap = {p[5], p[0], p[1], rotated(moved(Poly{{0, -k.h + k.w * 0.9}}, k.c), k.c, k.rot)[0]};
        s.poly(cap, fill(kWhite, 0.35));
        s.line(p[0].x, p[0].y, p[3].x, p[3].y, stroke(lighten(base, 0.7), 1.2, 0.7));
    }
    if (colour) {
        // Only coloured candy has the badge; the neutral picture has no silhouette to show.
        Poly b = silhouette(colour, {56, 56}, 7.5);
        s.poly(b, fillStroke(lighten(base, 0.9), rim, 1.4, 0.95));
    }
    sparkle(s, {66, 26}, 7, kWhite, 0.95);
    sparkle(s, {24, 44}, 4, kWhite, 0.8);
    save(s, colour ? "Sprites/Items/rock_candy_" + std::to_string(colour) : "Sprites/Items/rock_candy_generic");
}

// level must be 1, 2 or 3, as it indexes tones directly. A higher level is darker, and from level
// 2 on it also carries syrup.
void waffle(int level) {
    Svg s(96, 96);
    const Col tones[3] = {hex(0xf3d08f), hex(0xe6ad55), hex(0xc9832f)};
    Col c = tones[level - 1];
    s.rect(3, 3, 90, 90, 14, fillStroke(s.linear({{0, lighten(c, 0.25)}, {1, darken(c, 0.12)}}, 0, 0, 96, 96),
                                        darken(c, 0.4), 2.5));
    const int n = 4;
    const double cell = 84.0 / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Four cells of 21 units fill the 84 units inside a margin of 6. Each pocket is 21 -
            // 5.2 = 15.8 wide, and the 2.6 left on each side forms the ridges between them.
            double x = 6 + j * cell + 2.6, y = 6 + i * cell + 2.6, w = cell - 5.2;
            s.rect(x, y, w, w, 3, fill(darken(c, 0.22)));
            // A slightly smaller, lighter square set right and down inside the dark one leaves the
            // dark showing mostly at the top and left, as the shadow inside a hollow lit from the
            // upper left.
            s.rect(x + 1.2, y + 1.6, w - 1.6, w - 1.8, 2.5, fill(darken(c, 0.08)));
        }
    if (level >= 2) {
        // syrup pooling in the pockets, more the deeper the waffle
        Col syrup = hex(0xb5611c);
        // Pairs of row and column, so the second number goes to x and the first to y. Level 2
        // fills the first three and level 3 all seven, which keeps the level 2 pools in place when
        // the level rises.
        const int pools[][2] = {{0, 0}, {1, 2}, {3, 1}, {2, 3}, {0, 3}, {3, 3}, {2, 0}};
        int count = level == 2 ? 3 : 7;
        for (int k = 0; k < count; ++k) {
            double x = 6 + pools[k][1] * cell + 4, y = 6 + pools[k][0] * cell + 4;
            s.rect(x, y, cell - 8, cell - 8, 3, fill(syrup, 0.75));
            s.ellipse(x + 4, y + 3.5, 2.5, 1.3, fill(kWhite, 0.55));
        }
    }
    s.rect(3, 3, 90, 90, 14, stroke(lighten(c, 0.45), 1.4, 0.6));
    save(s, "Sprites/Items/waffle_" + std::to_string(level));
}

void cage() {
    Svg s(96, 96);
    Col bar = hex(0xe8b04a), dark = hex(0x7a4716);
    // One metal bar out of four strokes: a soft shadow, a dark edge, the metal and a thin
    // highlight. The highlight moves up on a level bar and left on any other, judged by y1 == y2,
    // so it is meant for lines along the axes. At a width of 5 it is 1.5 wide and 1 unit off
    // centre.
    auto barLine = [&](double x1, double y1, double x2, double y2, double w) {
        s.line(x1, y1 + 1.5, x2, y2 + 1.5, stroke(kInk, w + 2, 0.35));
        s.line(x1, y1, x2, y2, stroke(dark, w + 2.4));
        s.line(x1, y1, x2, y2, stroke(bar, w));
        double ox = (y1 == y2) ? 0 : -w * 0.2, oy = (y1 == y2) ? -w * 0.2 : 0;
        s.line(x1 + ox, y1 + oy, x2 + ox, y2 + oy, stroke(lighten(bar, 0.6), w * 0.3, 0.9));
    };
    // The bars come first, the frame then covers their ends, and the rivets go last onto the
    // crossings. Nothing is painted between the bars, so whatever lies under the cage stays
    // visible through the gaps.
    for (double x : {29.0, 48.0, 67.0}) barLine(x, 8, x, 88, 5);
    barLine(8, 48, 88, 48, 5);
    s.rect(6, 6, 84, 84, 12, stroke(dark, 10));
    s.rect(6, 6, 84, 84, 12, stroke(bar, 7));
    s.rect(6, 5, 84, 84, 12, stroke(lighten(bar, 0.55), 2, 0.8));
    for (double x : {29.0, 48.0, 67.0}) {
        s.circle(x, 48, 4.5, fillStroke(lighten(bar, 0.2), dark, 1.6));
        s.circle(x - 1.2, 46.8, 1.4, fill(kWhite, 0.8));
    }
    save(s, "Sprites/Items/cage_1");
}

// ---------------------------------------------------------------------------------------------
// Collectibles: twenty small treats that ride down to the exit box.
using Draw = std::function<void(Svg&)>;

// The shared ground shadow of the collectibles. A drawing calls it first so that the treat covers
// it, and passes a lower position or a narrower width where its base differs from the default.
void shadow(Svg& s, double y = 86, double rx = 26) { s.ellipse(48, y, rx, 5, fill(kInk, 0.22)); }

// The place in the list is the number in the file name: collectibles() saves entry i as
// collectible_(i + 1). Add new treats at the end, because inserting one in the middle would
// renumber all that follow. Each entry draws into a 96 x 96 picture and leaves saving to the
// caller.
std::vector<Draw> collectibleDrawings() {
    std::vector<Draw> d;
    // 1 cherries
    d.push_back([](Svg& s) {
        shadow(s);
        // Both stems end at (60, 16), where the leaf starts, and are drawn before the fruit so
        // that the cherries cover their lower ends.
        s.path("M36 60Q44 30 60 16M64 62Q60 36 60 16", stroke(hex(0x5b7a2a), 3.5));
        s.path("M60 16Q72 12 78 22Q68 26 60 16Z", fillStroke(hex(0x6fbf4a), hex(0x3d6e22), 1.8));
        for (P c : {P{34, 66}, P{64, 68}}) {
            s.circle(c.x, c.y, 15, fillStroke(s.radial({{0, hex(0xff8a8a)}, {1, hex(0xb3122a)}}, c.x - 4, c.y - 5, 18, c.x - 5, c.y - 6),
                                          hex(0x7a0a1a), 2.5));
            s.ellipse(c.x - 5, c.y - 6, 4, 2.4, fill(kWhite, 0.7), -30);
        }
    });
    // 2 strawberry
    d.push_back([](Svg& s) {
        shadow(s);
        s.path("M48 88C28 80 16 58 20 42C26 28 70 28 76 42C80 58 68 80 48 88Z",
               fillStroke(s.radial({{0, hex(0xff7a7a)}, {1, hex(0xc81e35)}}, 40, 44, 48, 36, 40), hex(0x82101f), 2.6));
        for (P c : {P{34, 48}, P{48, 44}, P{62, 48}, P{40, 60}, P{56, 60}, P{48, 72}, P{30, 58}, P{66, 58}})
            s.ellipse(c.x, c.y, 1.6, 2.4, fill(hex(0xffe38a)));
        s.path("M30 36L40 24L48 34L56 22L66 36L56 38L48 44L40 38Z", fillStroke(hex(0x5fbf45), hex(0x2f6b1f), 2));
        s.ellipse(34, 50, 4, 7, fill(kWhite, 0.4), 20);
    });
    // 3 acorn
    d.push_back([](Svg& s) {
        shadow(s);
        s.path("M26 46Q26 82 48 88Q70 82 70 46Z", fillStroke(s.linear({{0, hex(0xe0a35c)}, {1, hex(0xa0602a)}}, 26, 0, 70, 0), hex(0x6b3a16), 2.6));
        s.path("M20 48Q20 24 48 22Q76 24 76 48Z", fillStroke(hex(0x8a5a2e), hex(0x4a2a10), 2.6));
        for (int k = 0; k < 4; ++k) s.path("M" + num(26 + k * 12) + " 46L" + num(32 + k * 12) + " 30", stroke(hex(0x5e3a18), 1.6, 0.7));
        s.path("M48 22Q50 12 58 10", stroke(hex(0x4a2a10), 4));
        s.ellipse(36, 60, 3, 9, fill(kWhite, 0.4));
    });
    // 4 cupcake
    d.push_back([](Svg& s) {
        shadow(s);
        s.path("M24 52L32 86H64L72 52Z", fillStroke(s.linear({{0, hex(0x8ed3f0)}, {1, hex(0x3b8fc0)}}, 24, 0, 72, 0), hex(0x235b80), 2.4));
        // The pleats start 9 units apart at the top and end 7 apart at the bottom, from 30 to 34
        // on the left and from 66 to 62 on the right, so they lean inward with the tapering case.
        for (int k = 0; k < 5; ++k) s.line(30 + k * 9, 54, 34 + k * 7, 84, stroke(hex(0x235b80), 1.4, 0.6));
        s.path("M20 54Q14 40 30 36Q30 22 48 22Q66 22 66 36Q82 40 76 54Z", fillStroke(hex(0xffd6e4), hex(0xd07a98), 2.4));
        s.path("M30 44Q48 52 66 44", stroke(hex(0xd07a98), 1.6, 0.7));
        s.circle(48, 18, 7, fillStroke(hex(0xe8324a), hex(0x8a0f22), 2));
        s.circle(46, 16, 1.8, fill(kWhite, 0.8));
    });
    // 5 doughnut
    d.push_back([](Svg& s) {
        shadow(s, 84, 34);
        s.ellipse(48, 52, 38, 32, fillStroke(hex(0xe4a75e), hex(0x8a5424), 2.6));
        s.path("M14 50Q12 26 48 22Q84 26 82 50Q78 60 70 56Q60 66 48 60Q36 66 26 56Q18 60 14 50Z",
               fillStroke(hex(0xf58fb6), hex(0xb34a75), 2.2));
        s.ellipse(48, 46, 11, 8, fillStroke(hex(0xfff3dc), hex(0xb34a75), 2.2));
        Lcg r{11};
        for (int k = 0; k < 12; ++k) {
            double a = r.range(0, 2 * kPi), d2 = r.range(16, 28);
            // The stretch factors turn the ring of radii 16 to 28 into a flat one: sprinkle
            // centres lie 18.4 to 32.2 units from the middle sideways and 11.2 to 19.6 up or down.
            // That keeps them on the icing and off the hole, whose half axes are 11 and 8.
            double x = 48 + std::cos(a) * d2 * 1.15, y = 44 + std::sin(a) * d2 * 0.7;
            s.line(x - 2, y - 1, x + 2, y + 1, stroke(kColours[k % 6].c, 2.4));
        }
    });
    // 6 croissant
    d.push_back([](Svg& s) {
        shadow(s, 84, 36);
        Col a = hex(0xe9a24a), rim = hex(0x8a4f1c);
        s.path("M10 64Q14 40 30 36L38 66Z", fillStroke(a, rim, 2.4));
        s.path("M86 64Q82 40 66 36L58 66Z", fillStroke(a, rim, 2.4));
        s.path("M26 38Q30 26 44 26L46 70L34 68Z", fillStroke(lighten(a, 0.1), rim, 2.4));
        s.path("M70 38Q66 26 52 26L50 70L62 68Z", fillStroke(lighten(a, 0.1), rim, 2.4));
        s.path("M40 26Q48 18 56 26L56 72Q48 76 40 72Z", fillStroke(lighten(a, 0.25), rim, 2.4));
        s.ellipse(46, 34, 3, 6, fill(kWhite, 0.5));
    });
    // 7 pretzel
    d.push_back([](Svg& s) {
        shadow(s, 86, 34);
        const char* p = "M30 78Q10 60 22 36Q36 18 48 44Q60 18 74 36Q86 60 66 78M30 78Q48 50 66 78M24 58Q48 74 72 58";
        // The same path is stroked three times, each time narrower: 14 for the dark edge, 10 for
        // the dough and 4 for the light along the top. This shows two units of edge on each side
        // without working out an outline, and the salt goes on last.
        s.path(p, stroke(hex(0x5a2c0e), 14));
        s.path(p, stroke(hex(0xb86a2a), 10));
        s.path(p, stroke(hex(0xd88a44), 4, 0.7));
        for (P c : {P{20, 48}, P{36, 30}, P{62, 28}, P{78, 48}, P{48, 64}, P{30, 70}, P{68, 70}})
            s.rect(c.x - 1.5, c.y - 1.2, 3, 2.4, 0.8, fill(kWhite, 0.95));
    });
    // 8 lollipop
    d.push_back([](Svg& s) {
        shadow(s, 88, 14);
        s.rect(45, 48, 6, 40, 3, fillStroke(hex(0xfff6ea), hex(0xb8a48f), 1.6));
        s.circle(48, 36, 26, fillStroke(hex(0xffe0ef), hex(0xc2477a), 2.6));
        std::string d2;
        // A spiral approximated by 60 short straight pieces, the first point with M and the rest
        // with L. t ends at 13.2, a little over two turns, where the radius is 1.3 + 13.2 * 1.55 =
        // 21.8, inside the sweet's radius of 26.
        for (int i = 0; i <= 60; ++i) {
            double t = i * 0.22, r = 1.3 + t * 1.55;
            d2 += (i ? "L" : "M") + num(48 + r * std::cos(t)) + " " + num(36 + r * std::sin(t));
        }
        s.path(d2, stroke(hex(0xe8407a), 5));
        s.ellipse(38, 24, 6, 3, fill(kWhite, 0.7), -30);
    });
    // 9 candy cane
    d.push_back([](Svg& s) {
        shadow(s, 88, 16);
        const char* p = "M56 86L56 30Q56 14 42 14Q28 14 28 30";
        s.path(p, stroke(hex(0x7a1020), 16));
        s.path(p, stroke(kWhite, 12));
        // The upright part is centred on x = 56 and its white stroke is 12 wide, so stripes from
        // 50 to 62 span it exactly. The stripes on the bend are placed by hand in the next path.
        for (int k = 0; k < 6; ++k) s.line(50, 80 - k * 10, 62, 74 - k * 10, stroke(hex(0xe42a3a), 4));
        s.path("M32 26L36 18M42 16L48 14M52 20L58 18", stroke(hex(0xe42a3a), 4));
        s.line(52, 34, 52, 80, stroke(kWhite, 2, 0.8));
    });
    // 10 ice cream cone
    d.push_back([](Svg& s) {
        shadow(s, 90, 10);
        s.path("M30 46L48 90L66 46Z", fillStroke(hex(0xe7b063), hex(0x8a5a22), 2.4));
        s.path("M36 54L58 64M38 64L54 72M34 48L62 60M44 76L60 52M38 56L50 84", stroke(hex(0x9a6a30), 1.4, 0.6));
        s.circle(48, 32, 20, fillStroke(hex(0xc6f0dc), hex(0x3c9a72), 2.4));
        s.path("M26 44Q30 52 38 46Q44 54 52 46Q60 54 70 44Q70 38 48 38Q26 38 26 44Z", fillStroke(hex(0xc6f0dc), hex(0x3c9a72), 2.4));
        for (P c : {P{40, 26}, P{54, 22}, P{56, 36}, P{42, 38}}) s.circle(c.x, c.y, 1.8, fill(hex(0x5a2c0e)));
        s.ellipse(40, 20, 5, 3, fill(kWhite, 0.7), -30);
    });
    // 11 slice of pie
    d.push_back([](Svg& s) {
        shadow(s, 84, 36);
        s.path("M12 66L84 50L84 70L12 84Z", fillStroke(hex(0xd9913e), hex(0x7a4716), 2.4));
        s.path("M14 70L82 56L82 62L14 76Z", fill(hex(0x9a2350)));
        s.path("M12 66L50 20L84 50Z", fillStroke(hex(0xf1c277), hex(0x7a4716), 2.4));
        s.path("M84 50Q78 38 50 20", stroke(hex(0xd9913e), 6));
        s.path("M34 50L44 44M46 54L58 46M40 36L48 32", stroke(hex(0xb06a2a), 2.4));
    });
    // 12 macaron
    d.push_back([](Svg& s) {
        shadow(s, 84, 34);
        Col m = hex(0xb895e8), rim = hex(0x6a3fa6);
        s.ellipse(48, 64, 34, 14, fillStroke(m, rim, 2.4));
        s.path("M16 60Q48 70 80 60L80 52Q48 62 16 52Z", fillStroke(hex(0xfff3dc), rim, 1.8));
        s.ellipse(48, 44, 34, 16, fillStroke(s.radial({{0, lighten(m, 0.4)}, {1, m}}, 40, 36, 40, 36, 32), rim, 2.4));
        s.path("M16 52Q20 58 26 54Q32 60 38 56Q44 62 50 56Q56 62 62 56Q68 60 74 54Q78 58 80 52", stroke(rim, 1.8, 0.8));
        s.ellipse(36, 38, 8, 3.5, fill(kWhite, 0.55), -10);
    });
    // 13 teacup
    d.push_back([](Svg& s) {
        shadow(s, 86, 36);
        s.ellipse(48, 80, 36, 8, fillStroke(hex(0xf4f0ff), hex(0x7a78b0), 2.2));
        // The handle is drawn before the cup so that the cup's side hides its open ends. The wide
        // dark stroke and the narrower pale one over it give it an outline.
        s.path("M70 44Q88 44 84 58Q80 68 66 64", stroke(hex(0x7a78b0), 8));
        s.path("M70 44Q88 44 84 58Q80 68 66 64", stroke(hex(0xf4f0ff), 4));
        s.path("M18 38Q18 76 48 78Q78 76 78 38Z", fillStroke(hex(0xf4f0ff), hex(0x7a78b0), 2.4));
        s.ellipse(48, 38, 30, 8, fillStroke(hex(0xa8643a), hex(0x7a78b0), 2.4));
        s.path("M26 56Q34 62 40 56Q48 50 56 56Q62 62 70 56", stroke(kPink, 3));
        s.path("M40 28Q36 20 42 14M54 28Q50 20 56 12", stroke(hex(0xd8d0e8), 2.4, 0.8));
    });
    // 14 egg
    d.push_back([](Svg& s) {
        shadow(s, 86, 22);
        s.path("M48 12C66 12 76 44 76 60C76 78 64 86 48 86C32 86 20 78 20 60C20 44 30 12 48 12Z",
               fillStroke(s.radial({{0, hex(0xfffaf0)}, {1, hex(0xe8d2b0)}}, 40, 40, 50, 36, 34), hex(0x9a7a56), 2.6));
        s.path("M24 58L34 50L42 60L50 50L58 60L66 50L74 58", stroke(hex(0x4fb7a8), 4));
        s.path("M22 68L74 68", stroke(kPink, 4));
        s.ellipse(36, 34, 4, 9, fill(kWhite, 0.7), 20);
    });
    // 15 loaf of bread
    d.push_back([](Svg& s) {
        shadow(s, 84, 38);
        s.path("M12 78L12 48Q12 22 48 22Q84 22 84 48L84 78Q48 84 12 78Z",
               fillStroke(s.linear({{0, hex(0xeab06a)}, {1, hex(0xa8622a)}}, 0, 22, 0, 80), hex(0x6e3a14), 2.6));
        for (int k = 0; k < 3; ++k) s.path("M" + num(26 + k * 16) + " 46Q" + num(34 + k * 16) + " 36 " + num(40 + k * 16) + " 46", stroke(hex(0xfff0d0), 3.5));
        s.ellipse(30, 34, 8, 3, fill(kWhite, 0.4), -15);
    });
    // 16 lemon tart
    d.push_back([](Svg& s) {
        shadow(s, 84, 38);
        s.path("M10 52L18 76Q48 86 78 76L86 52Z", fillStroke(hex(0xe6a85a), hex(0x7a4a1e), 2.4));
        for (int k = 0; k < 7; ++k) s.line(18 + k * 10, 56, 20 + k * 10, 76, stroke(hex(0xb8783a), 1.6, 0.7));
        s.ellipse(48, 52, 38, 12, fillStroke(hex(0xffe266), hex(0x7a4a1e), 2.4));
        s.path("M36 44Q44 34 52 42Q60 30 66 44", fillStroke(kWhite, hex(0xd8c8a8), 1.6));
        s.ellipse(60, 50, 8, 4, fillStroke(hex(0xfff7a8), hex(0xb8a020), 1.4));
    });
    // 17 apple
    d.push_back([](Svg& s) {
        shadow(s, 86, 28);
        s.path("M48 30C30 18 12 30 16 54C20 76 36 88 48 82C60 88 76 76 80 54C84 30 66 18 48 30Z",
               fillStroke(s.radial({{0, hex(0xa8f07a)}, {1, hex(0x3f9a2a)}}, 40, 44, 44, 34, 38), hex(0x23601a), 2.6));
        s.path("M48 30Q46 18 52 8", stroke(hex(0x5a3414), 4));
        s.path("M52 16Q64 6 74 14Q64 24 52 16Z", fillStroke(hex(0x6fcf4a), hex(0x2f6b1f), 1.8));
        s.ellipse(30, 44, 4, 9, fill(kWhite, 0.6), 25);
    });
    // 18 cinnamon roll
    d.push_back([](Svg& s) {
        shadow(s, 84, 36);
        s.ellipse(48, 52, 36, 30, fillStroke(hex(0xdc9850), hex(0x7a4316), 2.6));
        std::string d2;
        for (int i = 0; i <= 70; ++i) {
            // The spiral ends at t = 17.5 with a radius of 30.75. The factors 1.1 and 0.92 flatten
            // it to about 33.8 by 28.3, which stays within the bun's half axes of 36 and 30.
            double t = i * 0.25, r = 1 + t * 1.7;
            d2 += (i ? "L" : "M") + num(48 + r * std::cos(t) * 1.1) + " " + num(52 + r * std::sin(t) * 0.92);
        }
        s.path(d2, stroke(hex(0x8a4a1a), 4));
        s.path("M22 40Q34 32 40 42Q46 30 56 40Q64 30 74 42", stroke(kWhite, 4, 0.9));
    });
    // 19 whisk
    d.push_back([](Svg& s) {
        shadow(s, 88, 16);
        s.rect(43, 58, 10, 30, 5, fillStroke(hex(0xe07a5a), hex(0x8a3a22), 2));
        // The five wires share their ends at (48, 60) and (48, 10); only the middle control point
        // moves sideways, and a curve of this kind bulges by half of that, so the outer wires
        // reach about 12.8 units. The collar is drawn after them and covers the lower ends.
        for (double k : {-16.0, -8.0, 0.0, 8.0, 16.0}) {
            s.path("M48 60Q" + num(48 + k * 1.6) + " 30 48 10", stroke(hex(0x8a96a8), 4));
            s.path("M48 60Q" + num(48 + k * 1.6) + " 30 48 10", stroke(hex(0xe4ebf5), 2));
        }
        s.rect(42, 54, 12, 8, 3, fillStroke(hex(0xc8d0dc), hex(0x6a7488), 1.6));
    });
    // 20 jar of jam
    d.push_back([](Svg& s) {
        shadow(s, 86, 30);
        s.rect(20, 30, 56, 56, 12, fillStroke(s.linear({{0, hex(0xc8324a)}, {0.4, hex(0xf0566a)}, {1, hex(0x8a1a2a)}}, 20, 0, 76, 0),
                                        hex(0x6a1020), 2.4));
        s.rect(28, 48, 40, 22, 4, fillStroke(hex(0xfff3dc), hex(0xc0a080), 1.4));
        s.path("M36 59Q42 52 48 59Q54 66 60 59", stroke(hex(0xc8324a), 2.6));
        s.path("M16 30Q16 14 48 14Q80 14 80 30Q64 24 56 32Q48 24 40 32Q32 24 16 30Z", fillStroke(hex(0xf2f2f2), hex(0x9a9a9a), 2));
        for (int k = 0; k < 5; ++k) s.circle(24 + k * 12, 24, 3, fill(hex(0xe43a4a), 0.8));
        s.rect(24, 34, 5, 14, 2.5, fill(kWhite, 0.45));
    });
    return d;
}

// The file numbers start at 1 and follow the list order. The basket at the end is the one picture
// here that is 64 high instead of 96.
void collectibles() {
    auto ds = collectibleDrawings();
    for (size_t i = 0; i < ds.size(); ++i) {
        Svg s(96, 96);
        ds[i](s);
        save(s, "Sprites/Items/collectible_" + std::to_string(i + 1));
    }
    // Exit box: a bakery basket under the bottom row; a down arrow says "bring them here".
    Svg s(96, 64);
    s.ellipse(48, 58, 42, 5, fill(kInk, 0.25));
    s.path("M6 18L14 56Q48 62 82 56L90 18Z", fillStroke(s.linear({{0, hex(0xd59a52)}, {1, hex(0x9a5a26)}}, 0, 18, 0, 60), hex(0x5e3414), 2.6));
    for (int k = 0; k < 3; ++k) s.path("M10 " + num(28 + k * 10) + "Q48 " + num(34 + k * 10) + " 86 " + num(28 + k * 10), stroke(hex(0x6e3e18), 2, 0.7));
    // The slats stand 10.5 apart at the top and 9.5 at the bottom, following the basket's taper:
    // the first runs from 16.5 to 19.5 and the last from 79.5 to 76.5, mirrored about x = 48.
    // Their tops start at 20, under the rim that is drawn next.
    for (int k = 1; k < 8; ++k) s.line(6 + k * 10.5, 20, 10 + k * 9.5, 56, stroke(hex(0x6e3e18), 1.6, 0.5));
    s.rect(2, 12, 92, 10, 5, fillStroke(hex(0xe9b070), hex(0x5e3414), 2.4));
    s.path("M40 26H56V36H64L48 50L32 36H40Z", fillStroke(hex(0x7fd36a), hex(0x2f6b1f), 2));
    save(s, "Sprites/Items/collectible_box");
}

// ---------------------------------------------------------------------------------------------
// Tiles and borders
void tiles() {
    const struct {
        const char* name;
        Col c;
    } kinds[2] = {{"light", hex(0xfcefd9)}, {"dark", hex(0xf1dcbc)}};
    for (auto& k : kinds) {
        Svg s(96, 96);
        // Square corners right out to the picture's edge, so neighbouring cells meet without gaps;
        // the rounded look comes only from the two lines drawn inside. The light line and the dark
        // one 1.5 units below it read as a shallow bevel.
        s.rect(0, 0, 96, 96, 0, fill(s.linear({{0, lighten(k.c, 0.25)}, {1, k.c}}, 0, 0, 96, 96), 0.94));
        s.rect(3, 3, 90, 90, 10, stroke(lighten(k.c, 0.5), 1.4, 0.7));
        s.rect(3, 4.5, 90, 90, 10, stroke(darken(k.c, 0.08), 1.2, 0.5));
        save(s, std::string("Sprites/Tiles/") + k.name);
    }
    // A cell that holds nothing: fully transparent, present so its template has a picture to name.
    Svg none(96, 96);
    // Opacity 0 still leaves a shape of the full cell size in the file, so the picture is not
    // empty.
    none.rect(0, 0, 96, 96, 0, fill(kWhite, 0));
    save(none, "Sprites/Tiles/none");
    // The mask matches a cell's area; its template draws it invisible.
    Svg mask(96, 96);
    mask.rect(0, 0, 96, 96, 0, fill(kWhite));
    save(mask, "Sprites/Tiles/mask");
}

// A border piece lies in the empty cell next to a playable tile's side. In its own frame u runs along
// the side (-48 .. 48 is the tile's edge, the first end at negative u) and v runs outward from the tile
// edge (0 .. 14). Each end is straight (the trim continues on the next tile), a corner (an outer
// corner, rounded over the quarter that the perpendicular piece shares, split at the diagonal) or a
// bevel (an inner corner, mitred along the diagonal so it meets the neighbour's piece exactly).
enum class End { Bevel, Straight, Corner };
// kEdge is half a tile's side and kBand the thickness of the trim. A rounded corner reaches out to
// kEdge + kBand = 62, which is why the pictures are 2 * 62 = 124 long.
constexpr double kEdge = 48, kBand = 14;

// Outline of one stripe of the trim, from v = a to v = b with a below b. borders() calls it for
// each coloured stripe with the same two ends, so all stripes turn or mitre together. Both ends
// are worked out for the positive side, and the first is then mirrored through sign.
Poly bandPoly(double a, double b, End first, End second) {
    auto endPoints = [&](End e, double sign) {
        // points of one end from the outer edge (v = b) to the inner edge (v = a), with u multiplied by sign
        Poly o;
        switch (e) {
            // The 0.4 unit overrun makes two straight pieces overlap slightly where tiles meet, so
            // no hairline of background shows at the join.
            case End::Straight: o = {{kEdge + 0.4, b}, {kEdge + 0.4, a}}; break;
            // A 45 degree cut: at height v the stripe ends at 48 - v. The full band goes from (34,
            // 14) at the outside to (48, 0) at the tile, which the perpendicular piece meets along
            // the same diagonal.
            case End::Bevel: o = {{kEdge - b, b}, {kEdge - a, a}}; break;
            case End::Corner:
                // Walks the outer arc from straight out to the diagonal and then the inner arc
                // back, both centred on the tile's corner (48, 0). For b = 14 it goes from (48,
                // 14) to about (57.9, 9.9); the perpendicular piece draws the other 45 degrees.
                // When a is 0 the inner arc collapses to the corner point itself.
                for (int i = 0; i <= 8; ++i) {
                    double t = (90 - 45.0 * i / 8) * kPi / 180;
                    o.push_back({kEdge + b * std::cos(t), b * std::sin(t)});
                }
                for (int i = 8; i >= 0; --i) {
                    double t = (90 - 45.0 * i / 8) * kPi / 180;
                    o.push_back({kEdge + a * std::cos(t), a * std::sin(t)});
                }
                break;
        }
        for (auto& q : o) q.x *= sign;
        return o;
    };
    Poly right = endPoints(second, 1);  // outer to inner
    Poly left = endPoints(first, -1);
    Poly p;
    for (auto q : right) p.push_back(q);
    // Both ends are listed from outside to inside. The left one is appended in reverse so the
    // outline runs down the right end and up the left; in the same direction the sides would cross
    // and the stripe would be a bow tie.
    for (auto it = left.rbegin(); it != left.rend(); ++it) p.push_back(*it);  // inner to outer on the left
    return p;
}

// Writes 36 pictures, nine combinations of ends for each of the four sides. The Side entries
// differ only in the words for the file name and in the map that turns the common (u, v) frame
// into picture coordinates.
void borders() {
    struct Side {
        const char* folder;
        const char* head;
        const char* firstWord;   // straight word of the first end and the side word
        const char* firstName;   // "left" or "top"
        const char* secondName;  // "right" or "bottom"
        bool horizontal;
        std::function<P(P)> map;  // (u, v) -> SVG point
    };
    // Adding L to u moves the range -62 to 62 to 0 to 124, so a corner reaches the picture's end
    // exactly, while a straight or bevelled end leaves the last part of the picture empty.
    const double L = kEdge + kBand;  // half length of the picture
    // The maps put v = 0, the tile's edge, on the side of the picture that touches the tile: the
    // bottom for Top, the top for Bottom, the right for Left and the left for Right. For Top, (u,
    // v) = (-48, 0) becomes (14, 14).
    std::vector<Side> sides = {
        {"Top", "top_", "top", "left", "right", true, [=](P q) { return P{q.x + L, kBand - q.y}; }},
        {"Bottom", "bottom_", "bottom", "left", "right", true, [=](P q) { return P{q.x + L, q.y}; }},
        {"Left", "left_", "left", "top", "bottom", false, [=](P q) { return P{kBand - q.y, q.x + L}; }},
        {"Right", "right_", "right", "top", "bottom", false, [=](P q) { return P{q.y, q.x + L}; }},
    };
    const Col choc = hex(0x6a381b), deep = hex(0x40200d), piping = hex(0xe2a765), shine = hex(0xfff0d8);
    for (auto& sd : sides) {
        for (End e1 : {End::Bevel, End::Straight, End::Corner}) {
            for (End e2 : {End::Bevel, End::Straight, End::Corner}) {
                // A straight end is named after the side, a bevel or corner after the end itself.
                // So Top with a bevel and a straight end is top_left_bevel_top, and with a
                // straight end and a corner it is top_top_right_corner.
                std::string n1 = e1 == End::Bevel      ? std::string(sd.firstName) + "_bevel_"
                                 : e1 == End::Straight ? std::string(sd.firstWord) + "_"
                                                       : std::string(sd.firstName) + "_corner_";
                std::string n2 = e2 == End::Bevel      ? std::string(sd.secondName) + "_bevel"
                                 : e2 == End::Straight ? std::string(sd.firstWord)
                                                       : std::string(sd.secondName) + "_corner";
                Svg s(sd.horizontal ? 2 * L : kBand, sd.horizontal ? kBand : 2 * L);
                // Paints the stripe between v = a and v = b. The thin stroke in the stripe's own
                // colour widens it by 0.3 units each way, which closes fine gaps against
                // neighbouring stripes and pieces.
                auto draw = [&](double a, double b, Col c, double op) {
                    Poly p = bandPoly(a, b, e1, e2);
                    for (auto& q : p) q = sd.map(q);
                    s.poly(p, fillStroke(c, c, 0.6, op));
                };
                // The full width in chocolate comes first and the narrower stripes go over it. The
                // shine from 7.6 to 8.6 lies inside the piping from 6.8 to 9.6 and has to follow
                // it.
                draw(0, kBand, choc, 1);
                draw(0, 2.2, deep, 1);
                draw(6.8, 9.6, piping, 1);
                draw(7.6, 8.6, shine, 0.7);
                draw(12.6, kBand, deep, 0.8);
                save(s, std::string("Sprites/Borders/") + sd.folder + "/" + sd.head + n1 + n2);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Effects (white where the particle system tints them)
void effects() {
    {
        Svg s(32, 32);
        std::string g = s.radial({{0, kWhite, 1}, {0.35, kWhite, 0.55}, {1, kWhite, 0}}, 16, 16, 16, 16, 16);
        s.circle(16, 16, 16, fill(g));
        sparkle(s, {16, 16}, 15, kWhite);
        save(s, "Sprites/Effects/spark");
    }
    {
        Svg s(24, 24);
        s.path("M5 9Q8 3 14 4Q21 6 20 13Q18 20 11 20Q4 18 5 9Z", fillStroke(hex(0xf4f4f4), hex(0xbdbdbd), 1.2));
        s.ellipse(10, 9, 3, 1.8, fill(kWhite), -20);
        save(s, "Sprites/Effects/crumb");
    }
    {
        Svg s(32, 32);
        std::string g = s.radial({{0, kWhite, 1}, {0.6, kWhite, 0.5}, {1, kWhite, 0}}, 16, 16, 16, 16, 16);
        s.circle(16, 16, 16, fill(g));
        save(s, "Sprites/Effects/glow");
    }
    {
        Svg s(40, 40);
        s.poly(starPoly({20, 21}, 19, 5, 0.5), fillStroke(kWhite, hex(0xdddddd), 1.2));
        save(s, "Sprites/Effects/star");
    }
    {
        Svg s(120, 120);
        // The wide faint stroke reaches 52 + 8 = 60 units, exactly to the edge of the 120 unit
        // picture. A larger radius or width would be cut off flat on the four sides.
        s.circle(60, 60, 52, stroke(kWhite, 8, 0.9));
        s.circle(60, 60, 52, stroke(kWhite, 16, 0.25));
        save(s, "Sprites/Effects/ring");
    }
    // The oven booster's marker on a chosen cell: a warm glowing ring.
    {
        Svg s(96, 96);
        // Fully clear in the middle, faint up to 0.65 of the radius, strongest at 0.85 and clear
        // again at the edge, so the piece on the chosen cell stays visible inside the glow.
        std::string g = s.radial({{0, hex(0xffd76a), 0}, {0.65, hex(0xffb13a), 0.15}, {0.85, hex(0xff8a1a), 0.7}, {1, hex(0xff7a00), 0}},
                                 48, 48, 48, 48, 48);
        s.circle(48, 48, 48, fill(g));
        s.rect(5, 5, 86, 86, 14, stroke(hex(0xffe08a), 3.5, 0.9));
        for (P c : {P{10, 10}, P{86, 10}, P{10, 86}, P{86, 86}}) sparkle(s, c, 8, kWhite);
        save(s, "Sprites/Effects/booster_active");
    }
    // Stripe streaks: vertical (a column), 10 units long; the big one is three cells wide.
    for (int i = 0; i < 6; ++i) {
        Col c = kColours[i].c;
        for (int big = 0; big < 2; ++big) {
            // Both sizes use the same proportions of w, so the big streak is the small one
            // stretched sideways: the bright core is 9.6 wide in one and 48 in the other. The
            // length of 1000 is shared.
            double w = big ? 300 : 60, h = 1000;
            Svg s(w, h);
            // Two gradients at right angles: this one runs across the streak and makes its sides
            // fade out, while the next runs along it and fades the white core over the first and
            // last 8 percent.
            std::string g = s.linear({{0, c, 0}, {0.3, c, 0.5}, {0.5, lighten(c, 0.9), 1}, {0.7, c, 0.5}, {1, c, 0}}, 0, 0, w, 0);
            std::string fade = s.linear({{0, kWhite, 0}, {0.08, kWhite, 1}, {0.92, kWhite, 1}, {1, kWhite, 0}}, 0, 0, 0, h);
            s.rect(0, 0, w, h, w / 2, fill(g));
            s.rect(w * 0.42, 20, w * 0.16, h - 40, w * 0.08, fill(fade, 0.9));
            save(s, std::string("Sprites/Effects/") + (big ? "big_streak_" : "streak_") + kColours[i].word);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Interface (720 x 1280 reference units)
void badge(Svg& s, double cx, double cy, double r, Col c) {
    // The shadow is a fixed 4 units lower, while the rim, the light and the gloss scale with r. A
    // picture therefore needs room for r + 4 below the centre, plus half the rim.
    s.circle(cx, cy + 4, r, fill(kInk, 0.3));
    s.circle(cx, cy, r, fillStroke(s.radial({{0, lighten(c, 0.45)}, {0.6, c}, {1, darken(c, 0.2)}}, cx - r * 0.3, cy - r * 0.4, r * 1.4,
                                            cx - r * 0.3, cy - r * 0.5),
                                   darken(c, 0.45), r * 0.08));
    s.ellipse(cx - r * 0.3, cy - r * 0.5, r * 0.45, r * 0.2, fill(kWhite, 0.45), -20);
}

// The darker copy 6 units lower is the button's thickness, so the drawing takes up h + 6 in
// height: the standard buttons go from 4 to 4 + 96 + 6 = 106 of their 110 units. The ends are half
// circles, so w should be larger than h.
void pill(Svg& s, double x, double y, double w, double h, Col c) {
    double r = h / 2;
    s.rect(x, y + 6, w, h, r, fill(darken(c, 0.55), 0.9));
    s.rect(x, y, w, h, r, fillStroke(s.linear({{0, lighten(c, 0.35)}, {0.5, c}, {1, darken(c, 0.12)}}, 0, y, 0, y + h), darken(c, 0.45), 3));
    s.rect(x + r * 0.5, y + h * 0.1, w - r, h * 0.32, h * 0.16, fill(kWhite, 0.35));
}

void goldStar(Svg& s, P c, double r, bool gold) {
    Poly st = starPoly(c, r, 5, 0.5);
    // Only the base colour depends on gold. The two stars share their geometry, so given the same
    // centre and radius one can lie exactly over the other.
    Col base = gold ? kGold : hex(0xb9b2aa);
    s.poly(moved(st, {0, r * 0.08}), fill(kInk, 0.3));
    s.poly(st, fillStroke(s.radial({{0, lighten(base, 0.6)}, {0.6, base}, {1, darken(base, 0.15)}}, c.x - r * 0.2, c.y - r * 0.3, r * 1.2,
                                   c.x - r * 0.3, c.y - r * 0.4),
                          darken(base, 0.45), r * 0.07));
    s.poly(scaled(st, c, 0.62), stroke(lighten(base, 0.6), r * 0.05, 0.8));
    s.ellipse(c.x - r * 0.22, c.y - r * 0.3, r * 0.2, r * 0.1, fill(kWhite, 0.6), -30);
}

// All sizes and offsets are fractions of r, so the coin looks the same at 30 on the wheel as at 34
// in the interface. The darker disc just below is its edge and has to be painted first.
void coinAt(Svg& s, P c, double r) {
    s.circle(c.x, c.y + r * 0.08, r, fill(hex(0xa06a0a)));
    s.circle(c.x, c.y, r, fillStroke(s.radial({{0, hex(0xfff0a0)}, {0.6, hex(0xf7c230)}, {1, hex(0xd89a10)}}, c.x - r * 0.3, c.y - r * 0.3, r * 1.3,
                                              c.x - r * 0.3, c.y - r * 0.4),
                                     hex(0x9a6206), r * 0.08));
    s.circle(c.x, c.y, r * 0.7, stroke(hex(0xc8880c), r * 0.07));
    // an embossed cookie with chips instead of a number
    s.circle(c.x, c.y, r * 0.42, fill(hex(0xe8a818)));
    for (P o : {P{-0.15, -0.12}, P{0.16, -0.05}, P{-0.02, 0.17}}) s.circle(c.x + o.x * r, c.y + o.y * r, r * 0.07, fill(hex(0xb07808)));
    s.ellipse(c.x - r * 0.35, c.y - r * 0.45, r * 0.3, r * 0.14, fill(kWhite, 0.6), -30);
}

void heartAt(Svg& s, P c, double r, Col base) {
    // The heart is the silhouette of the red cookie, code 5, scaled by fit(), so a change to that
    // shape also changes the life icon and the marker on the map.
    Poly h = silhouette(5, c, r);
    s.poly(moved(h, {0, r * 0.08}), fill(kInk, 0.3));
    s.poly(h, fillStroke(s.radial({{0, lighten(base, 0.55)}, {0.6, base}, {1, darken(base, 0.2)}}, c.x - r * 0.3, c.y - r * 0.3, r * 1.3,
                                  c.x - r * 0.4, c.y - r * 0.4),
                         darken(base, 0.45), r * 0.08));
    s.ellipse(c.x - r * 0.4, c.y - r * 0.35, r * 0.22, r * 0.12, fill(kWhite, 0.6), -35);
}

void plusMark(Svg& s, P c, double r, Col col) {
    // Both dark arms are drawn before either light one. Finishing one arm at a time would leave
    // the second arm's dark edge across the first. With r = 20 the strokes are 12 and 8 wide,
    // which leaves 2 units of outline on each side.
    s.line(c.x - r, c.y, c.x + r, c.y, stroke(darken(col, 0.5), r * 0.6));
    s.line(c.x, c.y - r, c.x, c.y + r, stroke(darken(col, 0.5), r * 0.6));
    s.line(c.x - r, c.y, c.x + r, c.y, stroke(col, r * 0.4));
    s.line(c.x, c.y - r, c.x, c.y + r, stroke(col, r * 0.4));
}

void gearAt(Svg& s, P c, double r, Col col) {
    Poly g;
    for (int i = 0; i < 64; ++i) {
        double t = 2 * kPi * i / 64;
        // Points come in groups of eight, four at the full radius and four at 0.78 of it, so 64
        // points make 8 teeth. With r = 28 the teeth reach 28 and the gaps 21.84.
        double k = std::fmod(i, 8.0) < 4 ? 1.0 : 0.78;
        g.push_back({c.x + r * k * std::cos(t), c.y + r * k * std::sin(t)});
    }
    s.poly(g, fillStroke(col, darken(col, 0.4), r * 0.08));
    s.circle(c.x, c.y, r * 0.32, fillStroke(hex(0xfff3dc), darken(col, 0.4), r * 0.08));
}

// One open path draws the left stem, the slanted beam and the right stem, and the two heads are
// ellipses at the lower ends. The parameters match the icon argument of toggleButton(), as do
// those of speakerAt(), so the functions can be passed directly.
void noteAt(Svg& s, P c, double r, Col col) {
    s.path("M" + num(c.x - r * 0.35) + " " + num(c.y + r * 0.55) + "V" + num(c.y - r * 0.7) + "L" + num(c.x + r * 0.6) + " " +
               num(c.y - r * 0.9) + "V" + num(c.y + r * 0.35),
           {"none", css(col), r * 0.16, 1, "stroke-linecap=\"round\""});
    s.ellipse(c.x - r * 0.55, c.y + r * 0.6, r * 0.28, r * 0.22, fill(col), -20);
    s.ellipse(c.x + r * 0.4, c.y + r * 0.4, r * 0.28, r * 0.22, fill(col), -20);
}

void speakerAt(Svg& s, P c, double r, Col col) {
    s.path("M" + num(c.x - r * 0.8) + " " + num(c.y - r * 0.3) + "H" + num(c.x - r * 0.4) + "L" + num(c.x + r * 0.1) + " " +
               num(c.y - r * 0.75) + "V" + num(c.y + r * 0.75) + "L" + num(c.x - r * 0.4) + " " + num(c.y + r * 0.3) + "H" +
               num(c.x - r * 0.8) + "Z",
           fillStroke(css(col), col, r * 0.06));
    for (int k = 1; k <= 2; ++k) {
        // The two sound waves have a half size of 0.65 r and 0.95 r. Each starts and ends on the
        // same upright line a little right of the cone, so they look nested.
        double rr = r * (0.35 + 0.3 * k);
        s.path("M" + num(c.x + 0.25 * r) + " " + num(c.y - rr * 0.6) + "Q" + num(c.x + 0.25 * r + rr * 0.75) + " " + num(c.y) + " " +
                   num(c.x + 0.25 * r) + " " + num(c.y + rr * 0.6),
               stroke(col, r * 0.13));
    }
}

void toggleButton(const std::string& name, const std::function<void(Svg&, P, double, Col)>& icon, bool off) {
    Svg s(110, 110);
    Col base = off ? hex(0xb8aca0) : hex(0x5cb8e6);
    badge(s, 55, 52, 48, base);
    icon(s, {55, 52}, 28, kWhite);
    // The slash goes over the icon, dark and wide first, then red and narrower. The grey badge was
    // chosen before drawing began; the icon itself is the same in both states.
    if (off) {
        s.line(26, 26, 84, 80, stroke(hex(0x7a1010), 11));
        s.line(26, 26, 84, 80, stroke(hex(0xe8404a), 7));
    }
    save(s, "Sprites/UI/" + name);
}

// Hand-drawn digits, for the "+5" booster only (the game draws its own text elsewhere).
void fiveMark(Svg& s, P c, double r, Col col, Col rim) {
    std::string five = "M" + num(c.x + r * 0.55) + " " + num(c.y - r) + "H" + num(c.x - r * 0.35) + "L" + num(c.x - r * 0.5) + " " +
                       num(c.y - r * 0.1) + "Q" + num(c.x + r * 0.7) + " " + num(c.y - r * 0.45) + " " + num(c.x + r * 0.6) + " " +
                       num(c.y + r * 0.4) + "Q" + num(c.x + r * 0.4) + " " + num(c.y + r * 1.1) + " " + num(c.x - r * 0.6) + " " +
                       num(c.y + r * 0.8);
    // The same path is stroked twice, the rim first at 0.5 r and then the face at 0.3 r, which
    // leaves an outline 0.1 r wide.
    s.path(five, stroke(rim, r * 0.5));
    s.path(five, stroke(col, r * 0.3));
}

void rollingPin(Svg& s, P c, double len, double deg) {
    // The rolling pin is drawn lying down and the group turns it about c, so one drawing serves
    // both the row and the column booster. Each open() needs its close(), or all that follows
    // would be turned as well.
    s.open("rotate(" + num(deg) + " " + num(c.x) + " " + num(c.y) + ")");
    // The handle is one long bar through the middle and the roller is drawn over it, leaving the
    // two grips. Only the length follows len; the roller stays 28 units thick.
    s.rect(c.x - len / 2, c.y - 5, len, 10, 5, fillStroke(hex(0xc27a3a), hex(0x6e3a14), 2));
    s.rect(c.x - len * 0.32, c.y - 14, len * 0.64, 28, 12, fillStroke(s.linear({{0, hex(0xf4c98a)}, {1, hex(0xc88a48)}}, 0, c.y - 14, 0, c.y + 14),
                                                                 hex(0x6e3a14), 2.4));
    s.rect(c.x - len * 0.27, c.y - 10, len * 0.54, 6, 3, fill(kWhite, 0.45));
    s.close();
}

// The eight boosters: the badge colour and the icon, drawn in a 120 x 120 frame.
struct BoosterArt {
    // Both the file name under Sprites/UI and the key by which boosterNamed() finds the entry.
    const char* name;
    Col c;
    std::function<void(Svg&)> icon;
};

// The list is built on the first call and lives until the program ends, so references to it and to
// its entries, such as the one boosterNamed() returns, stay valid. Each icon draws over a badge
// centred on (60, 58) with radius 54, which the caller paints first.
const std::vector<BoosterArt>& boosterArt() {
    static const std::vector<BoosterArt> list = {
        {"booster_single", hex(0xf07aa0),
         [](Svg& s) {  // a wooden spoon that taps one piece
             s.open("rotate(-40 60 60)");
             s.rect(55, 50, 10, 52, 5, fillStroke(hex(0xd89a5a), hex(0x6e3a14), 2.4));
             s.ellipse(60, 36, 16, 22, fillStroke(s.radial({{0, hex(0xf6d0a0)}, {1, hex(0xc88a48)}}, 56, 30, 24, 54, 26), hex(0x6e3a14), 2.4));
             s.close();
             // Outside the turned group, so its position is given in plain picture coordinates.
             sparkle(s, {86, 30}, 10, kWhite);
         }},
        {"booster_row", hex(0x5cb8e6), [](Svg& s) { rollingPin(s, {60, 60}, 90, 0); }},
        {"booster_column", hex(0x7cc46a), [](Svg& s) { rollingPin(s, {60, 60}, 90, 90); }},
        {"booster_rainbow", hex(0xa77ee0),
         [](Svg& s) {
             // The arcs have radii from 38 down to 13 in steps of 5 and are 5.4 wide, so
             // neighbours overlap a little and no gap shows. The index (k + 4) % 6 starts with red
             // at the outside and then wraps round the table. The clouds go on afterwards, over
             // the feet of the outer arcs.
             for (int k = 0; k < 6; ++k) {
                 double r = 38 - k * 5;
                 s.path("M" + num(60 - r) + " 72A" + num(r) + " " + num(r) + " 0 0 1 " + num(60 + r) + " 72",
                        {"none", css(kColours[(k + 4) % 6].c), 5.4, 1, "stroke-linecap=\"round\""});
             }
             s.ellipse(30, 76, 14, 8, fill(kWhite));
             s.ellipse(90, 76, 14, 8, fill(kWhite));
         }},
        {"booster_oven", hex(0xf29a3a),
         [](Svg& s) {
             s.rect(28, 30, 64, 60, 8, fillStroke(hex(0xeeeef2), hex(0x5a5a6a), 2.6));
             s.rect(34, 46, 52, 36, 5, fillStroke(hex(0x3a2a2a), hex(0x5a5a6a), 2));
             std::string g = s.radial({{0, hex(0xffd070)}, {1, hex(0xff6a10)}}, 60, 70, 26, 60, 74);
             s.rect(38, 50, 44, 28, 4, fill(g, 0.9));
             for (double x : {40.0, 52.0, 64.0, 76.0}) s.circle(x, 38, 3, fillStroke(hex(0xe44a3a), hex(0x5a1a1a), 1.2));
             s.rect(44, 52, 32, 5, 2.5, fill(kWhite, 0.35));
         }},
        {"booster_five_moves", hex(0x4cc0a0),
         [](Svg& s) {
             plusMark(s, {36, 60}, 13, kWhite);
             fiveMark(s, {74, 62}, 22, kWhite, hex(0x1f6a56));
         }},
        {"booster_begin_rainbow", hex(0xf6b23a),
         [](Svg& s) {
             Svg& t = s;
             t.circle(60, 60, 30, fillStroke(t.radial({{0, hex(0x9a6440)}, {1, hex(0x2e160a)}}, 52, 52, 36, 48, 46), hex(0x24110a), 2.4));
             Lcg r{5};
             for (int k = 0; k < 18; ++k) {
                 // The square root again spreads the sprinkles evenly over the disc. A direction
                 // between 0 and pi is enough because a sprinkle looks the same from both ends.
                 // The farthest tip is at 24 + 3 = 27, inside the radius of 30.
                 double a = r.range(0, 2 * kPi), d = 24 * std::sqrt(r.next()), ang = r.range(0, kPi);
                 double x = 60 + d * std::cos(a), y = 60 + d * std::sin(a);
                 t.line(x - 3 * std::cos(ang), y - 3 * std::sin(ang), x + 3 * std::cos(ang), y + 3 * std::sin(ang),
                        stroke(kColours[k % 6].c, 3.4));
             }
             t.ellipse(50, 46, 9, 4, fill(kWhite, 0.5), -30);
         }},
        {"booster_begin_bomb", hex(0xe45a5a),
         [](Svg& s) {
             // Uses the plain round shape with the red colour, so the picture stands for bombs in
             // general and not for the red cookie, whose own shape is the heart.
             Poly sh = silhouette(3, {60, 60}, 32);
             glossyBody(s, sh, kColours[4].c, false, 2.4);
             bombMarks(s, sh, kColours[4].c);
             gloss(s, sh);
         }},
    };
    return list;
}

const BoosterArt& boosterNamed(const std::string& name) {
    for (const auto& b : boosterArt())
        if (name == b.name) return b;
    // An unknown name stops the whole run: main() reports it and returns 1. A misspelt prize on
    // the wheel therefore shows up as a failed run and not as an empty sector.
    throw std::runtime_error("no booster picture " + name);
}

// A booster's badge and icon, centred on c with radius r.
void boosterAt(Svg& s, const BoosterArt& b, P c, double r) {
    // The icons are made for a badge of radius 54 centred on (60, 58), so scaling by r / 54 and
    // moving that point onto c places them. The scale is applied before the move. For r = 44 at
    // (300, 122), k is about 0.815 and the move is (251.1, 74.7). Stroke widths shrink along with
    // the rest.
    const double k = r / 54;
    s.open("translate(" + num(c.x - 60 * k) + " " + num(c.y - 58 * k) + ") scale(" + num(k) + ")");
    badge(s, 60, 58, 54, b.c);
    b.icon(s);
    s.close();
}

void boosters() {
    for (auto& b : boosterArt()) {
        Svg s(120, 120);
        // The same centre and radius as in boosterAt(); if the badge changes here it has to change
        // there, or the pictures on the wheel will no longer match the buttons.
        badge(s, 60, 58, 54, b.c);
        b.icon(s);
        save(s, std::string("Sprites/UI/") + b.name);
    }
}

// The outline used for the marshmallow in a general form: y is the centre of the top ellipse and y
// + h that of the bottom one. The front of the bottom comes first, then the back of the top.
Poly cylinderSide(double cx, double y, double rx, double ry, double h) {
    Poly p;
    for (int i = 0; i <= 32; ++i) {
        double t = kPi * i / 32;
        p.push_back({cx + rx * std::cos(t), y + h + ry * std::sin(t)});
    }
    for (int i = 0; i <= 32; ++i) {
        double t = kPi + kPi * i / 32;
        p.push_back({cx + rx * std::cos(t), y + ry * std::sin(t)});
    }
    return p;
}

void cylinder(Svg& s, double cx, double y, double rx, double ry, double h, Col side, Col top) {
    std::string g = s.linear({{0, darken(side, 0.12)}, {0.35, lighten(side, 0.2)}, {1, darken(side, 0.25)}}, cx - rx, 0, cx + rx, 0);
    s.poly(cylinderSide(cx, y, rx, ry, h), fillStroke(g, darken(side, 0.45), 2));
    // The top ellipse follows the side and covers its upper end, so the side needs no separate
    // front edge.
    s.ellipse(cx, y, rx, ry, fillStroke(top, darken(side, 0.35), 1.6));
}

// Cake N, stage k: built up layer by layer as the stars come in.
void cake(int n, int stage) {
    struct Recipe {
        Col sponge, filling, frosting, trim;
        int topping;  // 0 strawberries, 1 cherries, 2 candles, 3 sprinkles, 4 chocolate curls, 5 cream rosettes
        bool square;
    };
    const Recipe recipes[12] = {
        {hex(0xf3d08a), hex(0xf06a8a), hex(0xffd6e4), hex(0xe8407a), 0, false},
        {hex(0x7a4420), hex(0xfff3dc), hex(0x5a2c12), hex(0xf6c12e), 1, false},
        {hex(0xf3d08a), hex(0xffe266), hex(0xfff8e8), hex(0x6fc3e8), 2, false},
        {hex(0xa8d890), hex(0xfff3dc), hex(0xd8f0c8), hex(0x4cb653), 3, true},
        {hex(0xe8a86a), hex(0x7a4420), hex(0xf7e2c0), hex(0x8a4a1a), 4, false},
        {hex(0xc8a8f0), hex(0xfff3dc), hex(0xeadcff), hex(0x9a5bd3), 5, false},
        {hex(0xf3d08a), hex(0xe4434a), hex(0xffffff), hex(0xe4434a), 0, true},
        {hex(0xffb870), hex(0xfff3dc), hex(0xffd9a8), hex(0xf28a2a), 3, false},
        {hex(0x5a2c12), hex(0xf06a8a), hex(0xffd6e4), hex(0x5a2c12), 1, true},
        {hex(0xf6e08a), hex(0x9a5bd3), hex(0xc8a8f0), hex(0xf6c630), 2, false},
        {hex(0xf3d08a), hex(0x4cb653), hex(0xc6f0dc), hex(0x3f8fe0), 5, true},
        {hex(0xe8c098), hex(0xe4434a), hex(0x7a4420), hex(0xf6c12e), 4, false},
    };
    // Recipes repeat after twelve cakes, so cake 13 would look like cake 1 apart from its
    // scattered sprinkles. n starts at 1.
    const Recipe& r = recipes[(n - 1) % 12];
    Svg s(160, 160);
    const double cx = 80, rx = r.square ? 52 : 56, ry = r.square ? 14 : 17;
    // plate
    s.ellipse(cx, 136, 74, 16, fill(kInk, 0.25));
    s.ellipse(cx, 132, 72, 16, fillStroke(hex(0xf8f4f0), hex(0x9a8a80), 2));
    s.ellipse(cx, 130, 60, 11, stroke(hex(0xd8cfc8), 1.6));
    // Draws one block of the cake whose top is at y and whose height is h. The square cake is a
    // box seen from the front left: its back edge is shifted 18 units right and 2 * ry = 28 units
    // up, and the right and top faces use the same shift so that their corners meet.
    auto tier = [&](double y, double h, Col side, Col top) {
        if (r.square) {
            Poly front = {{cx - rx, y}, {cx + rx, y}, {cx + rx, y + h}, {cx - rx, y + h}};
            std::string g = s.linear({{0, lighten(side, 0.15)}, {1, darken(side, 0.2)}}, 0, y, 0, y + h);
            s.poly(front, fillStroke(g, darken(side, 0.45), 2));
            Poly topP = {{cx - rx, y}, {cx - rx + 18, y - 2 * ry}, {cx + rx + 18, y - 2 * ry}, {cx + rx, y}};
            Poly sideP = {{cx + rx, y}, {cx + rx + 18, y - 2 * ry}, {cx + rx + 18, y + h - 2 * ry}, {cx + rx, y + h}};
            s.poly(sideP, fillStroke(darken(side, 0.15), darken(side, 0.45), 2));
            s.poly(topP, fillStroke(top, darken(side, 0.35), 1.6));
        } else {
            cylinder(s, cx, y, rx, ry, h, side, top);
        }
    };
    const double base = 122;
    double y = base;
    // The cake grows upward: y moves up by the block's height before the block is drawn, so it
    // rests on the one below and hides that one's top. Blocks have to be added from the bottom up,
    // and afterwards y is the top of the cake.
    auto add = [&](double h, Col side, Col top) {
        y -= h;
        tier(y, h, side, top);
    };
    // Stage 1 is one sponge with its top at 122 - 24 = 98. Stage 2 adds filling and a second
    // sponge, 24 + 7 + 22 = 53 in all, with the top at 69. Stages 3 and 4 draw a single frosted
    // block of the same 53, so the cake keeps its height when it is iced.
    if (stage < 3) {
        add(24, r.sponge, lighten(r.sponge, 0.2));
        if (stage >= 2) {
            add(7, r.filling, lighten(r.filling, 0.25));
            add(22, r.sponge, lighten(r.sponge, 0.2));
        }
    } else {
        add(53, r.frosting, lighten(r.frosting, 0.3));
        // drips of frosting trim down the front
        Poly drip;
        double top = y;
        // Follows the front edge of the top from right to left. Every fourth point hangs down by 6
        // to 14 units, varied by a sine so the drips look irregular without random numbers, and
        // the points between hang by 3. The loop below returns along the edge to close the shape.
        for (int i = 0; i <= 40; ++i) {
            double t = kPi * i / 40;
            double x = cx + rx * std::cos(t), yy = top + ry * std::sin(t);
            double len = 6 + 8 * std::fabs(std::sin(i * 1.7));
            drip.push_back({x, yy + ((i % 4 == 2) ? len : 3)});
        }
        for (int i = 40; i >= 0; --i) {
            double t = kPi * i / 40;
            drip.push_back({cx + rx * std::cos(t), top + ry * std::sin(t) - 1});
        }
        // The curved drips only fit the round cake, whose front edge is an arc. The square one has
        // a straight edge and gets a plain strip of trim instead.
        if (!r.square) s.poly(drip, fillStroke(r.trim, darken(r.trim, 0.35), 1.4));
        else s.rect(cx - rx, top, 2 * rx, 8, 3, fillStroke(r.trim, darken(r.trim, 0.35), 1.4));
        // piped dots round the base
        for (int i = 0; i < 9; ++i) {
            // Nine dots along the front from 0.06 to 0.94 of the half circle, which keeps them
            // away from the extreme sides. On the square cake the curve in y is dropped, so they
            // form a straight row.
            double t = kPi * (0.06 + 0.88 * i / 8);
            double x = cx + rx * 0.97 * std::cos(t), yy = base + (r.square ? 0 : ry * std::sin(t)) - 2;
            s.circle(x, yy, 4.5, fillStroke(lighten(r.frosting, 0.4), darken(r.frosting, 0.25), 1.2));
        }
    }
    // top decorations at the last stage
    double ty = y - (r.square ? ry : 0);
    if (stage == 4) {
        // The seed depends on the cake number, so cakes that share the sprinkle topping still have
        // different patterns, while a given cake comes out the same on each run.
        Lcg rng{static_cast<uint32_t>(n * 31)};
        const P spots[5] = {{-30, 0}, {-12, -6}, {8, -7}, {26, -1}, {0, 6}};
        for (int i = 0; i < 5; ++i) {
            // The spots are laid out for the round top with half axes 56 and 17 and shrink to 52
            // and 14 for the square one. The 9 units are half of the square top's shift of 18,
            // which moves the toppings to the middle of the slanted face; ty already has the
            // matching upward shift.
            P c{cx + spots[i].x * (rx / 56) + (r.square ? 9 : 0), ty + spots[i].y * (ry / 17)};
            switch (r.topping) {
                case 0:
                    s.path("M" + num(c.x) + " " + num(c.y + 6) + "C" + num(c.x - 8) + " " + num(c.y) + " " + num(c.x - 7) + " " + num(c.y - 9) +
                               " " + num(c.x) + " " + num(c.y - 8) + "C" + num(c.x + 7) + " " + num(c.y - 9) + " " + num(c.x + 8) + " " +
                               num(c.y) + " " + num(c.x) + " " + num(c.y + 6) + "Z",
                           fillStroke(hex(0xe4323f), hex(0x82101f), 1.4));
                    s.path("M" + num(c.x - 4) + " " + num(c.y - 8) + "L" + num(c.x) + " " + num(c.y - 12) + "L" + num(c.x + 4) + " " +
                               num(c.y - 8),
                           stroke(hex(0x4cb653), 2.4));
                    break;
                case 1:
                    s.path("M" + num(c.x) + " " + num(c.y - 4) + "Q" + num(c.x + 2) + " " + num(c.y - 16) + " " + num(c.x + 8) + " " +
                               num(c.y - 18),
                           stroke(hex(0x5b7a2a), 1.8));
                    s.circle(c.x, c.y - 2, 6.5, fillStroke(hex(0xd8182e), hex(0x7a0a1a), 1.4));
                    s.circle(c.x - 2, c.y - 4, 1.6, fill(kWhite, 0.8));
                    break;
                case 2:
                    // Candles stand on the first three spots only. Stepping the colour by two
                    // gives three different ones: cake 3 uses the table entries 3, 5 and 1.
                    if (i < 3) {
                        s.rect(c.x - 3, c.y - 26, 6, 26, 2, fillStroke(kColours[(i * 2 + n) % 6].c, darken(kColours[(i * 2 + n) % 6].c, 0.4), 1.2));
                        s.path("M" + num(c.x) + " " + num(c.y - 38) + "Q" + num(c.x + 5) + " " + num(c.y - 30) + " " + num(c.x) + " " +
                                   num(c.y - 27) + "Q" + num(c.x - 5) + " " + num(c.y - 30) + " " + num(c.x) + " " + num(c.y - 38) + "Z",
                               fillStroke(hex(0xffd24a), hex(0xf07a10), 1.2));
                    }
                    break;
                case 3:
                    for (int k = 0; k < 4; ++k) {
                        // Flattened in y, in both the scatter and the sprinkles themselves,
                        // because the top is seen at a low angle.
                        double x = c.x + rng.range(-7, 7), yy = c.y + rng.range(-3, 3), a = rng.range(0, kPi);
                        s.line(x - 3 * std::cos(a), yy - 1.5 * std::sin(a), x + 3 * std::cos(a), yy + 1.5 * std::sin(a),
                               stroke(kColours[(k + i) % 6].c, 2.6));
                    }
                    break;
                case 4:
                    s.path("M" + num(c.x - 6) + " " + num(c.y) + "Q" + num(c.x) + " " + num(c.y - 12) + " " + num(c.x + 6) + " " + num(c.y),
                           stroke(hex(0x4a2410), 4.5));
                    s.path("M" + num(c.x - 6) + " " + num(c.y) + "Q" + num(c.x) + " " + num(c.y - 12) + " " + num(c.x + 6) + " " + num(c.y),
                           stroke(hex(0x8a5a30), 1.6));
                    break;
                // Topping 5, and any other number without a case of its own: a round of cream with
                // one curl, tinted from the recipe's trim.
                default:
                    s.circle(c.x, c.y - 3, 7, fillStroke(lighten(r.trim, 0.55), darken(r.trim, 0.2), 1.4));
                    s.path("M" + num(c.x - 4) + " " + num(c.y - 3) + "Q" + num(c.x) + " " + num(c.y - 10) + " " + num(c.x + 4) + " " +
                               num(c.y - 3),
                           stroke(darken(r.trim, 0.1), 1.4));
                    break;
            }
        }
        sparkle(s, {cx - rx + 6, y - 30}, 8, kWhite);
        sparkle(s, {cx + rx + 4, y - 16}, 6, kWhite);
    }
    // a cream dollop crowns the finished-but-undecorated stage
    if (stage == 3) s.ellipse(cx + (r.square ? 9 : 0), ty, 10, 5, fillStroke(kWhite, hex(0xd8cfc8), 1.2));
    s.ellipse(cx - rx * 0.62, base - 26, 5, 12, fill(kWhite, 0.3));
    // Written directly and not through save(), so the extension is added here. The name is the
    // cake number followed by the stage, cake_3_2.svg for instance.
    s.save(gOut / ("Cakes/cake_" + std::to_string(n) + "_" + std::to_string(stage) + ".svg"));
}

void panels() {
    {
        Svg s(620, 760);
        // The panel's own rectangle 14 units lower, painted first as the shadow. The picture's
        // height includes it: 24 + 726 = 750 of 760.
        s.rect(10, 24, 600, 726, 48, fill(kInk, 0.35));
        s.rect(10, 10, 600, 726, 48, fillStroke(s.linear({{0, hex(0xfff6e6)}, {1, hex(0xf6dfbd)}}, 0, 10, 0, 736), hex(0x8a4f24), 8));
        s.rect(34, 120, 552, 580, 30, fillStroke(hex(0xfffaf1), hex(0xe2c49a), 3));
        // scalloped icing along the top
        std::string d = "M24 40";
        // Fourteen scallops of 41 units take the edge from 24 to 598, close to the far side where
        // the outline turns up. The control points at 96 pull each curve down to 68, halfway
        // between 40 and 96.
        for (int k = 0; k < 14; ++k) d += "Q" + num(24 + k * 41 + 20.5) + " 96 " + num(24 + (k + 1) * 41) + " 40";
        d += "L596 30Q596 18 560 18L60 18Q24 18 24 30Z";
        s.path(d, fillStroke(hex(0xf7a8c0), hex(0xc8587e), 3));
        s.rect(60, 26, 500, 14, 7, fill(kWhite, 0.4));
        save(s, "Sprites/UI/panel");
    }
    {
        Svg s(560, 380);
        s.rect(8, 20, 544, 352, 40, fill(kInk, 0.35));
        s.rect(8, 8, 544, 352, 40, fillStroke(s.linear({{0, hex(0xfff6e6)}, {1, hex(0xf6dfbd)}}, 0, 8, 0, 360), hex(0x8a4f24), 7));
        s.rect(30, 30, 500, 308, 26, stroke(hex(0xe2c49a), 3));
        save(s, "Sprites/UI/panel_small");
    }
    {
        Svg s(480, 120);
        // The two tails are drawn before the middle band so that the band overlaps their inner
        // ends and they seem to pass behind it.
        s.path("M10 40L60 30L60 100L10 110L34 74Z", fillStroke(hex(0xc8406a), hex(0x7a1a3a), 3));
        s.path("M470 40L420 30L420 100L470 110L446 74Z", fillStroke(hex(0xc8406a), hex(0x7a1a3a), 3));
        s.path("M50 20Q240 -4 430 20L430 96Q240 72 50 96Z", fillStroke(s.linear({{0, hex(0xff9ab8)}, {1, hex(0xe0507a)}}, 0, 10, 0, 96), hex(0x8a1f46), 4));
        s.path("M70 34Q240 14 410 34", stroke(kWhite, 6, 0.4));
        save(s, "Sprites/UI/ribbon");
    }
    const struct {
        const char* name;
        Col c;
    } buttons[] = {{"button_green", hex(0x6cc24a)}, {"button_pink", hex(0xf06a9a)}, {"button_blue", hex(0x4aa8e8)}, {"button_orange", hex(0xf59a2a)},
                   {"button_grey", hex(0xb0a69c)}};
    for (auto& b : buttons) {
        Svg s(280, 110);
        pill(s, 6, 4, 268, 96, b.c);
        save(s, std::string("Sprites/UI/") + b.name);
    }
    {
        Svg s(96, 96);
        badge(s, 48, 45, 40, hex(0xe8484a));
        s.line(34, 31, 62, 59, stroke(kWhite, 9));
        s.line(62, 31, 34, 59, stroke(kWhite, 9));
        save(s, "Sprites/UI/button_close");
    }
    {
        Svg s(96, 96);
        badge(s, 48, 45, 40, hex(0x6cc24a));
        plusMark(s, {48, 45}, 20, kWhite);
        save(s, "Sprites/UI/button_plus");
    }
    {
        Svg s(110, 110);
        badge(s, 55, 52, 48, hex(0xf59a2a));
        gearAt(s, {55, 52}, 28, kWhite);
        save(s, "Sprites/UI/settings");
    }
    // Each pair differs only in the badge colour and the slash, so the icon does not move when the
    // button is switched.
    toggleButton("music_on", noteAt, false);
    toggleButton("music_off", noteAt, true);
    toggleButton("sound_on", speakerAt, false);
    toggleButton("sound_off", speakerAt, true);
    {
        Svg s(100, 100);
        goldStar(s, {50, 52}, 46, true);
        save(s, "Sprites/UI/star_gold");
    }
    {
        Svg s(100, 100);
        goldStar(s, {50, 52}, 46, false);
        save(s, "Sprites/UI/star_grey");
    }
    {
        Svg s(440, 48);
        s.rect(4, 4, 432, 40, 20, fillStroke(hex(0x7a4a2a), hex(0x4a2412), 3));
        // The trough is 420 x 28, starting 10 units in from the left and the top. That is exactly
        // the size of the progress_fill picture below, so the two have to be changed together.
        s.rect(10, 10, 420, 28, 14, fill(hex(0x5a3018)));
        save(s, "Sprites/UI/progress_bg");
    }
    {
        Svg s(420, 28);
        s.rect(0, 0, 420, 28, 14, fill(s.linear({{0, hex(0xfff07a)}, {0.5, hex(0xf6c12e)}, {1, hex(0xe09a10)}}, 0, 0, 0, 28)));
        s.rect(12, 4, 396, 7, 3.5, fill(kWhite, 0.5));
        save(s, "Sprites/UI/progress_fill");
    }
    {
        Svg s(80, 80);
        coinAt(s, {40, 38}, 34);
        save(s, "Sprites/UI/coin");
    }
    {
        Svg s(80, 80);
        heartAt(s, {40, 40}, 34, hex(0xe8404a));
        save(s, "Sprites/UI/life");
    }
    {
        Svg s(64, 64);
        s.path("M10 34L26 50L54 16", stroke(hex(0x1f5a14), 14));
        s.path("M10 34L26 50L54 16", stroke(hex(0x6cd04a), 9));
        save(s, "Sprites/UI/tick");
    }
    {
        Svg s(64, 72);
        // The shackle is drawn first. Its legs end at 34 and the body starts at 30, so the body
        // hides the open ends.
        s.path("M18 34V22Q18 8 32 8Q46 8 46 22V34", stroke(hex(0x6a6e7a), 8));
        s.path("M18 34V22Q18 8 32 8Q46 8 46 22V34", stroke(hex(0xc8ccd6), 4));
        s.rect(8, 30, 48, 36, 8, fillStroke(s.linear({{0, hex(0xf8d46a)}, {1, hex(0xd09a20)}}, 0, 30, 0, 66), hex(0x7a5210), 3));
        s.circle(32, 45, 5, fill(hex(0x7a5210)));
        s.rect(30, 46, 4, 11, 2, fill(hex(0x7a5210)));
        save(s, "Sprites/UI/lock");
    }
    // Top bar of the play scene and the target slots.
    {
        Svg s(720, 210);
        s.path("M0 0H720V170Q720 196 690 196H30Q0 196 0 170Z", fill(kInk, 0.35));
        s.path("M0 0H720V162Q720 188 690 188H30Q0 188 0 162Z", fillStroke(s.linear({{0, hex(0xf7a8c0)}, {1, hex(0xe0709a)}}, 0, 0, 0, 188), hex(0x8a2a52), 4));
        std::string d = "M0 150";
        // Eighteen scallops of 40 units span the full width of 720. Each dips from 150 to 166,
        // halfway to its control point at 182, and the path then closes along the lower edge of
        // the bar.
        for (int k = 0; k < 18; ++k) d += "Q" + num(k * 40 + 20) + " 182 " + num((k + 1) * 40) + " 150";
        d += "V188H0Z";
        s.path(d, fill(hex(0xfff3dc), 0.9));
        s.rect(250, 26, 220, 110, 24, fillStroke(hex(0xfff6e6), hex(0x8a4f24), 4));
        save(s, "Sprites/UI/top_bar");
    }
    {
        Svg s(150, 150);
        s.rect(6, 10, 138, 136, 26, fill(kInk, 0.3));
        s.rect(6, 6, 138, 136, 26, fillStroke(hex(0xfff6e6), hex(0x8a4f24), 4));
        s.rect(16, 16, 118, 116, 18, stroke(hex(0xe8d0b0), 2));
        save(s, "Sprites/UI/target_slot");
    }
    // Tutorial pointer and arrow.
    {
        Svg s(100, 120);
        s.path("M40 110Q20 96 14 74L10 58Q10 50 18 50Q24 50 28 62L30 66L30 20Q30 10 38 10Q46 10 46 20V52L48 46Q56 42 62 50Q70 46 76 54Q84 52 88 62V82Q88 100 74 112Z",
               fillStroke(hex(0xfff0e0), hex(0x8a5a3a), 3.5));
        s.path("M46 52V66M62 50V66M76 54V68", stroke(hex(0x8a5a3a), 2.4, 0.7));
        save(s, "Sprites/UI/hand");
    }
    {
        Svg s(90, 110);
        s.path("M30 6H60V60H84L45 104L6 60H30Z", fillStroke(s.linear({{0, hex(0xfff07a)}, {1, hex(0xf59a2a)}}, 0, 6, 0, 104), hex(0x8a4a10), 4));
        save(s, "Sprites/UI/arrow");
    }
    // The glowing outline round the two cells of a tutorial swap (upright; turned for a sideways
    // swap): two board cells of 76.8 units and a margin.
    {
        Svg s(100, 180);
        s.rect(6, 6, 88, 168, 20, stroke(hex(0xf6c12e), 12, 0.35));
        s.rect(6, 6, 88, 168, 20, stroke(hex(0xfff07a), 6));
        s.rect(6, 6, 88, 168, 20, stroke(kWhite, 2, 0.9));
        // The dashed line at half the height of 180 marks where the two cells meet. It is written
        // as a full style because it needs dash settings beyond those that the stroke() calls here
        // pass.
        s.line(22, 90, 78, 90, {"none", "#ffffff", 3, 0.7, "stroke-dasharray=\"6 8\" stroke-linecap=\"round\""});
        save(s, "Sprites/UI/help_frame");
    }
}

// ---------------------------------------------------------------------------------------------
// The lucky-spin wheel: twelve sectors 30 degrees wide, sector n centred (n - 1) x 30 degrees
// clockwise from the top. The wheel only ever turns clockwise and rests at a whole sector, so
// after a turn of k x 30 degrees the pointer at the top shows the sector that stood k x 30 degrees
// counter-clockwise of it: sector 1 at rest, sector 12 after 30 degrees, sector 2 after 330.
void strokeDigits(Svg& s, const std::string& digits, P c, double h, Col fillCol) {
    // Digits drawn in a 24 x 40 box each, as piped icing (the rasteriser has no text).
    static const std::map<char, const char*> kDigit = {
        {'0', "M12 0Q0 0 0 20Q0 40 12 40Q24 40 24 20Q24 0 12 0Z"},
        {'1', "M5 8L14 0V40"},
        {'2', "M2 10Q2 0 12 0Q22 0 22 10Q22 18 12 26L2 40H23"},
        {'3', "M2 5Q6 0 12 0Q22 0 22 10Q22 19 11 19Q23 19 23 30Q23 40 12 40Q5 40 1 35"},
        {'5', "M22 0H5L3 18Q7 15 12 15Q23 15 23 27Q23 40 12 40Q5 40 1 35"},
    };
    // A digit box is 24 wide with a gap of 7, so each digit advances by 31 units, and the gap
    // after the last is taken off to centre the text. At h = 38, k is 0.95 and two digits are 2 *
    // 29.45 - 6.65 = 52.25 wide.
    const double k = h / 40, advance = 31 * k, width = advance * digits.size() - 7 * k;
    // All digits get their dark edge before any gets its fill. Finishing one digit at a time would
    // let the next one's wide edge run over the fill of the one before.
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i = 0; i < digits.size(); ++i) {
            auto d = kDigit.find(digits[i]);
            // A character without an outline is left out but still takes up its width. The prizes
            // need only 0, 1, 2, 3 and 5, so a new amount with another digit needs an entry in the
            // table first.
            if (d == kDigit.end()) continue;
            s.open("translate(" + num(c.x - width / 2 + i * advance) + " " + num(c.y - h / 2) + ") scale(" + num(k) + ")");
            const Col col = pass == 0 ? kInk : pass == 1 ? fillCol : kWhite;
            const double w = pass == 0 ? 12.0 : pass == 1 ? 7.0 : 2.0;
            s.path(d->second, {"none", css(col), w, pass == 2 ? 0.55 : 1.0, "stroke-linecap=\"round\" stroke-linejoin=\"round\""});
            s.close();
        }
}

void luckyWheel() {
    // Prizes clockwise from the top, as the sector table of the spin dialog lists them.
    struct Sector {
        int coins;             // 0 for a booster prize
        const char* booster;   // its picture
    };
    const Sector sectors[12] = {
        {30, nullptr}, {0, "booster_single"},     {0, "booster_row"},  {10, nullptr},
        {0, "booster_column"}, {0, "booster_rainbow"}, {20, nullptr},  {0, "booster_oven"},
        {0, "booster_five_moves"}, {5, nullptr},  {0, "booster_begin_rainbow"}, {0, "booster_begin_bomb"},
    };
    const Col paint[4] = {hex(0xf7a8c0), hex(0xfff3dc), hex(0xa8d8f7), hex(0xfff3dc)};
    const double C = 300, R = 262;
    Svg s(600, 600);
    s.circle(C, C + 10, 292, fill(kInk, 0.3));
    s.circle(C, C, 292, fillStroke(s.linear({{0, hex(0xf0b070)}, {1, hex(0xb8692a)}}, 0, 8, 0, 592), hex(0x6a381b), 6));
    // The sectors: each spans 15 degrees either side of its centre line.
    for (int k = 0; k < 12; ++k) {
        // The angle is measured clockwise from the top, hence sine for x and minus cosine for y.
        // Sector 0 covers -15 to 15 degrees, and the thirteen points on the rim keep the edge
        // looking round.
        Poly wedge{{C, C}};
        for (int i = 0; i <= 12; ++i) {
            double a = (k * 30 - 15 + 30.0 * i / 12) * kPi / 180;
            wedge.push_back({C + R * std::sin(a), C - R * std::cos(a)});
        }
        // Coin sectors have a pale gold of their own; the rest take the cycle of four, in which
        // cream stands between the two stronger colours.
        const Col base = sectors[k].coins ? hex(0xfff0b8) : paint[k % 4];
        s.poly(wedge, fillStroke(s.radial({{0, lighten(base, 0.5)}, {1, base}}, C, C, R, C, C), darken(base, 0.35), 2.5));
    }
    // Caramel piping on the sector lines.
    for (int k = 0; k < 12; ++k) {
        double a = (k * 30 + 15) * kPi / 180;
        s.line(C + 40 * std::sin(a), C - 40 * std::cos(a), C + R * std::sin(a), C - R * std::cos(a), stroke(hex(0xd9924a), 5));
    }
    // The prizes, upright when their sector is under the pointer.
    for (int k = 0; k < 12; ++k) {
        // Each prize is drawn as if its sector were at the top and then turned into place as a
        // group. It therefore leans on the wheel at rest and stands upright once its own sector
        // has come under the pointer.
        s.open("rotate(" + num(k * 30) + " " + num(C) + " " + num(C) + ")");
        if (sectors[k].coins) {
            coinAt(s, {C, C - 200}, 30);
            strokeDigits(s, std::to_string(sectors[k].coins), {C, C - 132}, 38, hex(0xf6c12e));
        } else {
            boosterAt(s, boosterNamed(sectors[k].booster), {C, C - 178}, 44);
        }
        s.close();
    }
    // Bulbs round the rim, one on each sector line and one in the middle of each sector.
    for (int k = 0; k < 24; ++k) {
        // One bulb for each 15 degrees: even ones fall on the sector centres and are white, odd
        // ones on the dividing lines and are yellow. The radius of 277 is halfway between the
        // sectors' edge at 262 and the wheel's at 292.
        double a = k * 15 * kPi / 180;
        P b{C + 277 * std::sin(a), C - 277 * std::cos(a)};
        s.circle(b.x, b.y, 8, fillStroke(k % 2 ? hex(0xfff07a) : kWhite, hex(0x8a4a10), 2));
    }
    // The hub: a cookie with sugar pearls.
    Poly hub = silhouette(3, {C, C}, 46);
    glossyBody(s, hub, kCaramel, true, 4);
    sugarPearls(s, {C, C}, 46, kCaramel);
    gloss(s, hub);
    save(s, "Sprites/UI/lucky_wheel");

    // The pointer above the wheel, tip down, over the sector that wins.
    Svg p(90, 120);
    // The shadow is the same outline 6 units lower. The tip is on the centre line x = 45, so the
    // picture has to be centred over the wheel to point at a sector's middle.
    p.path("M45 116L12 46A36 36 0 1 1 78 46Z", fill(kInk, 0.3));
    p.path("M45 110L12 40A36 36 0 1 1 78 40Z", fillStroke(p.linear({{0, hex(0xff8a8a)}, {1, hex(0xd8303a)}}, 0, 4, 0, 110), hex(0x7a1010), 4));
    p.circle(45, 34, 14, fillStroke(hex(0xf6c12e), hex(0x8a5a10), 3));
    p.ellipse(34, 22, 9, 5, fill(kWhite, 0.55), -30);
    save(p, "Sprites/UI/lucky_wheel_pointer");
}

void mapArt() {
    // Background: a tall tile that repeats upward; the path enters and leaves at the same x, so stacked
    // copies join into one winding road.
    {
        Svg s(720, 1280);
        s.rect(0, 0, 720, 1280, 0, fill(s.linear({{0, hex(0xbfe6a8)}, {0.5, hex(0xa8dc8e)}, {1, hex(0xbfe6a8)}}, 0, 0, 0, 1280)));
        Lcg rng{21};
        for (int k = 0; k < 40; ++k) {
            double x = rng.range(0, 720), y = rng.range(0, 1280);
            s.ellipse(x, y, rng.range(20, 60), rng.range(8, 20), fill(hex(0x93cf78), 0.5));
        }
        // The road starts at y = 1290 and ends at -10, both at x = 360. The ten units beyond each
        // edge keep the ends of the thick strokes out of sight, so the road fills its full width
        // where two tiles meet.
        const char* road = "M360 1290C120 1180 100 1040 300 960C520 880 640 760 480 640C320 520 80 480 200 320C300 190 552 78 360 -10";
        s.path(road, stroke(hex(0x9a6a3a), 92, 0.5));
        s.path(road, stroke(hex(0xf3d9a8), 80));
        s.path(road, {"none", css(hex(0xfff3dc)), 6, 0.9, "stroke-dasharray=\"24 22\" stroke-linecap=\"round\""});
        // trees of cotton candy and lollipops along the way
        const P trees[] = {{80, 200}, {620, 420}, {90, 700}, {640, 980}, {560, 1180}, {150, 1080}, {620, 120}, {250, 560}};
        for (size_t i = 0; i < std::size(trees); ++i) {
            P t = trees[i];
            s.rect(t.x - 5, t.y, 10, 60, 5, fillStroke(hex(0xfff6ea), hex(0xb8a48f), 2));
            Col c = i % 2 ? hex(0xf7a8c8) : hex(0xa8d8f7);
            s.circle(t.x, t.y - 6, 40, fillStroke(c, darken(c, 0.35), 3));
            s.circle(t.x - 14, t.y - 18, 12, fill(kWhite, 0.4));
        }
        const P houses[] = {{560, 640}, {140, 420}};
        for (P h : houses) {
            s.rect(h.x - 50, h.y - 40, 100, 80, 8, fillStroke(hex(0xe8b070), hex(0x6e3a14), 3));
            s.path("M" + num(h.x - 62) + " " + num(h.y - 36) + "L" + num(h.x) + " " + num(h.y - 92) + "L" + num(h.x + 62) + " " + num(h.y - 36) + "Z",
                   fillStroke(hex(0xf7a8c0), hex(0x8a2a52), 3));
            s.rect(h.x - 14, h.y, 28, 40, 12, fillStroke(hex(0x8a4a20), hex(0x4a2412), 2));
            s.rect(h.x - 40, h.y - 24, 18, 18, 4, fillStroke(hex(0xfff3a8), hex(0x6e3a14), 2));
            s.rect(h.x + 22, h.y - 24, 18, 18, 4, fillStroke(hex(0xfff3a8), hex(0x6e3a14), 2));
        }
        save(s, "Sprites/Map/background");
    }
    const struct {
        const char* name;
        Col c;
    } levels[] = {{"level_locked", hex(0xb0a8a0)}, {"level_current", hex(0xf06a9a)}, {"level_opened", hex(0x6cc24a)}};
    for (auto& l : levels) {
        Svg s(120, 120);
        badge(s, 60, 56, 50, l.c);
        s.circle(60, 56, 38, stroke(lighten(l.c, 0.5), 3, 0.8));
        // The name is a C string, so it is turned into a std::string to compare the text; a bare
        // == would compare the pointers.
        if (std::string(l.name) == "level_locked") {
            s.path("M48 60V50Q48 38 60 38Q72 38 72 50V60", stroke(hex(0x6a6e7a), 6));
            s.rect(42, 56, 36, 28, 6, fillStroke(hex(0xe8e4de), hex(0x6a6e7a), 2.5));
        }
        save(s, std::string("Sprites/Map/") + l.name);
    }
    {
        Svg s(90, 120);
        s.ellipse(45, 112, 20, 6, fill(kInk, 0.3));
        s.path("M45 112C30 88 8 70 8 44A37 37 0 0 1 82 44C82 70 60 88 45 112Z", fillStroke(s.linear({{0, hex(0xff8ab0)}, {1, hex(0xd8406a)}}, 0, 8, 0, 110), hex(0x7a1a3a), 3.5));
        s.circle(45, 44, 25, fill(hex(0xfff3dc)));
        heartAt(s, {45, 44}, 15, hex(0xe8404a));
        save(s, "Sprites/Map/player_marker");
    }
}

void bigPictures() {
    // Shared by the splash and the play background. The generator starts from the same seed at
    // each call, so both pictures have their faint sprinkles in the same places and only the
    // gradient differs.
    auto sky = [](Svg& s, Col top, Col bottom) {
        s.rect(0, 0, 720, 1280, 0, fill(s.linear({{0, top}, {1, bottom}}, 0, 0, 0, 1280)));
        Lcg rng{9};
        for (int k = 0; k < 60; ++k) {
            double x = rng.range(0, 720), y = rng.range(0, 1280);
            int c = k % 6;
            double a = rng.range(0, kPi);
            s.line(x - 7 * std::cos(a), y - 7 * std::sin(a), x + 7 * std::cos(a), y + 7 * std::sin(a), stroke(kColours[c].c, 6, 0.25));
        }
    };
    {
        Svg s(720, 1280);
        sky(s, hex(0xffd6e4), hex(0xfff0d8));
        // a tray of our cookies
        s.ellipse(360, 860, 300, 80, fill(kInk, 0.2));
        s.ellipse(360, 840, 300, 80, fillStroke(hex(0xd8d8de), hex(0x8a8a96), 5));
        s.ellipse(360, 832, 270, 64, fill(hex(0xeeeef2)));
        // The back row is listed before the front row so that the nearer cookies are painted over
        // the farther ones. The index also gives the colour, with silhouette() taking i + 1.
        const P spots[] = {{220, 800}, {330, 770}, {450, 790}, {270, 870}, {400, 870}, {520, 850}};
        for (int i = 0; i < 6; ++i) {
            Poly sh = silhouette(i + 1, spots[i], 62);
            glossyBody(s, sh, kColours[i].c, true, 5);
            sugarPearls(s, centroid(sh), 62, kColours[i].c);
            gloss(s, sh);
        }
        // the shop's awning as a sign
        s.path("M90 300H630L600 460H120Z", fillStroke(hex(0xfff6e6), hex(0x8a4f24), 8));
        // Nine stripes of 60 units run from 90 to 630, the width of the sign's upper edge. Each
        // ends in a rounded flap whose control point at 400 pulls it down to 380, where the gold
        // strip begins.
        for (int k = 0; k < 9; ++k) {
            double x = 90 + k * 60;
            s.path("M" + num(x) + " 300H" + num(x + 60) + "V360Q" + num(x + 30) + " 400 " + num(x) + " 360Z",
                   fillStroke(k % 2 ? kWhite : hex(0xf06a9a), hex(0x8a2a52), 3));
        }
        s.rect(170, 380, 380, 60, 30, fillStroke(hex(0xf6c12e), hex(0x8a5a10), 4));
        for (int k = 0; k < 5; ++k) sparkle(s, {200.0 + k * 80, 410}, 16, kWhite);
        // the name, in piped icing letters (the rasteriser has no text, so the letters are strokes)
        const char* letters[8] = {
            "M0 0V60M0 0H22Q38 0 38 15Q38 30 22 30H0M22 30Q40 30 40 45Q40 60 22 60H0",  // B
            "M0 60L20 0L40 60M8 38H32",                                                  // A
            "M0 0V60M36 0L2 34M14 24L38 60",                                             // K
            "M36 0H0V60H36M0 30H28",                                                     // E
            "M36 8Q30 0 18 0Q2 0 2 15Q2 28 20 30Q38 32 38 46Q38 60 20 60Q6 60 0 50",    // S
            "M0 0V60M38 0V60M0 30H38",                                                   // H
            "M20 0Q0 0 0 30Q0 60 20 60Q40 60 40 30Q40 0 20 0Z",                          // O
            "M0 60V0H22Q40 0 40 17Q40 34 22 34H0",                                       // P
        };
        // Three passes over the whole word, as in strokeDigits(): the dark edge for all letters,
        // then the colours, then the thin highlight. The letters are 68 apart and enlarged 1.3
        // times, and every second one hangs 6 units lower.
        for (int pass = 0; pass < 3; ++pass)
            for (int k = 0; k < 8; ++k) {
                s.open("translate(" + num(92 + k * 68) + " " + num(478 + (k % 2) * 6) + ") scale(1.3)");
                const Col c = pass == 0 ? kInk : pass == 1 ? kColours[k % 6].c : kWhite;
                s.path(letters[k], {"none", css(c), pass == 0 ? 13.0 : pass == 1 ? 8.0 : 2.0, pass == 2 ? 0.6 : 1.0,
                                    "stroke-linecap=\"round\" stroke-linejoin=\"round\""});
                s.close();
            }
        goldStar(s, {200, 640}, 36, true);
        goldStar(s, {520, 640}, 36, true);
        goldStar(s, {360, 628}, 50, true);
        save(s, "Sprites/UI/splash");
    }
    {
        Svg s(720, 1280);
        sky(s, hex(0xf7d9b8), hex(0xe8b890));
        // a shelf pattern: counters of wood behind the board
        for (int k = 0; k < 8; ++k) {
            double y = 120 + k * 160;
            s.rect(0, y, 720, 22, 0, fill(hex(0xb87a48), 0.35));
            s.rect(0, y + 22, 720, 6, 0, fill(hex(0x8a5a30), 0.35));
        }
        save(s, "Sprites/UI/play_background");
    }
    {
        Svg s(360, 360);
        s.circle(180, 180, 170, fill(hex(0xfff3dc), 0.95));
        s.circle(180, 180, 170, stroke(hex(0xe8b070), 8));
        for (int i = 0; i < 6; ++i) {
            // The quarter turn subtracted puts the first cookie at the top. With a ring of 105 and
            // cookies of 34, the cookies reach 139 outward, inside the disc of 170, and 71 inward,
            // clear of the middle cookie's 48.
            double a = 2 * kPi * i / 6 - kPi / 2;
            P c{180 + 105 * std::cos(a), 180 + 105 * std::sin(a)};
            Poly sh = silhouette(i + 1, c, 34);
            glossyBody(s, sh, kColours[i].c, true, 3);
            gloss(s, sh);
        }
        Poly mid = silhouette(3, {180, 180}, 48);
        glossyBody(s, mid, kCaramel, true, 4);
        sugarPearls(s, {180, 180}, 48, kCaramel);
        gloss(s, mid);
        save(s, "Sprites/UI/loading");
    }
}


// The daily reward cards (a back with a question mark of icing, a green face for the cards still
// to pick and a grey one for the picked card) and the video button's film icon.
void rewardArt() {
    {
        Svg s(160, 210);
        s.rect(6, 12, 148, 192, 22, fill(kInk, 0.3));
        s.rect(6, 6, 148, 192, 22, fillStroke(s.linear({{0, hex(0xff9ab8)}, {1, hex(0xd8406a)}}, 0, 6, 0, 198), hex(0x7a1a3a), 5));
        s.rect(18, 18, 124, 168, 14, stroke(hex(0xffe0ea), 3, 0.8));
        Lcg rng{14};
        for (int k = 0; k < 18; ++k) {
            // The ranges keep the sprinkles inside the inner frame even at full length: 28 - 5 =
            // 23 against a frame that starts at 18. The disc for the question mark comes later and
            // covers the ones in the middle.
            double x = rng.range(28, 132), y = rng.range(28, 176), a = rng.range(0, kPi);
            s.line(x - 5 * std::cos(a), y - 5 * std::sin(a), x + 5 * std::cos(a), y + 5 * std::sin(a), stroke(kColours[k % 6].c, 4, 0.7));
        }
        s.circle(80, 100, 42, fillStroke(hex(0xfff3dc), hex(0x8a2a52), 4));
        s.path("M64 88Q64 70 80 70Q96 70 96 86Q96 96 84 102Q80 104 80 112", {"none", css(hex(0xd8406a)), 9, 1.0, "stroke-linecap=\"round\""});
        s.circle(80, 126, 5.5, fill(hex(0xd8406a)));
        s.ellipse(48, 34, 20, 7, fill(kWhite, 0.4), -20);
        save(s, "Sprites/UI/daily_card_back");
    }
    const struct {
        const char* name;
        Col c;
    } faces[] = {{"daily_card_green", hex(0x8ad86a)}, {"daily_card_gray", hex(0xc8c0b8)}};
    for (auto& f : faces) {
        Svg s(160, 210);
        s.rect(6, 12, 148, 192, 22, fill(kInk, 0.3));
        // The same picture size, rectangle and corner radius as the card back, so one can replace
        // the other in place when a card is turned. Only the colours and the contents differ.
        s.rect(6, 6, 148, 192, 22, fillStroke(s.linear({{0, lighten(f.c, 0.45)}, {1, f.c}}, 0, 6, 0, 198), darken(f.c, 0.5), 5));
        s.rect(18, 18, 124, 168, 14, fill(kWhite, 0.45));
        coinAt(s, {80, 78}, 34);
        s.ellipse(48, 34, 20, 7, fill(kWhite, 0.4), -20);
        save(s, std::string("Sprites/UI/") + f.name);
    }
    {
        Svg s(96, 96);
        badge(s, 48, 45, 40, hex(0x4aa8e8));
        s.rect(24, 30, 48, 32, 6, fillStroke(hex(0xfff6ea), hex(0x235b80), 3));
        s.path("M42 37L56 46L42 55Z", fill(hex(0xe8404a)));
        save(s, "Sprites/UI/video");
    }
}

// ---------------------------------------------------------------------------------------------
// The map's own pictures: a meadow that tiles upward without a seam (the road between the level
// buttons is laid by the game as dots, so it follows any number of levels), the top bar, the side
// buttons and the start control of the splash.
void mapSceneArt() {
    {
        Svg s(720, 1280);
        s.rect(0, 0, 720, 1280, 0, fill(hex(0xb4e09a)));
        Lcg rng{47};
        // tufts and flowers; each one near an edge is drawn again one tile away, so stacked tiles join
        for (int k = 0; k < 70; ++k) {
            double x = rng.range(0, 720), y = rng.range(0, 1280), rx = rng.range(24, 70), ry = rng.range(8, 22);
            // The three copies make the tile wrap from top to bottom. A tuft at y = 1270 with a
            // half height of 20 loses its lower 10 units at the edge, and its copy at -10 draws
            // just those at the top of the tile, where the next one joins.
            for (double dy : {-1280.0, 0.0, 1280.0}) s.ellipse(x, y + dy, rx, ry, fill(hex(0x9bd47e), 0.55));
        }
        for (int k = 0; k < 40; ++k) {
            double x = rng.range(20, 700), y = rng.range(0, 1280);
            Col c = k % 3 == 0 ? hex(0xfff3a8) : k % 3 == 1 ? hex(0xf7a8c8) : kWhite;
            for (double dy : {-1280.0, 0.0, 1280.0}) {
                // The flower's petals and heart are repeated together in each copy, and the colour
                // is chosen outside the copy loop, so both halves of a flower cut by the edge
                // match.
                for (int petal = 0; petal < 5; ++petal) {
                    double a = 2 * kPi * petal / 5;
                    s.circle(x + 6 * std::cos(a), y + dy + 6 * std::sin(a), 4.5, fill(c, 0.9));
                }
                s.circle(x, y + dy, 3.5, fill(hex(0xf6c12e)));
            }
        }
        // lollipop trees and cotton-candy bushes along both edges, away from the road in the middle
        const P trees[] = {{56, 140}, {664, 330}, {60, 560}, {668, 760}, {50, 980}, {660, 1180}};
        // These need no copies, because each lies fully inside the tile from top to bottom: the
        // lowest stick ends at 1180 + 64 = 1244 of 1280. A tree placed nearer to an edge would
        // need the same treatment as the flowers.
        for (size_t i = 0; i < std::size(trees); ++i) {
            P t = trees[i];
            s.rect(t.x - 5, t.y, 10, 64, 5, fillStroke(hex(0xfff6ea), hex(0xb8a48f), 2));
            Col c = i % 2 ? hex(0xf7a8c8) : hex(0xa8d8f7);
            s.circle(t.x, t.y - 4, 36, fillStroke(c, darken(c, 0.35), 3));
            s.path("M" + num(t.x - 20) + " " + num(t.y - 4) + "A20 20 0 0 1 " + num(t.x + 20) + " " + num(t.y - 4),
                   stroke(kWhite, 5, 0.55));
        }
        save(s, "Sprites/Map/meadow");
    }
    {
        Svg s(28, 28);
        s.circle(14, 15, 11, fill(kInk, 0.25));
        s.circle(14, 13, 11, fillStroke(hex(0xfff3dc), hex(0xc89a6a), 2.5));
        save(s, "Sprites/Map/path_dot");
    }
    {
        Svg s(720, 150);
        s.path("M0 0H720V112Q720 136 690 136H30Q0 136 0 112Z", fill(kInk, 0.3));
        s.path("M0 0H720V104Q720 128 690 128H30Q0 128 0 104Z",
               fillStroke(s.linear({{0, hex(0xf7a8c0)}, {1, hex(0xe0709a)}}, 0, 0, 0, 128), hex(0x8a2a52), 4));
        std::string d = "M0 96";
        for (int k = 0; k < 18; ++k) d += "Q" + num(k * 40 + 20) + " 122 " + num((k + 1) * 40) + " 96";
        d += "V128H0Z";
        s.path(d, fill(hex(0xfff3dc), 0.85));
        // Three slots of 196 with gaps of 46, from 20 to 216, 262 to 458 and 504 to 700, which
        // leaves 20 units at both ends of the 720.
        for (double x : {20.0, 262.0, 504.0}) s.rect(x, 22, 196, 62, 31, fillStroke(hex(0x7a2a4a), hex(0x5a1a34), 3, 0.55));
        save(s, "Sprites/Map/hud_bar");
    }
    const Col blue = hex(0x4aa8e8), orange = hex(0xf59a2a), green = hex(0x6cc24a), pink = hex(0xf06a9a);
    {
        Svg s(110, 110);
        badge(s, 55, 52, 48, pink);
        s.rect(30, 48, 50, 34, 5, fillStroke(hex(0xfff3dc), hex(0x8a2a52), 3));
        s.rect(26, 36, 58, 14, 4, fillStroke(hex(0xf6c12e), hex(0x8a5a10), 3));
        s.rect(50, 36, 10, 46, 2, fill(hex(0xe8404a)));
        s.path("M55 36C44 20 30 28 42 36M55 36C66 20 80 28 68 36", stroke(hex(0xe8404a), 5));
        save(s, "Sprites/Map/icon_daily");
    }
    {
        Svg s(110, 110);
        badge(s, 55, 52, 48, blue);
        // Eight slices of 45 degrees with six colours: the last two repeat blue and green, and
        // since the first slice is blue, no two neighbours are alike, even across the join.
        for (int k = 0; k < 8; ++k) {
            double a0 = 2 * kPi * k / 8, a1 = 2 * kPi * (k + 1) / 8;
            s.path("M55 52L" + num(55 + 30 * std::cos(a0)) + " " + num(52 + 30 * std::sin(a0)) + "A30 30 0 0 1 " +
                       num(55 + 30 * std::cos(a1)) + " " + num(52 + 30 * std::sin(a1)) + "Z",
                   fillStroke(kColours[k % 6].c, kWhite, 1.5));
        }
        s.circle(55, 52, 30, stroke(kWhite, 3));
        s.circle(55, 52, 7, fillStroke(hex(0xf6c12e), hex(0x8a5a10), 2));
        s.path("M55 14L47 28H63Z", fillStroke(hex(0xe8404a), kWhite, 2));
        save(s, "Sprites/Map/icon_spin");
    }
    {
        Svg s(110, 110);
        badge(s, 55, 52, 48, orange);
        s.path("M24 44L55 30L86 44V74L55 88L24 74Z", fillStroke(hex(0xe8b070), hex(0x6e3a14), 3));
        s.path("M24 44L55 58L86 44M55 58V88", stroke(hex(0x6e3a14), 3));
        s.path("M40 37L71 51V62", stroke(hex(0xe8404a), 6));
        save(s, "Sprites/Map/icon_package");
    }
    {
        Svg s(110, 110);
        badge(s, 55, 52, 48, green);
        s.circle(55, 52, 24, stroke(kWhite, 6));
        s.circle(55, 52, 9, fill(kWhite));
        // Four ticks at right angles, running from the ring at 24 out to 36 units, turn the ring
        // and the dot into a target.
        for (int k = 0; k < 4; ++k) {
            double a = kPi / 2 * k;
            s.line(55 + 24 * std::cos(a), 52 + 24 * std::sin(a), 55 + 36 * std::cos(a), 52 + 36 * std::sin(a), stroke(kWhite, 6));
        }
        save(s, "Sprites/Map/icon_found");
    }
    // A locked level: the grey badge with a small padlock on its rim, leaving the middle to the number.
    {
        Svg s(120, 120);
        badge(s, 60, 56, 50, hex(0xb0a8a0));
        s.circle(60, 56, 38, stroke(lighten(hex(0xb0a8a0), 0.5), 3, 0.8));
        // The lock sits at the lower right and reaches 112 across and 114 down in a 120 unit
        // picture. Its shackle is drawn before the body, which hides the open ends.
        s.path("M86 92V84Q86 74 96 74Q106 74 106 84V92", stroke(hex(0x6a6e7a), 5));
        s.rect(80, 88, 32, 26, 6, fillStroke(s.linear({{0, hex(0xf8d46a)}, {1, hex(0xd09a20)}}, 0, 88, 0, 114), hex(0x7a5210), 2.5));
        s.circle(96, 99, 3.5, fill(hex(0x7a5210)));
        save(s, "Sprites/Map/level_locked_small_lock");
    }
    {
        Svg s(300, 120);
        pill(s, 8, 6, 284, 104, green);
        sparkle(s, {40, 34}, 12, kWhite, 0.8);
        sparkle(s, {262, 86}, 10, kWhite, 0.7);
        save(s, "Sprites/Map/start_button");
    }
}

// The program's icon for desktop menus: a red heart cookie and a yellow star cookie on a cream
// tile with chocolate trim, readable from 16 to 512 pixels.
void appIcon() {
    Svg s(256, 256);
    Poly tile = roundRectPoly(18, 14, 220, 220, 50, 10);
    s.poly(moved(tile, {0, 5}), fill(kInk, 0.25));
    std::string g = s.radial({{0, lighten(kCream, 0.4)}, {0.7, kCream}, {1, hex(0xf1dcbc)}}, 100, 90, 200, 80, 70);
    s.poly(tile, fillStroke(g, kChoc, 10));
    // The star is drawn first because the heart overlaps it. The codes passed to silhouette() are
    // one more than the indices into kColours: 6 goes with kColours[5] and 5 with kColours[4].
    Poly star = silhouette(6, {170, 166}, 50);
    glossyBody(s, star, kColours[5].c, true);
    gloss(s, star);
    Poly heart = silhouette(5, {102, 106}, 66);
    glossyBody(s, heart, kColours[4].c, true);
    // The pearls use 52 and not the heart's own 66, which draws them closer together about the
    // centre of area.
    sugarPearls(s, centroid(heart), 52, kColours[4].c);
    gloss(s, heart);
    save(s, "Icons/bakeshop");
}

}  // namespace

// Returns 0 when everything was written, 1 when a drawing or a save threw, and 2 for wrong
// arguments, so a build step can stop on failure. The first exception ends the run; pictures
// written before it stay on disk.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: artgen OUT_DIR\n";
        return 2;
    }
    // Has to come before the first drawing call, since the paths for saving are made from it.
    gOut = argv[1];
    try {
        cookies();
        marshmallow();
        // Code 0 produces the generic picture and 1 to 6 the coloured ones, here and for the rock
        // candy. The drawing functions do not check their arguments, so these loops are what keeps
        // them in range.
        for (int c = 0; c <= 6; ++c) gingerbread(c);
        for (int k = 1; k <= 6; ++k) chocolate(k);
        for (int c = 0; c <= 6; ++c) rockCandy(c);
        for (int k = 1; k <= 3; ++k) waffle(k);
        cage();
        collectibles();
        tiles();
        borders();
        effects();
        boosters();
        panels();
        luckyWheel();
        rewardArt();
        mapArt();
        bigPictures();
        mapSceneArt();
        appIcon();
        // Twelve cakes in four stages, 48 files. Twelve matches the number of recipes in cake();
        // counting further would start the recipes again.
        for (int n = 1; n <= 12; ++n)
            for (int k = 1; k <= 4; ++k) cake(n, k);
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
