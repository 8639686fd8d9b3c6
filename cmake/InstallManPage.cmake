# Run by `cmake --install`: writes the man page VEDRIK_PAGE_IN to
# VEDRIK_PAGE_OUT with @INSTALL_PREFIX@ replaced by the prefix of this
# install, its minus signs written as roff's \-.
file(READ "${VEDRIK_PAGE_IN}" page)
string(REPLACE "-" "\\-" prefix "${CMAKE_INSTALL_PREFIX}")
string(REPLACE "@INSTALL_PREFIX@" "${prefix}" page "${page}")
file(WRITE "${VEDRIK_PAGE_OUT}" "${page}")
