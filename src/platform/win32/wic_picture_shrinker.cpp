// The picture library behind Tavo.exe's thumbnails: the Windows Imaging Component (WIC).
#include "platform/win32/wic_picture_shrinker.h"

#include <windows.h>
// windows.h first: the COM headers need its types.
#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "imaging/decode_budget.h"
#include "imaging/exif_orientation.h"
#include "imaging/upright_pixels.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/media_decisions.h"
#include "platform/win32/mf_poster_frame.h"
#include "platform/win32/time_limit.h"
#include "platform/win32/win32_support.h"

namespace tavo {

namespace {

// Windows 10's high-quality cubic filter, which older headers do not name.
constexpr auto kHighQualityCubic = static_cast<WICBitmapInterpolationMode>(4);

// A failed step of the work on one picture, with the system's reason.
struct Failure {
  std::string reason;
};

void check(HRESULT result, const char* step) {
  if (SUCCEEDED(result)) return;
  std::string reason = system_error(static_cast<DWORD>(result)).error;
  // WIC's own codes have no text on some systems; their number in hex is what one looks up.
  if (reason.starts_with("Error ")) {
    char code[32];
    std::snprintf(code, sizeof code, "error 0x%08lX", static_cast<unsigned long>(result));
    reason = code;
  }
  throw Failure{std::string(step) + ": " + reason};
}

// Opens a picture for a decoder: for reading only and shared with every other use, so that a program
// that has the picture open is not disturbed. A device or pipe under a picture's name would keep a
// decoder reading forever, so only a file on disk is taken.
FileHandle open_picture(const std::string& path) {
  FileHandle file(CreateFileW(file_system_path(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) throw Failure{system_error(GetLastError()).error};
  if (GetFileType(file.get()) != FILE_TYPE_DISK) throw Failure{"not a regular file"};
  return file;
}

// How many of a file's first bytes hold a JPEG's EXIF block: its APP1 segment holds at most 64 KiB,
// and only a JFIF segment of at most the same size may come before it.
constexpr size_t kExifHeadBytes = 128 * 1024;

// The file's first bytes, read from the start; the file is left at its start for the decoder.
std::string file_head(HANDLE file) {
  std::string head(kExifHeadBytes, '\0');
  size_t filled = 0;
  while (filled < head.size()) {
    DWORD got = 0;
    if (!ReadFile(file, head.data() + filled, static_cast<DWORD>(head.size() - filled), &got, nullptr))
      throw Failure{system_error(GetLastError()).error};
    if (got == 0) break;  // a file shorter than the head
    filled += got;
  }
  head.resize(filled);
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_BEGIN)) throw Failure{system_error(GetLastError()).error};
  return head;
}

// The bytes that one picture's decoded pixels take at most: four a pixel, as the decoder or the
// converter before the scaler may hold the whole frame in 8-bit BGRA or less.
uint64_t decoded_bytes(UINT width, UINT height) { return uint64_t{width} * height * 4; }

// The source (width x height, stored turned by the orientation) shrunk into the box as 8-bit BGRA,
// which every system's converter makes from every format it decodes (Wine's cannot make BGR from grey).
PixelBuffer scaled_pixels(IWICImagingFactory* factory, IWICBitmapSource* source, UINT width, UINT height,
                          int orientation, PixelSize box) {
  // The box holds the upright picture; a picture stored a quarter turned is shrunk with its sides swapped.
  const bool swapped = swaps_sides(orientation);
  const PixelSize upright{int(swapped ? height : width), int(swapped ? width : height)};
  PixelSize fitted = fitted_size(upright, box);
  if (swapped) std::swap(fitted.width, fitted.height);

  // Pictures already in 8-bit colour are scaled straight from the decoder, which lets a JPEG decoder
  // shrink while decoding; others (grey, 16-bit, palettes) become 8-bit BGRA first, a format every
  // system's scaler takes (Wine's converter cannot make 8-bit colour from grey at the end of the chain).
  const WICPixelFormatGUID wanted = GUID_WICPixelFormat32bppBGRA;
  WICPixelFormatGUID stored{};
  check(source->GetPixelFormat(&stored), "pixel format");
  ComPtr<IWICFormatConverter> converted;
  if (!IsEqualGUID(stored, GUID_WICPixelFormat24bppBGR) && !IsEqualGUID(stored, GUID_WICPixelFormat32bppBGR) &&
      !IsEqualGUID(stored, wanted)) {
    check(factory->CreateFormatConverter(converted.out()), "pixel format");
    check(converted->Initialize(source, wanted, WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom),
          "pixel format");
    source = converted.get();
  }

  ComPtr<IWICBitmapScaler> scaler;
  check(factory->CreateBitmapScaler(scaler.out()), "scaler");
  // The high-quality cubic filter came with Windows 10; where it is missing Fant's averaging serves.
  if (FAILED(scaler->Initialize(source, fitted.width, fitted.height, kHighQualityCubic)))
    check(scaler->Initialize(source, fitted.width, fitted.height, WICBitmapInterpolationModeFant), "scaling");

  // The scaler hands out the format it was given, or another (Windows 10's cubic filter works in
  // floating point), so the result is converted once more.
  ComPtr<IWICFormatConverter> converter;
  check(factory->CreateFormatConverter(converter.out()), "pixel format");
  check(converter->Initialize(scaler.get(), wanted, WICBitmapDitherTypeNone, nullptr, 0, WICBitmapPaletteTypeCustom),
        "pixel format");
  PixelBuffer pixels{fitted.width, fitted.height, 4, {}};
  const UINT stride = UINT(pixels.width) * pixels.channels;
  pixels.bytes.resize(size_t(stride) * pixels.height);
  check(converter->CopyPixels(nullptr, stride, static_cast<UINT>(pixels.bytes.size()), pixels.bytes.data()),
        "decoding");
  return pixels;
}

// The orientation a HEIF decoder reports for the frame through the system's photo metadata (the
// photo's rotation and mirroring, numbered as EXIF numbers them); 1 where it reports none. WIC's HEIF
// decoder names the turn (its WICHeifOrientation property, which the photo metadata policy reads)
// apart from the pixels, which are taken to be as coded, as its JPEG decoder hands them out.
int heif_orientation(IWICBitmapFrameDecode* frame) {
  ComPtr<IWICMetadataQueryReader> metadata;
  if (FAILED(frame->GetMetadataQueryReader(metadata.out()))) return 1;
  PROPVARIANT value;
  PropVariantInit(&value);
  int orientation = 1;
  if (SUCCEEDED(metadata->GetMetadataByName(L"System.Photo.Orientation", &value)) && value.vt == VT_UI2 &&
      value.uiVal >= 1 && value.uiVal <= 8)
    orientation = value.uiVal;
  PropVariantClear(&value);
  return orientation;
}

// The picture shrunk into the box as 8-bit BGRA, and the orientation that shows it upright: the one
// given, or for a HEIF photo (heif set) the one its decoder reports.
// The decoder reads the picture through its file handle as far as it needs, so that no copy of a
// file of any size is made; its decoded pixels wait for their share of the budget.
PixelBuffer shrunk_pixels(IWICImagingFactory* factory, HANDLE picture, bool heif, int& orientation, PixelSize box,
                          DecodeBudget& budget) {
  // Made before the decoder and so given back after it is released with all it holds.
  std::optional<BudgetShare> decoding;
  ComPtr<IWICBitmapDecoder> decoder;
  check(factory->CreateDecoderFromFileHandle(reinterpret_cast<ULONG_PTR>(picture), nullptr,
                                             WICDecodeMetadataCacheOnDemand, decoder.out()),
        "not a picture this system can read");
  ComPtr<IWICBitmapFrameDecode> frame;
  check(decoder->GetFrame(0, frame.out()), "no picture in the file");
  UINT width = 0, height = 0;
  check(frame->GetSize(&width, &height), "picture size");
  if (width == 0 || height == 0 || width > INT_MAX || height > INT_MAX) throw Failure{"the picture has no pixels"};
  if (heif) orientation = heif_orientation(frame.get());
  // The pixels are decoded on demand, when the converter at the end of the chain is asked for them.
  decoding.emplace(budget, decoded_bytes(width, height));
  return scaled_pixels(factory, frame.get(), width, height, orientation, box);
}

// BGRA pixels as BGR, for an encoder without transparency.
PixelBuffer without_alpha(const PixelBuffer& bgra) {
  PixelBuffer bgr{bgra.width, bgra.height, 3, {}};
  bgr.bytes.reserve(bgra.bytes.size() / 4 * 3);
  for (size_t at = 0; at < bgra.bytes.size(); at += 4)
    bgr.bytes.insert(bgr.bytes.end(), &bgra.bytes[at], &bgra.bytes[at + 3]);
  return bgr;
}

// The encoded thumbnail; nothing but the pixels and, for JPEG, the quality is handed to the encoder.
std::string encoded(IWICBitmapEncoder* encoder, const PixelBuffer& pixels, int jpeg_quality) {
  ComPtr<IStream> memory;
  check(CreateStreamOnHGlobal(nullptr, TRUE, memory.out()), "memory");
  check(encoder->Initialize(memory.get(), WICBitmapEncoderNoCache), "encoder");
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> options;
  check(encoder->CreateNewFrame(frame.out(), options.out()), "encoder");
  if (pixels.channels == 3) {
    PROPBAG2 option{};
    option.pstrName = const_cast<wchar_t*>(L"ImageQuality");
    VARIANT quality{};  // zeroed, as VariantInit would leave it, without importing oleaut32
    quality.vt = VT_R4;
    quality.fltVal = jpeg_quality / 100.0f;
    check(options->Write(1, &option, &quality), "JPEG quality");
  }
  check(frame->Initialize(options.get()), "encoder");
  check(frame->SetSize(pixels.width, pixels.height), "encoder");
  WICPixelFormatGUID format = pixels.channels == 3 ? GUID_WICPixelFormat24bppBGR : GUID_WICPixelFormat32bppBGRA;
  const WICPixelFormatGUID asked = format;
  check(frame->SetPixelFormat(&format), "encoder");
  if (!IsEqualGUID(format, asked)) throw Failure{"the encoder does not take 8-bit colour"};
  const UINT stride = UINT(pixels.width) * pixels.channels;
  check(frame->WritePixels(pixels.height, stride, static_cast<UINT>(pixels.bytes.size()),
                           const_cast<BYTE*>(pixels.bytes.data())),
        "encoding");
  check(frame->Commit(), "encoding");
  check(encoder->Commit(), "encoding");

  HGLOBAL global = nullptr;
  check(GetHGlobalFromStream(memory.get(), &global), "memory");
  STATSTG stat{};
  check(memory->Stat(&stat, STATFLAG_NONAME), "memory");
  const void* data = GlobalLock(global);
  std::string bytes(static_cast<const char*>(data), static_cast<size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(global);
  return bytes;
}

// The reads of poster frames of this process: a decoder that hangs keeps its thread and memory, so
// after two clips hung it, the rest fail at once until one of them ends after all.
TimeLimitedThreads& poster_reads() {
  static TimeLimitedThreads reads(2);
  return reads;
}

// A video's poster: its frame read under the time limit, shrunk into the thumbnail box, turned upright
// by the clip's rotation and encoded as JPEG.
ShrinkResult poster(IWICImagingFactory* factory, IWICBitmapEncoder* encoder, const ShrinkJob& job) {
  const std::string path = job.picture;
  LimitedRun<PosterFrame> run = poster_reads().run<PosterFrame>([path] { return read_poster_frame(path); },
                                                                std::chrono::duration<double>(kVideoTimeLimitSeconds));
  if (run.refused) return {{}, video_decoder_stuck_reason()};
  if (!run.result) return {{}, video_time_limit_reason(kVideoTimeLimitSeconds)};
  const std::optional<PosterFrame>& read = run.result;
  if (!read->frame) return {{}, read->error, read->missing};
  const PixelBuffer& frame = *read->frame;
  ComPtr<IWICBitmap> bitmap;
  check(factory->CreateBitmapFromMemory(UINT(frame.width), UINT(frame.height), GUID_WICPixelFormat32bppBGRA,
                                        UINT(frame.width) * 4, UINT(frame.bytes.size()),
                                        const_cast<BYTE*>(frame.bytes.data()), bitmap.out()),
        "memory");
  const PixelBuffer pixels = turned_upright(scaled_pixels(factory, bitmap.get(), UINT(frame.width), UINT(frame.height),
                                                          read->orientation, {kThumbnailMaxWidth, kThumbnailHeight}),
                                            read->orientation);
  return {encoded(encoder, without_alpha(pixels), kThumbnailJpegQuality), {}};
}

// A HEIF photo that failed, where the system lacks a decoder for it: the reason names the extension
// to install. Anything else keeps the reason it failed with.
ShrinkResult heif_failure(IWICImagingFactory* factory, HeifBrand brand, std::string reason) {
  ComPtr<IWICBitmapDecoder> decoder;
  const bool heif_decoder = SUCCEEDED(factory->CreateDecoder(GUID_ContainerFormatHeif, nullptr, decoder.out()));
  const MissingDecoder missing =
      missing_heif_decoder(heif_decoder, brand, heif_decoder && brand.hevc ? hevc_decoder_installed() : true);
  if (missing == MissingDecoder::none) return {{}, std::move(reason)};
  return {{}, heif_failure_reason(missing), missing};
}

ShrinkResult shrink_one(IWICImagingFactory* factory, const ShrinkJob& job, DecodeBudget& budget) {
  HeifBrand brand;
  try {
    // WIC has no AVIF encoder: an AVIF picture keeps no thumbnail and is shown as it is.
    if (job.format == ThumbnailFormat::avif) return {{}, "this system has no AVIF encoder, so no thumbnail is made"};
    const GUID container = job.format == ThumbnailFormat::jpeg  ? GUID_ContainerFormatJpeg
                           : job.format == ThumbnailFormat::png ? GUID_ContainerFormatPng
                                                                : GUID_ContainerFormatWebp;
    // The encoder first: without one, decoding the picture would be wasted work.
    ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(container, nullptr, encoder.out()))) {
      return {{},
              job.format == ThumbnailFormat::webp ? "this system has no WebP encoder, so no thumbnail is made"
                                                  : "this system has no encoder for the thumbnail's format"};
    }
    if (job.make == StandIn::poster) return poster(factory, encoder.get(), job);
    const FileHandle picture = open_picture(job.picture);
    // WIC's own reading of a JPEG's orientation is missing from some systems, so the core reads it; a
    // HEIF photo's comes from its decoder.
    const std::string head = job.format == ThumbnailFormat::jpeg ? file_head(picture.get()) : std::string();
    brand = heif_brand(head);
    int orientation = brand.heif ? 1 : jpeg_exif_orientation(head);
    const bool display_copy = job.make == StandIn::display_copy;
    const PixelSize box = display_copy ? PixelSize{kDisplayCopyLongSide, kDisplayCopyLongSide}
                                       : PixelSize{kThumbnailMaxWidth, kThumbnailHeight};
    PixelBuffer shrunk = shrunk_pixels(factory, picture.get(), brand.heif, orientation, box, budget);
    PixelBuffer pixels = turned_upright(shrunk, orientation);
    if (job.format == ThumbnailFormat::jpeg) pixels = without_alpha(pixels);
    return {encoded(encoder.get(), pixels, display_copy ? kDisplayCopyJpegQuality : kThumbnailJpegQuality), {}};
  } catch (const Failure& failure) {
    if (brand.heif) return heif_failure(factory, brand, failure.reason);
    return {{}, failure.reason};
  } catch (const std::bad_alloc&) {
    return {{}, "not enough memory"};
  } catch (...) {
    // Nothing one picture throws may leave its worker thread, where it would end the program
    // before the page is written; the picture is named as failed like any other.
    return {{}, "the picture could not be handled"};
  }
}

// COM on the calling thread for as long as the object lives.
class ComThread {
 public:
  ComThread() : result_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
  ComThread(const ComThread&) = delete;
  ComThread& operator=(const ComThread&) = delete;
  ~ComThread() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_;
};

// One worker's share: COM and a factory of its own (released before COM ends, as the members are
// destroyed in reverse order).
class Worker {
 public:
  Worker()
      : factory_result_(
            CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory_.out()))) {}
  ShrinkResult shrink(const ShrinkJob& job, DecodeBudget& budget) {
    if (FAILED(factory_result_))
      return {{}, "Windows Imaging Component: " + system_error(static_cast<DWORD>(factory_result_)).error};
    return shrink_one(factory_.get(), job, budget);
  }

 private:
  ComThread com_;
  ComPtr<IWICImagingFactory> factory_;
  HRESULT factory_result_;
};

// Half of what this process can address and of the machine's memory: the pictures decoded side by
// side never ask for more together, which leaves the rest of a 32-bit process's 2 or 4 GiB to the
// program, its heaps and their gaps.
uint64_t decode_budget_bytes() {
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  if (!GlobalMemoryStatusEx(&memory)) return uint64_t{512} << 20;
  return std::min(memory.ullTotalVirtual, memory.ullTotalPhys) / 2;
}

}  // namespace

std::optional<PictureSize> WicPictureShrinker::measure(const std::string& path) {
  FileHandle file;
  try {
    file = open_picture(path);
  } catch (const Failure&) {
    return std::nullopt;
  }
  ComPtr<IWICImagingFactory> factory;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  UINT width = 0, height = 0;
  // The decoder reads the header through the handle; the pixels are not decoded.
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.out()))) ||
      FAILED(factory->CreateDecoderFromFileHandle(reinterpret_cast<ULONG_PTR>(file.get()), nullptr,
                                                  WICDecodeMetadataCacheOnDemand, decoder.out())) ||
      FAILED(decoder->GetFrame(0, frame.out())) || FAILED(frame->GetSize(&width, &height)) || width > INT_MAX ||
      height > INT_MAX)
    return std::nullopt;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

void WicPictureShrinker::shrink(std::span<const ShrinkJob> jobs,
                                const std::function<bool(size_t job, ShrinkResult result)>& done) {
  // One picture per core: decoding a JPEG is sequential work, so pictures side by side use the
  // cores best. The workers hand their results to this thread, which alone calls done.
  struct Finished {
    size_t job;
    ShrinkResult result;
  };
  std::mutex lock;
  std::condition_variable changed;
  std::deque<Finished> finished;
  DecodeBudget budget(decode_budget_bytes());
  size_t next = 0, reported = 0;
  bool stopped = false;

  const size_t workers = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), jobs.size());
  std::vector<std::jthread> threads;
  for (size_t i = 0; i < workers; ++i) {
    threads.emplace_back([&] {
      Worker worker;
      for (;;) {
        size_t job;
        {
          const std::lock_guard hold(lock);
          if (stopped || next == jobs.size()) return;
          job = next++;
        }
        ShrinkResult result = worker.shrink(jobs[job], budget);
        const std::lock_guard hold(lock);
        finished.push_back({job, std::move(result)});
        changed.notify_all();
      }
    });
  }
  std::unique_lock hold(lock);
  while (!stopped && reported < jobs.size()) {
    changed.wait(hold, [&] { return !finished.empty(); });
    Finished result = std::move(finished.front());
    finished.pop_front();
    hold.unlock();
    const bool going_on = done(result.job, std::move(result.result));
    hold.lock();
    ++reported;
    stopped = !going_on;
  }
  // The lock is released, then the threads are joined, as both go out of scope in reverse order; a
  // stopped run drops the results still under way.
}

}  // namespace tavo
