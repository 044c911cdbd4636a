// The choice of the message line's text.
#include "view_message.h"

#include "bxrbase/facade.h"
#include "core_api.h"
#include "layer_utils.h"
#include "online_session.h"

namespace krdraw {
namespace {
constexpr int kTextSize = 1024;
}

bool ServiceLinkShown(std::string* caption, std::string* url) {
  const char* text = bxrGetOnLineMsgText();
  const char* link = bxrGetOnLineMsgURL();
  if (!text || !link || bxrIsStrNullSpace(text) || bxrIsStrNullSpace(link)) return false;
  // Only a web page is shown as a link, since a click opens it with the shell.
  if (!krlayer::IsWebAddress(link)) return false;
  if (caption) {
    char cut[kTextSize];
    bxr_strncpy(cut, text, sizeof cut);
    *caption = cut;
  }
  if (url) *url = link;
  return true;
}

ViewMessage ChooseViewMessage(const char* text) {
  ViewMessage m;
  if (text && !bxrIsStrNullSpace(text)) {
    m.kind = ViewMessage::kGiven;
    m.text = text;
    return m;
  }
  const int count = bxrgGetCurrentDataPrgMsgCount();
  char buffer[kTextSize] = {};
  if (count > 0 && bxrgGetCurrentDataPrgMsg(count - 1, buffer, sizeof buffer) != 0) {
    m.kind = ViewMessage::kProgram;
    m.text = buffer;
    m.colour = bxrgGetCurrentDataPrgMsgColor(count - 1);
    return m;
  }
  if (ServiceLinkShown(&m.text, nullptr)) m.kind = ViewMessage::kLink;
  return m;
}

}  // namespace krdraw
