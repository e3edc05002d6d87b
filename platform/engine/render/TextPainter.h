#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/engine/ui/TextLabel.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

// Text drawn with the pack's interface fonts: fonts opened per pixel size, and every rendered
// text kept as a texture by what it shows until it has gone unused for a while.
class TextPainter {
public:
    // A rendered text: its texture and size in pixels.
    struct Rendered {
        // The text's pixels on the card, in the asked colour.
        SDL_Texture* texture = nullptr;
        // Size in pixels.
        int width = 0;
        int height = 0;
    };
    // What one text looks like; equal requests share one texture.
    struct Request {
        // UTF-8 text in visual order.
        std::string text;
        // Font height in pixels.
        int pixelSize = 0;
        // Bold face.
        bool bold = false;
        // Colour of the letters.
        std::uint8_t r = 255, g = 255, b = 255;
        // Wrap to this many pixels; 0 breaks at line ends only.
        int wrapWidth = 0;
        // The area's height: text wrapped to more lines than it holds is drawn smaller (down
        // to two thirds of its size); 0 for no limit.
        int fitHeight = 0;
        // Placement of each line.
        TextAlign align = TextAlign::Center;
        // A right-to-left paragraph (see TextLabel::rightToLeft).
        bool rightToLeft = false;
    };

    // The system's faces that stand in for missing font files.
    static constexpr const char* systemRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* systemBold =
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // regularPath and boldPath are the font files, standInRegular and standInBold the faces
    // used when they are missing.
    TextPainter(SDL_Renderer* renderer, std::string regularPath, std::string boldPath,
                std::string standInRegular = systemRegular, std::string standInBold = systemBold);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // The texture for a text, or nullptr when there is no font or nothing to draw.
    const Rendered* Get(const Request& request);
    // Free texts that have not been drawn for a while (call once a frame).
    void EndFrame();
    // Whether a font file was found.
    bool HasFont() const { return !regularPath.empty(); }
    // Whether the face that draws this text has a glyph for every letter of it.
    bool Covers(const std::string& text, bool bold);

    // The faces beside the interface font, for scripts it lacks: a text with a letter of
    // one of these is drawn with that script's face (the same folder, "ui-deva.ttf" and
    // "ui-deva-bold.ttf"; "ui-beng", "ui-arab"), shaped as that script (Arabic comes shaped
    // and in visual order from the right-to-left shaper).
    enum class Script { Latin, Devanagari, Bengali, Arabic };
    // The script a text is drawn as: that of its first letter the interface font lacks.
    static Script ScriptOf(const std::string& utf8);

private:
    struct Entry {
        Rendered rendered;
        std::uint64_t lastUsed = 0;
    };

    TTF_Font* Font(int pixelSize, bool bold, Script script);
    // Look for the pack's regular face and the script faces beside it, which may arrive after
    // the first frames; true if what it found changed.
    bool FindLaterFaces();
    Rendered Render(const Request& request);
    // The request's text in this face, wrapped and aligned as it asks; nullptr on failure.
    SDL_Surface* Draw(TTF_Font* font, const Request& request);

    SDL_Renderer* renderer;
    std::string regularPath;
    std::string boldPath;
    // The pack's regular face, which regularPath stands in for until it is there.
    std::string packRegular;
    // Per script (after Latin) its regular and bold face, empty where there is none.
    std::map<Script, std::pair<std::string, std::string>> scriptPaths;
    std::map<std::tuple<int, bool, Script>, TTF_Font*> fonts;
    std::unordered_map<std::string, Entry> texts;
    std::uint64_t frame = 0;
    bool ttfReady = false;
    // Parts of the pack that had arrived when the script faces were last looked for.
    int seenArrivals = 0;
};
