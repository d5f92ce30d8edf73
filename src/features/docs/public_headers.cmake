# The headers of features/docs that other feature areas may include (the layer check
# in cmake/check_layers.cmake reads this list); paths relative to this folder.
set(public_headers
  docs_guide_section.h
  docs_guide_view.h
)
