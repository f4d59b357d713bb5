# One INTERFACE target carries the language level, the warnings and the Qt defines for every target.
add_library(sitekeep_options INTERFACE)
target_compile_features(sitekeep_options INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(sitekeep_options INTERFACE -Wall -Wextra -Wpedantic
                       $<$<CONFIG:Debug>:-Werror>)
target_compile_definitions(sitekeep_options INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CONTEXTLESS_CONNECT QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    SITEKEEP_VERSION="${PROJECT_VERSION}")

if(SITEKEEP_SANITIZE)
    target_compile_options(sitekeep_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
    target_link_options(sitekeep_options INTERFACE -fsanitize=address,undefined)
endif()

find_package(Threads REQUIRED)
