// Makes the missing and outdated thumbnails of the pictures a page lists, of one folder or of many.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "discovery/picture_listing.h"
#include "platform/platform.h"
#include "platform/thumbnail_platform.h"
#include "thumbs/thumbnail_texts.h"

namespace tavo {

// The thumbnails of one or more folders: planned folder by folder, then made in one call of the
// picture library, so that its workers stay busy across the folders' boundaries.
//
// A thumbnail that still shows its picture (thumbnail_is_up_to_date) is kept; every other picture
// that the page shows by thumbnail gets a new one, written beside it through the platform (a
// temporary file renamed over the old thumbnail) and dated after its picture. A file under the
// thumbnail's name that is too large to be a thumbnail is the user's own picture: it is kept and
// named as a failure, as is a picture that fails, which is reported as it fails and skipped.
//
// What browsers do not show from the disk gets stand-ins under the same rules: a HEIC or HEIF photo
// a JPEG thumbnail and a JPEG display copy, a video a poster frame as its JPEG thumbnail; a Live
// Photo's clip needs none, as its photo's thumbnail shows it. A file under a display copy's name is
// replaced only where may_replace_as_display_copy allows. Progress counts and names each file
// written; the summary counts the listed files, and a file whose stand-ins failed is named once.
class ThumbnailPlan {
 public:
  ThumbnailPlan(bool german, Platform& platform, const ThumbnailTools& tools);
  // Looks at every picture of the listing and queues those that need a thumbnail. label names the
  // folder in progress and failures: its path below the tree's top, empty in a run over one folder
  // (whose texts then name the pictures alone).
  void add(const PictureListing& pictures, const std::string& label);
  // Makes the queued thumbnails with one progress over all of them; no picture is started once the
  // user stopped the run in the progress window or stop answers true. Returns what was done, for
  // the summary, counted over every folder added.
  ThumbnailCounts make(const std::function<bool()>& stop = nullptr);

 private:
  struct Folder {
    std::string path, label;
  };
  struct Pending {
    size_t folder, file;
    std::string picture_name, thumbnail_name;
    std::optional<int64_t> picture_time;
  };
  // A listed file with jobs queued: how many are not done yet, whether it counted as failed, and
  // whether a failed job of it was named already.
  struct FileOutcome {
    size_t jobs_left;
    bool failed = false, named = false;
  };
  // Whether the file at path, under the name of what a job of kind make writes for the picture at
  // picture, may be replaced.
  bool may_replace(StandIn make, const std::string& path, const std::string& picture) const;
  std::string failure(std::string_view picture_name, std::string_view reason) const;
  std::string labelled(const Folder& folder, std::string_view name) const;

  bool german_;
  Platform& platform_;
  const ThumbnailTools& tools_;
  bool terminal_;
  ThumbnailCounts counts_;
  std::vector<Folder> folders_;
  std::vector<ShrinkJob> jobs_;
  std::vector<Pending> pending_;
  std::vector<FileOutcome> files_;
};

// The thumbnails of one folder, as a run over that folder makes them.
ThumbnailCounts make_thumbnails(const PictureListing& pictures, bool german, Platform& platform,
                                const ThumbnailTools& tools);

}  // namespace tavo
