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

// A full-height card with a heading; what the caller adds goes below it.
engine::GameObject& Panel(engine::GameObject& canvas, std::string name, std::string heading) {
    engine::GameObject& panel = UiFactory::Card(canvas, std::move(name));
    UiFactory::Stretch(panel, Margin, 120, Margin, 120);
    engine::Text& title = UiFactory::Label(panel, "Title", std::move(heading),
                                           UiFactory::HeadingSize, UiFactory::Ink, true);
    UiFactory::Place(title.GetGameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {0, -64}, {-96, 110});
    return panel;
}

engine::Button& BottomButton(engine::GameObject& panel, std::string name, std::string_view label,
                             UiFactory::ButtonStyle style, float fromBottom) {
    engine::Button& button = UiFactory::MakeButton(panel, std::move(name), label, style);
    UiFactory::Place(button.GetGameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, fromBottom},
                     {-2 * Margin, 150});
    return button;
}

// The yes or no panel: hidden until its answer is given; its close button goes to the menu.
engine::GameObject& ResultPanel(engine::GameObject& canvas, std::string name, std::string heading,
                                std::string body, engine::Handle<GDPR> page) {
    engine::GameObject& panel = Panel(canvas, std::move(name), std::move(heading));
    engine::Text& text =
        UiFactory::Label(panel, "Body", std::move(body), UiFactory::BodySize, UiFactory::Ink, false,
                         engine::Text::Alignment::TopCenter);
    UiFactory::Stretch(text.GetGameObject(), Margin, 240, Margin, 300);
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

} // namespace

void ConsentScene::Build(engine::Scene& scene, const ShellParts::Context& context) {
    ShellParts::AddServices(scene, context);
    ShellParts::AddScenesController(scene, context);

    engine::GameObject& canvas = UiFactory::RootCanvas(scene, scene.Name());
    engine::GameObject& main = Panel(canvas, "MainPanel", "Personalized ads");
    engine::Text& text = UiFactory::Label(main, "ConsentText", "", UiFactory::BodySize,
                                          UiFactory::Ink, false, engine::Text::Alignment::TopLeft);
    UiFactory::Stretch(text.GetGameObject(), Margin, 220, Margin, 520);

    engine::Button& privacy = UiFactory::MakeButton(
        main, "PrivacyLink", "Privacy policy", UiFactory::ButtonStyle::Link, UiFactory::BodySize);
    UiFactory::Place(privacy.GetGameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {0, 410},
                     {-2 * Margin, 90});
    engine::Button& yes = BottomButton(main, "ConsentYes", "Yes, I agree",
                                       UiFactory::ButtonStyle::Primary, 60 + 150 + 30);
    engine::Button& no =
        BottomButton(main, "ConsentNo", "No, thanks", UiFactory::ButtonStyle::Secondary, 60);

    engine::GameObject& page = scene.CreateObject("ConsentPage");
    GDPR& gdpr = page.AddComponentWith<GDPR>([&](GDPR& consent) {
        consent.mainPanel = &main;
        consent.text = &text;
    });
    const engine::Handle<GDPR> handle(&gdpr);
    engine::GameObject& yesPanel =
        ResultPanel(canvas, "YesPanel", "Thank you",
                    "You will see ads picked for your interests. You can change your choice in "
                    "the settings at any time.",
                    handle);
    engine::GameObject& noPanel =
        ResultPanel(canvas, "NoPanel", "No problem",
                    "You will see ads that are not personalized. You can change your choice in "
                    "the settings at any time.",
                    handle);
    gdpr.yesPanel = &yesPanel;
    gdpr.noPanel = &noPanel;

    yes.onClick.Add([handle] {
        if (handle) {
            handle->Yes();
            if (handle->yesPanel) {
                handle->yesPanel->SetActive(true);
            }
        }
    });
    no.onClick.Add([handle] {
        if (handle) {
            handle->No();
            if (handle->noPanel) {
                handle->noPanel->SetActive(true);
            }
        }
    });
    privacy.onClick.Add([handle] {
        if (handle) {
            handle->OpenPrivacyPolicy();
        }
    });
}
