# The headers of features/calendar that other feature areas may include (the layer check
# in cmake/check_layers.cmake reads this list); paths relative to this folder.
set(public_headers
  calendar_screen_state.h
  tone_dot.h
)
