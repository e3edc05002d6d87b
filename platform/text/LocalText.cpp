#include "platform/text/LocalText.h"

#include "platform/engine/Object.h"
#include "platform/text/Translator.h"

void LocalText::SetSource(std::string english) {
    source = std::move(english);
    released = false;
    laidOut = false;
    if (auto* label = Owner()->GetComponent<TextLabel>()) {
        label->text = written = Tr(source);
    }
}

void LocalText::LayOut() {
    auto* label = Owner()->GetComponent<TextLabel>();
    if (released || !label) {
        return;
    }
    if (label->text != written) {
        released = true;
        return;
    }
    if (!laidOut) {
        // The alignment as the scene set it, after the label was made.
        align = label->align;
        laidOut = true;
    } else if (generation == Translator::Generation()) {
        return;
    }
    generation = Translator::Generation();
    label->text = written = Tr(source);
    const bool mirror = Translator::RightToLeft();
    label->align = !mirror                     ? align
                   : align == TextAlign::Left  ? TextAlign::Right
                   : align == TextAlign::Right ? TextAlign::Left
                                               : align;
}
