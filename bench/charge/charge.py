#!/usr/bin/env python3
"""The relay under hostile load, next to a stand-in game (jeu-demo as kestrad):
  1. 1000 concurrent idle connections (reopened as the relay closes them) plus a legitimate call
     every 50 ms;
  2. 200 slow-drip clients (one header byte every few seconds, reopened when cut) plus legitimate
     calls every 50 ms;
  3. a corpus of malformed requests, each sent on its own connection, each of which must get a
     clean answer (a well-formed HTTP/1.1 reply whose Content-Length matches its JSON body, then
     the connection closed) or a plain close;
and the relay's descriptors and memory before and after. Prints, per load, the legitimate calls'
success rate and p50/p99 latency beside the same calls with no load (the reference run).

Everything goes to 127.0.0.1, in bounded counts and times. The relay runs with a soft descriptor
limit of 1024 (the common desktop default) unless --limite says otherwise.

usage: charge.py BUILD_DIR [--duree S] [--inactives N] [--goutte N] [--periode-goutte S]
                 [--limite N] [--relais programme|banc]"""

import argparse
import asyncio
import json
import os
import resource
import socket
import subprocess
import sys
import time

PERIODE_LEGITIME = 0.05
DELAI_LEGITIME = 10.0
CORPS_LEGITIME = b'{"nickname":"Luna","giftName":"Rose","repeatCount":1}'
REQUETE_LEGITIME = (b"POST /kestrad/action?fx=bombe HTTP/1.1\r\nHost: 127.0.0.1:7480\r\n"
                    b"User-Agent: TikFinity/2.0\r\nContent-Type: application/json\r\n"
                    b"Content-Length: %d\r\n\r\n" % len(CORPS_LEGITIME)) + CORPS_LEGITIME


def port_libre():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    p = s.getsockname()[1]
    s.close()
    return p


def occupe(port):
    try:
        socket.create_connection(("127.0.0.1", port), timeout=0.2).close()
        return True
    except OSError:
        return False


def mesures(pid):
    fds = len(os.listdir("/proc/%d/fd" % pid))
    rss = 0
    with open("/proc/%d/status" % pid) as f:
        for ligne in f:
            if ligne.startswith("VmRSS:"):
                rss = int(ligne.split()[1])
    return fds, rss


def lire_reponse(octets):
    """(status, body) of a well-formed reply whose Content-Length matches, else None."""
    fin = octets.find(b"\r\n\r\n")
    if fin < 0:
        return None
    lignes = octets[:fin].decode("latin-1").split("\r\n")
    premiere = lignes[0].split(" ", 2)
    if len(premiere) < 3 or premiere[0] != "HTTP/1.1" or not premiere[1].isdigit():
        return None
    entetes = {}
    for l in lignes[1:]:
        if ":" not in l:
            return None
        n, v = l.split(":", 1)
        entetes[n.strip().lower()] = v.strip()
    corps = octets[fin + 4:]
    if entetes.get("content-length") != str(len(corps)):
        return None
    if corps:
        try:
            json.loads(corps)
        except ValueError:
            return None
    return int(premiere[1]), corps


async def echange(port, octets, delai, entre_octets=None, fermer=False):
    """Sends the bytes (all at once, or one by one every `entre_octets` s), closes the sending side
    when asked, reads until the relay closes; returns (reply bytes, seconds) or raises on time-out."""
    debut = time.monotonic()
    lecteur, ecrivain = await asyncio.wait_for(asyncio.open_connection("127.0.0.1", port), delai)
    try:
        if entre_octets is None:
            ecrivain.write(octets)
        else:
            for i in range(len(octets)):
                ecrivain.write(octets[i:i + 1])
                await ecrivain.drain()
                await asyncio.sleep(entre_octets)
        await ecrivain.drain()
        if fermer:
            ecrivain.write_eof()
        reponse = await asyncio.wait_for(lecteur.read(), delai - (time.monotonic() - debut))
        return reponse, time.monotonic() - debut
    finally:
        ecrivain.close()


class Legitimes:
    """One call every 50 ms for a while, each with its own connection."""

    def __init__(self, port):
        self.port = port
        self.latences = []
        self.echecs = {}

    async def un_appel(self):
        try:
            reponse, duree = await echange(self.port, REQUETE_LEGITIME, DELAI_LEGITIME)
            r = lire_reponse(reponse)
            if r and r[0] == 200 and json.loads(r[1]).get("ok") is True:
                self.latences.append(duree)
                return
            motif = "%s %s" % (r[0], r[1][:60].decode(errors="replace")) if r else "malformed reply %r" % reponse[:60]
        except (OSError, asyncio.TimeoutError) as e:
            motif = type(e).__name__
        self.echecs[motif] = self.echecs.get(motif, 0) + 1

    async def pendant(self, duree):
        taches = []
        fin = time.monotonic() + duree
        while time.monotonic() < fin:
            taches.append(asyncio.ensure_future(self.un_appel()))
            await asyncio.sleep(PERIODE_LEGITIME)
        await asyncio.gather(*taches)

    def resume(self):
        n = len(self.latences) + sum(self.echecs.values())
        l = sorted(self.latences)
        centile = lambda q: l[min(len(l) - 1, int(q * len(l)))] * 1000 if l else float("nan")
        return {"appels": n, "reussite": 100.0 * len(l) / n if n else float("nan"), "p50": centile(0.50),
                "p99": centile(0.99), "echecs": self.echecs}


async def garder_ouvertes(port, nombre, duree, octets=None, entre_octets=None):
    """Keeps `nombre` connections open for `duree` s: idle, or dripping `octets` one byte at a
    time; a connection the relay closes is reopened. Returns (opened, cut by the relay)."""
    compte = {"ouvertes": 0, "coupees": 0, "refusees": 0}
    fin = time.monotonic() + duree

    async def une():
        while time.monotonic() < fin:
            try:
                lecteur, ecrivain = await asyncio.wait_for(asyncio.open_connection("127.0.0.1", port), 5)
            except (OSError, asyncio.TimeoutError):
                compte["refusees"] += 1
                await asyncio.sleep(0.5)
                continue
            compte["ouvertes"] += 1
            try:
                i = 0
                while time.monotonic() < fin:
                    if octets is not None and i < len(octets):
                        ecrivain.write(octets[i:i + 1])
                        await ecrivain.drain()
                        i += 1
                    try:
                        lu = await asyncio.wait_for(lecteur.read(4096), min(entre_octets or 1.0, max(0.01, fin - time.monotonic())))
                        if not lu:
                            compte["coupees"] += 1
                            break
                    except asyncio.TimeoutError:
                        pass
            except OSError:
                compte["coupees"] += 1
            finally:
                ecrivain.close()

    # Opened in waves, as a crowd of tools or a local attacker would.
    taches = []
    for k in range(nombre):
        taches.append(asyncio.ensure_future(une()))
        if k % 100 == 99:
            await asyncio.sleep(0.05)
    await asyncio.gather(*taches)
    return compte


def corpus_malforme():
    """(name, bytes, delay between bytes or None). Every case must be answered cleanly or closed."""
    cl = b"Content-Length: "
    base = b"POST /kestrad/action HTTP/1.1\r\nHost: 127.0.0.1:7480\r\n"
    post = lambda corps, entetes=b"": base + entetes + cl + b"%d\r\n\r\n" % len(corps) + corps
    c = [
        ("empty then close", b"", None),
        ("one word", b"GET\r\n\r\n", None),
        ("only spaces", b"   \r\n\r\n", None),
        ("no target", b"GET \r\n\r\n", None),
        ("garbage request line", b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", None),
        ("TLS client hello", b"\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03" + bytes(range(32)), None),
        ("HTTP/2 preface", b"PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n", None),
        ("unknown method", b"BREW /kestrad/action HTTP/1.1\r\n\r\n", None),
        ("lower-case options", b"options / HTTP/1.1\r\n\r\n", None),
        ("absolute-form target", b"GET http://127.0.0.1:7480/kestrad/action HTTP/1.1\r\n\r\n", None),
        ("asterisk target", b"OPTIONS * HTTP/1.1\r\n\r\n", None),
        ("CONNECT", b"CONNECT 127.0.0.1:7444 HTTP/1.1\r\n\r\n", None),
        ("HTTP/0.9", b"GET /\r\n\r\n", None),
        ("HTTP/9.9", b"GET / HTTP/9.9\r\n\r\n", None),
        ("bare LF", b"GET /kestrad/action HTTP/1.1\nHost: x\n\n", None),
        ("bare CR", b"GET /kestrad/action HTTP/1.1\rHost: x\r\r", None),
        ("mixed LF and CRLF", b"GET /kestrad/action HTTP/1.1\r\nHost: x\n\r\n", None),
        ("NUL in request line", b"GET /kestrad/act\x00ion HTTP/1.1\r\n\r\n", None),
        ("NUL in header", b"GET /kestrad/action HTTP/1.1\r\nX-A: b\x00c\r\n\r\n", None),
        ("NUL in body", post(b"\x00" * 5), None),
        ("invalid UTF-8 in path", b"GET /kestrad/\xff\xfe HTTP/1.1\r\n\r\n", None),
        ("invalid UTF-8 in query", b"GET /kestrad/action?username=\xc3\x28 HTTP/1.1\r\n\r\n", None),
        ("invalid UTF-8 in body", post(b'{"nickname":"\xed\xa0\x80\xff"}'), None),
        ("overlong UTF-8 slash", b"GET /kestrad\xc0\xafaction HTTP/1.1\r\n\r\n", None),
        ("path 8 KB", b"GET /" + b"a" * 8192 + b" HTTP/1.1\r\n\r\n", None),
        ("path 60 KB", b"GET /kestrad/action?" + b"x=" + b"y" * 60000 + b" HTTP/1.1\r\n\r\n", None),
        ("headers over 64 KB", b"GET / HTTP/1.1\r\n" + b"X-A: " + b"b" * 70000 + b"\r\n\r\n", None),
        ("one header of 60 KB", b"GET / HTTP/1.1\r\nX-A: " + b"b" * 60000 + b"\r\n\r\n", None),
        ("5000 small headers", b"GET / HTTP/1.1\r\n" + b"X: y\r\n" * 5000 + b"\r\n", None),
        ("10000 empty header lines", b"GET / HTTP/1.1\r\n" + b":\r\n" * 10000 + b"\r\n", None),
        ("duplicate Host", b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nHost: evil.example\r\n\r\n", None),
        ("duplicate Content-Length, differing", base + cl + b"5\r\n" + cl + b"50\r\n\r\nhello", None),
        ("duplicate Content-Length, same", base + cl + b"5\r\n" + cl + b"5\r\n\r\nhello", None),
        ("Content-Length list", base + cl + b"5, 5\r\n\r\nhello", None),
        ("Content-Length negative", base + cl + b"-5\r\n\r\nhello", None),
        ("Content-Length huge", base + cl + b"99999999999999999999999\r\n\r\nhello", None),
        ("Content-Length hex", base + cl + b"0x10\r\n\r\nhello", None),
        ("Content-Length with spaces inside", base + cl + b"1 0\r\n\r\nhello", None),
        ("Content-Length beyond body, then close", base + cl + b"1000\r\n\r\nhello", None),
        ("Content-Length and Transfer-Encoding", base + cl + b"5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", None),
        ("Transfer-Encoding and Content-Length", base + b"Transfer-Encoding: chunked\r\n" + cl + b"3\r\n\r\n5\r\nhello\r\n0\r\n\r\n", None),
        ("Transfer-Encoding chunked only", base + b"Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", None),
        ("Transfer-Encoding obfuscated", base + b"Transfer-Encoding : xchunked\r\n\r\n", None),
        ("Transfer-Encoding twice", base + b"Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n\r\n0\r\n\r\n", None),
        ("chunk size huge", base + b"Transfer-Encoding: chunked\r\n\r\nFFFFFFFFFFFFFFFF\r\nx\r\n", None),
        ("body 70 KB announced", base + cl + b"70000\r\n\r\n" + b"z" * 70000, None),
        ("body longer than announced", base + cl + b"2\r\n\r\n" + b"z" * 5000, None),
        ("pipelined GETs", b"GET / HTTP/1.1\r\n\r\nGET /kestrad/action HTTP/1.1\r\n\r\nGET / HTTP/1.1\r\n\r\n", None),
        ("pipelined POST then GET", base + cl + b"2\r\n\r\n{}GET /kestrad/etat HTTP/1.1\r\n\r\n", None),
        ("request smuggling CL.TE", base + cl + b"4\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nZ\r\nQ", None),
        ("header without colon", b"GET / HTTP/1.1\r\nsans deux points\r\n\r\n", None),
        ("header name with space", b"GET / HTTP/1.1\r\nX A: b\r\n\r\n", None),
        ("obsolete line folding", b"GET / HTTP/1.1\r\nX-A: b\r\n c\r\n\r\n", None),
        ("control bytes in header", b"GET / HTTP/1.1\r\nX-A: \x01\x02\x7f\x1b[31m\r\n\r\n", None),
        ("escape sequences in user agent", b"GET /kestrad/action HTTP/1.1\r\nUser-Agent: \x1b]0;x\x07\r\n\r\n", None),
        ("percent-encoded slash", b"GET /kestrad%2Faction HTTP/1.1\r\n\r\n", None),
        ("dot segments", b"GET /../../kestrad/./action HTTP/1.1\r\n\r\n", None),
        ("unknown court", b"GET /nulle/part HTTP/1.1\r\n\r\n", None),
        ("unknown route", b"GET /kestrad/nulle HTTP/1.1\r\n\r\n", None),
        ("bad percent escapes", b"GET /kestrad/action?username=%zz%&%%=%c3 HTTP/1.1\r\n\r\n", None),
        ("1000 query pairs", b"GET /kestrad/action?" + b"&".join(b"k%d=v" % i for i in range(1000)) + b" HTTP/1.1\r\n\r\n", None),
        ("JSON nested 30000 deep", post(b"[" * 30000 + b"]" * 30000), None),
        ("JSON huge number", post(b'{"repeatCount":1e999999999999999}'), None),
        ("JSON lone surrogate", post(b'{"nickname":"\\ud800"}'), None),
        ("form body 60 KB of separators", post(b"&=" * 30000, b"Content-Type: application/x-www-form-urlencoded\r\n"), None),
        ("header section slowly, 1 byte every 0.2 s", b"GET / HTTP/1.1\r\n\r\n", 0.2),
        ("half a request then silence", b"GET /kestrad/action HTTP/1.1\r\nHost:", None),
    ]
    return c


async def corpus(port, delai):
    resultats = []

    async def un(nom, octets, entre):
        debut = time.monotonic()
        try:
            reponse, duree = await echange(port, octets, delai, entre, fermer="then close" in nom)
        except asyncio.TimeoutError:
            return nom, "no answer within %.0f s" % delai, time.monotonic() - debut, False
        except OSError as e:
            # A reset while the tool is still sending is a clean refusal too.
            return nom, "connection %s" % type(e).__name__, time.monotonic() - debut, True
        if not reponse:
            return nom, "closed without reply", duree, True
        r = lire_reponse(reponse)
        if r is None:
            return nom, "MALFORMED REPLY %r" % reponse[:80], duree, False
        return nom, "%d %s" % (r[0], r[1][:50].decode(errors="replace")), duree, True

    resultats = await asyncio.gather(*(un(*cas) for cas in corpus_malforme()))
    return resultats


def afficher(nom, r, reference=None):
    ratio = ""
    if reference and reference["p99"] == reference["p99"] and r["p99"] == r["p99"]:
        ratio = "  (p99 x%.1f of the reference)" % (r["p99"] / reference["p99"])
    echecs = ("; failures: " + ", ".join("%s x%d" % kv for kv in r["echecs"].items())) if r["echecs"] else ""
    print("%-34s %4d calls  success %6.2f %%  p50 %7.1f ms  p99 %7.1f ms%s%s"
          % (nom, r["appels"], r["reussite"], r["p50"], r["p99"], ratio, echecs), flush=True)


async def avec_foule(port, pid, options, nombre, octets=None, entre=None):
    l = Legitimes(port)
    foule = asyncio.ensure_future(garder_ouvertes(port, nombre, options.duree + 2, octets, entre))
    await asyncio.sleep(2)  # the crowd is in place
    appels = asyncio.ensure_future(l.pendant(options.duree))
    await asyncio.sleep(options.duree / 2)
    pendant = mesures(pid)
    await appels
    compte = await foule
    compte["fds"], compte["rss"] = pendant
    return l.resume(), compte


async def tout(options, port, pid):
    print("relay pid %d on 127.0.0.1:%d, soft descriptor limit %s" % (pid, port, options.limite))
    avant = mesures(pid)
    print("before: %d descriptors, %d kB resident" % avant, flush=True)

    await Legitimes(port).pendant(0.5)  # warm-up
    reference = Legitimes(port)
    await reference.pendant(min(5.0, options.duree))
    reference = reference.resume()
    afficher("reference (no load)", reference)

    r, compte = await avec_foule(port, pid, options, options.inactives)
    afficher("%d idle connections" % options.inactives, r, reference)
    print("  crowd: %(ouvertes)d connections opened, %(coupees)d cut by the relay, %(refusees)d failed to connect;"
          " relay at %(fds)d descriptors, %(rss)d kB" % compte)

    goutte = b"GET /kestrad/action HTTP/1.1\r\nHost: 127.0.0.1:7480\r\nUser-Agent: " + b"g" * 200 + b"\r\n\r\n"
    r, compte = await avec_foule(port, pid, options, options.goutte, goutte, options.periode_goutte)
    afficher("%d slow-drip clients (1 B / %.0f s)" % (options.goutte, options.periode_goutte), r, reference)
    print("  drip: %(ouvertes)d connections opened, %(coupees)d cut by the relay, %(refusees)d failed to connect;"
          " relay at %(fds)d descriptors, %(rss)d kB" % compte)

    print("malformed corpus:", flush=True)
    resultats = await corpus(port, options.delai_corpus)
    propres = 0
    for nom, issue, duree, propre in resultats:
        propres += propre
        print("  %-44s %6.2f s  %s%s" % (nom, duree, issue, "" if propre else "   <-- NOT CLEAN"))
    print("malformed corpus: %d cases, %d answered cleanly" % (len(resultats), propres))

    # Whatever the relay still holds drains within its own limits; wait for it, bounded.
    fin = time.monotonic() + options.vidange
    while time.monotonic() < fin and mesures(pid)[0] > avant[0]:
        await asyncio.sleep(0.5)
    apres = mesures(pid)
    final = Legitimes(port)
    await final.pendant(2.0)
    afficher("after the loads", final.resume(), reference)
    print("descriptors: %d before, %d after (waited up to %.0f s for them to come back)"
          % (avant[0], apres[0], options.vidange))
    print("resident memory: %d kB before, %d kB after" % (avant[1], apres[1]))
    return 0


def main():
    a = argparse.ArgumentParser()
    a.add_argument("build")
    a.add_argument("--duree", type=float, default=10.0, help="seconds of legitimate calls under each load")
    a.add_argument("--inactives", type=int, default=1000)
    a.add_argument("--goutte", type=int, default=200)
    a.add_argument("--periode-goutte", type=float, default=4.0)
    a.add_argument("--limite", type=int, default=1024, help="the relay's soft descriptor limit at start")
    a.add_argument("--delai-corpus", type=float, default=15.0)
    a.add_argument("--vidange", type=float, default=20.0, help="longest wait for descriptors to come back")
    a.add_argument("--relais", choices=["programme", "banc"], default="programme",
                   help="the program's own relay mode on 7480, or banc-relais on a free port")
    options = a.parse_args()
    build = os.path.abspath(options.build)

    douce, dure = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (dure, dure))
    if dure < options.inactives + 500:
        sys.exit("charge: this process may open only %d descriptors" % dure)

    port_jeu = 7444
    pids = []
    try:
        if options.relais == "programme":
            port = 7480
            if occupe(port) or occupe(port_jeu):
                sys.exit("charge: 7480 or 7444 is taken; use --relais banc")
        else:
            port, port_jeu = port_libre(), port_libre()
        jeu = subprocess.Popen([os.path.join(build, "outils", "jeu-demo", "jeu-demo"), "--court", "kestrad",
                                "--port", str(port_jeu)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        pids.append(jeu)
        limite = lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (options.limite, dure))
        if options.relais == "programme":
            commande = [os.path.join(build, "vexora-games"), "relais"]
        else:
            commande = [os.path.join(build, "bench", "relais", "banc-relais"), str(port), str(port_jeu)]
        relais = subprocess.Popen(commande, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=limite,
                                  env=dict(os.environ, HOME="/nonexistent-vxg-charge"))
        pids.append(relais)
        for _ in range(100):
            if occupe(port) and occupe(port_jeu):
                break
            time.sleep(0.05)
        else:
            sys.exit("charge: the relay or the game did not start")
        return asyncio.run(tout(options, port, relais.pid))
    finally:
        for p in pids:
            p.terminate()
        for p in pids:
            p.wait()


if __name__ == "__main__":
    sys.exit(main())
