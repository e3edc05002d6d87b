#include "platform/engine/render/TextPainter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/PackArrival.h"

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
    key.push_back('\0');
    key += std::to_string(r.pixelSize) + '|' + std::to_string(r.bold) + '|' + std::to_string(r.r) +
           ',' + std::to_string(r.g) + ',' + std::to_string(r.b) + '|' +
           std::to_string(r.wrapWidth) + 'x' + std::to_string(r.fitHeight) + '|' +
           std::to_string(static_cast<int>(r.align)) + '|' + std::to_string(r.rightToLeft);
    return key;
}

// A right-to-left paragraph in visual order, broken into lines of at most width pixels from
// its right end: the words on the right are read first, so they make the first line.
std::string BreakFromTheRight(TTF_Font* font, const std::string& visual, int width) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= visual.size();) {
        const std::size_t end = std::min(visual.find(' ', start), visual.size());
        words.push_back(visual.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> lines;
    std::string line;
    for (auto word = words.rbegin(); word != words.rend(); ++word) {
        std::string wider = line.empty() ? *word : *word + " " + line;
        int w = 0;
        int h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, wider.c_str(), &w, &h) == 0 && w > width) {
            lines.push_back(std::move(line));
            line = *word;
        } else {
            line = std::move(wider);
        }
    }
    lines.push_back(std::move(line));
    std::string broken;
    for (const std::string& each : lines) {
        broken += (broken.empty() ? "" : "\n") + each;
    }
    return broken;
}

// The width in pixels of the text's widest word (words part at spaces and line breaks).
int WidestWord(TTF_Font* font, const std::string& text) {
    int widest = 0;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
        int w = 0;
        int h = 0;
        if (end > start &&
            TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0) {
            widest = std::max(widest, w);
        }
        start = end + 1;
    }
    return widest;
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, std::string regular, std::string bold,
                         std::string standInRegular, std::string standInBold)
    : renderer(renderer), packRegular(regular) {
    // The regular face may come after the bold one, with a later part of the pack: the bold
    // one draws its texts until then.
    regularPath = FirstFile({regular, standInRegular, bold});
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
    seenArrivals = PackArrival::Arrivals();
    FindLaterFaces();
}

bool TextPainter::FindLaterFaces() {
    bool changed = false;
    if (regularPath != packRegular && IsFile(packRegular)) {
        regularPath = packRegular;
        changed = true;
    }
    const std::string folder = std::filesystem::path(regularPath).parent_path().string();
    for (const auto& [script, name] :
         {std::pair{Script::Devanagari, "ui-deva"}, std::pair{Script::Bengali, "ui-beng"},
          std::pair{Script::Arabic, "ui-arab"}}) {
        const std::string face = FirstFile({folder + "/" + name + ".ttf"});
        std::pair<std::string, std::string> faces{
            face, FirstFile({folder + "/" + name + "-bold.ttf", face})};
        changed = changed || scriptPaths[script] != faces;
        scriptPaths[script] = std::move(faces);
    }
    return changed;
}

TextPainter::Script TextPainter::ScriptOf(const std::string& utf8) {
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const auto second = static_cast<unsigned char>(utf8[i + 1]);
        // Arabic U+0600-06FF and U+0750-077F (two bytes), its presentation forms U+FB50-FDFF
        // and U+FE70-FEFF (three bytes).
        if ((lead >= 0xD8 && lead <= 0xDB) || (lead == 0xDD && second >= 0x90) ||
            (lead == 0xEF &&
             ((second >= 0xAD && second <= 0xB7) || (second >= 0xB9 && second <= 0xBB)))) {
            return Script::Arabic;
        }
        // Devanagari and Bengali: three-byte sequences E0 A4 80 .. E0 A7 BF.
        if (lead != 0xE0) {
            continue;
        }
        if (second == 0xA4 || second == 0xA5) {
            return Script::Devanagari;
        }
        if (second == 0xA6 || second == 0xA7) {
            return Script::Bengali;
        }
    }
    return Script::Latin;
}

bool TextPainter::Covers(const std::string& text, bool bold) {
    TTF_Font* font = ttfReady ? Font(32, bold, ScriptOf(text)) : nullptr;
    if (!font) {
        return false;
    }
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        Uint32 c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        if (c != '\n' && !TTF_GlyphIsProvided32(font, c)) {
            return false;
        }
    }
    return true;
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

TTF_Font* TextPainter::Font(int pixelSize, bool bold, Script script) {
    const auto key = std::make_tuple(pixelSize, bold, script);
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
        fonts.clear();
    }
    std::string path = bold ? boldPath : regularPath;
    if (const auto face = scriptPaths.find(script); face != scriptPaths.end()) {
        const std::string& own = bold ? face->second.second : face->second.first;
        path = own.empty() ? path : own;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        Log::Error("Cannot open font " + path + ": " + TTF_GetError());
    } else if (script == Script::Devanagari || script == Script::Bengali) {
        // Vowel signs reorder and conjuncts form only when the shaper knows the script.
        TTF_SetFontScriptName(font, script == Script::Devanagari ? "Deva" : "Beng");
    }
    fonts.emplace(key, font);
    return font;
}

SDL_Surface* TextPainter::Draw(TTF_Font* font, const Request& request) {
    const int align = request.align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                      : request.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER;
    TTF_SetFontWrappedAlign(font, align);
    const SDL_Color color{request.r, request.g, request.b, 255};
    const bool fromTheRight = request.rightToLeft && request.wrapWidth > 0 &&
                              request.text.find('\n') == std::string::npos;
    const std::string text =
        fromTheRight ? BreakFromTheRight(font, request.text, request.wrapWidth) : request.text;
    // Lines broken here are drawn as they are, not wrapped again.
    const int wrap = fromTheRight ? 0 : std::max(request.wrapWidth, 0);
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(wrap));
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
    const int size = std::min(request.pixelSize, maxPixelSize);
    const Script script = ScriptOf(request.text);
    int drawnSize = size;
    TTF_Font* font = Font(size, request.bold, script);
    if (!font) {
        return {};
    }
    // Down to two thirds of its size, text is drawn smaller rather than broken or cut.
    const int smallest = (size * 2 + 2) / 3;
    // A word wider than the area would be broken inside it (a long word of a translation on
    // a button): the text is drawn smaller so that its widest word fits.
    if (request.wrapWidth > 0) {
        if (const int widest = WidestWord(font, request.text); widest > request.wrapWidth) {
            const int fitted = std::max(size * request.wrapWidth / widest, smallest);
            if (TTF_Font* smaller = Font(fitted, request.bold, script)) {
                font = smaller;
                drawnSize = fitted;
            }
        }
    }
    SDL_Surface* surface = Draw(font, request);
    // Text wrapped to more lines than the area's height holds (a long caption on a button)
    // is drawn smaller until its lines fit. One line is left as it is: its area may be
    // meant as a baseline rather than a box.
    if (surface && request.fitHeight > 0 && surface->h > request.fitHeight &&
        surface->h >= 2 * TTF_FontLineSkip(font)) {
        for (int smaller = drawnSize - 1; smaller >= smallest; --smaller) {
            TTF_Font* face = Font(smaller, request.bold, script);
            SDL_Surface* redrawn = face ? Draw(face, request) : nullptr;
            if (!redrawn) {
                break;
            }
            SDL_FreeSurface(surface);
            surface = redrawn;
            if (surface->h <= request.fitHeight) {
                break;
            }
        }
    }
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
    // The regular and script faces may come with a part of the pack that streams in after
    // the first frames: once they are there, what was drawn without them is drawn again.
    if (const int arrivals = PackArrival::Arrivals(); ttfReady && arrivals != seenArrivals) {
        seenArrivals = arrivals;
        if (FindLaterFaces()) {
            for (auto& [key, font] : fonts) {
                if (font) {
                    TTF_CloseFont(font);
                }
            }
            fonts.clear();
            for (auto& [key, entry] : texts) {
                if (entry.rendered.texture) {
                    SDL_DestroyTexture(entry.rendered.texture);
                }
            }
            texts.clear();
        }
    }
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
