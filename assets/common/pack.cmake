# generate_datafile(OUTPUT <file.dat> GENERATOR <target> [PASSWORD <pw>] [ARGS ...])
# Runs the generator with a fresh staging folder as its first argument; the
# generator writes its files and a manifest.txt there (TYPE FILE NAME per
# line, in object order), and pack.sh turns them into the datafile.
set(PACK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/pack.sh)

function(generate_datafile)
  cmake_parse_arguments(G "" "OUTPUT;GENERATOR;PASSWORD" "ARGS" ${ARGN})
  get_filename_component(stem ${G_OUTPUT} NAME_WE)
  set(staging ${CMAKE_CURRENT_BINARY_DIR}/staging-${stem})
  add_custom_command(OUTPUT ${G_OUTPUT}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${staging}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${staging}
    COMMAND $<TARGET_FILE:${G_GENERATOR}> ${staging} ${G_ARGS}
    COMMAND sh ${PACK_SCRIPT} ${G_OUTPUT} ${staging}/manifest.txt ${G_PASSWORD}
    DEPENDS ${G_GENERATOR} ${PACK_SCRIPT}
    COMMENT "Generating ${G_OUTPUT}"
    VERBATIM)
endfunction()
