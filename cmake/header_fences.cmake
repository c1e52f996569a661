# ICU's, chmlib's and the client library's headers sit in the compiler's
# own folders, where any file would find them. A fence is a folder of
# headers named as theirs are included, each only an #error, that the
# folders which must not use them put on their include path: searched
# before the compiler's own, so an include there is refused by name.

# kivrano_header_fence(NAME MESSAGE HEADER...): the fence kivrano_fence_NAME,
# an interface library, for HEADER... (as an #include names them).
function(kivrano_header_fence name message)
  set(folder ${CMAKE_BINARY_DIR}/header_fences/${name})
  foreach(header IN LISTS ARGN)
    # Written only when it changes, so a new configure rebuilds nothing.
    file(CONFIGURE OUTPUT ${folder}/${header}
      CONTENT "// Made by cmake/header_fences.cmake.\n#error \"<${header}>: ${message}\"\n")
  endforeach()
  add_library(kivrano_fence_${name} INTERFACE)
  target_include_directories(kivrano_fence_${name} INTERFACE ${folder})
endfunction()

# The client library's headers by each name an include reaches them by: as
# MySQL++ names them (<mysql.h>), and under each folder of the compiler's
# path that holds them (<mariadb/mysql.h>, <mysql/mysql.h>).
file(GLOB_RECURSE client_library_headers RELATIVE ${MARIADB_INCLUDE_DIR} ${MARIADB_INCLUDE_DIR}/*.h)
set(client_library_names ${client_library_headers})
foreach(folder IN LISTS MARIADB_INCLUDE_SUFFIXES)
  list(TRANSFORM client_library_headers PREPEND ${folder}/ OUTPUT_VARIABLE prefixed)
  list(APPEND client_library_names ${prefixed})
endforeach()
kivrano_header_fence(client_library "the client library is the commands' own (commands/)" ${client_library_names})

file(GLOB icu_headers RELATIVE ${ICU_INCLUDE_DIR} ${ICU_INCLUDE_DIR}/unicode/*.h)
kivrano_header_fence(icu "ICU is the windowing layer's own (platform/)" ${icu_headers})

kivrano_header_fence(chmlib "chmlib is the windowing layer's own (platform/)" chm_lib.h)
