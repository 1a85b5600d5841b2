# embed_files(<output.cpp> <symbol-prefix> <header> <file>...)
# <header> declares struct EmbeddedFile { const char* name; const std::uint8_t* data; std::size_t size; }.
# Turns each file into a constant byte array at build time, so binary
# resources travel inside the module instead of beside it.
function(embed_files output prefix header)
  set(script ${CMAKE_SOURCE_DIR}/cmake/embed_file_bytes.cmake)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DPREFIX=${prefix} -DHEADER=${header}
            "-DINPUTS=${ARGN}" -P ${script}
    DEPENDS ${ARGN} ${script}
    COMMENT "Embedding ${prefix} resources"
    VERBATIM)
endfunction()
