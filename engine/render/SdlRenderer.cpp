/*
 * Draws the engine's UI draw list through an SDL renderer, with a faster path that writes straight
 * into a software surface when one is provided. BeginFrame refreshes the letterbox, the pressed
 * graphics and the fades, and turns the list into prepared items; Signature hashes them so that
 * RenderChanged can skip a frame that would look the same; DrawItems clears, clips and draws them
 * in list order. Images and text lines end in DrawPiece, soft nine-slice edges may go to DrawEdge,
 * and meshes go to SDL directly. The letterbox, clip bounds, covers and surface are members set
 * before each graphic is drawn, and the drawing methods rely on them.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/PointerInput.h"
#include "engine/platform/Resources.h"
#include "engine/render/SoftwareBlend.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshGraphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view Tag = "Render";

// Clamps before scaling, so a colour above 1 stays at 255 instead of wrapping round; 0.5 gives
// 127.5, which rounds to 128.
std::uint8_t Byte(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

// Matches endings written wholly in lower or wholly in upper case. DrawImage asks only after the
// sprite generator has not recognised the name.
bool IsPictureName(std::string_view name) {
    for (std::string_view ending : {".png", ".jpg", ".jpeg", ".PNG", ".JPG", ".JPEG"}) {
        if (name.ends_with(ending)) {
            return true;
        }
    }
    return false;
}

// Visits parents before children and leaves out the whole subtree below an object that is inactive
// or about to be destroyed.
void ForEachActive(GameObject& object, const auto& visit) {
    if (!object.ActiveInHierarchy() || object.IsMarkedForDestroy()) {
        return;
    }
    visit(object);
    for (std::size_t i = 0; i < object.ChildCount(); ++i) {
        ForEachActive(object.Child(i), visit);
    }
}

} // namespace

// Local space (pivot origin, y up) to output pixels.
struct SdlRenderer::Affine {
    // The output position of the local origin, and how far one local unit along x and along y
    // moves in output pixels. With origin (100, 200), ex (2, 0) and ey (0, -2), local (10, 5)
    // lands on (120, 190).
    Vector2 origin, ex, ey;

    Vector2 operator()(Vector2 local) const { return origin + ex * local.x + ey * local.y; }
    // No rotation and no mirroring: pieces can be drawn as plain rectangles.
    bool AxisAligned() const {
        // Output y grows downwards while local y grows upwards, so an upright object has a
        // negative ey.y. The sign tests also turn away an object scaled to nothing.
        return std::abs(ex.y) < 1e-4f && std::abs(ey.x) < 1e-4f && ex.x > 0 && ey.y < 0;
    }
    float PixelsPerUnitX() const { return ex.Length(); }
    float PixelsPerUnitY() const { return ey.Length(); }

    static Affine Of(const RectTransform& rect, const Letterbox& box) {
        // Sends three points through the whole chain of transforms and subtracts, so parent
        // scales, rotations and the letterbox are included without handling any of them here.
        const Vector2 origin = box.ToOutput(rect.LocalToScreen({0, 0}));
        return {origin, box.ToOutput(rect.LocalToScreen({1, 0})) - origin,
                box.ToOutput(rect.LocalToScreen({0, 1})) - origin};
    }
};

// The colour a graphic draws with: its own (darkened when pressed) with its effective alpha, which
// is the colour's alpha times the fade of the groups above it. Sprite textures carry the colour
// with its alpha; only the fade modulates them (modulated copies are the slow ones).
struct SdlRenderer::Paint {
    // a is the complete alpha, for fills and meshes that have no texture. colorA and fade are its
    // two factors, kept apart because a tinted texture already holds the first.
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    std::uint8_t colorA = 255, fade = 255;

    static Paint Of(const Graphic& graphic, float fade, bool pressed, float shade) {
        Color color = graphic.GetColor();
        if (pressed) {
            color = {color.r * shade, color.g * shade, color.b * shade, color.a};
        }
        // A colour alpha of 0.5 under a fade of 0.5 gives a = 64, with colorA and fade both 128.
        // Pressing darkens the colour but leaves its alpha alone.
        const float alpha = std::clamp(color.a, 0.0f, 1.0f) * fade;
        return {Byte(color.r), Byte(color.g), Byte(color.b),
                Byte(alpha),   Byte(color.a), Byte(fade)};
    }
    // For textures that carry only the colour (text lines): the whole alpha is the fade.
    Paint Unfaded() const { return {r, g, b, a, 255, a}; }
    // Leaves the fade out, so a sprite that is fading keeps asking the cache for the same tint.
    SpriteCache::Tint Tint() const { return {r, g, b, colorA}; }
    // Packs red highest: 255, 128, 0 becomes 0xFF8000. Alpha is not part of it.
    std::uint32_t Rgb() const { return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b; }
    // Multiplies a vertex colour into the paint: 0.5 of a red of 200 is 100. Only alpha is
    // clamped, so the other channels must lie between 0 and 1.
    SDL_Color Times(const Color& c) const {
        return {static_cast<std::uint8_t>(std::lround(c.r * static_cast<float>(r))),
                static_cast<std::uint8_t>(std::lround(c.g * static_cast<float>(g))),
                static_cast<std::uint8_t>(std::lround(c.b * static_cast<float>(b))),
                static_cast<std::uint8_t>(
                    std::lround(std::clamp(c.a, 0.0f, 1.0f) * static_cast<float>(a)))};
    }
};

// What one frame needs to know about a graphic, worked out once so that the signature and the
// drawing use the same values. The item points at a live graphic, so a list of these must not be
// kept beyond its frame.
struct SdlRenderer::Prepared {
    UISystem::DrawItem item;
    Affine affine;
    Rect local;
    Paint paint;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer(renderer), sprites(std::make_unique<SpriteCache>(renderer)),
      texts(std::make_unique<TextCache>(renderer)) {
    letterbox = CurrentLetterbox();
}

// Defined here, where SpriteCache and TextCache are complete types, as their unique_ptr members
// need in order to delete them.
SdlRenderer::~SdlRenderer() = default;

// When SDL cannot tell the output size, the letterbox of the last good reading stays in use.
Letterbox SdlRenderer::CurrentLetterbox() const {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        return letterbox;
    }
    return Letterbox::Fit(width, height);
}

void SdlRenderer::Render(Engine& engine) {
    Draw(engine);
    Present();
}

// The provider is asked again at the start of each drawn frame, so it may return another surface
// after a resize. Without one, or when it returns null, drawing goes through SDL alone.
void SdlRenderer::SetSoftwareSurface(std::function<SDL_Surface*()> provider) {
    softwareSurface = std::move(provider);
}

void SdlRenderer::SetStillPicture(bool still) {
    sprites->SetExactSizes(still);
}

void SdlRenderer::Present() {
    SDL_RenderPresent(renderer);
}

// Gathers the target graphics of the buttons held down, which BeginFrame then darkens. It must run
// before the paints are made.
void SdlRenderer::CollectPressed(Engine& engine) {
    pressed.clear();
    const auto* input = engine.Services().Find<PointerInput>();
    if (input == nullptr || input->PressedCount() == 0) {
        return; // nothing can be held down
    }
    Scene* scenes[] = {engine.Scenes().ActiveScene(), &engine.Scenes().PersistentScene()};
    for (Scene* scene : scenes) {
        // There may be no active scene; the null test in the loop condition passes over it and
        // still reaches the persistent scene.
        for (std::size_t i = 0; scene != nullptr && i < scene->RootCount(); ++i) {
            ForEachActive(scene->Root(i), [this](GameObject& object) {
                for (Button* button : object.GetComponents<Button>()) {
                    if (button->IsPressed() && button->TargetGraphic() != nullptr) {
                        pressed.insert(button->TargetGraphic());
                    }
                }
            });
        }
    }
}

// Limits drawing to the clip within the canvas, or to the whole canvas without one, so graphics
// never spill onto the bars. False means that nothing would be visible and the caller must skip
// the item; the former clip is then still set.
bool SdlRenderer::ApplyClip(const std::optional<Rect>& clip) {
    const Letterbox::Viewport& view = letterbox.View();
    SDL_Rect area{view.x, view.y, view.width, view.height};
    if (clip) {
        if (clip->width < 0 || clip->height < 0) {
            return false;
        }
        const Rect px = letterbox.ToOutput(*clip);
        // Rounds outwards so that a partly covered pixel is kept: a clip from 10.3 to 20.2 becomes
        // 10 to 21.
        const int left = std::max(area.x, static_cast<int>(std::floor(px.x)));
        const int top = std::max(area.y, static_cast<int>(std::floor(px.y)));
        const int right = std::min(area.x + area.w, static_cast<int>(std::ceil(px.x + px.width)));
        const int bottom = std::min(area.y + area.h, static_cast<int>(std::ceil(px.y + px.height)));
        if (right <= left || bottom <= top) {
            return false;
        }
        area = {left, top, right - left, bottom - top};
    }
    SDL_RenderSetClipRect(renderer, &area);
    // FillRect and DrawEdge can write to the surface without going through SDL's clip, so they cut
    // against these bounds themselves.
    clipLeft = area.x;
    clipTop = area.y;
    clipRight = area.x + area.w;
    clipBottom = area.y + area.h;
    return true;
}

// The order matters: the affines need the new letterbox, and the paints need the new pressed set
// and an emptied fade cache.
std::vector<SdlRenderer::Prepared> SdlRenderer::BeginFrame(Engine& engine) {
    letterbox = CurrentLetterbox();
    if (const auto* resources = engine.Services().Find<Resources>()) {
        contentDir = resources->ContentDir().string();
    }
    CollectPressed(engine);
    // Fades are remembered by object address and hold for one frame only, as a group's alpha may
    // change and an address may be used again.
    fades.clear();
    std::vector<Prepared> prepared;
    for (const UISystem::DrawItem& item : UISystem::CollectDrawList(engine)) {
        Graphic& graphic = *item.graphic;
        RectTransform& rect = graphic.Rect();
        prepared.push_back({item, Affine::Of(rect, letterbox), rect.LocalRect(),
                            Paint::Of(graphic, FadeOf(graphic.GetGameObject()),
                                      pressed.contains(&graphic), pressedShade)});
    }
    return prepared;
}

// Multiplies the enabled groups on the object and on its ancestors: 0.5 inside 0.5 gives 0.25.
// Each result is remembered, so siblings do not climb the same parents again.
float SdlRenderer::FadeOf(const GameObject& object) {
    if (const auto found = fades.find(&object); found != fades.end()) {
        return found->second;
    }
    float fade = object.Parent() != nullptr ? FadeOf(*object.Parent()) : 1.0f;
    // Once an ancestor is fully faded nothing below can bring it back, so the search for groups is
    // skipped.
    if (fade > 0) {
        for (const FadingGroup* group : object.GetComponents<FadingGroup>()) {
            if (group->Enabled()) {
                fade *= std::clamp(group->alpha, 0.0f, 1.0f);
            }
        }
    }
    fades.emplace(&object, fade);
    return fade;
}

void SdlRenderer::Draw(Engine& engine) {
    const std::vector<Prepared> items = BeginFrame(engine);
    // Recorded here too, so that a later RenderChanged compares against what was really drawn
    // last.
    lastSignature = Signature(items);
    DrawItems(items);
}

// Draws and presents only if the signature differs from the last drawn one, and tells whether it
// did. The first frame is always drawn; force is needed when the picture is the same but its
// pixels were lost.
bool SdlRenderer::RenderChanged(Engine& engine, bool force) {
    const std::vector<Prepared> items = BeginFrame(engine);
    const std::uint64_t signature = Signature(items);
    if (!force && frames > 0 && signature == lastSignature) {
        return false;
    }
    lastSignature = signature;
    DrawItems(items);
    Present();
    return true;
}

// Folds the bytes in one at a time, an exclusive or followed by a multiplication, so the order of
// the items counts as well as their contents.
std::uint64_t SdlRenderer::Signature(const std::vector<Prepared>& items) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    const auto mix = [&hash](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash = (hash ^ bytes[i]) * 0x100000001b3u;
        }
    };
    // Hashes the raw bytes of a value, so types passed here should have no padding: stray padding
    // bytes could make equal frames look different.
    const auto value = [&mix](const auto& v) { mix(&v, sizeof v); };
    const auto text = [&](const std::string& s) {
        // The length goes in first, so that "ab" followed by "c" does not hash the same as "a"
        // followed by "bc".
        value(s.size());
        mix(s.data(), s.size());
    };
    value(letterbox.OutputWidth());
    value(letterbox.OutputHeight());
    value(barColor);
    value(items.size());
    for (const Prepared& prepared : items) {
        const UISystem::DrawItem& item = prepared.item;
        Graphic& graphic = *item.graphic;
        value(item.graphic);
        value(prepared.paint);
        value(prepared.affine);
        value(prepared.local);
        value(item.clip.has_value());
        if (item.clip) {
            value(*item.clip);
        }
        // Whatever a drawing method reads from its graphic has to be mixed in here or be part of
        // the prepared item. Otherwise a change to it alone would leave the old picture on screen.
        if (auto* image = dynamic_cast<Image*>(&graphic)) {
            text(image->sprite);
            value(image->fillAmount);
            value(image->preserveAspect);
        } else if (auto* label = dynamic_cast<Text*>(&graphic)) {
            value(label->GetFont());
            value(label->fontSize);
            for (const Text::Line& line : label->Lines()) {
                text(line.text);
                value(line.baselineLocal);
            }
        } else if (auto* mesh = dynamic_cast<MeshGraphic*>(&graphic)) {
            const MeshGraphic::Mesh& triangles = mesh->GetMesh();
            mix(triangles.vertices.data(), triangles.vertices.size() * sizeof(MeshGraphic::Vertex));
            mix(triangles.indices.data(), triangles.indices.size() * sizeof(std::uint32_t));
        }
    }
    return hash;
}

// Draws the items back to front in list order. The surface is fetched once and the statistics
// start from zero; the sprite and text caches are told of the frame's end only after the last item
// has used their textures.
void SdlRenderer::DrawItems(const std::vector<Prepared>& items) {
    stats = {};
    surface = softwareSurface ? softwareSurface() : nullptr;
    stats.items = items.size();
    Clear(!items.empty() && CoversViewport(items.front()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const UISystem::DrawItem& item = items[i].item;
        if (!ApplyClip(item.clip)) {
            continue;
        }
        // Fills hidden under the next graphic (a card's shadow under its face) are skipped.
        covers.clear();
        // Only the very next item is looked at, and only under an equal clip. With a different
        // clip it might not be drawn over the area that was skipped on its account.
        if (i + 1 < items.size() && items[i + 1].item.clip == item.clip) {
            AddCovers(items[i + 1]);
        }
        Graphic& graphic = *item.graphic;
        if (items[i].paint.a == 0) {
            continue;
        }
        if (auto* image = dynamic_cast<Image*>(&graphic)) {
            DrawImage(*image, items[i]);
        } else if (auto* text = dynamic_cast<Text*>(&graphic)) {
            DrawText(*text, items[i]);
        } else if (auto* mesh = dynamic_cast<MeshGraphic*>(&graphic)) {
            DrawMesh(*mesh, items[i]);
        }
    }
    // SDL keeps a clip until it is changed, so the last item's would otherwise limit whatever is
    // drawn next.
    SDL_RenderSetClipRect(renderer, nullptr);
    sprites->EndFrame();
    texts->EndFrame();
    stats.spriteTextures = sprites->Count();
    stats.textTextures = texts->Count();
    stats.textureBytes = sprites->Bytes() + texts->Bytes();
    ++frames;
}

// True when the first item is a plain, opaque, unclipped image that fills the canvas, in which
// case Clear need not paint beneath it. Anything uncertain answers false, which costs only a full
// clear.
bool SdlRenderer::CoversViewport(const Prepared& prepared) const {
    const UISystem::DrawItem& item = prepared.item;
    const auto* image = dynamic_cast<const Image*>(item.graphic);
    if (image == nullptr || !image->sprite.empty() || item.clip || image->fillAmount < 1 ||
        prepared.paint.a < 255 || pressed.contains(image)) {
        return false;
    }
    const Affine& affine = prepared.affine;
    if (!affine.AxisAligned()) {
        return false;
    }
    const Rect& local = prepared.local;
    const Vector2 topLeft = affine({local.x, local.y + local.height});
    const Vector2 bottomRight = affine({local.x + local.width, local.y});
    const Letterbox::Viewport& view = letterbox.View();
    // Rounds the edges as DrawPiece does, so the answer agrees with the pixels that get filled.
    return std::round(topLeft.x) <= static_cast<float>(view.x) &&
           std::round(topLeft.y) <= static_cast<float>(view.y) &&
           std::round(bottomRight.x) >= static_cast<float>(view.x + view.width) &&
           std::round(bottomRight.y) >= static_cast<float>(view.y + view.height);
}

void SdlRenderer::Clear(bool coveredByFirst) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Byte(barColor.r), Byte(barColor.g), Byte(barColor.b), 255);
    ++stats.drawCalls;
    if (!coveredByFirst) {
        SDL_RenderClear(renderer);
        return;
    }
    // Only the bars; the first graphic paints the whole canvas anyway.
    const Letterbox::Viewport& view = letterbox.View();
    const int width = letterbox.OutputWidth(), height = letterbox.OutputHeight();
    // The side bars take the full height and the others only the canvas width, so none overlap.
    // For a canvas of 1080 by 1920 at y 240 in an output of 1080 by 2400, the sides have no width
    // and are skipped, and the bottom bar is 2400 - 240 - 1920 = 240 high.
    const SDL_Rect bars[4] = {
        {0, 0, view.x, height},
        {view.x + view.width, 0, width - view.x - view.width, height},
        {view.x, 0, view.width, view.y},
        {view.x, view.y + view.height, view.width, height - view.y - view.height}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderFillRect(renderer, &bar);
        }
    }
}

// Records the areas that the given item will paint fully opaque. A partly filled or translucent
// image, a sprite without solid centre and edges, or a turned one adds nothing, since what lies
// beneath could show through.
void SdlRenderer::AddCovers(const Prepared& prepared) {
    const auto* image = dynamic_cast<const Image*>(prepared.item.graphic);
    if (image == nullptr || image->fillAmount < 1 || prepared.paint.a < 255) {
        return;
    }
    float corner = 0;
    if (!image->sprite.empty()) {
        const auto layout = SpriteGenerator::LayoutOf(image->sprite);
        if (!layout || !layout->solidCentre || !layout->solidEdges || layout->outset > 0) {
            return;
        }
        corner = layout->corner;
    }
    const Affine& affine = prepared.affine;
    if (!affine.AxisAligned()) {
        return;
    }
    const Rect& local = prepared.local;
    const Vector2 topLeft = affine({local.x, local.y + local.height});
    const Vector2 bottomRight = affine({local.x + local.width, local.y});
    // Rounded corners leave a cross of solid colour: a band across and a band down.
    const float cx = std::ceil(corner * affine.PixelsPerUnitX());
    // Rounded up so that the bands stay clear of the curved corners, where the picture below is
    // still visible.
    const float cy = std::ceil(corner * affine.PixelsPerUnitY());
    const float left = std::round(topLeft.x), top = std::round(topLeft.y);
    const float right = std::round(bottomRight.x), bottom = std::round(bottomRight.y);
    // A face of 300 by 100 pixels at the origin with corners of 20 gives one band from (0, 20) to
    // (300, 80) and one from (20, 0) to (280, 100).
    covers.push_back({left, top + cy, right, bottom - cy});
    covers.push_back({left + cx, top, right - cx, bottom});
}

// Fills a rectangle whose edges DrawPiece has already rounded to whole pixels. It is dropped if a
// single cover contains it entirely; one that needs both bands together is still drawn.
void SdlRenderer::FillRect(float left, float top, float right, float bottom, const Paint& paint) {
    for (const Cover& cover : covers) {
        if (left >= cover.left && right <= cover.right && top >= cover.top &&
            bottom <= cover.bottom) {
            return;
        }
    }
    if (surface != nullptr) {
        const int x0 = std::max(clipLeft, static_cast<int>(left));
        const int y0 = std::max(clipTop, static_cast<int>(top));
        const int x1 = std::min(clipRight, static_cast<int>(right));
        const int y1 = std::min(clipBottom, static_cast<int>(bottom));
        SDL_RenderFlush(renderer); // what is queued lands first
        // A false result means the surface was not filled this way, and the SDL call below does
        // the work instead.
        if (SoftwareBlend::FillRect(surface, {x0, y0, x1 - x0, y1 - y0}, paint.r, paint.g, paint.b,
                                    paint.a)) {
            return;
        }
    }
    const SDL_FRect dst{left, top, right - left, bottom - top};
    // An opaque fill simply replaces the pixels, which gives the same picture as blending without
    // reading what is there.
    SDL_SetRenderDrawBlendMode(renderer, paint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, paint.r, paint.g, paint.b, paint.a);
    SDL_RenderFillRectF(renderer, &dst);
}

// Draws one rectangle of a graphic, given in local units, from a part of a texture given in
// texture pixels. Without a texture it is filled with the paint's colour and whole alpha; with
// one, only the fade is applied. Upright pieces become rectangle copies and the others two
// triangles.
void SdlRenderer::DrawPiece(SDL_Texture* texture, float srcX, float srcY, float srcW, float srcH,
                            int textureW, int textureH, const Rect& local, const Affine& affine,
                            const Paint& paint) {
    if (local.width <= 0 || local.height <= 0) {
        return;
    }
    ++stats.drawCalls;
    if (affine.AxisAligned()) {
        // Edges rounded one by one, so pieces that share an edge meet without a seam.
        const Vector2 topLeft = affine({local.x, local.y + local.height});
        const Vector2 bottomRight = affine({local.x + local.width, local.y});
        // Pieces from 0 to 10.4 and from 10.4 to 20.8 become 0 to 10 and 10 to 21. Rounding their
        // widths instead could leave a gap or an overlap.
        const float left = std::round(topLeft.x), top = std::round(topLeft.y);
        const float right = std::round(bottomRight.x), bottom = std::round(bottomRight.y);
        if (right <= left || bottom <= top) {
            return;
        }
        if (texture == nullptr) {
            FillRect(left, top, right, bottom, paint);
            return;
        }
        SDL_FRect dst{left, top, right - left, bottom - top};
        // Within a pixel of the source's size, copy it pixel for pixel: a scaled copy costs the
        // software renderer several times more and looks no better.
        if (std::abs(dst.w - std::round(srcW)) <= 1.01f &&
            std::abs(dst.h - std::round(srcH)) <= 1.01f) {
            // The left and top edges stay put, so a source 64 wide meant for 63 pixels reaches one
            // pixel further right.
            dst.w = std::round(srcW);
            dst.h = std::round(srcH);
        }
        // A piece cropped at the fill edge can shrink to under half a source pixel, so the size is
        // kept at one or more.
        const SDL_Rect src{static_cast<int>(std::lround(srcX)), static_cast<int>(std::lround(srcY)),
                           std::max(1, static_cast<int>(std::lround(srcW))),
                           std::max(1, static_cast<int>(std::lround(srcH)))};
        // The texture carries its tint; only a fade modulates it.
        SDL_SetTextureAlphaMod(texture, paint.fade);
        SDL_RenderCopyF(renderer, texture, &src, &dst);
        return;
    }
    // SDL_RenderGeometry takes its modulation from the vertices and ignores the texture's own, so
    // the fade travels in the vertex colour. White leaves the tint in the texture as it is.
    const SDL_Color color = texture != nullptr ? SDL_Color{255, 255, 255, paint.fade}
                                               : SDL_Color{paint.r, paint.g, paint.b, paint.a};
    // Clockwise from the top left, in the same order as the texture coordinates below; changing
    // one without the other would twist the picture.
    const Vector2 corners[4] = {affine({local.x, local.y + local.height}),
                                affine({local.x + local.width, local.y + local.height}),
                                affine({local.x + local.width, local.y}),
                                affine({local.x, local.y})};
    // Fills without a texture pass a size of 0, and this keeps the division below defined.
    const float tw = textureW > 0 ? static_cast<float>(textureW) : 1;
    const float th = textureH > 0 ? static_cast<float>(textureH) : 1;
    const float u0 = srcX / tw, v0 = srcY / th, u1 = (srcX + srcW) / tw, v1 = (srcY + srcH) / th;
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {{corners[i].x, corners[i].y}, color, uv[i]};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
}

// Chooses how to draw by the sprite name: an empty one is a plain rectangle, a generated one is
// nine-sliced or stretched by its layout, and a picture file is loaded. fillAmount cuts the result
// off from the right in each case.
void SdlRenderer::DrawImage(Image& image, const Prepared& prepared) {
    const Rect& local = prepared.local;
    if (local.width <= 0 || local.height <= 0) {
        return;
    }
    const Affine& affine = prepared.affine;
    const Paint& paint = prepared.paint;
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0) {
        return;
    }
    const float fillRight = local.x + local.width * fill;
    // Crops a piece at the fill edge, cutting its source in proportion.
    const auto crop = [&](float& sw, Rect& area) {
        if (area.x >= fillRight) {
            return false;
        }
        if (area.x + area.width > fillRight) {
            // With the fill ending at -20, a piece from -30 to 0 keeps 10 of its 30 units, so a
            // source width of 48 becomes 16. Cutting both alike keeps the picture from being
            // squeezed.
            const float kept = (fillRight - area.x) / area.width;
            sw *= kept;
            area.width = fillRight - area.x;
        }
        return true;
    };
    const auto piece = [&](SDL_Texture* texture, float sx, float sy, float sw, float sh, int tw,
                           int th, Rect area) {
        if (crop(sw, area)) {
            DrawPiece(texture, sx, sy, sw, sh, tw, th, area, affine, paint);
        }
    };

    const std::string& name = image.sprite;
    if (name.empty()) {
        piece(nullptr, 0, 0, 0, 0, 0, 0, local);
        return;
    }
    const SpriteCache::Texture* sprite = nullptr;
    const auto layout = SpriteGenerator::LayoutOf(name);
    if (layout && layout->kind == SpriteLayout::Kind::NineSlice) {
        sprite = sprites->NineSlice(name, letterbox.Scale(), paint.Tint());
    } else if (layout) {
        Rect shown = local;
        if (image.preserveAspect) {
            // The largest size of the sprite's shape that fits, centred: an aspect of 1 in a
            // rectangle of 200 by 100 gives 100 by 100, moved 50 to the right.
            const float fit = std::min(local.width, local.height * layout->aspect);
            shown = {local.x + (local.width - fit) / 2,
                     local.y + (local.height - fit / layout->aspect) / 2, fit,
                     fit / layout->aspect};
        }
        // Asks for the sprite at the size it has on screen, so object scales count as well as the
        // canvas scale.
        const int w = static_cast<int>(std::ceil(shown.width * affine.PixelsPerUnitX()));
        const int h = static_cast<int>(std::ceil(shown.height * affine.PixelsPerUnitY()));
        if ((sprite = sprites->Stretch(name, w, h, paint.Tint())) != nullptr) {
            piece(sprite->texture, 0, 0, static_cast<float>(sprite->width),
                  static_cast<float>(sprite->height), sprite->width, sprite->height, shown);
        }
        return;
    } else if (IsPictureName(name)) {
        std::filesystem::path file(name);
        // A relative name is looked up in the content directory, while an absolute path is used as
        // it stands.
        if (file.is_relative() && !contentDir.empty()) {
            file = std::filesystem::path(contentDir) / file;
        }
        if ((sprite = sprites->Picture(file, paint.Tint())) != nullptr) {
            Rect shown = local;
            const float aspect = sprite->layout.aspect;
            if (image.preserveAspect && aspect > 0) {
                const float fit = std::min(local.width, local.height * aspect);
                shown = {local.x + (local.width - fit) / 2,
                         local.y + (local.height - fit / aspect) / 2, fit, fit / aspect};
            }
            piece(sprite->texture, 0, 0, static_cast<float>(sprite->width),
                  static_cast<float>(sprite->height), sprite->width, sprite->height, shown);
        }
        return;
    }
    if (sprite == nullptr) {
        // Also reached when a known nine-slice could not be made, which is why the layout is
        // tested. The set lets each unknown name be logged once rather than on every frame.
        if (!layout && unknownSprites.insert(name).second) {
            Log::Warning(Tag, "unknown sprite '" + name + "', drawn as a plain rectangle");
        }
        piece(nullptr, 0, 0, 0, 0, 0, 0, local);
        return;
    }

    // Nine-slice: corners at their own size (scaled with the object), edges and centre stretched.
    const float scale = letterbox.Scale();
    // The corner's size in texture pixels. The sprite was made for the canvas scale, so dividing
    // by that scale gives local units again.
    const auto block = static_cast<float>(sprite->corner);
    const float outset = sprite->layout.outset;
    // The sprite reaches this far beyond the object's rectangle, so the grid grows by the outset
    // on all four sides.
    const float left = local.x - outset, right = local.x + local.width + outset;
    const float bottom = local.y - outset, top = local.y + local.height + outset;
    // A block of 24 at scale 2 is 12 units. In a width of 20 it is held to 10, so that the left
    // and right corners meet instead of crossing.
    const float cornerX = std::min(block / scale, (right - left) / 2);
    const float cornerY = std::min(block / scale, (top - bottom) / 2);
    const float xs[4] = {left, left + cornerX, right - cornerX, right};
    const float ys[4] = {top, top - cornerY, bottom + cornerY, bottom}; // top to bottom
    // The texture is a corner block, one middle pixel and another corner block along each axis:
    // with a block of 24 the cuts are at 0, 24, 25 and 49. The middle pixel is what gets
    // stretched.
    const float src[4] = {0, block, block + 1, 2 * block + 1};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const bool centre = row == 1 && column == 1;
            const bool edge = !centre && (row == 1 || column == 1);
            if (centre && sprite->layout.emptyCentre) {
                continue;
            }
            const Rect area{xs[column], ys[row + 1], xs[column + 1] - xs[column],
                            ys[row] - ys[row + 1]};
            // Areas of one solid colour are drawn without the texture, which lets FillRect skip
            // covered ones and use the surface.
            const bool solid =
                (centre && sprite->layout.solidCentre) || (edge && sprite->layout.solidEdges);
            // A soft edge can be written to the surface line by line if the sprite's bitmap is at
            // hand and the object is upright. Otherwise it is stretched from the texture like any
            // other piece.
            if (edge && !solid && surface != nullptr && sprite->bitmap != nullptr &&
                affine.AxisAligned()) {
                const bool alongX = column == 1;
                float sw = src[column + 1] - src[column];
                Rect cropped = area;
                if (crop(sw, cropped)) {
                    DrawEdge(*sprite->bitmap, static_cast<int>(block),
                             alongX ? src[row] : src[column], alongX ? src[row + 1] - src[row] : sw,
                             alongX, cropped, affine, paint);
                }
                continue;
            }
            piece(solid ? nullptr : sprite->texture, src[column], src[row],
                  src[column + 1] - src[column], src[row + 1] - src[row], sprite->width,
                  sprite->height, area);
        }
    }
}

// Draws a stretched edge whose colour changes only across it, so one line of the bitmap, taken at
// profileAt, is enough. Each sample becomes a run one pixel thick along the edge. The caller must
// have checked that there is a surface.
void SdlRenderer::DrawEdge(const SpriteBitmap& bitmap, int profileAt, float srcStart,
                           float srcLength, bool alongX, const Rect& local, const Affine& affine,
                           const Paint& paint) {
    if (local.width <= 0 || local.height <= 0 || bitmap.Empty()) {
        return;
    }
    const Vector2 topLeft = affine({local.x, local.y + local.height});
    const Vector2 bottomRight = affine({local.x + local.width, local.y});
    const int left = std::max(clipLeft, static_cast<int>(std::round(topLeft.x)));
    const int top = std::max(clipTop, static_cast<int>(std::round(topLeft.y)));
    const int right = std::min(clipRight, static_cast<int>(std::round(bottomRight.x)));
    const int bottom = std::min(clipBottom, static_cast<int>(std::round(bottomRight.y)));
    if (right <= left || bottom <= top) {
        return;
    }
    ++stats.drawCalls;
    SDL_RenderFlush(renderer); // what is queued lands first
    // Steps across the profile: rows of an edge along x, columns of one along y.
    const float fullStart = alongX ? std::round(topLeft.y) : std::round(topLeft.x);
    const float fullLength =
        alongX ? std::round(bottomRight.y) - fullStart : std::round(bottomRight.x) - fullStart;
    const int first = alongX ? top : left, last = alongX ? bottom : right;
    for (int at = first; at < last; ++at) {
        // Measures from the unclipped start, so clipping hides part of the profile without
        // shifting it. For 24 source pixels over 16 output pixels, the fifth line samples 4.5 / 16
        // * 24 = 6.75, which is pixel 6.
        const float t = (static_cast<float>(at) + 0.5f - fullStart) / std::max(1.0f, fullLength);
        const int sample = std::clamp(static_cast<int>(srcStart + t * srcLength), 0,
                                      (alongX ? bitmap.height : bitmap.width) - 1);
        const std::uint32_t pixel = alongX
                                        ? bitmap.At(std::min(profileAt, bitmap.width - 1), sample)
                                        : bitmap.At(sample, std::min(profileAt, bitmap.height - 1));
        // The product of two bytes, divided by 255 only at the end to keep its precision: 128 and
        // 128 give 16384, and (16384 + 127) / 255 is 64.
        const std::uint32_t alpha = (pixel >> 24) * paint.a;
        if (alpha < 255) {
            continue; // under half a step of alpha
        }
        // The lowest byte serves as the brightness for all three channels and scales the paint's
        // colour: 200 at a grey of 128 becomes 100.
        const std::uint32_t grey = pixel & 0xFF;
        const auto shade = [grey](std::uint8_t channel) {
            return static_cast<std::uint8_t>((channel * grey + 127) / 255);
        };
        const SDL_Rect line =
            alongX ? SDL_Rect{left, at, right - left, 1} : SDL_Rect{at, top, 1, bottom - top};
        SoftwareBlend::FillRect(surface, line, shade(paint.r), shade(paint.g), shade(paint.b),
                                static_cast<std::uint8_t>((alpha + 127) / 255));
    }
}

// Renders each line at its size in output pixels and lays the texture back over the matching local
// area, so text stays sharp at any canvas scale.
void SdlRenderer::DrawText(Text& text, const Prepared& prepared) {
    const Paint& paint = prepared.paint;
    Font* font = text.GetFont();
    if (font == nullptr || text.GetText().empty() || text.fontSize <= 0) {
        return;
    }
    const Affine& affine = prepared.affine;
    const float density = affine.PixelsPerUnitY(); // output pixels per local unit
    float wanted = text.fontSize * density;
    // Under a scale that is not the canvas's own (a pop-in, say), sizes go in steps of about
    // 9 % so an animation does not render every line on every frame.
    const float canvasScale = letterbox.Scale();
    if (std::abs(density - canvasScale) > canvasScale * 1e-3f) {
        // Rounds up to the next eighth of a doubling: 40 becomes about 41.5. Going up means the
        // texture is shrunk a little rather than enlarged.
        wanted = std::exp2(std::ceil(std::log2(wanted) * 8) / 8);
    }
    const float size = TextCache::RoundedSize(wanted);
    if (size < 1) {
        return;
    }
    // Uses the size really rendered, so rounding it does not change how large the text appears: a
    // font size of 20 rendered at 40 gives 0.5 units per pixel.
    const float unitsPerPixel = text.fontSize / size; // local units per texture pixel
    for (const Text::Line& line : text.Lines()) {
        // The colour is passed without alpha, so a label that fades asks for the same line
        // throughout.
        const TextCache::Line* rendered = texts->Get(font->Path(), size, line.text, paint.Rgb());
        if (rendered == nullptr) {
            continue;
        }
        // The rectangle starts at the texture's bottom, as local y grows upwards. An ascent of 30
        // in a height of 40 at 0.5 units per pixel puts it 5 units below the baseline.
        const Rect area{line.baselineLocal.x,
                        line.baselineLocal.y +
                            (rendered->ascent - static_cast<float>(rendered->height)) *
                                unitsPerPixel,
                        static_cast<float>(rendered->width) * unitsPerPixel,
                        static_cast<float>(rendered->height) * unitsPerPixel};
        DrawPiece(rendered->texture, 0, 0, static_cast<float>(rendered->width),
                  static_cast<float>(rendered->height), rendered->width, rendered->height, area,
                  affine, paint.Unfaded());
    }
}

// Moves the vertices to output pixels here and hands SDL one list of untextured triangles, so a
// mesh costs a single draw call and may be turned or mirrored.
void SdlRenderer::DrawMesh(MeshGraphic& graphic, const Prepared& prepared) {
    const Paint& paint = prepared.paint;
    const MeshGraphic::Mesh& mesh = graphic.GetMesh();
    if (mesh.vertices.empty() || mesh.indices.size() < 3) {
        return;
    }
    const Affine& affine = prepared.affine;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const MeshGraphic::Vertex& vertex : mesh.vertices) {
        const Vector2 at = affine(vertex.position);
        // No texture is bound, so the texture coordinates are left at zero.
        vertices.push_back({{at.x, at.y}, paint.Times(vertex.color), {0, 0}});
    }
    std::vector<int> indices;
    indices.reserve(mesh.indices.size());
    for (std::uint32_t index : mesh.indices) {
        if (index >= vertices.size()) {
            return; // a broken mesh draws nothing rather than reading past its vertices
        }
        indices.push_back(static_cast<int>(index));
    }
    // Drops a last, incomplete triangle, so 8 indices become 6.
    indices.resize(indices.size() / 3 * 3);
    ++stats.drawCalls;
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
}

} // namespace engine
