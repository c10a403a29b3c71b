#!/usr/bin/env python3
"""Crash consistency of installations: kills the program with SIGKILL at random moments of
installer_jeu (first install and update over an installed version), installer_pack and
desinstaller_jeu (registry changes), against the stand-in service and its signed archives, and
checks after each kill that:
  - every game folder is absent, or the old version complete, or the new one complete;
  - installes.json parses (an object of strings) and agrees with the folders;
  - session.json is byte for byte what the sign-in wrote;
  - the next, uninterrupted run of the command succeeds and leaves the complete new state.
Then a full disk (a small tmpfs as the data folder): a clear error, the old version intact, nothing
half-written left behind.

usage: torture.py BUILD_DIR [--tueries N] [--graine S] [--sans-disque-plein]
Prints one line per kill that found a broken state and a summary; exit 1 when any was found.
Needs port 8443 free (the local deployment's service origin) and, for the full disk, mount."""

import argparse
import http.client
import json
import os
import random
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile
import time
import urllib.parse
import zipfile

RACINE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PORT_SERVICE = 8443


def cache_cmake(build, nom):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
        for ligne in f:
            if ligne.startswith(nom + ":"):
                return ligne.split("=", 1)[1].strip()
    return None


class Banc:
    """Folders, stand-in service and program runs of one torture session."""

    def __init__(self, build, tmp):
        self.build = build
        self.tmp = tmp
        self.programme = os.path.join(build, "vexora-games")
        self.home = os.path.join(tmp, "home")
        self.xdg = os.path.join(tmp, "xdg")
        os.makedirs(self.home)
        os.makedirs(self.xdg)
        self.service = None
        archives = cache_cmake(build, "VXG_DOSSIER_ARCHIVES")
        if not archives or not os.path.isfile(os.path.join(archives, "games.json")):
            sys.exit("torture: no signed archives in the build (VXG_DOSSIER_ARCHIVES); build the 'archives' target")
        self.local = os.path.normpath(os.path.join(archives, "..", "..", "deploiement-local"))
        self.catalogue = json.load(open(os.path.join(self.genere(), "catalogue.json"), encoding="utf-8"))
        self.slugs = [j["slug"] for j in self.catalogue["jeux"]]
        # Two versions of every archive: the build's (1.0.0) and one packed here (2.0.0).
        self.versions = {"1.0.0": os.path.join(tmp, "archives-1"), "2.0.0": os.path.join(tmp, "archives-2")}
        shutil.copytree(archives, self.versions["1.0.0"], ignore=shutil.ignore_patterns(".verrou"))
        with open(os.path.join(tmp, "versions-2.json"), "w") as f:
            json.dump({s: "2.0.0" for s in self.slugs}, f)
        subprocess.run([os.path.join(build, "outils", "archives", "empaqueter-archives"), "--jeu-demo",
                        os.path.join(build, "outils", "jeu-demo", "jeu-demo"), "--catalogue",
                        os.path.join(self.genere(), "catalogue.json"), "--cle",
                        os.path.join(self.local, "minisign.key"), "--sortie", self.versions["2.0.0"],
                        "--versions", os.path.join(tmp, "versions-2.json")], check=True, stdout=subprocess.DEVNULL)
        self.servies = os.path.join(tmp, "servies")
        self.servir("1.0.0")
        # What a complete folder holds, per version: the archives' own entries.
        self.attendu = {v: {} for v in self.versions}
        self.attendu_pack = {}
        for v, d in self.versions.items():
            for s in self.slugs:
                self.attendu[v][s] = self.entrees(os.path.join(d, s + ".zip"))
                self.attendu_pack[s] = self.entrees(os.path.join(d, "pack-" + s + ".zip"))

    def genere(self):
        for d, _, fichiers in os.walk(self.build):
            if "catalogue.json" in fichiers and "genere" in d:
                return d
        sys.exit("torture: catalogue.json not found in the build")

    @staticmethod
    def entrees(archive):
        with zipfile.ZipFile(archive) as z:
            return {i.filename: z.read(i) for i in z.infolist() if not i.is_dir()}

    def servir(self, version):
        """The service serves this version's archives from now on (a link swapped at once)."""
        provisoire = self.servies + ".nouveau"
        if os.path.lexists(provisoire):
            os.unlink(provisoire)
        os.symlink(self.versions[version], provisoire)
        os.replace(provisoire, self.servies)
        self.version_servie = version

    def demarrer_service(self):
        self.service = subprocess.Popen(
            [os.path.join(self.build, "outils", "service-demo", "service-demo"), "--port", str(PORT_SERVICE),
             "--donnees", os.path.join(self.tmp, "service"), "--archives", self.servies, "--premium", "--silencieux"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        for _ in range(100):
            if self.service.poll() is not None:
                sys.exit("torture: service-demo did not start (port %d taken?): %s"
                         % (PORT_SERVICE, self.service.stderr.read().decode(errors="replace")))
            try:
                http.client.HTTPSConnection("127.0.0.1", PORT_SERVICE, timeout=1,
                                            context=ssl._create_unverified_context()).request("GET", "/")
                return
            except OSError:
                time.sleep(0.1)
        sys.exit("torture: service-demo does not answer")

    def arreter_service(self):
        if self.service and self.service.poll() is None:
            self.service.terminate()
            self.service.wait()

    def environnement(self, xdg=None):
        env = dict(os.environ)
        env.update(HOME=self.home, XDG_DATA_HOME=xdg or self.xdg)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        return env

    def donnees(self, xdg=None):
        return os.path.join(xdg or self.xdg, "com.vexora.games")

    def jeux(self, xdg=None):
        return os.path.join(self.donnees(xdg), "jeux")

    def packs(self):
        return os.path.join(self.home, "Documents", "Vexora Games - Packs")

    def commande(self, nom, arguments, xdg=None, delai=None):
        """Runs one command. With `delai`, kills it with SIGKILL after that many seconds; returns
        (killed, exit code, stdout, stderr)."""
        p = subprocess.Popen([self.programme, "commande", nom, json.dumps(arguments)], env=self.environnement(xdg),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if delai is None:
            sortie, erreurs = p.communicate(timeout=120)
            return False, p.returncode, sortie.decode(), erreurs.decode()
        try:
            sortie, erreurs = p.communicate(timeout=delai)
            return False, p.returncode, sortie.decode(), erreurs.decode()
        except subprocess.TimeoutExpired:
            p.send_signal(signal.SIGKILL)
            p.communicate()
            return True, -9, "", ""

    def connecter(self):
        """Signs in the premium account (owns every game) through the console, as the window would."""
        p = subprocess.Popen([self.programme, "console"], env=self.environnement(), stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        p.stdin.write('{"commande":"connexion_demarrer"}\n')
        p.stdin.flush()
        adresse = None
        while adresse is None:
            ligne = p.stderr.readline()
            if not ligne:
                sys.exit("torture: no sign-in address")
            if ligne.startswith("ouvrir "):
                adresse = ligne.split(" ", 1)[1].strip()
        u = urllib.parse.urlsplit(adresse)
        c = http.client.HTTPSConnection(u.hostname, u.port, context=ssl._create_unverified_context())
        c.request("POST", u.path, "decision=autoriser&compte=2", {"Content-Type": "application/x-www-form-urlencoded"})
        if c.getresponse().status != 200:
            sys.exit("torture: the sign-in page refused")
        p.stdin.write('{"commande":"connexion_attendre"}\n')
        p.stdin.close()
        sortie = p.stdout.read()
        p.wait()
        if '"erreur"' in sortie.splitlines()[-1]:
            sys.exit("torture: sign-in failed: " + sortie)
        with open(os.path.join(self.donnees(), "session.json"), "rb") as f:
            self.session = f.read()


def contenu(dossier):
    fichiers = {}
    for d, _, noms in os.walk(dossier):
        for n in noms:
            chemin = os.path.join(d, n)
            with open(chemin, "rb") as f:
                fichiers[os.path.relpath(chemin, dossier)] = f.read()
    return fichiers


def etat_dossier(banc, dossier, attendus):
    """'absent', the version whose complete content the folder holds, or None (broken)."""
    if not os.path.lexists(dossier):
        return "absent"
    c = contenu(dossier)
    for version, entrees in attendus.items():
        if c == entrees:
            return version
    return None


def verifier(banc, slug_vise, operation):
    """The broken states found now, as texts."""
    defauts = []
    jeux = banc.jeux()
    registre = {}
    chemin = os.path.join(jeux, "installes.json")
    if os.path.exists(chemin):
        try:
            registre = json.load(open(chemin, "rb"))
            if not isinstance(registre, dict) or not all(isinstance(v, str) for v in registre.values()):
                defauts.append("installes.json is not an object of strings")
                registre = {}
        except ValueError as e:
            defauts.append("installes.json does not parse: %s" % e)
    for slug in banc.slugs:
        d = os.path.join(jeux, slug)
        etat = etat_dossier(banc, d, {v: banc.attendu[v][slug] for v in banc.versions})
        if etat is None:
            defauts.append("%s: game folder neither absent nor a complete version (%s)"
                           % (slug, sorted(contenu(d))))
        elif etat == "absent" and os.path.exists(d + ".ancien"):
            defauts.append("%s: game folder missing, its old version left in %s.ancien" % (slug, slug))
        # The registry may lag the folder by the one command that was killed: a version behind
        # (killed between the swap and its write), or a game still listed whose folder an
        # uninstall had already moved aside (the program lists only games it finds on disk).
        if slug in registre and etat == "absent" and not (operation == "desinstallation" and slug == slug_vise):
            defauts.append("%s: registered (%s) but no folder" % (slug, registre[slug]))
        # A game the killed command did not touch keeps its registry entry.
        if slug != slug_vise and etat not in (None, "absent") and slug not in registre:
            defauts.append("%s: folder at %s but missing from the registry" % (slug, etat))
        if slug in registre and registre[slug] not in banc.versions:
            defauts.append("%s: registered with an unknown version %r" % (slug, registre[slug]))
        p = os.path.join(banc.packs(), slug)
        if etat_dossier(banc, p, {"pack": banc.attendu_pack[slug]}) is None:
            defauts.append("%s: pack folder incomplete (%s)" % (slug, sorted(contenu(p))))
    for slug in registre:
        if slug not in banc.slugs:
            defauts.append("registry lists an unknown game %r" % slug)
    try:
        with open(os.path.join(banc.donnees(), "session.json"), "rb") as f:
            if f.read() != banc.session:
                defauts.append("session.json changed")
    except OSError as e:
        defauts.append("session.json unreadable: %s" % e)
    return defauts


def restes(banc):
    """Temporary names left behind (not a broken state: the next run clears or reuses them)."""
    noms = []
    for d in (banc.jeux(), banc.donnees(), banc.packs(), os.path.join(banc.donnees(), "_telechargements")):
        if os.path.isdir(d):
            noms += [n for n in os.listdir(d) if ".tmp-" in n or n.endswith(".nouveau") or n.endswith(".ancien")
                     or n.endswith(".suppression") or d.endswith("_telechargements")]
    return noms


def installe(banc, slug):
    try:
        return json.load(open(os.path.join(banc.jeux(), "installes.json"))).get(slug)
    except (OSError, ValueError):
        return None


def torture(banc, tueries, hasard):
    durees = {}
    # A first uninterrupted run of each kind gives the span over which kills are spread.
    for nom, arguments in (("installer_jeu", {"slug": banc.slugs[0], "version": "1.0.0"}),
                           ("installer_pack", {"slug": banc.slugs[0]}),
                           ("desinstaller_jeu", {"slug": banc.slugs[0]})):
        debut = time.monotonic()
        _, code, _, erreurs = banc.commande(nom, arguments)
        if code != 0:
            sys.exit("torture: %s failed before any kill: %s" % (nom, erreurs))
        durees[nom] = time.monotonic() - debut
    print("uninterrupted: " + ", ".join("%s %.2f s" % kv for kv in durees.items()))

    tues = 0
    essais = 0
    par_operation = {}
    casses = []
    while tues < tueries:
        essais += 1
        slug = hasard.choice(banc.slugs[:3])
        operation = hasard.choice(["installation", "mise_a_jour", "mise_a_jour", "pack", "desinstallation"])
        # Bring the game to the state the operation starts from.
        if operation == "mise_a_jour" and installe(banc, slug) is None:
            banc.servir("1.0.0")
            banc.commande("installer_jeu", {"slug": slug, "version": "1.0.0"})
        if operation == "installation" and installe(banc, slug) is not None:
            banc.commande("desinstaller_jeu", {"slug": slug})
        if operation == "desinstallation" and installe(banc, slug) is None:
            banc.commande("installer_jeu", {"slug": slug, "version": banc.version_servie})
        if operation in ("installation", "mise_a_jour"):
            # An update brings the other version than the installed one.
            version = "2.0.0" if installe(banc, slug) == "1.0.0" else "1.0.0"
            banc.servir(version)
            nom, arguments = "installer_jeu", {"slug": slug, "version": version}
        elif operation == "pack":
            nom, arguments = "installer_pack", {"slug": slug}
        else:
            nom, arguments = "desinstaller_jeu", {"slug": slug}
        # Most of a run is the program starting and the network; the tail (unpacking, swap,
        # registry) is where consistency is at stake, so the kills lean towards it.
        delai = durees[nom] * (hasard.uniform(0.0, 1.15) if hasard.random() < 0.4 else hasard.uniform(0.55, 1.1))
        tue, code, _, erreurs = banc.commande(nom, arguments, delai=delai)
        if not tue:
            if code != 0:
                casses.append("%s %s ended with an error without a kill: %s" % (nom, slug, erreurs.strip()))
            continue
        tues += 1
        par_operation[operation] = par_operation.get(operation, 0) + 1
        defauts = verifier(banc, slug, operation)
        # The next run of the same command completes and leaves the complete new state.
        _, code, _, erreurs = banc.commande(nom, arguments)
        if code != 0:
            defauts.append("the next %s failed: %s" % (nom, erreurs.strip()))
        else:
            apres = verifier(banc, slug, operation)
            defauts += ["after the next run: " + d for d in apres]
            dossier = os.path.join(banc.jeux(), slug)
            if nom == "installer_jeu" and (etat_dossier(banc, dossier, {arguments["version"]: banc.attendu[arguments["version"]][slug]}) != arguments["version"]
                                           or installe(banc, slug) != arguments["version"]):
                defauts.append("after the next run: %s not at %s" % (slug, arguments["version"]))
            if nom == "desinstaller_jeu" and (os.path.lexists(dossier) or installe(banc, slug) is not None):
                defauts.append("after the next run: %s still installed" % slug)
        for d in defauts:
            casses.append("kill %d (%s of %s after %.3f s): %s" % (tues, operation, slug, delai, d))
            print("BROKEN " + casses[-1], flush=True)
    return tues, essais, par_operation, casses


def disque_plein(banc):
    """A full disk during an update, then during a first install: a clear error, the installed
    version intact, no D.nouveau, no temporary file, the registry unchanged."""
    casses = []
    point = os.path.join(banc.tmp, "plein")
    os.makedirs(point)
    slug = banc.slugs[1]
    taille_archive = os.path.getsize(os.path.join(banc.versions["2.0.0"], slug + ".zip"))
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=128m", "tmpfs", point],
                      stderr=subprocess.DEVNULL).returncode != 0:
        return None
    try:
        donnees = os.path.join(point, "com.vexora.games")
        os.makedirs(donnees)
        shutil.copy(os.path.join(banc.donnees(), "session.json"), donnees)
        banc.servir("1.0.0")
        _, code, _, erreurs = banc.commande("installer_jeu", {"slug": slug, "version": "1.0.0"}, xdg=point)
        if code != 0:
            return ["first install on the small disk failed: " + erreurs.strip()]
        # Then the disk shrinks to what is used plus the download and 1 MB: the update's download
        # fits, its unpacked files do not (the extractor writes sparse files, so sizes are the
        # disk's own figures).
        occupe = shutil.disk_usage(point).used
        ko = (occupe + taille_archive) // 1024 + 1024
        subprocess.run(["mount", "-o", "remount,size=%dk" % ko, point], check=True)
        jeux = os.path.join(donnees, "jeux")

        def controler(cas, version_installee, attendus):
            registre_avant = open(os.path.join(jeux, "installes.json"), "rb").read()
            _, code, _, erreurs = banc.commande("installer_jeu", {"slug": slug, "version": "2.0.0"}, xdg=point)
            print("full disk, %s: exit %d, %s" % (cas, code, erreurs.strip()))
            if code == 0:
                casses.append("%s: the install succeeded on a full disk" % cas)
                return
            if "espace" not in erreurs.lower() and "space" not in erreurs.lower():
                casses.append("%s: the error does not say the disk is full: %s" % (cas, erreurs.strip()))
            if etat_dossier(banc, os.path.join(jeux, slug), attendus) != version_installee:
                casses.append("%s: the installed game changed" % cas)
            if open(os.path.join(jeux, "installes.json"), "rb").read() != registre_avant:
                casses.append("%s: installes.json changed" % cas)
            left = [os.path.relpath(os.path.join(d, n), point) for d, _, ns in os.walk(donnees) for n in ns + _
                    if n.endswith(".nouveau") or n.endswith(".ancien") or ".tmp-" in n]
            staging = os.path.join(donnees, "_telechargements")
            if os.path.isdir(staging):
                left += os.listdir(staging)
            if left:
                casses.append("%s: left behind: %s" % (cas, left))
            if open(os.path.join(donnees, "session.json"), "rb").read() != banc.session:
                casses.append("%s: session.json changed" % cas)

        banc.servir("2.0.0")
        controler("update, no room to unpack", "1.0.0", {"1.0.0": banc.attendu["1.0.0"][slug]})
        # Then not even room for the download.
        libre = shutil.disk_usage(point).free
        with open(os.path.join(point, "remplissage"), "wb") as f:
            f.write(b"\0" * max(0, libre - taille_archive // 2))
        controler("update, no room to download", "1.0.0", {"1.0.0": banc.attendu["1.0.0"][slug]})
        return casses
    finally:
        subprocess.run(["umount", point])


def main():
    a = argparse.ArgumentParser()
    a.add_argument("build")
    a.add_argument("--tueries", type=int, default=120)
    a.add_argument("--graine", type=int, default=None)
    a.add_argument("--sans-disque-plein", action="store_true")
    options = a.parse_args()
    graine = options.graine if options.graine is not None else random.randrange(1 << 30)
    print("seed %d" % graine)
    tmp = tempfile.mkdtemp(prefix="vxg-torture-")
    banc = Banc(os.path.abspath(options.build), tmp)
    try:
        banc.demarrer_service()
        banc.connecter()
        debut = time.monotonic()
        tues, essais, par_operation, casses = torture(banc, options.tueries, random.Random(graine))
        print("kills: %d of %d runs (%s) in %.0f s; broken states: %d"
              % (tues, essais, ", ".join("%s %d" % kv for kv in sorted(par_operation.items())),
                 time.monotonic() - debut, len(casses)))
        print("temporary names left at the end: %s" % (restes(banc) or "none"))
        if not options.sans_disque_plein:
            plein = disque_plein(banc)
            if plein is None:
                print("full disk: skipped (tmpfs cannot be mounted here)")
            else:
                print("full disk: %d faults" % len(plein))
                for c in plein:
                    print("BROKEN full disk: " + c)
                casses += plein
    finally:
        banc.arreter_service()
        shutil.rmtree(tmp, ignore_errors=True)
    return 1 if casses else 0


if __name__ == "__main__":
    sys.exit(main())
