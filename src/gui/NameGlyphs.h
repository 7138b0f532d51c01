#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}  // namespace engine

namespace gui {

// Lays out every fighter's name ahead of time through each kind of label that shows names.
//
// The rivals' names come from a fixed list, but a career meets them a few at a time, and each
// label draws them at its own sizes (best fit shrinks a long name): left alone, the glyph atlas
// and the fonts' mapped pages would grow for dozens of matches as names are seen for the first
// time (a glyph of the CJK collection touches some 40 kB of its file). Prepare, from each match's
// start on, lays out what is not laid out yet, a few names a frame; after the first match that
// is nothing, unless the language, the text size or a label's scale or rectangle changed, which
// makes every name new again for that label.
class NameGlyphs {
 public:
  // How a label shows a name ("Knocked out by XXX"); the name itself when empty.
  using Format = std::function<std::string(const std::string& name)>;

  // The label that stands for its kind (the labels made from one template show names alike): a
  // later label of the same kind takes its place.
  static void Add(std::string_view kind, engine::Text& label, Format format = {});
  // Lays out each name through each kind's label, where that label has not laid it out yet
  // with what it would lay it out with now: at most `budget` layouts. True once nothing is left.
  static bool Prepare(const std::vector<std::string>& names, int budget = std::numeric_limits<int>::max());
  // How many layouts Prepare has made: what it costs, for tests and measurements.
  static int layoutCount();
};

}  // namespace gui
