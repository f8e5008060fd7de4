// The picture library behind thumbnails: libvips, in a module of its own.
//
// libvips pulls in about a hundred shared libraries, which would cost every run of the program
// some 50 ms of loading, and its start another 100 ms; as a module it is loaded only when a
// picture needs a thumbnail. Its workers also make the stand-ins of HEIC photos and, through the
// module of video frames, the posters of videos.
#include <dlfcn.h>
#include <glib.h>
#include <malloc.h>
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
#include <optional>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>
#include <vips/vips8>

#include "imaging/decode_budget.h"
#include "platform/posix/frames_module.h"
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
  std::optional<BudgetShare> decoding;  // given back after the image, and all it holds, is let go
  VImage image;
  ~Pipeline() {
    const auto lock = vector_programs.hold();
    image = VImage();
  }
};

// The bytes that HEIF photos (HEIC, HEIF, AVIF) decoded side by side may take, counted at 4 bytes a
// pixel as Tavo.exe counts its decodes. libheif decodes a photo whole, whatever the size of its
// stand-ins, and holds some 6 bytes a pixel while it does (436 MB for 8192 x 8192 pixels), so two
// large photos never decode at once, and one that declares more than the whole budget, 50 Mi pixels,
// is refused: a 48-megapixel phone photo (8064 x 6048) fits, and two of 12 megapixels side by side.
constexpr uint64_t kHeifDecodeBudgetBytes = uint64_t(200) << 20;
constexpr uint64_t kBytesPerDecodedPixel = 4;

// The share of the decoding budget the picture takes, from its header (read without decoding): a
// HEIF photo's decoded size; none for the other formats, which are shrunk while they are decoded.
// Throws vips::VError for a photo that declares more pixels than one decoding may take.
uint64_t decoding_share(const vips::VSource& source) {
  // The loader is told by the first bytes, as the thumbnail's own is.
  const char* loader = vips_foreign_find_load_source(source.get_source());
  if (!loader) {
    vips_error_clear();  // the thumbnail's loader tells the reason
    return 0;
  }
  if (!std::string_view(loader).starts_with("VipsForeignLoadHeif")) return 0;
  const VImage header = VImage::new_from_source(source, "", VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
  const uint64_t share = uint64_t(header.width()) * uint64_t(header.height()) * kBytesPerDecodedPixel;
  if (share > kHeifDecodeBudgetBytes)
    throw vips::VError("the photo's " + std::to_string(header.width()) + "x" + std::to_string(header.height()) +
                       " pixels are more than one decoding may take (" +
                       std::to_string(kHeifDecodeBudgetBytes / kBytesPerDecodedPixel / (1 << 20)) + " Mi pixels)");
  return share;
}

// Builds the picture's pipeline: upright, in sRGB, shrunk to fit width x height, never enlarged.
// Its decoding waits for its share of the budget, which decoding holds until the pipeline ends.
void build_upright(Pipeline& pipeline, const FileDescriptor& picture, int width, int height, DecodeBudget& budget) {
  const vips::VSource source = vips::VSource::new_from_descriptor(picture.get());
  pipeline.decoding.emplace(budget, decoding_share(source));
  VImage& image = pipeline.image;
  // Building the pipeline compiles its resampling passes; the pixels flow only when it is saved.
  const auto lock = vector_programs.hold();
  // Shrinks while decoding where the format allows it (JPEG, WebP) and turns the picture upright
  // by its EXIF orientation (a HEIC by its own rotation, which libheif applies).
  image = VImage::thumbnail_source(source, width, VImage::option()->set("height", height)->set("size", VIPS_SIZE_DOWN));
  // Only a picture that carries a colour profile is converted by it; one without is taken as
  // sRGB, as browsers take it. Asked for an export profile, libvips 8.14 converts such a picture
  // from a profile of its own guessing and shifts every colour (pure blue gets a third of red),
  // and a fallback sRGB import profile makes grey pictures fail.
  if (image.get_typeof(VIPS_META_ICC_NAME) != 0)
    image = image.icc_transform("srgb", VImage::option()->set("embedded", true));
  if (image.interpretation() != VIPS_INTERPRETATION_sRGB) image = image.colourspace(VIPS_INTERPRETATION_sRGB);
}

std::string jpeg(const VImage& image, int quality) {
  return take_blob(image.jpegsave_buffer(VImage::option()->set("Q", quality)->set("strip", true)));
}

// Encodes a thumbnail in its format; throws vips::VError.
std::string encoded(const VImage& image, ThumbnailFormat format) {
  switch (format) {
    case ThumbnailFormat::jpeg:
      return jpeg(image, kThumbnailJpegQuality);
    case ThumbnailFormat::png:
      return take_blob(image.pngsave_buffer(VImage::option()->set("strip", true)));
    case ThumbnailFormat::webp:
      return without_webp_metadata(take_blob(image.webpsave_buffer(VImage::option()->set("strip", true))));
    case ThumbnailFormat::avif:
      // Effort 2 of 9 encodes a thumbnail in a third of the default's (4) time at the same size
      // (measured: 0.05 s against 0.14 s of CPU for 288 x 192, 7.6 kB both).
      return take_blob(image.heifsave_buffer(VImage::option()
                                                 ->set("compression", VIPS_FOREIGN_HEIF_COMPRESSION_AV1)
                                                 ->set("Q", kThumbnailJpegQuality)
                                                 ->set("effort", 2)
                                                 ->set("strip", true)));
  }
  throw vips::VError("unknown thumbnail format");
}

// The module of video frames, beside this one, loaded at the first video.
struct FramesModule {
  std::unique_ptr<PosterReader> reader;
  std::string error;  // why there is no reader
};

FramesModule load_frames_module() {
  FramesModule frames;
  Dl_info self;
  if (!dladdr(reinterpret_cast<void*>(&tavo_create_picture_shrinker), &self) || !self.dli_fname) {
    frames.error = "cannot find the video module";
    return frames;
  }
  const std::string own_path = self.dli_fname;
  const std::string path = own_path.substr(0, own_path.rfind('/') + 1) + kFramesModuleName;
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto create =
      module ? reinterpret_cast<decltype(&tavo_create_poster_reader)>(dlsym(module, "tavo_create_poster_reader"))
             : nullptr;
  if (!create) {
    // Most often FFmpeg's libraries are not installed: dlerror names the one missing.
    frames.error = std::string("videos need FFmpeg's libraries: ") + dlerror();
    return frames;
  }
  frames.reader.reset(create());
  if (!frames.reader) frames.error = "the video library could not start";
  return frames;
}

ShrinkResult make_poster(const ShrinkJob& job) {
  static const FramesModule frames = load_frames_module();
  if (!frames.reader) return {{}, frames.error, MissingDecoder::video};
  PosterFrame frame = frames.reader->poster(job.picture, {kThumbnailMaxWidth, kThumbnailHeight});
  if (!frame.error.empty()) return {{}, std::move(frame.error), frame.missing};
  try {
    // The frame is upright RGB, in the box already; the image only borrows its bytes.
    PixelBuffer& pixels = frame.pixels;
    const VImage image = VImage::new_from_memory(pixels.bytes.data(), pixels.bytes.size(), pixels.width, pixels.height,
                                                 pixels.channels, VIPS_FORMAT_UCHAR);
    return {jpeg(image, kThumbnailJpegQuality), {}};
  } catch (const vips::VError& error) {
    return {{}, error.what()};
  }
}

ShrinkResult shrink_one(const ShrinkJob& job, DecodeBudget& budget) {
  if (job.make == StandIn::poster) return make_poster(job);
  std::string error;
  const FileDescriptor picture = open_regular_file(job.picture, error);
  if (!picture) return {{}, error};
  try {
    Pipeline pipeline;
    if (job.make == StandIn::display_copy) {
      build_upright(pipeline, picture, kDisplayCopyLongSide, kDisplayCopyLongSide, budget);
      return {jpeg(pipeline.image, kDisplayCopyJpegQuality), {}};
    }
    build_upright(pipeline, picture, kThumbnailMaxWidth, kThumbnailHeight, budget);
    return {encoded(pipeline.image, job.format), {}};
  } catch (const vips::VError& error) {
    return {{}, error.what()};
  }
}

// A photo's display copy and its JPEG thumbnail from one decoding: the thumbnail is shrunk from the
// display copy's pixels. A HEIC is decoded whole whatever its stand-in's size, so this halves the
// work of a phone's photos.
std::pair<ShrinkResult, ShrinkResult> shrink_display_copy_and_thumbnail(const ShrinkJob& display_copy,
                                                                        DecodeBudget& budget) {
  std::string error;
  const FileDescriptor picture = open_regular_file(display_copy.picture, error);
  if (!picture) return {{{}, error}, {{}, error}};
  try {
    Pipeline pipeline;
    build_upright(pipeline, picture, kDisplayCopyLongSide, kDisplayCopyLongSide, budget);
    pipeline.image = pipeline.image.copy_memory();
    ShrinkResult copy{jpeg(pipeline.image, kDisplayCopyJpegQuality), {}};
    Pipeline thumbnail;
    {
      const auto lock = vector_programs.hold();
      thumbnail.image = pipeline.image.thumbnail_image(
          kThumbnailMaxWidth, VImage::option()->set("height", kThumbnailHeight)->set("size", VIPS_SIZE_DOWN));
    }
    return {std::move(copy), {jpeg(thumbnail.image, kThumbnailJpegQuality), {}}};
  } catch (const vips::VError& error) {
    return {{{}, error.what()}, {{}, error.what()}};
  }
}

// The jobs a worker takes at once: one job, or a display copy with the JPEG thumbnail of the same
// photo, which are made from one decoding.
std::vector<std::vector<size_t>> job_units(std::span<const ShrinkJob> jobs) {
  std::unordered_map<std::string_view, size_t> thumbnail_jobs;
  for (size_t job = 0; job < jobs.size(); ++job)
    if (jobs[job].make == StandIn::thumbnail && jobs[job].format == ThumbnailFormat::jpeg)
      thumbnail_jobs.emplace(jobs[job].picture, job);
  std::vector<bool> paired(jobs.size());
  for (size_t job = 0; job < jobs.size(); ++job) {
    if (jobs[job].make != StandIn::display_copy) continue;
    if (const auto thumbnail = thumbnail_jobs.find(jobs[job].picture);
        thumbnail != thumbnail_jobs.end() && !paired[thumbnail->second]) {
      paired[job] = paired[thumbnail->second] = true;
    }
  }
  std::vector<std::vector<size_t>> units;
  for (size_t job = 0; job < jobs.size(); ++job) {
    if (!paired[job]) {
      units.push_back({job});
    } else if (jobs[job].make == StandIn::display_copy) {
      units.push_back({job, thumbnail_jobs.at(jobs[job].picture)});
    }
  }
  return units;
}

// The results of a unit's jobs, in the unit's order.
std::vector<ShrinkResult> shrink_unit(std::span<const ShrinkJob> jobs, const std::vector<size_t>& unit,
                                      DecodeBudget& budget) {
  std::vector<ShrinkResult> results;
  if (unit.size() == 2) {
    auto [copy, thumbnail] = shrink_display_copy_and_thumbnail(jobs[unit[0]], budget);
    results.push_back(std::move(copy));
    results.push_back(std::move(thumbnail));
  } else {
    results.push_back(shrink_one(jobs[unit[0]], budget));
  }
  return results;
}

class VipsPictureShrinker final : public PictureShrinker {
 public:
  std::optional<PictureSize> measure(const std::string& path) override {
    std::string error;
    const FileDescriptor file = open_regular_file(path, error);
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
    // cores better than one picture's pipeline spread over them. Videos run on the same workers.
    const std::vector<std::vector<size_t>> units = job_units(jobs);
    const size_t workers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), units.size());
    DecodeBudget budget(kHeifDecodeBudgetBytes);
    std::atomic<size_t> next = 0;
    std::mutex reporting;
    bool stopped = false;  // under the lock
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < workers; ++i) {
      threads.emplace_back([&] {
        for (size_t unit; (unit = next++) < units.size();) {
          std::vector<ShrinkResult> results = shrink_unit(jobs, units[unit], budget);
          const std::lock_guard lock(reporting);
          for (size_t k = 0; k < results.size() && !stopped; ++k) {
            if (!done(units[unit][k], std::move(results[k]))) {
              stopped = true;
              next = units.size();
            }
          }
          if (stopped) break;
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
  // A decoded phone photo takes some 85 MiB in a few large blocks. glibc raises its threshold for
  // mapping a block of its own after each such block is freed, so the next photos came from the
  // heap, and freed heap stayed with each thread's arena: a run over 12 HEIC photos of 4032x3024
  // peaked at 440 MiB, with a fixed threshold and one arena per worker at 206 MiB, for the same CPU
  // time (today's JPEG thumbnails alike).
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_ARENA_MAX, static_cast<int>(std::max(2u, std::thread::hardware_concurrency())));
  return new tavo::VipsPictureShrinker();
}
