#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/engine/PngReader.h"
#include "platform/engine/media/PictureCodec.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// Decodes the bytes both ways and expects the same picture; `viaLibpng` says which way the
// codec itself takes.
void ExpectSameAsSdlImage(const std::string& bytes, bool viaLibpng, const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(PngReader::Handles(bytes), viaLibpng);
    Texture ours(1, 1);
    Texture theirs(1, 1);
    std::string error;
    ASSERT_TRUE(PictureCodec::Decode(bytes, ours, &error)) << error;
    ASSERT_TRUE(PictureCodec::DecodeWithSdlImage(bytes, theirs, &error)) << error;
    EXPECT_EQ(ours.Width(), theirs.Width());
    EXPECT_EQ(ours.Height(), theirs.Height());
    EXPECT_TRUE(ours.Pixels() == theirs.Pixels());
}

// A 5 x 3 PNG written by libpng in the given layout, from a fixed pattern with every level of
// alpha; `colormap` makes it a palette file of that many entries.
std::string WritePng(png_uint_32 format, png_uint_32 flags, int colormap = 0) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 5;
    image.height = 3;
    image.format = format;
    image.flags = flags;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    std::vector<std::uint8_t> map(static_cast<std::size_t>(colormap) * 4);
    for (std::size_t i = 0; i < map.size(); ++i) {
        map[i] = static_cast<std::uint8_t>(i % 4 == 3 ? (i * 37) % 256 : (i * 91) % 256);
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = colormap > 0 ? static_cast<std::uint8_t>(i % colormap)
                                 : static_cast<std::uint8_t>((i * 53 + 7) % 256);
    }
    if (colormap > 0) {
        image.colormap_entries = static_cast<png_uint_32>(colormap);
    }
    png_alloc_size_t size = 0;
    const int stride = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), stride,
                                          colormap > 0 ? map.data() : nullptr))
        << image.message;
    std::string out(size, '\0');
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), stride,
                                          colormap > 0 ? map.data() : nullptr));
    out.resize(size);
    return out;
}

// The bytes without the chunks of this type (libpng's writer always adds a gamma chunk).
std::string WithoutChunk(const std::string& png, std::string_view type) {
    std::string out = png.substr(0, 8);
    for (std::size_t at = 8; at + 8 <= png.size();) {
        std::uint32_t length = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            length = (length << 8) | static_cast<unsigned char>(png[at + i]);
        }
        if (png.compare(at + 4, 4, type) != 0) {
            out += png.substr(at, 12 + length);
        }
        at += 12 + length;
    }
    return out;
}

// A 5 x 3 PNG of this layout without a gamma chunk.
std::string PlainPng(png_uint_32 format, int colormap = 0) {
    return WithoutChunk(WritePng(format, PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB, colormap), "gAMA");
}

}  // namespace

TEST(PngCodec, EveryPictureOfThePackDecodesAsSdlImageDecodesIt) {
    int count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LUDO_ASSETS_DIR)) {
        if (entry.is_regular_file() && entry.path().extension() == ".png") {
            ExpectSameAsSdlImage(ReadFile(entry.path()), true, entry.path().string());
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

TEST(PngCodec, OtherLayoutsDecodeAsSdlImageDecodesThem) {
    const struct {
        const char* what;
        std::string bytes;
        bool viaLibpng;
    } cases[] = {
        {"grey", PlainPng(PNG_FORMAT_GRAY), true},
        {"grey and alpha", PlainPng(PNG_FORMAT_GA), true},
        {"colour", PlainPng(PNG_FORMAT_RGB), true},
        {"colour and alpha", PlainPng(PNG_FORMAT_RGBA), true},
        {"palette of 4 with alpha (2 bits)", PlainPng(PNG_FORMAT_RGBA_COLORMAP, 4), true},
        {"palette of 200 with alpha", PlainPng(PNG_FORMAT_RGBA_COLORMAP, 200), true},
        {"palette of 16, opaque (4 bits)", PlainPng(PNG_FORMAT_RGB_COLORMAP, 16), true},
        // Gamma and sixteen-bit channels are left to SDL_image, which ignores the one and
        // drops the low byte of the other.
        {"sRGB chunk", WritePng(PNG_FORMAT_RGBA, 0), false},
        {"16 bits, linear gamma", WritePng(PNG_FORMAT_LINEAR_RGB_ALPHA, 0), false},
        {"gamma chunk", WritePng(PNG_FORMAT_RGBA, PNG_IMAGE_FLAG_COLORSPACE_NOT_sRGB), false},
        {"16 bits grey, no gamma", WithoutChunk(WritePng(PNG_FORMAT_LINEAR_Y, 0), "gAMA"), false},
    };
    for (const auto& c : cases) {
        ExpectSameAsSdlImage(c.bytes, c.viaLibpng, c.what);
    }
}

TEST(PngCodec, OtherFormatsGoToSdlImageAndBrokenPngsFailWithAReason) {
    // A 2 x 1 uncompressed 24-bit BMP: a blue and a red pixel (rows are stored BGR).
    std::string bmp = "BM";
    auto le32 = [&bmp](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bmp.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    le32(14 + 40 + 8);
    le32(0);
    le32(14 + 40);
    le32(40);
    le32(2);
    le32(1);
    le32(1 | (24u << 16));  // one plane, 24 bits
    for (int i = 0; i < 6; ++i) {
        le32(0);
    }
    bmp += std::string("\xFF\x00\x00\x00\x00\xFF\x00\x00", 8);
    Texture decoded(1, 1);
    std::string error;
    ASSERT_TRUE(PictureCodec::Decode(bmp, decoded, &error)) << error;
    EXPECT_EQ(decoded.Pixels(), (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));

    std::string png = PlainPng(PNG_FORMAT_RGBA);
    png.resize(png.size() - 30);  // the pixels cut short
    ASSERT_TRUE(PngReader::Handles(png));
    error.clear();
    EXPECT_FALSE(PictureCodec::Decode(png, decoded, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(decoded.Width(), 2) << "a failed decode leaves the texture as it was";
}
