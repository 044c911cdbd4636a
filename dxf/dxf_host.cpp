#include "dxf_host.h"

#include "kr_port.h"

namespace krdxf {
namespace {

// Neutral answers for members the platform left empty, so callers never test.
void no_message(int, const char*) {}
void no_report() {}
int colour_as_is(int, int, int colour) { return colour; }
int no_catalog_path(char* buf, int size, const char*) {
  if (buf && size > 0) buf[0] = '\0';
  return 0;
}
void no_text(char* buf, int size, int, const char*) {
  if (buf && size > 0) buf[0] = '\0';
}
void no_read(uint64_t, int, double, int) {}
bool no_folder(const char*) { return false; }
void no_cursor(bool) {}
int no_embedding_host() { return 0; }

DxfHost complete(DxfHost h) {
  if (!h.message) h.message = no_message;
  if (!h.report_output) h.report_output = no_report;
  if (!h.colour_for_line_type) h.colour_for_line_type = colour_as_is;
  if (!h.maker_parts_name) h.maker_parts_name = no_catalog_path;
  if (!h.format_text) h.format_text = no_text;
  if (!h.read_row) h.read_row = no_read;
  if (!h.make_folder) h.make_folder = no_folder;
  if (!h.wait_cursor) h.wait_cursor = no_cursor;
  if (!h.embedding_host) h.embedding_host = no_embedding_host;
  // Where the library shares the core's portability layer, its code page.
  if (!h.code_page) h.code_page = kr_get_mbcp;
  return h;
}

}  // namespace

DxfHost& Host() {
  static DxfHost host = complete(PlatformHost());
  return host;
}

}  // namespace krdxf
