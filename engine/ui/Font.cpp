/*
 * Wraps a FreeType face and answers layout and rendering questions about it. Layout figures are
 * read in unscaled font units and multiplied by Scale, so the pixel size that Rasterize sets on
 * the face does not disturb them. Code points go through GlyphIndex, which remembers each lookup.
 * The object owns the face and must be destroyed before the FreeType library that opened it.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace engine {

std::unique_ptr<Font> Font::Open(FT_LibraryRec_* library, const std::filesystem::path& path,
                                 std::string name) {
    FT_Face face = nullptr;
    // A file that does not open gives null without a message here, and FontCache then tries its
    // next folder.
    if (library == nullptr || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        std::string message = path.string();
        message += " is not a scalable font";
        Log::Error("Font", message);
        FT_Done_Face(face);
        return nullptr;
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    return std::unique_ptr<Font>(new Font(face, path, std::move(name)));
}

Font::Font(FT_FaceRec_* face, std::filesystem::path path, std::string name)
    : face(face), path(std::move(path)), name(std::move(name)) {}

Font::~Font() {
    FT_Done_Face(face);
}

float Font::Scale(float size) const {
    // Open refuses a face with zero units per em, so the divisor is not zero. At size 16 with 2048
    // units per em, 1024 units become 8.
    return size / static_cast<float>(face->units_per_EM);
}

Font::LineMetrics Font::Metrics(float size) const {
    const float scale = Scale(size);
    return {static_cast<float>(face->ascender) * scale, static_cast<float>(face->descender) * scale,
            static_cast<float>(face->height) * scale};
}

unsigned Font::GlyphIndex(char32_t codepoint) {
    auto found = glyphIndices.find(codepoint);
    if (found != glyphIndices.end()) {
        return found->second;
    }
    const unsigned index = FT_Get_Char_Index(face, codepoint);
    glyphIndices.emplace(codepoint, index);
    return index;
}

float Font::Advance(char32_t codepoint, float size) {
    // Sizes are told apart by exact bits: size 1.0 with code point 0x41 gives the key
    // 0x3F80000000000041.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(size)) << 32) | codepoint;
    auto found = advances.find(key);
    if (found != advances.end()) {
        return found->second;
    }
    FT_Fixed units = 0;
    float advance = 0;
    // Unscaled font units, so the figure is exact at any size and free of hinting.
    if (FT_Get_Advance(face, GlyphIndex(codepoint), FT_LOAD_NO_SCALE, &units) == 0) {
        advance = static_cast<float>(units) * Scale(size);
    }
    // A failed query is stored as 0 too, so it is not repeated.
    advances.emplace(key, advance);
    return advance;
}

bool Font::HasKerning() const {
    return FT_HAS_KERNING(face);
}

float Font::Kerning(char32_t left, char32_t right, float size) {
    if (!FT_HAS_KERNING(face)) {
        return 0;
    }
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, GlyphIndex(left), GlyphIndex(right), FT_KERNING_UNSCALED, &delta) !=
        0) {
        return 0;
    }
    return static_cast<float>(delta.x) * Scale(size);
}

std::optional<Font::GlyphBitmap> Font::Rasterize(char32_t codepoint, float pixelSize) {
    // The negated test also turns away NaN. FreeType takes sizes in 64ths of a point, and at 72
    // dpi a point is a pixel, so 12.5 pixels are passed as 800.
    if (!(pixelSize > 0) ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.0f)), 72,
                         72) != 0 ||
        FT_Load_Glyph(face, GlyphIndex(codepoint), FT_LOAD_RENDER) != 0) {
        return std::nullopt;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copy below expects one byte per pixel and the top row first; a negative pitch means the
    // rows are stored bottom-up.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.pitch < 0) {
        return std::nullopt;
    }
    // The next glyph load overwrites the face's slot, so the pixels are copied out.
    GlyphBitmap out;
    out.width = static_cast<int>(bitmap.width);
    out.rows = static_cast<int>(bitmap.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.rows));
    // Rows are copied one by one because the pitch can exceed the width, and the padding bytes
    // must not end up in the tightly packed result.
    for (int row = 0; row < out.rows; ++row) {
        const unsigned char* source =
            bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(row) * out.width, source,
                    static_cast<std::size_t>(out.width));
    }
    return out;
}

} // namespace engine
