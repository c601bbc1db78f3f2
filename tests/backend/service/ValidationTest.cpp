/*
 * Checks the backend's input rules against tables of samples: the region read from an
 * Accept-Language header, the keys that are allowed, and the texts that count as UTF-8.
 */
#include "backend/service/Validation.h"

#include <gtest/gtest.h>

TEST(BackendValidation, RegionComesFromTheFirstLanguage) {
    // Only the first language counts, so "fr,de-DE" gives no region although a later one has it. A
    // numeric region such as 419 gives none either.
    const std::pair<const char*, const char*> cases[] = {
        {"zh-CN,zh;q=0.9", "CN"},
        {"ja-JP", "JP"},
        {"zh-Hans-TW", "TW"},
        {"en_us", "US"},
        {" pt-br ; q=1", "BR"},
        {"en", ""},
        {"", ""},
        {"es-419", ""},
        {"fr,de-DE", ""},
    };
    for (const auto& [header, region] : cases) EXPECT_EQ(backend::RegionFromAcceptLanguage(header), region) << header;
}

TEST(BackendValidation, KeysNeverNameAFolder) {
    for (const char* key : {"CSPlayerData", "a.b-c_d", "x"}) EXPECT_TRUE(backend::IsValidKey(key)) << key;
    for (const char* key : {"", ".", "..", "a/b", "a\\b", "a b", "ключ"}) EXPECT_FALSE(backend::IsValidKey(key)) << key;
    EXPECT_FALSE(backend::IsValidKey(std::string(65, 'k')));
}

TEST(BackendValidation, Utf8RefusesOverlongAndSurrogateForms) {
    for (const char* text : {"\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe4\xb8", "\x80"})
        EXPECT_FALSE(backend::IsValidUtf8(text)) << text;
    EXPECT_TRUE(backend::IsValidUtf8("一二 abc \xf0\x9f\x8e\xaf"));
}
