# fonts.cmake - converts Debian's font files into glyph tables at build time.
# Sets TORTEL_FONT_SOURCES to the generated source. Needs console-setup-linux
# (the 8 x 8 VGA font) and hershey-fonts-data (the stroked fonts). The font
# files are this machine's, even when cross-compiling (NO_CMAKE_FIND_ROOT_PATH);
# so is the converter, which a cross build (the browser's) is given as
# TORTEL_FONTCONV, built natively beforehand (make web does).

find_file(TORTEL_VGA8_FONT Uni2-VGA8.psf.gz
  HINTS /usr/share/consolefonts /usr/share/kbd/consolefonts NO_CMAKE_FIND_ROOT_PATH
  DOC "8 x 8 console font with a Unicode table (console-setup-linux)")
# The same VGA style, with the double box lines that Uni2-VGA8 folds into single ones.
find_file(TORTEL_VGA8_SUPPLEMENT FullGreek-VGA8.psf.gz
  HINTS /usr/share/consolefonts /usr/share/kbd/consolefonts NO_CMAKE_FIND_ROOT_PATH
  DOC "8 x 8 console font that supplies the letters Uni2-VGA8 folds (console-setup-linux)")
foreach(hershey IN ITEMS rowmant rowmans futural gothiceng)
  string(TOUPPER ${hershey} var)
  find_file(TORTEL_HERSHEY_${var} ${hershey}.jhf
    HINTS /usr/share/hershey-fonts NO_CMAKE_FIND_ROOT_PATH
    DOC "Hershey font ${hershey} (hershey-fonts-data)")
endforeach()
foreach(var TORTEL_VGA8_FONT TORTEL_VGA8_SUPPLEMENT TORTEL_HERSHEY_ROWMANT TORTEL_HERSHEY_ROWMANS
            TORTEL_HERSHEY_FUTURAL TORTEL_HERSHEY_GOTHICENG)
  if(NOT ${var})
    message(FATAL_ERROR "${var} not found: install console-setup-linux and hershey-fonts-data (make deps)")
  endif()
endforeach()

if(CMAKE_CROSSCOMPILING)
  set(TORTEL_FONTCONV "" CACHE FILEPATH "The font converter, built for this machine")
  if(NOT EXISTS "${TORTEL_FONTCONV}")
    message(FATAL_ERROR "a cross build needs TORTEL_FONTCONV: the tortel_fontconv program of a native build")
  endif()
  set(TORTEL_FONT_CONVERTER ${TORTEL_FONTCONV})
else()
  find_package(ZLIB REQUIRED)
  add_executable(tortel_fontconv ${CMAKE_CURRENT_LIST_DIR}/fontconv.cpp)
  target_include_directories(tortel_fontconv PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(tortel_fontconv PRIVATE ZLIB::ZLIB)
  set(TORTEL_FONT_CONVERTER tortel_fontconv)
endif()

# In the order that the converter takes them.
set(TORTEL_FONT_FILES ${TORTEL_VGA8_FONT} ${TORTEL_VGA8_SUPPLEMENT} ${TORTEL_HERSHEY_ROWMANT}
    ${TORTEL_HERSHEY_ROWMANS} ${TORTEL_HERSHEY_FUTURAL} ${TORTEL_HERSHEY_GOTHICENG})
set(TORTEL_FONT_SOURCES ${CMAKE_CURRENT_BINARY_DIR}/font_tables.cpp)
add_custom_command(
  OUTPUT ${TORTEL_FONT_SOURCES}
  COMMAND ${TORTEL_FONT_CONVERTER} ${TORTEL_FONT_SOURCES} ${TORTEL_FONT_FILES}
  DEPENDS ${TORTEL_FONT_CONVERTER} ${TORTEL_FONT_FILES}
  COMMENT "Converting the console and Hershey fonts into glyph tables"
  VERBATIM)
