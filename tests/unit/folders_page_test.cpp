// The folders' page: awkward names in its links and headings, the groups of a small tree, the counts
// in both languages, and the whole page against golden files.
#include "page/folders_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "golden.h"
#include "memory_file.h"

namespace tavo {
namespace {

std::string page_of(std::string_view top, const std::vector<FolderPageEntry>& folders, bool german = false) {
  MemoryFile file;
  LineWriter out(file);
  write_folders_page(out, top, folders, german, [] { return LocalTime{2024, 3, 5, 9, 7}; });
  EXPECT_TRUE(out.finish().ok());
  return file.bytes;
}

// The text between each start and the end that follows it, in page order.
std::vector<std::string> between(const std::string& page, std::string_view start, std::string_view end) {
  std::vector<std::string> found;
  for (size_t at = page.find(start); at != std::string::npos; at = page.find(start, at)) {
    at += start.size();
    const size_t stop = page.find(end, at);
    found.push_back(page.substr(at, stop - at));
    at = stop;
  }
  return found;
}

// The page's outline: each group's heading as "# heading", then the names of its folders.
std::vector<std::string> outline(const std::string& page) {
  std::vector<std::string> lines;
  for (const std::string& group : between(page, "<h2>", "</section>")) {
    lines.push_back("# " + group.substr(0, group.find("</h2>")));
    for (const std::string& name : between(group, "<span class=\"name\">", "</span>")) lines.push_back(name);
  }
  return lines;
}

TEST(FoldersPage, LinksEveryAwkwardNameToItsPageAndShowsItAsTheGalleryPageDoes) {
  struct Case {
    std::string_view name, address, shown;
  };
  const Case cases[] = {
      {"Urlaub 2024", "Urlaub%202024", "Urlaub 2024"},
      {"R&D", "R%26D", "R&D"},
      {"a&amp;b", "a%26amp%3Bb", "a&amp;amp;b"},
      {"&copy 2024", "%26copy%202024", "&amp;copy 2024"},
      {"#1", "%231", "#1"},
      {"100%", "100%25", "100%"},
      {"<b>", "%3Cb%3E", "&lt;b>"},
      {"say \"hi\"", "say%20%22hi%22", "say &quot;hi&quot;"},
      {"Peter's (2024)", "Peter%27s%20%282024%29", "Peter's (2024)"},
      {"C:drive", "C%3Adrive", "C:drive"},  // no scheme: the link stays relative
      {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf%C3%A9%20%E2%82%AC", "Caf\xC3\xA9 \xE2\x82\xAC"},
      {"Caf\xE9", "Caf%E9", "Caf\xEF\xBF\xBD"},  // Latin-1, not UTF-8: the bytes address the folder
      {"a\rb", "a%0Db", "a&#13;b"},
  };
  for (const Case& c : cases) {
    const std::string page = page_of("Fotos", {{std::string(c.name), 3, "IMG 1.JPG"}});
    const std::string link = "<a class=\"folder\" href=\"" + std::string(c.address) +
                             "/!pictures.html\"><img class=\"cover t\" loading=\"lazy\" alt=\"\" src=\"" +
                             std::string(c.address) + "/IMG%201_t.JPG\">\r\n  <span class=\"name\">" +
                             std::string(c.shown) + "</span><span class=\"count\">3 pictures</span></a>\r\n";
    EXPECT_NE(page.find(link), std::string::npos) << c.name << "\n" << page.substr(page.find("<main>"));

    // The same name as a parent folder: in the heading, and in the address of every folder below it.
    const std::string nested = page_of(c.name, {{std::string(c.name) + "/x", 1, "a.svg"}});
    EXPECT_EQ(between(nested, "<h2>", "</h2>"), std::vector<std::string>{std::string(c.shown)}) << c.name;
    EXPECT_NE(nested.find("href=\"" + std::string(c.address) +
                          "/x/!pictures.html\"><img class=\"cover\" loading="
                          "\"lazy\" alt=\"\" src=\"" +
                          std::string(c.address) + "/x/a.svg\">"),
              std::string::npos)
        << c.name;
    // The title holds the top's name, escaped as well.
    EXPECT_NE(nested.find("<title>" + std::string(c.shown) + " - Folders</title>"), std::string::npos) << c.name;
  }
}

TEST(FoldersPage, AsksForTheThumbnailOfEveryCoverButADrawingOrAnIconAndForTheStandInOfAPhonesFile) {
  struct Case {
    std::string_view cover, image;
  };
  const Case cases[] = {
      {"a.jpg", "<img class=\"cover t\" loading=\"lazy\" alt=\"\" src=\"d/a_t.jpg\">"},
      {"b.GIF", "<img class=\"cover t\" loading=\"lazy\" alt=\"\" src=\"d/b_t.GIF\">"},
      {"x.svg.png", "<img class=\"cover t\" loading=\"lazy\" alt=\"\" src=\"d/x.svg_t.png\">"},
      {"Logo.SVG", "<img class=\"cover\" loading=\"lazy\" alt=\"\" src=\"d/Logo.SVG\">"},
      {"fav.ico", "<img class=\"cover\" loading=\"lazy\" alt=\"\" src=\"d/fav.ico\">"},
      {"", "<span class=\"cover\"></span>"},  // no picture to show: an empty frame
      // An AVIF is a picture with a thumbnail of its own kind; a HEIC or a video shows its stand-in,
      // and an empty frame where that is missing, since no browser shows the file itself.
      {"IMG_1.avif", "<img class=\"cover t\" loading=\"lazy\" alt=\"\" src=\"d/IMG_1_t.avif\">"},
      {"IMG_1.HEIC",
       "<img class=\"cover\" loading=\"lazy\" alt=\"\" src=\"d/IMG_1_t.HEIC.jpg\" "
       "onerror=\"this.outerHTML='&lt;span class=cover>&lt;/span>'\">"},
      {"clip #1 'x'.mov",
       "<img class=\"cover\" loading=\"lazy\" alt=\"\" src=\"d/clip%20%231%20%27x%27_t.mov.jpg\" "
       "onerror=\"this.outerHTML='&lt;span class=cover>&lt;/span>'\">"},
  };
  for (const Case& c : cases) {
    const std::string page = page_of("top", {{"d", 1, std::string(c.cover)}});
    EXPECT_NE(page.find(std::string("href=\"d/!pictures.html\">") + std::string(c.image)), std::string::npos)
        << c.cover;
  }
  // The top's own page and its cover lie in the top itself.
  EXPECT_NE(page_of("top", {{"", 2, "p.jpg"}})
                .find("href=\"!pictures.html\"><img class=\"cover t\" loading=\"lazy\" "
                      "alt=\"\" src=\"p_t.jpg\">\r\n  <span class=\"name\">top</span>"),
            std::string::npos);
}

TEST(FoldersPage, GroupsEachFolderUnderItsParentOnceInDepthFirstOrder) {
  struct Case {
    std::vector<std::string> paths;
    std::vector<std::string> outline;
  };
  const Case cases[] = {
      // The top's own page first; A's children under one heading although A/X's subtree lies between
      // them; C has no page of its own but heads its subfolder.
      {{"", "A", "A/X", "A/X/1", "A/Y", "B", "C/Z", "C/Z/deep"},
       {"# Top", "Top", "A", "B", "# A", "X", "Y", "# A / X", "1", "# C", "Z", "# C / Z", "deep"}},
      // Without pictures in the top, its group holds only its children with pages.
      {{"2024", "2024/Italy", "2024/Italy/Day 1", "2024/Italy/Day 2", "2025"},
       {"# Top", "2024", "2025", "# 2024", "Italy", "# 2024 / Italy", "Day 1", "Day 2"}},
      // Only deep folders: no empty group for the folders above them.
      {{"a/b/c", "a/b/d"}, {"# a / b", "c", "d"}},
      // A name that begins like another folder's name is no child of it.
      {{"A", "AB", "A/x", "AB/y"}, {"# Top", "A", "AB", "# A", "x", "# AB", "y"}},
      // Out of depth-first order every folder still appears once, only a heading repeats.
      {{"A", "B", "A/X"}, {"# Top", "A", "B", "# A", "X"}},
      {{"A/X", "B", "A/Y", ""}, {"# Top", "B", "Top", "# A", "X", "# A", "Y"}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<FolderPageEntry> folders;
    for (const std::string& path : c.paths) folders.push_back({path, 1, "p.jpg"});
    EXPECT_EQ(outline(page_of("Top", folders)), c.outline) << ::testing::PrintToString(c.paths);
  }
}

TEST(FoldersPage, CountsFoldersAndPicturesWithTheLanguagesSeparatorsAndSingulars) {
  struct Case {
    std::vector<size_t> pictures;
    std::string_view english, german;
    std::vector<std::string> each_english;
  };
  const Case cases[] = {
      {{}, "0 folders, 0 pictures", "0 Ordner, 0 Bilder", {}},
      {{1}, "1 folder, 1 picture", "1 Ordner, 1 Bild", {"1 picture"}},
      {{2, 998}, "2 folders, 1,000 pictures", "2 Ordner, 1.000 Bilder", {"2 pictures", "998 pictures"}},
      {{45'000, 678, 999'999, 1'000'000},
       "4 folders, 2,045,677 pictures",
       "4 Ordner, 2.045.677 Bilder",
       {"45,000 pictures", "678 pictures", "999,999 pictures", "1,000,000 pictures"}},
  };
  for (const Case& c : cases) {
    std::vector<FolderPageEntry> folders;
    for (size_t count : c.pictures) folders.push_back({std::to_string(folders.size()), count, "p.jpg"});
    const std::string english = page_of("top", folders), german = page_of("top", folders, true);
    EXPECT_EQ(between(english, "<h1><span class=icon></span> ", "</h1>"),
              std::vector<std::string>{std::string(c.english)});
    EXPECT_EQ(between(german, "<h1><span class=icon></span> ", "</h1>"),
              std::vector<std::string>{std::string(c.german)});
    EXPECT_EQ(between(english, "<span class=\"count\">", "</span>"), c.each_english);
  }
  const std::string german = page_of("top", {{"a", 1, "p.jpg"}, {"b", 12'345, "p.jpg"}}, true);
  EXPECT_EQ(between(german, "<span class=\"count\">", "</span>"),
            (std::vector<std::string>{"1 Bild", "12.345 Bilder"}));
}

TEST(FoldersPage, MatchesTheGoldenPagesInBothLanguages) {
  const std::vector<FolderPageEntry> folders = {
      {"", 3, "Strand.jpg"},
      {"2024", 1'234, "IMG_0001.JPG"},
      {"2024/Italien & Rom", 12, "Logo.svg"},
      {"2024/Italien & Rom/Tag <2>", 1, "Caf\xC3\xA9.png"},
      {"2024/Ohne Vorschau", 2, "a.gif"},
      {"Caf\xE9", 5, "#1.webp"},
  };
  expect_golden(page_of("Fotos", folders), "folders_en.html");
  expect_golden(page_of("Fotos", folders, true), "folders_de.html");
}

}  // namespace
}  // namespace tavo
