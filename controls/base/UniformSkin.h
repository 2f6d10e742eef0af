#pragma once
// The skins shared by the Uniform instances of a control class on this thread (module data
// of each library: one copy per library and thread): up to two pictures (slots, such as a
// scroll-bar skin and a check-box strip) and one use count. They are counted by instances
// and released with the last one; replacing a picture hands it to every member at once,
// before the old one is released, so no member ever draws from a released bitmap.
#include <ocidl.h>

namespace albrix {

class UniformSkin {
 public:
  static constexpr int kSlots = 2;

  // An instance that uses the shared skins; told when a picture is replaced.
  class Member {
   public:
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    // A member of one picture hears of slot 0 only.
    virtual void SharedSkinReplaced(IPicture* /*picture*/) {}
    virtual void SharedSkinReplaced(int slot, IPicture* picture) {
      if (slot == 0) SharedSkinReplaced(picture);
    }

   protected:
    Member() = default;
    ~Member() = default;

   private:
    friend class UniformSkin;
    Member* next_ = nullptr;
    Member* previous_ = nullptr;
    bool joined_ = false;
  };

  UniformSkin() = delete;

  // The shared picture of a slot on this thread (not counted), nullptr while no member uses it.
  static IPicture* Picture(int slot = 0);
  // How many members use them.
  static long Count();

  // Counts the member in; for each slot, the first member to bring a picture sets it (the
  // module takes a reference of its own). Nothing when the member is in already.
  static void Join(Member& member, IPicture* firstPicture, IPicture* secondPicture = nullptr);
  // Counts the member out; the last one releases the pictures. Nothing when it is not in.
  static void Leave(Member& member);
  static bool Joined(const Member& member) { return member.joined_; }

  // Puts a new picture in a slot, tells every member, then releases the old one.
  static void Replace(IPicture* picture, int slot = 0);
};

}  // namespace albrix
