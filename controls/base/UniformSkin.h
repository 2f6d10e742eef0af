#pragma once
// The skin shared by the Uniform instances of a control class on this thread (module data of
// each library: one copy per library and thread). It is counted by instances and released
// with the last one; replacing it hands the new bitmap to every member at once, so no member
// ever draws from a released bitmap.
#include <ocidl.h>

namespace albrix {

class UniformSkin {
 public:
  // An instance that uses the shared skin; told when the picture is replaced.
  class Member {
   public:
    Member(const Member&) = delete;
    Member& operator=(const Member&) = delete;
    virtual void SharedSkinReplaced(IPicture* picture) = 0;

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

  // The shared picture of this thread (not counted), nullptr while no member uses it.
  static IPicture* Picture();
  // How many members use it.
  static long Count();

  // Counts the member in; the first member to bring a picture sets it (the module takes a
  // reference of its own). Nothing when the member is in already.
  static void Join(Member& member, IPicture* firstPicture);
  // Counts the member out; the last one releases the picture. Nothing when it is not in.
  static void Leave(Member& member);
  static bool Joined(const Member& member) { return member.joined_; }

  // Puts a new picture in place, tells every member, then releases the old one.
  static void Replace(IPicture* picture);
};

}  // namespace albrix
