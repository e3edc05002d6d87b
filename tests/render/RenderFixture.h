/*
 * Gives render tests an engine without a window, small builders for sprites and widgets, and a way
 * to read the drawn pixels back as whole-number colours. A test adds objects to the active scene,
 * calls Shoot to step one frame and get the screenshot as a Texture, then compares points of it
 * through At with ToRgb or Near. One temporary folder serves both as the engine's data folder and
 * as the place of the screenshot file, and goes away with the fixture.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/drivers/HeadlessDriver.h"
#include "platform/engine/storage/DataFolder.h"

// A pixel's colour in 0..255 channels.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// A headless engine with its driver over a temporary folder, and screenshots read back.
class RenderFixture : public ::testing::Test {
public:
    static std::string TempFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ludo-render-XXXXXX").string();
        // mkdtemp fills in the X's inside pattern and returns a pointer into it; the returned
        // std::string is a copy, so it outlives pattern.
        return mkdtemp(pattern.data());
    }
    static EngineOptions Options(const std::string& folder) {
        EngineOptions options;
        options.headless = true;
        options.dataDir = folder;
        options.network = NetworkMode::Offline;
        return options;
    }

    RenderFixture() : folder(TempFolder()), engine(Options(folder)), driver(engine) {
        engine.MainCamera().background = background;
    }
    ~RenderFixture() override {
        // The error_code overload reports a failed removal without throwing, since an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // A picture of one colour.
    static SpritePtr Solid(Color color, int width, int height, float pixelsPerUnit = 96) {
        auto texture = std::make_shared<Texture>(width, height, "solid");
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            // Channels are cut down, not rounded: 1 gives 255 and 0.5 gives 127, whereas ToRgb
            // turns 0.5 into 128.
            rgba[i] = static_cast<std::uint8_t>(color.r * 255);
            rgba[i + 1] = static_cast<std::uint8_t>(color.g * 255);
            rgba[i + 2] = static_cast<std::uint8_t>(color.b * 255);
            rgba[i + 3] = static_cast<std::uint8_t>(color.a * 255);
        }
        texture->SetPixels(width, height, std::move(rgba));
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "solid";
        sprite->texture = texture;
        sprite->pixelsPerUnit = pixelsPerUnit;
        return sprite;
    }

    // A world object showing a sprite at a position.
    SpriteRenderer* AddSprite(const SpritePtr& sprite, Vec3 position, int order = 0) {
        Object* object = engine.ActiveScene().CreateObject("sprite");
        object->localPosition = position;
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->sortingOrder = order;
        return renderer;
    }

    // A widget of kind T at a canvas position and size.
    template <class T>
    T* AddWidget(Vec2 position, Vec2 size, Object* parent = nullptr) {
        Object* object = engine.ActiveScene().CreateObject("widget", parent);
        object->localPosition = {position.x, position.y, 0};
        auto* widget = object->AddComponent<T>();
        widget->size = size;
        return widget;
    }

    // Run a frame, take a screenshot through the engine and decode it.
    Texture Shoot() {
        engine.Step(HeadlessDriver::stepSeconds);
        const std::string path = folder + "/shot.png";
        // ASSERT macros work only in functions returning void, so failures here are recorded with
        // EXPECT and the test runs on.
        EXPECT_TRUE(engine.TakeScreenshot(path));
        Texture picture;
        std::string error;
        const auto bytes = DataFolder::ReadFile(path, &error);
        EXPECT_TRUE(bytes && ImageCodec::Decode(*bytes, picture, &error)) << error;
        return picture;
    }

    static Rgb At(const Texture& picture, int x, int y) {
        // Rows are stored one after another with four bytes a pixel, and (x, y) must lie inside
        // the picture. At a width of 540, pixel (2, 1) starts at byte (540 + 2) * 4 = 2168.
        const auto* p = &picture.Pixels()[(static_cast<std::size_t>(y) * picture.Width() + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static Rgb ToRgb(Color c) {
        return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f)};
    }
    // Whether two colours differ by at most `tolerance` in every channel.
    static bool Near(Rgb a, Rgb b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    const Color background = Color::Rgb(10, 20, 30);
    const Color red = Color::Rgb(255, 0, 0);
    const Color green = Color::Rgb(0, 255, 0);
    const Color blue = Color::Rgb(0, 0, 255);

    // Members are built in the order declared: the engine's options need folder and the driver
    // needs the engine, so these three must keep this order.
    std::string folder;
    Engine engine;
    HeadlessDriver driver;
};
