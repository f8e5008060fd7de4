// Writes one whole file through the platform: create it, fill it, commit it.
#include "app/write_file.h"

namespace tavo {

Status write_file(Platform& platform, const std::string& path, bool reset_attributes,
                  const std::function<Status(ByteSink& file)>& fill) {
  CreatedFile created = platform.create(path, reset_attributes);
  if (!created.file) return created.status;
  if (Status filled = fill(*created.file); !filled.ok()) return filled;
  return created.file->commit();
}

}  // namespace tavo
