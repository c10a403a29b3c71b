# Windows build (cross-compiled, see cmake/windows-mingw.cmake): everything but the window.
if(VXG_SHELL)
  message(STATUS "No window on Windows yet: VXG_SHELL forced OFF")
  set(VXG_SHELL OFF CACHE BOOL "Build the GTK/WebKit window" FORCE)
endif()
if(VXG_SANITIZE)
  message(FATAL_ERROR "VXG_SANITIZE: mingw-w64 has no AddressSanitizer")
endif()

# The prefix's libraries are static only; their headers must not expect DLL imports.
add_compile_definitions(LIBARCHIVE_STATIC CURL_STATICLIB SODIUM_STATIC LZMA_API_STATIC)
# asio's I/O completion port scheduler waits for its timers on a waitable timer in a thread of its
# own; under Wine that thread misses wake-ups (a relay deadline due in 4 s never came, a context's
# destruction waited for ever for the thread), which the suites run into now and then. Its
# select-based reactor keeps timers in its own loop; the relay's loads fit it.
add_compile_definitions(ASIO_DISABLE_IOCP)
# asio and nlohmann_json come through links in the prefix (see scripts/windows/dependances.sh).
include_directories(SYSTEM ${VXG_WINDOWS_PREFIXE}/include)
# Debug objects of asio- and json-heavy files pass the 32768 sections of the default format.
add_compile_options(-Wa,-mbig-obj)
# GCC 12's static libstdc++ also defines the C++23 inline std::type_info::operator== (fixed in
# later GCCs): both copies are the same function.
add_link_options(-Wl,--allow-multiple-definition)
# The system's own libraries, for sockets (asio), TLS and certificates (curl on Schannel, the CA
# of the deployment), cryptographic random (libsodium, libarchive), known folders and the opener.
link_libraries(ws2_32 mswsock crypt32 secur32 bcrypt iphlpapi shlwapi ole32 shell32 advapi32 userenv)

# curl's autotools build installs no CMake package, and FindCURL's own target would carry
# libcurl.a alone: this one, taken first, carries what the static library needs (its pkg-config
# file names Brotli's decoder without the common part the decoder needs in turn).
find_package(PkgConfig REQUIRED)
pkg_check_modules(VXG_CURL REQUIRED IMPORTED_TARGET GLOBAL libcurl libbrotlidec)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
target_link_libraries(CURL::libcurl INTERFACE PkgConfig::VXG_CURL)

# What the Windows build holds besides the libraries and the program: the stand-in game (the
# relay and launch tests start it) and the suites that need no window.
set(VXG_OUTILS_WINDOWS jeu-demo)
set(VXG_TESTS_WINDOWS erreurs texte url etat catalogue relais telechargement installation app shell)
