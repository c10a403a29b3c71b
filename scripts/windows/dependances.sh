#!/usr/bin/env bash
# Builds the Windows libraries (static, x86_64-w64-mingw32, posix threads) from Debian's source
# packages into a cache outside the clone:
#   ${XDG_CACHE_HOME:-~/.cache}/vexora-games/windows/<key>/prefixe
# The key covers the source versions apt knows, the compiler, GoogleTest, the toolchain file and
# this script, so a second run finds the prefix ready and does nothing. Progress goes to standard
# error; the prefix is printed on standard output. Nothing is fetched but Debian's source packages.
set -euo pipefail
racine=$(cd "$(dirname "$0")/../.." && pwd)
script="$racine/scripts/windows/dependances.sh"
chaine="$racine/cmake/windows-mingw.cmake"
cible=x86_64-w64-mingw32
cache=${XDG_CACHE_HOME:-$HOME/.cache}/vexora-games/windows
travaux=${VXG_TRAVAUX:-2}

# openssl serves only the tests' HTTPS servers (cpp-httplib's); the program's TLS is Schannel's.
sources=(zlib bzip2 xz-utils libzstd brotli libidn2 libsodium libarchive curl openssl cpp-httplib)

dire() { echo "windows: $*" >&2; }
echec() { echo "windows: $*" >&2; exit 1; }

command -v ${cible}-gcc-posix >/dev/null || echec "${cible}-gcc-posix missing: run scripts/installer-dependances.sh"

# The key: every source version apt lists (a mirror may lack the newest one: see telecharger).
liste_versions() {
  local s v
  for s in "${sources[@]}"; do
    v=$(apt-cache showsrc --only-source "$s" 2>/dev/null | awk '/^Version:/{print $2}' | sort -u | tr '\n' ' ')
    [[ -n $v ]] || echec "no source package $s: the deb-src entry is missing (run scripts/installer-dependances.sh)"
    echo "$s $v"
  done
  echo "compilateur $(${cible}-gcc-posix -dumpfullversion) $(dpkg-query -W -f='${Version}' gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev)"
  echo "googletest $(dpkg-query -W -f='${Version}' googletest)"
  sha256sum "$script" "$chaine" "$racine"/scripts/windows/*.patch | awk '{print $1}'
}
versions=$(liste_versions)
cle=$(sha256sum <<<"$versions" | cut -c1-16)
dossier="$cache/$cle"
prefixe="$dossier/prefixe"

if [[ -f "$dossier/pret" ]]; then
  echo "$prefixe"
  exit 0
fi

mkdir -p "$dossier" "$cache/sources"
exec 9>"$dossier/verrou"
flock 9
if [[ -f "$dossier/pret" ]]; then # another run finished it while this one waited
  echo "$prefixe"
  exit 0
fi

journaux="$dossier/journaux"
construction="$dossier/construction"
mkdir -p "$journaux" "$construction" "$prefixe"/{include,lib/pkgconfig,share/cmake}
printf '%s\n' "$versions" >"$dossier/versions.txt"
debut=$SECONDS
dire "building the libraries into $dossier (logs in $journaux)"

# Runs a step quietly; on failure, says which and shows the end of its log.
journal=""
etape() {
  if ! "$@" >>"$journal" 2>&1; then
    echo "windows: failed: $*" >&2
    echo "windows: last lines of $journal:" >&2
    tail -n 40 "$journal" >&2
    exit 1
  fi
}

# Downloads a source package (the candidate version, or the release's own when the mirror lacks
# the update) and unpacks it with Debian's patches applied; prints the unpacked folder.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
telecharger() {
  local s=$1 spec dsc
  for spec in "$s" ${codename:+"$s/$codename"}; do
    dsc=$(apt-get source --print-uris --only-source "$spec" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2; exit}')
    [[ -n $dsc ]] || continue
    if (cd "$cache/sources" && apt-get source --download-only --only-source "$spec") >>"$journal" 2>&1; then
      rm -rf "${construction:?}/$s"
      mkdir -p "$construction/$s"
      etape dpkg-source -x "$cache/sources/$dsc" "$construction/$s/source"
      echo "$s ${dsc%.dsc}" >>"$dossier/obtenus.txt"
      echo "$construction/$s/source"
      return 0
    fi
    echo "windows: $spec could not be downloaded, trying the release's version" >>"$journal"
  done
  echo "windows: source package $s could not be downloaded; last lines of $journal:" >&2
  tail -n 20 "$journal" >&2
  exit 1
}

export CC="${cible}-gcc-posix" CXX="${cible}-g++-posix" AR="${cible}-gcc-ar-posix"
export RANLIB="${cible}-gcc-ranlib-posix" RC="${cible}-windres" WINDRES="${cible}-windres"
export CFLAGS="-O2" CXXFLAGS="-O2" CPPFLAGS="-I$prefixe/include" LDFLAGS="-L$prefixe/lib"
export PKG_CONFIG_LIBDIR="$prefixe/lib/pkgconfig" PKG_CONFIG_PATH=""
configurer() { # autotools, static only
  etape ./configure --host=$cible --prefix="$prefixe" --disable-shared --enable-static \
    --disable-dependency-tracking "$@"
}

construire_zlib() {
  # zlib's configure recognises mingw from CHOST and builds libz.a only with --static.
  etape env CHOST=$cible ./configure --static --prefix="$prefixe"
  etape make -j"$travaux" libz.a
  etape make install
}

construire_bzip2() {
  etape make -j"$travaux" libbz2.a CC="$CC" AR="$AR" RANLIB="$RANLIB" CFLAGS="-O2 -D_FILE_OFFSET_BITS=64"
  etape install -m644 bzlib.h "$prefixe/include/"
  etape install -m644 libbz2.a "$prefixe/lib/"
}

construire_xz_utils() {
  configurer --disable-xz --disable-xzdec --disable-lzmadec --disable-lzmainfo --disable-lzma-links \
    --disable-scripts --disable-doc --disable-nls
  etape make -j"$travaux" -C src/liblzma
  etape make -C src/liblzma install
}

construire_libzstd() {
  etape make -j"$travaux" -C lib libzstd.a ZSTD_LEGACY_SUPPORT=0 CC="$CC" AR="$AR"
  etape make -C lib install-static install-includes install-pc PREFIX="$prefixe" LIBDIR="$prefixe/lib"
}

construire_brotli() {
  # Compiled by hand: its CMake names the static libraries *-static, which nothing else looks for.
  local b l
  etape xargs -P"$travaux" -I{} "$CC" -O2 -Ic/include -c {} -o {}.o < <(printf '%s\n' c/common/*.c c/dec/*.c c/enc/*.c)
  for b in common dec enc; do
    etape "$AR" rcs "$prefixe/lib/libbrotli$b.a" c/$b/*.c.o
  done
  etape mkdir -p "$prefixe/include/brotli"
  etape install -m644 c/include/brotli/*.h "$prefixe/include/brotli/"
  local version
  version=$(sed -n 's/^#define BROTLI_VERSION 0x\(.*\)$/\1/p' c/common/version.h)
  version=$((16#${version:0:1})).$((16#${version:1:3})).$((16#${version:4:3}))
  for l in common dec enc; do
    {
      echo "prefix=$prefixe"
      echo "Name: libbrotli$l"
      echo "Description: Brotli $l library"
      echo "Version: $version"
      [[ $l == common ]] || echo "Requires.private: libbrotlicommon >= $version"
      echo "Libs: -L\${prefix}/lib -lbrotli$l"
      echo "Cflags: -I\${prefix}/include"
    } >"$prefixe/lib/pkgconfig/libbrotli$l.pc"
  done
}

construire_libidn2() {
  configurer --disable-doc --disable-nls --disable-valgrind-tests --disable-gtk-doc \
    --with-included-libunistring --without-libiconv-prefix
  etape make -j"$travaux" -C gl
  etape make -j"$travaux" -C unistring
  etape make -j"$travaux" -C lib
  etape make -C lib install
  etape make install-pkgconfigDATA
}

construire_libsodium() {
  etape autoreconf -fi # Debian's tree has no configure script
  configurer --disable-ssp
  etape make -j"$travaux" -C src
  etape make -C src install
  etape make install-pkgconfigDATA
}

construire_libarchive() {
  # Debian regenerates the build system after its patches; so do we. Zip only is read, but the
  # compressors a zip may use are all in.
  etape sh build/autogen.sh
  configurer CPPFLAGS="$CPPFLAGS -DLZMA_API_STATIC" \
    --disable-bsdtar --disable-bsdcpio --disable-bsdcat --disable-acl --disable-xattr \
    --with-zlib --with-bz2lib --with-lzma --with-zstd \
    --without-openssl --without-xml2 --without-expat --without-lz4 --without-lzo2 --without-libb2 \
    --without-nettle --without-mbedtls --without-iconv
  etape make -j"$travaux" libarchive.la
  etape make install-libLTLIBRARIES install-includeHEADERS install-pkgconfigDATA
}

construire_curl() {
  # Debian's tree carries the GnuTLS and NSS flavours as its last two patches: back them out, as
  # its own build does for the OpenSSL flavour.
  etape patch -R -p1 -i debian/patches/99_nss.patch
  etape patch -R -p1 -i debian/patches/90_gnutls.patch
  # Schannel checks a certificate against the deployment's CA through curl's own code, which
  # compared an address host (https://127.0.0.1) with DNS names only.
  etape patch -p1 -i "$racine/scripts/windows/curl-schannel-adresse-ip.patch"
  etape autoreconf -fi
  configurer --with-schannel --without-openssl --without-gnutls \
    --with-zlib="$prefixe" --with-brotli="$prefixe" --with-libidn2="$prefixe" \
    --without-zstd --without-libpsl --without-libssh2 --without-libssh --without-nghttp2 \
    --without-ngtcp2 --without-nghttp3 --without-librtmp --without-libgsasl --without-winidn \
    --without-ca-bundle --without-ca-path --disable-ldap --disable-ldaps --disable-rtsp \
    --disable-dict --disable-telnet --disable-tftp --disable-pop3 --disable-imap --disable-smb \
    --disable-smtp --disable-gopher --disable-mqtt --disable-manual
  etape make -j"$travaux" -C lib
  etape make -C lib install
  etape make -C include install
  etape make install-pkgconfigDATA
}

construire_openssl() {
  # Libraries only, no DLL, no loadable module.
  etape ./Configure mingw64 no-shared no-module no-dso no-engine no-tests no-legacy \
    --prefix="$prefixe" --libdir=lib
  etape make -j"$travaux" build_libs
  etape make install_dev
}

construire_cpp_httplib() {
  # Header-only upstream (Debian splits it into a shared library, which Windows cannot use).
  etape install -m644 httplib.h "$prefixe/include/"
  {
    echo "prefix=$prefixe"
    echo "Name: cpp-httplib"
    echo "Description: C++ HTTP server and client (header-only)"
    echo "Version: $(sed -n 's/^#define CPPHTTPLIB_VERSION "\(.*\)"/\1/p' httplib.h)"
    echo "Requires: openssl"
    echo "Libs: -lws2_32 -lcrypt32"
    echo "Cflags: -I\${prefix}/include -DCPPHTTPLIB_OPENSSL_SUPPORT"
  } >"$prefixe/lib/pkgconfig/cpp-httplib.pc"
}

for s in "${sources[@]}"; do
  [[ -f "$dossier/fait-$s" ]] && continue
  journal="$journaux/$s.log"
  : >"$journal"
  t=$SECONDS
  src=$(telecharger "$s")
  (cd "$src" && "construire_${s//-/_}")
  rm -rf "${construction:?}/$s"
  touch "$dossier/fait-$s"
  dire "$s: $((SECONDS - t)) s"
done

# Everything here is static: what a library needs privately, its users need too. CMake's
# pkg-config targets read Libs and Requires only.
for pc in "$prefixe"/lib/pkgconfig/*.pc; do
  awk '
    /^Libs.private:/    { sub(/^Libs.private:/, ""); prive_libs = prive_libs $0; next }
    /^Requires.private:/ { sub(/^Requires.private:/, ""); prive_req = prive_req $0; next }
    { lignes[++n] = $0 }
    END {
      for (i = 1; i <= n; i++) {
        l = lignes[i]
        if (l ~ /^Libs:/) l = l prive_libs
        if (l ~ /^Requires:/) { l = l (prive_req != "" ? "," prive_req : ""); prive_req = "" }
        print l
      }
      if (prive_req != "") print "Requires:" prive_req
    }' "$pc" >"$pc.tmp"
  mv "$pc.tmp" "$pc"
done

# GoogleTest, from Debian's own source copy.
if [[ ! -f "$dossier/fait-googletest" ]]; then
  journal="$journaux/googletest.log"
  : >"$journal"
  t=$SECONDS
  rm -rf "$construction/googletest"
  etape cmake -S /usr/src/googletest -B "$construction/googletest" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$chaine" -DVXG_WINDOWS_PREFIXE="$prefixe" \
    -DCMAKE_INSTALL_PREFIX="$prefixe" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  etape cmake --build "$construction/googletest" -j"$travaux"
  etape cmake --install "$construction/googletest"
  rm -rf "$construction/googletest"
  touch "$dossier/fait-googletest"
  dire "googletest: $((SECONDS - t)) s"
fi

# Header-only libraries from the host's packages: links to exactly what is needed, never the
# whole /usr/include (whose Linux headers would shadow the Windows ones).
ln -sfn /usr/include/asio "$prefixe/include/asio"
ln -sfn /usr/include/asio.hpp "$prefixe/include/asio.hpp"
ln -sfn /usr/include/nlohmann "$prefixe/include/nlohmann"
ln -sfn /usr/share/cmake/nlohmann_json "$prefixe/share/cmake/nlohmann_json"

rmdir "$construction" 2>/dev/null || true
touch "$dossier/pret"
dire "libraries ready in $((SECONDS - debut)) s"
echo "$prefixe"
