#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/Assets.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/storage/DataFolder.h"
#include "tests/services/ServicesSupport.h"

namespace {

// 3 x 2: a red, green, blue top row and a half-transparent white, black, clear bottom row.
Texture SmallPicture() {
    // The texture starts at 1 x 1 and SetPixels gives it the new size together with 3 * 2 * 4 = 24
    // bytes.
    Texture texture(1, 1, "small");
    texture.SetPixels(3, 2, {255, 0,   0,   255, 0, 255, 0, 255, 0, 0, 255, 255,  //
                             255, 255, 255, 128, 0, 0,   0, 255, 0, 0, 0,   0});
    return texture;
}

std::array<std::uint8_t, 4> PixelAt(const Texture& t, int x, int y) {
    // Rows are stored top first with four bytes per pixel, so (2, 0) in a picture 3 wide starts at
    // byte 8. Nothing checks the range: x and y must lie inside the picture.
    const auto* p = &t.Pixels()[static_cast<std::size_t>(y * t.Width() + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(ImageCodec, PngRoundTripKeepsSizePixelsAndRowOrder) {
    const Texture original = SmallPicture();
    const auto png = ImageCodec::EncodePng(original);
    ASSERT_TRUE(png.has_value());
    // The first byte of a PNG signature is not a letter, so the comparison starts at the second.
    EXPECT_EQ(png->substr(1, 3), "PNG");

    Texture decoded(1, 1);
    // Taken before decoding, so that the last check can tell that new pixels count as a change.
    const auto revision = decoded.Revision();
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(*png, decoded, &error)) << error;
    EXPECT_EQ(decoded.Width(), 3);
    EXPECT_EQ(decoded.Height(), 2);
    EXPECT_EQ(decoded.Pixels(), original.Pixels());
    EXPECT_NE(decoded.Revision(), revision);
}

TEST(ImageCodec, BytesThatAreNoPictureLeaveTheTextureAsItWas) {
    // The signature and header chunk of a PNG take 8 + 25 = 33 bytes, so 40 bytes keep a good
    // header but break off inside the next chunk. The size is then known and decoding must still
    // fail without touching the texture.
    for (const std::string& bytes : {std::string(), std::string("not a picture"),
                                     ImageCodec::EncodePng(SmallPicture())->substr(0, 40)}) {
        Texture texture(1, 1);
        std::string error;
        EXPECT_FALSE(ImageCodec::Decode(bytes, texture, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(texture.Width(), 1);
        EXPECT_EQ(texture.Pixels().size(), 4u);
    }
    EXPECT_FALSE(ImageCodec::EncodePng(Texture()).has_value());
}

TEST(Texture, PixelsOfTheWrongSizeAreRefusedWithAnError) {
    ErrorLines errors;
    Texture texture(2, 2, "board");
    // A 3 x 3 picture needs 36 bytes and gets 4, so the old size and its 2 * 2 * 4 = 16 bytes must
    // remain.
    texture.SetPixels(3, 3, std::vector<std::uint8_t>(4));
    EXPECT_EQ(texture.Width(), 2);
    EXPECT_EQ(texture.Pixels().size(), 16u);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("board"), std::string::npos);
}

// Gives each test a fresh root with one good and one broken picture. The members are built in the
// order they are declared, so root and audio must stay above assets, which is made from both.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "pictures");
        std::string error;
        ASSERT_TRUE(DataFolder::WriteFileAtomic(root / "pictures/tovrine.png",
                                                *ImageCodec::EncodePng(SmallPicture()), &error));
        std::ofstream(root / "pictures/broken.png") << "not a picture";
    }

    TempFolder root;
    AudioDevice audio{true};
    Assets assets{root.path + "/", audio};
};

TEST_F(AssetsTest, SpritesAreNamedByTheirFileStemSizedByDensityAndKept) {
    // The second argument is pixels per world unit: 3 x 2 pixels at density 2 measure 1.5 x 1.
    const SpritePtr sprite = assets.LoadSprite("pictures/tovrine.png", 2);
    EXPECT_EQ(sprite->name, "tovrine");
    EXPECT_EQ(PixelAt(*sprite->texture, 2, 0), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_FLOAT_EQ(sprite->WorldSize().x, 1.5f);
    EXPECT_FLOAT_EQ(sprite->WorldSize().y, 1.0f);
    EXPECT_EQ(assets.LoadSprite("pictures/tovrine.png", 2), sprite);
    // Another density shares the pixels.
    const SpritePtr dense = assets.LoadSprite("pictures/tovrine.png", 100);
    EXPECT_NE(dense, sprite);
    EXPECT_EQ(dense->texture, sprite->texture);
    // The root was handed over with a trailing slash, and the joined path must not have two.
    EXPECT_EQ(assets.PathOf("a/b.png"), root.path + "/a/b.png");
}

TEST_F(AssetsTest, AMissingOrBrokenPictureLogsItsFileOnceAndShowsACheckerPlaceholder) {
    for (const char* name : {"pictures/missing.png", "pictures/broken.png"}) {
        SCOPED_TRACE(name);
        // Declared inside the loop so that each file's count starts from zero.
        ErrorLines errors;
        const SpritePtr sprite = assets.LoadSprite(name);
        // The repeated load shows that the failure is remembered: a second try at the file would
        // log again.
        assets.LoadSprite(name);
        ASSERT_EQ(errors.lines.size(), 1u) << errors.All();
        EXPECT_NE(errors.lines[0].find(assets.PathOf(name)), std::string::npos);
        ASSERT_EQ(sprite->texture, Assets::Placeholder());
        const Texture& t = *sprite->texture;
        EXPECT_EQ(PixelAt(t, 0, 0), (std::array<std::uint8_t, 4>{255, 0, 255, 255}));
        EXPECT_EQ(PixelAt(t, t.Width() - 1, 0), (std::array<std::uint8_t, 4>{0, 0, 0, 255}));
        EXPECT_GT(sprite->WorldSize().x, 0);
    }
}

TEST_F(AssetsTest, APictureKnowsItsSizeFromItsHeaderAndDecodesOnlyWhenItsPixelsAreAskedFor) {
    const SpritePtr sprite = assets.LoadSprite("pictures/tovrine.png", 2);
    // Has to come before Pixels() is called, because that call decodes. Reading the width and
    // height must leave the picture undecoded.
    EXPECT_FALSE(sprite->texture->Decoded());
    EXPECT_EQ(sprite->texture->Width(), 3);
    EXPECT_EQ(sprite->texture->Height(), 2);
    const auto revision = sprite->texture->Revision();
    EXPECT_EQ(sprite->texture->Pixels(), SmallPicture().Pixels());
    EXPECT_TRUE(sprite->texture->Decoded());
    // Decoding is no change of the picture: nothing uploads it twice.
    EXPECT_EQ(sprite->texture->Revision(), revision);
}

TEST_F(AssetsTest, APictureWithAGoodHeaderAndABrokenBodyLogsWhenDrawnAndShowsACheckerOfItsSize) {
    const std::string png = *ImageCodec::EncodePng(SmallPicture());
    // The unnamed stream closes at the end of the statement, so the whole cut file is on disk
    // before it is loaded.
    std::ofstream(root / "pictures/cut.png", std::ios::binary) << png.substr(0, 40);
    const SpritePtr sprite = assets.LoadSprite("pictures/cut.png");
    // Listening begins after the load, so the empty list below speaks for the size query and the
    // single line for the pixel query.
    ErrorLines errors;
    EXPECT_EQ(sprite->texture->Width(), 3);
    EXPECT_TRUE(errors.lines.empty());
    EXPECT_EQ(sprite->texture->Pixels().size(), 3u * 2 * 4);
    ASSERT_EQ(errors.lines.size(), 1u) << errors.All();
    EXPECT_NE(errors.lines[0].find("cut.png"), std::string::npos);
    EXPECT_EQ(PixelAt(*sprite->texture, 0, 0), (std::array<std::uint8_t, 4>{255, 0, 255, 255}));
}

TEST(ImageCodec, APngHeaderGivesTheSizeAndAnythingElseGivesNone) {
    const std::string png = *ImageCodec::EncodePng(SmallPicture());
    int width = 0;
    int height = 0;
    ASSERT_TRUE(ImageCodec::ReadPngSize(png, &width, &height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    std::string zeroWide = png;
    // A PNG's width fills bytes 16 to 19, after the signature and the chunk's length and type.
    // Zeroing them leaves a well-formed header with an impossible size.
    zeroWide.replace(16, 4, std::string(4, '\0'));
    for (const std::string& head :
         {png.substr(0, ImageCodec::pngHeadBytes - 1), std::string("not a picture at all, no"),
          zeroWide, "X" + png.substr(1)}) {
        EXPECT_FALSE(ImageCodec::ReadPngSize(head, &width, &height));
    }
}

TEST_F(AssetsTest, AMissingSoundLogsOnceAndGivesSilence) {
    ErrorLines errors;
    EXPECT_EQ(assets.LoadClip("sounds/none.wav"), nullptr);
    // The null result is remembered too, so the second request adds no error line.
    EXPECT_EQ(assets.LoadClip("sounds/none.wav"), nullptr);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("sounds/none.wav"), std::string::npos);
}

TEST(Assets, WithoutAFolderTheBuiltInPackIsUsed) {
    AudioDevice audio(true);
    EXPECT_EQ(Assets("", audio).Root(), LUDO_ASSETS_DIR);
}
