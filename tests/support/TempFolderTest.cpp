#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using testing_support::TempFolder;

namespace {

TEST(TempFolderTest, EachIsNewEmptyAndGoneWithEverythingInIt) {
    fs::path kept;
    {
        const TempFolder a, b;
        EXPECT_NE(a.root(), b.root());
        EXPECT_TRUE(fs::is_directory(a.root()));
        EXPECT_TRUE(fs::is_empty(a.root()));
        EXPECT_NE(a.root().filename().string().find(std::to_string(::getpid())), std::string::npos)
            << "processes running side by side must not meet: " << a.root();

        const std::string wav("RIFF\0\0\0\0", 8); // bytes, not text: the zeros are kept
        a.Write("Music/Silence/Blank.wav", wav);
        a.WriteJson("Data/AWM.json", {{"price", 5000}});
        EXPECT_EQ(testing_support::ReadBytes(a / "Music/Silence/Blank.wav"), wav);
        EXPECT_EQ(nlohmann::json::parse(testing_support::ReadBytes(a / "Data/AWM.json")).at("price"), 5000);
        kept = a.root();
    }
    EXPECT_FALSE(fs::exists(kept));
}

} // namespace
