#include "engine/ui/SpriteAtlas.h"

#include <cstdint>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/ImageFile.h"

namespace engine {
namespace {

std::string Describe(const Sprite& s) {
  std::ostringstream out;
  out << "\"" << s.name << "\" (" << s.rect.x << "," << s.rect.y << " " << s.rect.width << "x" << s.rect.height << ")";
  return out.str();
}

// A whole number of pixels from the index. Anything else is refused rather than converted: a
// float beyond int's range does not convert at all, and a fraction would cut the sprite wrongly.
int Pixels(const nlohmann::json& item, const char* key, const std::string& what) {
  const nlohmann::json& value = item.at(key);
  if (!value.is_number_integer() || value.get<std::int64_t>() < std::numeric_limits<int>::min() ||
      (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                  : value.get<std::int64_t>() > std::numeric_limits<int>::max())) {
    throw SpriteAtlasError(what + ": \"" + key + "\" is " + value.dump() + ", not a whole number of pixels");
  }
  return value.get<int>();
}

}  // namespace

namespace {

nlohmann::json ParseIndex(std::string_view indexText, const std::string& what) {
  try {
    return nlohmann::json::parse(indexText);
  } catch (const nlohmann::json::exception& e) {
    throw SpriteAtlasError(what + ": not valid JSON (" + e.what() + ")");
  }
}

}  // namespace

SpriteAtlas SpriteAtlas::Parse(std::string_view indexText, std::shared_ptr<const Texture2D> texture,
                               const std::string& what) {
  if (!texture) throw SpriteAtlasError(what + ": no picture");
  return FromIndex(ParseIndex(indexText, what), std::move(texture), what);
}

SpriteAtlas SpriteAtlas::FromIndex(const nlohmann::json& doc, std::shared_ptr<const Texture2D> texture,
                                   const std::string& what) {
  SpriteAtlas atlas;
  atlas.texture_ = texture;
  try {
    if (!doc.is_object() || !doc.contains("sprites") || !doc.at("sprites").is_array()) {
      throw SpriteAtlasError(what + ": no \"sprites\" list");
    }
    if (doc.contains("width") || doc.contains("height")) {
      int w = Pixels(doc, "width", what), h = Pixels(doc, "height", what);
      // A picture that is not the one the index was packed for would cut every sprite wrongly.
      if (w != texture->width() || h != texture->height()) {
        throw SpriteAtlasError(what + ": packed for a " + std::to_string(w) + "x" + std::to_string(h) +
                               " picture, but the picture is " + std::to_string(texture->width()) + "x" +
                               std::to_string(texture->height()));
      }
    }
    for (const auto& item : doc.at("sprites")) {
      Entry entry;
      Sprite& s = entry.sprite;
      s.name = item.at("name").get<std::string>();
      s.texture = texture;
      int x = Pixels(item, "x", what), y = Pixels(item, "y", what);
      int w = Pixels(item, "w", what), h = Pixels(item, "h", what);
      s.rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
      // Compared apart rather than summed: x + w may not fit an int.
      if (x < 0 || y < 0 || w <= 0 || h <= 0 || x > texture->width() || w > texture->width() - x ||
          y > texture->height() || h > texture->height() - y) {
        throw SpriteAtlasError(what + ": sprite " + Describe(s) + " lies outside the " +
                               std::to_string(texture->width()) + "x" + std::to_string(texture->height()) +
                               " picture");
      }
      if (item.contains("border")) {
        const auto& b = item["border"];
        s.border.left = b.value("left", 0.0f);
        s.border.bottom = b.value("bottom", 0.0f);
        s.border.right = b.value("right", 0.0f);
        s.border.top = b.value("top", 0.0f);
        const auto& d = s.border;
        if (d.left < 0 || d.bottom < 0 || d.right < 0 || d.top < 0 || d.left + d.right > s.rect.width ||
            d.bottom + d.top > s.rect.height) {
          throw SpriteAtlasError(what + ": the borders of sprite " + Describe(s) + " do not fit it");
        }
      }
      entry.tint = item.value("tint", false);
      std::string name = s.name;
      if (!atlas.sprites_.emplace(name, std::move(entry)).second) {
        throw SpriteAtlasError(what + ": a second sprite named \"" + name + "\"");
      }
    }
  } catch (const nlohmann::json::exception& e) {
    throw SpriteAtlasError(what + ": " + e.what());
  }
  return atlas;
}

SpriteAtlas SpriteAtlas::Load(const std::filesystem::path& indexFile) {
  std::ifstream in(indexFile, std::ios::binary);
  if (!in) throw SpriteAtlasError(indexFile.string() + ": cannot be opened");
  std::ostringstream text;
  text << in.rdbuf();
  // Parsed once, for the picture's name and then for the sprites.
  nlohmann::json doc;
  std::string pictureName;
  try {
    doc = nlohmann::json::parse(text.view());
    pictureName = doc.at("texture").get<std::string>();
  } catch (const nlohmann::json::exception& e) {
    throw SpriteAtlasError(indexFile.string() + ": not a sprite atlas index (" + e.what() + ")");
  }
  // The picture is named by the index, which ships with the game; still, keep it beside it.
  std::filesystem::path picture(pictureName);
  if (pictureName.empty() || picture.has_parent_path() || picture.is_absolute()) {
    throw SpriteAtlasError(indexFile.string() + ": the picture \"" + pictureName + "\" is not a file beside the index");
  }
  std::shared_ptr<Texture2D> texture;
  try {
    texture = OpenImageFile(indexFile.parent_path() / picture, indexFile.stem().string());
  } catch (const ImageFileError& e) {
    throw SpriteAtlasError(indexFile.string() + ": its picture is unusable: " + e.what());
  }
  return FromIndex(doc, std::move(texture), indexFile.string());
}

const Sprite* SpriteAtlas::Find(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second.sprite;
}

bool SpriteAtlas::IsTinted(std::string_view name) const {
  auto it = sprites_.find(name);
  return it != sprites_.end() && it->second.tint;
}

std::vector<std::string> SpriteAtlas::Names() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  for (const auto& [name, entry] : sprites_) names.push_back(name);
  return names;
}

namespace {

struct DefaultAtlas {
  bool tried = false;
  std::optional<SpriteAtlas> atlas;
  std::set<std::string, std::less<>> warned;
};

DefaultAtlas& Default() {
  static DefaultAtlas state;
  return state;
}

}  // namespace

const SpriteAtlas* Sprites::Atlas() {
  DefaultAtlas& d = Default();
  if (!d.tried) {
    d.tried = true;
    try {
      d.atlas = SpriteAtlas::Load(Resources::Directory() / "ui" / "atlas.json");
    } catch (const SpriteAtlasError& e) {
      Log::Error(std::string("Sprites: ") + e.what() + "; the interface is drawn without pictures");
    }
  }
  return d.atlas ? &*d.atlas : nullptr;
}

const Sprite* Sprites::Get(std::string_view name) {
  const SpriteAtlas* atlas = Atlas();
  if (!atlas) return nullptr;  // the failed load has been logged once; one line is enough
  if (const Sprite* s = atlas->Find(name)) return s;
  DefaultAtlas& d = Default();
  if (d.warned.find(name) == d.warned.end()) {
    d.warned.emplace(name);
    Log::Warning("Sprites: no sprite \"" + std::string(name) + "\" in the atlas; nothing is drawn for it");
  }
  return nullptr;
}

void Sprites::Reset() { Default() = DefaultAtlas{}; }

}  // namespace engine
