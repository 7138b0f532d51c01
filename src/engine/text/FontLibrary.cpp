#include "engine/text/FontLibrary.h"

#include <cctype>
#include <system_error>

#include <hb-ot.h>

#include "engine/core/Log.h"

namespace engine::text {
namespace {

constexpr std::string_view kLatinRegular[] = {"DejaVuSans.ttf", "NotoSans-Regular.ttf"};
constexpr std::string_view kLatinBold[] = {"DejaVuSans-Bold.ttf", "NotoSans-Bold.ttf"};
constexpr std::string_view kCjkRegular = "NotoSansCJK-Regular.ttc";
constexpr std::string_view kCjkBold = "NotoSansCJK-Bold.ttc";

std::string_view RegionSuffix(CjkRegion region) {
  switch (region) {
    case CjkRegion::SimplifiedChinese: return "SC";
    case CjkRegion::TraditionalChinese: return "TC";
    case CjkRegion::HongKong: return "HK";
    case CjkRegion::Japanese: return "JP";
    case CjkRegion::Korean: return "KR";
  }
  return "SC";
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The family name of every face in a font file, in face order, as FreeType names a face (the
// typographic family where the font has one, else the family; English): read from the name
// tables alone, without loading the faces' outlines. Empty for a file that holds no font.
std::vector<std::string> FaceFamilies(const std::filesystem::path& file) {
  std::vector<std::string> families;
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (!blob) return families;
  const hb_language_t english = hb_language_from_string("en", -1);
  auto name = [&](hb_face_t* face, hb_ot_name_id_t id) {
    unsigned length = hb_ot_name_get_utf8(face, id, english, nullptr, nullptr);
    if (length == 0) return std::string();
    std::string text(length + 1, '\0');  // room for the terminator HarfBuzz always writes
    unsigned size = length + 1;
    hb_ot_name_get_utf8(face, id, english, &size, text.data());
    text.resize(size);
    return text;
  };
  const unsigned count = hb_face_count(blob);
  for (unsigned i = 0; i < count; ++i) {
    hb_face_t* face = hb_face_create(blob, i);
    std::string family = name(face, HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY);
    if (family.empty()) family = name(face, HB_OT_NAME_ID_FONT_FAMILY);
    families.push_back(std::move(family));
    hb_face_destroy(face);
  }
  hb_blob_destroy(blob);
  return families;
}

}  // namespace

FontFace::FontFace(int id, FT_Face ft, hb_font_t* hb, std::filesystem::path file, int index, bool syntheticBold)
    : id_(id), ft_(ft), hb_(hb), file_(std::move(file)), index_(index), syntheticBold_(syntheticBold) {
  unitsPerEm_ = static_cast<float>(hb_face_get_upem(hb_font_get_face(hb)));
  hb_font_extents_t extents{};
  if (hb_font_get_h_extents(hb, &extents) && extents.ascender > extents.descender) {
    ascender_ = static_cast<float>(extents.ascender) / unitsPerEm_;
    lineHeight_ = static_cast<float>(extents.ascender - extents.descender + extents.line_gap) / unitsPerEm_;
  }
}

FontFace::~FontFace() {
  hb_font_destroy(hb_);
  FT_Done_Face(ft_);
}

std::string FontFace::family() const { return ft_->family_name ? ft_->family_name : ""; }
std::string FontFace::style() const { return ft_->style_name ? ft_->style_name : ""; }

CjkRegion RegionForLanguage(std::string_view code) {
  std::string tag = Lower(code);
  std::string primary = tag.substr(0, tag.find_first_of("-_.@"));
  if (primary == "ja") return CjkRegion::Japanese;
  if (primary == "ko") return CjkRegion::Korean;
  if (primary == "zh") {
    std::string rest = tag.substr(primary.size());
    if (rest.find("hk") != std::string::npos) return CjkRegion::HongKong;
    if (rest.find("hant") != std::string::npos || rest.find("tw") != std::string::npos ||
        rest.find("mo") != std::string::npos) {
      return CjkRegion::TraditionalChinese;
    }
  }
  return CjkRegion::SimplifiedChinese;
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> directories) : directories_(std::move(directories)) {
  if (FT_Init_FreeType(&ft_) != 0) {
    ft_ = nullptr;
    Log::Error("Text: FreeType does not start; no text is laid out");
  }
}

FontLibrary::~FontLibrary() {
  chains_.clear();
  faces_.clear();  // before the library they belong to
  for (auto& [path, blob] : blobs_) hb_blob_destroy(blob);
  if (ft_) FT_Done_FreeType(ft_);
}

std::string FontLibrary::DirectoryList() const {
  std::string list;
  for (const auto& dir : directories_) list += (list.empty() ? "" : ", ") + dir.string();
  return list.empty() ? "(no folder)" : list;
}

std::filesystem::path FontLibrary::Find(std::initializer_list<std::string_view> names) const {
  for (std::string_view name : names) {
    if (auto it = found_.find(name); it != found_.end()) {
      if (!it->second.empty()) return it->second;
      continue;
    }
    std::filesystem::path hit;
    std::error_code error;
    for (const auto& dir : directories_) {
      if (std::filesystem::is_regular_file(dir / name, error)) {
        hit = dir / name;
        break;
      }
    }
    for (std::size_t d = 0; hit.empty() && d < directories_.size(); ++d) {
      std::filesystem::recursive_directory_iterator it(
          directories_[d], std::filesystem::directory_options::skip_permission_denied, error);
      for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().filename() == name && it->is_regular_file(error)) {
          hit = it->path();
          break;
        }
      }
      error.clear();
    }
    found_.emplace(std::string(name), hit);
    if (!hit.empty()) return hit;
  }
  return {};
}

int FontLibrary::FaceIndexOf(const std::filesystem::path& file, std::string_view family) {
  // Opening every face of a collection in FreeType to read its name costs more than all the
  // rest of start-up; the name tables alone answer the question.
  auto [it, added] = familiesByFile_.try_emplace(file.string());
  if (added) it->second = FaceFamilies(file);
  for (std::size_t i = 0; i < it->second.size(); ++i) {
    if (it->second[i] == family) return static_cast<int>(i);
  }
  return -1;
}

FontFace* FontLibrary::Open(const std::filesystem::path& file, int index, bool syntheticBold) {
  auto key = std::make_pair(file.string(), index * 2 + (syntheticBold ? 1 : 0));
  if (auto it = opened_.find(key); it != opened_.end()) return it->second;
  FT_Face ft = nullptr;
  if (FT_New_Face(ft_, file.c_str(), index, &ft) != 0) {
    Log::Error("Text: the font \"" + file.string() + "\" (face " + std::to_string(index) +
               ") does not open; it is left out of the fallback chain");
    opened_.emplace(key, nullptr);
    return nullptr;
  }
  hb_blob_t*& blob = blobs_[file.string()];
  if (!blob) blob = hb_blob_create_from_file(file.c_str());
  hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
  hb_font_t* hb = hb_font_create(hbFace);
  hb_face_destroy(hbFace);
  int upem = static_cast<int>(hb_face_get_upem(hb_font_get_face(hb)));
  hb_font_set_scale(hb, upem, upem);  // shapes in font units: one shaping serves every size
  faces_.push_back(std::make_unique<FontFace>(static_cast<int>(faces_.size()) + 1, ft, hb, file, index, syntheticBold));
  opened_.emplace(key, faces_.back().get());
  return faces_.back().get();
}

FontFace* FontLibrary::LatinFace(bool bold) {
  std::filesystem::path regular = Find({kLatinRegular[0], kLatinRegular[1]});
  if (bold) {
    std::filesystem::path file = Find({kLatinBold[0], kLatinBold[1]});
    if (!file.empty()) return Open(file, 0, false);
    if (!regular.empty()) return Open(regular, 0, true);
    return nullptr;
  }
  return regular.empty() ? nullptr : Open(regular, 0, false);
}

FontFace* FontLibrary::CjkFace(CjkRegion region, bool bold) {
  std::string family = "Noto Sans CJK " + std::string(RegionSuffix(region));
  std::filesystem::path regular = Find({kCjkRegular});
  auto openFamily = [&](const std::filesystem::path& file, bool synthetic) -> FontFace* {
    int index = FaceIndexOf(file, family);
    if (index < 0) {
      Log::Warning("Text: \"" + file.string() + "\" holds no face \"" + family + "\"; its first face is used");
      index = 0;
    }
    return Open(file, index, synthetic);
  };
  if (bold) {
    std::filesystem::path file = Find({kCjkBold});
    if (!file.empty()) return openFamily(file, false);
    if (!regular.empty()) return openFamily(regular, true);
    return nullptr;
  }
  return regular.empty() ? nullptr : openFamily(regular, false);
}

const std::vector<FontFace*>& FontLibrary::Chain(CjkRegion region, bool bold) {
  auto [it, added] = chains_.try_emplace({static_cast<int>(region), bold});
  if (!added || !ft_) return it->second;
  FontFace* latin = LatinFace(bold);
  const bool cjkFile = !Find({kCjkRegular}).empty() || (bold && !Find({kCjkBold}).empty());
  if (latin && cjkFile) {
    // The CJK face is opened when a character first needs it (CompleteChain).
    it->second.push_back(latin);
    cjkPending_[it->first] = true;
    return it->second;
  }
  FontFace* cjk = CjkFace(region, bold);
  if (!latin && !cjk) {
    if (!reportedNoFont_) {
      reportedNoFont_ = true;
      Log::Error("Text: no font file found in " + DirectoryList() + "; no text is laid out");
    }
    return it->second;
  }
  if (!latin && !reportedNoLatin_) {
    reportedNoLatin_ = true;
    Log::Error(std::string("Text: no \"") + std::string(kLatinRegular[0]) + "\" in " + DirectoryList() +
               "; Latin and Cyrillic letters take the CJK face where it has them");
  }
  if (!cjk && !reportedNoCjk_) {
    reportedNoCjk_ = true;
    Log::Error(std::string("Text: no \"") + std::string(kCjkRegular) + "\" in " + DirectoryList() +
               "; Chinese, Japanese and Korean characters show as missing glyphs");
  }
  if (latin) it->second.push_back(latin);
  if (cjk) it->second.push_back(cjk);
  return it->second;
}

const FontFace* FontLibrary::CompleteChain(CjkRegion region, bool bold) {
  const std::pair<int, bool> key{static_cast<int>(region), bold};
  auto pending = cjkPending_.find(key);
  if (pending == cjkPending_.end()) return nullptr;
  cjkPending_.erase(pending);
  FontFace* cjk = CjkFace(region, bold);
  if (cjk) chains_[key].push_back(cjk);
  return cjk;
}

const FontFace* FontLibrary::FaceById(int id) const {
  if (id < 1 || id > static_cast<int>(faces_.size())) return nullptr;
  return faces_[static_cast<std::size_t>(id) - 1].get();
}

}  // namespace engine::text
