/*
 * Checks how ParseOptions reads a command line, both when a value follows its option and when it
 * is attached with an equals sign. One test holds the two spellings to the same results, and the
 * other pairs bad arguments with the exact error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

using app::ParseOptions;

// The directory d=1 contains an equals sign itself, so the attached form passes only if the split
// is made at the first one.
TEST(Options, TheSameCommandLineEitherWay) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--frames", "7", "--seed", "9", "--window", "300x500", "--lang", "ja", "--no-vsync",
                                 "--data-dir", "d=1"},
        std::vector<std::string>{"--frames=7", "--seed=9", "--window=300x500", "--lang=ja", "--no-vsync",
                                 "--data-dir=d=1"}}) {
    app::ParseResult r = ParseOptions(args);
    ASSERT_EQ(r.error, "") << args[0];
    EXPECT_EQ(r.options.frames, 7);
    EXPECT_EQ(r.options.seed, 9u);
    EXPECT_EQ(r.options.window(), (app::WindowSize{300, 500}));
    EXPECT_EQ(r.options.language, "ja");
    EXPECT_FALSE(r.options.vsync);
    EXPECT_EQ(r.options.dataDir, "d=1");
  }
  // The same text as a separate argument is refused in the table below, where it counts as the
  // next option.
  EXPECT_EQ(ParseOptions({"--data-dir=--json"}).options.dataDir, "--json") << "an attached value is taken as it is";
  app::ParseResult plain = ParseOptions({});
  EXPECT_TRUE(plain.options.vsync);
  EXPECT_FALSE(plain.options.windowSize) << "no --window: the remembered size applies";
}

// A separate -3 reaches the number check and gets the same message as the attached one, while
// --json after --data-dir is taken for an option.
TEST(Options, BadAttachedValuesAreRefusedAsBadSeparateOnes) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--frames=-3"}, "--frames needs a whole number of frames, not '-3'"},
      {{"--frames="}, "--frames needs a whole number of frames, not ''"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--no-vsync=1"}, "--no-vsync takes no value"},
      {{"--data-dir="}, "--data-dir needs a directory"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"--window=10by3"}, "--window needs a size like 540x960, not '10by3'"},
      // Separate values: a missing one, and another option where the value should be.
      {{"--seed"}, "--seed needs a value"},
      {{"--data-dir", "--json"}, "--data-dir needs a value, not the option '--json'"},
      {{"--frames", "-3"}, "--frames needs a whole number of frames, not '-3'"},
      {{"--headless", "extra"}, "unexpected argument 'extra'"},
      // An echoed argument stays on the error's one line, its control characters escaped.
      {{"--bo\ngus\x1b[31m"}, "unknown option '--bo\\ngus\\x1b[31m'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(ParseOptions(c.args).error, c.error);
  }
}

}  // namespace
