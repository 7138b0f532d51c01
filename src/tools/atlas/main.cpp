// rimeholt-atlas: packs the interface pictures (PNGs rasterised from resources/ui/art) into one
// texture atlas and its index, for engine::SpriteAtlas to load.
//
//   rimeholt-atlas --sidecar sprites.json --png atlas.png --json atlas.json [--max-size 2048] A.png ...
//
// Each picture is named by its file stem. The sidecar gives 9-slice borders and says which
// pictures are drawn white so that the interface tints them. A plain white 4x4 "white" sprite
// is always added: solid quads are drawn from it in the same run as the sprites.
// Exit code 0 on success, 1 when an input is wrong or the pictures do not fit, 2 on bad usage.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>

namespace {

// Edge pixels copied outwards around every picture, so that filtering at a sprite's edge
// (and the scaled-down draws of small icons) never reaches a neighbour.
constexpr int kExtrude = 2;
// How far colour is spread into fully transparent pixels. rsvg-convert leaves them black;
// bilinear filtering would blend that black into the soft anti-aliased edges as a dark fringe.
constexpr int kBleedPasses = 4;
constexpr int kWhiteSize = 4;

struct Border {
  int left = 0, bottom = 0, right = 0, top = 0;
};

struct Picture {
  std::string name;
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Border border;
  bool tint = false;
  int x = 0, y = 0;  // where the picture itself (inside its extrusion) lands in the atlas
};

struct Options {
  std::filesystem::path sidecar, png, json;
  int maxSize = 2048;
  std::vector<std::filesystem::path> inputs;
};

[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

Picture LoadPicture(const std::filesystem::path& file) {
  int w = 0, h = 0, channels = 0;
  std::uint8_t* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) Fail(file.string() + ": not a readable PNG (" + stbi_failure_reason() + ")");
  Picture p;
  p.name = file.stem().string();
  p.width = w;
  p.height = h;
  p.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return p;
}

void BleedIntoTransparent(Picture& p) {
  const int w = p.width, h = p.height;
  std::vector<std::uint8_t> known(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < known.size(); ++i) known[i] = p.rgba[i * 4 + 3] > 0;
  for (int pass = 0; pass < kBleedPasses; ++pass) {
    std::vector<std::uint8_t> next = known;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        std::size_t i = static_cast<std::size_t>(y) * w + x;
        if (known[i]) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            std::size_t j = static_cast<std::size_t>(ny) * w + nx;
            if (!known[j]) continue;
            r += p.rgba[j * 4];
            g += p.rgba[j * 4 + 1];
            b += p.rgba[j * 4 + 2];
            ++n;
          }
        }
        if (n == 0) continue;
        p.rgba[i * 4] = static_cast<std::uint8_t>(r / n);
        p.rgba[i * 4 + 1] = static_cast<std::uint8_t>(g / n);
        p.rgba[i * 4 + 2] = static_cast<std::uint8_t>(b / n);
        next[i] = 1;
      }
    }
    known = std::move(next);
  }
}

void ReadSidecar(const std::filesystem::path& file, std::vector<Picture>& pictures) {
  std::ifstream in(file);
  if (!in) Fail(file.string() + ": cannot be read");
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    Fail(file.string() + ": not valid JSON (" + e.what() + ")");
  }
  std::map<std::string, Picture*> byName;
  for (Picture& p : pictures) byName[p.name] = &p;
  auto find = [&](const std::string& name) -> Picture& {
    auto it = byName.find(name);
    // A sidecar entry without a picture is a renamed or deleted SVG: say so rather than ship
    // a sprite that silently lost its borders.
    if (it == byName.end()) Fail(file.string() + ": \"" + name + "\" names no picture");
    return *it->second;
  };
  try {
    const nlohmann::json bordersDoc = doc.value("borders", nlohmann::json::object());
    const nlohmann::json tintDoc = doc.value("tint", nlohmann::json::array());
    for (const auto& [name, b] : bordersDoc.items()) {
      Picture& p = find(name);
      p.border = {b.value("left", 0), b.value("bottom", 0), b.value("right", 0), b.value("top", 0)};
      const Border& d = p.border;
      if (d.left < 0 || d.right < 0 || d.top < 0 || d.bottom < 0 || d.left + d.right > p.width ||
          d.top + d.bottom > p.height) {
        Fail(file.string() + ": the borders of \"" + name + "\" do not fit its " +
             std::to_string(p.width) + "x" + std::to_string(p.height) + " picture");
      }
    }
    for (const auto& name : tintDoc) {
      find(name.get<std::string>()).tint = true;
    }
  } catch (const nlohmann::json::exception& e) {
    Fail(file.string() + ": " + e.what());
  }
}

// Smallest page, up to maxSize square, that takes every padded picture: widths are powers of
// two, heights a half, three quarters or all of the width (OpenGL ES 3 needs no square or
// power-of-two texture, and the three-quarter step saves a quarter of the memory whenever the
// art outgrows a half page).
std::pair<int, int> Pack(std::vector<Picture>& pictures, int maxSize) {
  std::vector<std::pair<int, int>> pages;
  for (int side = 64; side <= maxSize; side *= 2) {
    pages.emplace_back(side, side / 2);
    pages.emplace_back(side, side / 4 * 3);
    pages.emplace_back(side, side);
  }
  for (auto [w, h] : pages) {
    if (h < 64) continue;
    std::vector<stbrp_rect> rects(pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      rects[i].id = static_cast<int>(i);
      rects[i].w = pictures[i].width + 2 * kExtrude;
      rects[i].h = pictures[i].height + 2 * kExtrude;
    }
    std::vector<stbrp_node> nodes(static_cast<std::size_t>(w));
    stbrp_context context;
    stbrp_init_target(&context, w, h, nodes.data(), static_cast<int>(nodes.size()));
    if (!stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size()))) continue;
    for (const stbrp_rect& r : rects) {
      pictures[static_cast<std::size_t>(r.id)].x = r.x + kExtrude;
      pictures[static_cast<std::size_t>(r.id)].y = r.y + kExtrude;
    }
    return {w, h};
  }
  Fail("the pictures do not fit a " + std::to_string(maxSize) + "x" + std::to_string(maxSize) + " atlas");
}

void Blit(const Picture& p, std::vector<std::uint8_t>& page, int pageWidth) {
  for (int y = -kExtrude; y < p.height + kExtrude; ++y) {
    int sy = std::clamp(y, 0, p.height - 1);
    for (int x = -kExtrude; x < p.width + kExtrude; ++x) {
      int sx = std::clamp(x, 0, p.width - 1);
      const std::uint8_t* src = &p.rgba[(static_cast<std::size_t>(sy) * p.width + sx) * 4];
      std::uint8_t* dst = &page[(static_cast<std::size_t>(p.y + y) * pageWidth + (p.x + x)) * 4];
      std::copy(src, src + 4, dst);
    }
  }
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw std::invalid_argument(a + " needs a value");
      return argv[++i];
    };
    if (a == "--sidecar") {
      o.sidecar = value();
    } else if (a == "--png") {
      o.png = value();
    } else if (a == "--json") {
      o.json = value();
    } else if (a == "--max-size") {
      std::string v = value();
      try {
        o.maxSize = std::stoi(v);
      } catch (const std::exception&) {
        throw std::invalid_argument("--max-size takes a number, not " + v);
      }
      if (o.maxSize < 64 || o.maxSize > 16384) throw std::invalid_argument("--max-size must be 64..16384");
    } else if (a.rfind("--", 0) == 0) {
      throw std::invalid_argument("unknown option " + a);
    } else {
      o.inputs.emplace_back(a);
    }
  }
  if (o.png.empty() || o.json.empty()) throw std::invalid_argument("--png and --json are required");
  if (o.inputs.empty()) throw std::invalid_argument("no pictures given");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = ParseOptions(argc, argv);
  } catch (const std::invalid_argument& e) {
    std::cerr << "rimeholt-atlas: " << e.what() << "\n"
              << "usage: rimeholt-atlas [--sidecar F] --png OUT.png --json OUT.json [--max-size N] PICTURE.png...\n";
    return 2;
  }
  try {
    std::vector<Picture> pictures;
    std::set<std::string> names;
    for (const auto& file : options.inputs) {
      pictures.push_back(LoadPicture(file));
      if (pictures.back().name == "white") Fail(file.string() + ": \"white\" is the atlas's own sprite");
      if (!names.insert(pictures.back().name).second) Fail(file.string() + ": a second picture named \"" + pictures.back().name + "\"");
    }
    Picture white;
    white.name = "white";
    white.width = white.height = kWhiteSize;
    white.rgba.assign(kWhiteSize * kWhiteSize * 4, 255);
    pictures.push_back(std::move(white));
    // Sorted by name so that the same sources give the same atlas, byte for byte.
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
    if (!options.sidecar.empty()) ReadSidecar(options.sidecar, pictures);
    for (Picture& p : pictures) BleedIntoTransparent(p);

    auto [width, height] = Pack(pictures, options.maxSize);
    std::vector<std::uint8_t> page(static_cast<std::size_t>(width) * height * 4, 0);
    for (const Picture& p : pictures) Blit(p, page, width);

    nlohmann::json index;
    index["texture"] = options.png.filename().string();
    index["width"] = width;
    index["height"] = height;
    index["extrude"] = kExtrude;
    nlohmann::json sprites = nlohmann::json::array();
    for (const Picture& p : pictures) {
      nlohmann::json s;
      s["name"] = p.name;
      s["x"] = p.x;
      s["y"] = p.y;
      s["w"] = p.width;
      s["h"] = p.height;
      if (p.border.left || p.border.bottom || p.border.right || p.border.top) {
        s["border"] = {{"left", p.border.left}, {"bottom", p.border.bottom}, {"right", p.border.right}, {"top", p.border.top}};
      }
      if (p.tint || p.name == "white") s["tint"] = true;
      sprites.push_back(std::move(s));
    }
    index["sprites"] = std::move(sprites);

    for (const auto& file : {options.png, options.json}) {
      if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    }
    if (!stbi_write_png(options.png.string().c_str(), width, height, 4, page.data(), width * 4)) {
      Fail(options.png.string() + ": cannot be written");
    }
    std::ofstream out(options.json);
    out << index.dump(1) << "\n";
    if (!out) Fail(options.json.string() + ": cannot be written");
    std::cout << "rimeholt-atlas: " << pictures.size() << " sprites in a " << width << "x" << height << " atlas\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "rimeholt-atlas: " << e.what() << "\n";
    return 1;
  }
}
