// What the DXF library needs from outside the core: message boxes, the
// online download report, the draw view's colour by line type, the browser's
// catalog path text, resource string formats, reading a part's drawing into a
// view's draw data, folder creation, the wait cursor, whether the browser
// runs inside an embedding host, and the code page of the process's texts.
// The platform fills the record when the library loads (the Windows build
// binds the application layer); tests replace members to watch or steer the
// calls.
#pragma once

#include <cstdint>

namespace krdxf {

struct DxfHost {
  // Message box `id` (caption 10, stop icon, no owner) with one text argument.
  void (*message)(int id, const char* arg) = nullptr;
  // Reports the output of the current part to the online service.
  void (*report_output)() = nullptr;
  // The program colour the draw view shows element `index` in.
  int (*colour_for_line_type)(int index, int lineType, int colour) = nullptr;
  // The catalog path of the selected item up to its maker joined by `sep`
  // into buf (size bytes); > 0 when a title was written.
  int (*maker_parts_name)(char* buf, int size, const char* sep) = nullptr;
  // Resource string `id` used as a format with one text argument, into buf.
  void (*format_text)(char* buf, int size, int id, const char* arg) = nullptr;
  // Reads every view of parts row `row` of the current part, turned by
  // `angle` degrees and mirrored by `mirror`, into new draw data keyed by
  // `view` (a draw view's identifier).
  void (*read_row)(uint64_t view, int row, double angle, int mirror) = nullptr;
  // Creates one folder (a path ending in a backslash); true when it exists.
  bool (*make_folder)(const char* path) = nullptr;
  // Shows the wait cursor (true) or the arrow (false).
  void (*wait_cursor)(bool wait) = nullptr;
  // Non-zero when the browser runs inside an embedding host.
  int (*embedding_host)() = nullptr;
  // The multibyte code page of the process's texts (932, 936; 0 when none
  // is set), which the core set.
  int (*code_page)() = nullptr;
};

// The host of the process, filled by the platform on first use.
DxfHost& Host();
// The platform's own host record.
DxfHost PlatformHost();

}  // namespace krdxf
