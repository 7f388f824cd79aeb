#pragma once

// The drawing library (cairo), taken from the system when the first route
// sheet is drawn rather than when the tool starts: only `plot` draws, and
// loading cairo's fifteen libraries cost every other command about 1.5 ms,
// a sixth of compiling the built-in route. The calls keep cairo's own types.

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

namespace scenario {

// The cairo calls the route sheet makes, by their names without "cairo_".
#define SCENARIO_CAIRO_CALLS(X)    \
  X(append_path)                   \
  X(arc)                           \
  X(clip)                          \
  X(close_path)                    \
  X(copy_path)                     \
  X(create)                        \
  X(destroy)                       \
  X(fill)                          \
  X(fill_preserve)                 \
  X(image_surface_create)          \
  X(line_to)                       \
  X(move_to)                       \
  X(new_path)                      \
  X(path_destroy)                  \
  X(pdf_surface_create_for_stream) \
  X(rectangle)                     \
  X(restore)                       \
  X(save)                          \
  X(scale)                         \
  X(select_font_face)              \
  X(set_dash)                      \
  X(set_font_size)                 \
  X(set_line_cap)                  \
  X(set_line_join)                 \
  X(set_line_width)                \
  X(set_source_rgba)               \
  X(show_text)                     \
  X(status)                        \
  X(status_to_string)              \
  X(stroke)                        \
  X(surface_destroy)               \
  X(surface_finish)                \
  X(surface_status)                \
  X(surface_write_to_png_stream)   \
  X(svg_surface_create_for_stream) \
  X(svg_surface_set_document_unit) \
  X(text_extents)                  \
  X(text_path)

struct CairoLibrary {
#define SCENARIO_CAIRO_MEMBER(name) decltype(&::cairo_##name) name = nullptr;
  SCENARIO_CAIRO_CALLS(SCENARIO_CAIRO_MEMBER)
#undef SCENARIO_CAIRO_MEMBER
};

// The library's calls, loaded on first use. Throws std::runtime_error saying
// why when the system has no cairo, or one without a call the sheet needs.
const CairoLibrary& cairo();

}  // namespace scenario
