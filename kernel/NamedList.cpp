/*
 * Implements the list as parallel name and item arrays that start in the object's inline slots and
 * move to the heap as Grow enlarges them. Add fills the first empty slot below m_iCapacity.
 * m_iCount counts every add and m_iItems only the non-null ones, and lookups skip scanning while
 * the two agree. Names are private copies, except the shared unnamed text, which is never freed.
 */
#include "kernel/NamedList.h"

#include <cstring>

#include "kernel/Text.h"

namespace {
// The name of every unnamed item; never released.
char kUnnamed[] = "-Unnamed-";
}  // namespace

NamedList::NamedList(const char* name)
    : m_ppszItemNames(m_InlineNames), m_ppItems(m_InlineItems), m_iCount(0), m_iCapacity(1),
      m_iStorage(kInlineSlots), m_iItems(0), m_InlineNames(), m_InlineItems() {
  CopyText(m_szName, sizeof m_szName, name);
}

NamedList::~NamedList() {
  for (int i = 0; i < m_iStorage; ++i) ReleaseName(i);
  ReleaseArrays();
}

void NamedList::ReleaseArrays() {
  if (m_ppszItemNames != m_InlineNames) delete[] m_ppszItemNames;
  if (m_ppItems != m_InlineItems) delete[] m_ppItems;
}

void NamedList::ReleaseName(int slot) {
  if (m_ppszItemNames[slot] != kUnnamed) delete[] m_ppszItemNames[slot];
  m_ppszItemNames[slot] = nullptr;
}

void NamedList::Grow(int storage) {
  char** names = new char*[storage]();
  void** items = new void*[storage]();
  // Every item lies within the first m_iCount slots; the rest are empty.
  int keep = m_iCount < m_iStorage ? m_iCount : m_iStorage;
  std::memcpy(names, m_ppszItemNames, sizeof(char*) * keep);
  std::memcpy(items, m_ppItems, sizeof(void*) * keep);
  // Names past the kept slots are freed before the old arrays go; the new arrays start zeroed, so
  // unused slots read as empty.
  for (int i = keep; i < m_iStorage; ++i) ReleaseName(i);
  ReleaseArrays();
  m_ppszItemNames = names;
  m_ppItems = items;
  m_iStorage = storage;
}

void NamedList::SetCapacity(int n) {
  // From storage 8, a capacity of 11 gives storage 16; from 16, a capacity of 40 gives 40, since
  // doubling falls short.
  if (n > m_iStorage) Grow(m_iStorage * 2 > n ? m_iStorage * 2 : n);
  m_iCapacity = n;
}

void NamedList::Reserve(int n) {
  if (n > m_iStorage) Grow(n);
}

void NamedList::Reset(const char* name) {
  for (int i = 0; i < m_iStorage; ++i) {
    ReleaseName(i);
    m_ppItems[i] = nullptr;
  }
  m_iCount = 0;
  m_iCapacity = 1;
  m_iItems = 0;
  CopyText(m_szName, sizeof m_szName, name);
}

int NamedList::Add(void* item, const char* name, int growth) {
  // Capacity grows when an add would take the last slot: from the initial 1, a first named add
  // makes it 11 and a first unnamed add makes it 2.
  if (m_iCount >= m_iCapacity - 1) SetCapacity(m_iCapacity + growth);
  int slot = -1;
  // Without null adds the first m_iCount slots are all filled.
  const int from = m_iItems == m_iCount ? m_iCount : 0;
  for (int i = from; i < m_iCapacity; ++i) {
    if (m_ppItems[i] == nullptr) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return -1;
  // A slot left by a null add counts as empty and may still hold that add's name, so the name is
  // released before reuse.
  ReleaseName(slot);
  m_ppszItemNames[slot] = name ? DuplicateText(name) : kUnnamed;
  m_ppItems[slot] = item;
  if (item) ++m_iItems;
  // The result is the number of adds so far, null ones included, not the slot used.
  return ++m_iCount;
}

int NamedList::AddNamed(void* item, const char* name) { return Add(item, name ? name : "", 10); }

int NamedList::AddUnnamed(void* item) { return Add(item, nullptr, 1); }

int NamedList::Count() const { return m_iItems; }

void* NamedList::GetNth(int n) const {
  if (n < 0 || n >= m_iItems) return nullptr;
  // Without null adds the items fill the first slots densely.
  if (m_iItems == m_iCount) return m_ppItems[n];
  int seen = 0;
  for (int i = 0; i < m_iCount; ++i) {
    if (m_ppItems[i] && seen++ == n) return m_ppItems[i];
  }
  return nullptr;
}

// An out-of-range n snaps to the first or last item: with three items, -5 gives item 0 and 7 gives
// item 2.
void* NamedList::GetNthClamped(int n) const {
  if (m_iItems == 0) return nullptr;
  if (n < 0) n = 0;
  if (n >= m_iItems) n = m_iItems - 1;
  return GetNth(n);
}

void* NamedList::FindByName(const char* name) const {
  if (!name) return nullptr;
  // The scan runs up to the capacity rather than the count; for duplicate names the first match in
  // slot order wins.
  for (int i = 0; i < m_iCapacity; ++i) {
    if (m_ppItems[i] && EqualsIgnoreCase(m_ppszItemNames[i], name)) return m_ppItems[i];
  }
  return nullptr;
}
