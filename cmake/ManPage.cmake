# Writes a gzipped manual page of a program from its --help:
#   cmake -DPROGRAM=path -DNAME=name -DSUMMARY=text -DVERSION=v -DOUTPUT=page.1.gz -P ManPage.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${PROGRAM} --help RESULT_VARIABLE code OUTPUT_VARIABLE help
                ERROR_VARIABLE help_err)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "${NAME} --help ended with ${code}: ${help_err}")
endif()
if(help STREQUAL "")
  set(help "${help_err}")
endif()
# Help that names the program by the path it was started with names it as installed.
string(REPLACE "${PROGRAM}" "${NAME}" help "${help}")
if(NOT help MATCHES "\n$")
  string(APPEND help "\n")
endif()

# roff reads a backslash as an escape, a line's leading dot or quote as a request, and a
# plain hyphen as a typographic one; options must stay minus signs to be copied.
string(REPLACE "\\" "\\e" help "${help}")
string(REPLACE "-" "\\-" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REPLACE "-" "\\-" name_roff "${NAME}")
string(TOUPPER "${NAME}" title)

get_filename_component(dir ${OUTPUT} DIRECTORY)
string(REGEX REPLACE "\\.gz$" "" page ${OUTPUT})
file(MAKE_DIRECTORY ${dir})
file(WRITE ${page}
".TH ${title} 1 \"\" \"Quorvel ${VERSION}\" \"User Commands\"
.SH NAME
${name_roff} \\- ${SUMMARY}
.SH DESCRIPTION
.nf
${help}.fi
.SH SEE ALSO
The Quorvel manual, /usr/share/quorvel/QuorvelManual.pdf
")
execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE gzipped)
if(NOT gzipped EQUAL 0)
  message(FATAL_ERROR "gzip of ${page} failed")
endif()
