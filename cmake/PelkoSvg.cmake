# Pictures drawn from SVG at build time by pelko-rasterize-svg (librsvg), into the runtime
# data folder; nothing rasterised is kept in the repository.
#
# pelko_svg_sheet(NAME <resource path, e.g. Sprite/normal_sprite>
#                 CELL <width> <height> COLUMNS <n> SOURCES <svg>...)
#   one sprite sheet <path>.png with its map <path>.json; sprites are named after the files'
#   stems and fill the cells row by row in the order given.
# pelko_svg_pictures(FOLDER <folder in the data folder> SIZE <width> <height> SOURCES <svg>...)
#   one <stem>.png per file.
# Each makes a target that the data folder (pelko_data) depends on.
#
# (PELKO_BUILD_TOOL_ENV: see the top-level CMakeLists.txt.)
set(PELKO_SVG_TOOL ${CMAKE_COMMAND} -E env ${PELKO_BUILD_TOOL_ENV}
    $<TARGET_FILE:pelko-rasterize-svg>)

function(_pelko_svg_target out_files name)
    string(MAKE_C_IDENTIFIER "pelko_svg_${name}" target)
    add_custom_target(${target} DEPENDS ${out_files})
    add_dependencies(pelko_data ${target})
endfunction()

function(pelko_svg_sheet)
    cmake_parse_arguments(ARG "" "NAME;COLUMNS" "CELL;SOURCES" ${ARGN})
    list(GET ARG_CELL 0 width)
    list(GET ARG_CELL 1 height)
    set(base "${PELKO_RUNTIME_DATA_DIR}/${ARG_NAME}")
    set(outputs "${base}.png" "${base}.json")
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${PELKO_SVG_TOOL} sheet ${base} ${width} ${height} ${ARG_COLUMNS} ${ARG_SOURCES}
        DEPENDS pelko-rasterize-svg ${ARG_SOURCES}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        COMMENT "Drawing the sprite sheet ${ARG_NAME} from SVG"
        VERBATIM)
    _pelko_svg_target("${outputs}" ${ARG_NAME})
endfunction()

function(pelko_svg_pictures)
    cmake_parse_arguments(ARG "" "FOLDER" "SIZE;SOURCES" ${ARGN})
    list(GET ARG_SIZE 0 width)
    list(GET ARG_SIZE 1 height)
    set(outputs "")
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(stem ${source} NAME_WE)
        list(APPEND outputs "${PELKO_RUNTIME_DATA_DIR}/${ARG_FOLDER}/${stem}.png")
    endforeach()
    add_custom_command(OUTPUT ${outputs}
        COMMAND ${PELKO_SVG_TOOL} pictures ${PELKO_RUNTIME_DATA_DIR}/${ARG_FOLDER}
                ${width} ${height} ${ARG_SOURCES}
        DEPENDS pelko-rasterize-svg ${ARG_SOURCES}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        COMMENT "Drawing the pictures of ${ARG_FOLDER} from SVG"
        VERBATIM)
    list(GET ARG_SOURCES 0 first)
    get_filename_component(first ${first} NAME_WE)
    _pelko_svg_target("${outputs}" "${ARG_FOLDER}_${first}")
endfunction()
