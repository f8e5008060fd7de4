// The options of both programs: what each command line asks for.
#include "app/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "discovery/picture_patterns.h"
#include "discovery/thumbnail_names.h"

namespace tavo {
namespace {

using Action = CommandLine::Action;

TEST(CommandLine, EachFormGivesItsActionFolderAndProblem) {
  const struct {
    std::vector<std::string_view> arguments;
    Action action;
    bool thumbnails;
    const char* folder;  // null: none
    const char* problem;
  } cases[] = {
      {{}, Action::run, false, nullptr, ""},
      {{"C:\\Photos"}, Action::run, false, "C:\\Photos", ""},
      {{"--thumbnails"}, Action::run, true, nullptr, ""},
      {{"dir", "--thumbnails"}, Action::run, true, "dir", ""},
      {{"--", "--thumbnails"}, Action::run, false, "--thumbnails", ""},
      {{"-"}, Action::run, false, "-", ""},
      {{"--thumbnails", "--help"}, Action::help, true, nullptr, ""},
      {{"--version", "--bogus"}, Action::version, false, nullptr, ""},
      {{"--bogus"}, Action::bad_usage, false, nullptr, "unknown option --bogus"},
      {{"/x"}, Action::run, false, "/x", ""},
      {{"-t"}, Action::bad_usage, false, nullptr, "unknown option -t"},
      {{""}, Action::bad_usage, false, nullptr, "empty folder name"},
      {{"a", "b"}, Action::bad_usage, false, "a", "more than one folder given"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parse_command_line(c.arguments);
    const std::string shown = c.arguments.empty() ? "(none)" : std::string(c.arguments.front());
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.thumbnails, c.thumbnails) << shown;
    EXPECT_EQ(line.folder.value_or("(none)"), c.folder ? c.folder : "(none)") << shown;
    EXPECT_EQ(line.problem, c.problem) << shown;
  }
}

// What Windows' argument rules leave of a quoted folder that ends in a backslash, as Explorer passes a
// drive root and people type a folder, is read back as what was typed.
TEST(CommandLine, WindowsFolderArgumentEndingInAQuoteEndsInTheBackslashItWas) {
  const struct {
    std::string_view given, typed;
  } cases[] = {
      {"E:\"", "E:\\"},
      {"D:\\Photos\\Trip\"", "D:\\Photos\\Trip\\"},
      {"\\\\server\\share\"", "\\\\server\\share\\"},
      {"\"", "\\"},
      {"D:\\Photos\\Trip", "D:\\Photos\\Trip"},
      {"D:\\Photos\\", "D:\\Photos\\"},
      {"D:\\a\"b", "D:\\a\"b"},
  };
  for (const auto& c : cases) EXPECT_EQ(windows_folder_argument(c.given), c.typed) << c.given;
}

// The help of --thumbnails names every kind of file that the run makes something of: each type that
// gets a "_t." thumbnail, a HEIC or HEIF photo's two stand-ins and a video's poster.
TEST(CommandLine, TheHelpOfThumbnailsNamesEveryKindTheyAreMadeOf) {
  const std::string help = help_text("tavo", "");
  const size_t start = help.find("  --thumbnails  ");
  ASSERT_NE(start, std::string::npos);
  const std::string thumbnails = help.substr(start, help.find("  --help  ") - start);
  using Extensions = std::span<const std::string_view>;
  for (const Extensions extensions : {Extensions(kPictureExtensions), Extensions(kPhoneMediaExtensions)})
    for (const std::string_view extension : extensions) {
      if (thumbnail_format(std::string("a.").append(extension))) {
        const std::string word = std::string(" ").append(extension);
        EXPECT_THAT(thumbnails, ::testing::AnyOf(::testing::HasSubstr(word + " "), ::testing::HasSubstr(word + ",")))
            << extension;
      }
    }
  // The help's own example names, to make sure they are the stand-ins' names.
  for (const std::string& made :
       {stand_in_thumbnail_name("IMG_1.HEIC"), display_copy_name("IMG_1.HEIC"), stand_in_thumbnail_name("clip.mov")})
    EXPECT_THAT(thumbnails, ::testing::HasSubstr(made));
  EXPECT_THAT(thumbnails, ::testing::HasSubstr("HEIC or HEIF photo's thumbnail and display"));
  EXPECT_THAT(thumbnails, ::testing::HasSubstr("a video's poster"));
}

}  // namespace
}  // namespace tavo
