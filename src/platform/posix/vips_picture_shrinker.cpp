// The picture library behind thumbnails: libvips, in a module of its own.
//
// libvips pulls in about a hundred shared libraries, which would cost every run of the program
// some 50 ms of loading, and its start another 100 ms; as a module it is loaded only when a
// picture needs a thumbnail.
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <webp/mux.h>

// liborc 0.4.33's header declares orc_version_string outside its C linkage block.
extern "C" {
#include <orc/orc.h>
}

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <tuple>
#include <vector>
#include <vips/vips8>

#include "platform/posix/posix_folders.h"
#include "platform/posix/shrinker_module.h"
#include "platform/thumbnail_platform.h"

namespace tavo {

namespace {

using vips::VImage;

std::string take_blob(VipsBlob* blob) {
  size_t size = 0;
  const void* data = vips_blob_get(blob, &size);
  std::string bytes(static_cast<const char*>(data), size);
  vips_area_unref(VIPS_AREA(blob));
  return bytes;
}

// Drops the metadata chunks of a WebP. Asked to strip, libvips 8.14 still writes the picture's
// EXIF and XMP into a WebP, camera and GPS position included (and an EXIF block of its own making
// when the picture has none); libwebp's muxer rebuilds the file without them.
std::string without_webp_metadata(std::string webp) {
  const WebPData input = {reinterpret_cast<const uint8_t*>(webp.data()), webp.size()};
  WebPMux* mux = WebPMuxCreate(&input, 0);
  if (!mux) return webp;
  for (const char* chunk : {"EXIF", "XMP ", "ICCP"}) WebPMuxDeleteChunk(mux, chunk);
  WebPData output;
  WebPDataInit(&output);
  if (WebPMuxAssemble(mux, &output) == WEBP_MUX_OK)
    webp.assign(reinterpret_cast<const char*>(output.bytes), output.size);
  WebPDataClear(&output);
  WebPMuxDelete(mux);
  return webp;
}

// Opens a picture for the decoder, or says why it cannot be one. It is read through a descriptor of
// our own, so that a path of any length works, opened without blocking, so that a named pipe called
// picture.jpg cannot stop the run, and only a regular file is taken: the format detection would read
// a device such as /dev/zero forever, and a pipe may never end.
FileDescriptor open_picture(const std::string& path, std::string& error) {
  FileDescriptor picture = open_file(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info;
  if (!picture || fstat(picture.get(), &info) != 0) {
    error = std::strerror(errno);
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return {};
  }
  return picture;
}

// Whether a liborc of this version keeps its code memory under a lock. Before 0.4.34 it chose a
// chunk of code memory and marked it used without one, and freed chunks without one; libvips 8.14
// compiles its vector programs under a lock of its own but frees them without, so a program freed
// while another thread compiles or frees one corrupts the heap ("malloc_consolidate(): unaligned
// fastbin chunk detected" at random, more often the more pictures a run has).
// A version that cannot be read is taken as an old one.
bool orc_guards_code_memory(const char* version) {
  int major = 0, minor = 0, micro = 0;
  if (!version || std::sscanf(version, "%d.%d.%d", &major, &minor, &micro) < 2) return false;
  return std::tuple(major, minor, micro) >= std::tuple(0, 4, 34);
}

// Held by every step that may compile or free a vector program (building a picture's pipeline,
// dropping it), where the loaded liborc needs it; the decoding and encoding between run unlocked.
class VectorProgramLock {
 public:
  std::unique_lock<std::mutex> hold() {
    static const bool needed = !orc_guards_code_memory(orc_version_string());
    return needed ? std::unique_lock(mutex_) : std::unique_lock<std::mutex>();
  }

 private:
  std::mutex mutex_;
};

VectorProgramLock vector_programs;

// A picture's pipeline, whose vector programs are freed with its last image: that goes under the
// lock, also when an error ends the picture. The operation cache, kept at size 0, lets go of each
// operation before the call that built it returns, so it never holds the last reference.
struct Pipeline {
  VImage image;
  ~Pipeline() {
    const auto lock = vector_programs.hold();
    image = VImage();
  }
};

ShrinkResult shrink_one(const ShrinkJob& job) {
  std::string error;
  const FileDescriptor picture = open_picture(job.picture, error);
  if (!picture) return {{}, error};
  try {
    Pipeline pipeline;
    VImage& image = pipeline.image;
    {
      // Building the pipeline compiles its resampling passes; the pixels flow only when it is saved.
      const auto lock = vector_programs.hold();
      // Shrinks while decoding where the format allows it (JPEG, WebP) and turns the picture upright
      // by its EXIF orientation.
      image = VImage::thumbnail_source(vips::VSource::new_from_descriptor(picture.get()), kThumbnailMaxWidth,
                                       VImage::option()->set("height", kThumbnailHeight)->set("size", VIPS_SIZE_DOWN));
      // Only a picture that carries a colour profile is converted by it; one without is taken as
      // sRGB, as browsers take it. Asked for an export profile, libvips 8.14 converts such a picture
      // from a profile of its own guessing and shifts every colour (pure blue gets a third of red),
      // and a fallback sRGB import profile makes grey pictures fail.
      if (image.get_typeof(VIPS_META_ICC_NAME) != 0)
        image = image.icc_transform("srgb", VImage::option()->set("embedded", true));
      if (image.interpretation() != VIPS_INTERPRETATION_sRGB) image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    }
    switch (job.format) {
      case ThumbnailFormat::jpeg:
        return {take_blob(image.jpegsave_buffer(VImage::option()->set("Q", kThumbnailJpegQuality)->set("strip", true))),
                {}};
      case ThumbnailFormat::png:
        return {take_blob(image.pngsave_buffer(VImage::option()->set("strip", true))), {}};
      case ThumbnailFormat::webp:
        return {without_webp_metadata(take_blob(image.webpsave_buffer(VImage::option()->set("strip", true)))), {}};
      case ThumbnailFormat::avif:
        return {take_blob(image.heifsave_buffer(VImage::option()
                                                    ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_AV1)
                                                    ->set("Q", kThumbnailJpegQuality)
                                                    ->set("strip", true))),
                {}};
    }
    return {{}, "unknown thumbnail format"};
  } catch (const vips::VError& error) {
    return {{}, error.what()};
  }
}

class VipsPictureShrinker final : public PictureShrinker {
 public:
  std::optional<PictureSize> measure(const std::string& path) override {
    std::string error;
    const FileDescriptor file = open_picture(path, error);
    if (!file) return std::nullopt;
    try {
      // Opening reads the header only; the pixels would be decoded on first use.
      const VImage image = VImage::new_from_source(vips::VSource::new_from_descriptor(file.get()), "",
                                                   VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
      return PictureSize{image.width(), image.height()};
    } catch (const vips::VError&) {
      return std::nullopt;
    }
  }

  void shrink(std::span<const ShrinkJob> jobs,
              const std::function<bool(size_t job, ShrinkResult result)>& done) override {
    // One picture per core: decoding a JPEG is sequential work, so pictures side by side use the
    // cores better than one picture's pipeline spread over them.
    const size_t workers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), jobs.size());
    std::atomic<size_t> next = 0;
    std::mutex reporting;
    bool stopped = false;  // under the lock
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < workers; ++i) {
      threads.emplace_back([&] {
        for (size_t job; (job = next++) < jobs.size();) {
          ShrinkResult result = shrink_one(jobs[job]);
          const std::lock_guard lock(reporting);
          if (stopped) break;
          if (!done(job, std::move(result))) {
            stopped = true;
            next = jobs.size();
          }
        }
        vips_thread_shutdown();
      });
    }
  }
};

void ignore_message(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

}  // namespace

}  // namespace tavo

extern "C" tavo::PictureShrinker* tavo_create_picture_shrinker() {
  if (VIPS_INIT("tavo")) return nullptr;
  // Every picture is read once, so cached operations would only hold memory; the pictures run
  // side by side, one thread each.
  vips_cache_set_max(0);
  vips_concurrency_set(1);
  // A damaged picture still gives what can be decoded of it; the library's warnings about it
  // would only break the progress bar.
  g_log_set_handler("VIPS", G_LOG_LEVEL_WARNING, tavo::ignore_message, nullptr);
  return new tavo::VipsPictureShrinker();
}
