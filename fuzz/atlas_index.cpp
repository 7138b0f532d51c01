// The sprite atlas index, read against a picture of a fixed size. An index that is accepted
// must place every sprite wholly inside the picture, with borders that fit it; one that is
// refused is refused with an atlas error, never a crash or another exception.

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Texture.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  static const auto picture = std::make_shared<engine::Texture2D>("atlas", 96, 48, engine::Texture2D::Format::RGBA8);
  engine::SpriteAtlas atlas;
  try {
    atlas = engine::SpriteAtlas::Parse(fuzz::Text(data, size), picture, "atlas.json");
  } catch (const engine::SpriteAtlasError&) {
    return 0;
  }
  for (const std::string& name : atlas.Names()) {
    const engine::Sprite* s = atlas.Find(name);
    fuzz::Check(s != nullptr, "a listed sprite cannot be found");
    const auto& r = s->rect;
    fuzz::Check(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= 96 && r.y + r.height <= 48,
                "a sprite lies outside its picture");
    const auto& b = s->border;
    fuzz::Check(b.left >= 0 && b.right >= 0 && b.top >= 0 && b.bottom >= 0 && b.left + b.right <= r.width &&
                    b.bottom + b.top <= r.height,
                "a sprite's borders do not fit it");
  }
  return 0;
}
