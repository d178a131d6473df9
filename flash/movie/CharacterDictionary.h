#pragma once
#include "flash/movie/Character.h"
#include "flash/raster/BitmapImage.h"

namespace swf {

// The characters of one movie level, newest first; owns them. A second
// definition with an id in use hides the first; both stay owned. Shapes
// find the bitmaps of their fills in it.
class CharacterDictionary : public BitmapLookup {
 public:
  CharacterDictionary() = default;
  virtual ~CharacterDictionary() { destroyAll(); }
  CharacterDictionary(const CharacterDictionary&) = delete;
  CharacterDictionary& operator=(const CharacterDictionary&) = delete;

  // Takes ownership; destroys the character when no node can be made.
  void addCharacter(Character* character);
  Character* findCharacter(int id) const;
  BitmapImage* findBitmap(int id) const override;
  void nameCharacter(int id, const char* text);
  // Newest first, so that later characters never outlive those they use.
  void destroyAll();
  // Visits every character, newest first.
  template <typename Visit>
  void forEachCharacter(Visit&& visit) const {
    for (const Node* n = head; n; n = n->next) visit(n->character);
  }

 private:
  struct Node {
    Character* character;
    Node* next;
  };
  Node* head = nullptr;
};

}  // namespace swf
