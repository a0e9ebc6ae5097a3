#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace engine {

// One scalable font face. Metrics come from the font's own units scaled to the requested size, so
// they do not depend on the screen: layout measured headless and windowed is the same.
class Font {
public:
    // Vertical metrics at a size: the ascender is above the baseline (positive), the descender
    // below it (negative); lineHeight is the baseline-to-baseline distance the font asks for.
    struct LineMetrics {
        float ascender = 0, descender = 0, lineHeight = 0;
    };
    // A glyph as coverage pixels (one byte each, rows top to bottom) at a pixel size; left/top
    // place the bitmap relative to the pen position on the baseline (top is upwards).
    struct GlyphBitmap {
        int width = 0, rows = 0, left = 0, top = 0;
        std::vector<std::uint8_t> pixels;
    };

    // Null (logged) when the file does not open as a scalable face.
    static std::unique_ptr<Font> Open(FT_LibraryRec_* library, const std::filesystem::path& path,
                                      std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return name; }
    const std::filesystem::path& Path() const { return path; }
    LineMetrics Metrics(float size) const;
    // The pen advance of a code point (the font's missing-glyph box for one it lacks), cached per
    // size and code point.
    float Advance(char32_t codepoint, float size);
    // The kerning adjustment between two code points (0 when the font has no kerning table).
    float Kerning(char32_t left, char32_t right, float size);
    bool HasKerning() const;

    // For renderers: the glyph rendered at `pixelSize` (nullopt when FreeType fails).
    std::optional<GlyphBitmap> Rasterize(char32_t codepoint, float pixelSize);

private:
    Font(FT_FaceRec_* face, std::filesystem::path path, std::string name);
    unsigned GlyphIndex(char32_t codepoint);
    float Scale(float size) const;

    FT_FaceRec_* face;
    std::filesystem::path path;
    std::string name;
    std::unordered_map<char32_t, unsigned> glyphIndices;
    // Key: the size's bit pattern in the high half, the code point in the low half.
    std::unordered_map<std::uint64_t, float> advances;
};

} // namespace engine
