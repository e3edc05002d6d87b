#include "platform/engine/Assets.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/PackArrival.h"
#include "platform/engine/PictureDecoder.h"
#include "platform/engine/ProgramFolder.h"
#include "platform/engine/SplitText.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/storage/DataFolder.h"

// A development build may fall back to the source tree's pack; a packaged one never looks there.
#ifndef LUDO_PACK_FROM_SOURCE
#define LUDO_PACK_FROM_SOURCE 1
#endif

namespace {

// The pack's folder: an installed one where the install puts it relative to the executable
// (so a moved install still finds it), else the source tree's in a development build, else
// "assets" beside the executable.
std::string DefaultRoot() {
    std::error_code ec;
#ifdef LUDO_PACK_FROM_PROGRAM
    const std::string installed = ProgramFolder() + LUDO_PACK_FROM_PROGRAM;
    if (std::filesystem::is_directory(installed, ec)) {
        return installed;
    }
#endif
#if LUDO_PACK_FROM_SOURCE
    if (std::filesystem::is_directory(LUDO_ASSETS_DIR, ec)) {
        return LUDO_ASSETS_DIR;
    }
#endif
    return ProgramFolder() + "assets";
}

}  // namespace

Assets::~Assets() = default;

Assets::Assets(std::string root, AudioDevice& audio)
    : root(root.empty() ? DefaultRoot() : std::move(root)), audio(audio) {
    // PathOf adds its own slash, so "pack//" is cut to "pack"; the size test keeps a lone "/".
    while (this->root.size() > 1 && this->root.back() == '/') {
        this->root.pop_back();
    }
}

std::string Assets::PathOf(const std::string& relative) const {
    return root + "/" + relative;
}

SpritePtr Assets::LoadSprite(const std::string& relative, float pixelsPerUnit) {
    // The same file at 100 and at 50 pixels per unit gives two sprites that share one texture.
    const auto key = std::make_pair(relative, pixelsPerUnit);
    if (auto found = sprites.find(key); found != sprites.end()) {
        return found->second;
    }
    TexturePtr texture;
    if (auto found = textures.find(relative); found != textures.end()) {
        texture = found->second;
    } else {
        texture = LoadTexture(relative);
        // A placeholder is stored too, so a missing picture is looked for and logged once, not at
        // each request.
        textures.emplace(relative, texture);
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::filesystem::path(relative).stem().string();
    sprite->texture = texture;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprites.emplace(key, sprite);
    return sprite;
}

std::vector<std::string> Assets::PathsOf(const std::vector<std::string>& relatives) const {
    std::vector<std::string> paths;
    for (const std::string& relative : relatives) {
        // Pictures that already have a texture are left out, so they are neither queued again nor
        // waited for.
        if (!textures.count(relative)) {
            paths.push_back(PathOf(relative));
        }
    }
    return paths;
}

void Assets::UseDecoder(std::shared_ptr<PictureDecoder> workers) {
    // The first decoder stays: a call that comes after DecodeAhead has made its own changes
    // nothing.
    if (!decoder) {
        decoder = std::move(workers);
    }
}

void Assets::DecodeAhead(const std::vector<std::string>& relatives) {
    std::vector<std::string> paths = PathsOf(relatives);
    if (paths.empty()) {
        return;
    }
    if (!decoder) {
        decoder = std::make_shared<PictureDecoder>(PictureDecoder::WorkersForThisMachine());
    }
    decoder->Queue(paths);
}

bool Assets::DecodedAhead(const std::vector<std::string>& relatives) const {
    return !decoder || decoder->Done(PathsOf(relatives));
}

void Assets::FinishDecodingAhead() {
    if (decoder) {
        decoder->Finish();
    }
}

AudioClipPtr Assets::LoadClip(const std::string& relative) {
    if (auto found = clips.find(relative); found != clips.end()) {
        return found->second;
    }
    const std::string path = PathOf(relative);
    AudioClipPtr clip;
    if (OnItsWay(path)) {
        // Still on its way: asked again once the pack is in.
        return nullptr;
    }
    if (!DataFolder::Exists(path)) {
        Log::Error("Sound " + path + " is missing; it stays silent");
    } else {
        const auto length = clipLengths.find(relative);
        clip = audio.Load(path, length == clipLengths.end() ? std::nullopt
                                                            : std::optional<float>(length->second));
    }
    clips.emplace(relative, clip);
    return clip;
}

TexturePtr Assets::Placeholder() {
    // Built on the first call and then shared by every picture that fails, so changing its pixels
    // would change them all.
    static const TexturePtr placeholder = [] {
        constexpr int size = 64;
        auto texture = std::make_shared<Texture>(0, 0, "placeholder");
        texture->SetPixels(size, size, Texture::CheckerPixels(size, size));
        return texture;
    }();
    return placeholder;
}

bool Assets::OnItsWay(const std::string& path) {
    if (!PackArrival::Pending()) {
        return false;
    }
    // A look at the browser's file system costs: while parts stream in, a folder found
    // missing is not looked into again until another part has arrived.
    if (const int arrivals = PackArrival::Arrivals(); arrivals != missingFoldersAt) {
        missingFolders.clear();
        missingFoldersAt = arrivals;
    }
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (missingFolders.contains(folder)) {
        return true;
    }
    if (DataFolder::Exists(path)) {
        return false;
    }
    if (!DataFolder::Exists(folder)) {
        missingFolders.insert(folder);
    }
    return true;
}

std::optional<PictureDimensions> Assets::StreamingSize(const std::string& relative) {
    if (!streamingSizesRead) {
        // One line a picture of the parts that stream in: its path in the pack, width, height.
        streamingSizesRead = true;
        const std::string table =
            DataFolder::ReadFile(PathOf(streamingSizesFile), nullptr).value_or("");
        for (const std::string_view part : SplitText(table, '\n')) {
            const std::string line(part);
            std::string picture(line.size() + 1, '\0');
            PictureDimensions size;
            if (std::sscanf(line.c_str(), "%s %d %d", picture.data(), &size.width, &size.height) !=
                3) {
                break;
            }
            streamingSizes[picture.c_str()] = size;
        }
    }
    const auto found = streamingSizes.find(relative);
    if (found == streamingSizes.end()) {
        return std::nullopt;
    }
    return found->second;
}

TexturePtr Assets::LoadTexture(const std::string& relative) {
    const std::string path = PathOf(relative);
    if (OnItsWay(path)) {
        if (const auto size = StreamingSize(relative)) {
            // Still on its way: the size is known, and the pixels are read from the file when
            // something first draws it, once the scene that shows it has waited for its part.
            return Texture::FromFile(path, size->width, size->height);
        }
    }
    // A PNG header gives the size at once; the pixels wait until something draws them, and
    // the workers may have them ready by then.
    const std::string head = DataFolder::ReadHead(path, ImageCodec::pngHeadBytes);
    int width = 0;
    int height = 0;
    const bool sized = ImageCodec::ReadPngSize(head, &width, &height);
    if (sized && decoder && decoder->Pending(path)) {
        return Texture::FromDecoder(path, width, height, decoder);
    }
    // A picture that the workers decoded ahead is taken as it came.
    PictureDecoder::Result ahead;
    if (decoder && decoder->Take(path, ahead)) {
        if (!ahead.texture) {
            Log::Error("Picture " + path + " " + ahead.error + "; showing a placeholder");
            return Placeholder();
        }
        return ahead.texture;
    }
    if (sized) {
        return Texture::FromFile(path, width, height);
    }
    std::string error;
    const auto bytes = DataFolder::ReadFile(path, &error);
    auto decoded = std::make_shared<Texture>(0, 0, path);
    if (!bytes) {
        Log::Error("Picture " + path + " is missing (" + error + "); showing a placeholder");
        return Placeholder();
    }
    if (!ImageCodec::Decode(*bytes, *decoded, &error)) {
        Log::Error("Picture " + path + " cannot be decoded (" + error + "); showing a placeholder");
        return Placeholder();
    }
    return decoded;
}
