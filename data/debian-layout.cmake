# Run by CPack on the files staged for the Debian package, before the .deb is made: a plain
# `cmake --install` keeps the usual layout, the package gets Debian's. The programs go to
# /usr/games, as Debian's games policy has it (the desktop entry names no folder: /usr/games is
# on Debian's PATH); the manual pages and the changelog are
# compressed (gzip -9n: no name or time inside, so one build gives one package); the
# documentation's pictures are recompressed without loss when optipng is at hand (the
# screenshots are written fast, not small: 1.5 MB each, 50 kB after).
set(usr "${CPACK_TEMPORARY_DIRECTORY}/usr")
set(doc "${usr}/share/doc/skywarden")

# CPack has stripped them already; the compiler's notes in .comment go as well, as Debian's
# own packaging tools take them out.
find_program(strip strip)
file(MAKE_DIRECTORY "${usr}/games")
foreach(program skywarden skywarden-sim)
  file(RENAME "${usr}/bin/${program}" "${usr}/games/${program}")
  if(strip)
    execute_process(COMMAND ${strip} --remove-section=.comment "${usr}/games/${program}")
  endif()
endforeach()
file(REMOVE_RECURSE "${usr}/bin")

file(GLOB pages "${usr}/share/man/man6/*.6")
foreach(file ${pages} "${doc}/changelog")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endforeach()

find_program(optipng optipng)
file(GLOB_RECURSE pictures "${doc}/*.png")
if(optipng AND pictures)
  execute_process(COMMAND ${optipng} -quiet -o2 -strip all ${pictures} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "optipng failed on the documentation's pictures")
  endif()
elseif(pictures)
  message(WARNING "optipng is not installed: the documentation's pictures go in as they are")
endif()
