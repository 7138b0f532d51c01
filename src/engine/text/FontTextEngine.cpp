#include "engine/text/FontTextEngine.h"

#include <linebreak.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <mutex>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/RichText.h"

namespace engine::text {
namespace {

// One shaped glyph, in ems of the layout's font size.
struct ShapedGlyph {
  const FontFace* face = nullptr;
  unsigned glyph = 0;
  int cluster = 0;  // byte offset of its cluster in the plain text
  float advance = 0, xOffset = 0, yOffset = 0;
  bool space = false;        // hangs at a line's end and does not count towards its width
  bool breakBefore = false;  // a line may start here
};

struct Paragraph {
  std::size_t begin = 0, end = 0;  // glyph range
};

struct Shaped {
  std::vector<ShapedGlyph> glyphs;
  std::vector<Paragraph> paragraphs;
  int missing = 0;
};

struct Line {
  std::size_t begin = 0, end = 0;
  float width = 0;  // ems, trailing spaces left out
};

struct Lines {
  std::vector<Line> lines;
  bool cutWord = false;  // a word had to be broken between characters
  float widest = 0;
};

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029; }

bool IsSpace(char32_t cp) {
  return cp == 0x20 || cp == 0x3000 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007) ||
         cp == 0x205F;
}

// Characters with no look of their own: a face that lacks them is not at fault.
bool IsDefaultIgnorable(char32_t cp) {
  return cp == 0xAD || (cp >= 0x200B && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2060 && cp <= 0x206F) || (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF ||
         (cp >= 0xE0100 && cp <= 0xE01EF);
}

bool ScriptIsNeutral(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

}  // namespace

struct FontTextEngine::Impl {
  explicit Impl(FontTextOptions options)
      : library(std::move(options.fontDirectories)), atlas(std::max(64, options.atlasPageSize)) {
    static std::once_flag once;
    std::call_once(once, [] { init_linebreak(); });
    buffer = hb_buffer_create();
  }
  ~Impl() { hb_buffer_destroy(buffer); }

  FontLibrary library;
  GlyphAtlas atlas;
  hb_buffer_t* buffer;
  std::string language = "en";
  CjkRegion region = CjkRegion::SimplifiedChinese;

  Shaped Shape(const StyledText& styled);
  void ShapeRun(const std::string& text, std::size_t begin, std::size_t end, const FontFace* face, hb_script_t script,
                Shaped& out);
  Lines Break(const Shaped& shaped, float maxWidthEm) const;
  TextLayout Layout(const TextSettings& settings);
};

Shaped FontTextEngine::Impl::Shape(const StyledText& styled) {
  Shaped out;
  const std::string& text = styled.text;
  std::vector<char> breaks(text.size());
  if (!text.empty()) {
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), language.c_str(), breaks.data());
  }
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();

  // Runs of one face and one script, cut at hard breaks (which start a new paragraph) and
  // around control characters (which draw nothing).
  const FontFace* runFace = nullptr;
  hb_script_t runScript = HB_SCRIPT_COMMON;
  std::size_t runBegin = 0;
  bool inRun = false;
  auto endRun = [&](std::size_t at) {
    if (inRun && at > runBegin) ShapeRun(text, runBegin, at, runFace, runScript, out);
    inRun = false;
  };
  out.paragraphs.push_back({0, 0});
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t start = at;
    char32_t cp = DecodeUtf8(text, at);
    if (IsControl(cp)) {
      endRun(start);
    } else {
      const std::vector<FontFace*>& boldChain = library.Chain(region, styled.bold[start]);
      const bool chainBold = styled.bold[start] && !boldChain.empty();
      const std::vector<FontFace*>& chain = chainBold ? boldChain : library.Chain(region, false);
      hb_script_t script = hb_unicode_script(unicode, cp);
      bool neutral = ScriptIsNeutral(script);
      const FontFace* face = nullptr;
      bool sameWeight = inRun && !chain.empty() &&
                        std::find(chain.begin(), chain.end(), runFace) != chain.end();
      if (sameWeight && (IsDefaultIgnorable(cp) || (neutral && runFace->Covers(cp)))) {
        face = runFace;
      } else {
        for (const FontFace* candidate : chain) {
          if (candidate->Covers(cp)) {
            face = candidate;
            break;
          }
        }
        // The faces behind the first open on the first character it lacks.
        if (!face) {
          if (const FontFace* more = library.CompleteChain(region, chainBold); more && more->Covers(cp)) face = more;
        }
        // Nothing has it: the first face draws its missing-glyph box.
        if (!face) face = chain.front();
      }
      bool scriptClash = !neutral && !ScriptIsNeutral(runScript) && script != runScript;
      if (inRun && (face != runFace || scriptClash)) endRun(start);
      if (!inRun) {
        inRun = true;
        runBegin = start;
        runFace = face;
        runScript = script;
      } else if (ScriptIsNeutral(runScript) && !neutral) {
        runScript = script;
      }
    }
    // A hard break after this character (the one at the very end changes nothing).
    if (at < text.size() && breaks[at - 1] == LINEBREAK_MUSTBREAK) {
      endRun(at);
      out.paragraphs.back().end = out.glyphs.size();
      out.paragraphs.push_back({out.glyphs.size(), out.glyphs.size()});
    }
  }
  endRun(text.size());
  out.paragraphs.back().end = out.glyphs.size();

  // Where lines may start: at a glyph whose cluster begins right after an allowed break.
  int previousCluster = -1;
  for (ShapedGlyph& glyph : out.glyphs) {
    if (glyph.cluster != previousCluster && glyph.cluster > 0 &&
        breaks[static_cast<std::size_t>(glyph.cluster) - 1] == LINEBREAK_ALLOWBREAK) {
      glyph.breakBefore = true;
    }
    previousCluster = glyph.cluster;
  }
  return out;
}

void FontTextEngine::Impl::ShapeRun(const std::string& text, std::size_t begin, std::size_t end,
                                    const FontFace* face, hb_script_t script, Shaped& out) {
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), static_cast<unsigned>(begin),
                     static_cast<int>(end - begin));
  hb_buffer_set_script(buffer, ScriptIsNeutral(script) ? HB_SCRIPT_LATIN : script);
  hb_buffer_set_direction(buffer, hb_script_get_horizontal_direction(ScriptIsNeutral(script) ? HB_SCRIPT_LATIN : script));
  hb_buffer_set_language(buffer, hb_language_from_string(language.c_str(), -1));
  hb_shape(face->hb(), buffer, nullptr, 0);
  unsigned count = 0;
  hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  float em = face->unitsPerEm();
  // A thickened face grows each glyph by a 24th of an em, as the rasteriser's emboldening does.
  float extra = face->syntheticBold() ? 1.0f / 24 : 0;
  for (unsigned i = 0; i < count; ++i) {
    ShapedGlyph glyph;
    glyph.face = face;
    glyph.glyph = infos[i].codepoint;
    glyph.cluster = static_cast<int>(infos[i].cluster);
    glyph.advance = static_cast<float>(positions[i].x_advance) / em;
    if (glyph.advance > 0) glyph.advance += extra;
    glyph.xOffset = static_cast<float>(positions[i].x_offset) / em;
    glyph.yOffset = static_cast<float>(positions[i].y_offset) / em;
    std::size_t clusterAt = infos[i].cluster;
    char32_t cp = DecodeUtf8(text, clusterAt);
    glyph.space = IsSpace(cp);
    if (glyph.glyph == 0 && !IsDefaultIgnorable(cp)) ++out.missing;
    out.glyphs.push_back(glyph);
  }
}

Lines FontTextEngine::Impl::Break(const Shaped& shaped, float maxWidthEm) const {
  Lines out;
  const auto& glyphs = shaped.glyphs;
  // Leaves the rounding of the advances' sums out of the decision.
  const float limit = maxWidthEm * 1.0001f + 1e-4f;
  auto finish = [&](std::size_t begin, std::size_t end) {
    Line line{begin, end, 0};
    float x = 0;
    for (std::size_t i = begin; i < end; ++i) {
      x += glyphs[i].advance;
      if (!glyphs[i].space) line.width = x;
    }
    out.widest = std::max(out.widest, line.width);
    out.lines.push_back(line);
  };
  for (const Paragraph& paragraph : shaped.paragraphs) {
    std::size_t lineStart = paragraph.begin;
    std::size_t lastBreak = paragraph.begin;  // == lineStart: none on this line yet
    float x = 0;  // pen position at the current glyph
    for (std::size_t i = paragraph.begin; i < paragraph.end; ++i) {
      const ShapedGlyph& glyph = glyphs[i];
      if (i > lineStart && glyph.breakBefore) lastBreak = i;
      // A space may hang past the edge; anything else that would pass it starts a new line.
      while (!glyph.space && i > lineStart && x + glyph.advance > limit) {
        std::size_t cut = lastBreak > lineStart ? lastBreak : i;
        // Glyphs of one cluster stay together.
        while (cut > lineStart + 1 && glyphs[cut].cluster == glyphs[cut - 1].cluster) --cut;
        if (cut == lineStart) break;
        if (lastBreak <= lineStart) out.cutWord = true;
        finish(lineStart, cut);
        lineStart = cut;
        lastBreak = cut;
        x = 0;
        for (std::size_t j = cut; j < i; ++j) x += glyphs[j].advance;
      }
      x += glyph.advance;
    }
    finish(lineStart, paragraph.end);
  }
  return out;
}

namespace {
// How much smaller than its best wrapped size a fitted text may become to stay on one line.
constexpr float kOneLineShare = 0.75f;
}  // namespace

TextLayout FontTextEngine::Impl::Layout(const TextSettings& settings) {
  TextLayout layout;
  std::string clean = SanitizeUtf8(settings.text);
  StyledText styled = settings.richText ? ParseMarkup(clean, settings.color) : Unstyled(clean, settings.color);
  if (settings.fontStyle == FontStyle::Bold) styled.bold.assign(styled.bold.size(), true);
  layout.plainText = styled.text;
  layout.usedFontSize = settings.fontSize;
  if (styled.text.empty()) return layout;

  const std::vector<FontFace*>& chain = library.Chain(region, false);
  if (chain.empty()) {
    for (std::size_t at = 0; at < styled.text.size();) {
      char32_t cp = DecodeUtf8(styled.text, at);
      if (!IsControl(cp) && !IsSpace(cp) && !IsDefaultIgnorable(cp)) ++layout.missingGlyphs;
    }
    return layout;
  }
  const FontFace& primary = *chain.front();
  Shaped shaped = Shape(styled);
  layout.missingGlyphs = shaped.missing;

  bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
  const float spacing = settings.lineSpacing;
  const float lineHeightEm = primary.lineHeight();
  auto blockHeight = [&](std::size_t lineCount, float size) {
    if (lineCount == 0) return 0.0f;
    return (static_cast<float>(lineCount - 1) * spacing + 1) * lineHeightEm * size;
  };

  auto breakAt = [&](float size) {
    float maxWidth = wrap && size > 0 ? settings.extents.x / size : std::numeric_limits<float>::infinity();
    return Break(shaped, maxWidth);
  };

  float size = settings.fontSize;
  if (settings.bestFit) {
    float low = std::min(settings.minSize, settings.maxSize), high = std::max(settings.minSize, settings.maxSize);
    // Whole sizes from the largest down; wrapping makes fit not strictly monotonic in size.
    auto largestFit = [&](std::size_t& lineCount) {
      for (float candidate = std::floor(high); candidate > low; candidate -= 1) {
        Lines trial = breakAt(candidate);
        bool fits = blockHeight(trial.lines.size(), candidate) <= settings.extents.y * 1.0001f &&
                    trial.widest * candidate <= settings.extents.x * 1.0001f && !trial.cutWord;
        if (fits) {
          lineCount = trial.lines.size();
          return candidate;
        }
      }
      lineCount = 0;
      return low;
    };
    std::size_t lineCount = 0;
    size = largestFit(lineCount);
    // A short text that breaks (a caption, "Kills: 0" in a counter) stays on one line when that
    // costs it little size: a word alone on a second line reads worse than slightly smaller
    // letters.
    if (wrap && lineCount > 1 && styled.text.find('\n') == std::string::npos) {
      wrap = false;
      std::size_t oneLine = 0;
      const float single = largestFit(oneLine);
      if (oneLine == 1 && single >= kOneLineShare * size) {
        size = single;
      } else {
        wrap = true;
      }
    }
    layout.usedFontSize = size;
  }
  if (!(size > 0)) return layout;

  Lines lines = breakAt(size);
  Lines unwrapped = wrap ? Break(shaped, std::numeric_limits<float>::infinity()) : lines;
  layout.preferredSize = {unwrapped.widest * size, blockHeight(lines.lines.size(), size)};

  std::size_t kept = lines.lines.size();
  if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
    while (kept > 0 && blockHeight(kept, size) > settings.extents.y * 1.0001f + 1e-3f) --kept;
    layout.truncated = kept < lines.lines.size();
  }
  layout.lineCount = static_cast<int>(kept);

  // Place the kept lines.
  const float pixelScale = settings.pixelScale > 0 ? settings.pixelScale : 1;
  const int pixelSize = std::max(1, static_cast<int>(std::lround(size * pixelScale)));
  const float unitsPerPixel = size / static_cast<float>(pixelSize);
  auto snap = [&](float units) { return std::round(units * pixelScale) / pixelScale; };
  int column = static_cast<int>(settings.alignment) % 3;  // left, centre, right
  int row = static_cast<int>(settings.alignment) / 3;     // upper, middle, lower
  float height = blockHeight(kept, size);
  float top = row == 0 ? settings.extents.y : row == 1 ? (settings.extents.y + height) / 2 : height;
  for (std::size_t l = 0; l < kept; ++l) {
    const Line& line = lines.lines[l];
    float width = line.width * size;
    float left = column == 0 ? 0 : column == 1 ? (settings.extents.x - width) / 2 : settings.extents.x - width;
    float baseline = snap(top - static_cast<float>(l) * spacing * lineHeightEm * size - primary.ascender() * size);
    float pen = left;
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const ShapedGlyph& glyph = shaped.glyphs[i];
      const AtlasGlyph& placed = atlas.Get(*glyph.face, glyph.glyph, pixelSize);
      if (placed.page) {
        float x = snap(pen + glyph.xOffset * size);
        float y = baseline + glyph.yOffset * size;
        GlyphQuad quad;
        quad.position = {x + static_cast<float>(placed.left) * unitsPerPixel,
                         y + static_cast<float>(placed.top - placed.height) * unitsPerPixel,
                         static_cast<float>(placed.width) * unitsPerPixel,
                         static_cast<float>(placed.height) * unitsPerPixel};
        float page = static_cast<float>(placed.page->width());
        quad.uv = {static_cast<float>(placed.x) / page, static_cast<float>(placed.y) / page,
                   static_cast<float>(placed.width) / page, static_cast<float>(placed.height) / page};
        quad.texture = placed.page;
        quad.color = styled.colors[static_cast<std::size_t>(glyph.cluster)];
        quad.sourceByte = glyph.cluster;
        layout.glyphs.push_back(quad);
      }
      pen += glyph.advance * size;
    }
  }
  atlas.FlushChanges();
  return layout;
}

FontTextEngine::FontTextEngine(FontTextOptions options) {
  if (options.fontDirectories.empty()) {
    if (const char* dir = std::getenv("RIMEHOLT_FONT_DIR"); dir && *dir) {
      options.fontDirectories.emplace_back(dir);
    } else {
      options.fontDirectories = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/noto",
                                 "/usr/share/fonts"};
    }
  }
  impl_ = std::make_unique<Impl>(std::move(options));
}

FontTextEngine::~FontTextEngine() = default;

TextLayout FontTextEngine::Layout(const TextSettings& settings) { return impl_->Layout(settings); }

void FontTextEngine::ApplyLanguage(std::string_view code) {
  impl_->language = code.empty() ? std::string("en") : std::string(code);
  impl_->region = RegionForLanguage(impl_->language);
}

const std::string& FontTextEngine::language() const { return impl_->language; }

std::optional<GlyphOrigin> FontTextEngine::OriginOf(const GlyphQuad& quad) const {
  if (!quad.texture) return std::nullopt;
  float page = static_cast<float>(quad.texture->width());
  std::optional<GlyphKey> key = impl_->atlas.KeyAt(quad.texture, static_cast<int>(std::lround(quad.uv.x * page)),
                                                    static_cast<int>(std::lround(quad.uv.y * page)));
  if (!key) return std::nullopt;
  const FontFace* face = impl_->library.FaceById(key->face);
  if (!face) return std::nullopt;
  return GlyphOrigin{face->family(), face->style(), face->file(), face->index(), face->syntheticBold(), key->glyph,
                     key->pixelSize};
}

std::vector<const Texture2D*> FontTextEngine::atlasPages() const { return impl_->atlas.pages(); }

std::size_t FontTextEngine::atlasGlyphCount() const { return impl_->atlas.size(); }

std::unique_ptr<TextEngine> CreateFontTextEngine(FontTextOptions options) {
  return std::make_unique<FontTextEngine>(std::move(options));
}

}  // namespace engine::text
