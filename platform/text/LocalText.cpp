#include "platform/text/LocalText.h"

#include "platform/engine/Object.h"
#include "platform/text/Translator.h"

std::string LocalText::Translated() const {
    if (values.empty()) {
        return Tr(source);
    }
    std::vector<std::pair<std::string_view, std::string>> filled;
    for (const auto& [name, value] : values) {
        filled.emplace_back(name, value);
    }
    return Tr(source, filled);
}

void LocalText::SetSource(std::string english,
                          std::vector<std::pair<std::string, std::string>> places) {
    source = std::move(english);
    values = std::move(places);
    released = false;
    laidOut = false;
    if (auto* label = Owner()->GetComponent<TextLabel>()) {
        label->text = written = Translated();
        label->rightToLeft = Translator::RightToLeft();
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
    label->text = written = Translated();
    label->rightToLeft = Translator::RightToLeft();
    // A paragraph starts where its language reads from; a caption set against a control on
    // its right stays there, as the control does.
    label->align = Translator::RightToLeft() && align == TextAlign::Left ? TextAlign::Right : align;
}
