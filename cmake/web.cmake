# web.cmake - the browser build (make web): every program becomes one
# self-contained HTML page, the WebAssembly inside it, through Emscripten's
# toolchain. The page and its link options belong to the backends
# (backends/CMakeLists.txt); here is what every source of the build needs.
#
# The programs throw and catch C++ exceptions (usage errors): Emscripten's
# JavaScript-based exceptions, which work with Asyncify.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
set(CMAKE_EXECUTABLE_SUFFIX .html)

# Each program's link ends by making its page whole (web_link.py): the script
# and the code put into the page, the program's title into its title. Python
# is there wherever Emscripten is: Emscripten runs on it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CMAKE_CXX_LINKER_LAUNCHER ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/web_link.py)
