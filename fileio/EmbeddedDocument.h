#pragma once
// The project document compiled into the executable: its text exactly as
// the writer produced it, followed by one zero byte, in read-only memory.

// Address of the block, for MemoryFileSystem::Open.
const void* EmbeddedDocument();
// Length of the text, without the zero byte.
int EmbeddedDocumentLength();
