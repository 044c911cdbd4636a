// What the 3D library asks of the program around it, beyond the core: message
// boxes, the browser's measurement area and 3D view, the reading of a view's
// 3D program, the download of a ready-made 3D file and the save dialog. The
// Windows build fills the record with the layer's and the browser's
// functions; native tests put their own. Every member may stay null: a null
// box shows nothing, a null query answers 0.
#pragma once

#include <cstdint>

namespace kr3d {

struct Sink {
  // A message box with the error icon and no owner.
  void (*message_box)(const char* text, const char* caption) = nullptr;
  // The layer's box with the last system error.
  void (*error_box)(const char* caption) = nullptr;

  // The browser's message area of the current draw view.
  void (*print_radius)(double radius) = nullptr;
  void (*print_distance)(double dx, double dy, double dz, double distance) = nullptr;
  void (*clear_distance)() = nullptr;

  // 1 when the selected catalog record carries the 3D-parametric flag.
  int (*is_3d_parametric)() = nullptr;
  // Makes view 0 .. 7 of the current part current again.
  void (*restore_draw_view)(int view) = nullptr;
  // Reads and runs the drawing program of row and view (with the current
  // section key) into new draw data of that ID.
  void (*read_program)(uint64_t draw_id, int row, int view) = nullptr;
  // Downloads the part's 3D file into a temporary file; its path into path
  // (size bytes); positive on success.
  int (*fetch_3d_file)(const char* base, const char* extension, char* path, int size) = nullptr;
  // The save dialog: extension list, path in and out (size bytes), extra
  // flags; the chosen path's length, 0 when cancelled.
  int (*save_dialog)(void* owner, const char* extensions, char* path, int size,
                     unsigned flags) = nullptr;
};

// The record of this process.
Sink& CurrentSink();

// Shorthands that check the member.
void ShowMessage(const char* text, const char* caption);
void ShowErrorBox(const char* caption);

}  // namespace kr3d
