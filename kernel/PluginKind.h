#pragma once
// The category number each class reports from Kind.
enum PluginKind {
  KindObject = 1,
  KindRenderer = 2,
  KindMusic = 3,
  KindTexture = 4,
  KindFileSystem = 5,
  KindFileFormat = 6,
  KindChannel = 8,
  KindParameter = 9,
  KindResource = 10,
  KindCamera = 11,
};
