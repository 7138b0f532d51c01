#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"

namespace engine {

// An atlas index or its picture that cannot be used. The message names the file and the fault.
class SpriteAtlasError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The sprites of one packed texture, as the build's atlas packer writes them: an index
// "<name>.json" ({"texture": "atlas.png", "width", "height", "sprites": [{"name", "x", "y", "w",
// "h", "border": {"left", "bottom", "right", "top"}, "tint"}]}) beside its PNG. Sprites keep
// their addresses for the atlas's lifetime, moves included.
class SpriteAtlas {
 public:
  // Reads the index and checks its picture (see OpenImageFile: the pixels are decoded when they
  // are first drawn). Throws SpriteAtlasError when either is missing or damaged, when a sprite
  // lies outside the picture or its borders do not fit it, or when the picture's size is not the
  // size the index was packed for.
  static SpriteAtlas Load(const std::filesystem::path& indexFile);
  // The same over an index text and a picture already loaded; `what` names them in errors.
  static SpriteAtlas Parse(std::string_view indexText, std::shared_ptr<const Texture2D> texture,
                           const std::string& what);

  const Sprite* Find(std::string_view name) const;
  // Pictures drawn white for the interface to colour (icons, button layers, shapes).
  bool IsTinted(std::string_view name) const;
  std::vector<std::string> Names() const;  // sorted
  std::size_t size() const { return sprites_.size(); }
  const std::shared_ptr<const Texture2D>& texture() const { return texture_; }

 private:
  static SpriteAtlas FromIndex(const nlohmann::json& doc, std::shared_ptr<const Texture2D> texture,
                               const std::string& what);

  struct Entry {
    Sprite sprite;
    bool tint = false;
  };
  std::shared_ptr<const Texture2D> texture_;
  std::map<std::string, Entry, std::less<>> sprites_;
};

// The game's own atlas, "ui/atlas.json" in the resources directory, loaded on first use and
// kept for the run. Main thread only. A failed load is logged once as an error and leaves
// every lookup empty; the game carries on without pictures.
class Sprites {
 public:
  // The sprite, or nullptr with one warning per missing name.
  static const Sprite* Get(std::string_view name);
  // The loaded atlas, or nullptr when it could not be loaded.
  static const SpriteAtlas* Atlas();
  // Forgets the loaded atlas and the names already warned about; the next lookup loads again
  // (after Resources::SetDirectory, or in tests).
  static void Reset();
};

}  // namespace engine
