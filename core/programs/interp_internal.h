// Inside the drawing program interpreter: the handlers the run loop hands
// commands to, the settings of variable and condition commands, the merge
// of draw data, and the work bounds of one run.
//
// Programs come from data files, so the work of one run is bounded: every
// executed command, every pass of a copy or loop, every copied or looped
// element counts as one step, and every element the run appends counts
// against an element budget. A run that reaches either bound goes on to the
// end of the program without executing anything more, so it returns
// promptly with the elements made so far. Runs nested through set commands
// share the budget of the outermost run and nest at most a few deep.
#pragma once

#include <cstdint>

#include "programs/prg_internal.h"

namespace bxr {

// Replaces the limits (tests and fuzzing); null restores the defaults.
void set_run_limits(const RunLimits* limits);
const RunLimits& run_limits();

// Takes one step of the running budget; false once the budget is spent.
bool run_step();
// Takes one element of the budget; false (and nothing may be appended) once
// it is spent.
bool run_element();
// Depth of the runs in progress (0 outside a run).
int run_depth();
// True once the running budget (steps or elements) is spent.
bool run_exhausted();

// Applies one setting text "name=expression" (program variable, or "$name"
// for a variable of the part) against the draw data's current data.
void apply_setting(DrawData* dd, const char* text);
// The condition command at index: applies its true or false settings and
// returns its true or false goto.
int exec_condition(DrawData* dd, int index);

// Handlers of the multi-element commands; each returns the command's goto.
int exec_rect(DrawData* dd, int index);
int exec_copy(DrawData* dd, int index);
int exec_loop(DrawData* dd, int index);
int exec_setcmd(DrawData* dd, int index);

// Draws a rectangle (types 6 and 7) from its evaluated data with the given
// attributes and program row.
void draw_rect(const bxrRectData& r, const EleAttr& attr, int prgRow, EleData* store);

}  // namespace bxr

// ---- Merge of draw data ------------------------------------------------------
// Appends every line, point, circle, arc, ellipse and elliptic arc of the
// source to the destination, placed by the source store's placement and
// then by the destination's. attr holds overrides: colour and line type
// (-1: keep), common attribute code (0: keep; an element without one takes
// the source's stamp); null keeps everything. 1, or 0 when a draw data or
// store is missing or the source is unbuilt or empty.
int bxrMergeDrawData(DrawData* source, DrawData* dest, const EleAttr* attr);
// Widens extents (max x, max y, min x, min y) by every element of the store
// as its placement puts it; the caller initialises the record. 1, or 0 for
// a null argument or an unbuilt or empty store.
int bxrGetPlacedDrawLimit(EleData* store, double* extents);
