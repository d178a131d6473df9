/*
 * Answers message boxes without a display by writing "caption: text" to standard error, with null
 * strings printed as empty, and returning the default answer for the button set.
 */
#include "platform/null/NullDisplay.h"

#include <cstdio>

MessageAnswer MessageToStandardError(const char* text, const char* caption,
                                     MessageButtons buttons) {
  std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text ? text : "");
  return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
}

MessageAnswer NullDisplay::ShowMessage(const char* text, const char* caption,
                                       MessageButtons buttons, MessageIcon) {
  return MessageToStandardError(text, caption, buttons);
}
