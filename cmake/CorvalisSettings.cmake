# Compiler settings shared by every target of the project: link against
# corvalis_settings instead of repeating flags per target.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
    set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# Linking the hundred-odd test programs with the default linker took about a
# third of a build on two cores; lld links the same objects five times faster.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" CORVALIS_HAVE_LLD)
if(CORVALIS_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
endif()

option(CORVALIS_WERROR "Treat compiler warnings as errors" ON)

add_library(corvalis_settings INTERFACE)
target_compile_features(corvalis_settings INTERFACE cxx_std_20)
target_compile_options(corvalis_settings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    -Wcast-qual -Wformat=2 -Wimplicit-fallthrough -Wmissing-declarations
    $<$<BOOL:${CORVALIS_WERROR}>:-Werror>)
target_compile_definitions(corvalis_settings INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_USE_QSTRINGBUILDER
    QT_STRICT_ITERATORS
    QT_DISABLE_DEPRECATED_UP_TO=0x060400
    CORVALIS_VERSION="${PROJECT_VERSION}")
