/*
 * Copies object trees with Instantiate and compares the copy with its template. The first test
 * builds a tile with an image, a text child, an inactive child and a component that cannot be
 * copied, then checks the copied values, the logged message and that later edits stay on the copy.
 * The second copies an inactive object with no parent given and expects an inactive copy among the
 * scene's roots.
 */
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

#include <gtest/gtest.h>

namespace {

// Records when it wakes; it cannot copy itself.
class Waker final : public engine::Component {
public:
    explicit Waker(int& awakened) : awakened(awakened) {}

protected:
    void Awake() override { ++awakened; }

private:
    // Refers to a counter local to the test. That local is declared after the scene and so is
    // destroyed before it; writing to it from a teardown hook would use a dead variable.
    int& awakened;
};

} // namespace

TEST(Instantiate, CopiesTheTreeWithItsCopyableComponents) {
    ui_test::UiScene scene;
    engine::GameObject& canvas = scene.MakeCanvas();
    engine::GameObject& tile = canvas.CreateChild("Tile");
    auto& image = tile.AddComponent<engine::Image>();
    image.sprite = "rounded-rect-24";
    image.color = engine::Color::FromHex("#F2705E");
    image.Rect().SetAnchoredPosition({10, 20});
    engine::GameObject& letter = tile.CreateChild("Letter");
    letter.AddComponent<engine::Text>().SetText("B");
    engine::GameObject& hidden = tile.CreateChild("Hidden");
    hidden.SetActive(false);
    int awakened = 0;
    tile.AddComponent<Waker>(awakened);
    // Empties the recent messages, so that the check on the last one below sees what Instantiate
    // logged and nothing from the setup.
    engine::Log::ClearRecent();

    engine::GameObject& copy = engine::GameObject::Instantiate(tile, &canvas);

    EXPECT_EQ(copy.Name(), "Tile");
    EXPECT_EQ(copy.Parent(), &canvas);
    ASSERT_EQ(copy.ChildCount(), 2u);
    EXPECT_EQ(copy.Child(0).GetComponent<engine::Text>()->GetText(), "B");
    EXPECT_FALSE(copy.Child(1).ActiveSelf());
    auto* copiedImage = copy.GetComponent<engine::Image>();
    ASSERT_NE(copiedImage, nullptr);
    // A different address shows that the copy has its own image and does not share the template's.
    EXPECT_NE(copiedImage, &image);
    EXPECT_EQ(copiedImage->sprite, "rounded-rect-24");
    EXPECT_EQ(copiedImage->color.r, image.color.r);
    EXPECT_EQ(copiedImage->Rect().anchoredPosition.x, 10);
    // The waker cannot copy itself: left out, and said so.
    EXPECT_EQ(copy.GetComponent<Waker>(), nullptr);
    // The one count comes from the template's own Waker. A second would mean that a Waker had been
    // made and woken for the copy.
    EXPECT_EQ(awakened, 1);
    ASSERT_FALSE(engine::Log::Recent().empty());
    EXPECT_NE(engine::Log::Recent().back().text.find("Cannot copy a Waker of Tile"),
              std::string::npos);

    // The copy is its own: changing it leaves the template alone.
    copiedImage->sprite = "circle";
    copy.Child(0).GetComponent<engine::Text>()->SetText("E");
    EXPECT_EQ(image.sprite, "rounded-rect-24");
    EXPECT_EQ(letter.GetComponent<engine::Text>()->GetText(), "B");
}

TEST(Instantiate, AnInactiveTemplateGivesAnInactiveCopyAtTheSceneRoot) {
    ui_test::UiScene scene;
    engine::GameObject& prototype = scene.Scene().CreateObject("Prototype");
    prototype.AddComponent<engine::RectTransform>();
    prototype.SetActive(false);
    engine::GameObject& copy = engine::GameObject::Instantiate(prototype, nullptr);
    EXPECT_EQ(copy.Parent(), nullptr);
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_NE(copy.GetComponent<engine::RectTransform>(), nullptr);
    // The prototype and its copy are the two roots, as this test makes no canvas.
    EXPECT_EQ(scene.Scene().RootCount(), 2u);
}
