# Fails when the Windows program could show a text through the system's code
# page: when it imports a function of the ANSI form (a name ending in "A"
# whose wide twin, ending in "W", the same system library offers), or when the
# Windows layers convert through the system's code page (CP_ACP) anywhere but
# in platform::SystemCodePageReading, which reads the names an earlier version
# made that way.
#   -DOBJDUMP=, -DNM=     the toolchain's objdump and nm
#   -DPROGRAM=           the built brask-tools.exe
#   -DIMPORT_LIBRARIES=  the folder of the toolchain's import libraries (lib<dll>.a)
#   -DSOURCE_DIR=        the source tree
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)

# Functions of the ANSI form that the runtime linked into the program imports
# for its own use; none carries a text of the program's:
#   GetStartupInfoA      the C runtime's start (crt2.o): the window's show flags
#   CreateEventA, CreateSemaphoreA, OutputDebugStringA
#                        the threads library (winpthreads): unnamed objects, and
#                        its debugging output
#   FormatMessageA       the C++ library's std::system_category().message(),
#                        which the program shows to nobody
set(runtime_ansi_imports GetStartupInfoA CreateEventA CreateSemaphoreA OutputDebugStringA
                         FormatMessageA)

set(failures "")

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${result}")
endif()
# "DLL Name: USER32.dll", then one line for each function: address, hint, name.
string(REGEX MATCHALL "DLL Name: [^\n]+|\n\t[0-9a-f]+\t +[0-9]+ +[A-Za-z_][A-Za-z0-9_]*" lines
       "${dump}")
set(library "")
set(import_count 0)
foreach(line ${lines})
    if(line MATCHES "^DLL Name: ([^\n]+)")
        string(TOLOWER "${CMAKE_MATCH_1}" dll)
        string(REGEX REPLACE "\\.dll$" "" library "${dll}")
        continue()
    endif()
    string(REGEX REPLACE "^.* " "" name "${line}")
    math(EXPR import_count "${import_count} + 1")
    if(NOT name MATCHES "A$" OR name IN_LIST runtime_ansi_imports)
        continue()
    endif()
    # The wide twin, looked for in the library's import library once.
    if(NOT DEFINED wide_of_${library})
        set(wide_of_${library} "")
        set(archive ${IMPORT_LIBRARIES}/lib${library}.a)
        if(EXISTS ${archive})
            execute_process(COMMAND ${NM} ${archive} OUTPUT_VARIABLE symbols ERROR_QUIET)
            string(REGEX MATCHALL "__imp_[A-Za-z0-9_]+W\n" wide "${symbols}")
            string(REPLACE "__imp_" "" wide "${wide}")
            string(REPLACE "\n" "" wide "${wide}")
            set(wide_of_${library} "${wide}")
        else()
            set(wide_of_${library} "unknown")
        endif()
    endif()
    string(REGEX REPLACE "A$" "W" twin "${name}")
    if(wide_of_${library} STREQUAL "unknown" OR twin IN_LIST wide_of_${library})
        list(APPEND failures "${PROGRAM} imports ${name} from ${library}.dll (use ${twin})")
    endif()
endforeach()
if(import_count EQUAL 0)
    message(FATAL_ERROR "No import found in ${PROGRAM}: the objdump output changed its form")
endif()

# The system's code page: named only in platform::SystemCodePageReading.
file(GLOB sources ${SOURCE_DIR}/toolkit/win32/*.h ${SOURCE_DIR}/toolkit/win32/*.cpp
     ${SOURCE_DIR}/platform/win32/*.h ${SOURCE_DIR}/platform/win32/*.cpp)
foreach(source ${sources})
    # One list item a line: the characters that CMake's lists take for their
    # own are put aside first.
    file(READ ${source} content)
    string(REPLACE ";" "<semicolon>" content "${content}")
    string(REPLACE "[" "<open>" content "${content}")
    string(REPLACE "]" "<close>" content "${content}")
    string(REPLACE "\n" ";" source_lines "${content}")
    set(number 0)
    set(inside_reading OFF)
    foreach(source_line IN LISTS source_lines)
        math(EXPR number "${number} + 1")
        if(source_line MATCHES "^std::string SystemCodePageReading\\(" AND
           source MATCHES "/platform/win32/wide_text\\.cpp$")
            set(inside_reading ON)
        elseif(inside_reading AND source_line MATCHES "^}")
            set(inside_reading OFF)
        endif()
        string(REGEX REPLACE "//.*$" "" code "${source_line}")
        if(code MATCHES "CP_(THREAD_)?ACP" AND NOT inside_reading)
            list(APPEND failures "${source}:${number}: converts through the system's code page")
        endif()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n" report)
    message(FATAL_ERROR "Texts could go through the system's code page:\n${report}")
endif()
message(STATUS "${import_count} imports, none of the ANSI form; CP_ACP only where an earlier "
               "version's names are read.")
