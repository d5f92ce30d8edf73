# The headers of features/public that other feature areas may include (the layer check
# in cmake/check_layers.cmake reads this list); paths relative to this folder.
set(public_headers
  public_page_header.h
  public_site_chrome.h
  public_site_nav.h
)
