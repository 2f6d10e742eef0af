/*
 * Walks, copies and writes back the element tree using explicit stacks instead of recursion. Write
 * keeps one frame per open element, holding the node and the index of its next child. It writes an
 * opening tag with escaped attributes on the way down and the closing tag once every child is
 * done. Find and CopyTree pop nodes from a plain vector of pending work.
 */
#include "HtmlNode.h"

namespace albrix {

namespace {

// Elements whose end tag Write leaves out.
bool IsVoid(const std::string& tag) {
  static const char* const kVoid[] = {"br", "img", "hr", "meta", "link", "input", "area", "base", "col", "param"};
  for (const char* v : kVoid)
    if (tag == v) return true;
  return false;
}

// Escapes &, < and > as entities, and a no-break space as &nbsp;. A double quote becomes &quot;
// only inside attribute values, which Write wraps in double quotes.
void Escape(std::wstring& out, const std::wstring& text, bool attribute) {
  for (wchar_t c : text) {
    switch (c) {
      case L'&':
        out += L"&amp;";
        break;
      case L'<':
        out += L"&lt;";
        break;
      case L'>':
        out += L"&gt;";
        break;
      case L'"':
        out += attribute ? L"&quot;" : L"\"";
        break;
      case 0xA0:
        out += L"&nbsp;";
        break;
      default:
        out += c;
    }
  }
}

// Text inside SCRIPT and STYLE is written as it stands, without escaping.
bool Raw(const HtmlNode& node) { return node.Is("script") || node.Is("style"); }

// Iterative: pages may nest deeper than the stack allows.
void Write(std::wstring& out, const HtmlNode& root) {
  struct Frame {
    const HtmlNode* node;
    std::size_t next;
  };
  // The root starts the stack, and the size check below skips its own tags, so only its inner
  // markup is written.
  std::vector<Frame> stack{{&root, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.node->children.size()) {
      if (stack.size() > 1 && !IsVoid(f.node->tag))
        out += L"</" + std::wstring(f.node->tag.begin(), f.node->tag.end()) + L">";
      stack.pop_back();
      continue;
    }
    // The index moves on before any push, because push_back may move the vector and leave f
    // dangling.
    const HtmlNode& child = *f.node->children[f.next++];
    if (child.IsText()) {
      if (Raw(*f.node))
        out += child.text;
      else
        Escape(out, child.text, false);
      continue;
    }
    out += L"<" + std::wstring(child.tag.begin(), child.tag.end());
    for (const auto& [name, value] : child.attributes) {
      out += L" " + std::wstring(name.begin(), name.end()) + L"=\"";
      Escape(out, value, true);
      out += L"\"";
    }
    out += L">";
    // The child's frame goes on top, so the parent's remaining children wait until this child is
    // closed.
    stack.push_back({&child, 0});
  }
}

}  // namespace

const std::wstring* HtmlNode::Attribute(const char* name) const {
  for (const auto& a : attributes)
    if (a.first == name) return &a.second;
  return nullptr;
}

HtmlNode& HtmlNode::Append(std::unique_ptr<HtmlNode> child) {
  // Setting the parent here means every node joined through Append knows its parent; the parent
  // owns the child from now on.
  child->parent = this;
  children.push_back(std::move(child));
  return *children.back();
}

HtmlNode* HtmlNode::Find(const char* name) {
  // Children are pushed last to first, so the first child is popped next and the search runs in
  // document order. For html > (head, body), head's whole subtree is checked before body.
  std::vector<HtmlNode*> stack{this};
  while (!stack.empty()) {
    HtmlNode* n = stack.back();
    stack.pop_back();
    if (n->tag == name) return n;
    for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

std::unique_ptr<HtmlNode> CopyTree(const HtmlNode& root, const HtmlNode* emptied) {
  // Copies only the node's own data; children are added through Append, which sets each parent.
  auto copy = [](const HtmlNode& node) {
    auto made = std::make_unique<HtmlNode>();
    made->tag = node.tag;
    made->text = node.text;
    made->attributes = node.attributes;
    return made;
  };
  std::unique_ptr<HtmlNode> top = copy(root);
  std::vector<std::pair<const HtmlNode*, HtmlNode*>> stack{{&root, top.get()}};
  while (!stack.empty()) {
    const auto [from, to] = stack.back();
    stack.pop_back();
    // The emptied node itself is still copied; only what is below it is skipped.
    if (from == emptied) continue;
    // Each copy is appended to its parent's copy as it is pushed, so siblings keep their order
    // even though the stack pops them last first.
    for (const auto& child : from->children) stack.emplace_back(child.get(), &to->Append(copy(*child)));
  }
  return top;
}

std::wstring InnerHtml(const HtmlNode& node) {
  std::wstring out;
  Write(out, node);
  return out;
}

}  // namespace albrix
