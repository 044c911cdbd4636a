// The parts command's working record: cleared once at the start of the
// command; the drag registration hands the host the whole record with its
// size. The input-event record is one of its fields, so the handlers and
// the drag callback see the last event.
#pragma once

#include <cstdint>

#include "hvhost_records.h"

namespace hvparts {

struct PlacementContext {
  int32_t mode;             // 1 append, 2 preview
  int32_t download_logged;  // 1 after the first appended part since the panel opened
  hvhost::HostEventRecord event;
  void* panel;
  void* panel_frame;
  int16_t view_toggles[8];
  int16_t angle_on, scale_on;
  int16_t x_mirror, y_mirror;
  int16_t current_color, current_line_type, current_width;
  int16_t base_line;
  int16_t change_mode;
  hvhost::Element picked_part;
  int16_t model_number_text;
  int32_t text_pending;
  int16_t group;
  int32_t mark_list;
  int16_t drag, layer_toggle;
  double layer_scale;
  uint16_t base_line_step;
  hvhost::Element base_line_element;
  double pass_x, pass_y;
  double place_x, place_y;
  double scale;
  double angle;
  double matrix[6];
  int32_t matrix_word;
  uint16_t layer;
  uint16_t color;
  uint8_t line_type;
  uint8_t line_width;
  char model_name[64];
};

}  // namespace hvparts
