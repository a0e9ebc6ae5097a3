/*
 * Turns sprite names into layouts and into white or grey bitmaps computed from signed distance
 * functions. LayoutOf decides what a name means, and both generators ask it first, so an unknown
 * name or one of the wrong kind ends in nullopt before a buffer is allocated. A generator then
 * makes a Painter of the final pixel size, stacks layers on it from back to front, and lets Finish
 * convert them to packed 8-bit pixels. No state is kept between calls.
 */
#include "engine/render/SpriteGenerator.h"

#include "engine/render/Sdf.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine {

namespace {

using sdf::P;

constexpr std::string_view RoundedRect = "rounded-rect-";
constexpr std::string_view RoundedOutline = "rounded-outline-";
constexpr std::string_view Shadow = "shadow-";
// Upper limit for the number after a prefix, in reference units; RadiusAfter rejects larger ones.
constexpr int MaxRadius = 400;

// Layers of grey paint over a transparent bitmap (premultiplied while painting).
class Painter {
public:
    Painter(int width, int height)
        : width(width), height(height), grey(Count(), 0.0f), alpha(Count(), 0.0f) {}

    // Paints where the signed distance (in pixels) is negative, with a one-pixel soft edge.
    void Fill(const std::function<float(P)>& distance, float shade, float opacity = 1) {
        // Distances are measured at pixel centres, so a distance of 0 gives half coverage, -0.5 or
        // less gives full coverage and 0.5 or more gives none.
        Cover([&](P p) { return std::clamp(0.5f - distance(p), 0.0f, 1.0f); }, shade, opacity);
    }
    // Paints with a coverage of 0..1 per pixel.
    void Cover(const std::function<float(P)>& coverage, float shade, float opacity = 1) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float a =
                    coverage({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) *
                    opacity;
                if (a <= 0) {
                    continue;
                }
                const std::size_t i = Index(x, y);
                // The new layer goes over what is there, with grey already multiplied by alpha.
                // White at 0.8 over an opaque 0.7 gives 0.8 + 0.7 * 0.2 = 0.94, and alpha stays
                // 0.8 + 1 * 0.2 = 1.
                grey[i] = shade * a + grey[i] * (1 - a);
                alpha[i] = a + alpha[i] * (1 - a);
            }
        }
    }
    SpriteBitmap Finish() const {
        SpriteBitmap bitmap(width, height);
        for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
            const float a = std::clamp(alpha[i], 0.0f, 1.0f);
            // Divides the alpha back out, so a half-covered edge pixel of a white shape stays
            // white and only its alpha drops. Untouched pixels have alpha 0 and must not be
            // divided.
            const float g = a > 0 ? std::clamp(grey[i] / a, 0.0f, 1.0f) : 0.0f;
            const auto a8 = static_cast<std::uint32_t>(std::lround(a * 255));
            const auto g8 = static_cast<std::uint32_t>(std::lround(g * 255));
            // Alpha sits in the top byte and the same grey fills the three below: white at half
            // alpha becomes 0x80FFFFFF.
            bitmap.pixels[i] = a8 << 24 | g8 << 16 | g8 << 8 | g8;
        }
        return bitmap;
    }

private:
    std::size_t Count() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }

    // Must stay declared before the buffers: members are initialised in declaration order, and
    // Count() reads both while the buffers are being sized.
    int width, height;
    std::vector<float> grey, alpha;
};

// Reads the whole rest of the name as a number: "shadow-24" gives 24, while "shadow-",
// "shadow-24x", "shadow-0" and "shadow-401" give nullopt. The end check is what refuses trailing
// characters, since from_chars stops at the first non-digit without an error.
std::optional<int> RadiusAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(prefix.size());
    int radius = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), radius);
    if (error != std::errc{} || end != digits.data() + digits.size() || radius < 1 ||
        radius > MaxRadius) {
        return std::nullopt;
    }
    return radius;
}

// Icons are drawn in unit coordinates inside the largest centred square.
struct Square {
    // In pixels. Called with two numbers it maps a point, offset included; called with one it only
    // scales a length.
    float side, left, top;
    P operator()(float u, float v) const { return {left + u * side, top + v * side}; }
    float operator()(float length) const { return length * side; }
};

// Layers are painted back to front, so the order of the Fill calls decides what covers what.
// Positions are fractions of the square with y growing downwards. A name without a branch here
// leaves the bitmap transparent.
void PaintIcon(Painter& paint, std::string_view name, Square s) {
    auto capsule = [&](float ax, float ay, float bx, float by, float r) {
        return [=](P p) { return sdf::Capsule(p, s(ax, ay), s(bx, by), s(r)); };
    };
    auto box = [&](float l, float t, float r, float b, float radius) {
        return [=](P p) {
            const P lt = s(l, t), rb = s(r, b);
            return sdf::Box(p, lt.x, lt.y, rb.x, rb.y, s(radius));
        };
    };
    if (name == "coin") {
        const P c = s(0.5f, 0.5f);
        // A darker rim with its lower edge in shade, a bright face, a pressed star.
        paint.Fill([=](P p) { return sdf::Circle(p, c, s(0.5f)); }, 0.7f);
        // Centred a little above the rim's centre: it spans 0.03 to 0.93 vertically, so the darker
        // rim shows 0.03 wide at the top and 0.07 at the bottom.
        paint.Fill([=](P p) { return sdf::Circle(p, s(0.5f, 0.48f), s(0.45f)); }, 0.86f);
        paint.Fill([=](P p) { return sdf::Circle(p, c, s(0.41f)); }, 0.93f);
        // Taking the absolute distance to a circle and subtracting 0.014 turns the outline into a
        // ring 0.028 wide.
        paint.Fill([=](P p) { return std::abs(sdf::Circle(p, c, s(0.36f))) - s(0.014f); }, 0.82f);
        paint.Fill([=](P p) { return sdf::Star5(p, s(0.5f, 0.53f), s(0.23f), 0.5f); }, 0.76f);
        paint.Fill([=](P p) { return sdf::Ellipse(p, s(0.34f, 0.28f), s(0.11f), s(0.06f)); }, 1,
                   0.8f);
    } else if (name == "gift") {
        paint.Fill(box(0.14f, 0.46f, 0.86f, 0.93f, 0.05f), 0.86f);
        paint.Fill(box(0.08f, 0.3f, 0.92f, 0.49f, 0.05f), 1);
        paint.Fill(box(0.44f, 0.3f, 0.56f, 0.93f, 0), 0.62f);
        // The two loops of the bow mirror each other about 0.5. Their inner ends meet under the
        // knot, which is painted after them.
        for (float u : {0.37f, 0.63f}) {
            paint.Fill(
                [=](P p) {
                    return std::abs(sdf::Ellipse(p, s(u, 0.2f), s(0.12f), s(0.08f))) - s(0.03f);
                },
                0.62f);
        }
        paint.Fill([=](P p) { return sdf::Circle(p, s(0.5f, 0.26f), s(0.055f)); }, 0.62f);
    } else if (name == "hand") {
        // One distance function for the whole hand, because it is painted twice: first grown by
        // 0.03 in dark grey, then at its own size in white, which leaves a dark outline all round.
        // Separate fills per finger would show outlines between the fingers.
        const auto fingers = [=](P p) {
            return sdf::Union(
                {sdf::Capsule(p, s(0.46f, 0.1f), s(0.46f, 0.56f), s(0.085f)),
                 sdf::Capsule(p, s(0.6f, 0.4f), s(0.6f, 0.6f), s(0.08f)),
                 sdf::Capsule(p, s(0.72f, 0.44f), s(0.72f, 0.62f), s(0.075f)),
                 sdf::Capsule(p, s(0.82f, 0.5f), s(0.82f, 0.64f), s(0.065f)),
                 sdf::Box(p, s(0.36f, 0).x, s(0, 0.52f).y, s(0.87f, 0).x, s(0, 0.88f).y, s(0.14f)),
                 sdf::Capsule(p, s(0.4f, 0.72f), s(0.22f, 0.56f), s(0.075f))});
        };
        paint.Fill(box(0.42f, 0.84f, 0.84f, 0.98f, 0.03f), 0.55f);
        paint.Fill([=](P p) { return fingers(p) - s(0.03f); }, 0.2f);
        paint.Fill(fingers, 1);
    } else if (name == "padlock") {
        const P c = s(0.5f, 0.42f);
        const float radius = s(0.2f);
        paint.Fill(
            [=](P p) {
                // Above the centre the shackle follows a circle; below it, two vertical lines
                // continue from the circle's ends down to 0.55. These are bare centre lines, given
                // their thickness by the subtraction below. The body is painted later from 0.45
                // down and hides the lower ends.
                const float arc = p.y < c.y
                                      ? std::abs(sdf::Length(p - c) - radius)
                                      : std::min(sdf::Capsule(p, {c.x - radius, c.y},
                                                              {c.x - radius, s(0, 0.55f).y}, 0),
                                                 sdf::Capsule(p, {c.x + radius, c.y},
                                                              {c.x + radius, s(0, 0.55f).y}, 0));
                return arc - s(0.035f);
            },
            0.68f);
        paint.Fill(box(0.2f, 0.45f, 0.8f, 0.92f, 0.08f), 1);
        paint.Fill([=](P p) { return sdf::Circle(p, s(0.5f, 0.63f), s(0.055f)); }, 0.35f);
        paint.Fill(box(0.475f, 0.63f, 0.525f, 0.78f, 0.02f), 0.35f);
    } else if (name == "check") {
        paint.Fill(
            [=](P p) {
                // The smaller of two distances is the union of the shapes. Filling both strokes in
                // one go keeps the soft edges from being blended twice where they meet.
                return std::min(capsule(0.2f, 0.52f, 0.41f, 0.73f, 0.075f)(p),
                                capsule(0.41f, 0.73f, 0.8f, 0.3f, 0.075f)(p));
            },
            1);
    } else if (name == "cross") {
        paint.Fill(
            [=](P p) {
                return std::min(capsule(0.25f, 0.25f, 0.75f, 0.75f, 0.07f)(p),
                                capsule(0.75f, 0.25f, 0.25f, 0.75f, 0.07f)(p));
            },
            1);
    } else if (name == "star") {
        paint.Fill([=](P p) { return sdf::Star5(p, s(0.5f, 0.54f), s(0.47f), 0.5f); }, 1);
    } else if (name == "gear") {
        const P c = s(0.5f, 0.5f);
        paint.Fill(
            [=](P p) {
                const P d = p - c;
                float shape = sdf::Circle(p, c, s(0.3f));
                for (int tooth = 0; tooth < 8; ++tooth) {
                    const float angle = static_cast<float>(tooth) * std::numbers::pi_v<float> / 4;
                    const float cs = std::cos(angle), sn = std::sin(angle);
                    // Turns the point back by the tooth's angle, so the same box on the positive x
                    // axis serves all eight teeth, 45 degrees apart. The box reaches from 0.27 to
                    // 0.47 and so overlaps the disc of radius 0.3 without a gap.
                    const P q{d.x * cs + d.y * sn, d.y * cs - d.x * sn};
                    shape = std::min(
                        shape, sdf::RoundBox(q, {s(0.37f), 0}, {s(0.1f), s(0.075f)}, s(0.025f)));
                }
                // The larger of a distance and a negated one subtracts the second shape, here the
                // axle hole of radius 0.12.
                return std::max(shape, -sdf::Circle(p, c, s(0.12f)));
            },
            1);
    } else if (name == "leaf") {
        // Two circles' overlap along the diagonal, stem at the lower left.
        const float k = std::numbers::sqrt2_v<float> / 2;
        const P c = s(0.52f, 0.48f);
        // The leaf's half width is 0.534 - 0.354 = 0.18 and its half length sqrt(0.534² - 0.354²),
        // about 0.4. The centres move towards the lower right and upper left, so the tips point to
        // the lower left and upper right.
        const float radius = s(0.534f), offset = s(0.354f);
        // Painted before the blade so that the blade covers the stem's inner end; the vein comes
        // last to lie on top.
        paint.Fill([=](P p) { return capsule(0.2f, 0.8f, 0.3f, 0.7f, 0.025f)(p); }, 0.7f);
        paint.Fill(
            [=](P p) {
                return std::max(sdf::Circle(p, {c.x + offset * k, c.y + offset * k}, radius),
                                sdf::Circle(p, {c.x - offset * k, c.y - offset * k}, radius));
            },
            1);
        paint.Fill([=](P p) { return capsule(0.3f, 0.7f, 0.7f, 0.3f, 0.018f)(p); }, 0.72f);
    } else if (name == "arrow-left") {
        paint.Fill(
            [=](P p) {
                return std::min(capsule(0.62f, 0.22f, 0.34f, 0.5f, 0.07f)(p),
                                capsule(0.34f, 0.5f, 0.62f, 0.78f, 0.07f)(p));
            },
            1);
    }
}

// Decides both whether LayoutOf knows the name and whether GenerateStretch calls PaintIcon, so a
// new icon needs an entry here, a branch in PaintIcon and one in Names.
bool IsIcon(std::string_view name) {
    for (std::string_view icon : {"coin", "gift", "hand", "padlock", "check", "cross", "star",
                                  "arrow-left", "gear", "leaf"}) {
        if (name == icon) {
            return true;
        }
    }
    return false;
}

bool IsShape(std::string_view name) {
    for (std::string_view shape : {"circle", "ring", "hexagon", "hexagon-outline",
                                   "gradient-vertical", "gradient-horizontal", "gradient-radial"}) {
        if (name == shape) {
            return true;
        }
    }
    return false;
}

// Shapes use the full width and height, so a circle becomes an ellipse in a rect that is not
// square. The stroke is a tenth of the shorter side but at least one pixel: 200 × 100 gives 10.
void PaintShape(Painter& paint, std::string_view name, float w, float h) {
    const float stroke = std::max(1.0f, std::min(w, h) * 0.1f);
    const P c{w / 2, h / 2};
    if (name == "circle") {
        paint.Fill([=](P p) { return sdf::Ellipse(p, c, w / 2, h / 2); }, 1);
    } else if (name == "ring") {
        paint.Fill([=](P p) { return sdf::InnerBand(sdf::Ellipse(p, c, w / 2, h / 2), stroke); },
                   1);
    } else if (name == "hexagon" || name == "hexagon-outline") {
        // Flat top and bottom, points left and right; regular when w : h is 2 : sqrt(3).
        const P v[6] = {{0, h / 2}, {w / 4, 0},     {w * 3 / 4, 0},
                        {w, h / 2}, {w * 3 / 4, h}, {w / 4, h}};
        const bool outline = name == "hexagon-outline";
        // Capturing by reference works because Fill calls the function only before it returns,
        // while the corner array still exists.
        paint.Fill(
            [&](P p) {
                const float d = sdf::Polygon(p, v);
                return outline ? sdf::InnerBand(d, stroke) : d;
            },
            1);
    } else if (name == "gradient-vertical") {
        // The shade stays white and only the alpha falls, from top to bottom. With a height of 4
        // the rows get 0.875, 0.625, 0.375 and 0.125, as they are sampled at their centres.
        paint.Cover([=](P p) { return 1 - p.y / h; }, 1);
    } else if (name == "gradient-horizontal") {
        paint.Cover([=](P p) { return 1 - p.x / w; }, 1);
    } else if (name == "gradient-radial") {
        paint.Cover(
            [=](P p) {
                // Dividing by the half sizes makes the fade elliptical in a rect that is not
                // square. The limit of 1 keeps the corners, where the length reaches about 1.41,
                // fully transparent. The smooth curve gives 0.5 at t = 0.5.
                const float t = std::min(1.0f, sdf::Length({(p.x - c.x) / c.x, (p.y - c.y) / c.y}));
                return 1 - t * t * (3 - 2 * t);
            },
            1);
    }
}

} // namespace

std::optional<SpriteLayout> SpriteGenerator::LayoutOf(std::string_view name) {
    SpriteLayout layout;
    if (auto radius = RadiusAfter(name, RoundedRect)) {
        layout.kind = SpriteLayout::Kind::NineSlice;
        layout.corner = static_cast<float>(*radius);
        layout.solidCentre = layout.solidEdges = true;
        return layout;
    }
    if (auto radius = RadiusAfter(name, RoundedOutline)) {
        layout.kind = SpriteLayout::Kind::NineSlice;
        // The corner block has to hold the full width of the outline, so a smaller radius is
        // raised: "rounded-outline-4" gets a corner of 10, which GenerateNineSlice also uses as
        // its radius.
        layout.corner = std::max(static_cast<float>(*radius), OutlineWidth);
        layout.emptyCentre = true;
        return layout;
    }
    if (auto radius = RadiusAfter(name, Shadow)) {
        layout.kind = SpriteLayout::Kind::NineSlice;
        layout.corner = static_cast<float>(*radius);
        // The corner block grows by the blur on top of the radius. The edges are not marked solid
        // because they carry the fall-off.
        layout.outset = ShadowBlur;
        layout.solidCentre = true;
        return layout;
    }
    if (IsIcon(name) || IsShape(name)) {
        layout.aspect = name.starts_with("hexagon") ? 2.0f / std::sqrt(3.0f) : 1.0f;
        return layout;
    }
    return std::nullopt;
}

// Rounds up so that the curve fits into the block; the small subtraction keeps a float result just
// above a whole number, such as 48.00001, at 48 instead of 49.
int SpriteGenerator::CornerPixels(const SpriteLayout& layout, float scale) {
    return std::max(1,
                    static_cast<int>(std::ceil((layout.corner + layout.outset) * scale - 1e-3f)));
}

std::optional<SpriteBitmap> SpriteGenerator::GenerateNineSlice(std::string_view name, float scale) {
    const auto layout = LayoutOf(name);
    // Written as a negated comparison so that a NaN scale is refused too.
    if (!layout || layout->kind != SpriteLayout::Kind::NineSlice || !(scale > 0)) {
        return std::nullopt;
    }
    const int corner = CornerPixels(*layout, scale);
    // One middle row and column are enough, as they are stretched when drawn. The limit below
    // allows corners up to 2047 pixels.
    const int side = 2 * corner + 1;
    if (side > MaxSide) {
        return std::nullopt;
    }
    const float outset = layout->outset * scale;
    const float radius = layout->corner * scale;
    // Leaves the outset free around the box. At scale 1 "shadow-24" has a corner of 48 and a side
    // of 97, so the half size is 48.5 - 24 = 24.5, the same as for "rounded-rect-24" with its side
    // of 49.
    const float half = static_cast<float>(side) / 2 - outset;
    const P centre{static_cast<float>(side) / 2, static_cast<float>(side) / 2};
    const auto box = [=](P p) { return sdf::RoundBox(p, centre, {half, half}, radius); };

    Painter paint(side, side);
    if (name.starts_with(Shadow)) {
        // A gaussian fall-off across the edge: half strength on it, gone at the blur's reach.
        const float sigma = std::max(outset / 3, 0.5f);
        paint.Cover([=](P p) { return 0.5f * std::erfc(box(p) / (sigma * std::sqrt(2.0f))); }, 1);
    } else if (name.starts_with(RoundedOutline)) {
        const float width = std::max(1.0f, OutlineWidth * scale);
        paint.Fill([=](P p) { return sdf::InnerBand(box(p), width); }, 1);
    } else {
        paint.Fill(box, 1);
    }
    return paint.Finish();
}

// LayoutOf gives the Stretch kind only to icons and shapes, so a name that passes the check and is
// no icon must be a shape. The size check comes before the Painter, which takes two floats per
// pixel: 128 MiB at the largest size.
std::optional<SpriteBitmap> SpriteGenerator::GenerateStretch(std::string_view name, int width,
                                                             int height) {
    const auto layout = LayoutOf(name);
    if (!layout || layout->kind != SpriteLayout::Kind::Stretch || width < 1 || height < 1 ||
        width > MaxSide || height > MaxSide) {
        return std::nullopt;
    }
    Painter paint(width, height);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    if (IsIcon(name)) {
        const float side = std::min(w, h);
        // Centres the icon's square: at 200 × 100 the side is 100, left is 50 and top is 0.
        PaintIcon(paint, name, {side, (w - side) / 2, (h - side) / 2});
    } else {
        PaintShape(paint, name, w, h);
    }
    return paint.Finish();
}

// The fixed names repeat those in IsIcon and IsShape and have to be kept in step with them by
// hand.
std::vector<std::string> SpriteGenerator::Names() {
    std::vector<std::string> names;
    for (int radius : {24, 36, 48}) {
        names.push_back(std::string(RoundedRect) + std::to_string(radius));
        names.push_back(std::string(RoundedOutline) + std::to_string(radius));
        names.push_back(std::string(Shadow) + std::to_string(radius));
    }
    for (const char* name : {"circle", "ring", "hexagon", "hexagon-outline", "gradient-vertical",
                             "gradient-horizontal", "gradient-radial", "coin", "gift", "hand",
                             "padlock", "check", "cross", "star", "arrow-left", "gear", "leaf"}) {
        names.emplace_back(name);
    }
    return names;
}

} // namespace engine
