# Music and jingles rendered at build time by pelko-render-music (FluidSynth with the General
# MIDI sound font) from note tables into OGG files of the runtime data folder; nothing rendered
# is kept in the repository.
#
# pelko_music(OUTPUT <file in the data folder, e.g. Drop/music.ogg> SCORE <score file>)

set(PELKO_SOUND_FONT "/usr/share/sounds/sf2/FluidR3_GM.sf2" CACHE FILEPATH
    "General MIDI sound font the build renders music with")

function(pelko_music)
    cmake_parse_arguments(ARG "" "OUTPUT;SCORE" "" ${ARGN})
    set(output "${PELKO_RUNTIME_DATA_DIR}/${ARG_OUTPUT}")
    get_filename_component(folder ${output} DIRECTORY)
    add_custom_command(OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${CMAKE_COMMAND} -E env ${PELKO_BUILD_TOOL_ENV}
                $<TARGET_FILE:pelko-render-music> ${ARG_SCORE} ${output} ${PELKO_SOUND_FONT}
        DEPENDS pelko-render-music ${ARG_SCORE}
        COMMENT "Rendering ${ARG_OUTPUT}"
        VERBATIM)
    string(MAKE_C_IDENTIFIER "pelko_music_${ARG_OUTPUT}" target)
    add_custom_target(${target} DEPENDS ${output})
    add_dependencies(pelko_data ${target})
endfunction()
