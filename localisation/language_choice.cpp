/*
 * Maps between the three languages' system codes, language-box positions and sections by a linear
 * search of one fixed table.
 */
#include "localisation/language_choice.h"

namespace {

// The system code and the box item differ in the first two rows: system code 1 is box item 0.
constexpr Language kLanguages[] = {
    {1, 0, "Chinese Simplified", 4},
    {0, 1, "Chinese Traditional", 3},
    {2, 2, "English", 1},
};

}  // namespace

const Language* LanguageAtItem(int item) {
    for (const Language& language : kLanguages) {
        if (language.item == item) {
            return &language;
        }
    }
    return nullptr;
}

const Language* LanguageOfSystemCode(int code) {
    for (const Language& language : kLanguages) {
        if (language.systemCode == code) {
            return &language;
        }
    }
    return nullptr;
}

int SystemLanguageCode() {
    // LanguageOfSystemCode maps this code to the Chinese Simplified row.
    return 1;
}
