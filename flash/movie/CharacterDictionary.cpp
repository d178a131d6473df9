/*
 * Keeps a level's characters in a list that only grows at the front. Lookups scan from the newest,
 * so the latest definition of an id wins. Bitmap lookups also check the type before casting.
 */
#include "flash/movie/CharacterDictionary.h"

#include <new>

#include "flash/movie/BitmapCharacter.h"

namespace swf {

void CharacterDictionary::addCharacter(Character* character) {
  if (!character) return;
  Node* node = new (std::nothrow) Node{character, head};
  if (!node) {
    // Destroyed here so that a character whose node could not be allocated is still freed.
    delete character;
    return;
  }
  head = node;
}

Character* CharacterDictionary::findCharacter(int id) const {
  for (Node* n = head; n; n = n->next)
    if (n->character->getId() == id) return n->character;
  return nullptr;
}

BitmapImage* CharacterDictionary::findBitmap(int id) const {
  Character* c = findCharacter(id);
  return c && c->getType() == kBitmapType ? static_cast<BitmapCharacter*>(c) : nullptr;
}

void CharacterDictionary::nameCharacter(int id, const char* text) {
  if (Character* c = findCharacter(id)) c->setName(text);
}

void CharacterDictionary::destroyAll() {
  while (head) {
    Node* n = head;
    head = n->next;
    delete n->character;
    delete n;
  }
}

}  // namespace swf
