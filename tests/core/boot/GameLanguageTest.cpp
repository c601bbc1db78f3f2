#include "core/boot/GameLanguage.h"

#include <gtest/gtest.h>

using game::GameLanguage;

// The names are matched against the device's language name at boot.
TEST(GameLanguageTest, NamesAndNumbers) {
    const struct {
        GameLanguage language;
        int number;
        const char* name;
    } cases[] = {
        {GameLanguage::English, 1, "English"},
        {GameLanguage::ChineseSimplified, 2, "ChineseSimplified"},
        {GameLanguage::ChineseTraditional, 3, "ChineseTraditional"},
        {GameLanguage::Japanese, 4, "Japanese"},
        {GameLanguage::Portuguese, 5, "Portuguese"},
        {static_cast<GameLanguage>(9), 9, "9"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(static_cast<int>(test.language), test.number);
        EXPECT_EQ(game::GameLanguageName(test.language), test.name);
    }
}
