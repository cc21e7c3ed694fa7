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
