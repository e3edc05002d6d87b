/*
 * Encodes 8-bit RGBA rows as PNG with libpng, in memory first and then, for Save, into a file.
 * Encode turns the pitch into a table of row pointers, and WriteRows feeds those to libpng, which
 * hands its output to AppendToString piece by piece. Nothing touches the file until the whole
 * picture is encoded.
 */
#include "platform/engine/media/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace {

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Writes the rows with libpng's own writer: unlike its simplified one, it adds no gamma or
// colour space chunk, as the pictures written before carried none.
bool WriteRows(std::string& out, const std::uint8_t* const* rows, int width, int height) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Errors in the libpng calls below jump back here and make setjmp return non-zero, so this
    // branch cleans up for them too. What was already appended to out stays there; Encode drops
    // it.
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

std::optional<std::string> PngWriter::Encode(const std::uint8_t* rgba, int width, int height,
                                             int pitch) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // Rows may be further apart than their pixels need: at width 3 and pitch 16, row 2 starts
        // at byte 32 and 12 of its bytes are used.
        rows[static_cast<std::size_t>(y)] = rgba + static_cast<std::ptrdiff_t>(y) * pitch;
    }
    std::string out;
    if (!WriteRows(out, rows.data(), width, height)) {
        return std::nullopt;
    }
    return out;
}

bool PngWriter::Save(const std::string& path, const std::uint8_t* rgba, int width, int height,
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
    // Closing flushes buffered bytes, so a full disk may show up only here. The file is closed
    // even after a short write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        *error = "cannot write the file";
        return false;
    }
    return true;
}
