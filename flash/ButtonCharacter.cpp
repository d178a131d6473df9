#include "flash/ButtonCharacter.h"

#include <new>

namespace swf {

ButtonCharacter::~ButtonCharacter() {
  while (records) {
    ButtonRecord* r = records;
    records = r->next;
    delete r;
  }
  while (conditions) {
    ButtonCondition* c = conditions;
    conditions = c->next;
    delete c;
  }
}

void ButtonCharacter::addRecord(std::unique_ptr<ButtonRecord> record) {
  ButtonRecord* r = record.release();
  r->next = nullptr;
  if (lastRecord)
    lastRecord->next = r;
  else
    records = r;
  lastRecord = r;
}

void ButtonCharacter::addAction(std::unique_ptr<ActionRecord> record) {
  pendingActions.append(std::move(record));
}

bool ButtonCharacter::addCondition(int flags) {
  ButtonCondition* c = new (std::nothrow) ButtonCondition;
  if (!c) return false;
  c->flags = flags;
  c->actions = pendingActions.release();
  c->next = conditions;
  conditions = c;
  return true;
}

void ButtonCharacter::setStateSound(Character* sound, int index) {
  if (index >= 0 && index < kStateSounds) stateSounds[index] = sound;
}

}  // namespace swf
