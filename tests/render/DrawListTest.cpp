#include <functional>
#include <string>
#include <vector>

#include "platform/engine/render/DrawList.h"
#include "platform/engine/ui/SliderWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "tests/render/RenderFixture.h"

// The window driver skips a frame whose signature equals the last drawn one, so every visible
// change must change the signature, and nothing else may.
class DrawListTest : public RenderFixture {
protected:
    std::uint64_t Signature() {
        DrawList list;
        list.Collect(engine);
        return list.Signature(engine);
    }
    // The signature of a list kept from frame to frame, as the window keeps it; it must be
    // the one a list gathered afresh gives.
    std::uint64_t KeptSignature() {
        kept.Collect(engine);
        const std::uint64_t signature = kept.Signature(engine);
        EXPECT_EQ(signature, Signature());
        return signature;
    }

    DrawList kept;
};

TEST_F(DrawListTest, SignatureChangesWithEveryVisibleChangeAndOnlyThen) {
    Object* parent = engine.ActiveScene().CreateObject("parent");
    SpriteRenderer* sprite = AddSprite(Solid(red, 4, 4), {0, 0, 0});
    sprite->Owner()->SetParent(parent);
    SpriteRenderer* other = AddSprite(Solid(green, 4, 4), {1, 0, 0});
    auto* label = AddWidget<TextLabel>({0, 0}, {100, 40});
    label->text = "Six";
    auto* slider = AddWidget<SliderWidget>({0, -100}, {100, 20});
    Object* hidden = engine.ActiveScene().CreateObject("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<SpriteRenderer>()->sprite = Solid(blue, 4, 4);
    engine.Step(1.0f / 60);

    const std::pair<const char*, std::function<void()>> changes[] = {
        {"move", [&] { sprite->Owner()->localPosition.x += 0.01f; }},
        {"scale", [&] { sprite->Owner()->localScale.y = 2; }},
        {"parent moves", [&] { parent->localPosition.y += 0.01f; }},
        {"parent scales", [&] { parent->localScale.x = 0.5f; }},
        {"tint", [&] { sprite->color.a = 0.5f; }},
        {"colour", [&] { sprite->color.g = 0.25f; }},
        {"order", [&] { sprite->sortingOrder = 3; }},
        {"order of another, passing it", [&] { other->sortingOrder = 4; }},
        {"picture", [&] { sprite->sprite = Solid(blue, 4, 4); }},
        {"pixels",
         [&] {
             sprite->sprite->texture->SetPixels(1, 1, {1, 2, 3, 4});
         }},
        {"disabled", [&] { other->enabled = false; }},
        {"hide", [&] { sprite->Owner()->SetActive(false); }},
        {"show", [&] { hidden->SetActive(true); }},
        {"text", [&] { label->text = "Five"; }},
        {"bold", [&] { label->bold = true; }},
        {"fade", [&] { label->displayAlpha = 0.5f; }},
        {"slider", [&] { slider->SetValueWithoutNotify(0.3f); }},
        {"camera", [&] { engine.MainCamera().orthographicSize = 6; }},
        {"background", [&] { engine.MainCamera().background = red; }},
        {"screen", [&] { engine.SetScreenSize(600, 900); }},
    };
    std::uint64_t last = KeptSignature();
    for (const auto& [what, change] : changes) {
        engine.Step(1.0f / 60);
        EXPECT_EQ(KeptSignature(), last) << "nothing changed before " << what;
        change();
        const std::uint64_t now = KeptSignature();
        EXPECT_NE(now, last) << what;
        last = now;
    }
}

// A sprite is drawn where its object is: the list's world placement is the object's own,
// through parents that move, scale and mirror.
TEST_F(DrawListTest, WorldItemsSitWhereTheirObjectsAre) {
    Object* root = engine.ActiveScene().CreateObject("root");
    root->localPosition = {0.3f, -1.7f, 0.1f};
    root->localScale = {1.5f, -0.75f, 1};
    Object* middle = engine.ActiveScene().CreateObject("middle", root);
    middle->localPosition = {2.2f, 0.9f, 0};
    middle->localScale = {-0.3f, 1.1f, 2};
    SpriteRenderer* sprite = AddSprite(Solid(red, 4, 4), {0.7f, -0.2f, 0.5f});
    sprite->Owner()->SetParent(middle);
    sprite->Owner()->localScale = {0.9f, 1.3f, 1};
    DrawList list;
    for (int frame = 0; frame < 2; ++frame) {
        list.Collect(engine);
        ASSERT_EQ(list.World().size(), 1u);
        const DrawList::WorldItem& item = list.World()[0];
        EXPECT_EQ(item.position, sprite->Owner()->Position());
        EXPECT_EQ(item.scale, sprite->Owner()->LossyScale());
        middle->localPosition.x += 0.37f;
    }
}

TEST_F(DrawListTest, ANewPictureWhereAFreedOneLivedChangesTheSignature) {
    // Memory of a freed texture is often handed straight to the next one of the same size.
    alignas(Texture) unsigned char storage[sizeof(Texture)];
    auto place = [&storage](const SpritePtr& solid) {
        auto* texture = new (storage) Texture(*solid->texture);
        return TexturePtr(texture, [](Texture* t) { t->~Texture(); });
    };
    auto picture = std::make_shared<Sprite>(*Solid(red, 4, 4));
    AddSprite(picture, {0, 0, 0});
    picture->texture = place(Solid(red, 4, 4));
    const std::uint64_t before = Signature();
    picture->texture.reset();
    picture->texture = place(Solid(blue, 4, 4));
    EXPECT_NE(Signature(), before);
    picture->texture.reset();  // before its storage goes
}

// The list of what could be drawn is kept between frames: it must follow every change of the
// hierarchy and of the renderers as gathering afresh would.
TEST_F(DrawListTest, TheKeptListFollowsTheHierarchyAndItsRenderers) {
    DrawList list;
    auto widgetNames = [&list] {
        std::vector<std::string> names;
        for (const Widget* w : list.Widgets()) {
            names.push_back(w->Owner()->name);
        }
        return names;
    };
    auto* a = AddWidget<TextLabel>({0, 0}, {10, 10});
    auto* b = AddWidget<TextLabel>({0, 0}, {10, 10});
    auto* c = AddWidget<TextLabel>({0, 0}, {10, 10}, a->Owner());
    a->Owner()->name = "a";
    b->Owner()->name = "b";
    c->Owner()->name = "c";
    SpriteRenderer* sprite = AddSprite(Solid(red, 4, 4), {0, 0, 0}, 2);
    list.Collect(engine);
    EXPECT_EQ(widgetNames(), (std::vector<std::string>{"a", "c", "b"}));

    c->Owner()->SetParent(b->Owner());
    list.Collect(engine);
    EXPECT_EQ(widgetNames(), (std::vector<std::string>{"a", "b", "c"}));

    b->Owner()->SetActive(false);
    a->enabled = false;
    list.Collect(engine);
    EXPECT_TRUE(list.Widgets().empty());
    b->Owner()->SetActive(true);
    a->enabled = true;

    // A renderer added to an object that is already listed, one taken away, a lower order.
    auto* added = b->Owner()->AddComponent<SpriteRenderer>();
    added->sprite = Solid(blue, 4, 4);
    list.Collect(engine);
    ASSERT_EQ(list.World().size(), 2u);
    EXPECT_EQ(list.World()[0].sprite, added);
    added->sortingOrder = 5;
    list.Collect(engine);
    EXPECT_EQ(list.World()[0].sprite, sprite);
    b->Owner()->RemoveComponent(added);
    engine.Step(1.0f / 60);
    list.Collect(engine);
    ASSERT_EQ(list.World().size(), 1u);

    // Objects destroyed and freed leave nothing behind (the sanitizers would see a read).
    engine.ActiveScene().Destroy(a->Owner());
    engine.Step(1.0f / 60);
    list.Collect(engine);
    EXPECT_EQ(widgetNames(), (std::vector<std::string>{"b", "c"}));
    // A persistent root comes after the scene's own.
    engine.KeepAcrossLoads(b->Owner());
    auto* d = AddWidget<TextLabel>({0, 0}, {10, 10});
    d->Owner()->name = "d";
    list.Collect(engine);
    EXPECT_EQ(widgetNames(), (std::vector<std::string>{"d", "b", "c"}));
}
