/*
 * Checks an address, fetches it on a worker and turns the bytes into a texture. A bad address, a
 * failed answer, an oversized picture and an undecodable one all end in the caller's callback
 * through Finish, with a null texture and a reason that begins with "web picture: ".
 */
#include "platform/cloud/WebImages.h"

#include "platform/cloud/CloudWorkers.h"
#include "platform/cloud/HttpTransfer.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/PictureSize.h"

WebImages::WebImages(const CloudConfig& config, CloudWorkers& workers)
    : config(config), workers(workers) {}

void WebImages::Get(const std::string& url, std::function<void(TexturePtr, std::string)> done) {
    workers.Start([config = config, url, done](WorkerContext& context) {
        std::string why;
        if (!CloudConfig::CheckUrl(url, &why)) {
            why = "web picture: " + why;
            context.Finish([done, why]() { done(nullptr, why); });
            return;
        }
        HttpRequest request{"GET", url, {}, {}, config.maxDownloadBytes};
        context.Send(request, config, [&context, done](HttpResponse answer) {
            TexturePtr texture;
            std::string why;
            std::optional<PictureDimensions> size = PictureSize::Read(answer.body);
            if (!answer.Ok()) {
                why = "web picture: " + answer.Describe();
            } else if (size && !PictureSize::Within(*size, MaxSide)) {
                why = "web picture: larger than " + std::to_string(MaxSide) + " x " +
                      std::to_string(MaxSide);
            } else {
                auto decoded = std::make_shared<Texture>(1, 1, "web picture");
                if (ImageCodec::Decode(answer.body, *decoded, &why)) {
                    texture = std::move(decoded);
                } else {
                    why = "web picture: " + why;
                }
            }
            context.Finish([done, texture, why]() { done(texture, why); });
        });
    });
}
