#pragma once
// The core's one container: a growable array of object pointers, each with
// an optional name. It never removes anything; items are not owned.
//
// m_iCapacity follows the logical growth rules exactly (+10 slots for a named
// add, +1 for an unnamed one, whenever an add would leave no empty slot).
// The storage beneath grows geometrically, since nothing can observe it;
// its first slots lie in the list object itself, so a short list (a
// channel's keys, a node's children) costs no allocation beyond the object.
// Unnamed adds all share one "-Unnamed-" text rather than a copy each.
class NamedList {
 public:
  explicit NamedList(const char* name);
  ~NamedList();
  NamedList(const NamedList&) = delete;
  NamedList& operator=(const NamedList&) = delete;

  void SetCapacity(int n);
  // Storage for at least n slots, so that adds up to that many do not
  // reallocate; m_iCapacity is not changed.
  void Reserve(int n);
  // The list as newly constructed with that name, keeping its storage.
  // For an owner that replaces all its items at once.
  void Reset(const char* name);
  int AddNamed(void* item, const char* name);
  int AddUnnamed(void* item);
  int Count() const;
  void* GetNth(int n) const;
  void* GetNthClamped(int n) const;
  void* FindByName(const char* name) const;

  template <class T> T* Nth(int n) const { return static_cast<T*>(GetNth(n)); }
  template <class T> T* NthClamped(int n) const { return static_cast<T*>(GetNthClamped(n)); }

  char m_szName[64];
  char** m_ppszItemNames;
  void** m_ppItems;
  int m_iCount;
  int m_iCapacity;

 private:
  int Add(void* item, const char* name, int growth);
  void Grow(int storage);
  void ReleaseName(int slot);
  void ReleaseArrays();
  static constexpr int kInlineSlots = 8;
  int m_iStorage;   // slots actually allocated, >= m_iCapacity
  int m_iItems;     // non-null items stored
  char* m_InlineNames[kInlineSlots];
  void* m_InlineItems[kInlineSlots];
};
