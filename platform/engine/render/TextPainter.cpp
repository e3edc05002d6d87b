/*
 * Turns text requests into textures and keeps them for reuse across frames. Get looks a request up
 * by a key of all its properties and has Render draw it on a miss, with a font from a second,
 * size-limited cache. EndFrame advances the frame counter that Get stamps on entries, and from
 * time to time frees those left unused. If no font file is found or SDL_ttf does not start,
 * ttfReady stays false and Get returns null for every request.
 */
#include "platform/engine/render/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/Log.h"

namespace {

// Texts not drawn for this many frames are freed.
constexpr std::uint64_t keepFrames = 300;
// Fonts kept open at once (one per size and face).
constexpr std::size_t maxOpenFonts = 16;
// Largest font size in pixels; bigger requests are drawn at this size.
constexpr int maxPixelSize = 512;

bool IsFile(const std::string& path) {
    // With an error code passed in, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The first existing file of the list, or "".
std::string FirstFile(std::initializer_list<std::string> paths) {
    for (const std::string& path : paths) {
        if (IsFile(path)) {
            return path;
        }
    }
    return {};
}

std::string Key(const TextPainter::Request& r) {
    std::string key = r.text;
    // The zero byte parts the text from the size: without it, "A" at size 12 and "A1" at size 2
    // would both begin "A12|".
    key.push_back('\0');
    key += std::to_string(r.pixelSize) + '|' + std::to_string(r.bold) + '|' + std::to_string(r.r) +
           ',' + std::to_string(r.g) + ',' + std::to_string(r.b) + '|' +
           std::to_string(r.wrapWidth) + '|' + std::to_string(static_cast<int>(r.align));
    return key;
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::string regular, std::string bold,
                         std::string standInRegular, std::string standInBold)
    : renderer(renderer) {
    regularPath = FirstFile({regular, standInRegular});
    // Falls back on the regular face, so boldPath is empty only when regularPath is, and one check
    // covers both.
    boldPath = FirstFile({bold, standInBold, regularPath});
    if (regularPath.empty()) {
        Log::Error("No interface font at " + regular + " or " + standInRegular +
                   "; texts are not drawn");
        return;
    }
    if (TTF_Init() != 0) {
        Log::Error(std::string("Cannot start the font renderer: ") + TTF_GetError() +
                   "; texts are not drawn");
        regularPath.clear();
        return;
    }
    ttfReady = true;
}

TextPainter::~TextPainter() {
    // The textures belong to the renderer, which must therefore outlive this object.
    for (auto& [key, entry] : texts) {
        if (entry.rendered.texture) {
            SDL_DestroyTexture(entry.rendered.texture);
        }
    }
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [key, font] : fonts) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    if (ttfReady) {
        TTF_Quit();
    }
}

TTF_Font* TextPainter::Font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto found = fonts.find(key); found != fonts.end()) {
        return found->second;
    }
    if (fonts.size() >= maxOpenFonts) {
        // Resizing the window walks through many sizes; keep only the fonts of recent ones.
        for (auto& [size, open] : fonts) {
            if (open) {
                TTF_CloseFont(open);
            }
        }
        // Drops every font at once, so a pointer from an earlier Font call must not be held across
        // another one.
        fonts.clear();
    }
    const std::string& path = bold ? boldPath : regularPath;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Log::Error("Cannot open font " + path + ": " + TTF_GetError());
    }
    // A font that failed to open is stored as null too, so it is not retried or logged again until
    // the cache is cleared.
    fonts.emplace(key, font);
    return font;
}

const TextPainter::Rendered* TextPainter::Get(const Request& request) {
    if (!ttfReady || request.text.empty() || request.pixelSize <= 0) {
        return nullptr;
    }
    const std::string key = Key(request);
    auto found = texts.find(key);
    if (found == texts.end()) {
        // A failed rendering is kept with a null texture, which spares a new attempt and error
        // line each frame while the text is still requested.
        found = texts.emplace(key, Entry{Render(request), 0}).first;
    }
    found->second.lastUsed = frame;
    return found->second.rendered.texture ? &found->second.rendered : nullptr;
}

TextPainter::Rendered TextPainter::Render(const Request& request) {
    TTF_Font* font = Font(std::min(request.pixelSize, maxPixelSize), request.bold);
    if (!font) {
        return {};
    }
    const int align = request.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                      : request.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(font, align);
    const SDL_Color color{request.r, request.g, request.b, 255};
    // A wrap width of 0 breaks only at newlines; a negative one is raised to 0, as the unsigned
    // cast would make it huge.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, request.text.c_str(), color, static_cast<Uint32>(std::max(request.wrapWidth, 0)));
    if (!surface) {
        Log::Error("Cannot draw the text \"" + request.text + "\": " + TTF_GetError());
        return {};
    }
    Rendered rendered{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!rendered.texture) {
        Log::Error("Cannot upload the text \"" + request.text + "\": " + SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
    return rendered;
}

void TextPainter::EndFrame() {
    ++frame;
    // Sweeps every 60th frame only: a text last used in frame 10 survives the sweep at 300 (age
    // 290) and goes at 360 (age 350).
    if (frame % 60 != 0) {
        return;
    }
    std::erase_if(texts, [this](auto& item) {
        if (frame - item.second.lastUsed <= keepFrames) {
            return false;
        }
        if (item.second.rendered.texture) {
            SDL_DestroyTexture(item.second.rendered.texture);
        }
        return true;
    });
}
