#include "UniformSkin.h"

namespace albrix {
namespace {

// Plain pointers and a count: a thread may end after the library is gone, so nothing here
// may need a destructor at thread end. The last member releases the picture.
struct Shared {
  IPicture* picture;
  UniformSkin::Member* first;
  long count;
};

thread_local Shared shared{nullptr, nullptr, 0};

}  // namespace

IPicture* UniformSkin::Picture() { return shared.picture; }

long UniformSkin::Count() { return shared.count; }

void UniformSkin::Join(Member& member, IPicture* firstPicture) {
  if (member.joined_) return;
  if ((shared.count == 0 || !shared.picture) && firstPicture) {
    firstPicture->AddRef();
    if (shared.picture) shared.picture->Release();
    shared.picture = firstPicture;
  }
  member.joined_ = true;
  member.previous_ = nullptr;
  member.next_ = shared.first;
  if (shared.first) shared.first->previous_ = &member;
  shared.first = &member;
  ++shared.count;
}

void UniformSkin::Leave(Member& member) {
  if (!member.joined_) return;
  if (member.previous_)
    member.previous_->next_ = member.next_;
  else
    shared.first = member.next_;
  if (member.next_) member.next_->previous_ = member.previous_;
  member.next_ = member.previous_ = nullptr;
  member.joined_ = false;
  if (--shared.count == 0 && shared.picture) {
    IPicture* last = shared.picture;
    shared.picture = nullptr;
    last->Release();
  }
}

void UniformSkin::Replace(IPicture* picture) {
  if (picture == shared.picture) return;
  if (picture) picture->AddRef();
  IPicture* old = shared.picture;
  shared.picture = picture;
  for (Member* member = shared.first; member; member = member->next_) member->SharedSkinReplaced(picture);
  if (old) old->Release();
}

}  // namespace albrix
