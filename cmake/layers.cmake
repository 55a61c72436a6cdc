# One static library per folder of src/. A layer's sources see, through a
# view directory of symbolic links in the build tree, only their own folder
# and the layers below them; the platform below shows nothing but
# platform/platform.h. An include across the seam or upward does not build.

set(TANDREL_VIEWS ${PROJECT_BINARY_DIR}/layers)

# Makes the view NAME of the folders SEEN and adds it to TARGET's include path.
function(tandrel_layer_view target name)
    set(view ${TANDREL_VIEWS}/${name})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(seen ${ARGN})
        if(seen STREQUAL "platform" AND NOT name STREQUAL "platform")
            file(MAKE_DIRECTORY ${view}/platform)
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/platform/platform.h
                 ${view}/platform/platform.h SYMBOLIC)
        else()
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${seen} ${view}/${seen} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PRIVATE ${view})
endfunction()

# tandrel_layer(NAME BELOW...): the library tandrel_NAME from src/NAME/*.cpp,
# linking the layers BELOW.
function(tandrel_layer name)
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
    add_library(tandrel_${name} STATIC ${sources})
    set_property(GLOBAL APPEND PROPERTY TANDREL_LAYER_TARGETS tandrel_${name})
    tandrel_layer_view(tandrel_${name} ${name} ${name} ${ARGN})
    foreach(below ${ARGN})
        target_link_libraries(tandrel_${name} PUBLIC tandrel_${below})
    endforeach()
endfunction()
