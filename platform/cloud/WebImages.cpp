/*
 * Fetches a picture by URL and turns it into a texture or a reason for failure. Get hands
 * HttpClient two callbacks that share one Picture record: the one given the raw answer fills it,
 * and the other passes its contents to `done`.
 */
#include "platform/cloud/WebImages.h"

#include <memory>

#include "platform/cloud/HttpClient.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/PictureSize.h"

WebImages::WebImages(const CloudConfig& config, HttpClient& http) : config(config), http(http) {}

void WebImages::Get(const std::string& url, std::function<void(TexturePtr, std::string)> done) {
    if (std::string why; !CloudConfig::CheckUrl(url, &why)) {
        http.After(0, [done, why] { done(nullptr, "web picture: " + why); });
        return;
    }
    struct Picture {
        TexturePtr texture;
        std::string why;
    };
    // Decoded where the answer arrives, off the main thread on the desktop.
    auto picture = std::make_shared<Picture>();
    http.Send(
        {"GET", url, {}, {}, config.maxDownloadBytes}, config,
        [picture, done](HttpResponse) { done(picture->texture, picture->why); },
        [picture](HttpResponse& answer) {
            // The dimensions are read before decoding, so a small download that would unpack
            // beyond MaxSide is refused before its pixels take memory. When no size can be read,
            // Decode decides.
            std::optional<PictureDimensions> size = PictureSize::Read(answer.body);
            if (!answer.Ok()) {
                picture->why = "web picture: " + answer.Describe();
            } else if (size && !PictureSize::Within(*size, MaxSide)) {
                picture->why = "web picture: larger than " + std::to_string(MaxSide) + " x " +
                               std::to_string(MaxSide);
            } else {
                auto decoded = std::make_shared<Texture>(1, 1, "web picture");
                if (ImageCodec::Decode(answer.body, *decoded, &picture->why)) {
                    picture->texture = std::move(decoded);
                } else {
                    picture->why = "web picture: " + picture->why;
                }
            }
            // The completion callback uses only the Picture record, so the downloaded bytes need
            // not be kept.
            answer.body.clear();
        });
}
