# Fails when a core folder includes a toolkit, operating-system or POSIX
# header, or a folder on a floor above its own. The floors, bottom to top:
# each folder may include its own floor and those below.
set(floors
    "text"
    "table"
    "state"
    "ini"
    "localisation"
    "settings table_editor backup about"
    "settings_window"
    "app")
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...)

# Interfaces every floor may use, but for the folders that hold data alone:
# the table document and the shared state know no window.
set(everywhere platform toolkit)
set(without_toolkit table state)
set(forbidden "<Q[A-Za-z]+>|<windows\\.h>|<unistd\\.h>|<fcntl\\.h>|<sys/|<iconv\\.h>|<dirent\\.h>|<pthread\\.h>|toolkit/(qt|win32|headless)/|platform/(posix|win32)/")

set(floor_number 0)
foreach(floor ${floors})
    string(REPLACE " " ";" folders "${floor}")
    foreach(folder ${folders})
        set(floor_of_${folder} ${floor_number})
    endforeach()
    math(EXPR floor_number "${floor_number} + 1")
endforeach()

set(failures "")
set(edges "")
foreach(floor ${floors})
    string(REPLACE " " ";" folders "${floor}")
    foreach(folder ${folders})
        file(GLOB_RECURSE sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
        foreach(source ${sources})
            file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include")
            foreach(line ${includes})
                if(line MATCHES "${forbidden}")
                    list(APPEND failures "${source}: ${line} (a toolkit or system header)")
                elseif(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
                    set(included ${CMAKE_MATCH_1})
                    if(included STREQUAL "toolkit" AND folder IN_LIST without_toolkit)
                        list(APPEND failures "${source}: ${line} (${folder} knows no window)")
                        continue()
                    endif()
                    if(included IN_LIST everywhere)
                        continue()
                    endif()
                    if(NOT DEFINED floor_of_${included})
                        list(APPEND failures "${source}: ${line} (a folder on no floor)")
                    elseif(floor_of_${included} GREATER floor_of_${folder})
                        list(APPEND failures "${source}: ${line} (${included} is above ${folder})")
                    endif()
                endif()
            endforeach()
        endforeach()
    endforeach()
endforeach()
if(failures)
    list(JOIN failures "\n" report)
    message(FATAL_ERROR "Core files include what they may not:\n${report}")
endif()
message(STATUS "The core includes only standard headers, the interfaces and the floors below.")
