// Message boxes over SDL, without an owner window.
#include "platform/null/NullDisplay.h"
#include "platform/sdl/SdlDisplay.h"

namespace {
// Question has no SDL icon of its own, so it shows the information icon; None sets no icon flag.
Uint32 IconFlags(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Information:
    case MessageIcon::Question: return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::None: break;
  }
  return 0;
}
}  // namespace

MessageAnswer SdlDisplayPlatform::ShowMessage(const char* text, const char* caption,
                                              MessageButtons buttons, MessageIcon icon) {
  // The single OK button answers both Return and Escape.
  SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
       static_cast<int>(MessageAnswer::Ok), "OK"}};
  // Return picks Yes and Escape picks No. Button ids are the MessageAnswer values, so the pressed
  // id casts straight back to an answer.
  SDL_MessageBoxButtonData yesNo[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, static_cast<int>(MessageAnswer::Yes), "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, static_cast<int>(MessageAnswer::No), "No"}};
  // Any button set other than YesNo shows the single OK box.
  const bool isYesNo = buttons == MessageButtons::YesNo;
  SDL_MessageBoxData data = {};
  data.flags = IconFlags(icon);
  data.title = caption;
  data.message = text;
  data.numbuttons = isYesNo ? 2 : 1;
  data.buttons = isYesNo ? yesNo : ok;
  int pressed = -1;
  // If SDL cannot show the box, or it closes without a button press (pressed stays -1), the
  // message goes to standard error instead.
  if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0)
    return MessageToStandardError(text, caption, buttons);
  return static_cast<MessageAnswer>(pressed);
}
