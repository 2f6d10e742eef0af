#include "WebPicture.h"

#include <wincodec.h>

#include <algorithm>
#include <cstring>

#include "ComRef.h"
#include "GdiObject.h"
#include "MemoryDC.h"
#include "Rgb32Rows.h"

namespace albrix {

namespace {

// A bound on one picture (64 MB of pixels): larger ones are refused whole.
constexpr UINT kMostPixels = 16u << 20;

}  // namespace

WebPicture::WebPicture(SIZE size, std::vector<std::uint32_t> pixels)
    : size_(size),
      pixels_(std::move(pixels)),
      opaque_(std::all_of(pixels_.begin(), pixels_.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; })) {}

std::unique_ptr<WebPicture> WebPicture::Decode(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > MAXDWORD) return nullptr;
  ComRef<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              factory.put_void())))
    return nullptr;
  ComRef<IWICStream> stream;
  ComRef<IWICBitmapDecoder> decoder;
  ComRef<IWICBitmapFrameDecode> frame;
  ComRef<IWICFormatConverter> converter;
  auto* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  if (FAILED(factory->CreateStream(stream.put())) ||
      FAILED(stream->InitializeFromMemory(data, static_cast<DWORD>(bytes.size()))) ||
      FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.put())) ||
      FAILED(decoder->GetFrame(0, frame.put())) || FAILED(factory->CreateFormatConverter(converter.put())) ||
      FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                   WICBitmapPaletteTypeCustom)))
    return nullptr;
  UINT width = 0, height = 0;
  if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0 || width > kMostPixels / height)
    return nullptr;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  if (FAILED(converter->CopyPixels(nullptr, width * 4, width * height * 4, reinterpret_cast<BYTE*>(pixels.data()))))
    return nullptr;
  return std::unique_ptr<WebPicture>(
      new WebPicture(SIZE{static_cast<LONG>(width), static_cast<LONG>(height)}, std::move(pixels)));
}

BITMAPINFO WebPicture::Header() const { return Rgb32Rows(size_.cx, size_.cy); }

// An opaque picture goes straight from memory; one with transparency is blended through a
// bitmap made for the one drawing.
void WebPicture::Draw(HDC dc, const RECT& box) const {
  const BITMAPINFO info = Header();
  const int width = box.right - box.left, height = box.bottom - box.top;
  if (opaque_) {
    const int mode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, box.left, box.top, width, height, 0, 0, size_.cx, size_.cy, pixels_.data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
    SetStretchBltMode(dc, mode);
    return;
  }
  void* bits = nullptr;
  GdiObject<HBITMAP> bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return;
  std::memcpy(bits, pixels_.data(), pixels_.size() * sizeof pixels_[0]);
  MemoryDC source(dc);
  source.Select(bitmap.get());
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, box.left, box.top, width, height, source.get(), 0, 0, size_.cx, size_.cy, blend);
}

}  // namespace albrix
