/*
 * Keeps, for each thread, two picture slots, a doubly linked list of members threaded through the
 * members themselves, and a count. Join links a member at the head and fills empty slots, and
 * Leave unlinks it and releases the pictures when the count reaches zero. Replace swaps a slot's
 * picture and walks the list to tell each member before the old picture is released.
 */
#include "UniformSkin.h"

namespace albrix {
namespace {

// Plain pointers and a count: a thread may end after the library is gone, so nothing here
// may need a destructor at thread end. The last member releases the pictures.
struct Shared {
  IPicture* pictures[UniformSkin::kSlots];
  UniformSkin::Member* first;
  long count;
};

thread_local Shared shared{{nullptr, nullptr}, nullptr, 0};

bool ValidSlot(int slot) { return slot >= 0 && slot < UniformSkin::kSlots; }

void Put(int slot, IPicture* picture) {
  // AddRef comes before Release, so putting a slot's own picture back does not free it.
  if (picture) picture->AddRef();
  IPicture* old = shared.pictures[slot];
  shared.pictures[slot] = picture;
  if (old) old->Release();
}

}  // namespace

IPicture* UniformSkin::Picture(int slot) { return ValidSlot(slot) ? shared.pictures[slot] : nullptr; }

long UniformSkin::Count() { return shared.count; }

void UniformSkin::Join(Member& member, IPicture* firstPicture, IPicture* secondPicture) {
  if (member.joined_) return;
  IPicture* const pictures[kSlots] = {firstPicture, secondPicture};
  for (int slot = 0; slot < kSlots; ++slot)
    if ((shared.count == 0 || !shared.pictures[slot]) && pictures[slot]) Put(slot, pictures[slot]);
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
  // The pictures are released only when the last member leaves.
  if (--shared.count == 0)
    for (int slot = 0; slot < kSlots; ++slot) Put(slot, nullptr);
}

void UniformSkin::Replace(IPicture* picture, int slot) {
  // Setting the same picture again returns at once and tells no member.
  if (!ValidSlot(slot) || picture == shared.pictures[slot]) return;
  if (picture) picture->AddRef();
  IPicture* old = shared.pictures[slot];
  shared.pictures[slot] = picture;
  // Members are told while both the new and the old picture are still referenced.
  for (Member* member = shared.first; member; member = member->next_) member->SharedSkinReplaced(slot, picture);
  if (old) old->Release();
}

}  // namespace albrix
