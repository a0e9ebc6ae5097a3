/*
 * Builds the page that asks about personalized ads, wholly in code: a header, a main card with the
 * question, and two hidden result cards. A click on Yes or No goes to the GDPR component first and
 * then reveals the matching card, whose Close button calls the same component. That component is
 * given the main card, and the result cards need a handle to the component, so Build creates them
 * in that order.
 */
#include "app/ConsentScene.h"

#include "app/GDPR.h"
#include "app/UiFactory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using Larkspur::UiFactory;

namespace {

constexpr float Margin = 60;
constexpr float HeaderHeight = 200;

// The app's name over the page, so the first thing a new player sees is whose question it is.
void AddHeader(engine::GameObject& canvas) {
    engine::Text& name = UiFactory::Label(canvas, "AppName", "Glyph Garden", UiFactory::ButtonSize,
                                          UiFactory::Cream, true);
    UiFactory::Place(name.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {36, -62}, {-80, 80});
    // The leaf's place follows the measured name, so a longer or shorter name keeps it at the
    // left: a width of 400 puts it at x = -218.
    const float width = name.PreferredWidth();
    UiFactory::Icon(canvas, "AppLeaf", "leaf", UiFactory::SunYellow, {0.5f, 1},
                    {-width / 2 - 18, -102}, {72, 72});
}

// A card with a heading; what the caller adds goes below it.
engine::GameObject& Panel(engine::GameObject& canvas, std::string name, std::string heading,
                          float headingTop) {
    engine::GameObject& panel = UiFactory::Card(canvas, std::move(name));
    engine::Text& title = UiFactory::Label(panel, "Title", std::move(heading),
                                           UiFactory::HeadingSize, UiFactory::Ink, true);
    UiFactory::Place(title.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -headingTop},
                     {-96, 110});
    return panel;
}

engine::Button& BottomButton(engine::GameObject& panel, std::string name, std::string_view label,
                             UiFactory::ButtonStyle style, float fromBottom) {
    engine::Button& button = UiFactory::MakeButton(panel, std::move(name), label, style);
    // Anchored to both sides, so a width of -2 * Margin leaves 60 free left and right whatever the
    // card's width.
    UiFactory::Place(button.GetGameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, fromBottom},
                     {-2 * Margin, 150});
    return button;
}

// The yes or no panel: a card in the middle of the page, hidden until its answer is given; its
// close button goes to the menu.
engine::GameObject& ResultPanel(engine::GameObject& canvas, std::string name, std::string heading,
                                std::string body, std::string icon, engine::Handle<GDPR> page) {
    engine::GameObject& panel = Panel(canvas, std::move(name), std::move(heading), 120);
    UiFactory::Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {960, 760});
    // Centred on the card's top edge, so half of its 168, that is 84, hangs down into the card.
    // The heading at 120 clears it; the main card's 64 would not.
    engine::GameObject& badge = panel.CreateChild("Badge");
    UiFactory::Place(badge, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {168, 168});
    UiFactory::AddImage(badge, "circle", UiFactory::Hex(UiFactory::SunYellow));
    UiFactory::Icon(badge, "Icon", std::move(icon), UiFactory::DeepGreen, {0.5f, 0.5f}, {0, 0},
                    {96, 96});
    engine::Text& text =
        UiFactory::Label(panel, "Body", std::move(body), UiFactory::BodySize, UiFactory::Ink, false,
                         engine::Text::Alignment::TopCenter);
    text.lineSpacing = 1.1f;
    // Leaves 30 clear above and below: the heading ends at 120 + 110 = 230, and the button's top
    // is 60 + 150 = 210 from the bottom.
    UiFactory::Stretch(text.GetGameObject(), Margin, 260, Margin, 240);
    engine::Button& close =
        BottomButton(panel, "ConsentClose", "Close", UiFactory::ButtonStyle::Primary, Margin);
    close.onClick.Add([page] {
        if (page) {
            page->Close();
        }
    });
    panel.SetActive(false);
    return panel;
}

// Shows a result panel, fading it in.
void Reveal(engine::GameObject* panel) {
    if (panel != nullptr) {
        panel->SetActive(true);
        UiFactory::FadeIn(*panel);
    }
}

} // namespace

void ConsentScene::Build(engine::Scene& scene, const ShellParts::Context& context) {
    ShellParts::AddServices(scene, context);
    ShellParts::AddScenesController(scene, context);

    engine::GameObject& canvas = UiFactory::RootCanvas(scene, scene.Name());
    UiFactory::AddDawnGlow(canvas);
    AddHeader(canvas);
    engine::GameObject& main = Panel(canvas, "MainPanel", "Personalized ads", 64);
    // Starts HeaderHeight below the top, so the card does not cover the name and leaf.
    UiFactory::Stretch(main, Margin, HeaderHeight, Margin, Margin);
    engine::Text& text = UiFactory::Label(main, "ConsentText", "", UiFactory::BodySize,
                                          UiFactory::Ink, false, engine::Text::Alignment::TopLeft);
    text.lineSpacing = 1.08f;
    // Measured from the card's bottom, No fills 60 to 210, Yes 240 to 390 and the privacy link 400
    // to 490, and the text stops at 500. Changing one height or gap means shifting what lies above
    // it.
    UiFactory::Stretch(text.GetGameObject(), Margin, 210, Margin, 500);

    engine::Button& privacy = UiFactory::MakeButton(
        main, "PrivacyLink", "Privacy policy", UiFactory::ButtonStyle::Link, UiFactory::BodySize);
    UiFactory::Place(privacy.GetGameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 400},
                     {-2 * Margin, 90});
    // Underlined, as links are.
    if (engine::GameObject* label = privacy.GetGameObject().FindChild("Label")) {
        // Measured, so the line is as long as the words and not as wide as the button.
        const float width = label->GetComponent<engine::Text>()->PreferredWidth();
        engine::GameObject& line = privacy.GetGameObject().CreateChild("Underline");
        UiFactory::Place(line, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -28}, {width, 4});
        UiFactory::AddImage(line, "", UiFactory::Hex(UiFactory::DeepGreen));
    }
    engine::Button& yes = BottomButton(main, "ConsentYes", "Yes, I agree",
                                       UiFactory::ButtonStyle::Primary, Margin + 150 + 30);
    engine::Button& no =
        BottomButton(main, "ConsentNo", "No, thanks", UiFactory::ButtonStyle::Secondary, Margin);

    engine::GameObject& page = scene.CreateObject("ConsentPage");
    // The result cards cannot be set here yet, since their Close buttons need a handle to this
    // component.
    GDPR& gdpr = page.AddComponentWith<GDPR>([&](GDPR& consent) {
        consent.mainPanel = &main;
        consent.text = &text;
    });
    // Clicks come after Build has returned, so each closure keeps its own copy of the handle and
    // tests it before use, in case the page is gone.
    const engine::Handle<GDPR> handle(&gdpr);
    engine::GameObject& yesPanel =
        ResultPanel(canvas, "YesPanel", "Thank you",
                    "You will see ads picked for your interests. You can change your choice in "
                    "the settings at any time.",
                    "check", handle);
    engine::GameObject& noPanel =
        ResultPanel(canvas, "NoPanel", "No problem",
                    "You will see ads that are not personalized. You can change your choice in "
                    "the settings at any time.",
                    "leaf", handle);
    gdpr.yesPanel = &yesPanel;
    gdpr.noPanel = &noPanel;

    // The component gets the answer before the card appears.
    yes.onClick.Add([handle] {
        if (handle) {
            handle->Yes();
            Reveal(handle->yesPanel.Get());
        }
    });
    no.onClick.Add([handle] {
        if (handle) {
            handle->No();
            Reveal(handle->noPanel.Get());
        }
    });
    // Unlike the two answers, the link reveals no card.
    privacy.onClick.Add([handle] {
        if (handle) {
            handle->OpenPrivacyPolicy();
        }
    });
    UiFactory::AddCurtain(canvas);
}
