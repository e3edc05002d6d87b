#pragma once

#include "platform/engine/Texture.h"
#include "platform/engine/ui/Widget.h"

// Shows a texture (such as a downloaded picture) stretched over the widget's area.
class RawImageWidget : public Widget {
public:
    // The picture; nothing is drawn without one.
    TexturePtr texture;
    // Keep the texture's width-to-height ratio inside the area.
    bool preserveAspect = false;
};
