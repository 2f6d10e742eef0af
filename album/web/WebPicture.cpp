/*
 * Reads picture sizes from file headers without decoding, so the view's pixel budget can be taken
 * first. It then decodes through the imaging component into premultiplied 32-bit pixels, bounded
 * by kMostPixels and by the caller's share. Opaque pictures are stretched straight from the pixel
 * array. For transparent ones, Blend builds a bitmap of only the visible part and alpha-blends it.
 */
#include "WebPicture.h"

#include <wincodec.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "ComRef.h"
#include "GdiObject.h"
#include "MemoryDC.h"
#include "Rgb32Rows.h"

namespace albrix {

namespace {

// A bound on one picture (64 MB of pixels): larger ones are refused whole.
constexpr UINT kMostPixels = 16u << 20;

unsigned Big16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) << 8 | static_cast<unsigned char>(b[at + 1]);
}
unsigned Little16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
long long Big32(const std::string& b, std::size_t at) {
  return static_cast<long long>(Big16(b, at)) << 16 | Big16(b, at + 2);
}
long long Little32(const std::string& b, std::size_t at) {
  // Going through int32_t keeps the sign, so a BMP height of -100 reaches Sized as -100.
  return static_cast<long long>(static_cast<std::int32_t>(Little16(b, at) | Little16(b, at + 2) << 16));
}

SIZE Sized(long long width, long long height) {
  width = std::abs(width), height = std::abs(height);  // a bottom-up bitmap's height is negative
  // Example: a PNG width of 0x80000000 exceeds LONG_MAX and gives 0 x 0.
  if (width > LONG_MAX || height > LONG_MAX) return {};
  return {static_cast<LONG>(width), static_cast<LONG>(height)};
}

// A JPEG's size is in its first start-of-frame segment, after any number of others.
SIZE JpegSize(const std::string& b) {
  // Offset 2 skips the start-of-image marker that HeaderSize checked.
  std::size_t at = 2;
  while (at + 9 <= b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xFF) return {};
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    // An 0xFF after 0xFF is fill before a marker and is skipped one byte at a time.
    if (marker == 0xFF) {
      ++at;
      continue;
    }
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) return Sized(Big16(b, at + 7), Big16(b, at + 5));
    // A segment's length counts its own two length bytes, and the 2 adds the marker, so after a
    // segment at 2 with length 16 the next marker is read at 20.
    at += 2 + Big16(b, at + 2);
  }
  return {};
}

}  // namespace

SIZE WebPicture::HeaderSize(const std::string& b) {
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0)
    return Sized(Big32(b, 16), Big32(b, 20));
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return Sized(Little16(b, 6), Little16(b, 8));
  if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) return Sized(Little32(b, 18), Little32(b, 22));
  if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8)
    return JpegSize(b);
  return {};
}

WebPicture::WebPicture(SIZE size, std::vector<std::uint32_t> pixels, WebBudget::Share share)
    : size_(size),
      pixels_(std::move(pixels)),
      opaque_(std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; })),
      share_(std::move(share)) {}

std::unique_ptr<WebPicture> WebPicture::Decode(const std::string& bytes, WebBudget::Share share) {
  // The memory stream takes a DWORD length, so larger inputs are refused before the cast below.
  if (bytes.empty() || bytes.size() > MAXDWORD) return nullptr;
  ComRef<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              factory.put_void())))
    return nullptr;
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  // The stream reads `bytes` in place, so `bytes` must outlive the decoding, which ends within
  // this call.
  auto* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  // Premultiplied BGRA is the format that AlphaBlend with AC_SRC_ALPHA in Blend expects.
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(data, static_cast<DWORD>(bytes.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)))
    return nullptr;
  UINT width = 0, height = 0;
  // Dividing avoids overflowing width * height: with height 4096 the limit is 16M / 4096 = 4096,
  // so a width of 5000 is refused. Cover then grows the share taken from the header's size when
  // the decoded size is larger.
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > kMostPixels / height ||
      !share.Cover(static_cast<long long>(width) * height))
    return nullptr;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  // The stride is one row of 4-byte pixels, and the total is at most 64 MB, so it fits in a UINT.
  if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4, reinterpret_cast<BYTE*>(pixels.data()))))
    return nullptr;
  return std::unique_ptr<WebPicture>(
      new WebPicture(SIZE{static_cast<LONG>(width), static_cast<LONG>(height)}, std::move(pixels), std::move(share)));
}

// An opaque picture goes straight from memory; one with transparency is blended.
void WebPicture::Draw(HDC dc, const RECT& box) const {
  if (!opaque_) return Blend(dc, box);
  const BITMAPINFO info = Rgb32Rows(size_.cx, size_.cy);
  // COLORONCOLOR drops rows and columns when shrinking instead of mixing them; the old mode is
  // restored afterwards.
  const int mode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchDIBits(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, 0, 0, size_.cx, size_.cy,
                pixels_.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc, mode);
}

// Blending takes a bitmap: one made for this drawing of only the part in sight, at the box's
// scale, so that a picture costs what the window shows of it, not its whole size.
void WebPicture::Blend(HDC dc, const RECT& box) const {
  RECT clip, part;
  if (GetClipBox(dc, &clip) == ERROR) clip = box;
  // An empty intersection also covers a box of no width or height, so the divisions below never
  // divide by zero.
  if (!IntersectRect(&part, &box, &clip)) return;
  const long long boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
  const int width = part.right - part.left, height = part.bottom - part.top;
  const BITMAPINFO info = Rgb32Rows(width, height);
  void* bits = nullptr;
  GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return;
  auto* row = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < height; ++y, row += width) {
    // Nearest-pixel sampling: for a picture 100 rows high in a 200-row box, box row 50 reads
    // picture row 25.
    const long long sy = (part.top - box.top + y) * static_cast<long long>(size_.cy) / boxHeight;
    const std::uint32_t* from = pixels_.data() + sy * size_.cx;
    for (int x = 0; x < width; ++x) row[x] = from[(part.left - box.left + x) * static_cast<long long>(size_.cx) / boxWidth];
  }
  MemoryDC source(dc);
  source.Select(bitmap.get());
  // A constant alpha of 255 leaves each pixel's own premultiplied alpha to decide the blend.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, part.left, part.top, width, height, source.get(), 0, 0, width, height, blend);
}

}  // namespace albrix
