#include "kernel/NamedList.h"

#include <cstring>

#include "kernel/Text.h"

NamedList::NamedList(const char* name)
    : m_ppszItemNames(new char*[1]()), m_ppItems(new void*[1]()), m_iCount(0),
      m_iCapacity(1), m_iStorage(1), m_iItems(0) {
  CopyText(m_szName, sizeof m_szName, name);
}

NamedList::~NamedList() {
  for (int i = 0; i < m_iStorage; ++i) delete[] m_ppszItemNames[i];
  delete[] m_ppszItemNames;
  delete[] m_ppItems;
}

void NamedList::SetCapacity(int n) {
  if (n > m_iStorage) {
    int storage = m_iStorage * 2 > n ? m_iStorage * 2 : n;
    char** names = new char*[storage]();
    void** items = new void*[storage]();
    // Every item lies within the first m_iCount slots; the rest are empty.
    int keep = m_iCount < m_iStorage ? m_iCount : m_iStorage;
    std::memcpy(names, m_ppszItemNames, sizeof(char*) * keep);
    std::memcpy(items, m_ppItems, sizeof(void*) * keep);
    for (int i = keep; i < m_iStorage; ++i) delete[] m_ppszItemNames[i];
    delete[] m_ppszItemNames;
    delete[] m_ppItems;
    m_ppszItemNames = names;
    m_ppItems = items;
    m_iStorage = storage;
  }
  m_iCapacity = n;
}

int NamedList::Add(void* item, const char* name, int growth) {
  if (m_iCount >= m_iCapacity - 1) SetCapacity(m_iCapacity + growth);
  int slot = -1;
  for (int i = 0; i < m_iCapacity; ++i) {
    if (m_ppItems[i] == nullptr) {
      slot = i;
      break;
    }
  }
  if (slot < 0) return -1;
  delete[] m_ppszItemNames[slot];
  m_ppszItemNames[slot] = DuplicateText(name);
  m_ppItems[slot] = item;
  if (item) ++m_iItems;
  return ++m_iCount;
}

int NamedList::AddNamed(void* item, const char* name) { return Add(item, name, 10); }

int NamedList::AddUnnamed(void* item) { return Add(item, "-Unnamed-", 1); }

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

void* NamedList::GetNthClamped(int n) const {
  if (m_iItems == 0) return nullptr;
  if (n < 0) n = 0;
  if (n >= m_iItems) n = m_iItems - 1;
  return GetNth(n);
}

void* NamedList::FindByName(const char* name) const {
  if (!name) return nullptr;
  for (int i = 0; i < m_iCapacity; ++i) {
    if (m_ppItems[i] && EqualsIgnoreCase(m_ppszItemNames[i], name)) return m_ppItems[i];
  }
  return nullptr;
}
