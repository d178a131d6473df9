#pragma once
class Kernel;

// Registers the built-in plug-in classes, in the player's fixed order.
void RegisterStaticClasses(Kernel* kernel);
