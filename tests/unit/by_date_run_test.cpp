// Runs by date through the fake platform: the times read from the files or, where they tell none,
// the files' own times; the order kept by a later run without the option and undone by --by-name; the
// computer's zone worked out from its offsets; and not a byte changed for a folder never made by date.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/computer_zone.h"
#include "app/folder_timeline.h"
#include "app/run.h"
#include "fake_platform.h"
#include "fake_thumbnails.h"
#include "page/timeline_page.h"
#include "values/civil_date.h"

namespace tavo {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kFolder[] = "/roll/";
constexpr char kPage[] = "/roll/!pictures.html";

// Seconds since 1970 UTC of a UTC wall-clock time.
int64_t utc(int year, int month, int day, int hour, int minute = 0) {
  return int64_t{days_from_civil({year, month, day})} * 86'400 + hour * 3'600 + minute * 60;
}

void put16(std::string& out, unsigned value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}
void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// The smallest JPEG a camera could write with its time taken: an EXIF block (little-endian) with
// DateTimeOriginal "YYYY:MM:DD hh:mm:ss" and, when given, OffsetTimeOriginal "+hh:mm".
std::string jpeg_taken(std::string_view taken, std::string_view offset = {}) {
  const uint16_t exif_entries = offset.empty() ? 1 : 2;
  const uint32_t exif_ifd = 8 + 2 + 12 + 4;
  const uint32_t data = exif_ifd + 2 + 12 * exif_entries + 4;
  std::string tiff = "II*";
  tiff.push_back('\0');
  put32(tiff, 8);
  put16(tiff, 1);  // IFD0: the pointer to the EXIF IFD
  put16(tiff, 0x8769), put16(tiff, 4), put32(tiff, 1), put32(tiff, exif_ifd), put32(tiff, 0);
  put16(tiff, exif_entries);
  put16(tiff, 0x9003), put16(tiff, 2), put32(tiff, 20), put32(tiff, data);
  if (!offset.empty()) put16(tiff, 0x9011), put16(tiff, 2), put32(tiff, 7), put32(tiff, data + 20);
  put32(tiff, 0);
  tiff.append(taken).push_back('\0');
  if (!offset.empty()) tiff.append(offset).push_back('\0');
  const std::string app1 = std::string("Exif\0\0", 6) + tiff;
  std::string jpeg = "\xFF\xD8\xFF\xE1";
  jpeg.push_back(static_cast<char>((app1.size() + 2) >> 8));
  jpeg.push_back(static_cast<char>((app1.size() + 2) & 0xFF));
  return jpeg + app1 + "\xFF\xD9";
}

// The listed names in the timeline's order, and the days' sizes.
std::vector<std::string> names_in_order(const PictureListing& pictures, const Timeline& timeline) {
  std::vector<std::string> names;
  for (const PlacedEntry& entry : timeline.entries) names.emplace_back(pictures.name(entry.input));
  return names;
}

TEST(ByDateRun, EntriesFollowTheTimeTakenAndFallBackToTheFilesTimes) {
  FakePlatform platform;
  // 18:00 at +02:00 is 16:00 UTC.
  platform.add_file(kFolder, "a.jpg", jpeg_taken("2025:06:14 18:00:00", "+02:00"), utc(2025, 7, 1, 0) * 1000);
  // No time of its own: its file's time, 15:00 UTC, comes first.
  platform.add_file(kFolder, "b.png", "not a picture", utc(2025, 6, 14, 15) * 1000);
  // A cut EXIF block and a date that cannot be fall back as well, and stop nothing.
  platform.add_file(kFolder, "c.jpg", jpeg_taken("2025:06:14 18:00:00").substr(0, 30), utc(2025, 6, 14, 17) * 1000);
  platform.add_file(kFolder, "d.jpg", jpeg_taken("2025:13:14 18:00:00"), utc(2025, 6, 14, 16, 30) * 1000);
  // A file that cannot be opened has no time at all and closes the page.
  platform.add_file(kFolder, "e.gif");
  // A Live Photo is placed by its photo; its clip goes with it.
  platform.add_file(kFolder, "IMG_1.JPG", jpeg_taken("2025:06:14 17:30:00", "+02:00"));
  platform.add_file(kFolder, "IMG_1.MOV", "clip", utc(2020, 1, 1, 0) * 1000);
  PictureListing pictures;
  ASSERT_TRUE(pictures.scan(platform, kFolder).ok());

  const Timeline timeline = folder_timeline(platform, pictures, false, nullptr);
  EXPECT_THAT(names_in_order(pictures, timeline),
              ElementsAre("b.png", "IMG_1.JPG", "a.jpg", "d.jpg", "c.jpg", "e.gif"));
  ASSERT_EQ(timeline.days.size(), 2u);
  EXPECT_EQ(timeline.days[0].days_since_epoch, days_from_civil({2025, 6, 14}));
  EXPECT_TRUE(timeline.days[1].undated);
}

// Enough files for every reading thread, each file's time in the reverse order of its name.
TEST(ByDateRun, ManyFilesReadOnSeveralThreadsComeInTheOrderOfTheirTimes) {
  FakePlatform platform;
  constexpr int kCount = 3000;
  std::vector<std::string> expected;
  for (int i = 0; i < kCount; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%05d.jpg", i);
    platform.add_file(kFolder, name, "", (utc(2025, 1, 1, 0) + (kCount - i) * 60) * 1000);
    expected.insert(expected.begin(), name);
  }
  PictureListing pictures;
  ASSERT_TRUE(pictures.scan(platform, kFolder).ok());
  const Timeline timeline = folder_timeline(platform, pictures, false, nullptr);
  EXPECT_THAT(names_in_order(pictures, timeline), ElementsAreArray(expected));
  EXPECT_EQ(platform.opened.size(), size_t{kCount});
}

// The folder's page after each run: by date asked, kept by a plain run, undone by --by-name and then
// kept by name, byte for byte as a page that was never made by date.
TEST(ByDateRun, APageMadeByDateStaysByDateUntilByNameIsAsked) {
  FakePlatform platform;
  platform.add_file(kFolder, "b.jpg", "", utc(2025, 6, 14, 8) * 1000);
  platform.add_file(kFolder, "a.jpg", "", utc(2025, 6, 14, 9) * 1000);
  const auto page_after = [&](PageOrder order) {
    RunRequest request;
    request.folder = kFolder;
    request.order = order;
    EXPECT_EQ(run(platform, request), kDone);
    return platform.files.at(kPage);
  };
  FakePlatform never_by_date;
  never_by_date.add_file(kFolder, "b.jpg");
  never_by_date.add_file(kFolder, "a.jpg");
  RunRequest plain;
  plain.folder = kFolder;
  ASSERT_EQ(run(never_by_date, plain), kDone);
  const std::string by_name = never_by_date.files.at(kPage);
  EXPECT_THAT(by_name, Not(HasSubstr(kByDatePageMarker)));
  // A plain run reads nothing but the old page's head.
  EXPECT_THAT(never_by_date.opened, ElementsAre(kPage));

  EXPECT_THAT(page_after(PageOrder::by_date), HasSubstr(kByDatePageMarker));
  EXPECT_THAT(page_after(PageOrder::as_before), HasSubstr(kByDatePageMarker));
  EXPECT_EQ(page_after(PageOrder::by_name), by_name);
  EXPECT_EQ(page_after(PageOrder::as_before), by_name);
}

// Only the old page's head tells its order: a marker further in, or in a file that cannot be read,
// leaves the page by name.
TEST(ByDateRun, OnlyTheMarkerInTheOldPagesHeadKeepsItByDate) {
  const std::string marker(kByDatePageMarker);
  const struct {
    std::string old_page;
    bool by_date;
  } cases[] = {
      {"", false},
      {"<!DOCTYPE html>" + marker, true},
      {std::string(kOrderMarkerSearchBytes - marker.size(), ' ') + marker, true},
      {std::string(kOrderMarkerSearchBytes - marker.size() + 1, ' ') + marker, false},
      {marker.substr(0, marker.size() - 1), false},
  };
  for (const auto& c : cases) {
    FakePlatform platform;
    platform.add_file(kFolder, "a.jpg", "", 0);
    platform.contents[kPage] = c.old_page;
    RunRequest request;
    request.folder = kFolder;
    ASSERT_EQ(run(platform, request), kDone);
    EXPECT_EQ(platform.files.at(kPage).find(kByDatePageMarker) != std::string::npos, c.by_date) << c.old_page.size();
  }
}

// A run over a tree makes every folder's page by date, the folders' page shows each one's first and
// last day, and a later plain run keeps both.
TEST(ByDateRun, ATreeByDateShowsEachFoldersDaysAndStaysByDate) {
  FakePlatform platform;
  platform.add_file("/t/", "x.jpg", "", utc(2024, 12, 28, 12) * 1000);
  platform.add_file("/t/", "y.jpg", "", utc(2025, 1, 2, 12) * 1000);
  platform.add_directory("/t/", "sub");
  platform.add_file("/t/sub/", "late.jpg", "", utc(2025, 6, 14, 12) * 1000);
  platform.add_file("/t/sub/", "early.jpg", "", utc(2025, 6, 2, 12) * 1000);
  platform.add_directory("/t/", "plain");
  platform.add_file("/t/plain/", "p.jpg");
  RunRequest request;
  request.folder = "/t/";
  request.subfolders = true;
  request.order = PageOrder::by_date;
  ASSERT_EQ(run(platform, request), kDone);
  const std::string folders = platform.files.at("/t/!folders.html");
  EXPECT_THAT(folders, HasSubstr("28 Dec 2024 \u2013 2 Jan 2025"));
  EXPECT_THAT(folders, HasSubstr("2 Jun \u2013 14 Jun 2025"));
  // The cover of a page by date is the first taken.
  EXPECT_THAT(folders, HasSubstr("sub/early_t.jpg"));
  for (const char* page : {"/t/!pictures.html", "/t/sub/!pictures.html", "/t/plain/!pictures.html"})
    EXPECT_THAT(platform.files.at(page), HasSubstr(kByDatePageMarker)) << page;

  request.order = PageOrder::as_before;
  ASSERT_EQ(run(platform, request), kDone);
  EXPECT_EQ(platform.files.at("/t/!folders.html"), folders);
  EXPECT_THAT(platform.files.at("/t/sub/!pictures.html"), HasSubstr(kByDatePageMarker));
}

// With the thumbnails, the times are read and the page is by date as without them.
TEST(ByDateRun, ThumbnailsAndDatesGoTogether) {
  FakePlatform platform;
  platform.add_file(kFolder, "a.jpg", "", 0);
  FakeThumbnailHost host;
  FakeShrinker shrinker;
  RunRequest request;
  request.folder = kFolder;
  request.order = PageOrder::by_date;
  request.thumbnails.emplace(ThumbnailTools{host, shrinker, DecoderSource::shared_libraries});
  request.progress = &host;
  ASSERT_EQ(run(platform, request), kDone);
  EXPECT_THAT(platform.files.at(kPage), HasSubstr(kByDatePageMarker));
  EXPECT_EQ(platform.files.count("/roll/a_t.jpg"), 1u);
}

// A long reading shows a bar and the window's shares up to the end; a Cancel there leaves the files
// not yet read without a time, under the undated heading, and the page is still written.
TEST(ByDateRun, ALongReadingShowsProgressAndCanBeStopped) {
  for (const size_t stop_after : {SIZE_MAX, size_t{64}}) {
    FakePlatform platform;
    for (int i = 0; i < 200; ++i) platform.add_file(kFolder, std::to_string(i) + ".jpg", "", int64_t{i} * 1000);
    FakeThumbnailHost host;
    host.terminal = true;
    host.stop_after = stop_after;
    RunRequest request;
    request.folder = kFolder;
    request.order = PageOrder::by_date;
    request.progress = &host;
    ASSERT_EQ(run(platform, request), kDone);
    EXPECT_THAT(host.progress, HasSubstr("\rDates ["));
    ASSERT_FALSE(host.shares.empty());
    EXPECT_EQ(host.shares.back(), 200u);  // the window closes
    EXPECT_THAT(host.window_texts.back(), HasSubstr("Reading the dates taken - "));
    const bool stopped = stop_after != SIZE_MAX;
    EXPECT_EQ(host.progress.find("200/200") != std::string::npos, !stopped);
    EXPECT_EQ(platform.opened.size() < 200, stopped) << platform.opened.size();
  }
}

// A zone of one hour east with summer time from 2025-03-30 01:00 to 2025-10-26 01:00 UTC.
int berlin(int64_t utc_seconds) {
  return utc_seconds >= utc(2025, 3, 30, 1) && utc_seconds < utc(2025, 10, 26, 1) ? 120 : 60;
}

TEST(ComputerZone, AWallClockReadingTakesTheOffsetItExistsUnderAndTheOneBeforeAChange) {
  FakePlatform platform;
  platform.zone = berlin;
  ComputerZone zone(platform);
  const struct {
    int64_t local;
    int offset;
  } cases[] = {
      {utc(2025, 1, 10, 12), 60},      {utc(2025, 6, 14, 12), 120},
      {utc(2025, 3, 30, 1, 59), 60},   {utc(2025, 3, 30, 2, 30), 60},  // skipped: the offset before
      {utc(2025, 3, 30, 3), 120},      {utc(2025, 10, 26, 1, 59), 120},
      {utc(2025, 10, 26, 2, 30), 120},  // repeated: the offset before the change
      {utc(2025, 10, 26, 3), 60},
  };
  for (const auto& c : cases) EXPECT_EQ(zone.offset_minutes_at_local(c.local), c.offset) << c.local;
  EXPECT_EQ(zone.offset_minutes_at_instant(utc(2025, 3, 30, 1)), 120);
}

}  // namespace
}  // namespace tavo
