#pragma once
// How a plane, and a tunnel after it, takes its texture object from the
// resource its "Plane Texture" parameter names.
class BaseTexture;
class Kernel;

// Replaces *texture (deinitialised and released) by a new texture object
// made for the resource name, loaded from that resource and brought up to
// date. False when there is no texture class for the name (then *texture
// is null) or no resource of that name (then the new object stays
// unloaded). Only objects of texture kind are accepted: for a name such as
// "song.mp3" the kernel falls back to the music class.
bool ReplacePlaneTexture(Kernel* kernel, const char* resourceName, BaseTexture** texture);
