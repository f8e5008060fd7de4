// Makes the missing and outdated thumbnails of the pictures a page lists.
#pragma once

#include "discovery/picture_listing.h"
#include "platform/platform.h"
#include "platform/thumbnail_platform.h"
#include "thumbs/thumbnail_texts.h"

namespace tavo {

// A thumbnail that still shows its picture (thumbnail_is_up_to_date) is kept; every other picture
// that the page shows by thumbnail gets a new one, written beside it through the platform (a
// temporary file renamed over the old thumbnail) and dated after its picture. A file under the
// thumbnail's name that is too large to be a thumbnail is the user's own picture: it is kept and
// named as a failure, as is a picture that fails, which is reported as it fails and skipped. Returns
// what was done, for the summary.
ThumbnailCounts make_thumbnails(const PictureListing& pictures, bool german, Platform& platform,
                                const ThumbnailTools& tools);

}  // namespace tavo
