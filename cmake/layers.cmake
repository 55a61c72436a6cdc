# One static library per folder of src/. A layer's sources see, through a
# view directory of symbolic links in the build tree, only their own folder
# and the layers below them. The platform below is seen room by room: a
# layer names the rooms it uses (ROOMS console dos files ...) and its view
# shows nothing of the platform but those rooms' public headers,
# platform/ROOM/ROOM.h. An include across the seam, of a room not named or
# of a room's inside, or upward does not build.

set(TANDREL_VIEWS ${PROJECT_BINARY_DIR}/layers)
# The platform's rooms, each a folder of src/platform/ with its public header.
set(TANDREL_ROOMS console clock program drives dos files)

# Makes the view NAME of the folders SEEN, with the platform's ROOMS, and
# adds it to TARGET's include path.
function(tandrel_layer_view target name)
    cmake_parse_arguments(PARSE_ARGV 2 view "" "" "ROOMS")
    set(view ${TANDREL_VIEWS}/${name})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(room ${view_ROOMS})
        if(NOT room IN_LIST TANDREL_ROOMS)
            message(FATAL_ERROR "${name}: no room '${room}' in the platform (${TANDREL_ROOMS})")
        endif()
    endforeach()
    foreach(seen ${view_UNPARSED_ARGUMENTS})
        if(seen STREQUAL "platform" AND NOT name STREQUAL "platform")
            foreach(room ${view_ROOMS})
                file(MAKE_DIRECTORY ${view}/platform/${room})
                file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/platform/${room}/${room}.h
                     ${view}/platform/${room}/${room}.h SYMBOLIC)
            endforeach()
        else()
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${seen} ${view}/${seen} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PRIVATE ${view})
endfunction()

# tandrel_layer(NAME BELOW... [ROOMS ROOM...]): the library tandrel_NAME from
# the sources of src/NAME/ (the platform's: of its rooms), linking the layers
# BELOW and seeing the platform's ROOMS.
function(tandrel_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 layer "" "" "ROOMS")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    add_library(tandrel_${name} STATIC ${sources})
    set_property(GLOBAL APPEND PROPERTY TANDREL_LAYER_TARGETS tandrel_${name})
    tandrel_layer_view(tandrel_${name} ${name} ${name} ${layer_UNPARSED_ARGUMENTS}
                       ROOMS ${layer_ROOMS})
    foreach(below ${layer_UNPARSED_ARGUMENTS})
        target_link_libraries(tandrel_${name} PUBLIC tandrel_${below})
    endforeach()
endfunction()
