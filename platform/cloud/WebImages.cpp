#include "platform/cloud/WebImages.h"

#include "platform/cloud/CloudWorkers.h"
#include "platform/cloud/HttpTransfer.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/PictureSize.h"

WebImages::WebImages(const CloudConfig& config, CloudWorkers& workers)
    : config(config), workers(workers) {}

void WebImages::Get(const std::string& url, std::function<void(TexturePtr, std::string)> done) {
    workers.Run([config = config, url, done](WorkerContext& context) {
        TexturePtr texture;
        std::string why;
        if (!CloudConfig::CheckUrl(url, &why)) {
            why = "web picture: " + why;
        } else {
            HttpRequest request{"GET", url, {}, {}, config.maxDownloadBytes};
            HttpResponse answer = HttpTransfer::Perform(request, config, context.Cancelled());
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
        }
        return [done, texture, why]() { done(texture, why); };
    });
}
