/*
 * Owns characters in a list with the newest at the head, and destroyAll deletes each one.
 * findCharacter returns the first match, so with duplicate ids the character added last wins.
 */
#include "flash/CharacterDictionary.h"

#include <new>

namespace swf {

void CharacterDictionary::addCharacter(Character* character) {
  if (!character) return;
  Node* node = new (std::nothrow) Node{character, head};
  // When no node can be made, the character is deleted so it does not leak, and the caller is not
  // told.
  if (!node) {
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

void CharacterDictionary::nameCharacter(int id, const char* text) {
  // An unknown id is ignored.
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
