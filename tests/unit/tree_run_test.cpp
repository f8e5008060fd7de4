// The run over a tree through the fake platform: which folders, in which order, what is passed over,
// what a failing folder or a stop leaves, and the exit codes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/run.h"
#include "discovery/walked_folders.h"
#include "fake_platform.h"
#include "fake_thumbnails.h"
#include "faulty_platform.h"

namespace tavo {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr char kTop[] = "/photos/";

// The folders whose gallery page the run wrote, in the order it read them.
std::vector<std::string> pages_written(const FakePlatform& platform) {
  std::vector<std::string> written;
  for (const std::string& folder : platform.listed)
    if (platform.files.count(folder + "!pictures.html")) written.push_back(folder);
  return written;
}

// A tree: the top with one picture, years with months, a folder without pictures that has one below.
void add_tree(FakePlatform& platform) {
  platform.add_file(kTop, "cover.jpg");
  platform.add_directory(kTop, "2024");
  platform.add_directory(kTop, "10 old");
  platform.add_directory(kTop, "2023");
  platform.add_directory("/photos/2024/", "italy");
  platform.add_directory("/photos/2024/", "Austria");
  platform.add_file("/photos/2024/italy/", "b.jpg");
  platform.add_file("/photos/2024/italy/", "a.png");
  platform.add_file("/photos/2024/Austria/", "c.gif");
  platform.add_directory("/photos/2023/", "x");
  platform.add_file("/photos/2023/x/", "d.webp");
  platform.add_file("/photos/10 old/", "e.jpg");
}

int run_tree(FakePlatform& platform, std::optional<ThumbnailTools> thumbnails = std::nullopt) {
  return run(platform, RunRequest{kTop, thumbnails, true});
}

TEST(TreeRun, WalksDepthFirstEachFolderBeforeItsSubfoldersInTheGallerysNameOrder) {
  FakePlatform platform;
  add_tree(platform);

  EXPECT_EQ(run_tree(platform), kDone);
  EXPECT_THAT(platform.listed, ElementsAre(kTop, "/photos/10 old/", "/photos/2023/", "/photos/2023/x/", "/photos/2024/",
                                           "/photos/2024/Austria/", "/photos/2024/italy/"));
  // A folder without pictures gets no page; every other gets both files.
  EXPECT_EQ(platform.files.count("/photos/2023/!pictures.html"), 0u);
  EXPECT_EQ(platform.files.count("/photos/2024/_create-Thumbnails.cmd"), 0u);
  EXPECT_THAT(pages_written(platform),
              ElementsAre(kTop, "/photos/10 old/", "/photos/2023/x/", "/photos/2024/Austria/", "/photos/2024/italy/"));
  ASSERT_EQ(platform.files.count("/photos/!folders.html"), 1u);
  ASSERT_EQ(platform.notices.size(), 1u);
  EXPECT_EQ(platform.notices[0].kind, Notice::completion);
  EXPECT_THAT(platform.notices[0].text,
              HasSubstr("/photos/\u00AB!folders.html\u00BB has been generated: 5 gallery pages, 6 pictures."));
}

TEST(TreeRun, EachPageIsTheOneARunOverThatFolderAloneWrites) {
  FakePlatform tree;
  add_tree(tree);
  tree.german = true;
  ASSERT_EQ(run_tree(tree), kDone);
  size_t compared = 0;
  for (const auto& [path, bytes] : tree.files) {
    if (path.ends_with("!folders.html")) continue;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    FakePlatform alone;
    add_tree(alone);
    alone.german = true;
    ASSERT_EQ(run(alone, RunRequest{folder}), kDone);
    EXPECT_EQ(alone.files.at(path), bytes) << path;
    ++compared;
  }
  EXPECT_EQ(compared, 10u);
}

TEST(WalkedFolders, PassesOverLinksHiddenAndSystemFolders) {
  struct Case {
    DirEntry entry;
    bool walked;
  };
  const Case cases[] = {
      {{"Italy", true}, true},
      {{"Day 2 & <b>#%", true}, true},
      {{"\xc3\x9c"
        "ber",
        true},
       true},
      {{"recycle", true}, true},
      {{"eaDir", true}, true},
      {{"Italy.jpg", false}, false},
      {{"Italy", true, true}, false},         // a symbolic link, junction or other reparse point
      {{"Italy", true, false, true}, false},  // hidden or system by attribute
      {{".", true}, false},
      {{"..", true}, false},
      {{".git", true}, false},
      {{".thumbnails", true}, false},
      {{"$RECYCLE.BIN", true}, false},
      {{"$Recycle.Bin", true}, false},
      {{"System Volume Information", true}, false},
      {{"SYSTEM VOLUME INFORMATION", true}, false},
      {{"@eaDir", true}, false},
      {{"#recycle", true}, false},
      {{"#Recycle", true}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_walked_folder(c.entry), c.walked) << c.entry.name;
}

TEST(TreeRun, NeverGoesIntoLinksHiddenOrSystemFolders) {
  FakePlatform platform;
  platform.add_file(kTop, "a.jpg");
  for (const DirEntry& entry : {DirEntry{"up", true, true}, DirEntry{"Hidden", true, false, true},
                                DirEntry{".cache", true}, DirEntry{"@eaDir", true}, DirEntry{"$RECYCLE.BIN", true}}) {
    platform.add_entry(kTop, entry);
    platform.add_file(kTop + std::string(entry.name) + "/", "b.jpg");
  }
  EXPECT_EQ(run_tree(platform), kDone);
  EXPECT_THAT(platform.listed, ElementsAre(kTop));
}

TEST(TreeRun, AFolderThatFailsIsNamedAndTheRestGoesOn) {
  struct Case {
    const char* what;
    const char* failing;  // the operation and path that fail
    const char* named;    // what the notice says of it
    const char* pages;    // what it says of the gallery pages written, which the folders' page lists
  };
  const Case cases[] = {
      {"lists part-way", "list /photos/2024/italy/", "The folder /photos/2024/italy/ could not be read: Injected.",
       " 4 gallery pages, 4 pictures."},
      {"lists part-way, with a subfolder", "list /photos/2023/",
       "The folder /photos/2023/ could not be read: Injected.", " 4 gallery pages, 5 pictures."},
      {"page not written", "write /photos/10 old/!pictures.html",
       "/photos/10 old/\u00AB!pictures.html\u00BB could not be written: Injected.", " 4 gallery pages, 5 pictures."},
      // The page is in place, so the folders' page leads to it; but it is not yet safe from a power cut.
      {"page in place, its folder not flushed", "flush /photos/10 old/!pictures.html",
       "/photos/10 old/\u00AB!pictures.html\u00BB has been written, but the folder could not be flushed to the disk: "
       "Injected.",
       " 5 gallery pages, 6 pictures."},
  };
  for (const Case& c : cases) {
    struct Failing : FakePlatform {
      std::string failing;
      Status fault(std::string_view operation, const std::string& path) override {
        return std::string(operation) + " " + path == failing ? Status{"Injected."} : Status{};
      }
    } platform;
    platform.failing = c.failing;
    add_tree(platform);

    EXPECT_EQ(run_tree(platform), kSomeFolderFailed) << c.what;
    ASSERT_EQ(platform.notices.size(), 1u) << c.what;
    EXPECT_EQ(platform.notices[0].kind, Notice::error) << c.what;
    EXPECT_THAT(platform.notices[0].text, HasSubstr(std::string("1 folder failed:\n") + c.named)) << c.what;
    EXPECT_THAT(platform.notices[0].text, HasSubstr(c.pages)) << c.what;
    EXPECT_THAT(platform.notices[0].text, Not(HasSubstr("close automatically"))) << c.what;
    // The folders after it are done, and the folders' page is written for what was.
    EXPECT_EQ(platform.files.count("/photos/2024/Austria/!pictures.html"), 1u) << c.what;
    EXPECT_EQ(platform.files.count("/photos/!folders.html"), 1u) << c.what;
    EXPECT_EQ(platform.files.count("/photos/2024/italy/!pictures.html"),
              std::string(c.failing).find("italy") == std::string::npos ? 1u : 0u)
        << c.what;
    EXPECT_EQ(platform.files.count("/photos/10 old/!pictures.html"),
              std::string(c.failing).starts_with("write /photos/10 old/") ? 0u : 1u)
        << c.what;
    // Nothing below a folder that could not be read is visited: its listing was not whole.
    EXPECT_EQ(platform.files.count("/photos/2023/x/!pictures.html"),
              std::string(c.failing) == "list /photos/2023/" ? 0u : 1u)
        << c.what;
  }
}

// A Windows name with a lone surrogate reaches the core without it (DirEntry::name_is_lossy): the
// path made of it names another folder, or none. Either way the folder is named as failed, and a
// folder of the name that is left is visited once, as itself.
TEST(TreeRun, AFolderWhoseNameWasNotCarriedIsNamedAndNeverTakenForAnother) {
  struct Case {
    const char* what;
    bool namesake;  // whether a folder of the name that is left exists
  };
  for (const Case c : {Case{"another folder has the name that is left", true}, Case{"no folder has it", false}}) {
    for (const bool german : {false, true}) {
      FakePlatform platform;
      platform.german = german;
      platform.add_file(kTop, "a.jpg");
      DirEntry lossy{"Trip", true};
      lossy.name_is_lossy = true;
      platform.add_entry(kTop, lossy);
      if (c.namesake) {
        platform.add_directory(kTop, "Trip");
        platform.add_file("/photos/Trip/", "b.jpg");
      }

      EXPECT_EQ(run_tree(platform), kSomeFolderFailed) << c.what;
      // The namesake is read once, for itself; the lossy folder never.
      EXPECT_EQ(std::count(platform.listed.begin(), platform.listed.end(), "/photos/Trip/"), c.namesake ? 1 : 0)
          << c.what;
      ASSERT_EQ(platform.notices.size(), 1u) << c.what;
      EXPECT_EQ(platform.notices[0].kind, Notice::error) << c.what;
      EXPECT_THAT(platform.notices[0].text,
                  HasSubstr(german ? "1 Ordner fehlgeschlagen:\nDer Ordner /photos/Trip/ konnte nicht gelesen werden: "
                                     "sein Name enthält ein einzelnes UTF-16-Surrogat, hier ausgelassen, das kein "
                                     "UTF-8-Text tragen kann; bitte den Ordner umbenennen"
                                   : "1 folder failed:\nThe folder /photos/Trip/ could not be read: its name holds a "
                                     "lone UTF-16 surrogate, left out here, that no UTF-8 text can carry; rename the "
                                     "folder"))
          << c.what;
      EXPECT_EQ(pages_written(platform).size(), c.namesake ? 2u : 1u) << c.what;
      EXPECT_EQ(platform.files.count("/photos/!folders.html"), 1u) << c.what;
    }
  }
}

TEST(TreeRun, ExitCodesAndNotices) {
  {  // the top cannot be read: as a run over one folder
    FakePlatform platform;
    EXPECT_EQ(run_tree(platform), kFailed);
    EXPECT_THAT(platform.notices.at(0).text, HasSubstr("The folder /photos/ could not be read"));
  }
  {  // no pictures anywhere: nothing written
    FakePlatform platform;
    platform.add_directory(kTop, "empty");
    platform.add_file("/photos/empty/", "notes.txt");
    EXPECT_EQ(run_tree(platform), kNoPictures);
    EXPECT_THAT(platform.files, IsEmpty());
    EXPECT_EQ(platform.notices.at(0).kind, Notice::no_pictures);
  }
  {  // the folders' page cannot be written: the gallery pages stay, and the folders that failed are told too
    struct Failing : FakePlatform {
      Status fault(std::string_view operation, const std::string& path) override {
        if (operation == "commit" && path.ends_with("!folders.html")) return {"Disk full."};
        return operation == "list" && path == "/photos/2023/" ? Status{"Input/output error"} : Status{};
      }
    } platform;
    add_tree(platform);
    EXPECT_EQ(run_tree(platform), kFailed);
    ASSERT_EQ(platform.notices.size(), 1u);
    EXPECT_EQ(platform.notices[0].kind, Notice::error);
    EXPECT_THAT(platform.notices[0].text,
                HasSubstr("/photos/\u00AB!folders.html\u00BB could not be written:\n\nDisk full.\n\n"
                          "1 folder failed:\nThe folder /photos/2023/ could not be read: Input/output error"));
    EXPECT_EQ(platform.files.count("/photos/2024/italy/!pictures.html"), 1u);
  }
  {  // the folders' page is in place but its folder not flushed: said as the single run says it of its page
    struct Failing : FakePlatform {
      Status fault(std::string_view operation, const std::string& path) override {
        return operation == "flush" && path.ends_with("!folders.html") ? Status{"Injected."} : Status{};
      }
    } platform;
    add_tree(platform);
    EXPECT_EQ(run_tree(platform), kNotFlushed);
    ASSERT_EQ(platform.notices.size(), 1u);
    EXPECT_EQ(platform.notices[0].kind, Notice::error);
    EXPECT_THAT(platform.notices[0].text,
                HasSubstr("6 pictures.\n\n\u00AB!folders.html\u00BB has been written, but the folder could not be "
                          "flushed to the disk:\n\nInjected.\n\nUntil the system writes the folder out"));
    EXPECT_THAT(platform.notices[0].text, Not(HasSubstr("close automatically")));
  }
  {  // no folder with pictures could be read: no folders' page, and the old one stays
    FakePlatform platform;
    platform.add_directory(kTop, "closed");
    platform.files["/photos/!folders.html"] = "old page";
    EXPECT_EQ(run_tree(platform), kSomeFolderFailed);
    EXPECT_EQ(platform.files.at("/photos/!folders.html"), "old page");
    EXPECT_THAT(platform.notices.at(0).text,
                HasSubstr("/photos/\u00AB!folders.html\u00BB has not been written (any old one stays as it was), as no "
                          "gallery page could be written.\n\n1 folder failed:\nThe folder /photos/closed/ could not "
                          "be read"));
  }
  {  // stopped before the first folder with pictures: no folders' page, and the old one stays
    FakePlatform platform;
    platform.add_directory(kTop, "later");
    platform.add_file("/photos/later/", "a.jpg");
    platform.files["/photos/!folders.html"] = "old page";
    platform.stop = [] { return true; };
    EXPECT_EQ(run_tree(platform), kStopped);
    EXPECT_EQ(platform.files.at("/photos/!folders.html"), "old page");
    EXPECT_THAT(
        platform.notices.at(0).text,
        HasSubstr("/photos/\u00AB!folders.html\u00BB has not been written (any old one stays as it was), as the "
                  "run was stopped before the first gallery page.\n\nStopped: 1 folders done, the rest not "
                  "visited."));
  }
  {  // German
    FakePlatform platform;
    platform.german = true;
    platform.add_file(kTop, "a.jpg");
    EXPECT_EQ(run_tree(platform), kDone);
    EXPECT_THAT(platform.notices.at(0).text,
                HasSubstr("\u00AB!folders.html\u00BB wurde erstellt: 1 Galerieseite, 1 Bild."));
  }
}

TEST(TreeRun, ATerminalGetsEveryFailedFolderAndABoxTheFirstTwenty) {
  for (const bool terminal : {false, true}) {
    FakePlatform platform;
    platform.terminal = terminal;
    platform.add_file(kTop, "a.jpg");
    for (int i = 0; i < 25; ++i) platform.add_directory(kTop, "gone " + std::to_string(100 + i));
    EXPECT_EQ(run_tree(platform), kSomeFolderFailed);
    const std::string& text = platform.notices.at(0).text;
    EXPECT_THAT(text, HasSubstr("25 folders failed:\nThe folder /photos/gone 100/ could not be read"));
    EXPECT_EQ(text.find("gone 124/") != std::string::npos, terminal);
    EXPECT_EQ(text.ends_with("\u2026 and 5 more."), !terminal);
  }
}

TEST(TreeRun, WithoutAFolderTheCurrentFolderAtATerminalElseTheDialog) {
  struct Case {
    const char* what;
    bool terminal, has_dialog;
    std::optional<std::string> answer;  // the dialog's; nullopt: cancelled
    int exit_code;
    const char* top;  // which folder got the folders' page; nullptr: nothing was written
    size_t dialogs;
    const char* notice;
  };
  const Case cases[] = {
      {"at a terminal", true, true, "/chosen/", kDone, "/cwd/", 0, "/cwd/\u00AB!folders.html\u00BB has been generated"},
      {"at a terminal without a dialog", true, false, std::nullopt, kDone, "/cwd/", 0, "has been generated"},
      {"from the desktop", false, true, "/chosen/", kDone, "/chosen/", 1, "/chosen/\u00AB!folders.html"},
      {"from the desktop, cancelled", false, true, std::nullopt, kNoPictures, nullptr, 1, "No pictures found."},
      // From the menu the current folder may be the root of the file system: never walked unasked.
      {"from the desktop without a dialog", false, false, "/chosen/", kNoPictures, nullptr, 0,
       "No pictures found.\n\nName the folder of pictures: tavo FOLDER"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.terminal = c.terminal;
    platform.has_dialog = c.has_dialog;
    platform.dialog_answer = c.answer;
    platform.starts = {"/cwd/"};
    platform.add_file("/cwd/", "a.jpg");
    platform.add_file("/chosen/", "b.jpg");
    EXPECT_EQ(run(platform, RunRequest{std::nullopt, std::nullopt, true}), c.exit_code) << c.what;
    EXPECT_EQ(platform.dialog_titles.size(), c.dialogs) << c.what;
    if (c.top) {
      EXPECT_EQ(platform.files.count(c.top + std::string("!folders.html")), 1u) << c.what;
    } else {
      EXPECT_THAT(platform.files, IsEmpty()) << c.what;
    }
    ASSERT_EQ(platform.notices.size(), 1u) << c.what;
    EXPECT_THAT(platform.notices[0].text, HasSubstr(c.notice)) << c.what;
  }
}

TEST(TreeRun, TheFoldersPageIsTitledWithTheTopsNameAndARootWithItsPath) {
  struct Case {
    std::string top, title;
  };
  const Case cases[] = {
      {"/photos/", "<title>photos - Folders</title>"},
      {"/", "<title>/ - Folders</title>"},
      {"C:\\Bilder\\", "<title>Bilder - Folders</title>"},
      {"C:\\", "<title>C:\\ - Folders</title>"},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    platform.add_file(c.top, "a.jpg");
    EXPECT_EQ(run(platform, RunRequest{c.top, std::nullopt, true}), kDone) << c.top;
    EXPECT_THAT(platform.files.at(c.top + "!folders.html"), HasSubstr(c.title)) << c.top;
  }
}

TEST(TreeRun, AStopEndsTheWalkBeforeTheNextFolderAndTheFoldersPageListsWhatWasDone) {
  FakePlatform platform;
  add_tree(platform);
  // The stop comes while the third folder is read.
  platform.stop = [&] { return platform.listed.size() >= 3; };

  EXPECT_EQ(run_tree(platform), kStopped);
  EXPECT_TRUE(platform.takes_stop_requests);
  EXPECT_THAT(platform.listed, ElementsAre(kTop, "/photos/10 old/", "/photos/2023/"));
  EXPECT_EQ(platform.files.count("/photos/2023/x/!pictures.html"), 0u);
  EXPECT_EQ(platform.files.count("/photos/!folders.html"), 1u);
  EXPECT_THAT(platform.notices.at(0).text,
              HasSubstr("2 gallery pages, 2 pictures.\n\nStopped: 3 folders done, the rest not visited."));
}

struct ThumbnailTree {
  FakePlatform platform;
  FakeThumbnailHost host;
  FakeShrinker shrinker;
  ThumbnailTree() {
    host.written = &platform.files;
    add_tree(platform);
    for (const char* picture : {"/photos/cover.jpg", "/photos/2024/italy/b.jpg", "/photos/2024/italy/a.png",
                                "/photos/2023/x/d.webp", "/photos/10 old/e.jpg"})
      host.times[picture] = 10;
  }
  int run() { return run_tree(platform, ThumbnailTools{host, shrinker, DecoderSource::windows}); }
};

TEST(TreeRun, TheThumbnailsOfAllFoldersAreMadeInOneGoWithOneProgress) {
  ThumbnailTree tree;
  tree.host.times["/photos/10 old/e_t.jpg"] = 20;  // up to date

  EXPECT_EQ(tree.run(), kDone);
  EXPECT_EQ(tree.shrinker.calls, 1);
  EXPECT_EQ(tree.shrinker.jobs.size(), 4u);
  for (const char* thumbnail :
       {"/photos/cover_t.jpg", "/photos/2024/italy/b_t.jpg", "/photos/2024/italy/a_t.png", "/photos/2023/x/d_t.webp"})
    EXPECT_EQ(tree.platform.files.count(thumbnail), 1u) << thumbnail;
  EXPECT_EQ(tree.host.summary, "Thumbnails: 4 made, 1 up to date, 0 failed.");
  // Lines name the thumbnails below the top; the window names the folder of the picture last done.
  EXPECT_THAT(tree.host.progress, HasSubstr("Thumbnail 1/4: 2024/italy/a_t.png\n"));
  EXPECT_THAT(tree.host.progress, HasSubstr("Thumbnail 4/4: cover_t.jpg\n"));
  EXPECT_EQ(tree.host.window_texts.at(1), "Thumbnails - Tavo - HTML Image Viewer | 1 of 4 pictures \u2013 2024/italy");
}

TEST(TreeRun, ATerminalsBarNamesTheFolderEscapedAndItsEndCutAtACharacter) {
  ThumbnailTree tree;
  tree.host.terminal = true;
  std::string umlauts;
  for (int i = 0; i < 20; ++i) umlauts += "\xc3\x84";
  // Escaped, 43 bytes: the last 40 begin in the middle of the first letter, which is left out whole.
  for (const std::string& name : {"\x1b" + umlauts + "b", std::string("\x1bq")}) {
    tree.platform.add_directory(kTop, name);
    tree.platform.add_file(kTop + name + "/", "z.jpg");
    tree.host.times[kTop + name + "/z.jpg"] = 10;
  }

  EXPECT_EQ(tree.run(), kDone);
  EXPECT_THAT(tree.host.progress, HasSubstr("/s  \\eq\x1b[K"));
  EXPECT_THAT(tree.host.progress, HasSubstr("/s  \u2026" + umlauts.substr(2) + "b\x1b[K"));
}

TEST(TreeRun, AStopDuringTheThumbnailsEndsThemAfterTheCurrentPicture) {
  ThumbnailTree tree;
  tree.platform.stop = [&] { return tree.host.shares.size() >= 2; };

  EXPECT_EQ(tree.run(), kDone);  // every page was written
  EXPECT_EQ(tree.host.summary, "Thumbnails: 1 made, 0 up to date, 0 failed, 4 not made: stopped.");
  EXPECT_EQ(tree.platform.files.count("/photos/2024/italy/!pictures.html"), 1u);
}

}  // namespace
}  // namespace tavo
