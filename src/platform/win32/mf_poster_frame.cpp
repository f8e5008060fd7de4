// A video's poster frame read through Media Foundation, which Tavo.exe loads only when a video needs it.
#include "platform/win32/mf_poster_frame.h"

#include <windows.h>
// windows.h first: the Media Foundation headers need its types.
#include <mfapi.h>
#include <mferror.h>
#include <mfidl.h>
#include <mfreadwrite.h>
#include <objbase.h>

#include <cstring>

#include "platform/win32/com_ptr.h"
#include "platform/win32/media_decisions.h"
#include "platform/win32/win32_support.h"
#include "platform/win32/win32_text.h"

namespace tavo {

namespace {

// Media Foundation's entry points, found at run time: "N" editions of Windows come without it, and
// an exe that imported it would not even start there. Loaded once, from the system folder only, and
// kept for the life of the process.
struct MediaFoundation {
  decltype(&MFStartup) startup = nullptr;
  decltype(&MFShutdown) shutdown = nullptr;
  decltype(&MFCreateAttributes) create_attributes = nullptr;
  decltype(&MFCreateMediaType) create_media_type = nullptr;
  decltype(&MFTEnumEx) enum_transforms = nullptr;
  decltype(&MFCreateSourceReaderFromURL) create_source_reader = nullptr;

  bool loaded() const { return startup && shutdown && create_attributes && create_media_type && create_source_reader; }
};

HMODULE load_system_library(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

template <typename Function>
void find(HMODULE library, const char* name, Function& function) {
  if (library) function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

const MediaFoundation& media_foundation() {
  static const MediaFoundation loaded = [] {
    MediaFoundation functions;
    const HMODULE platform = load_system_library(L"mfplat.dll");
    const HMODULE reading = load_system_library(L"mfreadwrite.dll");
    find(platform, "MFStartup", functions.startup);
    find(platform, "MFShutdown", functions.shutdown);
    find(platform, "MFCreateAttributes", functions.create_attributes);
    find(platform, "MFCreateMediaType", functions.create_media_type);
    find(platform, "MFTEnumEx", functions.enum_transforms);
    find(reading, "MFCreateSourceReaderFromURL", functions.create_source_reader);
    return functions;
  }();
  return loaded;
}

// COM on the calling thread for as long as the object lives, unless the thread had it already.
class ComOnThread {
 public:
  ComOnThread() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ComOnThread(const ComOnThread&) = delete;
  ComOnThread& operator=(const ComOnThread&) = delete;
  ~ComOnThread() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_;
};

// Media Foundation started on this thread for as long as the object lives.
class MediaFoundationStarted {
 public:
  explicit MediaFoundationStarted(const MediaFoundation& mf)
      : mf_(mf), result_(mf.startup(MF_VERSION, MFSTARTUP_LITE)) {}
  MediaFoundationStarted(const MediaFoundationStarted&) = delete;
  MediaFoundationStarted& operator=(const MediaFoundationStarted&) = delete;
  ~MediaFoundationStarted() {
    if (SUCCEEDED(result_)) mf_.shutdown();
  }
  HRESULT result() const { return result_; }

 private:
  const MediaFoundation& mf_;
  HRESULT result_;
};

// A step that failed, with its HRESULT; the reason is chosen from both at the end.
struct StepFailure {
  VideoStep step;
  HRESULT result;
};

// A frame larger than kMaxVideoFramePixels, which is not decoded.
struct FrameTooLarge {
  int width, height;
};

void check(HRESULT result, VideoStep step) {
  if (FAILED(result)) throw StepFailure{step, result};
}

// The layout of the frames the reader hands out.
struct FrameLayout {
  bool nv12 = false;  // else RGB32 (blue, green, red, unused)
  int width = 0, height = 0;
  int stride = 0;  // bytes a row, negative for rows stored from the bottom up
  Aperture shown;
};

FrameLayout layout_of(IMFMediaType* type, bool nv12) {
  UINT64 size = 0;
  check(type->GetUINT64(MF_MT_FRAME_SIZE, &size), VideoStep::decode);
  FrameLayout layout;
  layout.nv12 = nv12;
  layout.width = int(size >> 32);
  layout.height = int(size & 0xFFFFFFFF);
  if (layout.width <= 0 || layout.height <= 0) throw StepFailure{VideoStep::read, E_UNEXPECTED};
  // The same bound as every system's: a larger frame would take more memory than a poster is worth.
  if (int64_t{layout.width} * layout.height > kMaxVideoFramePixels) throw FrameTooLarge{layout.width, layout.height};
  UINT32 stride = 0;
  layout.stride = SUCCEEDED(type->GetUINT32(MF_MT_DEFAULT_STRIDE, &stride)) && stride != 0
                      ? int(int32_t(stride))
                      : layout.width * (nv12 ? 1 : 4);
  MFVideoArea area{};
  std::optional<Aperture> aperture;
  if (SUCCEEDED(type->GetBlob(MF_MT_MINIMUM_DISPLAY_APERTURE, reinterpret_cast<UINT8*>(&area), sizeof area, nullptr)))
    aperture = Aperture{area.OffsetX.value, area.OffsetY.value, int(area.Area.cx), int(area.Area.cy)};
  layout.shown = shown_part(layout.width, layout.height, aperture);
  return layout;
}

// The sample's pixels as 8-bit BGRA, cut to the shown part.
PixelBuffer frame_pixels(IMFSample* sample, const FrameLayout& layout) {
  ComPtr<IMFMediaBuffer> buffer;
  check(sample->ConvertToContiguousBuffer(buffer.out()), VideoStep::read);
  // A two-dimensional buffer names its own row pitch, which may differ from the media type's.
  ComPtr<IMF2DBuffer> flat;
  BYTE* first_row = nullptr;
  LONG pitch = 0;
  BYTE* data = nullptr;
  DWORD length = 0;
  bool two_dimensional =
      SUCCEEDED(buffer->QueryInterface(IID_PPV_ARGS(flat.out()))) && SUCCEEDED(flat->Lock2D(&first_row, &pitch));
  if (!two_dimensional) {
    check(buffer->Lock(&data, nullptr, &length), VideoStep::read);
    pitch = layout.stride;
    first_row = pitch < 0 ? data + size_t(-pitch) * (layout.height - 1) : data;
  }
  struct Unlock {
    IMFMediaBuffer* buffer;
    IMF2DBuffer* flat;
    ~Unlock() { flat ? (void)flat->Unlock2D() : (void)buffer->Unlock(); }
  } unlock{buffer.get(), two_dimensional ? flat.get() : nullptr};

  const size_t row_bytes = size_t(pitch < 0 ? -pitch : pitch);
  const size_t needed = row_bytes * layout.height * (layout.nv12 ? 3 : 2) / 2;
  if (!two_dimensional && length < needed) throw StepFailure{VideoStep::read, E_UNEXPECTED};
  if (layout.nv12) {
    if (pitch < layout.width) throw StepFailure{VideoStep::read, E_UNEXPECTED};
    return nv12_to_bgra(first_row, int(pitch), layout.height, layout.shown);
  }
  if (row_bytes < size_t(layout.width) * 4) throw StepFailure{VideoStep::read, E_UNEXPECTED};
  PixelBuffer pixels{layout.shown.width, layout.shown.height, 4, {}};
  pixels.bytes.resize(size_t(pixels.width) * pixels.height * 4);
  for (int y = 0; y < pixels.height; ++y) {
    const BYTE* row = first_row + ptrdiff_t(pitch) * (layout.shown.y + y) + size_t(layout.shown.x) * 4;
    uint8_t* out = &pixels.bytes[size_t(y) * pixels.width * 4];
    std::memcpy(out, row, size_t(pixels.width) * 4);
    // RGB32's fourth byte is unused and may hold anything.
    for (int x = 0; x < pixels.width; ++x) out[x * 4 + 3] = 255;
  }
  return pixels;
}

PosterFrame read_frame(const MediaFoundation& mf, const std::string& path) {
  // Only a file on disk goes to the reader: a device or pipe under a video's name would keep it
  // waiting for bytes. The reader then opens the file itself, for reading and shared.
  {
    const FileHandle file(CreateFileW(file_system_path(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
    if (!file) return {{}, 1, system_error(GetLastError()).error, MissingDecoder::none};
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return {{}, 1, "not a regular file", MissingDecoder::none};
  }
  // The reader takes a URL, which a plain path is; the "\\?\" form only where the path needs it.
  std::wstring url = to_wide(path);
  if (url.size() >= MAX_PATH) url = file_system_path(path);

  uint32_t track_fourcc = 0;
  try {
    MediaFoundationStarted started(mf);
    check(started.result(), VideoStep::load);
    ComPtr<IMFAttributes> attributes;
    check(mf.create_attributes(attributes.out(), 1), VideoStep::load);
    // The reader converts the decoder's frames to the format asked for.
    check(attributes->SetUINT32(MF_SOURCE_READER_ENABLE_VIDEO_PROCESSING, TRUE), VideoStep::load);
    ComPtr<IMFSourceReader> reader;
    check(mf.create_source_reader(url.c_str(), attributes.get(), reader.out()), VideoStep::open);
    const auto video = DWORD(MF_SOURCE_READER_FIRST_VIDEO_STREAM);
    reader->SetStreamSelection(DWORD(MF_SOURCE_READER_ALL_STREAMS), FALSE);
    check(reader->SetStreamSelection(video, TRUE), VideoStep::video_track);

    ComPtr<IMFMediaType> native;
    check(reader->GetNativeMediaType(video, 0, native.out()), VideoStep::video_track);
    GUID subtype{};
    if (SUCCEEDED(native->GetGUID(MF_MT_SUBTYPE, &subtype))) track_fourcc = subtype.Data1;
    UINT32 rotation = 0;
    if (FAILED(native->GetUINT32(MF_MT_VIDEO_ROTATION, &rotation))) rotation = 0;

    // RGB32 from the reader's own converter; where the reader has none (Wine 8's reader takes only
    // the formats its source hands out, and its source decodes to NV12 itself), NV12, converted here.
    HRESULT chosen = E_FAIL;
    bool nv12 = false;
    for (const GUID* format : {&MFVideoFormat_RGB32, &MFVideoFormat_NV12}) {
      ComPtr<IMFMediaType> wanted;
      check(mf.create_media_type(wanted.out()), VideoStep::decode);
      check(wanted->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video), VideoStep::decode);
      check(wanted->SetGUID(MF_MT_SUBTYPE, *format), VideoStep::decode);
      const HRESULT result = reader->SetCurrentMediaType(video, nullptr, wanted.get());
      if (chosen == E_FAIL || SUCCEEDED(result)) chosen = result;  // the first format's reason counts
      if (SUCCEEDED(result)) {
        nv12 = format == &MFVideoFormat_NV12;
        break;
      }
    }
    check(chosen, VideoStep::decode);
    ComPtr<IMFMediaType> current;
    check(reader->GetCurrentMediaType(video, current.out()), VideoStep::decode);
    FrameLayout layout = layout_of(current.get(), nv12);

    // A clip longer than the poster's time is read from there; a shorter one from its start.
    constexpr LONGLONG kTicksPerSecond = 10'000'000;  // Media Foundation counts in 100 ns
    const auto poster_time = LONGLONG(kPosterSeconds * kTicksPerSecond);
    PROPVARIANT duration;
    PropVariantInit(&duration);
    LONGLONG from = 0;
    if (SUCCEEDED(reader->GetPresentationAttribute(DWORD(MF_SOURCE_READER_MEDIASOURCE), MF_PD_DURATION, &duration)) &&
        duration.vt == VT_UI8 && LONGLONG(duration.uhVal.QuadPart) > poster_time) {
      PROPVARIANT position;
      PropVariantInit(&position);
      position.vt = VT_I8;
      position.hVal.QuadPart = poster_time;
      if (SUCCEEDED(reader->SetCurrentPosition(GUID_NULL, position))) from = poster_time;
    }
    PropVariantClear(&duration);

    // A seek lands on the key frame before the time, so the frames before it are passed over; the
    // last of them serves where the clip ends before the time.
    PosterChoice choice;
    ComPtr<IMFSample> passed_over;
    constexpr int kMostSamples = 1000;
    for (int read = 0; read < kMostSamples && !choice.chosen(); ++read) {
      DWORD flags = 0;
      LONGLONG time = 0;
      ComPtr<IMFSample> sample;
      check(reader->ReadSample(video, 0, nullptr, &flags, &time, sample.out()), VideoStep::read);
      if (flags & MF_SOURCE_READERF_CURRENTMEDIATYPECHANGED) {
        ComPtr<IMFMediaType> changed;
        check(reader->GetCurrentMediaType(video, changed.out()), VideoStep::read);
        layout = layout_of(changed.get(), nv12);
      }
      if (flags & (MF_SOURCE_READERF_ENDOFSTREAM | MF_SOURCE_READERF_ERROR)) break;
      if (!sample) continue;  // a gap in the stream
      if (time < from) {
        passed_over = std::move(sample);
        continue;
      }
      choice.offer(frame_pixels(sample.get(), layout));
    }
    std::optional<PixelBuffer> frame = choice.take();
    if (!frame && passed_over) frame = frame_pixels(passed_over.get(), layout);
    if (!frame) throw StepFailure{VideoStep::read, S_OK};
    return {std::move(frame), orientation_of_rotation(rotation), {}, MissingDecoder::none};
  } catch (const FrameTooLarge& size) {
    return {{}, 1, video_too_large_reason(size.width, size.height), MissingDecoder::none};
  } catch (const StepFailure& failure) {
    const MissingDecoder missing = missing_video_decoder(failure.step, int32_t(failure.result), track_fourcc);
    return {{}, 1, video_failure_reason(failure.step, missing, track_fourcc), missing};
  }
}

}  // namespace

PosterFrame read_poster_frame(const std::string& path) {
  const MediaFoundation& mf = media_foundation();
  if (!mf.loaded())
    return {{}, 1, video_failure_reason(VideoStep::load, MissingDecoder::video, 0), MissingDecoder::video};
  try {
    const ComOnThread com;
    return read_frame(mf, path);
  } catch (const std::bad_alloc&) {
    return {{}, 1, "not enough memory", MissingDecoder::none};
  }
}

bool hevc_decoder_installed() {
  const MediaFoundation& mf = media_foundation();
  if (!mf.enum_transforms) return false;
  const ComOnThread com;
  MFT_REGISTER_TYPE_INFO input{MFMediaType_Video, MFVideoFormat_HEVC};
  IMFActivate** found = nullptr;
  UINT32 count = 0;
  if (FAILED(mf.enum_transforms(MFT_CATEGORY_VIDEO_DECODER, MFT_ENUM_FLAG_ALL, &input, nullptr, &found, &count)))
    return false;
  for (UINT32 i = 0; i < count; ++i) found[i]->Release();
  CoTaskMemFree(found);
  return count > 0;
}

}  // namespace tavo
