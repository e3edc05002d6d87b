/*
 * Checks that picture sizes are read from leading header bytes, without decoding, for PNG, JPEG,
 * GIF and BMP. A table pairs each byte string with its expected size, and a width of 0 marks input
 * that must give no size. The limit check at the end works on dimensions alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/PictureSize.h"

namespace {

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

struct HeaderCase {
    const char* what;
    std::string bytes;
    int width;
    int height;  // 0: the size cannot be read
};

TEST(PictureSize, ReadsTheSizeFromTheHeader) {
    // One pixel wider than the 4096 limit used at the end.
    Texture wide(4097, 3);
    const std::string png = *ImageCodec::EncodePng(wide);
    // A JPEG's first markers: start, an application segment of 16 bytes, then the frame.
    const std::string jpeg =
        Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10}) + std::string(14, '\0') +
        Bytes({0xFF, 0xC0, 0x00, 0x11, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x03, 0x01, 0x22, 0x00});
    // A BMP's width starts at byte 18, low byte first. The height in the table is the signed
    // number -256, which marks rows stored from the top and must come out as 256.
    const std::string bmpHead = "BM" + std::string(16, '\0');
    const std::vector<HeaderCase> cases = {
        {"PNG", png, 4097, 3},
        {"PNG cut short", png.substr(0, 20), 0, 0},
        {"JPEG", jpeg, 640, 480},
        {"JPEG without a frame", jpeg.substr(0, 20), 0, 0},
        {"GIF", "GIF89a" + Bytes({0x10, 0x27, 0x05, 0x00}), 10000, 5},
        {"BMP stored top row first",
         bmpHead + Bytes({0x00, 0x02, 0, 0, 0x00, 0xFF, 0xFF, 0xFF, 0, 0}), 512, 256},
        {"no picture", "just some text, long enough to be anything", 0, 0},
        {"empty", "", 0, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<PictureDimensions> size = PictureSize::Read(c.bytes);
        if (c.width == 0) {
            EXPECT_FALSE(size);
            continue;
        }
        ASSERT_TRUE(size);
        EXPECT_EQ(size->width, c.width);
        EXPECT_EQ(size->height, c.height);
    }
    // One side over the limit is enough to refuse, while a side equal to it still fits.
    EXPECT_FALSE(PictureSize::Within({4097, 3}, 4096));
    EXPECT_TRUE(PictureSize::Within({4096, 4096}, 4096));
}

}  // namespace
