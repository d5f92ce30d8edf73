# The headers of features/games that other feature areas may include (the layer check
# in cmake/check_layers.cmake reads this list); paths relative to this folder.
set(public_headers
  game_catalog.h
)
