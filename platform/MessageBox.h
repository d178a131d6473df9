#pragma once
// The kinds of message box a display can show (DisplayPlatform::ShowMessage).

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Error, Warning, Information, Question };
enum class MessageAnswer { Ok, Yes, No };
