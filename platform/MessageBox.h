#pragma once
// Message boxes without an owner window.

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageAnswer { Ok, Yes, No };

// Shows the box and waits for the answer. When no display can show it, the
// caption and text go to standard error and the answer is Ok (No for a
// Yes/No question).
MessageAnswer PlatformMessageBox(const char* text, const char* caption, MessageButtons buttons,
                                 MessageIcon icon);

// Tests answer boxes themselves: while a hook is set, it gets every box
// instead of the screen.
using MessageBoxHook = MessageAnswer (*)(const char* text, const char* caption,
                                         MessageButtons buttons, MessageIcon icon);
void SetMessageBoxHook(MessageBoxHook hook);
