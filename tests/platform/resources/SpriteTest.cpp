#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/object/DataError.h"
#include "platform/resources/Sprite.h"
#include "platform/resources/Texture.h"
#include "support/TestEngine.h"

using namespace platform;

namespace {

class SpriteTest : public ::testing::Test {
protected:
    // A 3 × 2 picture whose pixels say where they are: red = column, green = row.
    static Texture Sample() {
        Texture t(3, 2, "Sample");
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x)
                t.SetPixel(x, y, {static_cast<std::uint8_t>(x * 100), static_cast<std::uint8_t>(y * 100), 7, 255});
        }
        return t;
    }
    void WriteBytes(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        data.Write(relative, std::string(bytes.begin(), bytes.end()));
    }

    testing_support::TempFolder data;
    Engine engine{Engine::Options{data.root(), 1}};
};

TEST_F(SpriteTest, PngRoundTripKeepsPixelsInImageOrder) {
    WriteBytes("UI/Icons/Dot.png", Sample().EncodePng());
    auto sprite = engine.resources().Load<Sprite>("UI/Icons/Dot");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "Dot");
    EXPECT_EQ(sprite->width(), 3);
    EXPECT_EQ(sprite->height(), 2);
    EXPECT_EQ(sprite->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_FALSE(sprite->border().any());
    const Texture& t = *sprite->texture();
    ASSERT_EQ(t.pixels().size(), 3u * 2u * 4u);
    EXPECT_EQ(t.GetPixel(2, 1), (Color32{200, 100, 7, 255}));
    EXPECT_EQ(t.GetPixel(0, 0), (Color32{0, 0, 7, 255}));
    EXPECT_EQ(t.GetPixel(3, 0), (Color32{0, 0, 0, 0})); // outside
    // Texture coordinates: (0, 0) of the sprite is its bottom-left, the last row of the image.
    EXPECT_EQ(sprite->TextureCoordinate({0, 0}), Vector2(0, 1));
    EXPECT_EQ(sprite->TextureCoordinate({1, 1}), Vector2(1, 0));
    // The same file as a plain texture.
    auto tex = engine.resources().Load<Texture>("UI/Icons/Dot");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->pixels(), t.pixels());
}

TEST_F(SpriteTest, MetaFileGivesBorderPivotAndPixelsPerUnit) {
    WriteBytes("UI/Panel.png", Texture(40, 20).EncodePng());
    data.Write("UI/Panel.meta", R"({"border": [4, 3, 5, 6], "pivot": [0, 0], "pixelsPerUnit": 50})");
    auto sprite = engine.resources().Load<Sprite>("UI/Panel");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->border(), (SpriteBorder{4, 3, 5, 6}));
    EXPECT_EQ(sprite->pivot(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 50);
}

TEST_F(SpriteTest, BadFilesAreErrorsNamingTheFile) {
    struct Case {
        std::string meta; // "" : no meta file, and the picture is not a picture
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"", "not a picture"},
        {R"({"border": [1, 2, 3]})", "\"border\" must be 4 numbers"},
        {R"({"border": [30, 0, 30, 0]})", "\"border\" does not fit"},
        {R"({"pivot": "middle"})", "\"pivot\" must be 2 numbers"},
        {R"({"pixelsPerUnit": 0})", "\"pixelsPerUnit\" must be positive"},
        {R"({"borders": [1, 1, 1, 1]})", "unknown key \"borders\""},
        {R"({"border": )", "Bad6.meta"}, // not JSON
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string item = "UI/Bad" + std::to_string(n++);
        if (c.meta.empty()) {
            data.Write(item + ".png", "this is not a png");
        } else {
            WriteBytes(item + ".png", Texture(40, 20).EncodePng());
            data.Write(item + ".meta", c.meta);
        }
        try {
            engine.resources().Load<Sprite>(item);
            ADD_FAILURE() << "no error for " << item;
        } catch (const DataError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
            EXPECT_NE(what.find(item.substr(3)), std::string::npos) << what; // names the file
        }
    }
}

TEST_F(SpriteTest, SpritesMadeInCode) {
    auto tex = std::make_shared<Texture>(Sample());
    auto whole = Sprite::Create(tex, {0, 0});
    EXPECT_EQ(whole->rect(), Rect(0, 0, 3, 2));
    EXPECT_EQ(whole->pivot(), Vector2(0, 0));
    auto part = Sprite::Create(tex, Rect(1, 0, 2, 1));
    EXPECT_EQ(part->TextureCoordinate({0, 0}), Vector2(1.0f / 3, 0.5f));
    EXPECT_EQ(part->TextureCoordinate({1, 1}), Vector2(1, 0));
    EXPECT_THROW(Sprite::Create(tex, Rect(2, 0, 2, 1)), std::invalid_argument);
    EXPECT_THROW(Sprite::Create(nullptr, {0, 0}), std::invalid_argument);
    EXPECT_THROW(Texture(2, 2, std::vector<std::uint8_t>(15), "short"), std::invalid_argument);
}

TEST_F(SpriteTest, DecodeRejectsBytesThatAreNoPicture) {
    const std::vector<std::uint8_t> junk = {1, 2, 3, 4, 5};
    EXPECT_THROW(Texture::Decode(junk, "download.png"), DataError);
    EXPECT_THROW(Texture::Decode({}, "empty.png"), DataError);
    const auto png = Sample().EncodePng();
    auto t = Texture::Decode(png, "ok.png");
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->GetPixel(1, 1), (Color32{100, 100, 7, 255}));
}

TEST_F(SpriteTest, RenderTexturesComeFromTheirDescription) {
    data.Write("RenderTexture/View.rendertexture", R"({"width": 64, "height": 32, "depth": 24})");
    auto rt = engine.resources().Load<RenderTexture>("RenderTexture/View");
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->width(), 64);
    EXPECT_EQ(rt->height(), 32);
    EXPECT_EQ(rt->depth(), 24);
    EXPECT_EQ(rt->pixels().size(), 64u * 32u * 4u);
    data.Write("RenderTexture/Bad.rendertexture", R"({"width": 0})");
    EXPECT_THROW(engine.resources().Load<RenderTexture>("RenderTexture/Bad"), DataError);
    data.Write("RenderTexture/Odd.rendertexture", R"({"size": 3})");
    EXPECT_THROW(engine.resources().Load<RenderTexture>("RenderTexture/Odd"), DataError);
}

} // namespace
