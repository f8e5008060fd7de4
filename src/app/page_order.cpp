// The order a folder's page takes: the one the user asked for, or else the one its page already has.
#include "app/page_order.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "app/folder_files.h"
#include "page/gallery_page.h"
#include "page/timeline_page.h"

namespace tavo {

bool page_goes_by_date(Platform& platform, PageOrder order, const std::string& folder) {
  if (order != PageOrder::as_before) return order == PageOrder::by_date;
  const std::unique_ptr<InputFile> page = platform.open_for_reading(file_in(folder, kGalleryPageName));
  if (!page) return false;
  std::array<std::byte, kOrderMarkerSearchBytes> head;
  const std::optional<size_t> read = page->read_at(0, head);
  if (!read) return false;
  const std::string_view text(reinterpret_cast<const char*>(head.data()), *read);
  return text.find(kByDatePageMarker) != std::string_view::npos;
}

}  // namespace tavo
