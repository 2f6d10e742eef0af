#include "ComGuard.h"

#include <oleauto.h>

#include "ErrorText.h"

namespace albrix {

namespace {

// The name of the type library of the module this code is in: the source of an error
// that names none.
BSTR ModuleLibraryName() {
  HMODULE module = nullptr;
  wchar_t path[MAX_PATH];
  BSTR name = nullptr;
  ITypeLib* library = nullptr;
  if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ModuleLibraryName), &module) &&
      GetModuleFileNameW(module, path, MAX_PATH) && SUCCEEDED(LoadTypeLibEx(path, REGKIND_NONE, &library))) {
    library->GetDocumentation(-1, &name, nullptr, nullptr, nullptr);
    library->Release();
  }
  return name;
}

void SetError(const wchar_t* source, const wchar_t* description) noexcept {
  ICreateErrorInfo* create = nullptr;
  if (SUCCEEDED(CreateErrorInfo(&create))) {
    BSTR name = *source ? SysAllocString(source) : ModuleLibraryName();
    create->SetSource(name);
    create->SetDescription(const_cast<LPOLESTR>(description));
    SysFreeString(name);
    IErrorInfo* info = nullptr;
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
      SetErrorInfo(0, info);
      info->Release();
    }
    create->Release();
  }
}

}  // namespace

HRESULT ReportControlError(const ControlError& error) noexcept {
  SetError(error.Source().c_str(), error.Description().c_str());
  return error.Number();
}

HRESULT ReportRuntimeError(HRESULT result, long number) noexcept {
  // When memory ran out even the text may not be made: the error then goes without it.
  try {
    SetError(L"", StandardErrorText(number).c_str());
  } catch (...) {
  }
  return result;
}

}  // namespace albrix
