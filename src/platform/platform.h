// The seam between the generator and the operating system: everything a run needs from the OS.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/capture_time_reader.h"
#include "text/byte_sink.h"
#include "values/local_time.h"

namespace tavo {

// One entry of a folder listing. On Windows the name is UTF-8 made from the UTF-16 name
// (unpaired surrogates dropped, and name_is_lossy then set); on POSIX it is the raw bytes, which need
// not be UTF-8.
// is_directory tells what the entry names, after links; is_link and is_hidden are what a walk over a
// tree needs to pass a folder over.
struct DirEntry {
  std::string_view name;
  bool is_directory = false;
  // A symbolic link, junction or other reparse point that stands for another name (a mount point),
  // or on POSIX a folder on another device than the folder listed or the root of a mount (a bind
  // mount): never followed as a folder, as it may lead back up the tree or onto another drive.
  bool is_link = false;
  // Marked hidden or system by the file system's attributes (Windows); a leading '.' is the core's
  // rule, not the platform's.
  bool is_hidden = false;
  // The name lost part of itself on its way to UTF-8 (a lone UTF-16 surrogate, which Windows allows
  // in names): it no longer names this entry, and may name another.
  bool name_is_lossy = false;
};

// What commit() did. Without an error the new file replaced the target and is on the disk. An error
// with in_place means the new file did replace the target, but the folder's record of that could not
// be flushed to the disk, so a power cut may still bring back the old file; without in_place the
// target is unchanged.
struct CommitStatus : Status {
  bool in_place = false;
};

// A file being written. Bytes go to a temporary file beside the target; commit() flushes it to
// the disk, closes it and renames it over the target, which keeps its permissions. Destroying an
// uncommitted file removes the temporary, so the target is never left half-written, and a process
// that is ended meanwhile leaves no temporary behind where the system allows. A file is used by one
// thread at a time, which need not be the thread that created it.
class OutputFile : public ByteSink {
 public:
  virtual CommitStatus commit() = 0;
};

struct CreatedFile {
  std::unique_ptr<OutputFile> file;  // null on failure
  Status status;
};

// A file opened for reading: its bytes at any offset, as the capture time reader takes them, and the
// time it was last changed. Used by one thread at a time, which need not be the one that opened it.
class InputFile : public ByteRange {
 public:
  // The file's last modification in milliseconds since 1970-01-01 00:00 UTC; nullopt where the system
  // does not tell it.
  virtual std::optional<int64_t> modified_milliseconds() = 0;
};

// The notice that ends a run: the page was written, the folder holds no pictures, or the run failed
// (the folder could not be read or the page could not be written).
enum class Notice { completion, no_pictures, error };

// How long the completion notice stays before it closes itself.
inline constexpr int kCompletionNoticeMilliseconds = 3333;

// The two registry operations the picture-folder lookup needs, so that a fake can stand in for the
// registry.
class ShellFolderReader {
 public:
  virtual ~ShellFolderReader() = default;
  // The string value of that name under that key of the current user's hive, without its terminator;
  // nullopt when the key or the value is missing, unreadable or not a string.
  virtual std::optional<std::string> read_string(std::string_view key, std::string_view value_name) = 0;
  // The text with every %NAME% reference to a defined environment variable replaced by its value;
  // nullopt when the expansion fails.
  virtual std::optional<std::string> expand(std::string_view text) = 0;
};

// What the picture-folder lookup needs where the user's folders are recorded in the XDG user-dirs file,
// so that a fake can stand in for the environment and the file system.
class UserDirsReader {
 public:
  virtual ~UserDirsReader() = default;
  // The value of the environment variable; nullopt when it is not set.
  virtual std::optional<std::string> environment(std::string_view name) = 0;
  // The whole text of the file; nullopt when it cannot be read.
  virtual std::optional<std::string> file_text(const std::string& path) = 0;
  virtual bool is_folder(const std::string& path) = 0;
};

// What the run needs from the operating system. One real implementation per OS, one fake for tests.
// Folder paths handed over in either direction end with the platform's path separator. Every call
// comes from the thread that started the run, except create(): the thumbnail run calls it from the
// picture library's worker threads, one call at a time (see PictureShrinker); and open_for_reading(),
// which the run's date readers call from several threads at once.
class Platform {
 public:
  virtual ~Platform() = default;
  // Whether the user's regional format is German; asked once, at start.
  virtual bool user_prefers_german() = 0;
  // Folders to try, in order, when the user named none; the first is kept if the user cancels.
  virtual std::vector<std::string> start_folders() = 0;
  // The time the page is stamped with: the UTC time that SOURCE_DATE_EPOCH names when it is set to
  // a number that source_date_epoch_time takes (a value set but not taken is said on standard error
  // and ignored), otherwise the local wall clock.
  virtual LocalTime now() = 0;
  // Where the system records the user's shell folders, for the picture-folder lookup; null where it
  // records none.
  virtual ShellFolderReader* shell_folders() = 0;
  // Where the system records the user's folders in XDG files; null where it records none there.
  virtual UserDirsReader* user_dirs() = 0;
  // Whether the system has a folder dialog for choose_folder to show; asked only when no start
  // folder holds pictures.
  virtual bool has_folder_dialog() = 0;
  // Lets the user pick a folder, starting with start selected; nullopt when cancelled or when the
  // system has no folder dialog.
  virtual std::optional<std::string> choose_folder(std::string_view start, std::string_view title) = 0;
  // Calls visit once for every entry of the folder, in any order. An error, also one after some
  // entries were visited, means the listing is incomplete.
  virtual Status list(const std::string& folder, const std::function<void(const DirEntry&)>& visit) = 0;
  // Starts writing a file; reset_attributes lets a read-only or hidden old file be replaced.
  virtual CreatedFile create(const std::string& file, bool reset_attributes) = 0;
  // Opens a regular file for reading, without waiting on what only looks like one (a named pipe);
  // null when it cannot be opened or is no regular file. May be called from any thread, several at
  // once.
  virtual std::unique_ptr<InputFile> open_for_reading(const std::string& file) = 0;
  // The offset of the computer's own time zone from UTC, in minutes, at that instant (seconds since
  // 1970-01-01 00:00 UTC), with the summer time in force then; 0 where the system cannot tell.
  virtual int utc_offset_minutes(int64_t utc_seconds) = 0;
  // Shows a notice and returns when the user dismissed it (or it closed itself).
  virtual void notify(Notice kind, std::string_view text) = 0;
  // Whether notify writes a notice of this kind to a terminal, which control characters in its
  // names could act on.
  virtual bool notice_on_terminal(Notice kind) = 0;
  // For a run over a tree, which stops between two pages or pictures rather than ending at once:
  // from this call on, what would end the process (Ctrl+C, SIGTERM, SIGHUP) asks the run to stop
  // instead, and stop_requested answers whether that happened. stop_requested may be called from
  // any thread.
  virtual void take_stop_requests() = 0;
  virtual bool stop_requested() = 0;
};

}  // namespace tavo
