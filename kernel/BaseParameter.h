/*
 * Declares the parameter types and a setting that holds an integer for type 2 or a text for types
 * 1, 3 and 4.
 */
#pragma once
#include "kernel/BasePlugin.h"

enum ParameterType {
  ParamNone = 0,
  ParamResourceName = 1,
  ParamInteger = 2,
  ParamText = 3,
  ParamString = 4,
};

// One typed, named, non-animated setting of an object.
class BaseParameter : public BasePlugin {
 public:
  explicit BaseParameter(const char* name);
  BaseParameter(const char* name, int type, int value);
  BaseParameter(const char* name, int type, const char* text);

  ClassCode ClassId() override;
  int Kind() override;
  bool Load(Kernel* kernel, FileIO* io) override;
  bool Save(Kernel* kernel, FileIO* io) override;
  BasePlugin* Create(const char* name) override;

  // The text of types 1, 3 and 4, or null.
  const char* Text() const { return m_pData; }
  bool HasText() const { return m_iType == ParamResourceName || m_iType == ParamText || m_iType == ParamString; }

  int m_iType;
  // Owned text; Load frees the previous one with delete[] before storing the new one.
  char* m_pData;
  int m_iValue;
};
