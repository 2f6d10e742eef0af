/*
 * Resolves a reference text against a base URL by splitting both into scheme, authority, path,
 * query and fragment, building the target's parts from one or the other, and joining them again.
 * ResolveUrl calls RemoveDotSegments and Merge for paths. Flags beside the parts keep an empty
 * query or fragment ("x?") apart from an absent one.
 */
#include "WebUrl.h"

#include <cwctype>

namespace albrix {

namespace {

struct Parts {
  std::wstring scheme, authority, path, query, fragment;
  bool hasAuthority = false, hasQuery = false, hasFragment = false;
};

// The fragment is cut off before the query, so a '?' after '#' stays in the fragment; an authority
// runs from "//" to the next '/' or the end, so "//host?q" gives authority "host" and an empty
// path.
Parts Split(const std::wstring& url) {
  Parts p;
  std::wstring rest = url;
  p.scheme = UrlScheme(url);
  if (!p.scheme.empty()) rest = rest.substr(p.scheme.size() + 1);
  std::size_t hash = rest.find(L'#');
  if (hash != std::wstring::npos) p.fragment = rest.substr(hash + 1), p.hasFragment = true, rest.resize(hash);
  std::size_t question = rest.find(L'?');
  if (question != std::wstring::npos) p.query = rest.substr(question + 1), p.hasQuery = true, rest.resize(question);
  if (rest.compare(0, 2, L"//") == 0) {
    std::size_t slash = rest.find(L'/', 2);
    if (slash == std::wstring::npos) slash = rest.size();
    p.authority = rest.substr(2, slash - 2);
    p.hasAuthority = true;
    rest = rest.substr(slash);
  }
  p.path = rest;
  return p;
}

// Section 5.2.4.
std::wstring RemoveDotSegments(std::wstring in) {
  // Each pass moves one segment from in to out, or drops one; "/../" also drops out's last
  // segment. Example: "/a/b/../c" gives out "/a", then "/a/b", then in "/c" with out "/a", and at
  // last "/a/c".
  std::wstring out;
  while (!in.empty()) {
    if (in.compare(0, 3, L"../") == 0)
      in.erase(0, 3);
    else if (in.compare(0, 2, L"./") == 0)
      in.erase(0, 2);
    else if (in.compare(0, 3, L"/./") == 0)
      in.replace(0, 3, L"/");
    else if (in == L"/.")
      in = L"/";
    else if (in.compare(0, 4, L"/../") == 0 || in == L"/..") {
      in.replace(0, in == L"/.." ? 3 : 4, L"/");
      std::size_t last = out.rfind(L'/');
      out.resize(last == std::wstring::npos ? 0 : last);
    } else if (in == L"." || in == L"..")
      in.clear();
    else {
      std::size_t next = in.find(L'/', in[0] == L'/' ? 1 : 0);
      if (next == std::wstring::npos) next = in.size();
      out += in.substr(0, next);
      in.erase(0, next);
    }
  }
  return out;
}

// Section 5.2.3.
std::wstring Merge(const Parts& base, const std::wstring& path) {
  // Example: base path "/dir/page.html" with "img.png" gives "/dir/img.png"; a base with an
  // authority and no path gives "/img.png"; a base path without '/' is replaced whole.
  if (base.hasAuthority && base.path.empty()) return L"/" + path;
  std::size_t last = base.path.rfind(L'/');
  return last == std::wstring::npos ? path : base.path.substr(0, last + 1) + path;
}

std::wstring Join(const Parts& p) {
  std::wstring out;
  if (!p.scheme.empty()) out += p.scheme + L":";
  if (p.hasAuthority) out += L"//" + p.authority;
  out += p.path;
  if (p.hasQuery) out += L"?" + p.query;
  if (p.hasFragment) out += L"#" + p.fragment;
  return out;
}

std::wstring Trim(const std::wstring& s) {
  std::size_t b = s.find_first_not_of(L" \t\r\n");
  if (b == std::wstring::npos) return {};
  return s.substr(b, s.find_last_not_of(L" \t\r\n") - b + 1);
}

}  // namespace

std::wstring UrlScheme(const std::wstring& url) {
  std::size_t colon = url.find(L':');
  if (colon == std::wstring::npos || colon == 0 || !std::iswalpha(url[0])) return {};
  std::wstring scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    wchar_t c = url[i];
    if (!(std::iswalnum(c) || c == L'+' || c == L'-' || c == L'.') || c > 127) return {};
    scheme += static_cast<wchar_t>(std::towlower(c));
  }
  return scheme;
}

std::wstring ResolveUrl(const std::wstring& baseUrl, const std::wstring& referenceText) {
  const std::wstring reference = Trim(referenceText);
  Parts r = Split(reference);
  Parts b = Split(baseUrl);
  Parts t;
  if (!r.scheme.empty()) {
    t = r;
    t.path = RemoveDotSegments(r.path);
  } else {
    if (r.hasAuthority) {
      t.authority = r.authority, t.hasAuthority = true;
      t.path = RemoveDotSegments(r.path);
      t.query = r.query, t.hasQuery = r.hasQuery;
    } else {
      if (r.path.empty()) {
        t.path = b.path;
        t.query = r.hasQuery ? r.query : b.query;
        t.hasQuery = r.hasQuery || b.hasQuery;
      } else {
        t.path = RemoveDotSegments(r.path[0] == L'/' ? r.path : Merge(b, r.path));
        t.query = r.query, t.hasQuery = r.hasQuery;
      }
      t.authority = b.authority, t.hasAuthority = b.hasAuthority;
    }
    t.scheme = b.scheme;
  }
  // The fragment always comes from the reference, never from the base.
  t.fragment = r.fragment, t.hasFragment = r.hasFragment;
  return Join(t);
}

}  // namespace albrix
