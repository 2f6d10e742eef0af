/*
 * Turns UTF-8 markup into the view's tree in three steps. First, libxml2 parses the bytes into its
 * own document. Next, Copy walks that document's nodes into HtmlNode elements and text, capping
 * the nesting at kMaxDepth. Last, Convert puts the result under a fresh html element and adds a
 * body when none came. ParseHtmlFragment reuses ParseHtml by wrapping the markup in a body and
 * then moving that body's children out.
 */
#include "HtmlParser.h"

#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <windows.h>

#include <vector>

#include "Utf8.h"

namespace albrix {

namespace {

// Deeper elements give their content to the element at this depth: layout and painting
// stay within the stack whatever the page nests.
constexpr std::size_t kMaxDepth = 200;

std::wstring Wide(const xmlChar* utf8) { return FromUtf8(reinterpret_cast<const char*>(utf8)); }

// Lets a unique_ptr free the libxml2 document with xmlFreeDoc.
struct FreeDoc {
  void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Doc = std::unique_ptr<xmlDoc, FreeDoc>;

Doc Read(const std::string& utf8) {
  xmlInitParser();
  // Parse broken markup anyway, stay quiet about errors, fetch nothing from the network, and take
  // the bytes as the UTF-8 passed below whatever the page declares.
  const int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                      HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT | XML_PARSE_HUGE;  // no depth limit: our copy caps it
  // An empty buffer gives no document at all; a space gives the implied one.
  const std::string& text = utf8.empty() ? std::string(" ") : utf8;
  return Doc(htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8", options));
}

// Copies only the name and the attributes. Tag and attribute names are lower-cased in ASCII, so
// Is, Attribute and selectors can compare them exactly.
std::unique_ptr<HtmlNode> Element(const xmlNode* from) {
  auto node = std::make_unique<HtmlNode>();
  node->tag = reinterpret_cast<const char*>(from->name);
  for (char& c : node->tag) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const xmlAttr* a = from->properties; a; a = a->next) {
    std::string name = reinterpret_cast<const char*>(a->name);
    for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    // Joins the value's text and entity children into one string with entities substituted;
    // libxml2 allocated it, so it is freed after conversion.
    xmlChar* value = xmlNodeListGetString(from->doc, a->children, 1);
    node->attributes.emplace_back(std::move(name), Wide(value));
    xmlFree(value);
  }
  return node;
}

void Copy(const xmlNode* first, HtmlNode& into) {
  struct Frame {
    const xmlNode* next;
    HtmlNode* target;
    std::size_t depth;
  };
  // A frame holds the next sibling to copy, the node it goes into and its depth; the frame is
  // popped when its sibling list runs out.
  std::vector<Frame> stack{{first, &into, 0}};
  while (!stack.empty()) {
    Frame& f = stack.back();
    const xmlNode* n = f.next;
    if (!n) {
      stack.pop_back();
      continue;
    }
    // The frame advances and its fields are copied before any push, since push_back may move the
    // vector and leave f dangling.
    f.next = n->next;
    HtmlNode* target = f.target;
    const std::size_t depth = f.depth;
    // Only text, CDATA and elements are copied; comments and other node kinds are left out.
    if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
      auto text = std::make_unique<HtmlNode>();
      text->text = Wide(n->content);
      // A line end right after the tag of preformatted text only sets the text apart in the markup.
      if (target->children.empty() && (target->Is("pre") || target->Is("listing") || target->Is("xmp"))) {
        if (text->text.compare(0, 2, L"\r\n") == 0)
          text->text.erase(0, 2);
        else if (!text->text.empty() && (text->text[0] == L'\n' || text->text[0] == L'\r'))
          text->text.erase(0, 1);
      }
      // Text that the trim above emptied, or that was empty from the start, adds no node.
      if (!text->text.empty()) target->Append(std::move(text));
    } else if (n->type == XML_ELEMENT_NODE) {
      // Past the cap the element itself is dropped and its children join the element at the cap.
      // Deeply nested tags lose their own styling but keep their text.
      HtmlNode* element = depth < kMaxDepth ? &target->Append(Element(n)) : target;
      stack.push_back({n->children, element, depth + 1});
    }
  }
}

std::unique_ptr<HtmlNode> Convert(const Doc& doc) {
  auto root = std::make_unique<HtmlNode>();
  root->tag = "html";
  if (doc) {
    // Only the children of libxml2's root element are copied, under the html element made here, so
    // attributes on that root are not kept.
    xmlNode* html = xmlDocGetRootElement(doc.get());
    if (html) Copy(html->children, *root);
  }
  // Find searches the whole tree, so a body found at any depth counts.
  if (!root->Find("body")) {
    auto body = std::make_unique<HtmlNode>();
    body->tag = "body";
    root->Append(std::move(body));
  }
  return root;
}

}  // namespace

std::unique_ptr<HtmlNode> ParseHtml(const std::string& utf8) { return Convert(Read(utf8)); }

std::unique_ptr<HtmlNode> ParseHtmlFragment(const std::string& utf8) {
  // The wrapping makes libxml2 repair the markup as the content of a body, whose children are then
  // moved out.
  std::unique_ptr<HtmlNode> page = ParseHtml("<html><body>" + utf8 + "</body></html>");
  HtmlNode* body = page->Find("body");
  auto fragment = std::make_unique<HtmlNode>();
  fragment->tag = "body";
  // Append sets each moved node's parent to the new fragment.
  for (auto& child : body->children) fragment->Append(std::move(child));
  return fragment;
}

}  // namespace albrix
