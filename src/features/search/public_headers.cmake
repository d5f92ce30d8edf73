# The headers of features/search that other feature areas may include (the layer check
# in cmake/check_layers.cmake reads this list); paths relative to this folder.
set(public_headers
  command_palette.h
)
