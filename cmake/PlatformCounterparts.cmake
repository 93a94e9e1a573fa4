# Sources that exist once per platform: the POSIX file (Linux) beside its Windows counterpart,
# each named for what it does. A build keeps the one of its own platform and drops the other.
set(PYATNASHKI_POSIX_SOURCES
    platform/base/Png.cpp                     # libpng
    platform/base/ProgrammerError.cpp         # the program's name from glibc
    platform/graphics/FontThroughFreeType.cpp # FreeType and fontconfig
    platform/classlib/CStdioFileOpen.cpp      # open(2) and fdopen
    platform/classlib/RewritableFile.cpp      # flock, O_EXCL, fsync, renameat
    platform/classlib/SystemPosix.cpp         # XDG folders, /proc/self/exe, passwd
)
set(PYATNASHKI_WINDOWS_SOURCES
    platform/base/PngThroughWic.cpp
    platform/base/WicCodec.cpp                # the only file of base that sees <windows.h>
    platform/base/ProgrammerErrorWin32.cpp
    platform/graphics/FontThroughGdi.cpp
    platform/graphics/GdiGlyphs.cpp           # the only file of graphics that sees <windows.h>
    platform/classlib/CStdioFileOpenWin32.cpp
    platform/classlib/RewritableFileWin32.cpp
    platform/classlib/SystemWin32.cpp
    platform/classlib/ShellFolders.cpp        # these two see <windows.h>
    platform/classlib/WindowsFiles.cpp
    records/ClassicRecordMigration.cpp        # the record a player kept in the classic places
)

# Removes from the list named `sources_var` (absolute paths) the files of the other platform.
function(pyatnashki_keep_platform_sources sources_var)
    if(WIN32)
        set(foreign ${PYATNASHKI_POSIX_SOURCES})
    else()
        set(foreign ${PYATNASHKI_WINDOWS_SOURCES})
    endif()
    set(kept ${${sources_var}})
    foreach(file IN LISTS foreign)
        list(REMOVE_ITEM kept ${PROJECT_SOURCE_DIR}/${file})
    endforeach()
    set(${sources_var} ${kept} PARENT_SCOPE)
endfunction()
