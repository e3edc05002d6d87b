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
    // A paragraph starts where its language reads from; a caption set against a control on
    // its right stays there, as the control does.
    label->align = Translator::RightToLeft() && align == TextAlign::Left ? TextAlign::Right : align;
}
