// The thumbnail run through fakes: which pictures, which names, what is kept, what the user reads.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "app/run.h"
#include "app/thumbnail_run.h"
#include "discovery/picture_listing.h"
#include "discovery/thumbnail_names.h"
#include "fake_platform.h"
#include "fake_thumbnails.h"
#include "text/identity.h"
#include "thumbs/thumbnail_freshness.h"

namespace tavo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

constexpr char kFolder[] = "/p/";

struct Folder {
  FakePlatform platform;
  FakeThumbnailHost host;
  FakeShrinker shrinker;
  PictureListing pictures;

  // Each name is a picture last changed at time 10.
  explicit Folder(std::initializer_list<const char*> names) {
    host.written = &platform.files;
    for (const char* name : names) {
      platform.add_file(kFolder, name);
      host.times[std::string(kFolder) + name] = 10;
    }
    pictures.scan(platform, kFolder);
  }
  ThumbnailCounts make(bool german = false) {
    return make_thumbnails(pictures, german, platform, ThumbnailTools{host, shrinker, DecoderSource::windows});
  }
};

TEST(ThumbnailNames, TheTypesThePageShowsByThumbnailGetOneWithTheirOwnExtension) {
  struct Case {
    const char* picture;
    std::optional<ThumbnailFormat> format;
    const char* thumbnail;
  };
  const Case cases[] = {
      {"a.jpg", ThumbnailFormat::jpeg, "a_t.jpg"},
      {"B.JPEG", ThumbnailFormat::jpeg, "B_t.JPEG"},
      {"c.Jfif", ThumbnailFormat::jpeg, "c_t.Jfif"},
      {"d.png", ThumbnailFormat::png, "d_t.png"},
      {"e.WebP", ThumbnailFormat::webp, "e_t.WebP"},
      {"my.trip.png", ThumbnailFormat::png, "my.trip_t.png"},
      {"Fotos (2024).jpg", ThumbnailFormat::jpeg, "Fotos (2024)_t.jpg"},
      {"f.svg", std::nullopt, nullptr},
      {"g.gif", std::nullopt, nullptr},
      {"h.ico", std::nullopt, nullptr},
      {"i.AVIF", ThumbnailFormat::avif, "i_t.AVIF"},
      {"IMG_1.HEIC", std::nullopt, nullptr},
      {"clip.mov", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(thumbnail_format(c.picture), c.format) << c.picture;
    if (c.thumbnail) {
      EXPECT_EQ(thumbnail_name(c.picture), c.thumbnail) << c.picture;
    }
  }
}

// A stand-in is never listed, and never the thumbnail of another picture of the folder, even of one
// whose name is the original's with a picture extension added.
TEST(ThumbnailNames, StandInsAreNeitherListedNorAnotherPicturesThumbnail) {
  struct Case {
    const char* original;
    const char* thumbnail;
    const char* display_copy;
  };
  const Case cases[] = {
      {"IMG_1.HEIC", "IMG_1_t.HEIC.jpg", "IMG_1_w.HEIC.jpg"},
      {"clip.mov", "clip_t.mov.jpg", "clip_w.mov.jpg"},
      {"my.trip.heif", "my.trip_t.heif.jpg", "my.trip_w.heif.jpg"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stand_in_thumbnail_name(c.original), c.thumbnail);
    EXPECT_EQ(display_copy_name(c.original), c.display_copy);
    for (const std::string& stand_in : {stand_in_thumbnail_name(c.original), display_copy_name(c.original)}) {
      EXPECT_TRUE(is_thumbnail(stand_in)) << stand_in;
      for (const char* picture : {"IMG_1.JPG", "IMG_1.HEIC.jpg", "clip.mov.jpg", "my.trip.heif.jpg"})
        EXPECT_NE(thumbnail_name(picture), stand_in) << picture;
    }
  }
}

TEST(Thumbnails, MadeForTheListedPicturesOfThumbnailTypesAndWrittenBesideThem) {
  Folder folder({"b.png", "a.jpg", "c.webp", "d.svg", "e.gif", "f.ico", "a_t.jpg", "x_w.jpg", "g.JFIF"});
  const ThumbnailCounts counts = folder.make();

  // Page order; thumbnails and "_w." copies are no pictures of their own.
  ASSERT_EQ(folder.shrinker.jobs.size(), 4u);
  EXPECT_EQ(folder.shrinker.jobs[0].picture, "/p/a.jpg");
  EXPECT_EQ(folder.shrinker.jobs[1].picture, "/p/g.JFIF");
  EXPECT_EQ(folder.shrinker.jobs[1].format, ThumbnailFormat::jpeg);
  EXPECT_EQ(folder.shrinker.jobs[2].picture, "/p/b.png");
  EXPECT_EQ(folder.shrinker.jobs[2].format, ThumbnailFormat::png);
  EXPECT_EQ(folder.shrinker.jobs[3].picture, "/p/c.webp");
  EXPECT_EQ(folder.shrinker.jobs[3].format, ThumbnailFormat::webp);
  EXPECT_THAT(folder.platform.files,
              UnorderedElementsAre(Pair("/p/a_t.jpg", "small /p/a.jpg"), Pair("/p/g_t.JFIF", "small /p/g.JFIF"),
                                   Pair("/p/b_t.png", "small /p/b.png"), Pair("/p/c_t.webp", "small /p/c.webp")));
  EXPECT_EQ(counts.made, 4u);
}

// A HEIC or HEIF photo gets a JPEG thumbnail and a JPEG display copy, a video a poster, an AVIF its
// thumbnail in its own format; a Live Photo's clip needs nothing, as its photo's thumbnail shows it.
TEST(Thumbnails, StandInsAreMadeByKindAndNamedInTheProgress) {
  Folder folder({"IMG_1.HEIC", "IMG_1.JPG", "clip.mp4", "IMG_2.JPG", "IMG_2.MOV", "x.avif", "IMG_3.heif"});
  const ThumbnailCounts counts = folder.make();

  struct Job {
    std::string picture;
    ThumbnailFormat format;
    StandIn make;
    bool operator==(const Job&) const = default;
  };
  std::vector<Job> jobs;
  for (const ShrinkJob& job : folder.shrinker.jobs) jobs.push_back({job.picture, job.format, job.make});
  EXPECT_THAT(jobs, ElementsAre(Job{"/p/IMG_1.JPG", ThumbnailFormat::jpeg, StandIn::thumbnail},
                                Job{"/p/IMG_2.JPG", ThumbnailFormat::jpeg, StandIn::thumbnail},
                                Job{"/p/clip.mp4", ThumbnailFormat::jpeg, StandIn::poster},
                                Job{"/p/IMG_1.HEIC", ThumbnailFormat::jpeg, StandIn::thumbnail},
                                Job{"/p/IMG_1.HEIC", ThumbnailFormat::jpeg, StandIn::display_copy},
                                Job{"/p/IMG_3.heif", ThumbnailFormat::jpeg, StandIn::thumbnail},
                                Job{"/p/IMG_3.heif", ThumbnailFormat::jpeg, StandIn::display_copy},
                                Job{"/p/x.avif", ThumbnailFormat::avif, StandIn::thumbnail}));
  EXPECT_THAT(
      folder.platform.files,
      UnorderedElementsAre(
          Pair("/p/IMG_1_t.JPG", "small /p/IMG_1.JPG"), Pair("/p/IMG_2_t.JPG", "small /p/IMG_2.JPG"),
          Pair("/p/clip_t.mp4.jpg", "poster /p/clip.mp4"), Pair("/p/IMG_1_t.HEIC.jpg", "small /p/IMG_1.HEIC"),
          Pair("/p/IMG_1_w.HEIC.jpg", "display /p/IMG_1.HEIC"), Pair("/p/IMG_3_t.heif.jpg", "small /p/IMG_3.heif"),
          Pair("/p/IMG_3_w.heif.jpg", "display /p/IMG_3.heif"), Pair("/p/x_t.avif", "small /p/x.avif")));
  // Progress counts the files written; the summary the files listed.
  EXPECT_EQ(folder.host.progress,
            "Thumbnail 1/8: x_t.avif\nThumbnail 2/8: IMG_3_w.heif.jpg\nThumbnail 3/8: IMG_3_t.heif.jpg\n"
            "Thumbnail 4/8: IMG_1_w.HEIC.jpg\nThumbnail 5/8: IMG_1_t.HEIC.jpg\nThumbnail 6/8: clip_t.mp4.jpg\n"
            "Thumbnail 7/8: IMG_2_t.JPG\nThumbnail 8/8: IMG_1_t.JPG\n");
  EXPECT_EQ(counts.made, 6u);
  EXPECT_EQ(counts.failed + counts.up_to_date + counts.stopped, 0u);
}

// Each stand-in is kept while it is newer than its original and made again otherwise; a file is up to
// date only when all of its stand-ins are.
TEST(Thumbnails, AStandInIsKeptOnlyWhileNewerThanItsOriginal) {
  struct Case {
    const char* original;
    std::optional<int64_t> thumbnail_time, display_copy_time;
    std::vector<std::string> made;
    bool up_to_date;
  };
  const Case cases[] = {
      {"a.heic", std::nullopt, std::nullopt, {"/p/a_t.heic.jpg", "/p/a_w.heic.jpg"}, false},
      {"a.heic", 11, 11, {}, true},
      {"a.heic", 11, 9, {"/p/a_w.heic.jpg"}, false},
      {"a.heic", 10, 11, {"/p/a_t.heic.jpg"}, false},
      {"a.mov", 11, std::nullopt, {}, true},
      {"a.mov", 9, std::nullopt, {"/p/a_t.mov.jpg"}, false},
  };
  for (const auto& c : cases) {
    Folder folder({c.original});
    const std::string original = c.original;
    if (c.thumbnail_time) folder.host.times["/p/" + stand_in_thumbnail_name(original)] = *c.thumbnail_time;
    if (c.display_copy_time) folder.host.times["/p/" + display_copy_name(original)] = *c.display_copy_time;
    const ThumbnailCounts counts = folder.make();
    std::vector<std::string> made;
    for (const auto& [path, bytes] : folder.platform.files) made.push_back(path);
    EXPECT_EQ(made, c.made) << c.original << " " << c.made.size();
    EXPECT_EQ(counts.up_to_date, c.up_to_date ? 1u : 0u) << c.original;
    EXPECT_EQ(counts.made, c.up_to_date ? 0u : 1u) << c.original;
  }
}

// A display copy's size follows from its photo's: the photo scaled to a long side of 2560 pixels,
// never enlarged. A file under its name that measures otherwise is the user's own.
TEST(Thumbnails, AFileUnderTheDisplayCopysNameIsReplacedOnlyWhenItMeasuresAsOne) {
  struct Case {
    const char* why;
    std::optional<PictureSize> found, photo;
    bool replaced;
  };
  const PictureSize kPhoto{4032, 3024};
  const Case cases[] = {
      {"no picture: empty, broken or half-made", std::nullopt, kPhoto, true},
      {"the photo's display copy", PictureSize{2560, 1920}, kPhoto, true},
      {"the same upright, of a photo measured before its rotation", PictureSize{1920, 2560}, kPhoto, true},
      {"rounded by another library", PictureSize{2559, 1918}, kPhoto, true},
      {"a small photo's copy, not enlarged", PictureSize{1000, 750}, PictureSize{1000, 750}, true},
      {"a picture of another size", PictureSize{2000, 1500}, kPhoto, false},
      {"of the photo's shape but larger", PictureSize{4032, 3024}, kPhoto, false},
      {"of the right long side but another shape", PictureSize{2560, 1440}, kPhoto, false},
      {"a small photo's copy enlarged", PictureSize{2560, 1920}, PictureSize{1000, 750}, false},
      {"a picture, while the photo cannot be measured", PictureSize{2560, 1920}, std::nullopt, false},
  };
  for (const auto& c : cases) EXPECT_EQ(may_replace_as_display_copy(c.found, c.photo), c.replaced) << c.why;

  // Through the run: the user's file stays and is named, the thumbnail is still made, and the photo
  // counts as failed.
  for (const bool german : {false, true}) {
    Folder folder({"IMG_1.HEIC"});
    folder.platform.files["/p/IMG_1_w.HEIC.jpg"] = "the user's photo";
    folder.host.times["/p/IMG_1_w.HEIC.jpg"] = 5;
    folder.shrinker.sizes["/p/IMG_1_w.HEIC.jpg"] = PictureSize{2000, 1500};
    folder.shrinker.sizes["/p/IMG_1.HEIC"] = kPhoto;
    const ThumbnailCounts counts = folder.make(german);
    EXPECT_EQ(folder.platform.files["/p/IMG_1_w.HEIC.jpg"], "the user's photo");
    EXPECT_EQ(folder.platform.files["/p/IMG_1_t.HEIC.jpg"], "small /p/IMG_1.HEIC");
    EXPECT_EQ(counts.failed, 1u);
    EXPECT_EQ(counts.made, 0u);
    EXPECT_EQ(folder.host.failures,
              german ? "tavo: kein Thumbnail für IMG_1_w.HEIC.jpg: behalten: keine Anzeigekopie seines Fotos\n"
                     : "tavo: cannot make a thumbnail of IMG_1_w.HEIC.jpg: kept: not a display copy of its photo\n");
  }

  // A poster's name holds the user's own photo just as a thumbnail's would.
  Folder folder({"clip.mov"});
  folder.platform.files["/p/clip_t.mov.jpg"] = "the user's photo";
  folder.host.times["/p/clip_t.mov.jpg"] = 5;
  folder.shrinker.sizes["/p/clip_t.mov.jpg"] = PictureSize{1920, 1080};
  EXPECT_EQ(folder.make().failed, 1u);
  EXPECT_EQ(folder.platform.files["/p/clip_t.mov.jpg"], "the user's photo");
  EXPECT_EQ(folder.host.failures, "tavo: cannot make a thumbnail of clip_t.mov.jpg: kept: larger than a thumbnail\n");
}

TEST(Thumbnails, OnlyAThumbnailNewerThanItsPictureIsKept) {
  struct Case {
    const char* why;
    std::optional<int64_t> thumbnail_time;
    bool kept;
  };
  const Case cases[] = {
      {"no thumbnail yet", std::nullopt, false},
      {"picture changed after its thumbnail", 9, false},
      {"thumbnail from the same instant may predate the change", 10, false},
      {"thumbnail made after the picture's last change", 11, true},
  };
  for (const auto& c : cases) {
    Folder folder({"a.jpg"});
    if (c.thumbnail_time) folder.host.times["/p/a_t.jpg"] = *c.thumbnail_time;
    const ThumbnailCounts counts = folder.make();
    EXPECT_EQ(counts.up_to_date, c.kept ? 1u : 0u) << c.why;
    EXPECT_EQ(counts.made, c.kept ? 0u : 1u) << c.why;
    EXPECT_EQ(folder.platform.files.count("/p/a_t.jpg"), c.kept ? 0u : 1u) << c.why;
  }
}

// A thumbnail is dated after its picture, so that one dated in the future is not made again at
// every run; a new file gets the time 50 here.
TEST(Thumbnails, AThumbnailIsDatedAfterItsPictureAndKeptByTheNextRun) {
  struct Case {
    const char* why;
    int64_t picture_time;
    int64_t thumbnail_time;
  };
  constexpr int64_t kLead = 2'000'000'000;
  const Case cases[] = {
      {"picture from the past: the time of writing", 10, 50},
      {"picture of the same instant", 50, 50 + kLead},
      {"picture dated in the future", 1000, 1000 + kLead},
  };
  for (const auto& c : cases) {
    Folder folder({"a.jpg"});
    folder.host.times["/p/a.jpg"] = c.picture_time;
    EXPECT_EQ(folder.make().made, 1u) << c.why;
    EXPECT_EQ(folder.host.modified_time("/p/a_t.jpg"), c.thumbnail_time) << c.why;
    const ThumbnailCounts again = folder.make();
    EXPECT_EQ(again.up_to_date, 1u) << c.why;
    EXPECT_EQ(again.made, 0u) << c.why;
  }
}

// A picture dated in the future gets a thumbnail dated after it; once the picture is edited (and so
// dated now), that thumbnail is still newer than it, but shows the old picture.
TEST(Thumbnails, AThumbnailDatedInTheFutureIsKeptOnlyWhileItsPictureKeepsItsDate) {
  constexpr int64_t kLead = 2'000'000'000, kSecond = 1'000'000'000;
  constexpr int64_t kNow = 1'000 * kSecond, kFuture = 5'000 * kSecond;
  struct Case {
    const char* why;
    std::optional<int64_t> thumbnail, picture;
    bool up_to_date;
  };
  const Case cases[] = {
      {"made after the picture, dated in the past", kNow - 10, kNow - 20, true},
      {"made at the picture's instant", kNow - 10, kNow - 10, false},
      {"older than the picture", kNow - 20, kNow - 10, false},
      {"no thumbnail", std::nullopt, kNow, false},
      {"no picture", kNow, std::nullopt, false},
      {"dated after a picture of the future, as a run dates it", kFuture + kLead, kFuture, true},
      {"the same, rounded by the file system", kFuture + kLead - kSecond, kFuture, true},
      {"the same, rounded up", kFuture + kLead + kSecond, kFuture, true},
      {"the picture edited since: dated now", kFuture + kLead, kNow, false},
      {"the picture edited since, still in the future", kFuture + kLead, kFuture - 60 * kSecond, false},
      {"in the future, but not by the lead", kFuture + 10 * kLead, kFuture, false},
      {"a picture dated at the earliest time there is", kFuture, INT64_MIN, false},
      {"a thumbnail at the latest time there is", INT64_MAX, INT64_MAX - kLead, true},
  };
  for (const auto& c : cases) EXPECT_EQ(thumbnail_is_up_to_date(c.thumbnail, c.picture, kNow), c.up_to_date) << c.why;

  // The same through two runs: red a.jpg dated in the future, then blue copied over it.
  Folder folder({"a.jpg"});
  folder.host.now_time = kNow;
  folder.host.times["/p/a.jpg"] = kFuture;
  EXPECT_EQ(folder.make().made, 1u);
  EXPECT_EQ(folder.make().up_to_date, 1u);
  folder.host.times["/p/a.jpg"] = kNow + kSecond;
  folder.host.now_time = kNow + 2 * kSecond;
  EXPECT_EQ(folder.make().made, 1u);
}

// A photo that is only named like a thumbnail is the user's own: it is never replaced by a
// thumbnail. A file that could be a thumbnail (of this program's or the batch file's making: at most
// 768 by 192 pixels), or is no picture at all, is made anew.
TEST(Thumbnails, AFileUnderTheThumbnailsNameIsReplacedOnlyWhenItCouldBeOne) {
  struct Case {
    const char* why;
    std::optional<PictureSize> found;
    bool kept;
  };
  const Case cases[] = {
      {"a camera photo", PictureSize{2000, 1500}, true},
      {"a small photo", PictureSize{800, 600}, true},
      {"a tall photo", PictureSize{768, 1025}, true},
      {"one pixel too wide", PictureSize{769, 192}, true},
      {"one pixel too high", PictureSize{768, 193}, true},
      {"a square photo of a thumbnail's width", PictureSize{256, 256}, true},
      {"the widest thumbnail", PictureSize{768, 192}, false},
      {"an old thumbnail", PictureSize{256, 192}, false},
      {"a portrait thumbnail", PictureSize{144, 192}, false},
      {"the batch file's thumbnail", PictureSize{128, 96}, false},
      {"empty, broken or half-made", std::nullopt, false},
  };
  for (const auto& c : cases) {
    for (const bool german : {false, true}) {
      Folder folder({"beach.jpg", "sea.jpg"});
      folder.platform.files["/p/beach_t.jpg"] = "the user's photo";
      folder.host.times["/p/beach_t.jpg"] = 5;  // older than its picture
      if (c.found) folder.shrinker.sizes["/p/beach_t.jpg"] = *c.found;
      const ThumbnailCounts counts = folder.make(german);
      EXPECT_EQ(folder.platform.files["/p/beach_t.jpg"], c.kept ? "the user's photo" : "small /p/beach.jpg") << c.why;
      EXPECT_EQ(counts.made, c.kept ? 1u : 2u) << c.why;
      EXPECT_EQ(counts.failed, c.kept ? 1u : 0u) << c.why;
      EXPECT_EQ(folder.host.failures,
                !c.kept  ? ""
                : german ? "tavo: kein Thumbnail für beach_t.jpg: behalten: größer als ein Thumbnail\n"
                         : "tavo: cannot make a thumbnail of beach_t.jpg: kept: larger than a thumbnail\n")
          << c.why;
    }
  }
}

TEST(Thumbnails, TheProgressWindowSpeaksTheUsersLanguage) {
  for (const bool german : {false, true}) {
    Folder folder({"a.jpg", "b.jpg"});
    folder.make(german);
    const std::string title =
        std::string(german ? "Thumbnails werden erstellt - " : "Thumbnails - ") + std::string(kProductTitle) + " | ";
    EXPECT_THAT(folder.host.window_texts,
                german ? ElementsAre(title + "0 von 2 Bildern", title + "1 von 2 Bildern", title + "2 von 2 Bildern")
                       : ElementsAre(title + "0 of 2 pictures", title + "1 of 2 pictures", title + "2 of 2 pictures"));
  }
}

TEST(Thumbnails, AFailedPictureIsNamedAndSkippedAndTheOthersAreStillMade) {
  Folder folder({"a.jpg", "broken.jpg", "c.png", "locked.png", "full.webp"});
  folder.shrinker.unreadable["/p/broken.jpg"] = "not a known file format\nsecond line of detail";
  folder.platform.read_only.insert("/p/locked_t.png");  // a thumbnail the user protected
  folder.platform.unwritable.insert("/p/full_t.webp");
  const ThumbnailCounts counts = folder.make();

  EXPECT_EQ(counts.made, 2u);
  EXPECT_EQ(counts.failed, 3u);
  EXPECT_THAT(folder.platform.files,
              UnorderedElementsAre(Pair("/p/a_t.jpg", ::testing::_), Pair("/p/c_t.png", ::testing::_)));
  EXPECT_EQ(folder.host.failures,
            "tavo: cannot make a thumbnail of full.webp: There is not enough space on the disk.\n"
            "tavo: cannot make a thumbnail of locked.png: Access is denied.\n"
            "tavo: cannot make a thumbnail of broken.jpg: not a known file format\n");
  // Jobs come back last to first: see FakeShrinker.
  EXPECT_EQ(folder.host.progress,
            "tavo: cannot make a thumbnail of full.webp: There is not enough space on the disk.\n"
            "tavo: cannot make a thumbnail of locked.png: Access is denied.\n"
            "Thumbnail 3/5: c_t.png\n"
            "tavo: cannot make a thumbnail of broken.jpg: not a known file format\n"
            "Thumbnail 5/5: a_t.jpg\n");
}

// A file whose stand-ins fail is named once, by the original's name, and the others go on; where the
// system lacked a decoder, the summary says once for each what to install.
TEST(Thumbnails, AFailedOriginalIsNamedOnceAndTheSummarySaysWhichDecoderToInstall) {
  Folder folder({"a.heic", "b.HEIC", "c.mov", "d.mp4", "e.mov", "f.heic", "g.jpg", "h.heic"});
  folder.shrinker.lacking = {{"/p/a.heic", MissingDecoder::heif},
                             {"/p/b.HEIC", MissingDecoder::hevc},
                             {"/p/c.mov", MissingDecoder::hevc},
                             {"/p/d.mp4", MissingDecoder::video},
                             {"/p/e.mov", MissingDecoder::video}};
  folder.shrinker.unreadable["/p/f.heic"] = "truncated";
  folder.platform.unwritable.insert("/p/h_w.heic.jpg");
  const ThumbnailCounts counts = folder.make();

  EXPECT_EQ(counts.made, 1u);
  EXPECT_EQ(counts.failed, 7u);
  EXPECT_EQ(folder.host.failures,
            "tavo: cannot make a thumbnail of h.heic: There is not enough space on the disk.\n"
            "tavo: cannot make a thumbnail of f.heic: truncated\n"
            "tavo: cannot make a thumbnail of e.mov: no decoder\n"
            "tavo: cannot make a thumbnail of d.mp4: no decoder\n"
            "tavo: cannot make a thumbnail of c.mov: no decoder\n"
            "tavo: cannot make a thumbnail of b.HEIC: no decoder\n"
            "tavo: cannot make a thumbnail of a.heic: no decoder\n");
  // The stand-in that could be written is there: the page shows it.
  EXPECT_EQ(folder.platform.files.count("/p/h_t.heic.jpg"), 1u);
  EXPECT_EQ(summary_line(false, DecoderSource::windows, counts),
            "Thumbnails: 1 made, 0 up to date, 7 failed.\n"
            "HEIC and HEIF photos need the \"HEIF Image Extensions\": install them from the Microsoft Store, then "
            "make the thumbnails again.\n"
            "Photos and videos in HEVC need the \"HEVC Video Extensions\": install them from the Microsoft Store, "
            "then make the thumbnails again.\n"
            "Videos need Windows' media features, which an N edition lacks: install the \"Media Feature Pack\" "
            "(Settings, Apps, Optional features), then make the thumbnails again.");
}

// The advice is what a user of the system can do: on Windows install an extension from the Store or
// the media features, on Linux FFmpeg's libraries with the clip's decoder; a lack that nothing
// installs away (a photo on Linux, whose libheif brings its own decoder) gets no line. The run over
// one folder and the run over a tree both take the advice of the decoders they were given.
TEST(Thumbnails, TheSummaryAdvisesWhatTheSystemsUsersCanInstall) {
  using enum MissingDecoder;
  constexpr DecoderSource windows = DecoderSource::windows, linux_libraries = DecoderSource::shared_libraries;
  const std::string store_hevc_en =
      "\nPhotos and videos in HEVC need the \"HEVC Video Extensions\": install them from the Microsoft Store, then "
      "make the thumbnails again.";
  const std::string ffmpeg_en =
      "\nVideos need FFmpeg's libraries (libavformat, libavcodec, libswscale) with a decoder for their codec: "
      "install them from the system's packages, then make the thumbnails again.";
  const std::string ffmpeg_hevc_en =
      "\nVideos in HEVC need FFmpeg's HEVC decoder, which this system's libavcodec lacks: install a libavcodec "
      "that has it from the system's packages, then make the thumbnails again.";
  struct Case {
    DecoderSource decoders;
    bool german;
    std::vector<MissingDecoder> missing;
    std::string advice;
  };
  const Case cases[] = {
      {windows, false, {hevc}, store_hevc_en},
      {windows,
       true,
       {hevc},
       "\nFotos und Videos in HEVC brauchen die \u201eHEVC-Videoerweiterungen\u201c: aus dem Microsoft Store "
       "installieren, dann die Thumbnails erneut erstellen."},
      {windows,
       true,
       {heif, video},
       "\nHEIC- und HEIF-Fotos brauchen die \u201eHEIF-Bilderweiterungen\u201c: aus dem Microsoft Store "
       "installieren, dann die Thumbnails erneut erstellen.\n"
       "Videos brauchen die Medienfunktionen von Windows, die einer N-Edition fehlen: das \u201eMedia Feature "
       "Pack\u201c installieren (Einstellungen, Apps, Optionale Features), dann die Thumbnails erneut erstellen."},
      {linux_libraries, false, {video}, ffmpeg_en},
      {linux_libraries,
       true,
       {video},
       "\nVideos brauchen die Bibliotheken von FFmpeg (libavformat, libavcodec, libswscale) mit einem Decoder "
       "für ihren Codec: aus den Paketen des Systems installieren, dann die Thumbnails erneut erstellen."},
      {linux_libraries, false, {hevc}, ffmpeg_hevc_en},
      {linux_libraries,
       true,
       {hevc},
       "\nVideos in HEVC brauchen den HEVC-Decoder von FFmpeg, der der libavcodec dieses Systems fehlt: eine "
       "libavcodec mit ihm aus den Paketen des Systems installieren, dann die Thumbnails erneut erstellen."},
      {linux_libraries, false, {heif}, ""},
      {linux_libraries, false, {heif, hevc, video}, ffmpeg_hevc_en + ffmpeg_en},
  };
  for (const Case& c : cases) {
    ThumbnailCounts counts;
    counts.failed = 1;
    for (const MissingDecoder decoder : c.missing) counts.note_missing(decoder);
    const std::string head = c.german ? "Thumbnails: 0 erstellt, 0 aktuell, 1 fehlgeschlagen."
                                      : "Thumbnails: 0 made, 0 up to date, 1 failed.";
    EXPECT_EQ(summary_line(c.german, c.decoders, counts), head + c.advice)
        << "decoders " << int(c.decoders) << ", German " << c.german << ", " << c.missing.size() << " missing";
  }

  for (const DecoderSource decoders : {windows, linux_libraries}) {
    FakePlatform platform;
    platform.add_file(kFolder, "clip.mov");
    FakeThumbnailHost host;
    FakeShrinker shrinker;
    shrinker.lacking["/p/clip.mov"] = hevc;
    EXPECT_EQ(run(platform, {.folder = kFolder, .thumbnails = ThumbnailTools{host, shrinker, decoders}}), kDone);
    EXPECT_EQ(host.summary,
              "Thumbnails: 0 made, 0 up to date, 1 failed." + (decoders == windows ? store_hevc_en : ffmpeg_hevc_en));

    FakePlatform tree;
    tree.add_directory("/t/", "clips");
    tree.add_file("/t/clips/", "a.webm");
    FakeThumbnailHost tree_host;
    FakeShrinker tree_shrinker;
    tree_shrinker.lacking["/t/clips/a.webm"] = video;
    EXPECT_EQ(run(tree, RunRequest{"/t/", ThumbnailTools{tree_host, tree_shrinker, decoders}, true}), kDone);
    EXPECT_THAT(tree_host.summary, ::testing::EndsWith(decoders == windows ? "(Settings, Apps, Optional features), "
                                                                             "then make the thumbnails again."
                                                                           : ffmpeg_en));
  }
}

TEST(Thumbnails, OnATerminalOneBarIsRedrawnInPlaceAndFailuresStayAboveIt) {
  Folder folder({"a.jpg", "b.jpg", "c.jpg"});
  folder.host.terminal = true;
  folder.host.times["/p/c_t.jpg"] = 11;
  folder.shrinker.unreadable["/p/a.jpg"] = "truncated";
  folder.make(true);

  // The clock reads 100.5 at the start, then one half second more at every finished picture.
  EXPECT_EQ(folder.host.progress,
            "\rThumbnails [..............................] 0/2\x1b[K"
            "\rThumbnails [###############...............] 1/2  2.0/s\x1b[K"
            "\r\x1b[Ktavo: kein Thumbnail für a.jpg: truncated\n"
            "\rThumbnails [##############################] 2/2  2.0/s\x1b[K"
            "\n");
}

// Cancel in a progress window: the thumbnails made so far stay, no further picture is started, and
// the summary says how many were not made.
TEST(Thumbnails, AStopKeepsWhatWasMadeAndStartsNoFurtherPicture) {
  Folder folder({"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
  folder.host.stop_after = 2;
  const ThumbnailCounts counts = folder.make();
  EXPECT_EQ(counts.made, 2u);
  EXPECT_EQ(counts.stopped, 2u);
  EXPECT_THAT(folder.host.shares, ElementsAre(0u, 1u, 2u));
  EXPECT_THAT(folder.platform.files,
              UnorderedElementsAre(Pair("/p/d_t.jpg", ::testing::_), Pair("/p/c_t.jpg", ::testing::_)));
  EXPECT_EQ(summary_line(false, DecoderSource::windows, counts),
            "Thumbnails: 2 made, 0 up to date, 0 failed, 2 not made: stopped.");

  Folder stopped_at_once({"a.jpg"});
  stopped_at_once.host.stop_after = 0;
  const ThumbnailCounts none = stopped_at_once.make();
  EXPECT_EQ(stopped_at_once.shrinker.calls, 0);
  EXPECT_EQ(summary_line(true, DecoderSource::windows, none),
            "Thumbnails: 0 erstellt, 0 aktuell, 0 fehlgeschlagen, 1 nicht erstellt: abgebrochen.");
}

// A stop counts the listed files not made: a photo whose display copy was made but whose thumbnail
// was not is one of them.
TEST(Thumbnails, AStopCountsTheFilesWhoseStandInsWereNotAllMade) {
  Folder folder({"a.heic", "b.jpg"});
  folder.host.stop_after = 1;
  const ThumbnailCounts counts = folder.make();
  EXPECT_THAT(folder.platform.files, UnorderedElementsAre(Pair("/p/a_w.heic.jpg", ::testing::_)));
  EXPECT_EQ(summary_line(false, DecoderSource::windows, counts),
            "Thumbnails: 0 made, 0 up to date, 0 failed, 2 not made: stopped.");
}

// Where no console shows them, the failures go into a box under the summary: never more of them than a
// box can show on a screen, the rest counted, with the way to see them all, in the user's language.
TEST(Thumbnails, TheFailuresBoxShowsTheFirstTwentyAndHowManyMore) {
  const auto failures = [](size_t count) {
    std::vector<std::string> lines;
    for (size_t i = 1; i <= count; ++i) lines.push_back("tavo: no " + std::to_string(i) + "\n");
    return lines;
  };
  std::string twenty;
  for (const std::string& line : failures(20)) twenty += line;
  const struct {
    bool german;
    size_t failures;
    std::string text;
  } cases[] = {
      {false, 1, "S.\n\ntavo: no 1\n"},
      {false, 20, "S.\n\n" + twenty},
      {false, 21,
       "S.\n\n" + twenty + "\u2026 and 1 more: run Tavo.exe --thumbnails FOLDER in a command prompt to see them all."},
      {true, 143,
       "S.\n\n" + twenty +
           "\u2026 und 123 weitere: Tavo.exe --thumbnails ORDNER in der Eingabeaufforderung zeigt sie alle."},
  };
  for (const auto& c : cases) EXPECT_EQ(failures_box_text(c.german, "S.", failures(c.failures)), c.text) << c.failures;
}

// The picture library is not even started: loading it would take longer than such a whole run.
TEST(Thumbnails, NothingToDoShowsOnlyTheSummary) {
  Folder folder({"a.jpg", "b.svg"});
  folder.host.terminal = true;
  folder.host.times["/p/a_t.jpg"] = 20;
  EXPECT_EQ(folder.make().up_to_date, 1u);
  EXPECT_EQ(folder.shrinker.calls, 0);
  EXPECT_THAT(folder.host.progress, IsEmpty());
}

// The run makes them from its own listing, before the page, and sums them up in the user's language.
TEST(Thumbnails, TheRunMakesThemBeforeThePageAndSumsThemUp) {
  for (const bool german : {false, true}) {
    FakePlatform platform;
    platform.german = german;
    platform.add_file(kFolder, "a.jpg");
    platform.add_file(kFolder, "b.svg");
    FakeThumbnailHost host;
    FakeShrinker shrinker;
    shrinker.on_start = [&] { EXPECT_THAT(platform.files, IsEmpty()) << "the page comes after the thumbnails"; };

    EXPECT_EQ(run(platform, {.folder = kFolder, .thumbnails = ThumbnailTools{host, shrinker, DecoderSource::windows}}),
              kDone);
    ASSERT_EQ(shrinker.jobs.size(), 1u);
    EXPECT_EQ(shrinker.jobs[0].picture, "/p/a.jpg");
    EXPECT_EQ(platform.files.count("/p/a_t.jpg"), 1u);
    EXPECT_EQ(platform.files.count("/p/!pictures.html"), 1u);
    EXPECT_EQ(host.summary, german ? "Thumbnails: 1 erstellt, 0 aktuell, 0 fehlgeschlagen."
                                   : "Thumbnails: 1 made, 0 up to date, 0 failed.");
  }

  FakePlatform empty;
  empty.add_folder(kFolder);
  FakeThumbnailHost host;
  FakeShrinker shrinker;
  EXPECT_EQ(run(empty, {.folder = kFolder, .thumbnails = ThumbnailTools{host, shrinker, DecoderSource::windows}}),
            kNoPictures);
  EXPECT_EQ(shrinker.calls, 0);
  EXPECT_THAT(host.summary, IsEmpty());
}

// A phone's folder of only HEIC photos and Live Photos gets its stand-ins and its page; the clip of
// a Live Photo gets none. In a run over a tree, a folder of only videos gets its page, its card on the
// folders' page and its posters, and the counts cover its files.
TEST(Thumbnails, APhonesFolderGetsItsStandInsAndItsPageAlsoInATree) {
  FakePlatform platform;
  for (const char* name : {"IMG_1.HEIC", "IMG_1.MOV", "IMG_2.HEIC"}) platform.add_file(kFolder, name);
  FakeThumbnailHost host;
  FakeShrinker shrinker;
  EXPECT_EQ(run(platform, {.folder = kFolder, .thumbnails = ThumbnailTools{host, shrinker, DecoderSource::windows}}),
            kDone);
  EXPECT_THAT(
      platform.files,
      UnorderedElementsAre(Pair("/p/IMG_1_t.HEIC.jpg", ::testing::_), Pair("/p/IMG_1_w.HEIC.jpg", ::testing::_),
                           Pair("/p/IMG_2_t.HEIC.jpg", ::testing::_), Pair("/p/IMG_2_w.HEIC.jpg", ::testing::_),
                           Pair("/p/!pictures.html", ::testing::_), Pair("/p/_create-Thumbnails.cmd", ::testing::_)));
  EXPECT_EQ(host.summary, "Thumbnails: 2 made, 0 up to date, 0 failed.");

  FakePlatform tree;
  tree.add_file("/t/", "IMG_1.JPG");
  tree.add_file("/t/", "IMG_1.MOV");
  tree.add_directory("/t/", "clips");
  tree.add_file("/t/clips/", "b.mov");
  tree.add_file("/t/clips/", "a.webm");
  FakeThumbnailHost tree_host;
  FakeShrinker tree_shrinker;
  EXPECT_EQ(run(tree, RunRequest{"/t/", ThumbnailTools{tree_host, tree_shrinker, DecoderSource::windows}, true}),
            kDone);
  for (const char* file : {"/t/IMG_1_t.JPG", "/t/clips/a_t.webm.jpg", "/t/clips/b_t.mov.jpg", "/t/clips/!pictures.html",
                           "/t/!pictures.html", "/t/!folders.html"})
    EXPECT_EQ(tree.files.count(file), 1u) << file;
  EXPECT_EQ(tree.files.count("/t/IMG_1_t.MOV.jpg"), 0u);
  EXPECT_THAT(tree.files["/t/!folders.html"], ::testing::HasSubstr("clips"));
  EXPECT_EQ(tree_host.summary, "Thumbnails: 3 made, 0 up to date, 0 failed.");
  ASSERT_EQ(tree.notices.size(), 1u);
  EXPECT_THAT(tree.notices[0].text, ::testing::HasSubstr("2 gallery pages, 3 pictures."));
}

// After a stop the page is still written, for the thumbnails that are there: it shows the full
// picture where a thumbnail is missing.
TEST(Thumbnails, AfterAStopThePageIsStillWritten) {
  FakePlatform platform;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) platform.add_file(kFolder, name);
  FakeThumbnailHost host;
  host.stop_after = 1;
  FakeShrinker shrinker;
  EXPECT_EQ(run(platform, {.folder = kFolder, .thumbnails = ThumbnailTools{host, shrinker, DecoderSource::windows}}),
            kDone);
  EXPECT_THAT(platform.files,
              UnorderedElementsAre(Pair("/p/c_t.jpg", ::testing::_), Pair("/p/!pictures.html", ::testing::_),
                                   Pair("/p/_create-Thumbnails.cmd", ::testing::_)));
  EXPECT_EQ(host.summary, "Thumbnails: 1 made, 0 up to date, 0 failed, 2 not made: stopped.");
}

}  // namespace
}  // namespace tavo
