# The web build (emscripten, configured by scripts/web): the libraries scripts/web-deps built, and
# what CMake's emscripten platform lacks. Programs other than the page run under node.
if(NOT IS_DIRECTORY "${SG_WEB_PREFIX}")
  message(FATAL_ERROR "SG_WEB_PREFIX must name the folder that scripts/web-deps prints, not '${SG_WEB_PREFIX}'")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${SG_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${SG_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${SG_WEB_PREFIX}/lib/pkgconfig)
# emscripten's own SDL2 configuration would turn on its SDL port, which downloads.
set(SDL2_DIR ${SG_WEB_PREFIX}/lib/cmake/SDL2 CACHE PATH "" FORCE)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# node 20's fetch breaks this emscripten's loader.
find_program(SG_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SG_NODE} --no-experimental-fetch)

# The loaders throw. A program marked SG_WEB_PAGE runs in the browser; every other one under
# node, with the machine's files and its exit code, linked with fewer of binaryen's passes (they
# take longer than the tests gain).
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1
  "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:SG_WEB_PAGE>>>:-sNODERAWFS=1;-sEXIT_RUNTIME=1;-O1;--pre-js;${CMAKE_CURRENT_LIST_DIR}/node-pre.js>")
add_compile_options(-Wno-deprecated-experimental-coroutine)  # <experimental/coroutine>: see platform/core/Coroutine.h
# glm's small functions are left as calls at -Os, and the game's maths would spend most of a frame
# calling them.
add_compile_definitions(GLM_FORCE_INLINE)
