#pragma once
// The product's home page: a setting of the deployment, opened by the album's link image.
// The updater's server address belongs to the same deployment (one web server).
namespace albrix {

inline constexpr wchar_t kHomePage[] = L"http://www.example.com/product/albrix/";

}  // namespace albrix
