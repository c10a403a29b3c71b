import { CATALOGUE, CONFIGURATION } from '../jeux/catalogue';
import { PRIX_PAR_DEFAUT } from '../jeux/prix';
import type { AppelManque, EntreeJournal, Json } from '../noyau/commandes';

// Canned answers for every command, so that the whole front end can be used and shown in an
// ordinary browser. The page's query decides what the sample account owns and what is installed.
// Loaded only by the preview: the shell's bundle never contains it.

const VERSION_APERCU = '1.0.2';

export interface OptionsApercu {
  p: string;
  possede: string;
  jeu: string;
  installe: boolean;
  etat: string;
  outil: string;
  onglet: string;
  achat: boolean;
  /** An error text the preview's game install ends with (?echec=…), to show how a failure reads. */
  echec: string;
  /** Calls kestrad missed while closed (?manques=N), back and offered for sending. */
  manques: number;
}

export function lireOptions(query: string): OptionsApercu {
  const q = new URLSearchParams(query);
  return {
    p: q.get('p') ?? '',
    possede: q.get('possede') ?? '1',
    jeu: q.get('jeu') ?? 'vexora-kestrad',
    installe: q.get('installe') === '1',
    etat: q.get('etat') ?? 'solo',
    outil: q.get('outil') ?? '',
    onglet: q.get('onglet') ?? '',
    achat: q.get('achat') === '1',
    echec: q.get('echec') ?? '',
    manques: Math.max(0, Math.min(500, Number.parseInt(q.get('manques') ?? '0', 10) || 0)),
  };
}

const VIEWERS_MANQUES = ['nina.rose', 'theo_live', 'kaya.fx', 'marco77', 'ile.sun'];
const ROUTES_MANQUES = ['bombe', 'roue', 'tourelle'];

/** The preview's kept calls: kestrad was closed a while ago, its calls two seconds apart, oldest first. */
function appelsManques(n: number, maintenant: number): AppelManque[] {
  return Array.from({ length: n }, (_, i) => ({
    heure: maintenant - 70_000 - (n - 1 - i) * 2_000,
    id: i + 1,
    outil: 'TikFinity',
    route: ROUTES_MANQUES[i % ROUTES_MANQUES.length]!,
    viewer: VIEWERS_MANQUES[i % VIEWERS_MANQUES.length]!,
  }));
}

/** The journal entry of a kept call: its failure, or its replay. */
const entreeManque = (a: AppelManque, heure: number, rejeu: boolean): EntreeJournal => ({
  heure,
  jeu: 'kestrad',
  route: a.route,
  viewer: a.viewer,
  outil: a.outil,
  methode: 'POST',
  ok: rejeu,
  detail: rejeu ? '' : 'jeu fermé',
  manque: a.id,
  ...(rejeu ? { rejeu: true } : {}),
});

function journal(maintenant: number): EntreeJournal[] {
  return [
    { heure: maintenant - 4_000, jeu: 'kestrad', route: 'bombe', viewer: 'luna_gaming', outil: 'TikFinity', methode: 'POST', ok: true, detail: '' },
    { heure: maintenant - 19_000, jeu: 'kestrad', route: 'tourelle', viewer: 'maxou.77', outil: 'Tik360', methode: 'POST', ok: true, detail: '' },
    { heure: maintenant - 47_000, jeu: 'kestrad', route: 'roue', viewer: 'sofia.lx', outil: 'TikFinity', methode: 'POST', ok: true, detail: '' },
    { heure: maintenant - 63_000, jeu: 'bromli', route: 'fruit', viewer: 'Viewer', outil: '', methode: 'GET', ok: false, detail: 'jeu fermé' },
  ];
}

const PSEUDO_APERCU = 'lina.live';

function etatKestrad(nom: string): Json | null {
  const moi = { pseudo: PSEUDO_APERCU, avatar: '', couleur: 'bleu' };
  const adv = { pseudo: 'nova_tv', avatar: '', couleur: 'rouge' };
  switch (nom) {
    case 'solo':
      return { scene: 'jeu', mode: 'solo', map: 'ARÈNE' };
    case 'lobby':
      return {
        scene: 'menu',
        mode: 'versus',
        map: 'HANGAR',
        versus: {
          etat: 'lobby', role: 'hote', code: 'K7Q2XM', map: 'HANGAR', frenesie: false, rage: 0,
          moi: { ...moi, wins: 0, part: 0, pret: true },
          adv: { ...adv, wins: 0, part: 0, pret: false },
        },
      };
    case 'partie':
      return {
        scene: 'jeu',
        mode: 'versus',
        map: 'TERRASSES',
        versus: {
          etat: 'partie', role: 'hote', code: 'K7Q2XM', map: 'TERRASSES', frenesie: true, rage: 0.62,
          moi: { ...moi, wins: 3, part: 46, pret: true },
          adv: { ...adv, wins: 2, part: 39, pret: true },
        },
      };
    default:
      return null;
  }
}

function profil(o: OptionsApercu): Json {
  const premium = o.possede === 'premium';
  return {
    ok: true,
    compte: {
      id: 48213,
      nom: 'Lina',
      discord: PSEUDO_APERCU,
      avatar: '',
      compte_vexora: premium,
      premium,
      premium_jusqua: premium ? '2026-12-31 23:59:59' : null,
    },
    jeux: CATALOGUE.map((j) => {
      const achete = o.possede === '1' && j.slug === o.jeu;
      return {
        slug: j.slug,
        nom: j.nom,
        prix: PRIX_PAR_DEFAUT,
        acces: premium ? 'premium' : achete ? 'achat' : null,
        achat: achete
          ? {
              ref: 'VXG-2026-0412',
              date: '2026-03-14 20:17:05',
              montant: PRIX_PAR_DEFAUT,
              facture: `${CONFIGURATION.origine_service}/factures/VXG-2026-0412.pdf`,
            }
          : null,
      };
    }),
    vente: { active: false, mode: 'test', paypal: true },
  };
}

function api(o: OptionsApercu, chemin: string): Json {
  if (chemin === 'games/moi.php') return { status: 200, corps: profil(o) };
  if (chemin.includes('overlay.php')) return { status: 200, corps: { ok: true, id: 'apercu-7f3k9q' } };
  if (chemin === 'games/achat.php') return { status: 503, corps: { ok: false, error: 'vente_fermee' } };
  return { status: 200, corps: { ok: true } };
}

function appelLocal(o: OptionsApercu, url: string): Json {
  if (url.endsWith('/etat')) {
    const etat = o.etat === 'off' ? null : etatKestrad(o.etat);
    if (etat === null) return { status: 0, corps: '' };
    return { status: 200, corps: JSON.stringify(etat) };
  }
  return { status: 200, corps: JSON.stringify({ ok: true }) };
}

type Gestionnaire = (donnees: unknown) => void;

/** A tiny event bus standing in for the shell's: the preview's own install and the browser tests feed it. */
function creerBus() {
  const abonnes = new Map<string, Set<Gestionnaire>>();
  return {
    ecouter(nom: string, g: Gestionnaire): () => void {
      const set = abonnes.get(nom) ?? new Set<Gestionnaire>();
      abonnes.set(nom, set);
      set.add(g);
      return () => set.delete(g);
    },
    emettre(nom: string, donnees: unknown): void {
      for (const g of [...(abonnes.get(nom) ?? [])]) g(donnees);
    },
  };
}

export const TAILLE_APERCU = 40 * 1024 * 1024;

export interface OptionsSimulateur {
  horloge?: () => number;
  /** Pause between two progress steps of a preview install; tests pass 0. */
  pas?: number;
}

export function creerSimulateur(query: string, options: OptionsSimulateur = {}) {
  const horloge = options.horloge ?? Date.now;
  const pas = options.pas ?? 160;
  const o = lireOptions(query);
  const bus = creerBus();
  const installes: Record<string, string> = o.installe ? { [o.jeu]: VERSION_APERCU } : {};
  const attendre = (ms: number) => new Promise<void>((ok) => setTimeout(ok, ms));

  // An install in the preview moves a progress bar as the real one does, then records the version.
  async function installer(args: Record<string, unknown>): Promise<Json> {
    const slug = String(args.slug ?? '');
    for (let i = 0; i <= 10; i++) {
      await attendre(pas);
      bus.emettre('progres', { slug, recu: (TAILLE_APERCU * i) / 10, total: TAILLE_APERCU });
    }
    await attendre(pas * 3);
    if (o.echec) throw o.echec;
    installes[slug] = String(args.version ?? VERSION_APERCU);
    return null;
  }

  // A pack download moves the tab's button the same way, under the label "pack:<slug>".
  const packs = new Set<string>();
  async function installerPack(args: Record<string, unknown>): Promise<Json> {
    const slug = String(args.slug ?? '');
    for (let i = 0; i <= 10; i++) {
      await attendre(pas);
      bus.emettre('progres', { slug: `pack:${slug}`, recu: (TAILLE_APERCU * i) / 10, total: TAILLE_APERCU });
    }
    packs.add(slug);
    return `C:\\Users\\Lina\\Documents\\Vexora Games - Packs\\${slug}`;
  }

  // Test calls of the links tab: recorded, and answered as told (a browser test shows the closed
  // game or the stopped relay this way; a text makes the call fail with it).
  const appelsLocaux: { url: string; corps: unknown }[] = [];
  let reponseAppels: { status: number; corps: string } | string | null = null;
  let journalVide = false;
  function appelerLocal(args: Record<string, unknown>): Promise<Json> {
    const url = String(args.url ?? '');
    appelsLocaux.push({ url, corps: args.corps ?? null });
    if (reponseAppels === null || url.endsWith('/etat')) return Promise.resolve(appelLocal(o, url));
    return typeof reponseAppels === 'string' ? Promise.reject(reponseAppels) : Promise.resolve({ ...reponseAppels });
  }

  // Kept calls of kestrad: its failures are in the journal, newest first, after the sample calls.
  let manques = appelsManques(o.manques, horloge());
  const echecsManques = [...manques].reverse().slice(0, 76).map((a) => entreeManque(a, a.heure, false));

  // Sends as the relay does, one by one, each replay announced as the "relais" event.
  async function envoyerManques(args: Record<string, unknown>): Promise<Json> {
    if (args.jeu !== 'kestrad') return { envoyes: 0, restants: 0 };
    let envoyes = 0;
    while (manques.length > 0) {
      const a = manques[0]!;
      manques = manques.slice(1);
      await attendre(pas);
      bus.emettre('relais', entreeManque(a, horloge(), true));
      envoyes++;
    }
    return { envoyes, restants: 0 };
  }

  async function renvoyer(args: Record<string, unknown>): Promise<Json> {
    const a = manques.find((m) => m.id === args.id);
    if (!a) throw 'appel_absent';
    manques = manques.filter((m) => m !== a);
    await attendre(pas);
    bus.emettre('relais', entreeManque(a, horloge(), true));
    return { envoye: true };
  }

  // The download limit, kept for the page's life, checked as the back end checks it.
  let limite = { active: false, mo_s: 2 };
  function reglerLimite(args: Record<string, unknown>): Json {
    if (typeof args.active !== 'boolean') throw 'Réglage refusé : « active » doit valoir true ou false.';
    const mo = args.mo_s;
    if (typeof mo !== 'number' || !Number.isFinite(mo) || mo < 0.1 || mo > 1000)
      throw 'Limite refusée : indique un nombre de Mo/s entre 0,1 et 1000.';
    limite = { active: args.active, mo_s: mo };
    return { ...limite };
  }

  function repondre(nom: string, args: Record<string, unknown>): Json {
    switch (nom) {
      case 'limite_telechargement':
        return { ...limite };
      case 'regler_limite_telechargement':
        return reglerLimite(args);
      case 'session_ouverte':
        return o.p !== 'connexion';
      case 'connexion_attendre':
        return 'attente';
      case 'jeux_installes':
        return { ...installes };
      case 'desinstaller_jeu':
        delete installes[String(args.slug ?? '')];
        return null;
      case 'catalogue':
        return CATALOGUE.map((j) => ({ id: j.slug, name: j.nom, size: '40 Mo', version: VERSION_APERCU }));
      case 'relais_etat':
        return {
          erreur: null,
          journal: journalVide ? [] : ([...journal(horloge()), ...echecsManques] as unknown as Json),
          port: CONFIGURATION.port_relais,
        };
      case 'relais_manques':
        return manques.length === 0 ? {} : { kestrad: { appels: manques as unknown as Json, joignable: true } };
      case 'relais_oublier_manques':
        if (args.jeu === 'kestrad') manques = [];
        return null;
      case 'relais_vider':
        journalVide = true;
        return null;
      case 'pack_present':
        return packs.has(String(args.slug ?? ''));
      case 'api':
        return api(o, String(args.chemin ?? ''));
      default:
        // connexion_demarrer, deconnexion, relais_vider, lancer_jeu and every other command answer null.
        return null;
    }
  }
  return {
    options: o,
    appeler: (nom: string, args: Record<string, unknown>): Promise<Json> =>
      nom === 'installer_jeu'
        ? installer(args)
        : nom === 'installer_pack'
          ? installerPack(args)
          : nom === 'appel_local'
            ? appelerLocal(args)
            : nom === 'relais_envoyer_manques'
              ? envoyerManques(args)
              : nom === 'relais_renvoyer'
                ? renvoyer(args)
                : new Promise<Json>((ok) => ok(repondre(nom, args))),
    ecouter: bus.ecouter,
    emettre: bus.emettre,
    appelsLocaux,
    /** null: the canned answers again. */
    repondreAppels: (r: { status: number; corps: string } | string | null) => {
      reponseAppels = r;
    },
  };
}

export type Simulateur = ReturnType<typeof creerSimulateur>;
