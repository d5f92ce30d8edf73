# The headers of features/characters that other feature areas may include (the layer check
# in cmake/check_layers.cmake reads this list); paths relative to this folder.
set(public_headers
  character_creator_dialog.h
  list/character_row_summary.h
  list/character_summary_store.h
  sheet/dialogs/arrange_sections_dialog.h
  sheet/sheet_columns_layout.h
)
