#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/PictureSize.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/audio/AudioClip.h"

class AudioDevice;
class PictureDecoder;

// The art and sound pack under assets/: pictures, sounds, fonts and data, loaded on first use
// and kept. A missing or broken picture logs an error naming the file and gives a visible
// placeholder; a missing sound logs an error and gives nullptr (silence).
class Assets {
public:
    Assets(std::string root, AudioDevice& audio);
    ~Assets();

    // The pack's folder.
    const std::string& Root() const { return root; }
    // Absolute path of a file of the pack.
    std::string PathOf(const std::string& relative) const;
    // A picture of the pack at a pixels-per-unit density; named by its file stem.
    SpritePtr LoadSprite(const std::string& relative, float pixelsPerUnit = 100);
    // A sound of the pack.
    AudioClipPtr LoadClip(const std::string& relative);
    // The lengths in seconds of the pack's sounds, by relative path, as the pack's catalogue
    // gives them; a sound not among them is measured as it loads.
    void SetClipLengths(std::map<std::string, float> lengths) { clipLengths = std::move(lengths); }
    // The magenta-and-black picture shown in place of a missing one.
    static TexturePtr Placeholder();

    // Decode ahead with these workers (started before the engine was made) instead of its own.
    void UseDecoder(std::shared_ptr<PictureDecoder> workers);
    // Start decoding pictures of the pack on worker threads, ahead of their first use.
    void DecodeAhead(const std::vector<std::string>& relatives);
    // Whether none of these pictures waits for the workers any more.
    bool DecodedAhead(const std::vector<std::string>& relatives) const;
    // Wait until the workers have decoded everything asked of them (tests).
    void FinishDecodingAhead();

private:
    // A picture file as a texture, or the placeholder with an error line.
    TexturePtr LoadTexture(const std::string& relative);
    std::vector<std::string> PathsOf(const std::vector<std::string>& relatives) const;
    // Whether a file of the pack is missing while parts of the pack are still on their way.
    bool OnItsWay(const std::string& path);
    // The size of a picture whose part of the pack streams in after the first, from the
    // table the first part carries, or nothing if the table does not list it.
    std::optional<PictureDimensions> StreamingSize(const std::string& relative);

    std::string root;
    AudioDevice& audio;
    std::map<std::string, TexturePtr> textures;
    std::map<std::pair<std::string, float>, SpritePtr> sprites;
    std::map<std::string, AudioClipPtr> clips;
    std::map<std::string, float> clipLengths;
    // The sizes of the pictures that stream in (the web pack's table), read when first needed.
    static constexpr const char* streamingSizesFile = "pictures/streaming-sizes.txt";
    std::map<std::string, PictureDimensions> streamingSizes;
    bool streamingSizesRead = false;
    // Folders found missing while the pack streams in, and how many parts had arrived then.
    std::set<std::string> missingFolders;
    int missingFoldersAt = -1;
    // Shared with the textures whose pixels it may still be decoding.
    std::shared_ptr<PictureDecoder> decoder;
};
