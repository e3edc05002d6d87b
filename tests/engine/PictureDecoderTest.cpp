#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PictureDecoder.h"

namespace {

std::vector<std::string> PackPictures() {
    std::vector<std::string> paths;
    for (const char* name :
         {"boards/classic.png", "ui/panel.png", "dice/dice_1.png", "dice/dice_2.png",
          "dice/dice_3.png", "dice/dice_4.png", "dice/dice_5.png", "dice/dice_6.png"}) {
        paths.push_back(std::string(LUDO_ASSETS_DIR) + "/pictures/" + name);
    }
    return paths;
}

// Error lines logged while it lives.
struct Errors {
    Errors() {
        id = Log::AddListener([this](Log::Level level, std::string_view line) {
            if (level == Log::Level::Error) {
                lines.emplace_back(line);
            }
        });
    }
    ~Errors() { Log::RemoveListener(id); }
    int id = 0;
    std::vector<std::string> lines;
};

}  // namespace

// Several workers give each file exactly what decoding it on the spot gives, whether a file is
// taken after its worker finished, while one is on it, or before any has begun.
TEST(PictureDecoder, SeveralWorkersGiveThePicturesDecodedOnTheSpotHoweverFarTheyGot) {
    const std::vector<std::string> paths = PackPictures();
    for (const bool waitFirst : {true, false}) {
        auto decoder = std::make_shared<PictureDecoder>(4);
        decoder->Queue(paths);
        if (waitFirst) {
            decoder->Finish();
            EXPECT_TRUE(decoder->Done(paths));
        }
        for (const std::string& path : paths) {
            const PictureDecoder::Result spot = PictureDecoder::DecodeFile(path);
            ASSERT_TRUE(spot.texture) << path;
            // A texture that takes its pixels at first use, as the pack's pictures do.
            const TexturePtr late =
                Texture::FromDecoder(path, spot.texture->Width(), spot.texture->Height(), decoder);
            EXPECT_FALSE(late->Decoded());
            EXPECT_EQ(late->Pixels(), spot.texture->Pixels()) << path;
            EXPECT_FALSE(decoder->Pending(path));
        }
        decoder->Finish();
    }
}

TEST(PictureDecoder, ALateTextureWhoseHeaderLiedOrWhoseDecoderWentStillShowsSomething) {
    const std::string path = PackPictures().front();
    const PictureDecoder::Result spot = PictureDecoder::DecodeFile(path);
    ASSERT_TRUE(spot.texture);
    const int width = spot.texture->Width();
    const int height = spot.texture->Height();
    {
        // The decoder is gone before the first draw: the texture decodes the file itself.
        auto decoder = std::make_shared<PictureDecoder>(2);
        decoder->Queue({path});
        const TexturePtr orphan = Texture::FromDecoder(path, width, height, decoder);
        decoder.reset();
        EXPECT_EQ(orphan->Pixels(), spot.texture->Pixels());
    }
    // A size that the pixels do not have: an error line naming the file, and a checker of
    // the size every caller was told.
    Errors errors;
    auto decoder = std::make_shared<PictureDecoder>(2);
    decoder->Queue({path});
    const TexturePtr wrong = Texture::FromDecoder(path, width + 1, height, decoder);
    EXPECT_EQ(wrong->Pixels(), Texture::CheckerPixels(width + 1, height));
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(path), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("its header said"), std::string::npos) << errors.lines[0];
}
