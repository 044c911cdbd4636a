// What the message line under a draw view shows: a given text, else the
// data program's last message in its colour, else the online service's
// message link, else nothing.
#pragma once

#include <string>

namespace krdraw {

struct ViewMessage {
  enum Kind { kNone, kGiven, kProgram, kLink } kind = kNone;
  std::string text;
  int colour = 0;  // colour number of a program message
};

ViewMessage ChooseViewMessage(const char* text);

// The service's message link, when it is to be shown and opened: a caption
// and an http:// or https:// address.
bool ServiceLinkShown(std::string* caption, std::string* url);

}  // namespace krdraw
