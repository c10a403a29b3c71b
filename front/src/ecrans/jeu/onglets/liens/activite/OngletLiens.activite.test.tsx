import { act, render, waitFor } from '@testing-library/preact';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ContexteCadre, creerEtatCadre } from '../../../../../cadre/etat';
import { presentationDe } from '../../../../../jeux/presentation';
import type { EntreeJournal } from '../../../../../noyau/commandes';
import { langue } from '../../../../../textes/i18n';
import { OngletLiens } from '../OngletLiens';
import { entreeEssai } from './entree-essai';

const MAINTENANT = Date.UTC(2026, 2, 14, 19, 5, 30);

const entree = (route: string, autre: Partial<EntreeJournal> = {}) => entreeEssai(MAINTENANT - 1000, { route, ...autre });

/** The whole frame, as the window composes it: started, listening, its journal answered from `journal`. */
function monterCadre(journal: EntreeJournal[]) {
  const auditeurs: ((e: unknown) => void)[] = [];
  const appeler = vi.fn(async (nom: string) => (nom === 'relais_etat' ? { erreur: null, journal, port: 7480 } : null));
  const etat = creerEtatCadre({
    appeler: appeler as never,
    ecouter: ((_n: string, h: (e: unknown) => void) => (auditeurs.push(h), () => {})) as never,
    dansShell: true,
    query: '',
  });
  etat.ecouter();
  const onglet = (slug: string) =>
    render(
      <ContexteCadre.Provider value={etat}>
        <OngletLiens jeu={presentationDe(slug)!} possede={false} installee={undefined} acheter={() => {}} />
      </ContexteCadre.Provider>,
    );
  const emettre = (e: EntreeJournal) => act(() => auditeurs.forEach((h) => h(e)));
  return { etat, onglet, emettre };
}

const resume = (c: Element) => c.querySelector('.activite-liens svg')?.getAttribute('aria-label') ?? null;
const classement = (c: Element) => [...c.querySelectorAll('.activite-liens ol li')].map((li) => li.textContent);

describe('the activity chart in the links tab', () => {
  beforeEach(() => {
    vi.useFakeTimers({ now: MAINTENANT, toFake: ['Date'] });
    langue.value = 'fr';
    localStorage.clear();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('seeded by the start-up read, fed live, and kept across tabs and games', async () => {
    const { etat, onglet, emettre } = monterCadre([entree('roue'), entree('bombe', { ok: false }), entree('fruit', { jeu: 'bromli' })]);
    await etat.demarrer();
    const kestrad = onglet('vexora-kestrad');
    expect(resume(kestrad.container)).toBe('Appels des 30 dernières minutes : 2, dont 1 en échec');
    // Above the journal, in the same column.
    expect(kestrad.container.querySelector('.activite-liens + .panneau-journal')).not.toBeNull();

    emettre(entree('bombe'));
    emettre(entree('bombe'));
    expect(resume(kestrad.container)).toBe('Appels des 30 dernières minutes : 4, dont 1 en échec');
    expect(classement(kestrad.container)).toEqual(['bombe2', 'roue1']);
    kestrad.unmount();

    const bromli = onglet('vexora-bromli');
    expect(resume(bromli.container)).toBe('Appels des 30 dernières minutes : 1');
    expect(classement(bromli.container)).toEqual(['fruit1']);
    bromli.unmount();

    // The tab reads the journal again at each visit: that read counts nothing twice.
    const retour = onglet('vexora-kestrad');
    await waitFor(() => expect(etat.relais.lu.value).toBe(true));
    expect(resume(retour.container)).toBe('Appels des 30 dernières minutes : 4, dont 1 en échec');
    expect(classement(retour.container)).toEqual(['bombe2', 'roue1']);
  });
});
