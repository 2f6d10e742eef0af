#include "HostileInputTest.h"

#include <olectl.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <random>

#include "GuiObjectCount.h"
#include "HostileValues.h"

namespace albrix::test {

namespace {

constexpr unsigned kSeed = 20261212;

// ---- where a crash happened

char* CurrentStep() {
  static char step[512] = "starting";
  return step;
}

template <class... Args>
void Step(const char* format, Args... args) {
  std::snprintf(CurrentStep(), 512, format, args...);
}

void ReportCrashAndEnd(const char* what) {
  std::fprintf(stderr, "\n*** %s during: %s (seed %u)\n", what, CurrentStep(), kSeed);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), 3);
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* info) {
  char what[64];
  std::snprintf(what, sizeof what, "exception 0x%08lx", info->ExceptionRecord->ExceptionCode);
  ReportCrashAndEnd(what);
  return EXCEPTION_EXECUTE_HANDLER;
}

struct Member {
  DISPID id;
  UINT params;
};

std::vector<Member> Members(IDispatch* object) {
  std::vector<Member> members;
  ComRef<ITypeInfo> info;
  TYPEATTR* attr = nullptr;
  if (FAILED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put())) || FAILED(info->GetTypeAttr(&attr)))
    return members;
  for (UINT i = 0; i < attr->cFuncs; ++i) {
    FUNCDESC* desc = nullptr;
    if (FAILED(info->GetFuncDesc(i, &desc))) continue;
    // The About box is modal: it waits for a user. Some classes show it under an identifier
    // of their own, so it is known by its name too.
    BSTR name = nullptr;
    info->GetDocumentation(desc->memid, &name, nullptr, nullptr, nullptr);
    const bool aboutBox = desc->memid == DISPID_ABOUTBOX || (name && _wcsicmp(name, L"ShowAboutBox") == 0);
    SysFreeString(name);
    if (!aboutBox && !(desc->wFuncFlags & FUNCFLAG_FRESTRICTED)) {
      auto known = std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.id == desc->memid; });
      if (known == members.end())
        members.push_back({desc->memid, UINT(desc->cParams)});
      else
        known->params = std::max(known->params, UINT(desc->cParams));
    }
    info->ReleaseFuncDesc(desc);
  }
  info->ReleaseTypeAttr(attr);
  return members;
}

void Pump() {
  MSG msg;
  for (int i = 0; i < 200 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The type library an object's type information comes from; GUID_NULL when it tells none.
GUID LibraryOf(IDispatch* object) {
  GUID guid = GUID_NULL;
  ComRef<ITypeInfo> info;
  ComRef<ITypeLib> library;
  UINT index = 0;
  TLIBATTR* attr = nullptr;
  if (SUCCEEDED(object->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put())) &&
      SUCCEEDED(info->GetContainingTypeLib(library.put(), &index)) && SUCCEEDED(library->GetLibAttr(&attr))) {
    guid = attr->guid;
    library->ReleaseTLibAttr(attr);
  }
  return guid;
}

bool SameObject(IUnknown* a, IUnknown* b) {
  ComRef<IUnknown> first, second;
  a->QueryInterface(IID_IUnknown, first.put_void());
  b->QueryInterface(IID_IUnknown, second.put_void());
  return first.get() == second.get();
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

void PrintTo(const HostileClass& cls, std::ostream* out) { *out << cls.name; }

std::string HostileClassName(const ::testing::TestParamInfo<HostileClass>& info) {
  std::string name;
  for (char c : info.param.name) name += isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

void HostileInputTest::SetUp() {
  SetUnhandledExceptionFilter(OnUnhandledException);
  std::set_terminate([] { ReportCrashAndEnd("std::terminate"); });
  // A library has a runtime of its own; its std::terminate ends in the shared abort.
  std::signal(SIGABRT, [](int) { ReportCrashAndEnd("abort"); });
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  getClassObject = GetParam().getClassObject;
  canUnloadNow = GetParam().canUnloadNow;
  if (!GetParam().file.empty()) {
    library.emplace(GetParam().file.c_str());
    ASSERT_TRUE(library->Module()) << Narrow(GetParam().file);
    getClassObject = library->Export<GetClassObjectFunction>("DllGetClassObject");
    canUnloadNow = library->Export<CanUnloadNowFunction>("DllCanUnloadNow");
  }
  ASSERT_TRUE(getClassObject && canUnloadNow);
}

ComRef<IUnknown> HostileInputTest::Create() {
  ComRef<IClassFactory> factory;
  ComRef<IUnknown> control;
  if (SUCCEEDED(getClassObject(GetParam().clsid, IID_IClassFactory, factory.put_void())))
    factory->CreateInstance(nullptr, IID_IUnknown, control.put_void());
  EXPECT_TRUE(control) << "the class object creates no object";
  return control;
}

// The last reference goes: the object must be gone with it.
void HostileInputTest::Release(ComRef<IUnknown>& control) {
  Step("releasing the control");
  EXPECT_EQ(0u, control.detach()->Release()) << "a reference is left after release";
}

// Bags, streams, and members before InitNew or Load: no window is involved. A first run
// needs each kind of stream once only.
void HostileInputTest::Unsited(bool first) {
  LoadBags();
  if (first)
    LoadStream(SavedStream(), false);
  else
    LoadDamagedStreams();
  ComRef<IUnknown> control = Create();
  ASSERT_TRUE(control);
  InvokeMembers(control.As<IDispatch>(IID_IDispatch).get(), "before InitNew or Load");
  Release(control);
  ExpectKeptArgumentsFree();
}

void HostileInputTest::LoadBags() {
  for (std::size_t i = 0; i <= HostileValues().size() + 1; ++i) {
    ComRef<HostileBag> bag;
    if (i < HostileValues().size()) {
      Step("IPersistPropertyBag::Load of a bag answering every key with %s", HostileValues()[i].name);
      bag = HostileBag::Answering(i);
    } else {
      Step("IPersistPropertyBag::Load of a bag failing every read");
      bag = HostileBag::Failing(i == HostileValues().size() ? E_FAIL : E_OUTOFMEMORY);
    }
    ComRef<IUnknown> control = Create();
    auto persist = control.As<IPersistPropertyBag>(IID_IPersistPropertyBag);
    ASSERT_TRUE(persist);
    persist->Load(bag.get(), nullptr);
    persist.reset();
    Release(control);
  }
}

// Sited and active: messages, every member, messages again; then closed.
void HostileInputTest::SitedAndActive() {
  ComRef<IUnknown> control = Create();
  ASSERT_TRUE(control);
  TestContainer::Options options;
  options.show = true;
  Step("siting and activating the control");
  ASSERT_EQ(S_OK, container.Site(control.get(), options));
  HWND window = container.ControlWindow();
  ASSERT_TRUE(window);
  Burst(window);
  InvokeMembers(container.Control(), "sited and active");
  Burst(window);
  Step("closing the control");
  container.Unsite();
  Release(control);
  Pump();
}

std::vector<BYTE> HostileInputTest::SavedStream() {
  ComRef<IUnknown> control = Create();
  auto persist = control.As<IPersistStreamInit>(IID_IPersistStreamInit);
  EXPECT_TRUE(persist);
  std::vector<BYTE> bytes;
  ComRef<IStream> stream;
  if (persist && SUCCEEDED(persist->InitNew()) && SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) &&
      SUCCEEDED(persist->Save(stream.get(), TRUE))) {
    LARGE_INTEGER zero{};
    ULARGE_INTEGER size{};
    stream->Seek(zero, STREAM_SEEK_CUR, &size);
    stream->Seek(zero, STREAM_SEEK_SET, nullptr);
    bytes.resize(std::size_t(size.QuadPart));
    ULONG read = 0;
    stream->Read(bytes.data(), ULONG(bytes.size()), &read);
  }
  persist.reset();
  Release(control);
  return bytes;
}

void HostileInputTest::LoadStream(const std::vector<BYTE>& bytes, bool stat) {
  ComRef<IUnknown> control = Create();
  auto persist = control.As<IPersistStreamInit>(IID_IPersistStreamInit);
  ASSERT_TRUE(persist);
  persist->Load(BytesStream::Over(bytes, stat).get());
  persist.reset();
  Release(control);
}

// Truncated at many places, single bytes flipped, and every length-sized field near the
// start set huge; from a stream that cannot tell its size, and huge lengths also from one
// that can.
void HostileInputTest::LoadDamagedStreams() {
  const std::vector<BYTE> saved = SavedStream();
  ASSERT_FALSE(saved.empty());
  std::mt19937 random(kSeed);
  for (std::size_t cut = 0; cut < saved.size(); cut += cut < 64 ? 1 : 1 + saved.size() / 16) {
    Step("IPersistStreamInit::Load of a stream cut at %u of %u bytes (Stat fails)", unsigned(cut),
         unsigned(saved.size()));
    LoadStream(std::vector<BYTE>(saved.begin(), saved.begin() + cut), false);
  }
  for (int i = 0; i < 24; ++i) {
    std::vector<BYTE> flipped = saved;
    const std::size_t at = random() % saved.size();
    flipped[at] ^= BYTE(1u << (random() % 8));
    Step("IPersistStreamInit::Load of a stream with byte %u flipped (Stat fails)", unsigned(at));
    LoadStream(flipped, false);
  }
  struct Huge {
    DWORD value;
    bool stat;
  };
  for (std::size_t at = 0; at + 4 <= std::min<std::size_t>(saved.size(), 64); ++at) {
    for (Huge huge : {Huge{0xFFFFFFFFu, false}, Huge{0x40000000u, false}, Huge{0xFFFFFFFFu, true}}) {
      std::vector<BYTE> damaged = saved;
      std::memcpy(damaged.data() + at, &huge.value, sizeof huge.value);
      Step("IPersistStreamInit::Load of a stream with 0x%08lx at %u (Stat %s)", huge.value, unsigned(at),
           huge.stat ? "works" : "fails");
      LoadStream(damaged, huge.stat);
    }
  }
}


// One call; a failure that reports an exception must say where from and what.
void HostileInputTest::Call(IDispatch* object, DISPID id, WORD flags, std::vector<VARIANT>& args) {
  DISPID named = DISPID_PROPERTYPUT;
  const bool put = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF);
  DISPPARAMS params{args.data(), put ? &named : nullptr, UINT(args.size()), put && !args.empty() ? 1u : 0u};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception{};
  UINT argError = 0;
  HRESULT hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result, &exception, &argError);
  if (hr == DISP_E_EXCEPTION) {
    if (exception.pfnDeferredFillIn) exception.pfnDeferredFillIn(&exception);
    if ((!exception.bstrSource || !*exception.bstrSource || !exception.bstrDescription ||
         !*exception.bstrDescription) &&
        ++unexplained < 5)
      ADD_FAILURE() << "an error without source or description: " << CurrentStep() << std::hex << " scode 0x"
                    << exception.scode;
  }
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  VariantClear(&result);
}

void HostileInputTest::Lend(std::size_t value, VARIANT& v) {
  VariantInit(&v);
  auto found = std::find_if(spare.begin(), spare.end(), [&](const Lent& s) { return s.value == value; });
  if (found != spare.end()) {
    lent.push_back(std::move(*found));
    spare.erase(found);
    V_VT(&v) = lent.back().type;
    V_UNKNOWN(&v) = lent.back().object.get();
    V_UNKNOWN(&v)->AddRef();
    return;
  }
  MakeHostile(value, v);
  if ((V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) && V_UNKNOWN(&v))
    lent.push_back({value, V_VT(&v), ComRef<IUnknown>(V_UNKNOWN(&v))});
}

void HostileInputTest::TakeBack() {
  for (Lent& l : lent) {
    l.object->AddRef();
    if (l.object->Release() == 1)
      spare.push_back(std::move(l));
    else
      kept.push_back({std::move(l.object), CurrentStep()});
  }
  lent.clear();
}

// Drops the test's part of an argument; an object the control kept a reference to is
// remembered, to be checked free once the control is gone (a lent one: by TakeBack).
void HostileInputTest::Forget(VARIANT& v) {
  IUnknown* object = (V_VT(&v) == VT_DISPATCH || V_VT(&v) == VT_UNKNOWN) ? V_UNKNOWN(&v) : nullptr;
  if (object && std::any_of(lent.begin(), lent.end(), [&](const Lent& l) { return l.object.get() == object; })) {
    VariantClear(&v);
    return;
  }
  if (object) object->AddRef();
  VariantClear(&v);
  if (object && object->Release() != 0) kept.push_back({ComRef<IUnknown>(object), CurrentStep()});
}

// Every object argument a control kept is free when the control is gone.
void HostileInputTest::ExpectKeptArgumentsFree() {
  for (auto& [object, step] : kept)
    EXPECT_EQ(0u, object.detach()->Release()) << "an object argument is still referenced after release: " << step;
  kept.clear();
}

// Every member, with every call type, with no argument up to one more than it takes, of
// every hostile value, by value and by reference.
void HostileInputTest::InvokeMembers(IDispatch* object, const char* when, int depth) {
  static const WORD kFlags[] = {DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF};
  for (const Member& member : Members(object)) {
    for (WORD flags : kFlags) {
      for (UINT count = 0; count <= member.params + 1; ++count) {
        for (std::size_t value = 0; value < HostileValues().size(); ++value) {
          for (bool byRef : {false, true}) {
            Step("Invoke(0x%08lx, flags %u, %u arguments of %s%s) %s", member.id, flags, count,
                 HostileValues()[value].name, byRef ? " by reference" : "", when);
            std::vector<VARIANT> held(count), args(count);
            for (UINT i = 0; i < count; ++i) {
              Lend(value, held[i]);
              VariantInit(&args[i]);
              if (byRef) {
                V_VT(&args[i]) = VT_VARIANT | VT_BYREF;
                V_VARIANTREF(&args[i]) = &held[i];
              } else {
                args[i] = held[i];
              }
            }
            Call(object, member.id, flags, args);
            for (auto& v : held) Forget(v);
            TakeBack();
            if (count == 0) break;  // no value to vary
          }
          if (count == 0) break;
        }
      }
    }
  }
  // Objects of the same library that members hand out (a view's document, its body) take
  // the same calls.
  for (const Member& member : Members(object)) {
    if (depth >= 2) break;
    VARIANT result;
    VariantInit(&result);
    DISPPARAMS none{};
    Step("getting member 0x%08lx for the object it hands out %s", member.id, when);
    if (SUCCEEDED(object->Invoke(member.id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result,
                                 nullptr, nullptr)) &&
        V_VT(&result) == VT_DISPATCH && V_DISPATCH(&result) && LibraryOf(V_DISPATCH(&result)) == LibraryOf(object) &&
        !SameObject(V_DISPATCH(&result), object)) {
      char inner[256];
      std::snprintf(inner, sizeof inner, "on the object of member 0x%08lx %s", member.id, when);
      InvokeMembers(V_DISPATCH(&result), inner, depth + 1);
    }
    VariantClear(&result);
  }
}

// Messages a user, the system and a confused host send, in a seeded order.
void HostileInputTest::Burst(HWND window) {
  std::mt19937 random(kSeed);
  static const UINT kMessages[] = {
      WM_MOUSEMOVE,   WM_LBUTTONDOWN, WM_LBUTTONUP,      WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
      WM_MBUTTONDOWN, WM_MOUSEWHEEL,  WM_MOUSELEAVE,     WM_KEYDOWN,       WM_KEYUP,       WM_CHAR,
      WM_SIZE,        WM_PAINT,       WM_TIMER,          WM_SETFOCUS,      WM_KILLFOCUS,   WM_CAPTURECHANGED,
      WM_ENABLE,      WM_SETCURSOR,   WM_SYSCOLORCHANGE, WM_THEMECHANGED,  WM_CANCELMODE,  WM_GETDLGCODE};
  const int coordinates[] = {-32768, -1, 0, 1, 5, 17, 50, 32767};
  for (int i = 0; i < 600; ++i) {
    const UINT message = kMessages[random() % std::size(kMessages)];
    WPARAM wp = random() % 4 == 0 ? WPARAM(random()) : WPARAM(random() % 256);
    LPARAM lp =
        MAKELPARAM(coordinates[random() % std::size(coordinates)], coordinates[random() % std::size(coordinates)]);
    // These messages carry pointers the system dereferences: a timer procedure, a MSG.
    if (message == WM_TIMER || message == WM_GETDLGCODE) lp = 0;
    if (message == WM_SETCURSOR) wp = WPARAM(window), lp = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS || message == WM_CAPTURECHANGED) wp = 0, lp = 0;
    Step("message 0x%04x (wParam 0x%lx, lParam 0x%lx), number %d of the burst", message, wp, lp, i);
    if (message == WM_PAINT) {
      InvalidateRect(window, nullptr, FALSE);
      UpdateWindow(window);
    } else if (message == WM_SIZE && random() % 2) {
      SetWindowPos(window, nullptr, 0, 0, coordinates[random() % 8] & 0x3FF, coordinates[random() % 8] & 0x3FF,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    } else {
      SendMessageW(window, message, wp, lp);
    }
    if (i % 50 == 0) Pump();
  }
  if (GetCapture()) ReleaseCapture();
  Pump();
}

TEST_P(HostileInputTest, SurvivesHostileBagsStreamsCallsAndMessagesAndLeavesNothing) {
  Unsited(true);  // what the platform creates on first use stays: only a second run can tell
  const GuiObjectCount before = GuiObjectCount::Now();
  Unsited(false);
  Step("counting GDI objects");
  EXPECT_EQ(before.gdi, GuiObjectCount::Now().gdi) << "GDI objects left after release";
  // Sited, the platform's cache of window device contexts grows with what other programs
  // of the session do; objects are counted by their references here.
  SitedAndActive();
  ExpectKeptArgumentsFree();
  Step("counting windows");
  EXPECT_EQ(before.user, GuiObjectCount::Now().user) << "windows left after release";
  EXPECT_EQ(S_OK, canUnloadNow()) << "objects of the library are still alive";
}

}  // namespace albrix::test
