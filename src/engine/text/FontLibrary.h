#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// One face open in FreeType (rasterising, coverage) and HarfBuzz (shaping, in font units).
class FontFace {
 public:
  FontFace(int id, FT_Face ft, hb_font_t* hb, std::filesystem::path file, int index, bool syntheticBold);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  int id() const { return id_; }
  FT_Face ft() const { return ft_; }
  hb_font_t* hb() const { return hb_; }
  const std::filesystem::path& file() const { return file_; }
  int index() const { return index_; }
  std::string family() const;
  std::string style() const;
  bool syntheticBold() const { return syntheticBold_; }
  bool Covers(char32_t cp) const { return FT_Get_Char_Index(ft_, cp) != 0; }

  // Vertical metrics in ems.
  float ascender() const { return ascender_; }
  float lineHeight() const { return lineHeight_; }
  float unitsPerEm() const { return unitsPerEm_; }

 private:
  int id_;
  FT_Face ft_;
  hb_font_t* hb_;
  std::filesystem::path file_;
  int index_;
  bool syntheticBold_;
  float ascender_ = 0.8f, lineHeight_ = 1.2f, unitsPerEm_ = 1000;
};

enum class CjkRegion { SimplifiedChinese, TraditionalChinese, HongKong, Japanese, Korean };

// The region whose shapes a language writes; languages outside the three take Simplified Chinese.
CjkRegion RegionForLanguage(std::string_view code);

// Finds the font files, opens faces as they are first asked for and keeps them.
class FontLibrary {
 public:
  explicit FontLibrary(std::vector<std::filesystem::path> directories);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  FT_Library ft() const { return ft_; }

  // The fallback chain, first face first; empty when no font file was found at all. Where a
  // Latin face leads it, the CJK face behind it is opened only when CompleteChain asks for it:
  // opening a face of the collection costs more than laying out a screen of Latin text.
  const std::vector<FontFace*>& Chain(CjkRegion region, bool bold);
  // Opens the face still missing from Chain(region, bold), appends it and returns it; null when
  // nothing is missing (or it does not open). Call it once the faces of the chain lack a character.
  const FontFace* CompleteChain(CjkRegion region, bool bold);
  const FontFace* FaceById(int id) const;

 private:
  FontFace* Open(const std::filesystem::path& file, int index, bool syntheticBold);
  std::filesystem::path Find(std::initializer_list<std::string_view> names) const;
  std::string DirectoryList() const;
  int FaceIndexOf(const std::filesystem::path& file, std::string_view family);
  FontFace* LatinFace(bool bold);
  FontFace* CjkFace(CjkRegion region, bool bold);

  FT_Library ft_ = nullptr;
  std::vector<std::filesystem::path> directories_;
  std::vector<std::unique_ptr<FontFace>> faces_;
  std::map<std::pair<std::string, int>, FontFace*> opened_;  // (file, index + synthetic flag) → face
  std::map<std::pair<int, bool>, std::vector<FontFace*>> chains_;
  std::map<std::pair<int, bool>, bool> cjkPending_;  // chains whose CJK face is yet to open
  std::map<std::string, std::vector<std::string>> familiesByFile_;  // family of each face index
  std::map<std::string, hb_blob_t*> blobs_;
  mutable std::map<std::string, std::filesystem::path, std::less<>> found_;
  bool reportedNoFont_ = false;
  bool reportedNoCjk_ = false;
  bool reportedNoLatin_ = false;
};

}  // namespace engine::text
