#pragma once

#include "engine/render/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Color.h"
#include "engine/ui/UISystem.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class GameObject;
class Graphic;
class Image;
class MeshGraphic;
class SpriteCache;
struct SpriteBitmap;
class Text;
class TextCache;

// Draws the UI with an SDL renderer (a window's, or a software one on an offscreen surface): the
// canvas letterboxed in the output, graphics in draw-list order, scroll views clipped. Images
// draw their named sprite (see SpriteGenerator) or a picture file, tinted by their colour and
// faded by their alpha; texts draw their laid-out lines with SDL_ttf; mesh graphics draw their
// triangles. A pressed button's target graphic draws darker.
//
// Sprite names ending in ".png", ".jpg" or ".jpeg" are picture files: absolute paths as they are,
// relative ones inside the content folder (the engine's Resources service).
class SdlRenderer final : public Renderer {
public:
    // `renderer` is not owned and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // For a software renderer: the surface it draws into (asked for each frame, as a window's
    // changes when it is resized). Blended fills then go straight to it, several times faster.
    void SetSoftwareSurface(std::function<SDL_Surface*()> surface);
    // For a picture drawn once (a screenshot): sprites are made at their exact size at once
    // instead of after they have held still for a few frames.
    void SetStillPicture(bool still);

    // Draw, then Present.
    void Render(Engine& engine) override;
    // Draws the frame into the output without showing it (layout must be done).
    void Draw(Engine& engine);
    void Present();
    // Draws and presents only when the frame would look different from the last one drawn (or
    // when forced, e.g. after the window was uncovered): an idle screen costs a walk of its draw
    // list instead of a full redraw. True when it drew.
    bool RenderChanged(Engine& engine, bool force = false);
    std::int64_t FrameCount() const override { return frames; }

    // The letterbox for the renderer's current output size.
    Letterbox CurrentLetterbox() const;

    // The colour of the bars around the canvas.
    Color barColor = Color::FromHex("#12301F");
    // Pressed buttons' graphics are multiplied by this.
    float pressedShade = 0.8f;

    struct Stats {
        std::size_t items = 0;     // graphics in the draw list
        std::size_t drawCalls = 0; // SDL draw calls
        std::size_t spriteTextures = 0, textTextures = 0, textureBytes = 0;
    };
    const Stats& LastFrame() const { return stats; }

private:
    struct Affine;
    struct Paint;
    // A draw-list item with what drawing it needs, worked out once per frame.
    struct Prepared;
    void DrawImage(Image& image, const Prepared& item);
    void DrawText(Text& text, const Prepared& item);
    void DrawMesh(MeshGraphic& mesh, const Prepared& item);
    // One textured (or, without a texture, filled) piece in the graphic's local space.
    void DrawPiece(SDL_Texture* texture, float srcX, float srcY, float srcW, float srcH,
                   int textureW, int textureH, const Rect& local, const Affine& affine,
                   const Paint& paint);
    // A nine-slice edge straight into the software surface, a line of fills across its
    // profile: a stretched one-pixel strip is the software renderer's slowest copy.
    // `alongX`: the edge runs left to right (its profile changes from row to row).
    void DrawEdge(const SpriteBitmap& bitmap, int profileAt, float srcStart, float srcLength,
                  bool alongX, const Rect& local, const Affine& affine, const Paint& paint);
    bool ApplyClip(const std::optional<Rect>& clip);
    void FillRect(float left, float top, float right, float bottom, const Paint& paint);
    // Where an opaque graphic certainly paints over everything (output pixels).
    void AddCovers(const Prepared& item);
    // Whether the item is an opaque plain rectangle over the whole canvas (a background).
    bool CoversViewport(const Prepared& item) const;
    // Fills the output with the bar colour, or only the bars when `coveredByFirst`.
    void Clear(bool coveredByFirst);
    void CollectPressed(Engine& engine);
    // The fade of the groups on the object and above it, worked out once per object a frame.
    float FadeOf(const GameObject& object);
    // The letterbox, the pressed buttons and the draw list for this frame.
    std::vector<Prepared> BeginFrame(Engine& engine);
    void DrawItems(const std::vector<Prepared>& items);
    // A hash of everything the items would put on screen at the current output size.
    std::uint64_t Signature(const std::vector<Prepared>& items);

    SDL_Renderer* renderer;
    std::unique_ptr<SpriteCache> sprites;
    std::unique_ptr<TextCache> texts;
    Letterbox letterbox;
    struct Cover {
        float left, top, right, bottom;
    };
    std::vector<Cover> covers; // the next graphic's opaque areas
    std::function<SDL_Surface*()> softwareSurface;
    SDL_Surface* surface = nullptr; // this frame's software surface
    int clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    std::unordered_set<const Graphic*> pressed;
    std::unordered_map<const GameObject*, float> fades; // this frame's
    std::unordered_set<std::string> unknownSprites;
    std::string contentDir;
    Stats stats;
    std::int64_t frames = 0;
    std::uint64_t lastSignature = 0;
};

} // namespace engine
