/*
 * Keeps named VARIANTs in a vector in first-written order, and positions_ maps each name to its
 * index so Find and Write take one lookup. SaveTo writes a count, then for each entry its name,
 * its VARTYPE and its value. LoadFrom reads that layout back and stores each entry through Write,
 * so a name repeated in a stream replaces the earlier value in its first position. Strings and
 * embedded objects are read in bounded chunks, and objects are limited to checked picture and font
 * data.
 */
#include "PropertyBag.h"

#include <oleauto.h>
#include <olectl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "ComGuard.h"
#include "ComRef.h"
#include "PictureData.h"

namespace albrix {

namespace {

HRESULT WriteBytes(IStream* stream, const void* data, ULONG size) {
  ULONG written = 0;
  HRESULT hr = stream->Write(data, size, &written);
  // A short write that reports success still becomes a failure, so callers check one HRESULT.
  return FAILED(hr) ? hr : written == size ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT ReadBytes(IStream* stream, void* data, ULONG size) {
  ULONG read = 0;
  HRESULT hr = stream->Read(data, size, &read);
  // A short read becomes STG_E_READFAULT, which ends the chunked loops once a stream runs out.
  return FAILED(hr) ? hr : read == size ? S_OK : STG_E_READFAULT;
}

// The length in characters comes first as a ULONG, then the characters with no terminator.
HRESULT WriteText(IStream* stream, const wchar_t* text, ULONG length) {
  HRESULT hr = WriteBytes(stream, &length, sizeof length);
  return FAILED(hr) ? hr : WriteBytes(stream, text, length * sizeof(wchar_t));
}

// A stream comes from outside: its length field may claim more than it holds. A stream
// that tells its size has the claim checked first; any stream is read in bounded chunks,
// so a false claim ends at the stream's end without anything allocated for it.
HRESULT ReadText(IStream* stream, std::wstring& text) {
  constexpr ULONG kChunk = 4096;  // characters
  ULONG length = 0;
  HRESULT hr = ReadBytes(stream, &length, sizeof length);
  if (FAILED(hr)) return hr;
  STATSTG stat{};
  LARGE_INTEGER zero{};
  ULARGE_INTEGER position{};
  // A claim longer than the bytes left fails here. When Stat or Seek fails, the chunked loop still
  // bounds the work: a length of 10000 is read as 4096, 4096 and 1808 characters.
  if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && SUCCEEDED(stream->Seek(zero, STREAM_SEEK_CUR, &position)) &&
      ULONGLONG(length) * sizeof(wchar_t) > stat.cbSize.QuadPart - position.QuadPart)
    return STG_E_READFAULT;
  text.clear();
  while (SUCCEEDED(hr) && text.size() < length) {
    const std::size_t done = text.size();
    text.resize(done + std::min<ULONG>(kChunk, ULONG(length - done)));
    hr = ReadBytes(stream, text.data() + done, ULONG((text.size() - done) * sizeof(wchar_t)));
  }
  return hr;
}

// Only these types are written or read. Any other type, by-reference and array types included,
// stops SaveTo and LoadFrom with DISP_E_BADVARTYPE.
bool Storable(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_I1: case VT_UI1: case VT_I2: case VT_UI2: case VT_I4: case VT_UI4:
    case VT_INT: case VT_UINT: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BOOL:
    case VT_ERROR: case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN:
      return true;
    default:
      return false;
  }
}

// A picture's or a font's class and its own persistent data.
HRESULT ObjectBytes(IUnknown* object, std::vector<BYTE>& bytes) {
  ComRef<IPicture> picture;
  ComRef<IFont> font;
  ComRef<IPersistStream> persist;
  // The object must be a picture or a font and must also persist to a stream, or it is refused.
  if ((FAILED(object->QueryInterface(IID_IPicture, picture.put_void())) &&
       FAILED(object->QueryInterface(IID_IFont, font.put_void()))) ||
      FAILED(object->QueryInterface(IID_IPersistStream, persist.put_void())))
    return DISP_E_BADVARTYPE;
  short type = PICTYPE_NONE;
  OLE_HANDLE handle = 0;
  // A bitmap picture is written by BitmapPictureData instead of by its own save, in the same
  // class-then-data layout.
  if (picture && SUCCEEDED(picture->get_Type(&type)) && type == PICTYPE_BITMAP && SUCCEEDED(picture->get_Handle(&handle)))
    return BitmapPictureData(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), bytes) ? S_OK : E_FAIL;
  ComRef<IStream> data;
  HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, data.put());
  if (SUCCEEDED(hr)) hr = OleSaveToStream(persist.get(), data.get());
  LARGE_INTEGER zero{};
  ULARGE_INTEGER size{};
  // After the save, the current position equals the bytes written. The stream is then rewound so
  // those bytes can be read out.
  if (SUCCEEDED(hr)) hr = data->Seek(zero, STREAM_SEEK_CUR, &size);
  if (SUCCEEDED(hr)) hr = data->Seek(zero, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  bytes.resize(std::size_t(size.QuadPart));
  return ReadBytes(data.get(), bytes.data(), ULONG(bytes.size()));
}

// Objects kept in a stream are pictures (a control's skin or icon) and fonts: their class
// and their own persistent data, behind the data's length. A stream may hold no object at all.
HRESULT WriteObject(IStream* stream, IUnknown* object) {
  // One byte says whether an object follows, so a null object costs one byte and reads back as no
  // object.
  const BYTE present = object ? 1 : 0;
  HRESULT hr = WriteBytes(stream, &present, sizeof present);
  if (FAILED(hr) || !object) return hr;
  std::vector<BYTE> bytes;
  hr = ObjectBytes(object, bytes);
  const ULONG length = ULONG(bytes.size());
  // When ObjectBytes fails, only the presence byte has been written.
  if (SUCCEEDED(hr)) hr = WriteBytes(stream, &length, sizeof length);
  return FAILED(hr) ? hr : WriteBytes(stream, bytes.data(), length);
}

// Only a picture or a font is made from a stream: saved data never names another class to
// create. The object's data is read out first, in bounded chunks, checked, and the object
// loads from that copy: the platform's loaders only meet whole bitmap and icon files and
// whole font descriptions.
HRESULT ReadObject(IStream* stream, VARTYPE vt, VARIANT& value) {
  constexpr ULONG kChunk = 64 * 1024;
  BYTE present = 0;
  HRESULT hr = ReadBytes(stream, &present, sizeof present);
  if (FAILED(hr) || !present) return hr;
  ULONG length = 0;
  hr = ReadBytes(stream, &length, sizeof length);
  std::vector<BYTE> bytes;
  // Bytes arrive 64 KiB at a time, so a length far beyond the stream's end fails at that end
  // without a buffer of the claimed size.
  while (SUCCEEDED(hr) && bytes.size() < length) {
    const std::size_t done = bytes.size();
    bytes.resize(done + std::min<ULONG>(kChunk, ULONG(length - done)));
    hr = ReadBytes(stream, bytes.data() + done, ULONG(bytes.size() - done));
  }
  CLSID clsid{};
  if (SUCCEEDED(hr) && bytes.size() >= sizeof clsid) std::memcpy(&clsid, bytes.data(), sizeof clsid);
  // The class id at the front decides the check. A picture needs well formed picture data and a
  // font needs well formed font data. Any other class, or too few bytes, is refused.
  if (SUCCEEDED(hr) && !(IsEqualCLSID(clsid, CLSID_StdPicture) && WellFormedPictureData(bytes.data(), bytes.size())) &&
      !(IsEqualCLSID(clsid, CLSID_StdFont) && WellFormedFontData(bytes.data(), bytes.size())))
    hr = DISP_E_BADVARTYPE;
  ComRef<IStream> data;
  if (SUCCEEDED(hr)) hr = CreateStreamOnHGlobal(nullptr, TRUE, data.put());
  if (SUCCEEDED(hr)) hr = WriteBytes(data.get(), bytes.data(), ULONG(bytes.size()));
  LARGE_INTEGER zero{};
  if (SUCCEEDED(hr)) hr = data->Seek(zero, STREAM_SEEK_SET, nullptr);
  // The checked copy is loaded from a memory stream. ReadClassStm leaves the stream just past the
  // class id, where Load starts.
  if (SUCCEEDED(hr)) hr = ReadClassStm(data.get(), &clsid);
  if (FAILED(hr)) return hr;
  ComRef<IPersistStream> persist;
  hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStream, persist.put_void());
  if (SUCCEEDED(hr)) hr = persist->Load(data.get());
  // The interface lands in the value's pointer slot: IDispatch for VT_DISPATCH, IUnknown
  // otherwise. LoadFrom sets the type afterwards.
  if (SUCCEEDED(hr))
    hr = persist->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                 reinterpret_cast<void**>(&V_UNKNOWN(&value)));
  return hr;
}

}  // namespace

// The nothrow form returns null instead of throwing when allocation fails.
PropertyBag* PropertyBag::Create() { return new (std::nothrow) PropertyBag(); }

PropertyBag::~PropertyBag() {
  // Each stored VARIANT owns its strings and object references, so each one is cleared.
  for (auto& entry : values_) VariantClear(&entry.second);
}

const VARIANT* PropertyBag::Find(const std::wstring& name) const {
  const auto found = positions_.find(name);
  return found == positions_.end() ? nullptr : &values_[found->second].second;
}

STDMETHODIMP PropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*) {
  return Guarded([&]() -> HRESULT {
    if (!name || !value) return E_POINTER;
    const VARIANT* stored = Find(name);
    // A name never written gives E_INVALIDARG.
    if (!stored) return E_INVALIDARG;
    VARTYPE wanted = V_VT(value);
    // An empty requested type returns the stored value as it is. Any other type is converted, so a
    // stored VT_I4 read as VT_BSTR arrives as text.
    if (wanted == VT_EMPTY) return VariantCopy(value, const_cast<VARIANT*>(stored));
    VariantInit(value);
    return VariantChangeType(value, const_cast<VARIANT*>(stored), 0, wanted);
  });
}

STDMETHODIMP PropertyBag::Write(LPCOLESTR name, VARIANT* value) {
  return Guarded([&]() -> HRESULT {
    if (!name || !value) return E_POINTER;
    VARIANT copy;
    VariantInit(&copy);
    // VariantCopyInd follows a by-reference value, so the bag holds its own copy of the data.
    HRESULT hr = VariantCopyInd(&copy, value);
    if (FAILED(hr)) return hr;
    if (const auto found = positions_.find(name); found != positions_.end()) {
      VARIANT& stored = values_[found->second].second;
      VariantClear(&stored);
      // Ownership of the copy moves into the slot, and the name keeps its first position.
      stored = copy;
      return S_OK;
    }
    values_.emplace_back(name, copy);
    positions_.emplace(name, values_.size() - 1);
    return S_OK;
  });
}

HRESULT PropertyBag::SaveTo(IStream* stream) const {
  ULONG count = ULONG(values_.size());
  HRESULT hr = WriteBytes(stream, &count, sizeof count);
  for (auto& [name, value] : values_) {
    if (FAILED(hr)) return hr;
    // Entries before an unstorable one have already been written when this returns.
    if (!Storable(V_VT(&value))) return DISP_E_BADVARTYPE;
    hr = WriteText(stream, name.c_str(), ULONG(name.size()));
    VARTYPE vt = V_VT(&value);
    if (SUCCEEDED(hr)) hr = WriteBytes(stream, &vt, sizeof vt);
    if (FAILED(hr)) return hr;
    if (vt == VT_BSTR)
      hr = WriteText(stream, V_BSTR(&value), SysStringLen(V_BSTR(&value)));
    else if (vt == VT_DISPATCH || vt == VT_UNKNOWN)
      hr = WriteObject(stream, V_UNKNOWN(&value));
    else
      hr = WriteBytes(stream, &V_CY(&value), sizeof(CY));  // the widest of the value types
  }
  return hr;
}

HRESULT PropertyBag::LoadFrom(IStream* stream) {
  ULONG count = 0;
  HRESULT hr = ReadBytes(stream, &count, sizeof count);
  for (ULONG i = 0; SUCCEEDED(hr) && i < count; ++i) {
    std::wstring name;
    VARTYPE vt = VT_EMPTY;
    hr = ReadText(stream, name);
    if (SUCCEEDED(hr)) hr = ReadBytes(stream, &vt, sizeof vt);
    if (FAILED(hr)) return hr;
    if (!Storable(vt)) return DISP_E_BADVARTYPE;
    VARIANT value;
    VariantInit(&value);
    if (vt == VT_BSTR) {
      std::wstring text;
      hr = ReadText(stream, text);
      V_BSTR(&value) = SysAllocStringLen(text.data(), UINT(text.size()));
      if (SUCCEEDED(hr) && !V_BSTR(&value)) hr = E_OUTOFMEMORY;
    } else if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
      hr = ReadObject(stream, vt, value);
    } else {
      hr = ReadBytes(stream, &V_CY(&value), sizeof(CY));
    }
    // The type is set only after reading, so VariantClear below frees any string or object read so
    // far, even when a later step failed.
    V_VT(&value) = vt;
    // Write takes its own copy, and the local value is cleared either way.
    if (SUCCEEDED(hr)) hr = Write(name.c_str(), &value);
    VariantClear(&value);
  }
  return hr;
}

}  // namespace albrix
