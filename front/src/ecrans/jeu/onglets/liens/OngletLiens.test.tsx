import { act, fireEvent, render, screen, waitFor } from '@testing-library/preact';
import { render as rendrePreact } from 'preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ContexteCadre, creerEtatCadre } from '../../../../cadre/etat';
import { presentationDe } from '../../../../jeux/presentation';
import type { EntreeJournal } from '../../../../noyau/commandes';
import { afficherToast, messageToast } from '../../../../noyau/toast';
import { chargerLangue, langue } from '../../../../textes/i18n';
import type { IdLangue } from '../../../../textes/langues';
import { OngletGuide } from '../guide/OngletGuide';
import { OngletLiens } from './OngletLiens';

const entree = (jeu: string, viewer: string, autre: Partial<EntreeJournal> = {}): EntreeJournal => ({
  heure: Date.UTC(2026, 2, 14, 19, 5, 9),
  jeu,
  route: 'bombe',
  viewer,
  outil: 'TikFinity',
  methode: 'POST',
  ok: true,
  detail: '',
  ...autre,
});

interface OptionsMontage {
  slug?: string;
  appelLocal?: () => Promise<unknown>;
  journal?: EntreeJournal[];
  dansShell?: boolean;
  query?: string;
  /** Each answer of relais_etat, in place of a running relay with `journal`. */
  relaisEtat?: () => Promise<unknown>;
  /** Answers of other commands (the kept calls' ones); null otherwise. */
  repondre?: Record<string, (args: unknown) => unknown>;
}

function monter(options: OptionsMontage = {}) {
  const auditeurs: ((e: unknown) => void)[] = [];
  const appeler = vi.fn(async (nom: string, _args?: unknown) => {
    if (nom === 'relais_etat') return options.relaisEtat ? options.relaisEtat() : { erreur: null, journal: options.journal ?? [], port: 7480 };
    if (nom === 'appel_local') return options.appelLocal ? options.appelLocal() : { status: 200, corps: '{"ok":true}' };
    return options.repondre?.[nom]?.(_args) ?? null;
  });
  const etat = creerEtatCadre({
    appeler: appeler as never,
    ecouter: ((_n: string, h: (e: unknown) => void) => {
      auditeurs.push(h);
      return () => {};
    }) as never,
    dansShell: options.dansShell ?? true,
    query: options.query ?? '',
  });
  etat.ecouter();
  const jeu = presentationDe(options.slug ?? 'vexora-kestrad')!;
  const p = { jeu, possede: false, installee: undefined, acheter: () => {} };
  const rendu = render(
    <ContexteCadre.Provider value={etat}>
      <OngletLiens {...p} />
    </ContexteCadre.Provider>,
  );
  const emettre = (e: EntreeJournal) => act(() => auditeurs.forEach((h) => h(e)));
  return { etat, rendu, appeler, emettre, p };
}

const liens = (rendu: ReturnType<typeof render>) => [...rendu.container.querySelectorAll('.ligne-action__lien')].map((e) => e.textContent);

describe('links tab', () => {
  beforeEach(() => {
    langue.value = 'fr';
    localStorage.clear();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('one row per action, TikFinity by default, relay banner and combo note', async () => {
    const { rendu } = monter();
    expect(rendu.container.querySelectorAll('.ligne-action')).toHaveLength(33);
    expect(liens(rendu)[0]).toBe('http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5');
    expect(screen.getByRole('radio', { checked: true }).textContent).toBe('TikFinity');
    expect(screen.getByText(/Ces liens passent par le relais de Vexora Games \(127\.0\.0\.1:7480\)/)).toBeTruthy();
    expect(screen.getByText(/^Combo : ajoute « &combo=1 »/)).toBeTruthy();
  });

  it('the first frame holds the rows that the window can show, the others follow it', async () => {
    const etat = creerEtatCadre({ appeler: (async () => null) as never, ecouter: (() => () => {}) as never, dansShell: true, query: '' });
    const hote = document.body.appendChild(document.createElement('div'));
    // Mounted without the test library's act, which would run the effects before the first look.
    rendrePreact(
      <ContexteCadre.Provider value={etat}>
        <OngletLiens jeu={presentationDe('vexora-kestrad')!} possede={false} installee={undefined} acheter={() => {}} />
      </ContexteCadre.Provider>,
      hote,
    );
    try {
      expect(hote.querySelectorAll('.ligne-action')).toHaveLength(Math.ceil(window.innerHeight / 78));
      await waitFor(() => expect(hote.querySelectorAll('.ligne-action')).toHaveLength(33));
    } finally {
      rendrePreact(null, hote);
      hote.remove();
    }
  });

  it('rows show the gift, its price and alternatives, the trigger, or a lightning', () => {
    const { rendu } = monter();
    const lignes = [...rendu.container.querySelectorAll('.ligne-action')];
    const ligne = (texte: string) => lignes.find((l) => l.querySelector('.ligne-action__titre')!.textContent === texte)!;
    expect(ligne('Bombes rouges · ×5').querySelector('.ligne-action__recommandation')!.textContent).toBe('Cadeau conseillé : Rose · 1 pièce');
    expect(ligne('Bombes rouges · ×5').querySelector('img')!.getAttribute('loading')).toBe('lazy');
    expect(ligne('Blackout · 8 s').querySelector('.ligne-action__recommandation')!.textContent).toBe(
      'Cadeau conseillé : Observation d\'étoiles · 2200 pièces · 10825 / 12590 / 12594 / 12612 / 12615',
    );
    expect(ligne('Blackout · 8 s').querySelector('.ligne-action__prix')!.textContent).toBe('2200');
    expect(ligne('!spin').querySelector('.ligne-action__recommandation')!.textContent).toBe('Déclencheur conseillé : Commande du chat « !spin »');
    expect(ligne('!spin').querySelector('[data-icone]')!.getAttribute('data-icone')).toBe('chat');
    expect(ligne('Éclaboussure bleue · ×4').querySelector('.ligne-action__recommandation b')!.textContent).toBe('Follow');
  });

  it('an action with neither gift nor trigger shows a lightning and no line', () => {
    const { rendu } = monter({ slug: 'zandor' });
    const plusN = [...rendu.container.querySelectorAll('.ligne-action')].find((l) => l.querySelector('.ligne-action__titre')!.textContent === '+N')!;
    expect(plusN.querySelector('[data-icone]')!.getAttribute('data-icone')).toBe('eclair');
    expect(plusN.querySelector('.ligne-action__recommandation')).toBeNull();
  });

  it('another tool: direct links, the variable stored at each edit, a cleared field gives {nickname}; the combo note goes', () => {
    const { rendu } = monter();
    fireEvent.click(screen.getByRole('radio', { name: 'Autre outil' }));
    expect(localStorage.getItem('vxg_outil')).toBe('autre');
    expect(liens(rendu)[0]).toBe('http://127.0.0.1:7444/action?fx=bombe&n=5&d=0&gift=Webhook&uid={nickname}&username={nickname}');
    const champ = rendu.container.querySelector<HTMLInputElement>('.bandeau-liens__variable input')!;
    fireEvent.input(champ, { target: { value: '%nick%' } });
    expect(localStorage.getItem('vxg_variable')).toBe('%nick%');
    expect(liens(rendu)[0]).toBe('http://127.0.0.1:7444/action?fx=bombe&n=5&d=0&gift=Webhook&uid=%nick%&username=%nick%');
    fireEvent.input(champ, { target: { value: '' } });
    expect(liens(rendu)[0]).toBe('http://127.0.0.1:7444/action?fx=bombe&n=5&d=0&gift=Webhook&uid={nickname}&username={nickname}');
    expect(screen.queryByText(/^Combo/)).toBeNull();
  });

  it('opens on the stored tool; the preview query wins, an unknown id gives TikFinity', () => {
    localStorage.setItem('vxg_outil', 'streamtoearn');
    monter();
    expect(screen.getByRole('radio', { checked: true }).textContent).toBe('StreamToEarn');
    render(<div />);
    localStorage.setItem('vxg_outil', 'plus-la');
    const { rendu } = monter();
    expect(rendu.container.querySelector('[aria-checked="true"]')!.textContent).toBe('TikFinity');
    const apercu = monter({ dansShell: false, query: '?p=jeu&outil=tik360' });
    expect(apercu.rendu.container.querySelector('[aria-checked="true"]')!.textContent).toBe('Tik360');
    // The shell never reads the page query.
    const shell = monter({ dansShell: true, query: '?outil=tik360' });
    expect(shell.rendu.container.querySelector('[aria-checked="true"]')!.textContent).toBe('TikFinity');
  });

  it('the tool chosen here is the guide tab\'s, and the reverse', () => {
    const { rendu, p } = monter();
    fireEvent.click(screen.getByRole('radio', { name: 'SyncLive' }));
    rendu.unmount();
    const guide = render(<OngletGuide {...p} />);
    expect(guide.container.querySelector('[aria-checked="true"]')!.textContent).toBe('SyncLive');
    fireEvent.click(guide.container.querySelector('[data-outil="tik360"]')!);
    guide.unmount();
    const deuxieme = monter();
    expect(deuxieme.rendu.container.querySelector('[aria-checked="true"]')!.textContent).toBe('Tik360');
  });

  it('in one frame the tabs share the tool itself, not a copy read back from storage', () => {
    const { etat, rendu, p } = monter();
    fireEvent.click(screen.getByRole('radio', { name: 'SyncLive' }));
    rendu.unmount();
    localStorage.clear();
    const guide = render(
      <ContexteCadre.Provider value={etat}>
        <OngletGuide {...p} />
      </ContexteCadre.Provider>,
    );
    expect(guide.container.querySelector('[aria-checked="true"]')!.textContent).toBe('SyncLive');
  });

  it.each([
    ['game answered', async () => ({ status: 200, corps: '{}' }), 'Reçu par le jeu', 'ok'],
    ['game closed', async () => ({ status: 502, corps: '{"ok":false}' }), 'Jeu fermé', 'ko'],
    ['relay stopped', async () => ({ status: 0, corps: '' }), 'Relais arrêté', 'relais'],
    ['call failed', async () => Promise.reject('adresse refusée'), 'Relais arrêté', 'relais'],
  ])('a test call through the relay: %s', async (_cas, appelLocal, texte, resultat) => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    let finir: () => void = () => {};
    const attente = new Promise<void>((ok) => (finir = ok));
    const { rendu, appeler } = monter({ appelLocal: async () => (await attente, appelLocal()) });
    const bouton = rendu.container.querySelectorAll<HTMLButtonElement>('[data-role="tester"]')[15]!;
    fireEvent.click(bouton);
    await waitFor(() => expect(bouton.disabled).toBe(true));
    expect(bouton.querySelector('.spinner')).not.toBeNull();
    expect(appeler).toHaveBeenCalledWith('appel_local', {
      url: 'http://127.0.0.1:7480/kestrad/action?fx=blackout&n=8',
      corps: { nickname: 'Test Vexora Games', username: 'vexora_test', giftName: "Observation d'étoiles", coins: 2200, repeatCount: 1 },
    });
    await act(async () => finir());
    await waitFor(() => expect(rendu.container.querySelector(`[data-resultat="${resultat}"]`)?.textContent).toBe(texte));
    expect(bouton.disabled).toBe(false);
    await act(async () => {
      vi.advanceTimersByTime(3900);
    });
    expect(rendu.container.querySelector('[data-resultat]')).not.toBeNull();
    await act(async () => {
      vi.advanceTimersByTime(200);
    });
    expect(rendu.container.querySelector('[data-resultat]')).toBeNull();
  });

  it.each<[string, () => Promise<unknown>, boolean]>([
    // case, answers of relais_etat in turn, appel_local called
    ['relay running', async () => ({ erreur: null, journal: [], port: 7480 }), true],
    ['port held by another program', async () => ({ erreur: 'port 7480 déjà pris', journal: [], port: 7480 }), false],
  ])('the test button, %s', async (_cas, relaisEtat, appelle) => {
    const { rendu, appeler, etat } = monter({ relaisEtat });
    await waitFor(() => expect(etat.relais.lu.value).toBe(true));
    fireEvent.click(rendu.container.querySelectorAll('[data-role="tester"]')[15]!);
    await waitFor(() => expect(rendu.container.querySelector('[data-resultat]')).not.toBeNull());
    expect(rendu.container.querySelector('[data-resultat]')!.textContent).toBe(appelle ? 'Reçu par le jeu' : 'Relais arrêté');
    expect(appeler.mock.calls.some(([nom]) => nom === 'appel_local')).toBe(appelle);
  });

  it('the test button reads the relay state first when the tab could not read it', async () => {
    const reponses: (() => unknown)[] = [
      () => {
        throw 'hors_application';
      },
      () => ({ erreur: 'port 7480 déjà pris', journal: [], port: 7480 }),
    ];
    const { rendu, appeler, etat } = monter({ relaisEtat: async () => reponses.shift()!() });
    await waitFor(() => expect(appeler).toHaveBeenCalledWith('relais_etat'));
    expect(etat.relais.lu.value).toBe(false);
    fireEvent.click(rendu.container.querySelectorAll('[data-role="tester"]')[15]!);
    await waitFor(() => expect(rendu.container.querySelector('[data-resultat="relais"]')?.textContent).toBe('Relais arrêté'));
    // The kept calls' list is read beside it (a command of its own); the relay state twice, no more.
    expect(appeler.mock.calls.map(([nom]) => nom).filter((nom) => nom !== 'relais_manques')).toEqual(['relais_etat', 'relais_etat']);
  });

  it('the calls the game missed: a banner once it answers, sent in one press, and "Renvoyer" only on failed calls still kept', async () => {
    let gardes = [
      { heure: 1, id: 1, outil: 'TikFinity', route: 'bombe', viewer: 'nina' },
      { heure: 2, id: 2, outil: 'TikFinity', route: 'roue', viewer: 'theo' },
    ];
    let joignable = false;
    const { rendu, appeler, emettre } = monter({
      journal: [
        entree('kestrad', 'theo', { ok: false, detail: 'jeu fermé', manque: 2 }),
        entree('kestrad', 'nina', { ok: false, detail: 'jeu fermé', manque: 1 }),
        entree('kestrad', 'zoe', { ok: false, detail: 'panne' }),
        entree('kestrad', 'old', { ok: false, detail: 'jeu fermé', manque: 7 }),
      ],
      repondre: {
        relais_manques: () => (gardes.length ? { kestrad: { appels: gardes, joignable } } : {}),
        relais_envoyer_manques: () => {
          gardes = [];
          return { envoyes: 2, restants: 0 };
        },
      },
    });
    await waitFor(() => expect(rendu.container.querySelectorAll('[data-role="renvoyer"]')).toHaveLength(2));
    // The game does not answer yet: nothing to press.
    expect(rendu.container.querySelector('.bandeau-manques')).toBeNull();
    joignable = true;
    emettre(entree('kestrad', 'luna'));
    const bandeau = await waitFor(() => screen.getByRole('status'));
    expect(bandeau.textContent).toContain('2 appels n’ont pas atteint le jeu');
    fireEvent.click(screen.getByText('Les envoyer'));
    await waitFor(() => expect(messageToast.value).toBe('Envoyés au jeu : 2'));
    expect(appeler).toHaveBeenCalledWith('relais_envoyer_manques', { jeu: 'kestrad' });
    await waitFor(() => expect(rendu.container.querySelector('.bandeau-manques')).toBeNull());
    expect(rendu.container.querySelectorAll('[data-role="renvoyer"]')).toHaveLength(0);
  });

  it('one missed call reads in the singular; "Renvoyer" sends that call', async () => {
    const { rendu, appeler } = monter({
      journal: [entree('kestrad', 'nina', { ok: false, detail: 'jeu fermé', manque: 5 })],
      repondre: {
        relais_manques: () => ({ kestrad: { appels: [{ heure: 1, id: 5, outil: '', route: 'bombe', viewer: 'nina' }], joignable: true } }),
        relais_renvoyer: () => ({ envoye: true }),
      },
    });
    await waitFor(() => expect(screen.getByRole('status').textContent).toContain('1 appel n’a pas atteint le jeu'));
    fireEvent.click(rendu.container.querySelector('[data-role="renvoyer"]')!);
    await waitFor(() => expect(appeler).toHaveBeenCalledWith('relais_renvoyer', { id: 5 }));
  });

  it('links, banner and test call follow the port the relay answered, not the configured one', async () => {
    const { rendu, appeler } = monter({ relaisEtat: async () => ({ erreur: null, journal: [], port: 7491 }) });
    await waitFor(() => expect(liens(rendu)[0]).toBe('http://127.0.0.1:7491/kestrad/action?fx=bombe&n=5'));
    expect(rendu.container.querySelector('.bandeau-liens')!.textContent).toContain('(127.0.0.1:7491)');
    fireEvent.click(rendu.container.querySelectorAll('[data-role="tester"]')[15]!);
    await waitFor(() => expect(appeler).toHaveBeenCalledWith('appel_local', expect.objectContaining({ url: 'http://127.0.0.1:7491/kestrad/action?fx=blackout&n=8' })));
    // A direct link goes to the game's own port whatever the relay's.
    fireEvent.click(rendu.container.querySelector('[data-outil="autre"]')!);
    expect(liens(rendu)[0]).toMatch(/^http:\/\/127\.0\.0\.1:7444\//);
  });

  it('copies one link, and the whole list in its format', async () => {
    const copies: string[] = [];
    vi.spyOn(navigator.clipboard, 'writeText').mockImplementation(async (t: string) => void copies.push(t));
    const { rendu } = monter();
    fireEvent.click(rendu.container.querySelectorAll('[data-role="copier"]')[2]!);
    await waitFor(() => expect(copies).toEqual(['http://127.0.0.1:7480/kestrad/action?fx=inverse&n=5']));
    expect(messageToast.value).toBe('Copié !');
    fireEvent.click(screen.getByRole('radio', { name: 'StreamToEarn' }));
    fireEvent.click(screen.getByText('Copier toute la liste'));
    await waitFor(() => expect(copies).toHaveLength(2));
    const lignes = copies[1]!.split('\n');
    expect(lignes.slice(0, 5)).toEqual([
      'VEXORA KESTRAD — StreamToEarn',
      '',
      '# Attaque',
      'Bombes rouges · ×5 — Rose (1)',
      'http://127.0.0.1:7480/kestrad/action?fx=bombe&n=5&username={nickname}',
    ]);
    expect(lignes).toContain('Commandes inversées · 5 s — Collier d\'amitié (10)');
    expect(lignes).toContain('Éclaboussure rouge · ×1 — Partage');
    expect(lignes.slice(-4)).toEqual(['# Roue de la chance', '!spin — Commande du chat « !spin »', 'http://127.0.0.1:7480/kestrad/roue?username={nickname}', '']);
    // 7 groups: a title and a closing blank line each; 33 actions: two lines each.
    expect(lignes).toHaveLength(2 + 7 * 2 + 33 * 2);
  });

  it('a refused clipboard shows no confirmation', async () => {
    vi.spyOn(navigator.clipboard, 'writeText').mockRejectedValue(new Error('non'));
    afficherToast('');
    const { rendu } = monter();
    fireEvent.click(rendu.container.querySelector('[data-role="copier"]')!);
    await new Promise((r) => setTimeout(r, 20));
    expect(messageToast.value).toBe('');
  });
});

describe('journal panel', () => {
  beforeEach(() => {
    langue.value = 'fr';
    localStorage.clear();
  });

  it('empty: says so, without the "Vider" button', async () => {
    const { appeler } = monter();
    await waitFor(() => expect(appeler).toHaveBeenCalledWith('relais_etat'));
    expect(screen.getByText('Rien reçu pour l’instant. Clique « Tester » ou envoie un cadeau depuis ton outil.')).toBeTruthy();
    expect(screen.queryByText('Vider')).toBeNull();
  });

  it('read at open and filtered on the game; the entry layout; live entries at the head', async () => {
    const { rendu, emettre } = monter({
      journal: [
        entree('kestrad', 'luna', { outil: '', methode: 'GET', ok: false, detail: '' }),
        entree('bromli', 'autre'),
        entree('kestrad', 'max', { ok: false, detail: 'jeu_500 boom' }),
      ],
    });
    await waitFor(() => expect(rendu.container.querySelectorAll('.entree-journal')).toHaveLength(2));
    const premiere = rendu.container.querySelector('.entree-journal')!;
    expect(premiere.querySelector('.entree-journal__ligne')!.textContent).toBe('luna · bombe');
    expect(premiere.querySelector('.entree-journal__detail')!.textContent).toBe('GET · Jeu fermé');
    expect(rendu.container.querySelectorAll('.entree-journal__detail')[1]!.textContent).toBe('TikFinity · POST · jeu_500 boom');
    const heure = new Date(Date.UTC(2026, 2, 14, 19, 5, 9));
    const hh = String(heure.getHours()).padStart(2, '0');
    expect(premiere.querySelector('time')!.textContent).toBe(`${hh}:05:09`);
    expect(premiere.querySelector('.entree-journal__point--ok')).toBeNull();

    emettre(entree('kestrad', 'nouveau', { route: 'roue' }));
    emettre(entree('orvane', 'ailleurs'));
    expect(rendu.container.querySelectorAll('.entree-journal')).toHaveLength(3);
    expect(rendu.container.querySelector('.entree-journal__ligne')!.textContent).toBe('nouveau · roue');
    expect(rendu.container.querySelector('.entree-journal__point--ok')).not.toBeNull();
  });

  it.each<[IdLangue, string, string, string]>([
    // language, the relay's "jeu fermé", its "page web refusée", the origin line of "o"
    ['fr', 'jeu fermé', 'page web refusée', 'depuis o'],
    ['en', 'game closed', 'web page refused', 'from o'],
    ['de', 'Spiel geschlossen', 'Webseite abgewiesen', 'von o'],
    ['ja', 'ゲーム未起動', 'Webページからの呼び出しを拒否', '送信元: o'],
  ])('entries in %s: the relay\'s details translated, the game\'s as they came, the origin, the refused calls', async (id, ferme, refus, depuis) => {
    await chargerLangue(id);
    langue.value = id;
    const { rendu } = monter({
      journal: [
        entree('kestrad', 'a', { ok: false, detail: 'jeu fermé' }),
        entree('kestrad', 'b', { ok: false, detail: 'jeu_500 boom' }),
        entree('kestrad', 'c', { ok: false, detail: 'jeu fermé pour maintenance' }),
        entree('kestrad', 'd', { ok: false, detail: 'page web refusée', outil: '', methode: 'GET', origine: 'https://evil.example' }),
        entree('kestrad', 'e', { ok: false, detail: 'page web refusée', methode: 'GET' }),
        entree('kestrad', 'f', { origine: 'http://localhost:3000' }),
        entree('kestrad', 'g', { origine: '' }),
      ],
    });
    await waitFor(() => expect(rendu.container.querySelectorAll('.entree-journal')).toHaveLength(7));
    const lignes = [...rendu.container.querySelectorAll('.entree-journal')].map((e) => [
      e.querySelector('.entree-journal__detail')!.textContent,
      e.querySelector('.entree-journal__origine')?.textContent ?? null,
      e.hasAttribute('data-refusee') && e.classList.contains('entree-journal--refusee'),
    ]);
    const origine = (o: string) => depuis.replace(/o$/, o);
    expect(lignes).toEqual([
      [`TikFinity · POST · ${ferme}`, null, false],
      ['TikFinity · POST · jeu_500 boom', null, false],
      ['TikFinity · POST · jeu fermé pour maintenance', null, false],
      [`GET · ${refus}`, origine('https://evil.example'), true],
      [`TikFinity · GET · ${refus}`, null, true],
      ['TikFinity · POST', origine('http://localhost:3000'), false],
      ['TikFinity · POST', null, false],
    ]);
  });

  it('a live refused entry keeps its bytes in the store and reads in the language of the moment', async () => {
    langue.value = 'en';
    const { etat, rendu, emettre, appeler } = monter();
    await waitFor(() => expect(appeler).toHaveBeenCalledWith('relais_etat'));
    emettre(entree('kestrad', 'inconnu', { ok: false, detail: 'page web refusée', outil: '', methode: 'GET', origine: 'https://evil.example' }));
    const detail = () => rendu.container.querySelector('.entree-journal__detail')!.textContent;
    const origine = () => rendu.container.querySelector('.entree-journal__origine')!.textContent;
    expect([detail(), origine()]).toEqual(['GET · web page refused', 'from https://evil.example']);
    expect(etat.relais.etat.value.journal[0]).toMatchObject({ detail: 'page web refusée', origine: 'https://evil.example' });
    act(() => {
      langue.value = 'fr';
    });
    expect([detail(), origine()]).toEqual(['GET · page web refusée', 'depuis https://evil.example']);
  });

  it('keeps 80 entries across games: the oldest drops out', async () => {
    const { rendu, emettre, appeler } = monter();
    await waitFor(() => expect(appeler).toHaveBeenCalledWith('relais_etat'));
    emettre(entree('kestrad', 'premier'));
    for (let i = 0; i < 79; i++) emettre(entree('bromli', `b${i}`));
    expect(screen.getByText('premier')).toBeTruthy();
    emettre(entree('kestrad', 'dernier'));
    expect(screen.queryByText('premier')).toBeNull();
    expect(rendu.container.querySelectorAll('.entree-journal')).toHaveLength(1);
  });

  it('"Vider" empties the whole journal at once, even when the relay cannot', async () => {
    const { etat, rendu, appeler } = monter({ journal: [entree('kestrad', 'a'), entree('bromli', 'b')] });
    appeler.mockImplementation(async (nom: string) => {
      if (nom === 'relais_vider') throw 'hors_application';
      return { erreur: null, journal: [], port: 7480 };
    });
    await waitFor(() => expect(rendu.container.querySelectorAll('.entree-journal')).toHaveLength(1));
    fireEvent.click(screen.getByText('Vider'));
    expect(etat.relais.etat.value.journal).toEqual([]);
    expect(appeler).toHaveBeenCalledWith('relais_vider');
    await waitFor(() => expect(screen.getByText(/^Rien reçu pour l’instant/)).toBeTruthy());
  });
});
