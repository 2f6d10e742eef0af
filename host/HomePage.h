#pragma once
// The product's home page, opened by the album's link image: on the deployment's web server
// (Deployment.h), the one server setting the album's online pages and the updater share.
#include <string>

#include "Deployment.h"

namespace albrix {

inline constexpr wchar_t kHomePageFolder[] = L"/product/albrix/";

inline std::wstring HomePage() { return deployment::WebServer() + kHomePageFolder; }

}  // namespace albrix
