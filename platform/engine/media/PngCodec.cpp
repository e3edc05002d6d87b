/*
 * Decodes and encodes PNG pictures with libpng, working on 8-bit RGBA pixels. Handles walks the
 * chunk headers without decompressing anything and accepts only files whose pixels need no depth
 * reduction or colour correction; Decode does not repeat that test, so callers ask Handles first.
 * Save runs Encode, which builds row pointers for WriteRows, and puts the finished bytes in a
 * file, so a picture that cannot be encoded never creates or truncates one.
 */
#include "platform/engine/media/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
// Beyond this a picture is refused rather than allocated (a side of 2^31 is allowed).
constexpr std::uint64_t maxBytes = std::numeric_limits<int>::max();

// PNG stores its numbers with the high byte first: bytes 0, 0, 1, 2 give 258. The caller makes
// sure that four bytes are there from `at` on.
std::uint32_t Big32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return v;
}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Writes the rows with libpng's own writer: unlike its simplified one, it adds no gamma or
// colour space chunk, as the pictures written before carried none.
bool WriteRows(std::string& out, const std::uint8_t* const* rows, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns non-zero, so each
    // call below fails through this branch. Testing info first keeps png_jmpbuf away from a null
    // png. The jump skips destructors, so no object that needs one may be created between here and
    // the end.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendToString, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool PngCodec::Handles(const std::string& bytes) {
    const std::string_view all(bytes);
    if (!all.starts_with(signature)) {
        return false;
    }
    // SDL_image keeps sixteen-bit channels by dropping their low byte and ignores the file's
    // gamma, where libpng's reader would round and correct: such files stay with SDL_image.
    for (std::size_t at = signature.size(); at + 8 <= all.size();) {
        const std::uint32_t length = Big32(all, at);
        const std::string_view type = all.substr(at + 4, 4);
        // The bit depth is the ninth data byte, after four bytes each of width and height: with
        // the chunk at 8 it is byte 24. The size tests come first so that the read stays inside
        // the bytes.
        if (type == "IHDR" && (length < 13 || at + 8 + 13 > all.size() || all[at + 16] > 8)) {
            return false;
        }
        if (type == "gAMA" || type == "cHRM" || type == "iCCP" || type == "sRGB") {
            return false;
        }
        // The colour chunks refused above must come before the picture data in a PNG, so nothing
        // after this point can change the answer.
        if (type == "IDAT") {
            return true;
        }
        // Length, type and checksum take 4 bytes each around the data: an IHDR at 8 with 13 data
        // bytes puts the next chunk at 33. A length that runs past the end stops the loop, and the
        // file is refused.
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

bool PngCodec::Decode(const std::string& bytes, Texture& into, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&] {
        if (error != nullptr) {
            *error = image.message;
        }
        png_image_free(&image);
        return false;
    };
    // This reads only the header, so the size can be checked before memory is set aside for
    // pixels.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return fail();
    }
    // Set before PNG_IMAGE_SIZE, which works out the buffer size from the format; libpng converts
    // palette, grey and RGB pictures to it.
    image.format = PNG_FORMAT_RGBA;
    if (static_cast<std::uint64_t>(image.width) * image.height * 4 > maxBytes) {
        png_image_free(&image);
        if (error != nullptr) {
            *error = "picture too large";
        }
        return false;
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, width * 4 bytes each.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return fail();
    }
    into.SetPixels(static_cast<int>(image.width), static_cast<int>(image.height),
                   std::move(pixels));
    return true;
}

std::optional<std::string> PngCodec::Encode(const std::uint8_t* rgba, int width, int height,
                                            int pitch) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        rows[static_cast<std::size_t>(y)] = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    }
    std::string out;
    if (!WriteRows(out, rows.data(), width, height)) {
        return std::nullopt;
    }
    return out;
}

bool PngCodec::Save(const std::string& path, const std::uint8_t* rgba, int width, int height,
                    int pitch, std::string* error) {
    const std::optional<std::string> png = Encode(rgba, width, height, pitch);
    if (!png) {
        *error = "cannot encode the picture";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot open the file";
        return false;
    }
    const bool written = std::fwrite(png->data(), 1, png->size(), file) == png->size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        *error = "cannot write the file";
        return false;
    }
    return true;
}
