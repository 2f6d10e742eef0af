#pragma once
// Builds the view's element tree from UTF-8 markup with libxml2's HTML parser, which
// repairs broken markup the way browsers do (implied HTML, HEAD and BODY, unclosed tags).
#include <memory>
#include <string>

#include "HtmlNode.h"

namespace albrix {

// The whole page: an "html" element with a "body" (made when the markup has none).
std::unique_ptr<HtmlNode> ParseHtml(const std::string& utf8);
// The nodes a BODY would hold for this markup, as the children of the returned node.
std::unique_ptr<HtmlNode> ParseHtmlFragment(const std::string& utf8);

}  // namespace albrix
