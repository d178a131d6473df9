#pragma once
// Documents written by tests and tools list only what they set.
class BasePlugin;
class Kernel;

// Drops from a node and its subtree the channels equal (range, group and
// every key) to those of its class prototype; the root, a plain node, keeps
// all of its own.
void DropDefaultChannels(Kernel* kernel, BasePlugin* node);
