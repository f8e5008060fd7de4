// Poster frames of videos through FFmpeg's libraries, in a module of its own.
//
// The picture module loads this one at the first video, so that a system without FFmpeg's libraries
// still makes pages and thumbnails; each video then fails with the reason.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "imaging/declared_movie_index.h"
#include "imaging/display_matrix_orientation.h"
#include "platform/posix/frames_module.h"
#include "platform/posix/posix_folders.h"

namespace tavo {

namespace {

// The largest frame decoded, in pixels: 4096 x 4096, more than a phone's 4K clip. One such frame
// takes 25 MB as the decoder holds it, and the decoder keeps a few; a 16384 x 16384 clip would take
// more than the whole run may.
constexpr int64_t kMaxVideoPixels = kMaxVideoFramePixels;
// The packets of the video read for one poster at most, so that a stream whose frames never reach
// the poster's time fails: a minute of a clip at 60 frames a second.
constexpr int kMaxPackets = 3600;
// The entries of the demuxer's index of a clip at most, all its tracks together: FFmpeg holds some
// 30 bytes for each, so 30 MB, and an hour of a clip at 60 frames a second with its sound has 0.4
// million. The index is built when the file is opened, before any other limit here applies, and
// grows with what the file's boxes declare, not with its size: a 7 MB MP4 whose edit list shows its
// three seconds 600,000 times would take gigabytes.
constexpr uint64_t kMaxIndexEntries = uint64_t(1) << 20;
// Black frames passed over after the poster's time in search of one that is not black: ten seconds
// at 60 frames a second. After them the first is taken, black as it is.
constexpr int kMaxBlackFrames = 600;

using Clock = std::chrono::steady_clock;

struct Deadline {
  Clock::time_point at;
  bool passed() const { return Clock::now() >= at; }
};

// Asked by the demuxer during every read and probe; a true answer ends them with AVERROR_EXIT.
int deadline_passed(void* deadline) { return static_cast<const Deadline*>(deadline)->passed(); }

std::string av_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The demuxer reads the file through the descriptor that open_regular_file checked, never by its
// path, so that what it reads is the regular file that was checked.
int read_file(void* descriptor, uint8_t* buffer, int size) {
  const ssize_t got = read(*static_cast<int*>(descriptor), buffer, size);
  if (got < 0) return AVERROR(errno);
  return got == 0 ? AVERROR_EOF : int(got);
}

int64_t seek_file(void* descriptor, int64_t offset, int whence) {
  const int fd = *static_cast<int*>(descriptor);
  if (whence & AVSEEK_SIZE) {
    struct stat info;
    return fstat(fd, &info) == 0 ? int64_t(info.st_size) : AVERROR(errno);
  }
  const off_t at = lseek(fd, offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(errno) : int64_t(at);
}

struct IoFree {
  void operator()(AVIOContext* io) const {
    av_freep(&io->buffer);
    avio_context_free(&io);
  }
};
struct InputClose {
  void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct CodecFree {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFree {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFree {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerFree {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

// The EXIF orientation that turns the stored frames upright, from the display matrix: a phone held
// upright turns them a quarter clockwise (orientation 6), a front camera's clip may be mirrored.
int orientation_of(const AVStream* stream) {
  size_t size = 0;
  const uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
  if (!matrix || size < 9 * sizeof(int32_t)) return 1;
  return display_matrix_orientation(std::span<const int32_t, 9>(reinterpret_cast<const int32_t*>(matrix), 9));
}

// The bytes of the opened file, for reading its boxes before the demuxer does, without moving the
// descriptor's position where the demuxer expects it.
class DescriptorBytes final : public ByteRange {
 public:
  explicit DescriptorBytes(int fd) : fd_(fd) {}
  uint64_t size() const override {
    struct stat info;
    return fstat(fd_, &info) == 0 ? uint64_t(info.st_size) : 0;
  }
  std::optional<size_t> read_at(uint64_t offset, std::span<std::byte> into) override {
    return read_fully_at(fd_, offset, into);
  }

 private:
  int fd_;
};

bool is_full_range(const AVFrame& frame) {
  if (frame.color_range == AVCOL_RANGE_JPEG) return true;
  switch (frame.format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
      return true;
    default:
      return false;
  }
}

// Whether nearly every pixel is black: a fade-in or a lens still covered.
bool is_black(const PixelBuffer& pixels) {
  size_t lit = 0;
  for (size_t i = 0; i < pixels.bytes.size(); i += 3)
    lit += std::max({pixels.bytes[i], pixels.bytes[i + 1], pixels.bytes[i + 2]}) > 40;
  return lit * 50 <= pixels.bytes.size() / 3;  // at most 2 % lit
}

class FfmpegPosterReader final : public PosterReader {
 public:
  PosterFrame poster(const std::string& path, PixelSize box) override {
    const Deadline deadline{Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(kVideoTimeLimitSeconds))};
    PosterFrame result;
    FileDescriptor file = open_regular_file(path, result.error);
    if (!file) return result;
    int fd = file.get();

    // The demuxer builds its index of every track when it opens the file, as long as the boxes
    // declare it. An edit list's entries each repeat the index of their track; ignored, they cost
    // nothing more, and the poster is taken from the frames as stored.
    DescriptorBytes bytes(fd);
    const DeclaredMovieIndex declared = declared_movie_index(bytes);
    if (!declared.counted_all) return failed("the video has more boxes than are read for a poster");
    if (declared.samples > kMaxIndexEntries)
      return failed("the video's tables list " + std::to_string(declared.samples) + " frames and samples, more than " +
                    std::to_string(kMaxIndexEntries) + " that a poster is taken from");
    AVDictionary* open_options = nullptr;
    if (declared.edited_samples > kMaxIndexEntries) av_dict_set(&open_options, "ignore_editlist", "1", 0);

    constexpr int kBufferSize = 1 << 16;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kBufferSize));
    AVIOContext* io_context =
        buffer ? avio_alloc_context(buffer, kBufferSize, 0, &fd, read_file, nullptr, seek_file) : nullptr;
    if (!io_context) {
      av_free(buffer);
      av_dict_free(&open_options);
      return failed("out of memory");
    }
    const std::unique_ptr<AVIOContext, IoFree> io(io_context);
    AVFormatContext* format = avformat_alloc_context();
    if (!format) {
      av_dict_free(&open_options);
      return failed("out of memory");
    }
    format->pb = io.get();
    format->flags |= AVFMT_FLAG_CUSTOM_IO;
    format->interrupt_callback = {deadline_passed, const_cast<Deadline*>(&deadline)};
    // On failure avformat_open_input frees the context itself.
    const int opened = avformat_open_input(&format, "", nullptr, &open_options);
    av_dict_free(&open_options);
    if (opened < 0) return failed(opened, deadline);
    const std::unique_ptr<AVFormatContext, InputClose> input(format);
    // The container tells each video's size: one too large fails before any frame is decoded. The
    // probe decodes a few frames, as large as the stream itself says they are, so it is held to the
    // same limit, on one thread.
    for (unsigned i = 0; i < format->nb_streams; ++i)
      if (const AVCodecParameters* stream = format->streams[i]->codecpar; stream->codec_type == AVMEDIA_TYPE_VIDEO)
        if (int64_t(stream->width) * stream->height > kMaxVideoPixels) return too_large(stream->width, stream->height);
    std::vector<AVDictionary*> probe_options(format->nb_streams);
    for (AVDictionary*& options : probe_options) {
      av_dict_set_int(&options, "max_pixels", kMaxVideoPixels, 0);
      av_dict_set_int(&options, "threads", 1, 0);
    }
    const int probed = avformat_find_stream_info(format, probe_options.data());
    for (AVDictionary*& options : probe_options) av_dict_free(&options);
    if (probed < 0) return failed(probed, deadline);

    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0) return failed("no video in the file");
    const AVStream* stream = format->streams[index];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) {
      PosterFrame missing = failed(std::string("no decoder for ") + avcodec_get_name(stream->codecpar->codec_id));
      missing.missing = stream->codecpar->codec_id == AV_CODEC_ID_HEVC ? MissingDecoder::hevc : MissingDecoder::video;
      return missing;
    }
    if (int64_t(stream->codecpar->width) * stream->codecpar->height > kMaxVideoPixels)
      return too_large(stream->codecpar->width, stream->codecpar->height);
    for (unsigned i = 0; i < format->nb_streams; ++i)
      if (int(i) != index) format->streams[i]->discard = AVDISCARD_ALL;

    const std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(decoder));
    if (!codec) return failed("out of memory");
    if (const int status = avcodec_parameters_to_context(codec.get(), stream->codecpar); status < 0)
      return failed(status, deadline);
    // One thread: the workers already decode one file each, and every further thread would hold
    // frames of its own. A frame larger than the limit is refused by the decoder itself, also when
    // the stream's size changes on the way.
    codec->thread_count = 1;
    codec->max_pixels = kMaxVideoPixels;
    if (const int status = avcodec_open2(codec.get(), decoder, nullptr); status < 0) return failed(status, deadline);

    Search search{format, *stream, index, codec.get(), orientation_of(stream), box, deadline};
    // Cover art of a sound file is one picture that the demuxer keeps beside the stream: it is the
    // poster. A seek would drop it, and reading finds it only once.
    if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
      if (const int status = avcodec_send_packet(codec.get(), &stream->attached_pic); status < 0)
        return failed(status, deadline);
      return or_failed(search.decoded_from(int64_t(AV_NOPTS_VALUE), false));
    }

    // The poster's time; a clip no longer than it gets its first frame.
    const AVRational time_base = stream->time_base;
    const int64_t start = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    double duration = -1;
    if (stream->duration != AV_NOPTS_VALUE)
      duration = double(stream->duration) * av_q2d(time_base);
    else if (format->duration != AV_NOPTS_VALUE)
      duration = double(format->duration) / AV_TIME_BASE;
    if (duration >= 0 && duration <= kPosterSeconds) return or_failed(search.decoded_from(start, true));
    const int64_t target = start + av_rescale_q(std::llround(kPosterSeconds * AV_TIME_BASE), AV_TIME_BASE_Q, time_base);
    // To the key frame before it; where the file cannot seek, the frames are decoded from the start.
    if (av_seek_frame(format, index, target, AVSEEK_FLAG_BACKWARD) < 0)
      return or_failed(search.decoded_from(target, true));
    PosterFrame poster = search.decoded_from(target, true);
    if (!poster.pixels.bytes.empty() || !poster.error.empty()) return poster;
    // Nothing decoded after the key frame: a clip cut short whose index, written at its start,
    // lists frames past its end. Decoded again from the start, its first frame is the poster.
    avcodec_flush_buffers(codec.get());
    if (av_seek_frame(format, index, start, AVSEEK_FLAG_BACKWARD) < 0) return failed("no frame could be decoded");
    return or_failed(search.decoded_from(target, true));
  }

 private:
  // One clip's decoding towards its poster's time.
  struct Search {
    AVFormatContext* format;
    const AVStream& stream;
    int index;
    AVCodecContext* codec;
    int orientation;
    PixelSize box;
    const Deadline& deadline;

    // Decodes from where the file stands (read_packets false: only what the decoder was given) the
    // first frame at or after target that is not black, else the first at the target, else the first
    // decoded before it; no pixels and no error when no frame decodes.
    PosterFrame decoded_from(int64_t target, bool read_packets) {
      const std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
      const std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
      if (!packet || !frame) return failed("out of memory");
      std::unique_ptr<SwsContext, ScalerFree> scaler;
      PixelBuffer first;      // the first frame decoded, for a clip whose frames never reach the target
      PixelBuffer candidate;  // the first frame at the target, black or not
      int packets = 0, black_frames = 0;
      bool draining = false;
      while (true) {
        if (deadline.passed()) return timed_out();
        if (!read_packets && !draining) {
          draining = true;
          avcodec_send_packet(codec, nullptr);
        } else if (!draining) {
          const int status = av_read_frame(format, packet.get());
          if (status == AVERROR_EXIT) return timed_out();
          if (status < 0) {
            // The end of the file, or of what a truncated file holds: the decoder gives what it kept.
            draining = true;
            avcodec_send_packet(codec, nullptr);
          } else {
            const bool ours = packet->stream_index == index;
            if (ours && ++packets > kMaxPackets)
              return failed("no frame within " + std::to_string(kMaxPackets) + " packets");
            // A damaged packet is passed over, as the rest of the clip may still decode.
            if (ours) avcodec_send_packet(codec, packet.get());
            av_packet_unref(packet.get());
          }
        }
        int status;
        while ((status = avcodec_receive_frame(codec, frame.get())) >= 0) {
          const int64_t time = frame->best_effort_timestamp;
          const bool reached = target == AV_NOPTS_VALUE || time == AV_NOPTS_VALUE || time >= target;
          if (!reached && !first.bytes.empty()) {
            av_frame_unref(frame.get());
            continue;
          }
          PixelBuffer pixels = scaled(*frame, stream, orientation, box, scaler);
          av_frame_unref(frame.get());
          if (pixels.bytes.empty()) return failed("the frame could not be converted");
          if (!reached) {
            first = std::move(pixels);
            continue;
          }
          if (!is_black(pixels)) return upright(std::move(pixels), orientation);
          if (candidate.bytes.empty()) candidate = std::move(pixels);
          if (++black_frames > kMaxBlackFrames) return upright(std::move(candidate), orientation);
        }
        if (status == AVERROR_EOF || (draining && status == AVERROR(EAGAIN))) break;
      }
      if (!candidate.bytes.empty()) return upright(std::move(candidate), orientation);
      if (!first.bytes.empty()) return upright(std::move(first), orientation);
      return {};
    }
  };

  static PosterFrame or_failed(PosterFrame poster) {
    if (poster.pixels.bytes.empty() && poster.error.empty()) return failed("no frame could be decoded");
    return poster;
  }

  static PosterFrame failed(std::string error) {
    PosterFrame result;
    result.error = std::move(error);
    return result;
  }
  static PosterFrame failed(int status, const Deadline& deadline) {
    return status == AVERROR_EXIT && deadline.passed() ? timed_out() : failed(av_error_text(status));
  }
  static PosterFrame too_large(int width, int height) {
    return failed(video_too_large_reason(width, height));
  }
  static PosterFrame timed_out() {
    return failed("no frame within " + std::to_string(int(kVideoTimeLimitSeconds)) + " seconds");
  }
  static PosterFrame upright(PixelBuffer pixels, int orientation) {
    PosterFrame result;
    result.pixels = turned_upright(pixels, orientation);
    return result;
  }

  // The frame as RGB, shrunk so that once turned upright it fits the box; a frame of non-square
  // pixels is shown at its display width.
  // The scaler is the caller's, as videos are read on several threads at once.
  static PixelBuffer scaled(const AVFrame& frame, const AVStream& stream, int orientation, PixelSize box,
                            std::unique_ptr<SwsContext, ScalerFree>& scaler) {
    AVRational aspect = frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio : stream.sample_aspect_ratio;
    if (aspect.num <= 0 || aspect.den <= 0) aspect = {1, 1};
    PixelSize shown{std::max(1, int(std::lround(frame.width * av_q2d(aspect)))), frame.height};
    const bool turned = swaps_sides(orientation);
    if (turned) std::swap(shown.width, shown.height);
    PixelSize size = fitted_size(shown, box);
    if (turned) std::swap(size.width, size.height);

    scaler.reset(sws_getCachedContext(scaler.release(), frame.width, frame.height, AVPixelFormat(frame.format),
                                      size.width, size.height, AV_PIX_FMT_RGB24, SWS_AREA | SWS_ACCURATE_RND, nullptr,
                                      nullptr, nullptr));
    if (!scaler) return {};
    // Without a colour space of its own a clip is taken as its size suggests: BT.709 from HD on.
    const int colour_space = frame.colorspace != AVCOL_SPC_UNSPECIFIED ? int(frame.colorspace)
                             : frame.height >= 720                     ? SWS_CS_ITU709
                                                                       : SWS_CS_ITU601;
    sws_setColorspaceDetails(scaler.get(), sws_getCoefficients(colour_space), is_full_range(frame),
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    uint8_t* planes[4] = {};
    int strides[4] = {};
    if (av_image_alloc(planes, strides, size.width, size.height, AV_PIX_FMT_RGB24, 32) < 0) return {};
    const std::unique_ptr<uint8_t, decltype(&av_free)> owned(planes[0], &av_free);
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, planes, strides) != size.height) return {};
    PixelBuffer pixels{size.width, size.height, 3, {}};
    pixels.bytes.resize(size_t(size.width) * size.height * 3);
    for (int y = 0; y < size.height; ++y)
      std::memcpy(&pixels.bytes[size_t(y) * size.width * 3], planes[0] + size_t(y) * strides[0],
                  size_t(size.width) * 3);
    return pixels;
  }
};

}  // namespace

}  // namespace tavo

extern "C" tavo::PosterReader* tavo_create_poster_reader() {
  // The libraries' warnings about damaged clips would only break the progress bar; every failure
  // comes back as the video's error.
  av_log_set_level(AV_LOG_QUIET);
  return new tavo::FfmpegPosterReader();
}
