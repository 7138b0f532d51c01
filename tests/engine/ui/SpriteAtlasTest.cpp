#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/ImageFile.h"
#include "engine/ui/SpriteAtlas.h"

// Only to make a picture of another format for the decoder to refuse.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

namespace fs = std::filesystem;
using engine::Sprite;
using engine::SpriteAtlas;
using engine::SpriteAtlasError;
using engine::Sprites;

const fs::path kResources = fs::path(RIMEHOLT_BINARY_DIR) / "resources";
const fs::path kAtlasIndex = kResources / "ui" / "atlas.json";
// One of the build's own rasterised pictures: a real, small PNG for the fixtures.
const fs::path kSmallPicture = fs::path(RIMEHOLT_BINARY_DIR) / "ui-art" / "badge_dot.png";

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

// Lines of the capture that mention `part` (the capture's own Count matches whole lines).
int Mentions(const engine::LogCapture& log, const std::string& part) {
  return static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                        [&](const engine::LogEntry& e) { return e.text.find(part) != std::string::npos; }));
}

class TempDir {
 public:
  // A name of its own (a process id is not one where every process has the same).
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "rimeholt-atlas-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// ---- The atlas the build packs ----

class BuiltAtlas : public testing::Test {
 protected:
  static void SetUpTestSuite() { atlas_ = new SpriteAtlas(SpriteAtlas::Load(kAtlasIndex)); }
  static void TearDownTestSuite() {
    delete atlas_;
    atlas_ = nullptr;
  }
  static const SpriteAtlas& atlas() { return *atlas_; }

  static std::uint32_t Pixel(int x, int y) {
    const auto& t = *atlas().texture();
    const std::uint8_t* p = &t.pixels()[(static_cast<std::size_t>(y) * t.width() + x) * 4];
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
  }

 private:
  static inline SpriteAtlas* atlas_ = nullptr;
};

TEST_F(BuiltAtlas, EverySpriteLiesInsideOneTextureOfAtMost2048Square) {
  const auto& texture = atlas().texture();
  ASSERT_NE(texture, nullptr);
  EXPECT_FALSE(SpriteAtlas::Load(kAtlasIndex).texture()->pixelsReady()) << "loading decodes no pixels";
  EXPECT_EQ(texture->format(), engine::Texture2D::Format::RGBA8);
  EXPECT_LE(texture->width(), 2048);
  EXPECT_LE(texture->height(), 2048);
  EXPECT_GT(atlas().size(), 60u);
  for (const std::string& name : atlas().Names()) {
    SCOPED_TRACE(name);
    const Sprite* s = atlas().Find(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, name);
    EXPECT_EQ(s->texture, texture);
    EXPECT_GT(s->rect.width, 0);
    EXPECT_GT(s->rect.height, 0);
    EXPECT_GE(s->rect.x, 0);
    EXPECT_GE(s->rect.y, 0);
    EXPECT_LE(s->rect.x + s->rect.width, texture->width());
    EXPECT_LE(s->rect.y + s->rect.height, texture->height());
  }
}

TEST_F(BuiltAtlas, HoldsEveryRankIconAndThePicturesTheScreensAskFor) {
  std::vector<std::string> names;
  for (int rank = 0; rank < 22; ++rank) names.push_back((rank < 10 ? "rank_0" : "rank_") + std::to_string(rank));
  for (const char* name : {"white", "logo", "button_round_base", "button_round_cap", "button_pill_base",
                           "button_pill_cap", "panel", "card", "dialog_frame", "gauge_bg", "gauge_fill", "circle",
                           "ring", "heart", "star", "star_empty", "coin", "crown", "badge_dot", "pointer",
                           "icon_play", "icon_settings", "icon_close", "icon_lock", "icon_check"}) {
    names.emplace_back(name);
  }
  for (const std::string& name : names) EXPECT_NE(atlas().Find(name), nullptr) << name;
  EXPECT_EQ(atlas().Find("rank_22"), nullptr);
}

TEST_F(BuiltAtlas, BordersAndTintsAreThoseOfTheArtSidecar) {
  auto sidecar = nlohmann::json::parse(ReadFile(fs::path(RIMEHOLT_SOURCE_DIR) / "resources/ui/art/sprites.json"));
  ASSERT_FALSE(sidecar["borders"].empty());
  for (const auto& [name, b] : sidecar["borders"].items()) {
    SCOPED_TRACE(name);
    const Sprite* s = atlas().Find(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->border.left, b["left"].get<float>());
    EXPECT_EQ(s->border.bottom, b["bottom"].get<float>());
    EXPECT_EQ(s->border.right, b["right"].get<float>());
    EXPECT_EQ(s->border.top, b["top"].get<float>());
  }
  // A pressable button's two layers slice alike, or the cap would not sit on its base.
  const Sprite* base = atlas().Find("button_round_base");
  const Sprite* cap = atlas().Find("button_round_cap");
  ASSERT_TRUE(base && cap);
  EXPECT_GT(base->border.left, 0);
  EXPECT_EQ(base->border.left, cap->border.left);
  EXPECT_EQ(base->border.bottom, cap->border.bottom);
  EXPECT_EQ(atlas().Find("rank_00")->border.left, 0);

  for (const auto& name : sidecar["tint"]) EXPECT_TRUE(atlas().IsTinted(name.get<std::string>())) << name;
  EXPECT_TRUE(atlas().IsTinted("white"));
  EXPECT_FALSE(atlas().IsTinted("rank_00"));
  EXPECT_FALSE(atlas().IsTinted("logo"));
}

TEST_F(BuiltAtlas, EachSpriteIsFramedByCopiesOfItsEdgePixels) {
  // Filtering at a sprite's edge samples just outside it: that must be the sprite's own edge,
  // not a neighbour or empty black.
  for (const std::string& name : atlas().Names()) {
    SCOPED_TRACE(name);
    const Sprite* s = atlas().Find(name);
    int x0 = static_cast<int>(s->rect.x), y0 = static_cast<int>(s->rect.y);
    int x1 = x0 + static_cast<int>(s->rect.width) - 1, y1 = y0 + static_cast<int>(s->rect.height) - 1;
    int mismatches = 0;
    for (int x = x0; x <= x1; ++x) {
      mismatches += Pixel(x, y0 - 1) != Pixel(x, y0);
      mismatches += Pixel(x, y1 + 1) != Pixel(x, y1);
    }
    for (int y = y0; y <= y1; ++y) {
      mismatches += Pixel(x0 - 1, y) != Pixel(x0, y);
      mismatches += Pixel(x1 + 1, y) != Pixel(x1, y);
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST_F(BuiltAtlas, WhiteIsAnOpaqueWhiteSquare) {
  const Sprite* white = atlas().Find("white");
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->size().x, 4);
  EXPECT_EQ(white->size().y, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(static_cast<int>(white->rect.x) + x, static_cast<int>(white->rect.y) + y), 0xFFFFFFFFu);
  }
}

// ---- Unusable files ----

struct BadAtlasCase {
  const char* name;
  const char* index;       // written as atlas.json; nullptr: no index at all
  const char* picture;     // "small": a real 48x48 PNG; "garbage", "truncated", or nullptr: none
  const char* message;     // part of the error
};

class BadAtlasTest : public testing::TestWithParam<BadAtlasCase> {};

TEST_P(BadAtlasTest, IsRefusedWithAnErrorNamingTheFault) {
  const BadAtlasCase& c = GetParam();
  TempDir dir;
  fs::path index = dir.path() / "atlas.json";
  if (c.index) WriteFile(index, c.index);
  if (c.picture) {
    std::string small = ReadFile(kSmallPicture);
    ASSERT_FALSE(small.empty());
    std::string p = c.picture;
    WriteFile(dir.path() / "atlas.png", p == "small" ? small : p == "truncated" ? small.substr(0, small.size() / 2) : "not a picture");
  }
  try {
    SpriteAtlas::Load(index);
    FAIL() << "loaded";
  } catch (const SpriteAtlasError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("atlas.json"), std::string::npos) << what;
    EXPECT_NE(what.find(c.message), std::string::npos) << what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadAtlasTest,
    testing::Values(
        BadAtlasCase{"NoIndex", nullptr, "small", "cannot be opened"},
        BadAtlasCase{"IndexNotJson", "{\"texture\": \"atlas.png\", \"sprites\": [", "small", "not a sprite atlas index"},
        BadAtlasCase{"NoPicture", R"({"texture": "atlas.png", "sprites": []})", nullptr, "cannot be opened"},
        BadAtlasCase{"PictureNotAPicture", R"({"texture": "atlas.png", "sprites": []})", "garbage", "not a readable picture"},
        BadAtlasCase{"PictureTruncated", R"({"texture": "atlas.png", "sprites": []})", "truncated", "not a readable picture"},
        BadAtlasCase{"PictureOutsideItsFolder", R"({"texture": "../atlas.png", "sprites": []})", "small", "not a file beside"},
        BadAtlasCase{"PictureOfAnotherSize", R"({"texture": "atlas.png", "width": 96, "height": 48, "sprites": []})", "small", "packed for a 96x48"},
        BadAtlasCase{"SpriteOutside", R"({"texture": "atlas.png", "sprites": [{"name": "a", "x": 40, "y": 0, "w": 10, "h": 10}]})", "small", "lies outside"},
        BadAtlasCase{"HeightBeyondAnyInteger", R"({"texture": "atlas.png", "sprites": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 1e300}]})", "small", "not a whole number of pixels"},
        BadAtlasCase{"FractionOfAPixel", R"({"texture": "atlas.png", "sprites": [{"name": "a", "x": 0.5, "y": 0, "w": 4, "h": 4}]})", "small", "not a whole number of pixels"},
        BadAtlasCase{"WidthBeyondInt", R"({"texture": "atlas.png", "width": 4294967344, "height": 48, "sprites": []})", "small", "not a whole number of pixels"},
        BadAtlasCase{"EdgePastIntMax", R"({"texture": "atlas.png", "sprites": [{"name": "a", "x": 40, "y": 0, "w": 2147483647, "h": 4}]})", "small", "lies outside"},
        BadAtlasCase{"SpriteWithoutSize", R"({"texture": "atlas.png", "sprites": [{"name": "a", "x": 0, "y": 0}]})", "small", "'w'"},
        BadAtlasCase{"BordersWiderThanTheSprite", R"({"texture": "atlas.png", "sprites": [{"name": "a", "x": 0, "y": 0, "w": 10, "h": 10, "border": {"left": 6, "right": 6}}]})", "small", "do not fit"},
        BadAtlasCase{"SameNameTwice", R"({"texture": "atlas.png", "sprites": [{"name": "a", "x": 0, "y": 0, "w": 4, "h": 4}, {"name": "a", "x": 4, "y": 0, "w": 4, "h": 4}]})", "small", "second sprite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFile, LoadsAPngAsStraightRgbaRowsFromTheTop) {
  auto texture = engine::LoadImageFile(kSmallPicture);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->name(), "badge_dot");
  EXPECT_EQ(texture->width(), 48);
  EXPECT_EQ(texture->height(), 48);
  EXPECT_EQ(texture->format(), engine::Texture2D::Format::RGBA8);
  auto alpha = [&](int x, int y) { return texture->pixels()[(static_cast<std::size_t>(y) * 48 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(24, 23), 255);  // the dot's middle
  EXPECT_EQ(alpha(0, 0), 0);      // its transparent corner
}

TEST(ImageFile, MissingEmptyOrDamagedFilesThrowNamingTheFile) {
  TempDir dir;
  std::string png = ReadFile(kSmallPicture);
  struct Case {
    const char* file;
    std::string bytes;
    bool write;
  } cases[] = {
      {"missing.png", "", false},
      {"empty.png", "", true},
      {"half.png", png.substr(0, png.size() / 2), true},
      {"header-only.png", png.substr(0, 8), true},
      {"without-end.png", png.substr(0, png.size() - 12), true},  // the closing chunk cut off
      {"garbage.png", "not a picture at all", true},
  };
  // Opening checks without decoding, and must refuse every file that decoding refuses.
  for (auto* load : {&engine::LoadImageFile, &engine::OpenImageFile}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file);
      fs::path file = dir.path() / c.file;
      if (c.write) WriteFile(file, c.bytes);
      try {
        load(file, {});
        ADD_FAILURE() << "loaded";
      } catch (const engine::ImageFileError& e) {
        EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
      }
    }
  }
}

// A picture with an empty chunk before its first data chunk: valid, but the decoder copies the
// nothing in it to a null pointer.
std::string WithEmptyDataChunk(std::string png) {
  const std::size_t idat = png.find("IDAT") - 4;
  return png.insert(idat, std::string("\0\0\0\0IDAT\0\0\0\0", 12));
}

// Only PNG is read, and a picture whose header claims more pixels than any we load, or that the
// decoder could not take safely, is refused before anything is decoded.
TEST(ImageFile, OnlyPngsOfAFittingSizeAreDecoded) {
  TempDir dir;
  std::string jpeg;
  const unsigned char grey[4 * 4 * 3] = {};
  stbi_write_jpg_to_func([](void* out, void* data, int size) { static_cast<std::string*>(out)->append(static_cast<char*>(data), size); },
                         &jpeg, 4, 4, 3, grey, 90);
  ASSERT_FALSE(jpeg.empty());
  // The small picture with its header's size changed; the decoder does not check the header's
  // checksum, so only the size stands in its way.
  auto resized = [png = ReadFile(kSmallPicture)](std::uint32_t w, std::uint32_t h) {
    std::string bytes = png;
    for (int i = 0; i < 4; ++i) {
      bytes[16 + i] = static_cast<char>(w >> (24 - 8 * i));
      bytes[20 + i] = static_cast<char>(h >> (24 - 8 * i));
    }
    return bytes;
  };
  struct Case {
    const char* file;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"photo.png", jpeg, "not a readable picture"},
      {"huge.png", resized(8192, 8192), "larger than any we load"},
      {"tall.png", resized(4, 4200000), "larger than any we load"},
      {"empty-data.png", WithEmptyDataChunk(ReadFile(kSmallPicture)), "first data chunk is empty"},
  };
  for (auto* load : {&engine::LoadImageFile, &engine::OpenImageFile}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file);
      fs::path file = dir.path() / c.file;
      WriteFile(file, c.bytes);
      try {
        load(file, {});
        ADD_FAILURE() << "loaded";
      } catch (const engine::ImageFileError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_EQ(engine::OpenImageFile(kResources / "ui" / "atlas.png")->height(), 1536) << "the atlas fits";
}

TEST(ImageFile, AnOpenedPictureIsDecodedOnFirstUseToTheSamePixels) {
  for (const fs::path& file : {kSmallPicture, kResources / "ui" / "atlas.png"}) {
    SCOPED_TRACE(file.string());
    auto decoded = engine::LoadImageFile(file);
    auto opened = engine::OpenImageFile(file);
    EXPECT_FALSE(opened->pixelsReady());
    EXPECT_EQ(opened->width(), decoded->width());
    EXPECT_EQ(opened->height(), decoded->height());
    EXPECT_EQ(opened->name(), decoded->name());
    EXPECT_EQ(opened->version(), decoded->version());
    EXPECT_TRUE(opened->pixels() == decoded->pixels());
    EXPECT_TRUE(opened->pixelsReady());
  }
}

TEST(ImageFile, DamagedDataInsideAWholeFileIsLoggedOnceWhenFirstUsedAndDrawnTransparent) {
  TempDir dir;
  std::string png = ReadFile(kSmallPicture);
  std::size_t idat = png.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  std::size_t length = 0;
  for (std::size_t i = idat - 4; i < idat; ++i) length = length * 256 + static_cast<unsigned char>(png[i]);
  for (std::size_t i = 0; i < length; ++i) png[idat + 4 + i] = '\xFF';
  fs::path file = dir.path() / "scrambled.png";
  WriteFile(file, png);

  auto texture = engine::OpenImageFile(file);
  EXPECT_EQ(texture->width(), 48);
  engine::LogCapture log;
  const std::vector<std::uint8_t>& pixels = texture->pixels();
  EXPECT_EQ(pixels.size(), 48u * 48u * 4u);
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b == 0; }));
  texture->pixels();
  EXPECT_EQ(Mentions(log, "scrambled.png"), 1);
}

// Opening reads the chunk headers only; the data is read when first drawn. A file gone or
// replaced by a picture of another size by then is logged and drawn transparent.
TEST(ImageFile, AnOpenedPictureReadsItsFileWhenFirstUsed) {
  TempDir dir;
  const std::string png = ReadFile(kSmallPicture);
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> then;
    const char* message;
  } cases[] = {
      {"gone.png", [](const fs::path& f) { fs::remove(f); }, "cannot be opened"},
      {"other.png", [&](const fs::path& f) { fs::copy_file(kResources / "ui" / "atlas.png", f, fs::copy_options::overwrite_existing); },
       "not the 48x48 it was opened at"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir.path() / c.name;
    WriteFile(file, png);
    auto texture = engine::OpenImageFile(file);
    c.then(file);
    engine::LogCapture log;
    const std::vector<std::uint8_t>& pixels = texture->pixels();
    EXPECT_EQ(pixels.size(), 48u * 48u * 4u);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(Mentions(log, c.message), 1);
  }
}

// ---- The game's default atlas ----

class DefaultSprites : public testing::Test {
 protected:
  DefaultSprites() : previous_(engine::Resources::Directory()) { Sprites::Reset(); }
  ~DefaultSprites() override {
    engine::Resources::SetDirectory(previous_);
    Sprites::Reset();
  }

 private:
  fs::path previous_;
};

TEST_F(DefaultSprites, LoadOnceFromTheResourcesAndWarnOncePerMissingName) {
  engine::Resources::SetDirectory(kResources);
  engine::LogCapture log;
  const Sprite* rank = Sprites::Get("rank_21");
  ASSERT_NE(rank, nullptr);
  EXPECT_EQ(Sprites::Get("rank_21"), rank);
  EXPECT_EQ(Sprites::Atlas()->Find("rank_21"), rank);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Sprites::Get("no_such_sprite"), nullptr);
  EXPECT_EQ(Mentions(log, "no_such_sprite"), 1);
  EXPECT_EQ(Sprites::Get("another_missing_one"), nullptr);
  EXPECT_EQ(Mentions(log, "another_missing_one"), 1);
}

TEST_F(DefaultSprites, AMissingAtlasIsLoggedOnceAndEveryLookupIsEmpty) {
  TempDir empty;
  engine::Resources::SetDirectory(empty.path());
  engine::LogCapture log;
  EXPECT_EQ(Sprites::Get("rank_00"), nullptr);
  EXPECT_EQ(Sprites::Get("logo"), nullptr);
  EXPECT_EQ(Sprites::Atlas(), nullptr);
  int errors = static_cast<int>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                              [](const engine::LogEntry& e) { return e.level == engine::LogLevel::Error; }));
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Mentions(log, "atlas.json"), 1);
  EXPECT_EQ(Mentions(log, "no sprite"), 0);  // one line for the atlas, none per name

  // Once the resources are there (a Reset after the directory changes), lookups work again.
  engine::Resources::SetDirectory(kResources);
  Sprites::Reset();
  EXPECT_NE(Sprites::Get("rank_00"), nullptr);
}

}  // namespace
