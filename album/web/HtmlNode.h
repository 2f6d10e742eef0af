#pragma once
// A page's element tree as the view keeps it: elements with lower-case tag names and their
// attributes, and text, all in UTF-16.
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace albrix {

struct HtmlNode {
  std::string tag;    // empty for text
  std::wstring text;  // a text node's characters
  std::vector<std::pair<std::string, std::wstring>> attributes;
  std::vector<std::unique_ptr<HtmlNode>> children;
  HtmlNode* parent = nullptr;

  bool IsText() const { return tag.empty(); }
  bool Is(const char* name) const { return tag == name; }
  // The attribute's value, or null when the element has none of that (lower-case) name.
  const std::wstring* Attribute(const char* name) const;
  HtmlNode& Append(std::unique_ptr<HtmlNode> child);
  // The first element of that name in document order (this one included), or null.
  HtmlNode* Find(const char* name);
  const HtmlNode* Find(const char* name) const { return const_cast<HtmlNode*>(this)->Find(name); }
};

// A copy of the tree under `root` (its parent is none), without the children of `emptied`.
std::unique_ptr<HtmlNode> CopyTree(const HtmlNode& root, const HtmlNode* emptied);

// Markup of a node's children (what innerHTML reads back).
std::wstring InnerHtml(const HtmlNode& node);

}  // namespace albrix
