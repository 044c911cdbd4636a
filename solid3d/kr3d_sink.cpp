// The process's sink record and its checked shorthands.
#include "kr3d_sink.h"

namespace kr3d {

Sink& CurrentSink() {
  static Sink sink;
  return sink;
}

void ShowMessage(const char* text, const char* caption) {
  if (CurrentSink().message_box) CurrentSink().message_box(text ? text : "", caption);
}

void ShowErrorBox(const char* caption) {
  if (CurrentSink().error_box) CurrentSink().error_box(caption);
}

}  // namespace kr3d
