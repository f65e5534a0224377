# The browser build (tools/build-web): the same engine, game and SDL2 front end
# compiled by emscripten against libraries built from Debian's sources into
# GRAVELOCK_WEB_LIBS. Two programs come out of it, from the same objects:
#   the page      the game in a browser page (build/web/): gravelock.js, .wasm,
#                 .data and our own index.html, service worker and manifest;
#   the headless  the headless game for node (build/web/headless/gravelock.js),
#                 on the real file system, for the seeded bot runs that must
#                 end as the native build's do.

set(GRAVELOCK_WEB_LIBS "" CACHE PATH "Libraries built for the browser (tools/build-web fills it)")
# Debian's python3, for which python3-fonttools is installed.
set(GRAVELOCK_WEB_PYTHON /usr/bin/python3 CACHE FILEPATH "The python3 that has fontTools (python3-fonttools)")
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "GRAVELOCK_WEB needs emscripten's toolchain: build it with tools/build-web")
endif()
if(NOT EXISTS "${GRAVELOCK_WEB_LIBS}/versions.txt")
  message(FATAL_ERROR "GRAVELOCK_WEB_LIBS (${GRAVELOCK_WEB_LIBS}) holds no libraries built by tools/build-web")
endif()

# Timed tasks throw nothing, but documents that fail to load do. They throw
# with the wasm's own exceptions (every current browser and node have them):
# emscripten's JavaScript ones send each call that may throw through
# JavaScript and back, which cost the headless game about a sixth of its speed.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Debian's emscripten has C++20 coroutines only under std::experimental; its
# compiler warns of that at every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/platform/web/compat")

# As Debian's own: <SDL2/SDL.h> and <SDL.h> both work. Not as system headers,
# so that they come before the old SDL headers emscripten puts on every path.
function(gravelock_web_lib name file)
  add_library(${name} STATIC IMPORTED)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${GRAVELOCK_WEB_LIBS}/lib/${file}" SYSTEM OFF
    INTERFACE_INCLUDE_DIRECTORIES "${GRAVELOCK_WEB_LIBS}/include;${GRAVELOCK_WEB_LIBS}/include/SDL2")
endfunction()
gravelock_web_lib(SQLite::SQLite3 libsqlite3.a)
gravelock_web_lib(SDL2::SDL2 libSDL2.a)
gravelock_web_lib(gravelock_web_freetype libfreetype.a)
gravelock_web_lib(SDL2_ttf::SDL2_ttf libSDL2_ttf.a)
set_property(TARGET SDL2_ttf::SDL2_ttf PROPERTY INTERFACE_LINK_LIBRARIES gravelock_web_freetype)
gravelock_web_lib(SDL2_image::SDL2_image libSDL2_image.a)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${GRAVELOCK_WEB_LIBS}/include")
# The browser gives a page no threads without special headers; nothing here starts one.
add_library(Threads::Threads INTERFACE IMPORTED)

# The two programs' links.
function(gravelock_web_programs target headless)
  foreach(t ${target} ${headless})
    target_link_options(${t} PRIVATE -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864)
  endforeach()
  set_target_properties(${headless} PROPERTIES OUTPUT_NAME gravelock RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/headless")
  target_link_options(${headless} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/node_env.js")
  set_property(TARGET ${headless} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/platform/web/node_env.js")
  target_compile_definitions(${target} PRIVATE GRAVELOCK_ASSETS="/assets")
  # The fonts are shipped at the path the renderer reads them from on Debian,
  # cut down to the characters the game can show (page_fonts.py): the whole
  # fonts were three fifths of the page's download.
  set(font_dir /usr/share/fonts/truetype/dejavu)
  set(font_script "${CMAKE_SOURCE_DIR}/platform/web/page_fonts.py")
  set(cut_dir "${CMAKE_BINARY_DIR}/page-fonts")
  set(whole_fonts "")
  set(cut_fonts "")
  set(fonts "")
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    if(NOT EXISTS "${font_dir}/${font}")
      message(FATAL_ERROR "${font_dir}/${font} is missing: apt-get install fonts-dejavu-core")
    endif()
    list(APPEND whole_fonts "${font_dir}/${font}")
    list(APPEND cut_fonts "${cut_dir}/${font}")
    list(APPEND fonts "--preload-file=${cut_dir}/${font}@${font_dir}/${font}")
  endforeach()
  execute_process(COMMAND "${GRAVELOCK_WEB_PYTHON}" -c "import fontTools.subset" RESULT_VARIABLE no_fonttools OUTPUT_QUIET ERROR_QUIET)
  if(no_fonttools)
    message(FATAL_ERROR "${GRAVELOCK_WEB_PYTHON} cannot import fontTools: apt-get install python3-fonttools")
  endif()
  file(GLOB_RECURSE documents CONFIGURE_DEPENDS "${GRAVELOCK_ASSETS}/*.json")
  add_custom_command(OUTPUT ${cut_fonts}
    COMMAND "${GRAVELOCK_WEB_PYTHON}" "${font_script}" subset "${GRAVELOCK_ASSETS}" "${cut_dir}" ${whole_fonts}
    DEPENDS "${font_script}" ${whole_fonts} ${documents}
    COMMENT "Cutting the page's fonts to the characters the game can show" VERBATIM)
  add_custom_target(${target}_fonts DEPENDS ${cut_fonts})
  add_dependencies(${target} ${target}_fonts)
  # SDL's sound for the browser calls two of emscripten's JavaScript helpers that
  # only its own (downloaded) SDL port would ask for; named in a file, as a "$"
  # does not pass through the shell.
  target_link_options(${target} PRIVATE
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/sdl_js_helpers.json"
    -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "-sEXPORTED_FUNCTIONS=[_main,_gravelock_web_saved,_gravelock_web_flush,_gravelock_web_get_int,_gravelock_web_frames,_gravelock_web_save_pending,_gravelock_web_state,_gravelock_web_runs_kept]"
    "-sEXPORTED_RUNTIME_METHODS=[FS,ccall]"
    "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/storage.js"
    "--preload-file=${GRAVELOCK_ASSETS}@/assets" ${fonts})
  target_sources(${target} PRIVATE platform/web/browser_save.cpp platform/web/web_front_end.cpp
                                   platform/web/web_url_opener.cpp)
  # A changed document, picture or page file relinks, so the packed data follows it.
  file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${GRAVELOCK_ASSETS}/*" "${CMAKE_SOURCE_DIR}/platform/web/shell/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${CMAKE_SOURCE_DIR}/platform/web/storage.js" "${CMAKE_SOURCE_DIR}/platform/web/sdl_js_helpers.json" ${web_assets} ${cut_fonts})
  # The page's own files beside the program; the service worker stamped with this build.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory "${CMAKE_SOURCE_DIR}/platform/web/shell" "$<TARGET_FILE_DIR:${target}>"
    COMMAND ${CMAKE_COMMAND} -DDIR=$<TARGET_FILE_DIR:${target}> -DSRC=${CMAKE_SOURCE_DIR}/platform/web/shell -P "${CMAKE_SOURCE_DIR}/platform/web/stamp.cmake"
    VERBATIM)
endfunction()
