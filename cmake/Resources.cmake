# Images embedded in the libraries, drawn at build time by tools/resgen from a
# list file and compiled in as fx::ResourceBlob arrays. Nothing binary is kept
# in the tree: the pictures live in the build folder only.
#
#   zan_embed_images(<target> <list file> [NAME <Name>])
#
# adds to <target> a generated source and the header "zanres/<Name>Images.h"
# declaring the array `zanres::k<Name>Images` (usable in a constant-initialised
# ModuleResources table) and `std::span<const fx::ResourceBlob> zanres::<Name>Images()`. <Name> defaults to the folder that holds
# the list's res/ folder, capitalised (main/res/images.list gives "Main").

add_subdirectory(${PROJECT_SOURCE_DIR}/tools/resgen ${PROJECT_BINARY_DIR}/tools/resgen)

function(zan_embed_images target list)
  cmake_parse_arguments(ARG "" "NAME" "" ${ARGN})
  get_filename_component(list "${list}" ABSOLUTE)
  if(ARG_NAME)
    set(name ${ARG_NAME})
  else()
    get_filename_component(res_dir "${list}" DIRECTORY)
    get_filename_component(owner_dir "${res_dir}" DIRECTORY)
    get_filename_component(owner "${owner_dir}" NAME)
    string(SUBSTRING "${owner}" 0 1 first)
    string(SUBSTRING "${owner}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    set(name "${first}${rest}")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/resgen-${target}-${name})
  add_custom_command(
    OUTPUT ${out}/zanres/${name}Images.cpp ${out}/zanres/${name}Images.h
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:zanresgen> ${list} ${name} ${out}
    DEPENDS zanresgen ${list}
    COMMENT "Drawing the images of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out}/zanres/${name}Images.cpp)
  # Public, so that a library of parts passes the header on to what links it.
  target_include_directories(${target} PUBLIC ${out})
endfunction()
