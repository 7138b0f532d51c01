#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/Png.h"

namespace {

gfx::Image Pattern(int w, int h) {
  gfx::Image img{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
  std::uint8_t* p = img.rgba.data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      *p++ = static_cast<std::uint8_t>(x);
      *p++ = static_cast<std::uint8_t>(y);
      *p++ = static_cast<std::uint8_t>(x * 7 + y * 13);
      *p++ = static_cast<std::uint8_t>(255 - x);
    }
  }
  return img;
}

TEST(Png, RoundTripsAtAnySize) {
  for (auto [w, h] : {std::pair{1, 1}, std::pair{300, 250}, std::pair{1, 70000 / 5}}) {
    gfx::Image img = Pattern(w, h);
    std::vector<std::uint8_t> bytes = gfx::EncodePng(img);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}));
    auto back = gfx::DecodePng(bytes);
    ASSERT_TRUE(back) << w << "x" << h;
    EXPECT_EQ(back->width, w);
    EXPECT_EQ(back->height, h);
    EXPECT_EQ(back->rgba, img.rgba);
  }
}

// A screenshot is mostly flat sky and field: deflate with row filters makes it a fraction of its
// raw size, where stored blocks kept every byte.
TEST(Png, APictureOfLargeFlatAreasIsCompressed) {
  gfx::Image img{540, 960, std::vector<std::uint8_t>(540u * 960u * 4u)};
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width; ++x) {
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * 540u + static_cast<std::size_t>(x)) * 4u];
      const bool field = y > 600 && x > 60 && x < 480;
      p[0] = field ? 230 : 90;
      p[1] = field ? 240 : static_cast<std::uint8_t>(140 + y / 16);  // a sky that shades downward
      p[2] = 250;
      p[3] = 255;
    }
  }
  std::vector<std::uint8_t> bytes = gfx::EncodePng(img);
  EXPECT_LT(bytes.size(), img.rgba.size() / 20);
  auto back = gfx::DecodePng(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, img.rgba);
}

TEST(Png, ACorruptOrCutFileIsRefused) {
  std::vector<std::uint8_t> bytes = gfx::EncodePng(Pattern(40, 30));
  auto flipped = bytes;
  flipped[flipped.size() / 2] ^= 0x10;  // inside the image data
  EXPECT_FALSE(gfx::DecodePng(flipped));
  EXPECT_FALSE(gfx::DecodePng(std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 20)));
  EXPECT_FALSE(gfx::DecodePng({}));
}

TEST(Png, WritesWholeFilesAndRefusesImagesThatDoNotAddUp) {
  auto dir = std::filesystem::temp_directory_path() / "rimeholt_png_test";
  std::filesystem::create_directories(dir);
  std::string path = (dir / "shot.png").string();
  gfx::Image img = Pattern(64, 32);
  ASSERT_TRUE(gfx::WritePng(path, img));
  auto back = gfx::ReadPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rgba, img.rgba);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  img.rgba.pop_back();
  EXPECT_FALSE(gfx::WritePng((dir / "bad.png").string(), img));
  EXPECT_FALSE(gfx::WritePng((dir / "missing" / "x.png").string(), Pattern(2, 2)));
  std::filesystem::remove_all(dir);
}

}  // namespace
