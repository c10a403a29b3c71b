#!/usr/bin/env python3
"""Writes src/http/tables_caracteres.cpp: the single-byte charsets that response bodies may name,
each byte decoded by the C library's iconv on the machine that runs this script (glibc), so that the
program's own converter decodes them exactly as iconv did. Labels that iconv does not know are left
out: such bodies are read as UTF-8. The Latin-1 family is read as windows-1252, as browsers do."""
import ctypes
import ctypes.util
import sys

# Web labels of the single-byte charsets (lower case), grouped by the charset they name.
ETIQUETTES = {
    "ibm866": ["866", "cp866", "csibm866", "ibm866"],
    "iso-8859-2": ["csisolatin2", "iso-8859-2", "iso-ir-101", "iso8859-2", "iso88592", "iso_8859-2",
                   "iso_8859-2:1987", "l2", "latin2"],
    "iso-8859-3": ["csisolatin3", "iso-8859-3", "iso-ir-109", "iso8859-3", "iso88593", "iso_8859-3",
                   "iso_8859-3:1988", "l3", "latin3"],
    "iso-8859-4": ["csisolatin4", "iso-8859-4", "iso-ir-110", "iso8859-4", "iso88594", "iso_8859-4",
                   "iso_8859-4:1988", "l4", "latin4"],
    "iso-8859-5": ["csisolatincyrillic", "cyrillic", "iso-8859-5", "iso-ir-144", "iso8859-5", "iso88595",
                   "iso_8859-5", "iso_8859-5:1988"],
    "iso-8859-6": ["arabic", "asmo-708", "csiso88596e", "csiso88596i", "csisolatinarabic", "ecma-114",
                   "iso-8859-6", "iso-8859-6-e", "iso-8859-6-i", "iso-ir-127", "iso8859-6", "iso88596",
                   "iso_8859-6", "iso_8859-6:1987"],
    "iso-8859-7": ["csisolatingreek", "ecma-118", "elot_928", "greek", "greek8", "iso-8859-7", "iso-ir-126",
                   "iso8859-7", "iso88597", "iso_8859-7", "iso_8859-7:1987", "sun_eu_greek"],
    "iso-8859-8": ["csiso88598e", "csisolatinhebrew", "hebrew", "iso-8859-8", "iso-8859-8-e", "iso-ir-138",
                   "iso8859-8", "iso88598", "iso_8859-8", "iso_8859-8:1988", "visual", "csiso88598i",
                   "iso-8859-8-i", "logical"],
    "iso-8859-9": ["csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599", "iso_8859-9",
                   "iso_8859-9:1989", "l5", "latin5"],
    "iso-8859-10": ["csisolatin6", "iso-8859-10", "iso-ir-157", "iso8859-10", "iso885910", "l6", "latin6"],
    "iso-8859-11": ["iso-8859-11", "iso8859-11", "iso885911", "tis-620"],
    "iso-8859-13": ["iso-8859-13", "iso8859-13", "iso885913"],
    "iso-8859-14": ["iso-8859-14", "iso8859-14", "iso885914"],
    "iso-8859-15": ["csisolatin9", "iso-8859-15", "iso8859-15", "iso885915", "iso_8859-15", "l9"],
    "iso-8859-16": ["iso-8859-16"],
    "koi8-r": ["cskoi8r", "koi", "koi8", "koi8-r", "koi8_r"],
    "koi8-u": ["koi8-ru", "koi8-u"],
    "macintosh": ["csmacintosh", "mac", "macintosh", "x-mac-roman"],
    "windows-874": ["dos-874", "windows-874"],
    "windows-1250": ["cp1250", "windows-1250", "x-cp1250"],
    "windows-1251": ["cp1251", "windows-1251", "x-cp1251"],
    "windows-1253": ["cp1253", "windows-1253", "x-cp1253"],
    "windows-1254": ["cp1254", "windows-1254", "x-cp1254"],
    "windows-1255": ["cp1255", "windows-1255", "x-cp1255"],
    "windows-1256": ["cp1256", "windows-1256", "x-cp1256"],
    "windows-1257": ["cp1257", "windows-1257", "x-cp1257"],
    "windows-1258": ["cp1258", "windows-1258", "x-cp1258"],
    "x-mac-cyrillic": ["x-mac-cyrillic", "x-mac-ukrainian"],
}
LATIN1 = ["ansi_x3.4-1968", "ascii", "cp1252", "cp819", "csisolatin1", "ibm819", "iso-8859-1", "iso-ir-100",
          "iso8859-1", "iso88591", "iso_8859-1", "iso_8859-1:1987", "l1", "latin1", "us-ascii", "windows-1252",
          "x-cp1252"]

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
libc.iconv_close.argtypes = [ctypes.c_void_p]


def octet(nom, b):
    """The code point iconv makes of byte b alone, or None when it refuses it."""
    cd = libc.iconv_open(b"UTF-8", nom.encode())
    if cd in (None, ctypes.c_void_p(-1).value):
        raise LookupError(nom)
    entree = ctypes.create_string_buffer(bytes([b]), 1)
    sortie = ctypes.create_string_buffer(16)
    pe, ps = ctypes.c_char_p(ctypes.addressof(entree)), ctypes.c_char_p(ctypes.addressof(sortie))
    ne, ns = ctypes.c_size_t(1), ctypes.c_size_t(16)
    r = libc.iconv(cd, ctypes.byref(pe), ctypes.byref(ne), ctypes.byref(ps), ctypes.byref(ns))
    ok = r != ctypes.c_size_t(-1).value and ne.value == 0
    if ok:
        libc.iconv(cd, None, None, ctypes.byref(ps), ctypes.byref(ns))  # flush a held character
    libc.iconv_close(cd)
    texte = sortie.raw[:16 - ns.value].decode("utf-8")
    if not ok or len(texte) != 1:
        return None
    return ord(texte)


def table(nom):
    t = [octet(nom, b) for b in range(256)]
    if any(t[b] != b for b in range(128)):
        raise ValueError(nom + ": ASCII not kept")
    return tuple(0xFFFD if c is None else c for c in t[128:])


def main(sortie):
    tables = {}   # name -> high half
    noms = {}     # high half -> name
    labels = {}   # label -> name
    latin1 = table("WINDOWS-1252")
    tables["windows-1252"], noms[latin1] = latin1, "windows-1252"
    for e in LATIN1:
        labels[e] = "windows-1252"
    # A label that iconv reads otherwise than its group's first one gets a table of its own.
    for jeu, etiquettes in ETIQUETTES.items():
        for e in sorted(etiquettes, key=lambda e: e != jeu):
            try:
                t = table(e)
            except LookupError:
                continue
            if t not in noms:
                nom = jeu if jeu not in tables else e
                tables[nom], noms[t] = t, nom
            labels[e] = noms[t]
    noms = sorted(tables)
    with open(sortie, "w") as f:
        f.write("// Written by scripts/tables_caracteres.py: do not edit.\n")
        f.write('#include "http/tables_caracteres.hpp"\n\nnamespace vxg {\nnamespace {\n\n')
        for nom in noms:
            f.write("constexpr MoitieHaute %s = {\n" % ident(nom))
            t = tables[nom]
            for i in range(0, 128, 8):
                f.write("    " + ", ".join("0x%04X" % c for c in t[i:i + 8]) + ",\n")
            f.write("};\n")
        f.write("\n}  // namespace\n\nconst std::vector<EtiquetteCharset>& etiquettes_charsets() {\n")
        f.write("  static const std::vector<EtiquetteCharset> etiquettes = {\n")
        for e in sorted(labels):
            f.write('      {"%s", &%s},\n' % (e, ident(labels[e])))
        f.write("  };\n  return etiquettes;\n}\n\n}  // namespace vxg\n")


def ident(nom):
    return "t_" + "".join(c if c.isalnum() else "_" for c in nom)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "src/http/tables_caracteres.cpp")
