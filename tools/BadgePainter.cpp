/*
 * Paints a square badge for a name and saves it as a PNG: a rounded tile in a palette colour, a
 * thin cream ring, and up to two initials in the middle. The colour and the initials come from the
 * name alone, so the same name keeps its look from build to build. Paint opens the font first,
 * then fills the pixels, lays the text over them and writes the file. The font is kept in the
 * painter between calls, and failures come back as text, with an empty result for success.
 */
#include "tools/BadgePainter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace glyphgarden::tools {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// The garden palette, dark enough for cream initials.
constexpr std::array<Rgb, 6> Palette = {{{0x1F, 0x4D, 0x3A},
                                         {0x3E, 0x8E, 0x5E},
                                         {0xC4, 0x4E, 0x3E},
                                         {0x2F, 0x5F, 0x8A},
                                         {0x7A, 0x4E, 0x8C},
                                         {0x8C, 0x5A, 0x1E}}};
constexpr Rgb Cream = {0xFF, 0xF6, 0xE5};

// The 32-bit FNV-1a hash, whose unsigned product is meant to wrap. Unlike std::hash, its result
// does not depend on the standard library, so changing it would recolour existing badges.
std::uint32_t Hash(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// Coverage of a pixel by a rounded square of `radius` corners filling [inset, size - inset].
float Coverage(float x, float y, float size, float inset, float radius) {
    // Works by signed distance to the edge, negative inside. With size 100, inset 2 and radius 28,
    // `half` is 48; the point (98, 50) gives qx = 28 and qy = -20, so the distance is 28 - 28 = 0
    // and the coverage 0.5. At the centre the distance is -48, which is clamped to full coverage.
    const float half = size / 2.0f - inset;
    const float qx = std::fabs(x - size / 2.0f) - (half - radius);
    const float qy = std::fabs(y - size / 2.0f) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    const float distance = outside + std::min(std::max(qx, qy), 0.0f) - radius;
    // The clamp gives a soft edge one pixel wide, half a pixel to each side of the outline.
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Moves from `a` at t = 0 to `b` at t = 1; t must stay in that range for the result to fit a byte.
// Mix(31, 255, 0.6) is 31 + 134.4, rounded to 165.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

} // namespace

// Owns the font and the library's start. The font must be closed before the library is shut down,
// and each step is skipped if it did not happen, so a half-finished OpenFont cleans up correctly.
struct BadgePainter::Font {
    ~Font() {
        if (handle != nullptr) {
            TTF_CloseFont(handle);
        }
        if (started) {
            TTF_Quit();
        }
    }
    TTF_Font* handle = nullptr;
    bool started = false;
};

BadgePainter::BadgePainter() = default;
// Defined here, after Font is complete, because destroying the owned Font needs its full type.
BadgePainter::~BadgePainter() = default;

// Takes the first character of each word, at most two: "Forest_Animals" gives FA, "Level2" gives
// L2 and "Level10" gives L1. A capital inside a word starts nothing new, so "DailyPuzzle" gives D.
// A name of separators alone gives an empty text.
std::string BadgePainter::Initials(std::string_view name) {
    std::string initials;
    bool wordStart = true;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '_' || c == ' ') {
            wordStart = true;
            continue;
        }
        // A number after letters counts as a word of its own ("Level2").
        const bool digitAfterLetter =
            std::isdigit(u) && !initials.empty() && !wordStart &&
            std::isdigit(static_cast<unsigned char>(initials.back())) == 0;
        if ((wordStart || digitAfterLetter) && initials.size() < 2) {
            initials += static_cast<char>(std::toupper(u));
        }
        wordStart = false;
    }
    return initials;
}

// Tries once per painter. Later calls return the remembered outcome, so a different content folder
// has no effect after the first call, and a failure is repeated in a short form.
std::optional<std::string> BadgePainter::OpenFont(const std::filesystem::path& contentDir) {
    if (font != nullptr) {
        return font->handle != nullptr ? std::nullopt : std::optional<std::string>("no badge font");
    }
    // Set before the library starts, so that a failed start is remembered too.
    font = std::make_unique<Font>();
    if (TTF_Init() != 0) {
        return std::string("the font library does not start: ") + TTF_GetError();
    }
    font->started = true;
    const std::filesystem::path candidates[] = {
        contentDir / "fonts" / "DejaVuSans-Bold.ttf",
        std::filesystem::path("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")};
    // The content folder's font comes first, so the installed one is just a fallback. A file that
    // exists but does not open also leads on to the next candidate.
    for (const auto& file : candidates) {
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            font->handle = TTF_OpenFont(file.c_str(), Size * 2 / 5);
            if (font->handle != nullptr) {
                return std::nullopt;
            }
        }
    }
    return std::string("no badge font: DejaVuSans-Bold.ttf is neither in ") +
           (contentDir / "fonts").string() + " nor installed";
}

std::optional<std::string> BadgePainter::Paint(std::string_view name,
                                               const std::filesystem::path& file,
                                               const std::filesystem::path& contentDir) {
    if (std::optional<std::string> error = OpenFont(contentDir)) {
        return error;
    }
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on either byte order, which
    // the writes to p[0] to p[3] rely on.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return std::string("no picture surface: ") + SDL_GetError();
    }
    const Rgb fill = Palette[Hash(name) % Palette.size()];
    const float size = static_cast<float>(Size);
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int y = 0; y < Size; ++y) {
        for (int x = 0; x < Size; ++x) {
            // Samples at the pixel's centre, so the shape comes out symmetrical.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            const float outer = Coverage(px, py, size, 2.0f, 28.0f);
            // A thin cream ring just inside the edge.
            const float ring =
                Coverage(px, py, size, 8.0f, 22.0f) - Coverage(px, py, size, 12.0f, 18.0f);
            // Rows are stepped by the surface's pitch, which may be longer than the visible
            // pixels.
            std::uint8_t* p = pixels + y * surface->pitch + x * 4;
            // At its strongest the ring is 60 percent cream over the fill. It spans insets 8 to
            // 12, the larger shape minus the smaller. The colour is written outside the tile too,
            // where the alpha below makes it invisible.
            p[0] = Mix(fill.r, Cream.r, ring * 0.6f);
            p[1] = Mix(fill.g, Cream.g, ring * 0.6f);
            p[2] = Mix(fill.b, Cream.b, ring * 0.6f);
            p[3] = static_cast<std::uint8_t>(std::lround(outer * 255.0f));
        }
    }

    std::optional<std::string> error;
    const std::string initials = Initials(name);
    if (!initials.empty()) {
        SDL_Surface* text = TTF_RenderUTF8_Blended(font->handle, initials.c_str(),
                                                   SDL_Color{Cream.r, Cream.g, Cream.b, 255});
        if (text == nullptr) {
            error = std::string("the initials do not render: ") + TTF_GetError();
        } else {
            // Centres the text. If it were wider than the badge, the offset would turn negative
            // and SDL would clip both sides.
            SDL_Rect target{(Size - text->w) / 2, (Size - text->h) / 2, text->w, text->h};
            SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(text, nullptr, surface, &target);
            SDL_FreeSurface(text);
        }
    }
    // A badge whose initials failed is not saved. An error from creating the folder is not
    // reported by itself, because the save then fails and gives the message.
    if (!error) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (IMG_SavePNG(surface, file.c_str()) != 0) {
            error = "could not write " + file.string() + ": " + IMG_GetError();
        }
    }
    // Reached after success and after a text or save error alike, so the surface is released on
    // each path that created it.
    SDL_FreeSurface(surface);
    return error;
}

} // namespace glyphgarden::tools
